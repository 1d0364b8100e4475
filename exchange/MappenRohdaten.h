#pragma once

#include "platform/VeldraFehler.h"

#include <QString>
#include <QtGlobal>

// What both workbook readers (.xlsx and .xls) share below the cells: little-endian numbers of the container
// formats, and the messages for a file they cannot read.
namespace Mappe {

inline quint32 u16(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}

inline quint32 u32(const uchar* p)
{
    return u16(p) | u16(p + 2) << 16;
}

// "Die Datei … ist keine lesbare Excel-Arbeitsmappe (grund)."
[[noreturn]] inline void beschaedigt(const QString& dateiName, const QString& grund)
{
    throw VeldraFehler(QStringLiteral("Die Datei %1 ist keine lesbare Excel-Arbeitsmappe (%2).").arg(dateiName, grund));
}

[[noreturn]] inline void kennwortGeschuetzt(const QString& dateiName)
{
    throw VeldraFehler(QStringLiteral("Die Datei %1 ist kennwortgeschützt.").arg(dateiName));
}

} // namespace Mappe
