#pragma once

#include "exchange/Arbeitsmappe.h"

#include <QByteArrayView>
#include <QString>

// Whether the bytes are a compound document (the container of .xls workbooks, and of password-protected
// .xlsx workbooks).
bool istVerbunddokument(QByteArrayView bytes);

// Reads columns A to G of the first worksheet of an .xls workbook (Excel 97 and later) from its bytes:
// shared and plain strings, numbers, dates by their number format, booleans, error values, the cached result
// of a formula, merged cells by their top-left cell. Throws VeldraFehler naming the file for a
// password-protected workbook ("Die Datei … ist kennwortgeschützt."), an older format and anything broken.
MappenBlatt xlsLesen(QByteArrayView bytes, const QString& dateiName);
