#pragma once

#include <QString>
#include <QStringList>

// The eight entries of both purpose selections, "kein Code" first.
const QStringList& verwendungszweckEintraege();
inline const QString kKeinCode = QStringLiteral("kein Code");

// The code of a selection's text: its first four characters, empty for exactly "kein Code".
QString verwendungszweckCode(const QString& eintrag);

// The entry whose code equals the stored text exactly (case-sensitive); otherwise "kein Code".
QString verwendungszweckAnzeige(const QString& code);
