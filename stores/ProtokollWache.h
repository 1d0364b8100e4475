#pragma once

#include "stores/DateiProtokoll.h"
#include "stores/NachrichtAuszug.h"
#include "transfers/SepaDateiWache.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class UeberweisungsListe;

// How far back the guard looks: a salary run made twice is made within days, a month later it is the next one.
inline constexpr int kWacheTage = 30;

// An earlier file that already holds some of the transfers about to be written.
struct Ueberschneidung {
    ProtokollEintrag eintrag; // without its keys
    std::vector<int> datensaetze; // the records of the new message (from 1) that it holds, ascending
};

// What the guard found in the journal's entries of the last 30 days.
struct WachBefund {
    // The same transfers (the same payees, amounts and texts, in any order) were already written: the newest such
    // file. Then teilweise stays empty.
    std::optional<ProtokollEintrag> gleich;
    // Otherwise the earlier files that hold some of the transfers, newest first.
    std::vector<Ueberschneidung> teilweise;
    // What kept the guard from comparing, and a damaged journal kept aside.
    QStringList hinweise;
};

// Compares the transfers of the message about to be written with the entries made in the 30 days before jetzt.
// A record counts once for each time it stands in an earlier file: two equal records of the new list are both in
// an earlier file only when it held that record twice.
WachBefund protokollVergleichen(const NachrichtAuszug& neu, DateiProtokoll& protokoll, const QDateTime& jetzt);

// "Diese Überweisungen wurden bereits am 30.11.2026 um 14:02 als lohn_11.xml erstellt (12 Datensätze, 34.567,89)."
QString gleicheDateiText(const ProtokollEintrag& eintrag);

// One note for all earlier files: "3 Datensätze stehen schon in lohn_11.xml vom 30.11.2026: 7 (Erika Mustermann,
// 1.234,50), …", a paragraph per file. The payees are named as the list shows them when it is given (record r of
// the list wrote transfer r), else as the file carries them.
QString ueberschneidungText(const std::vector<Ueberschneidung>& teilweise, const NachrichtAuszug& neu,
                            const UeberweisungsListe* liste = nullptr);

// The journal's entry for a file as it lies on the disk: what the message says, the file's SHA-256, the user
// and the moment.
ProtokollEintrag protokollEintragFuer(const QString& datei, const QByteArray& inhalt, const QDateTime& jetzt);
// The same from the message already read out of the file, with the file's SHA-256 (hex) computed while it was
// read.
ProtokollEintrag protokollEintragMitPruefsumme(const QString& datei, const NachrichtAuszug& a, QByteArray sha256,
                                               const QDateTime& jetzt);

// Reads the file just written and enters it in the journal of the working directory. Returns the note of a
// damaged journal kept aside (else empty). Throws VeldraFehler when the file cannot be read or the entry
// cannot be written.
QString dateiEintragen(const QString& arbeitsverzeichnis, const QString& datei,
                       const QDateTime& jetzt = QDateTime::currentDateTime());

// "Die SEPA-Datei … wurde gespeichert, aber nicht in das Protokoll eingetragen: …"
QString nichtEingetragenText(const QString& datei, const QString& grund);

// The login name of the user who runs the program.
QString anmeldename();

// The guard of "Sepa-Datei erstellen" in the window: before the same transfers are written again, and when some
// of them stand in an earlier file, it asks (with "Nein" as the default); every file written is entered.
class ProtokollWache : public SepaDateiWache {
public:
    static constexpr int kHilfeKontext = 3001;

    explicit ProtokollWache(QString arbeitsverzeichnis) : m_verzeichnis(std::move(arbeitsverzeichnis)) { }

    bool vorDemSchreiben(const QByteArray& nachricht, const UeberweisungsListe* liste, Dialoge& dialoge) override;
    void geschrieben(const QString& datei, Dialoge& dialoge) override;

private:
    QString m_verzeichnis;
};
