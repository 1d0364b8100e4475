/*
 * Commands on the recipient table: store the entry fields as one record, fill the fields from the
 * current record, append records to the transfer list, store every list row, empty the table, and
 * set an ID filter. They share three helpers: passtNicht for the length limits, speichern to
 * append one record, and code to cut a purpose selection down. Each command reports problems
 * through Dialoge and returns its outcome, so the page only shows the result.
 */
#include "stores/Empfaengerspeicher.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/SepaZeichen.h"
#include "transfers/TextRoutinen.h"
#include "transfers/VerwendungszweckCodes.h"

namespace {

// The limits are compared with QString::size, which counts UTF-16 code units.
constexpr int kName = Feldgrenze::Name, kIban = Feldgrenze::IBANGespeichert, kBic = Feldgrenze::BIC,
              kZweck = Feldgrenze::Verwendungszweck;

// The first reason a recipient's texts do not fit the store, or empty.
QString passtNicht(const QString& name, const QString& iban, const QString& bic, const QString& zweck)
{
    // Checks go in a fixed order and only the first failing field is reported.
    if (name.size() > kName)
        return QStringLiteral("Der Name hat %1 Zeichen; die Empfängerdatenbank nimmt höchstens %2.")
            .arg(name.size())
            .arg(kName);
    if (iban.size() > kIban)
        return QStringLiteral("Die IBAN %1 hat %2 Stellen; die Empfängerdatenbank nimmt höchstens %3.")
            .arg(wertFuerMeldung(iban))
            .arg(iban.size())
            .arg(kIban);
    if (bic.size() > kBic)
        return QStringLiteral("Die BIC %1 hat mehr als %2 Stellen.").arg(wertFuerMeldung(bic)).arg(kBic);
    if (zweck.size() > kZweck)
        return QStringLiteral("Der Verwendungszweck hat %1 Zeichen; die Empfängerdatenbank nimmt höchstens %2.")
            .arg(zweck.size())
            .arg(kZweck);
    return {};
}

// One record before it is written; betrag keeps its default when no amount was given.
struct Empfaenger {
    std::int32_t id = 0;
    QString name, iban, bic, zweck, code;
    Betrag betrag;
};

void speichern(Tabelle& empf, const Empfaenger& e)
{
    // A new row is opened, every field is set on it, and post commits it; the setters need the
    // open row.
    empf.einfuegen();
    empf.setzeGanzzahl(u"ID", e.id);
    empf.setzeText(u"Name", e.name);
    empf.setzeText(u"IBAN", e.iban);
    empf.setzeText(u"BIC", e.bic);
    empf.setzeBetrag(u"Betrag", e.betrag);
    empf.setzeText(u"VerwZweck", e.zweck);
    empf.setzeText(u"VersCode", e.code);
    empf.post();
}

// The purpose code of a selection or a cell: none for "kein Code", else its first four characters.
QString code(const QString& text)
{
    // kKeinCode yields an empty code; any other text keeps at most its first four characters.
    return text == kKeinCode ? QString() : text.left(4);
}

} // namespace

bool BtnEmpfSpeichClick(EingabeFelder& felder, Tabelle& empf, Dialoge& dialoge)
{
    // The required fields are tested on the raw input, before any formatting.
    if (felder.empfaenger.isEmpty() || felder.bic.isEmpty() || felder.iban.isEmpty()) {
        dialoge.fehler(QStringLiteral("Empfängerdaten sind unvollständig"));
        return false;
    }
    // Written back through the reference, so the page shows "0" afterwards even when the save is
    // refused.
    if (felder.id.isEmpty())
        felder.id = QStringLiteral("0");
    Empfaenger e;
    e.id = StrToInt(felder.id);
    e.name = felder.empfaenger;
    // The stored IBAN is the false form of IBANFormatieren; the transfer list gets the true form
    // in PopEmpfDBUseAllClick.
    e.iban = IBANFormatieren(felder.iban, false);
    e.bic = felder.bic;
    e.zweck = felder.verwendungszweck;
    e.code = code(felder.purposeText);
    // An empty amount field leaves the default Betrag; text that is not an amount refuses the
    // whole save.
    if (!felder.betrag.isEmpty()) {
        const auto betrag = Betrag::ausBetragsText(felder.betrag);
        if (!betrag) {
            dialoge.fehler(betragsFehler(felder.betrag));
            return false;
        }
        e.betrag = *betrag;
    }
    // The limits are checked on the formatted values that would actually be stored.
    if (const QString grund = passtNicht(e.name, e.iban, e.bic, e.zweck); !grund.isEmpty()) {
        dialoge.fehler(grund + QStringLiteral(" Nichts wurde gespeichert."));
        return false;
    }
    speichern(empf, e);
    return true;
}

std::optional<EingabeFelder> PopEmpfDBUseClick(const Tabelle& empf, const EingabeFelder& bisher, Dialoge& dialoge)
{
    // An empty table or no current row returns nothing, and the caller keeps its fields unchanged.
    if (empf.anzahl() == 0 || empf.aktuelleZeile() < 0)
        return std::nullopt;
    // Starts from bisher, so fields the record does not hold keep their values, and so does the
    // amount when it is refused below.
    EingabeFelder f = bisher;
    f.empfaenger = SepaZeichenFiltern(empf.text(u"Name"));
    f.id = QString::number(empf.ganzzahl(u"ID"));
    f.iban = empf.text(u"IBAN");
    f.bic = empf.text(u"BIC");
    f.verwendungszweck = SepaZeichenFiltern(empf.text(u"VerwZweck"));
    f.purposeText = verwendungszweckAnzeige(empf.text(u"VersCode"));
    const Betrag betrag = empf.betrag(u"Betrag");
    // Written as typed into the amount field: decimal comma, two places, no thousands points. A value the field
    // cannot hold exactly is not rounded into it.
    if (betrag.zehntausendstel() < 0 || betrag.zehntausendstel() % 100 != 0) {
        // The message is shown, but the other fields are still returned filled.
        dialoge.fehler(QStringLiteral("Der Betrag in der Empfängerdatenbank ist nicht korrekt"));
    } else {
        const std::int64_t cent = betrag.zehntausendstel() / 100;
        // Example: 1234,50 is 12345000 ten-thousandths, giving 123450 cent, 1234 and 50, so
        // "1234,50"; 5 cent gives "0,05" through the zero padding.
        f.betrag = QString::number(cent / 100) + u',' + QString::number(cent % 100).rightJustified(2, u'0');
    }
    return f;
}

std::optional<int> alleMitIdFragen(Dialoge& dialoge)
{
    const auto antwort = dialoge.eingabe(kAlleMitIdTitel, QStringLiteral("hier ID eingeben:"), QStringLiteral("0"));
    // Cancel yields nothing, so no records are appended.
    if (!antwort)
        return std::nullopt;
    return StrToInt(*antwort);
}

int PopEmpfDBUseAllClick(const Tabelle& empf, UeberweisungsListe& liste, std::optional<int> nurId)
{
    // Column numbers are looked up once, then each row is read by position through textIn and
    // zahlIn without moving the cursor.
    const int fId = empf.feldNummer(u"ID"), fName = empf.feldNummer(u"Name"), fIban = empf.feldNummer(u"IBAN");
    const int fBic = empf.feldNummer(u"BIC"), fBetrag = empf.feldNummer(u"Betrag");
    const int fZweck = empf.feldNummer(u"VerwZweck"), fCode = empf.feldNummer(u"VersCode");
    std::vector<QStringList> zeilen;
    zeilen.reserve(std::size_t(empf.anzahl()));
    // By position in view: the grid's cursor stays where the user left it.
    for (int z = 0; z < empf.anzahl(); ++z) {
        const std::int64_t id = empf.zahlIn(z, fId);
        if (nurId && id != *nurId)
            continue;
        // The row's fields in the order anhaengenAlle takes them: name, IBAN, BIC, amount text,
        // ID, code, purpose.
        zeilen.push_back({empf.textIn(z, fName), IBANFormatieren(empf.textIn(z, fIban), true), empf.textIn(z, fBic),
                          Betrag::ausZehntausendsteln(empf.zahlIn(z, fBetrag)).alsBetragsText(), QString::number(id),
                          empf.textIn(z, fCode), empf.textIn(z, fZweck)});
    }
    return liste.anhaengenAlle(std::move(zeilen));
}

int PopEmpfSavAllClick(const UeberweisungsListe& liste, Tabelle& empf, Dialoge& dialoge)
{
    // An empty list returns 0 with no message.
    if (liste.istLeer())
        return 0;
    using S = UeberweisungsListe::Spalte;
    const StringTabelle& t = liste.tabelle;
    std::vector<Empfaenger> alle;
    alle.reserve(std::size_t(liste.anzahl()));
    // Every row first: one that cannot be stored keeps all the others out too.
    for (int r = 1; r <= liste.anzahl(); ++r) {
        // r is the 1-based row number the user sees in the message.
        const auto nenne = [&](const QString& grund) {
            dialoge.fehler(QStringLiteral("Datensatz %1 (%2): %3\nEs wurde kein Datensatz gespeichert.")
                               .arg(r)
                               .arg(wertFuerMeldung(t.zelle(S::Empfaenger, r)), grund));
        };
        Empfaenger e;
        e.name = t.zelle(S::Empfaenger, r);
        e.iban = IBANFormatieren(t.zelle(S::IBAN, r), false);
        e.bic = t.zelle(S::BIC, r);
        e.zweck = t.zelle(S::Verwendungszweck, r);
        e.code = code(t.zelle(S::Code, r));
        const QString& id = t.zelle(S::ID, r);
        bool ok = true;
        // A blank ID counts as 0; " 7 " gives 7, while "7a" leaves ok false and refuses the whole
        // list.
        e.id = id.trimmed().isEmpty() ? 0 : id.trimmed().toInt(&ok);
        if (!ok) {
            nenne(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wertFuerMeldung(id)));
            return 0;
        }
        const auto betrag = Betrag::ausBetragsText(t.zelle(S::BetragSpalte, r));
        if (!betrag) {
            nenne(betragsFehler(t.zelle(S::BetragSpalte, r)));
            return 0;
        }
        e.betrag = *betrag;
        if (const QString grund = passtNicht(e.name, e.iban, e.bic, e.zweck); !grund.isEmpty()) {
            nenne(grund);
            return 0;
        }
        alle.push_back(std::move(e));
    }
    // Writing starts only after every row has passed. The catch closes the batch before
    // rethrowing, so stapelBeenden follows stapelBeginnen even when a write throws.
    empf.stapelBeginnen();
    try {
        for (const Empfaenger& e : alle)
            speichern(empf, e);
    } catch (...) {
        empf.stapelBeenden();
        throw;
    }
    empf.stapelBeenden();
    return int(alle.size());
}

bool alleDatensaetzeLoeschen(Tabelle& tabelle, Dialoge& dialoge)
{
    // anzahlGesamt counts every record and anzahl only those in view. Example: 10 in all and 3
    // shown gives "alle 10 … auch die 7".
    const int alle = tabelle.anzahlGesamt();
    // An empty table returns false without asking.
    if (alle == 0)
        return false;
    QString frage = QStringLiteral("Wollen Sie wirklich alle Datensätze löschen?");
    // A filter shows only some: the question says that all of them go.
    if (tabelle.filterAktiv())
        frage += QStringLiteral("\nEs werden alle %1 Datensätze gelöscht, auch die %2, die der Filter ausblendet.")
                     .arg(alle)
                     .arg(alle - tabelle.anzahl());
    if (!dialoge.frage(frage))
        return false;
    tabelle.leeren();
    return true;
}

bool idFilterSetzen(Tabelle& tabelle, QString& filterText, Dialoge& dialoge)
{
    // Any old filter is removed first, so after a failure no filter is active.
    tabelle.filterAufheben();
    // A blank field is written back as "0" and then filters for ID 0.
    if (filterText.trimmed().isEmpty())
        filterText = QStringLiteral("0");
    try {
        // The text is a value of the expression, never a part of it: the table reads "ID=" and a whole number.
        tabelle.filterSetzen(QStringLiteral("ID=") + filterText.trimmed());
        return true;
    } catch (const VeldraFehler& f) {
        dialoge.fehler(f.meldung());
        return false;
    }
}

QString filterPanelText(const Tabelle& tabelle)
{
    return tabelle.filterAktiv() ? QStringLiteral("Filter löschen") : QStringLiteral("ungefiltert");
}
