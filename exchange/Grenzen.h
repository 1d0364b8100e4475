#pragma once

#include <QtGlobal>

// How much of a list file the readers take on, stated once. Each bound lies far beyond what the files of a
// payroll office hold, and keeps a broken or hostile file from taking the program's memory or time: beyond it the
// file is refused with "Die Datei … ist zu groß oder beschädigt.", never read in part.

// A workbook (.xlsx or .xls) is read whole: a packed workbook of a million transfer rows has some 40 MB.
inline constexpr qint64 kGroessteMappenDatei = qint64(512) << 20;
// One unpacked part of an .xlsx (a worksheet, the shared texts), counted while it is unpacked: a worksheet of a
// million rows in seven columns has some 350 MB of XML, its shared texts less. A stream of an .xls is bounded by
// the file itself.
inline constexpr qint64 kGroessterMappenTeil = qint64(512) << 20;
// All parts of one .xlsx read together.
inline constexpr qint64 kGroessteEntpackteMappe = qint64(1) << 30;
// What the texts and rows taken from one workbook may occupy in memory: a million rows with their texts need
// some 600 MB. Counted as they are taken, since a few bytes of XML (an empty text, a repeated row) cost far
// more once held.
inline constexpr qint64 kGroessterMappenSpeicher = qint64(1) << 30;
// The longest text a cell holds: Excel's own limit. A longer one is named as the row's defect, and no more than
// this is kept of it.
inline constexpr qsizetype kLaengsterZellText = 32767;

// A record of a CSV list: seven fields of a cell's longest text each are some 700 KB in UTF-8. A longer one
// stops the reading with its line named.
inline constexpr qsizetype kLaengsterCsvDatensatz = qsizetype(1) << 20;

// A Provia collective list is read whole: a million payments take four lines of 136 characters each.
inline constexpr qint64 kGroessteTextliste = qint64(1) << 30;
