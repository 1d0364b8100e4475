/*
 * Converts the legacy KALDRON recipient and Auftraggeber tables, read from datapacket files, into
 * the new stores. AlteDatenbankenKonvertieren first checks whether either conversion is due and
 * whether the BLZ directory is loaded. It then runs eineDatei for the recipients and then for the
 * Auftraggeber. eineDatei reads one file, lets that kind's conversion fill a scratch table, saves
 * the table and copies it into the in-memory store. Both conversions share the row loop in
 * konvertieren, which checks bank data, builds IBAN and BIC, and hands the other fields to
 * per-kind callbacks. Every step writes to one shared log.
 */
#include "stores/AltdatenKonvertierung.h"

#include "bankcheck/IbanRechnung.h"
#include "bankcodes/BLZSuche.h"
#include "platform/Meldungswert.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "stores/SpeicherTabellen.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/TextRoutinen.h"

#include <QFileInfo>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using E = DatapacketTabelle::Erwartet;

constexpr int kVerwZweckBreite = Feldgrenze::Verwendungszweck;

// Fields of the legacy recipient table, by position once the field list is checked.
enum EmpfAlt { eID, eEmpfaenger, eBLZ, eKtoNr, eBetrag, eText, eVerwZweck1, eNummer = eVerwZweck1 + 6 };
enum AuftrAlt { aIndex, aNummer, aName, aOrt, aBLZ, aKtoNr };

// A null cell reads as an empty text here and as 0 in ganzzahl.
QString text(const std::vector<DatapacketWert>& zeile, int feld)
{
    return zeile[feld].istNull ? QString() : zeile[feld].text;
}

std::int32_t ganzzahl(const std::vector<DatapacketWert>& zeile, int feld)
{
    return zeile[feld].istNull ? 0 : std::int32_t(zeile[feld].zahl);
}

QString datensatz(int nr, const QString& name)
{
    return QStringLiteral("Datensatz %1 (%2)").arg(nr).arg(wertFuerMeldung(name));
}

// Bank code and account number as the IBAN building needs them, or the reason the record cannot be converted.
struct Bankdaten {
    QString blz, kontoNr, grund;
};
// The checks run in this order, and the first failure gives the reason: bank code missing, bank
// code not eight digits, account number missing, account number not at most ten digits. Example:
// BLZ 1234567 fails with "hat nicht acht Ziffern". An empty reason means the record may be
// converted. The account number is trimmed before it is checked.
Bankdaten bankdaten(const std::vector<DatapacketWert>& zeile, int blzFeld, int ktoFeld)
{
    Bankdaten b;
    b.kontoNr = text(zeile, ktoFeld).trimmed();
    if (zeile[blzFeld].istNull) {
        b.grund = QStringLiteral("die Bankleitzahl fehlt");
        return b;
    }
    const std::int64_t blz = zeile[blzFeld].zahl;
    b.blz = QString::number(blz);
    if (blz < 10'000'000 || blz > 99'999'999)
        b.grund = QStringLiteral("die Bankleitzahl %1 hat nicht acht Ziffern").arg(b.blz);
    else if (b.kontoNr.isEmpty())
        b.grund = QStringLiteral("die Kontonummer fehlt");
    else if (!NurZiffern(b.kontoNr) || b.kontoNr.size() > 10)
        b.grund = QStringLiteral("die Kontonummer '%1' besteht nicht aus höchstens zehn Ziffern")
                      .arg(wertFuerMeldung(b.kontoNr));
    return b;
}

// An unknown BIC is logged but still returned, and the record is kept with it.
QString bic(const QString& blz, BLZVerzeichnis& verzeichnis, QStringList& protokoll)
{
    const QString b = BICzurBLZ(blz, verzeichnis);
    if (b == kBICUnbekannt)
        protokoll << QStringLiteral("zu BLZ ") + blz + QStringLiteral(" keine BIC gefunden");
    return b;
}

// Used in a log line. NaN and the infinities are spelled out; any other value gets up to 16
// significant digits and a decimal comma, so 12.5 gives "12,5".
QString zahlText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("unendlich") : QStringLiteral("-unendlich");
    return QString::number(d, 'g', 16).replace(u'.', u',');
}

QString nichtUebernommen(int nr, const QString& name, const QString& grund)
{
    return datensatz(nr, name) + QStringLiteral(" nicht übernommen: ") + grund;
}

// The records of the scratch table into the store in memory, in their order, numbers and all.
void uebernehmen(const Tabelle& quelle, Tabelle& ziel)
{
    // Notifications stay held through the whole copy, the sort by ID and the move to the first
    // record.
    const QList<FeldDefinition>& felder = quelle.felder();
    ziel.meldungenAnhalten();
    ziel.stapelBeginnen();
    for (int r = 0; r < quelle.anzahl(); ++r) {
        ziel.einfuegen();
        for (int f = 0; f < felder.size(); ++f) {
            switch (felder[f].typ) {
            case FeldTyp::Text: ziel.setzeText(felder[f].name, quelle.textIn(r, f)); break;
            case FeldTyp::Waehrung:
                // Currency fields come as ten-thousandths and are turned back into a Betrag.
                ziel.setzeBetrag(felder[f].name, Betrag::ausZehntausendsteln(quelle.zahlIn(r, f)));
                break;
            case FeldTyp::Ganzzahl:
            case FeldTyp::AutoInc: ziel.setzeGanzzahl(felder[f].name, std::int32_t(quelle.zahlIn(r, f))); break;
            }
        }
        ziel.post();
    }
    ziel.stapelBeenden();
    ziel.sortieren("ID");
    ziel.erster();
    ziel.meldungenFortsetzen();
}

// The names the log uses for the two stores.
struct Art {
    QString kaldron; // "KALDRON-Empfänger-Datenbank"
    QString veldra; // "VELDRA-Empfänger-Datenbank"
    QString altDatei, neueDatei;
    // The kind's table definition, its expected legacy fields and its conversion, so that
    // eineDatei runs the same steps for both kinds.
    TabellenDefinition (*definition)();
    const QList<DatapacketTabelle::ErwartetesFeld>& (*felder)();
    AltdatenErgebnis (*konvertieren)(const DatapacketTabelle&, Tabelle&, BLZVerzeichnis&);
};

void eineDatei(const Art& art, const QString& verzeichnis, BLZVerzeichnis& blz, Tabelle& speicher,
               const TabelleSpeichern& speichern, KonvertierungsErgebnis& e, bool& gefuellt)
{
    QStringList& p = e.protokoll;
    const QString altPfad = dateiImArbeitsverzeichnis(verzeichnis, art.altDatei);
    const QString neuPfad = dateiImArbeitsverzeichnis(verzeichnis, art.neueDatei);
    // A missing old file, a filled store or an existing new file, and an empty old file each only
    // log and return. The store and e.fehler stay as they were.
    if (!QFileInfo::exists(altPfad)) {
        p << art.kaldron + QStringLiteral(" nicht gefunden");
        return;
    }
    p << art.kaldron + QStringLiteral(" gefunden");
    // This is checked again for each file, because the caller goes ahead when either kind is due.
    if (speicher.anzahlGesamt() > 0 || QFileInfo::exists(neuPfad)) {
        p << art.veldra + QStringLiteral(" ist schon vorhanden. Es wird nichts konvertiert");
        return;
    }
    Tabelle neu(art.definition());
    AltdatenErgebnis ergebnis;
    try {
        const DatapacketTabelle alt = datapacketDateiLesen(altPfad);
        if (alt.zeilen.empty()) {
            // The field list is checked even when the file has no rows.
            alt.feldlistePruefen(art.felder());
            p << art.kaldron + QStringLiteral(" ist leer. Es wird nichts konvertiert");
            return;
        }
        p << QStringLiteral("Konvertiere in ") + art.veldra + QStringLiteral("...");
        // The conversion fills the scratch table neu, not the store. An error while reading or
        // converting is caught below and leaves the store untouched.
        ergebnis = art.konvertieren(alt, neu, blz);
    } catch (const VeldraFehler& f) {
        // Nothing of a file that could not be read whole reaches the store.
        p << f.meldung() << art.kaldron + QStringLiteral(" wird übersprungen");
        e.fehler = true;
        return;
    }
    p << ergebnis.protokoll;
    p << art.kaldron + QStringLiteral(" erfolgreich in ") + art.veldra + QStringLiteral(" konvertiert");
    // Example: 120 rows read and 117 kept logs "117 von 120 Datensätzen übernommen, 3
    // übersprungen" and adds 3 to the total over both files.
    if (ergebnis.uebernommen < ergebnis.gelesen) {
        p << QStringLiteral("%1 von %2 Datensätzen übernommen, %3 übersprungen")
                 .arg(ergebnis.uebernommen)
                 .arg(ergebnis.gelesen)
                 .arg(ergebnis.gelesen - ergebnis.uebernommen);
        e.uebersprungen += ergebnis.gelesen - ergebnis.uebernommen;
    }
    bool gespeichert = false;
    try {
        if (speichern)
            speichern(neu, neuPfad);
        else
            neu.speichern(neuPfad);
        gespeichert = true;
        p << art.veldra + QStringLiteral(" gespeichert");
    } catch (const VeldraFehler& f) {
        p << f.meldung()
          << art.veldra + QStringLiteral(" wurde nicht gespeichert; das Programm versucht es beim Beenden noch einmal");
        e.fehler = true;
    }
    // The records reach the store even when saving failed. The store is then marked changed so
    // that it can be saved again later.
    uebernehmen(neu, speicher);
    speicher.setzeGeaendert(!gespeichert);
    gefuellt = speicher.anzahlGesamt() > 0;
}

} // namespace

const QList<DatapacketTabelle::ErwartetesFeld>& clDatEmpfAltFelder()
{
    // The order must match EmpfAlt, which reads fields by position.
    static const QList<DatapacketTabelle::ErwartetesFeld> felder = {
        {"ID", E::AutoInc},      {"Empfaenger", E::Text}, {"BLZ", E::Ganzzahl},    {"KtoNr", E::Text},
        {"Betrag", E::Geld},     {"Text", E::Text},       {"VerwZweck1", E::Text}, {"VerwZweck2", E::Text},
        {"VerwZweck3", E::Text}, {"VerwZweck4", E::Text}, {"VerwZweck5", E::Text}, {"VerwZweck6", E::Text},
        {"Nummer", E::Ganzzahl},
    };
    return felder;
}

const QList<DatapacketTabelle::ErwartetesFeld>& clDatAuftrAltFelder()
{
    // The order must match AuftrAlt.
    static const QList<DatapacketTabelle::ErwartetesFeld> felder = {
        {"AIndex", E::AutoInc}, {"ANummer", E::Ganzzahl}, {"AName", E::Text},
        {"AOrt", E::Text},      {"ABLZ", E::Ganzzahl},    {"AKtoNr", E::Text},
    };
    return felder;
}

namespace {

// Where the fields both conversions take stand in a legacy row.
struct Grundfelder {
    // Indices into a legacy row, taken from the EmpfAlt or AuftrAlt positions.
    int nummer, name, blz, kontoNr;
};

// The frame both conversions share: the field list checked, the table's notifications held, and per row the
// bank data checked, then ID, name, IBAN and BIC. pruefen may refuse a row for a reason of its own (before
// anything is looked up), fuellen sets the table's other fields.
AltdatenErgebnis konvertieren(
    const DatapacketTabelle& alt, const QList<DatapacketTabelle::ErwartetesFeld>& felder, const Grundfelder& f,
    Tabelle& ziel, BLZVerzeichnis& verzeichnis,
    const std::function<QString(const std::vector<DatapacketWert>&)>& pruefen,
    const std::function<void(const std::vector<DatapacketWert>&, const QString& name, QStringList& protokoll)>& fuellen)
{
    alt.feldlistePruefen(felder);
    AltdatenErgebnis e;
    // gelesen counts every row, kept or not, and nr numbers the rows from 1 for the log.
    e.gelesen = int(alt.zeilen.size());
    ziel.meldungenAnhalten();
    ziel.stapelBeginnen();
    int nr = 0;
    for (const std::vector<DatapacketWert>& zeile : alt.zeilen) {
        ++nr;
        const QString name = text(zeile, f.name);
        const Bankdaten b = bankdaten(zeile, f.blz, f.kontoNr);
        QString grund = b.grund;
        if (grund.isEmpty() && pruefen)
            grund = pruefen(zeile);
        // A refused row is logged and nothing of it reaches ziel.
        if (!grund.isEmpty()) {
            e.protokoll << nichtUebernommen(nr, name, grund);
            continue;
        }
        ziel.einfuegen();
        // The ID comes from the legacy Nummer or ANummer field, not from ID or AIndex.
        ziel.setzeGanzzahl("ID", ganzzahl(zeile, f.nummer));
        ziel.setzeText("Name", name);
        ziel.setzeText("IBAN", IBANausBLZKto(b.blz, b.kontoNr, verzeichnis));
        ziel.setzeText("BIC", bic(b.blz, verzeichnis, e.protokoll));
        // fuellen runs after the common fields and before post, so its fields go into the same
        // record.
        fuellen(zeile, name, e.protokoll);
        ziel.post();
        ++e.uebernommen;
    }
    ziel.stapelBeenden();
    ziel.meldungenFortsetzen();
    return e;
}

} // namespace

AltdatenErgebnis empfaengerKonvertieren(const DatapacketTabelle& alt, Tabelle& ziel, BLZVerzeichnis& verzeichnis)
{
    std::optional<Betrag> betrag;
    // betrag carries the amount from pruefen to fuellen for the same row: konvertieren calls
    // fuellen only after pruefen has accepted that row. A null amount becomes Betrag(), and an
    // amount that altBetrag refuses stops the row.
    const auto pruefen = [&](const std::vector<DatapacketWert>& zeile) {
        betrag = zeile[eBetrag].istNull ? std::optional<Betrag>(Betrag()) : altBetrag(zeile[eBetrag].gleit);
        return betrag ? QString()
                      : QStringLiteral("der Betrag %1 ist kein gültiger Betrag").arg(zahlText(zeile[eBetrag].gleit));
    };
    const auto fuellen = [&](const std::vector<DatapacketWert>& zeile, const QString& name, QStringList& protokoll) {
        ziel.setzeBetrag("Betrag", *betrag);
        // The six purpose lines are joined by single blanks, skipping empty ones from the second
        // on. An empty first line followed by a filled one leaves a leading blank.
        QString zweck = text(zeile, eVerwZweck1);
        for (int i = 1; i < 6; ++i) {
            const QString teil = text(zeile, eVerwZweck1 + i);
            if (!teil.isEmpty())
                zweck += u' ' + teil;
        }
        // A purpose longer than the field is cut to kVerwZweckBreite and logged.
        if (zweck.size() > kVerwZweckBreite) {
            protokoll << QStringLiteral("Verwendungszweck von Empfänger ") + wertFuerMeldung(name)
                    + QStringLiteral(" gekürzt");
            zweck.truncate(kVerwZweckBreite);
        }
        ziel.setzeText("VerwZweck", zweck);
        // Only the first two characters of Text count: "53" gives SALA, "54" gives CBFF, and
        // anything else an empty code.
        const QString schluessel = text(zeile, eText).left(2);
        ziel.setzeText("VersCode",
                       schluessel == u"53"       ? QStringLiteral("SALA")
                           : schluessel == u"54" ? QStringLiteral("CBFF")
                                                 : QString());
    };
    return konvertieren(alt, clDatEmpfAltFelder(), {eNummer, eEmpfaenger, eBLZ, eKtoNr}, ziel, verzeichnis, pruefen,
                        fuellen);
}

AltdatenErgebnis auftraggeberKonvertieren(const DatapacketTabelle& alt, Tabelle& ziel, BLZVerzeichnis& verzeichnis)
{
    // There is no pruefen here, so only the bank data can refuse a row.
    const auto fuellen = [&](const std::vector<DatapacketWert>& zeile, const QString&, QStringList&) {
        ziel.setzeText("Ort", text(zeile, aOrt)); // the store keeps the first 20 characters
        ziel.setzeText("GlaubID", QString());
    };
    return konvertieren(alt, clDatAuftrAltFelder(), {aNummer, aName, aBLZ, aKtoNr}, ziel, verzeichnis, {}, fuellen);
}

KonvertierungsErgebnis AlteDatenbankenKonvertieren(const QString& verzeichnis, BLZVerzeichnis& blz, Tabelle& empf,
                                                   Tabelle& auftr, const TabelleSpeichern& speichern)
{
    KonvertierungsErgebnis e;
    // A kind is due when its old file exists, its store is empty and its new file is absent.
    const auto faellig = [&](const QString& alt, const QString& neu, const Tabelle& speicher) {
        return QFileInfo::exists(dateiImArbeitsverzeichnis(verzeichnis, alt)) && speicher.anzahlGesamt() == 0
            && !QFileInfo::exists(dateiImArbeitsverzeichnis(verzeichnis, neu));
    };
    if (!faellig(kKaldronEmpfDatei, QStringLiteral("VELDRA_EmpfDB.bin"), empf)
        && !faellig(kKaldronAuftrDatei, QStringLiteral("VELDRA_AuftrDB.bin"), auftr))
        return e;
    // The conversion runs once: without the directory every record would keep "unbekannt!!" as its BIC for
    // good. It waits, and runs at the first start that finds the directory.
    if (!blz.geladen) {
        // Nothing is converted. verzeichnisFehlt tells the caller why, and the log says so.
        e.verzeichnisFehlt = true;
        e.protokoll << QStringLiteral("Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...")
                    << kOhneVerzeichnisText;
        return e;
    }

    const Art empfaenger{QStringLiteral("KALDRON-Empfänger-Datenbank"),
                         QStringLiteral("VELDRA-Empfänger-Datenbank"),
                         kKaldronEmpfDatei,
                         QStringLiteral("VELDRA_EmpfDB.bin"),
                         &Tabellen::ClDataSetEmpf,
                         &clDatEmpfAltFelder,
                         &empfaengerKonvertieren};
    const Art auftraggeber{QStringLiteral("KALDRON-Auftraggeber-Datenbank"),
                           QStringLiteral("VELDRA-Auftraggeber-Datenbank"),
                           kKaldronAuftrDatei,
                           QStringLiteral("VELDRA_AuftrDB.bin"),
                           &Tabellen::ClDataSetAuftr,
                           &clDatAuftrAltFelder,
                           &auftraggeberKonvertieren};
    e.protokoll << QStringLiteral("Alte KALDRON-Datenbanken in Veldra-Datenbanken konvertieren...")
                << QStringLiteral("Suche KALDRON-Empfänger-Datenbank...");
    // Recipients go first. Both calls share e, so the log, the error flag and the skip count add
    // up over the two files.
    eineDatei(empfaenger, verzeichnis, blz, empf, speichern, e, e.empfGefuellt);
    e.protokoll << QStringLiteral("Suche KALDRON-Auftraggeber-Datenbank...");
    eineDatei(auftraggeber, verzeichnis, blz, auftr, speichern, e, e.auftrGefuellt);
    e.protokoll << QStringLiteral("Konvertierungsvorgang abgeschlossen");
    return e;
}

void protokollAnhaengen(XmlAnsicht& ansicht, const QStringList& zeilen)
{
    if (zeilen.isEmpty())
        return;
    // Each line goes through inWin1252, and lines are joined by line feeds, with none before the
    // first line of an empty view.
    QByteArray text = ansicht.text();
    for (const QString& zeile : zeilen) {
        if (!text.isEmpty())
            text += '\n';
        text += inWin1252(zeile);
    }
    ansicht.setzeText(text);
}
