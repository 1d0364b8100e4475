/*
 * Checks a transfer list and its originator data against the message rules before a SEPA file is
 * written, and fills missing BICs from a bank code directory. sepaBefunde runs auftraggeberPruefen
 * once and then datensatzPruefen for records 1..N. Every report arrives through a BefundMelden
 * callback and becomes a SepaBefund, with record 0 for originator findings. The BIC, IBAN, length
 * and code helpers report through that callback and stay silent when a value passes.
 * bicsErgaenzbar counts and bicsErgaenzen fills the same rows, both picked by blzFuerBIC, and both
 * return 0 without a loaded directory.
 */
#include "transfers/SepaPruefung.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/IbanFormat.h"
#include "transfers/SepaZeichen.h"
#include "transfers/VerwendungszweckCodes.h"

namespace {

// Whether something other than blanks is left once the text is cleaned for the message.
bool bleibtNachReinigung(QStringView text)
{
    // A character counts only if it is not a blank and sepaZeichenBleibt accepts it, so a text
    // made only of blanks or rejected characters is reported as missing.
    for (QChar c : text)
        if (c != u' ' && sepaZeichenBleibt(c.unicode()))
            return true;
    return false;
}

// The form a BIC must have: bank (4 letters), country (2 letters), place (letter or digit, not 0 or 1 first;
// then not "O"), optionally a branch of three.
bool bicForm(QStringView bic)
{
    // Only lengths 8 and 11 pass, which lets the checks below index positions 0..7 without a
    // bounds test; for example, ABCDDEFF passes and ABCDDEFF5 fails here.
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!asciiGross(bic[i].unicode()))
            return false;
    const char16_t o1 = bic[6].unicode(), o2 = bic[7].unicode();
    // Position 6 must be a capital or a digit from 2 to 9, and position 7 a capital or digit but
    // not O; ABCDDE2A passes, while ABCDDE1A and ABCDDEAO fail.
    if (!(asciiGross(o1) || (o1 >= u'2' && o1 <= u'9')) || !(asciiGross(o2) || asciiZiffer(o2)) || o2 == u'O')
        return false;
    for (qsizetype i = 8; i < bic.size(); ++i)
        if (!asciiGross(bic[i].unicode()) && !asciiZiffer(bic[i].unicode()))
            return false;
    return true;
}

void bicPruefen(QStringView bic, SepaFeld feld, const BefundMelden& melden, SepaFormat format)
{
    // A blank BIC is reported only outside pain.001.001.09, where a record may go without one; in
    // either format no further check runs.
    if (bic.trimmed().isEmpty()) {
        if (format != SepaFormat::Pain00100109)
            melden(feld, QStringLiteral("BIC fehlt"));
        return;
    }
    if (bicForm(bic))
        return;
    // Chooses between the two messages: if uppercasing alone would make the form valid, the
    // finding names the lowercase letters, so abcddeff reports Kleinbuchstaben and ABC reports
    // ungültig.
    bool kleine = false;
    for (QChar c : bic)
        kleine |= asciiKlein(c.unicode());
    if (kleine && bicForm(bic.toString().toUpper()))
        melden(feld, QStringLiteral("BIC %1 enthält Kleinbuchstaben").arg(wertFuerMeldung(bic)));
    else
        melden(feld, QStringLiteral("BIC '%1' ist ungültig").arg(wertFuerMeldung(bic)));
}

// The IBAN's form, and for a German one the bank code in the directory.
void ibanPruefen(QStringView iban, SepaFeld feld, SepaBankAuskunft* bank, const BefundMelden& melden)
{
    const IbanBefund befund = ibanFormPruefen(iban);
    if (befund != IbanBefund::Ok) {
        melden(feld, ibanBefundText(befund, iban));
        return;
    }
    // The bank code lookup needs a loaded directory; a null bank, which auftraggeberPruefen
    // passes, skips it.
    if (!bank || !bank->geladen())
        return;
    // Copies up to 34 non-blank characters so that a spaced IBAN gives the same positions; a
    // German IBAN has 22, with its 8-digit bank code after the country and check digits.
    char16_t z[34];
    int n = 0;
    for (QChar c : iban)
        if (c != u' ' && n < 34)
            z[n++] = c.unicode();
    if (n == 22 && z[0] == u'D' && z[1] == u'E' && !bank->blzBekannt(QStringView(z + 4, 8)))
        melden(feld,
               QStringLiteral("BLZ %1 der IBAN ist nicht im Bankleitzahlenverzeichnis").arg(QStringView(z + 4, 8)));
}

void laengePruefen(QStringView text, int hoechstens, const QString& was, SepaFeld feld, const BefundMelden& melden)
{
    // Counts the UTF-16 units of the uncleaned text; for example, 71 units against hoechstens 70
    // gives "… hat 71 Zeichen, erlaubt sind 70".
    if (text.size() > hoechstens)
        melden(feld, QStringLiteral("%1 hat %2 Zeichen, erlaubt sind %3").arg(was).arg(text.size()).arg(hoechstens));
}

bool codeForm(QStringView code)
{
    if (code.size() != 4)
        return false;
    for (QChar c : code)
        if (!asciiGross(c.unicode()))
            return false;
    return true;
}

// The characters the bank takes in an identification such as the payment information ID.
bool idZeichen(char16_t c)
{
    return asciiGross(c) || asciiKlein(c) || asciiZiffer(c) || c == u' ' || c == u'+' || c == u'?' || c == u'/'
        || c == u'-' || c == u':' || c == u'(' || c == u')' || c == u'.' || c == u',' || c == u'\'';
}

} // namespace

QString SepaBefund::zeile() const
{
    if (datensatz == 0)
        return (feld == SepaFeld::Keins ? QStringLiteral("Nachricht: ") : QStringLiteral("Auftraggeber: ")) + text;
    return QStringLiteral("Datensatz %1 (%2): %3")
        .arg(datensatz)
        .arg(empfaenger.trimmed().isEmpty() ? QStringLiteral("ohne Empfänger") : wertFuerMeldung(empfaenger), text);
}

void datensatzPruefen(const DatensatzSicht& s, SepaBankAuskunft* bank, const BefundMelden& melden, SepaFormat format)
{
    if (!bleibtNachReinigung(s.empfaenger))
        melden(SepaFeld::Empfaenger, QStringLiteral("Empfänger fehlt"));
    else
        laengePruefen(s.empfaenger, Feldgrenze::Name, QStringLiteral("Empfängername"), SepaFeld::Empfaenger, melden);

    ibanPruefen(s.iban, SepaFeld::IBAN, bank, melden);
    bicPruefen(s.bic, SepaFeld::BIC, melden, format);

    // The amount rules are tried in order, and only the first that fails is reported: empty, not
    // parsable, not above zero, above kHoechstbetrag.
    if (s.betrag.trimmed().isEmpty()) {
        melden(SepaFeld::Betrag, QStringLiteral("Betrag fehlt"));
    } else if (const auto betrag = Betrag::ausBetragsText(s.betrag); !betrag) {
        melden(SepaFeld::Betrag, betragsFehler(s.betrag.toString()));
    } else if (betrag->zehntausendstel() <= 0) {
        melden(SepaFeld::Betrag, QStringLiteral("Betrag muss größer als 0,00 sein"));
    } else if (*betrag > kHoechstbetrag) {
        melden(SepaFeld::Betrag,
               QStringLiteral("Betrag %1 ist größer als 999.999.999,99").arg(betrag->alsBetragsText()));
    }

    // An empty purpose code is allowed; a given one must be exactly four capitals.
    if (!s.code.isEmpty() && !codeForm(s.code))
        melden(SepaFeld::Code,
               QStringLiteral("Verw.-Code '%1' ist ungültig (vier Großbuchstaben)").arg(wertFuerMeldung(s.code)));

    if (!bleibtNachReinigung(s.zweck))
        melden(SepaFeld::Verwendungszweck, QStringLiteral("Verwendungszweck fehlt"));
    else
        laengePruefen(s.zweck, Feldgrenze::Verwendungszweck, QStringLiteral("Verwendungszweck"),
                      SepaFeld::Verwendungszweck, melden);
}

void auftraggeberPruefen(const AuftraggeberDaten& a, const BefundMelden& melden)
{
    if (!bleibtNachReinigung(a.name))
        melden(SepaFeld::Auftraggeber, QStringLiteral("Name fehlt"));
    else
        laengePruefen(a.name, Feldgrenze::Name, QStringLiteral("Name"), SepaFeld::Auftraggeber, melden);
    // No bank is passed, so the originator's bank code is never looked up in the directory.
    ibanPruefen(a.iban, SepaFeld::AuftraggeberIBAN, nullptr, melden);
    bicPruefen(a.bic, SepaFeld::AuftraggeberBIC, melden, a.format);

    // An empty ID is filled by the writer; a given one must fit the bank's identification rules once cleaned.
    if (!a.paymentInfoId.isEmpty()) {
        // The ID is checked in the form it takes after filtering and replacing umlauts, so its
        // length and characters are the ones the message will hold.
        const QString pid = UmlauteErsetzen(SepaZeichenFiltern(a.paymentInfoId));
        laengePruefen(pid, Feldgrenze::PaymentInfoId, QStringLiteral("Payment-Information-ID"), SepaFeld::PaymentInfoId,
                      melden);
        // Collects each unaccepted character once, in the order it first appears.
        QString fremd;
        for (QChar c : pid)
            if (!idZeichen(c.unicode()) && !fremd.contains(c))
                fremd += c;
        if (!fremd.isEmpty())
            melden(SepaFeld::PaymentInfoId,
                   QStringLiteral("Payment-Information-ID enthält Zeichen, die die Bank nicht annimmt: %1")
                       .arg(wertFuerMeldung(fremd)));
        // An ID that cleaning reduces to blanks is reported as missing, even though one was given.
        if (pid.trimmed().isEmpty())
            melden(SepaFeld::PaymentInfoId, QStringLiteral("Payment-Information-ID fehlt"));
    }
    const QString code = verwendungszweckCode(a.purposeText);
    if (!code.isEmpty() && !codeForm(code))
        melden(SepaFeld::Kategorie,
               QStringLiteral("Verwendungszweck-Code der Zahlung '%1' ist ungültig (vier Großbuchstaben)")
                   .arg(wertFuerMeldung(code)));
}

QList<SepaBefund> sepaBefunde(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                              SepaBankAuskunft* bank)
{
    QList<SepaBefund> befunde;
    // Originator findings are appended first, with record 0 and no recipient, so they head the
    // list.
    auftraggeberPruefen(auftraggeber, [&](SepaFeld feld, const QString& text) { befunde.append({0, {}, feld, text}); });
    const StringTabelle& t = liste.tabelle;
    using S = UeberweisungsListe::Spalte;
    for (int r = 1; r <= liste.anzahl(); ++r) {
        const DatensatzSicht satz{t.zelle(S::Empfaenger, r),   t.zelle(S::IBAN, r), t.zelle(S::BIC, r),
                                  t.zelle(S::BetragSpalte, r), t.zelle(S::Code, r), t.zelle(S::Verwendungszweck, r)};
        datensatzPruefen(
            satz, bank,
            [&](SepaFeld feld, const QString& text) {
                // Each finding carries the record number r and that row's recipient cell, which
                // zeile() shows.
                befunde.append({r, t.zelle(S::Empfaenger, r), feld, text});
            },
            auftraggeber.format);
    }
    return befunde;
}

QString befundeText(const QList<SepaBefund>& befunde, int hoechstens)
{
    QStringList zeilen;
    // Shows at most hoechstens lines; 25 findings with the default of 20 give 20 lines and "… und
    // 5 weitere".
    for (qsizetype i = 0; i < befunde.size() && i < hoechstens; ++i)
        zeilen.append(befunde[i].zeile());
    if (befunde.size() > hoechstens)
        zeilen.append(QStringLiteral("… und %1 weitere").arg(befunde.size() - hoechstens));
    return zeilen.join(u'\n');
}

namespace {

// The bank code of a German IBAN that needs a BIC and may get one; empty otherwise.
QStringView blzFuerBIC(const StringTabelle& t, int r, QString& puffer)
{
    using S = UeberweisungsListe::Spalte;
    // A row that already has a non-blank BIC is never touched, even if that BIC is faulty.
    if (!t.zelle(S::BIC, r).trimmed().isEmpty())
        return {};
    // puffer holds the cleaned IBAN because the returned view points into it; the next call
    // overwrites it, so each view must be used before moving to the next row.
    puffer = t.zelle(S::IBAN, r);
    puffer.remove(u' ');
    if (puffer.size() != 22 || !puffer.startsWith(u"DE") || ibanFormPruefen(puffer) != IbanBefund::Ok)
        return {};
    return QStringView(puffer).sliced(4, 8);
}

} // namespace

int bicsErgaenzbar(const UeberweisungsListe& liste, SepaBankAuskunft& bank)
{
    if (!bank.geladen())
        return 0;
    int anzahl = 0;
    QString puffer;
    // Counts exactly the rows that bicsErgaenzen would fill, using the same row choice and lookup.
    for (int r = 1; r <= liste.anzahl(); ++r)
        if (const QStringView blz = blzFuerBIC(liste.tabelle, r, puffer);
            !blz.isEmpty() && !bank.bicZurBlz(blz).isEmpty())
            ++anzahl;
    return anzahl;
}

int bicsErgaenzen(UeberweisungsListe& liste, SepaBankAuskunft& bank)
{
    if (!bank.geladen())
        return 0;
    int anzahl = 0;
    QString puffer;
    for (int r = 1; r <= liste.anzahl(); ++r) {
        const QStringView blz = blzFuerBIC(liste.tabelle, r, puffer);
        if (blz.isEmpty())
            continue;
        if (const QString bic = bank.bicZurBlz(blz); !bic.isEmpty()) {
            liste.tabelle.setzeZelle(UeberweisungsListe::BIC, r, bic);
            ++anzahl;
        }
    }
    // The list is marked changed, and the table notified, only when at least one BIC was filled.
    if (anzahl > 0) {
        liste.setzeGeaendert(true);
        liste.tabelle.aenderungMelden();
    }
    return anzahl;
}

QString bicsErgaenzenFrage(int anzahl)
{
    // Uses singular and plural texts: 1 gives "1 Datensatz ohne BIC …" and 17 gives "17 Datensätze
    // …".
    return anzahl == 1
        ? QStringLiteral("1 Datensatz ohne BIC – aus dem Bankleitzahlenverzeichnis ergänzen?")
        : QStringLiteral("%1 Datensätze ohne BIC – aus dem Bankleitzahlenverzeichnis ergänzen?").arg(anzahl);
}
