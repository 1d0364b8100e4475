#pragma once

#include "platform/Betrag.h"
#include "platform/VeldraFehler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One SEPA file made in the working directory, as the journal keeps it.
struct ProtokollEintrag {
    qint64 nummer = 0; // in the order of entry
    QDateTime zeitpunkt; // when the file was complete, in the zone it was made in
    QString benutzer; // the login name
    QString datei; // the full path
    QString format; // "pain.001.002.03", "pain.001.001.09"
    QString msgId;
    QString ausfuehrung; // dd.MM.yyyy
    QString auftraggeber;
    QString auftraggeberIban;
    int anzahl = 0;
    Betrag summe;
    QByteArray sha256; // of the file's bytes, hex
    QByteArray fingerabdruck; // of its transfers, hex
    std::vector<std::uint64_t> schluessel; // the transfers' keys, ascending; read only for the guard
};

// The journal exists but is not one, or SQLite finds it damaged.
class ProtokollBeschaedigt : public VeldraFehler {
public:
    using VeldraFehler::VeldraFehler;
};

// The journal of the SEPA files made in a working directory: VELDRA_SepaProtokoll.bin, an SQLite database
// like the stores beside it, but never written whole. Entries are only ever appended, each in a transaction of
// its own on the live file, so that two programs making files at the same moment both get theirs (the later
// one waits), and a program killed halfway leaves the journal as it was. Reading never creates the file.
class DateiProtokoll {
public:
    static inline const QString kDatei = QStringLiteral("VELDRA_SepaProtokoll.bin");

    explicit DateiProtokoll(const QString& arbeitsverzeichnis);
    const QString& pfad() const { return m_pfad; }

    // Appends the entry. A damaged journal is first kept aside under a new name and a new one begun; the note
    // that says so is returned (else empty). Throws VeldraFehler when the entry could not be written.
    // vorDemAbschluss runs inside the transaction, before it is committed.
    QString eintragen(const ProtokollEintrag& eintrag, const std::function<void()>& vorDemAbschluss = {});

    // Entries made at or after seit (all for an invalid seit), newest first, without their keys. No journal yet:
    // none. A damaged journal throws ProtokollBeschaedigt (and stays where it is); other failures VeldraFehler.
    std::vector<ProtokollEintrag> eintraege(const QDateTime& seit = {}) const;
    // The same with the transfers' keys, for the guard.
    std::vector<ProtokollEintrag> eintraegeMitSchluesseln(const QDateTime& seit) const;
    // The newest entry made at or after seit whose transfers have this fingerprint.
    std::optional<ProtokollEintrag> mitFingerabdruck(const QByteArray& fingerabdruck, const QDateTime& seit) const;
    // Every entry of a file with these bytes, and every entry of a message with this ID; newest first.
    std::vector<ProtokollEintrag> mitPruefsumme(const QByteArray& sha256) const;
    std::vector<ProtokollEintrag> mitNachrichtenId(const QString& msgId) const;

    // Keeps a damaged journal aside as the window keeps damaged stores (".beschaedigt-yyyyMMdd-HHmmss"), so
    // that the next entry begins a new one. Returns the note for the user, or empty when the journal is (by
    // now) not damaged. Throws VeldraFehler when it cannot be moved.
    QString beschaedigtesAufbewahren(const QDateTime& jetzt = QDateTime::currentDateTime());

private:
    std::vector<ProtokollEintrag> abfragen(const QString& bedingung, const QVariantList& werte, bool mitSchluesseln,
                                           int hoechstens = -1) const;
    void schreiben(const ProtokollEintrag& eintrag, const std::function<void()>& vorDemAbschluss);
    QString m_pfad;
};
