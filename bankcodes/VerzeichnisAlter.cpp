/*
 * Derives the edition date from the version caption and turns it into a warning text when it lies
 * more than three months back. An unloaded directory, or a caption without a readable dd.MM.yyyy
 * date, gives no warning.
 */
#include "bankcodes/VerzeichnisAlter.h"

std::optional<QDate> verzeichnisStand(const BLZVerzeichnis& verzeichnis)
{
    static const QString kVor = QStringLiteral("Bankleitzahlendatenbank Stand ");
    if (!verzeichnis.versionsInfo.startsWith(kVor))
        return std::nullopt;
    const QDate stand
        = QDate::fromString(verzeichnis.versionsInfo.sliced(kVor.size()).trimmed(), QStringLiteral("dd.MM.yyyy"));
    return stand.isValid() ? std::optional<QDate>(stand) : std::nullopt;
}

bool verzeichnisVeraltet(QDate stand, QDate heute)
{
    // Strictly later: on the day exactly three months after the edition, the directory still
    // counts as current.
    return heute > stand.addMonths(3);
}

QString verzeichnisVeraltetText(const BLZVerzeichnis& verzeichnis, QDate heute)
{
    if (!verzeichnis.geladen)
        return {};
    const auto stand = verzeichnisStand(verzeichnis);
    if (!stand || !verzeichnisVeraltet(*stand, heute))
        return {};
    return QStringLiteral("Das Bankleitzahlenverzeichnis (Stand %1) ist älter als drei Monate. Die Bundesbank gibt "
                          "alle drei Monate eine neue Bankleitzahlendatei heraus.")
        .arg(stand->toString(QStringLiteral("dd.MM.yyyy")));
}
