#pragma once

#include <QString>

// The filters of the open and save dialogs for lists and SEPA files ("Beschreibung|*.ext|...").
inline const QString kSpeichernFilter
    = QStringLiteral("Sepa-Dateien|*.xml|csv-Dateien|*.csv|Textdateien|*.txt|Alle Dateien|*.*");
inline const QString kOeffnenFilter = QStringLiteral(
    "Textdateien|*.txt|csv-Dateien|*.csv|Excel-Dateien|*.xls;*.xlsx|Sepa-Dateien|*.xml|Alle Dateien|*.*");
