/*
 * Checks bank data for the transfer entry fields and the transfer list. IBANPruefen runs its tests
 * in order and returns the message of the first one that fails, or "ok". The Enter handlers ask
 * the user through Dialoge and return what the window should change and where the focus goes.
 * LEdiUebBLZEnter leaves the directory on the record it found, and LEdiUebKtoNrEnter then reads
 * that record. ActPruefeIBANBICExecute runs ListenPruefung over each record, then adds doubled
 * payments and a note about a stale directory.
 */
#include "bankcheck/IbanPruefung.h"

#include "bankcheck/IbanRechnung.h"
#include "bankcheck/ListenPruefung.h"
#include "bankcodes/VerzeichnisAlter.h"
#include "digitor/DigitorQt.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "transfers/Duplikate.h"
#include "transfers/IbanFormat.h"
#include "transfers/TextRoutinen.h"

QString IBANPruefen(const QString& eingabe, BLZVerzeichnis& verzeichnis)
{
    // Blanks between the groups, as an IBAN is printed on letters and invoices, are no part of it.
    const QString iban = IBANFormatieren(eingabe, false).toUpper();
    // The first two letters give the country's length. An unknown country yields 0, and then 22 is
    // the minimum.
    const int laenge = iban.size() >= 2 ? ibanLaengeDesLandes(iban.first(2)) : 0;
    // Only IBANs that are too short are caught here. Too long is caught below for German IBANs and
    // by ibanFormPruefen for the rest.
    if (iban.size() < (laenge > 0 ? laenge : 22))
        return ibanKuerzerText(iban);
    // Another country of the SEPA area: its length and the MOD 97 check digits. The directory knows German
    // banks only.
    if (!iban.startsWith(u"DE")) {
        const IbanBefund befund = ibanFormPruefen(iban);
        return befund == IbanBefund::Ok ? QStringLiteral("ok") : ibanBefundText(befund, iban);
    }
    if (iban.size() > 22)
        return QStringLiteral("Die IBAN hat %1 Stellen; eine deutsche IBAN hat 22").arg(iban.size());
    // Splits a German IBAN into check digits c (places 3–4), bank code b (places 5–12) and account
    // number k (places 13–22).
    const QString c = iban.sliced(2, 2), b = iban.sliced(4, 8), k = iban.sliced(12, 10);
    if (c != IBANPruefziffer(b, k))
        return QStringLiteral("Die IBAN-Prüfziffer %1 ist falsch").arg(wertFuerMeldung(c));
    // Without a directory only the structure and the check digits can be tested.
    if (!verzeichnis.geladen)
        return QStringLiteral("ok");
    if (!verzeichnis.nachschlagen(b, true))
        return QStringLiteral("Die BLZ %1 ist nicht in der Datenbank").arg(wertFuerMeldung(b));
    // Uses the check method of the record that the lookup just made current.
    if (!digitor::KtoNrPruefen(k, b, verzeichnis.aktueller()->pzKto))
        return QStringLiteral("Die Kto.Nr. %1 ist wahrscheinlich falsch").arg(wertFuerMeldung(k));
    return QStringLiteral("ok");
}

bool BICpasstZurBLZ(const QString& blz, const QString& bic, BLZVerzeichnis& verzeichnis)
{
    if (!verzeichnis.nachschlagen(blz))
        return false;
    // Any exact match among the records returned from the current one onwards is enough.
    for (const BLZEintrag* satz : verzeichnis.gleicheBLZabAktuellem())
        if (satz->bic == bic)
            return true;
    return false;
}

QString NachfolgeBLZ(const QString& blz, const StringTabelle& loeschungen)
{
    // Row 0 is skipped. Column 0 holds the deleted bank code and column 1 its successor; the first
    // match wins.
    for (int z = 1; z < loeschungen.zeilen(); ++z)
        if (loeschungen.zelle(0, z) == blz)
            return loeschungen.zelle(1, z);
    return QStringLiteral("nein");
}

bool LEdiUebBLZKeyPress(QChar taste)
{
    return (taste >= u'0' && taste <= u'9') || taste == u'\b';
}

BLZEnterErgebnis LEdiUebBLZEnter(const QString& blz, BLZVerzeichnis& verzeichnis, Dialoge& dialoge, QDate heute)
{
    BLZEnterErgebnis ergebnis;
    // Without a directory the result stays at its defaults: focus Keins and both texts unset.
    if (!verzeichnis.geladen)
        return ergebnis;
    // Fewer than eight characters fail here; longer input is passed on to the lookup.
    if (blz.size() < 8) {
        dialoge.fehler(QStringLiteral("Bankleitzahl fehlt oder kürzer als 8 Stellen"), 1003);
        ergebnis.fokus = BankFeld::BLZ;
        return ergebnis;
    }
    if (verzeichnis.nachschlagen(blz, true)) {
        ergebnis.bankKlartext = verzeichnis.aktueller()->bezKurz;
    } else if (!dialoge.frage(QStringLiteral("Diese Bankleitzahl gibt es nicht. Trotzdem übernehmen?"), 1003)) {
        ergebnis.blzText = QString();
        ergebnis.fokus = BankFeld::BLZ;
        return ergebnis;
    }

    const QString nachfolger = NachfolgeBLZ(blz, verzeichnis.loeschungen);
    const QString datum = verzeichnis.loeschDatum();
    // A message is given only when the code is in the deletions list and a deletion date is known.
    if (nachfolger != u"nein" && !datum.isEmpty()) {
        // Past tense is used only when today is after the date; on the deletion day itself the
        // future tense is used.
        const QString verb = heute > StrToDate(datum) ? QStringLiteral(" wurde zum ") : QStringLiteral(" wird zum ");
        const QString anfang = QStringLiteral("Die BLZ ") + blz + verb + datum;
        // A successor of "00000000" means there is none, so the user is only informed and the
        // focus moves on to the account number.
        if (nachfolger == u"00000000") {
            dialoge.information(anfang + QStringLiteral("\nohne Nachfolge-BLZ gelöscht."));
        } else if (dialoge.frage(anfang + QStringLiteral(" durch\nNachfolge-BLZ ") + nachfolger
                                     + QStringLiteral(" ersetzt. Nachfolge-BLZ übernehmen?"),
                                 1003)) {
            ergebnis.blzText = nachfolger;
            // Looking up the successor also moves the directory's current record to it, which the
            // following account number check uses.
            ergebnis.bankKlartext = verzeichnis.nachschlagen(nachfolger, true) ? verzeichnis.aktueller()->bezKurz
                                                                               : QStringLiteral("nicht in BLZ-DB");
        } else {
            ergebnis.fokus = BankFeld::BLZ;
            return ergebnis;
        }
    }
    ergebnis.fokus = BankFeld::KtoNr;
    return ergebnis;
}

KtoNrEnterErgebnis LEdiUebKtoNrEnter(const QString& kontoNr, const QString& blz, const BLZVerzeichnis& verzeichnis,
                                     Dialoge& dialoge)
{
    KtoNrEnterErgebnis ergebnis;
    if (!verzeichnis.geladen)
        return ergebnis;
    if (kontoNr.isEmpty()) {
        dialoge.fehler(QStringLiteral("Kontonummer fehlt"), 1004);
        ergebnis.fokus = BankFeld::KtoNr;
        return ergebnis;
    }
    const BLZEintrag* satz = verzeichnis.aktueller();
    // A bank code the directory does not know has no check method: the account number cannot be confirmed,
    // and a neighbouring bank's method must not confirm it either. The user already chose to keep the code.
    if (!satz || QString::number(satz->blz) != blz) {
        ergebnis.fokus = BankFeld::IBANbilden;
        return ergebnis;
    }
    if (digitor::KtoNrPruefen(kontoNr, blz, satz->pzKto)) {
        ergebnis.ktoNrOKzeigen = true;
        ergebnis.fokus = BankFeld::IBANbilden;
    } else if (dialoge.frage(QStringLiteral("Die Kontonummer %1 ist falsch. Trotzdem übernehmen?").arg(kontoNr),
                             5001)) {
        ergebnis.fokus = BankFeld::IBANbilden;
    } else {
        // Declining clears the field and keeps the focus there for a new entry.
        ergebnis.feldLeeren = true;
        ergebnis.fokus = BankFeld::KtoNr;
    }
    return ergebnis;
}

ListenPruefErgebnis ActPruefeIBANBICExecute(const UeberweisungsListe& liste, BLZVerzeichnis& verzeichnis,
                                            SepaFormat format, QDate heute)
{
    ListenPruefErgebnis ergebnis;
    // For an empty list ausgefuehrt stays false and nothing is checked.
    if (liste.istLeer())
        return ergebnis;
    ListenPruefung pruefung(verzeichnis, format);
    const StringTabelle& t = liste.tabelle;
    using S = UeberweisungsListe::Spalte;
    const auto zeileAnhaengen = [&](const QString& zeile) { ergebnis.zeilen.append(zeile); };
    // Records are in rows 1 to anzahl.
    for (int r = 1; r <= liste.anzahl(); ++r) {
        const DatensatzSicht satz{t.zelle(S::Empfaenger, r),   t.zelle(S::IBAN, r), t.zelle(S::BIC, r),
                                  t.zelle(S::BetragSpalte, r), t.zelle(S::Code, r), t.zelle(S::Verwendungszweck, r)};
        // pruefen appends its finding lines through the callback and returns how many it added.
        ergebnis.befunde += pruefung.pruefen(r, satz, zeileAnhaengen);
    }
    // Each group of doubled payments gives one line and counts as one finding.
    for (const DuplikatGruppe& g : duplikateFinden(liste)) {
        zeileAnhaengen(g.text());
        ++ergebnis.befunde;
    }
    // The note about a stale directory is added as a line but is not counted among befunde.
    if (const QString alt = verzeichnisVeraltetText(verzeichnis, heute); !alt.isEmpty())
        zeileAnhaengen(QStringLiteral("Hinweis: ") + alt);
    ergebnis.datensaetze = liste.anzahl();
    ergebnis.ausgefuehrt = true;
    return ergebnis;
}

QString ListenPruefErgebnis::zusammenfassung() const
{
    // With no findings a single record gives "Der Datensatz ist in Ordnung."; otherwise the
    // summary reads, for example, "3 Befunde in 57 Datensätzen:".
    if (befunde == 0)
        return datensaetze == 1 ? QStringLiteral("Der Datensatz ist in Ordnung.")
                                : QStringLiteral("Alle %1 Datensätze sind in Ordnung.").arg(anzahlText(datensaetze));
    return QStringLiteral("%1 in %2:")
        .arg(befunde == 1 ? QStringLiteral("1 Befund") : anzahlText(befunde) + QStringLiteral(" Befunde"),
             datensaetze == 1 ? QStringLiteral("1 Datensatz")
                              : anzahlText(datensaetze) + QStringLiteral(" Datensätzen"));
}
