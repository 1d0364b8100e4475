#pragma once

#include "exchange/Arbeitsmappe.h"

#include <QByteArrayView>
#include <QString>

// Reads columns A to G of the first worksheet of an .xlsx workbook (a zip of XML files) from its bytes:
// shared and inline strings, numbers as the file writes them, dates by their number format (1900 and 1904
// date systems), booleans, error values, the cached result of a formula (one without is marked as such), and
// merged cells by their top-left cell. Throws VeldraFehler naming the file for anything it cannot read.
MappenBlatt xlsxLesen(QByteArrayView bytes, const QString& dateiName);
// The same with the worksheet's rows read by the XML parser alone instead of the fast scanner that reads them
// otherwise; both give the same sheet or the same message for any bytes. For the tests that compare them.
MappenBlatt xlsxLesenOhneZeilenScanner(QByteArrayView bytes, const QString& dateiName);

// The bytes of one member of a zip archive, or empty optional when it has none of that name. Throws
// VeldraFehler naming the file for a broken archive. For the reader and the tests.
std::optional<QByteArray> zipEintrag(QByteArrayView zip, const QString& dateiName, const QString& eintrag);
