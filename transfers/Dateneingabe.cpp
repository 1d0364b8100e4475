/*
 * Checks and carries out record entry on the transfer list. enter() validates one field at a time
 * and names the next focus, and uebernehmen() validates all fields and writes a row. The edit,
 * delete and search-and-replace calls change existing rows. All of them share the list and
 * m_editZeile, the row under edit, which is 0 when none is. editierenBeginnen sets it;
 * uebernehmen, editierenAbbrechen and editModusBeenden clear it; zeileLoeschen refuses to run
 * while it is set. Every message and question goes through m_dialoge, and the window applies the
 * returned fields and focus.
 */
#include "transfers/Dateneingabe.h"

#include "platform/Dialoge.h"
#include "platform/GridFuncs.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/IbanFormat.h"
#include "transfers/TextRoutinen.h"
#include "transfers/VerwendungszweckCodes.h"

int eingabeHilfeKontext(EingabeFeld feld)
{
    switch (feld) {
    case EingabeFeld::Empfaenger: return 1002;
    case EingabeFeld::IBAN: return 1003;
    case EingabeFeld::BIC: return 1004;
    case EingabeFeld::Betrag: return 1005;
    case EingabeFeld::Verwendungszweck: return 1006;
    case EingabeFeld::PurposeCode: return 1007;
    case EingabeFeld::ID: return 1008;
    default: return 0;
    }
}

// Every white-space character is dropped, not only blanks, and then the text is upper-cased: a
// pasted "de12 3456\t7890" becomes "DE1234567890".
QString ibanAusZwischenablage(const QString& text)
{
    QString iban;
    iban.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            iban += c;
    return iban.toUpper();
}

bool Dateneingabe::fehler(const QString& text, int kontext)
{
    m_dialoge.fehler(text, kontext);
    return false;
}

// The number of records. Records sit in rows 1 to this number, as the row loops and row checks
// below assume.
int Dateneingabe::datenZeilen() const
{
    return m_liste.anzahl();
}

EingabeMenue Dateneingabe::menue() const
{
    EingabeMenue m;
    // While a row is under edit, deleting, editing another row and storing the whole list are
    // switched off, and cancelling is offered. Search and replace stays on in both modes.
    if (editModus()) {
        m.zeileLoeschen = false;
        m.zeileEditieren = false;
        m.editierenAbbrechen = true;
        m.alleSpeichern = false;
    } else {
        // Outside edit mode the whole list may go into the store, as soon as it holds a record.
        m.alleSpeichern = !m_liste.istLeer();
    }
    return m;
}

EnterErgebnis Dateneingabe::enter(EingabeFeld feld, const EingabeFelder& felder, const EingabeSchalter& schalter,
                                  BankAuskunft& bank)
{
    EnterErgebnis e;
    switch (feld) {
    case EingabeFeld::Empfaenger:
        // On an error the focus stays Keins, so the cursor remains in the field that failed.
        if (felder.empfaenger.isEmpty())
            fehler(QStringLiteral("Empfänger-Name fehlt"), 1002);
        else
            e.fokus = EingabeFeld::IBAN;
        break;

    case EingabeFeld::IBAN: {
        // Typed in groups of four, as printed on invoices: the blanks are no part of the IBAN.
        const QString iban = IBANFormatieren(felder.iban, false);
        if (schalter.ibanPruefen) {
            const QString antwort = bank.ibanPruefen(iban);
            if (antwort != QLatin1String("ok")) {
                fehler(antwort, 1003);
                e.fokus = EingabeFeld::IBAN;
                break;
            }
        }
        // Without the directory there is no bank to show and no BIC to fill; it knows German banks only.
        if (!bank.geladen())
            break;
        // A foreign IBAN skips the directory and sends the focus to the BIC field, since no bank
        // code is read from it.
        if (!iban.toUpper().startsWith(u"DE")) {
            e.fokus = EingabeFeld::BIC;
            break;
        }
        // Characters 4 to 11 of a German IBAN are the bank code, after "DE" and the two check
        // digits: "DE00123456780000000000" gives "12345678".
        const QString blz = iban.mid(4, 8);
        if (const auto gefunden = bank.nachschlagen(blz)) {
            e.bankKlartext = gefunden->bezKurz;
            e.ibanOkZeigen = true;
            // With automatic BIC the found BIC is filled in and the BIC field is skipped. An empty
            // BIC in the directory leaves the field's text as it is.
            if (schalter.bicAutomatisch) {
                if (!gefunden->bic.isEmpty())
                    e.bic = gefunden->bic;
                e.fokus = EingabeFeld::Betrag;
            } else {
                e.fokus = EingabeFeld::BIC;
            }
        } else if (m_dialoge.frage(QStringLiteral("Die BLZ ") + wertFuerMeldung(blz)
                                       + QStringLiteral(" gibt es nicht. Trotzdem übernehmen?"),
                                   1003)) {
            // Reached only with the IBAN check switched off: the check itself reports an unknown bank code.
            e.bankKlartext = QStringLiteral("unbekannte Bank");
            e.fokus = EingabeFeld::BIC;
        }
        // A declined question leaves the result empty, so the IBAN field keeps the focus and no
        // bank text is shown.
        break;
    }

    case EingabeFeld::BIC:
        // The BIC is checked only for its length. With the check on, anything shorter than
        // Feldgrenze::BIC places is refused, an empty field included; with the check off, any text
        // passes.
        if (schalter.bicPruefen && felder.bic.size() < Feldgrenze::BIC)
            fehler(QStringLiteral("BIC fehlt oder kürzer als %1 Stellen").arg(Feldgrenze::BIC), 1003);
        else
            e.fokus = EingabeFeld::Betrag;
        break;

    case EingabeFeld::Betrag:
        if (felder.betrag.isEmpty())
            fehler(QStringLiteral("Betrag fehlt"), 1004);
        else
            e.fokus = EingabeFeld::Verwendungszweck;
        break;

    case EingabeFeld::Verwendungszweck:
        if (felder.verwendungszweck.isEmpty())
            fehler(QStringLiteral("Verwendungszweck fehlt"), 1005);
        else
            e.fokus = EingabeFeld::Uebernahme;
        break;

    default: break;
    }
    return e;
}

UebernahmeErgebnis Dateneingabe::uebernehmen(const EingabeFelder& felder, const EingabeSchalter& schalter,
                                             BankAuskunft& bank)
{
    UebernahmeErgebnis u;
    // Typed blanks do not count towards the 22 places: the cell is regrouped without them.
    const QString iban = IBANFormatieren(felder.iban, false).toUpper();
    // The checks run in this order: recipient, IBAN length, IBAN check, purpose, then amount. The
    // first one that fails shows its message, moves the focus to its field and returns with
    // uebernommen false, so nothing is written to the list.
    if (felder.empfaenger.isEmpty()) {
        fehler(QStringLiteral("Empfänger-Name fehlt"), 1002);
        u.fokus = EingabeFeld::Empfaenger;
        return u;
    }
    // Shorter than its country's IBANs (a German one when it names no country of the SEPA area).
    if (const int laenge = ibanLaengeDesLandes(iban.left(2)); iban.size() < (laenge > 0 ? laenge : 22)) {
        // Only an IBAN that is too short is refused here. For "DE1234" the German length 22
        // applies, and its 6 places fail; a longer text passes on to the IBAN check.
        fehler(ibanKuerzerText(iban), 1003);
        u.fokus = EingabeFeld::IBAN;
        return u;
    }
    // The same check as Enter in the IBAN field: a click must not take what Enter would refuse.
    if (schalter.ibanPruefen) {
        if (const QString antwort = bank.ibanPruefen(iban); antwort != QLatin1String("ok")) {
            fehler(antwort, 1003);
            u.fokus = EingabeFeld::IBAN;
            return u;
        }
    }
    if (felder.verwendungszweck.isEmpty()) {
        fehler(QStringLiteral("Verwendungszweck fehlt"), 1005);
        u.fokus = EingabeFeld::Verwendungszweck;
        return u;
    }
    if (felder.betrag.isEmpty()) {
        fehler(QStringLiteral("Betrag fehlt"), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }
    // German notation with at most two decimals; anything else is refused, never rounded or guessed.
    const std::optional<Betrag> betrag = Betrag::ausBetragsText(felder.betrag);
    if (!betrag) {
        fehler(betragsFehler(felder.betrag), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }
    // The empty test above catches only an empty field. A text that parses to the default Betrag
    // is refused here instead.
    if (*betrag == Betrag()) {
        fehler(QStringLiteral("Betrag darf nicht Null sein"), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }
    if (*betrag > kHoechstbetrag) {
        fehler(QStringLiteral("Betrag darf höchstens 999.999.999,99 sein"), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }
    // The cell holds the amount as alsBetragsText writes it, not as typed, so every row carries
    // the same notation.
    const QString betragsText = betrag->alsBetragsText();

    // Every column starts empty. The IBAN is stored regrouped for display, the BIC in capitals,
    // and the Code column gets the code that belongs to the shown purpose text.
    QStringList zellen(UeberweisungsListe::kSpalten);
    zellen[UeberweisungsListe::Empfaenger] = felder.empfaenger;
    zellen[UeberweisungsListe::IBAN] = IBANFormatieren(iban, true);
    zellen[UeberweisungsListe::BIC] = felder.bic.toUpper();
    zellen[UeberweisungsListe::BetragSpalte] = betragsText;
    zellen[UeberweisungsListe::ID] = felder.id;
    zellen[UeberweisungsListe::Code] = verwendungszweckCode(felder.purposeText);
    zellen[UeberweisungsListe::Verwendungszweck] = felder.verwendungszweck;

    // The row under edit is replaced only while it still exists. If the table has shrunk below it,
    // the record is appended instead.
    if (editModus() && m_editZeile < m_liste.tabelle.zeilen()) {
        m_liste.ersetzen(m_editZeile, zellen);
        u.zeile = m_editZeile;
    } else {
        u.zeile = m_liste.anhaengen(zellen);
    }
    SpaltenbreitenAnpassen(m_liste.tabelle);
    m_liste.tabelle.aenderungMelden();
    // Edit mode ends after every take, so the next record taken is appended.
    editModusBeenden();

    u.uebernommen = true;
    u.fokus = EingabeFeld::Empfaenger;
    // Recipient, IBAN, BIC and amount always come back empty. The purpose text and the purpose
    // selection survive only with their switches on, and the ID is always carried over.
    u.felder.verwendungszweck = schalter.vermerkErhalten ? felder.verwendungszweck : QString();
    u.felder.purposeText = schalter.purposeErhalten ? felder.purposeText : kKeinCode;
    u.felder.id = felder.id;
    return u;
}

std::optional<EingabeFelder> Dateneingabe::editierenBeginnen(int zeile)
{
    const StringTabelle& t = m_liste.tabelle;
    // A record without an IBAN (an import may bring one) can be edited too.
    if (m_liste.istLeer() || zeile < 1 || zeile >= t.zeilen())
        return std::nullopt;
    // Any row of an empty list, and any row outside 1 to the last table row, gives nothing and
    // leaves the edit row unchanged.
    EingabeFelder f;
    f.empfaenger = t.zelle(UeberweisungsListe::Empfaenger, zeile);
    // The IBAN comes back without its grouping, the code as its display text and the amount
    // without thousands points. These are the forms uebernehmen reads back in.
    f.iban = IBANFormatieren(t.zelle(UeberweisungsListe::IBAN, zeile), false);
    f.bic = t.zelle(UeberweisungsListe::BIC, zeile);
    f.id = t.zelle(UeberweisungsListe::ID, zeile);
    f.purposeText = verwendungszweckAnzeige(t.zelle(UeberweisungsListe::Code, zeile));
    f.verwendungszweck = t.zelle(UeberweisungsListe::Verwendungszweck, zeile);
    f.betrag = TausenderpunkteEntfernen(t.zelle(UeberweisungsListe::BetragSpalte, zeile));
    m_editZeile = zeile;
    return f;
}

EingabeFelder Dateneingabe::editierenAbbrechen()
{
    // Unlike neueFelder, this leaves the ID empty rather than "0".
    m_editZeile = 0;
    EingabeFelder f;
    f.purposeText = kKeinCode;
    return f;
}

void Dateneingabe::editModusBeenden()
{
    if (!editModus())
        return;
    m_editZeile = 0;
}

bool Dateneingabe::zeileLoeschen(int zeile)
{
    // Rows would move under the row being edited.
    if (editModus())
        return false;
    StringTabelle& t = m_liste.tabelle;
    if (m_liste.istLeer() || zeile < 1 || zeile >= t.zeilen())
        return false;
    const QString betrag = t.zelle(UeberweisungsListe::BetragSpalte, zeile).trimmed();
    const QString name = t.zelle(UeberweisungsListe::Empfaenger, zeile).trimmed();
    // For row 3 with recipient X and amount 12,50, the last line reads "Datensatz 3: X, 12,50";
    // when the amount cell is empty, only the name is shown.
    if (!m_dialoge.frage(QStringLiteral("Angeklickten Datensatz wirklich löschen?\n\nDatensatz %1: %2")
                             .arg(zeile)
                             .arg(betrag.isEmpty() ? name : name + QStringLiteral(", ") + betrag)))
        return false;
    // After the removal the list is marked changed, and its count and its sum are refreshed
    // because the row's amount no longer counts.
    ZeileEntfernen(zeile, t);
    t.aenderungMelden();
    m_liste.setzeGeaendert(true);
    m_liste.zeigeAnzahl();
    m_liste.SummeBerechnen(true);
    return true;
}

int Dateneingabe::suchenErsetzen(int spalte, int zeile)
{
    if (spalte < 0 || zeile < 0)
        return 0;
    StringTabelle& t = m_liste.tabelle;
    const QString titel = QStringLiteral("In Spalte suchen und ersetzen");
    // The clicked cell's text is offered as the search value. Cancelling either input ends the
    // call with 0 and changes nothing.
    const auto suche = m_dialoge.eingabe(titel, QStringLiteral("hier Suchwert eingeben:"), t.zelle(spalte, zeile));
    if (!suche)
        return 0;
    auto ersatz = m_dialoge.eingabe(titel, QStringLiteral("ersetzen durch:"), QStringLiteral("Ersetzwert"));
    if (!ersatz)
        return 0;
    // An amount enters the list in German notation or not at all; it is stored as the list shows amounts.
    if (spalte == UeberweisungsListe::BetragSpalte) {
        const std::optional<Betrag> betrag = Betrag::ausBetragsText(*ersatz);
        if (!betrag) {
            m_dialoge.fehler(betragsFehler(*ersatz));
            return 0;
        }
        *ersatz = betrag->alsBetragsText();
    }
    // Only the replacement is normalized. A cell matches only when its whole text equals the
    // search value exactly, case included, so an amount must be searched for as the list shows it.
    int ersetzt = 0;
    const int letzte = datenZeilen();
    for (int z = 1; z <= letzte; ++z)
        if (t.zelle(spalte, z) == *suche) {
            t.setzeZelle(spalte, z, *ersatz);
            ++ersetzt;
        }
    SpaltenbreitenAnpassen(t);
    t.aenderungMelden();
    // The sum is recalculated after any run on the amount column, even when nothing matched. The
    // changed flag and the message follow only from actual replacements.
    if (spalte == UeberweisungsListe::BetragSpalte)
        m_liste.SummeBerechnen(true);
    if (ersetzt > 0) {
        m_liste.setzeGeaendert(true);
        m_dialoge.meldung(QString::number(ersetzt) + QStringLiteral(" Wert(e) ersetzt"));
    }
    return ersetzt;
}

EingabeFelder Dateneingabe::neueFelder()
{
    // Differs from the result of editierenAbbrechen only in the ID, which starts as "0" here.
    EingabeFelder f;
    f.purposeText = kKeinCode;
    f.id = QStringLiteral("0");
    return f;
}
