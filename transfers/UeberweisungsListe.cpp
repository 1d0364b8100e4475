/*
 * Keeps the transfer list's table, its running total and its four status fields in step. The
 * appending and replacing methods write the cells, adjust m_summe, mark the list changed, notify
 * the table once through aenderungMelden and then refresh the status texts; setzeStatusFeld calls
 * the status observer after each text. An empty list is the heading row plus one blank placeholder
 * row, so the first record goes into row 1 instead of a new row. aenderungenVerwerfen asks before
 * a changed list is dropped and leaves saving to the callback given to setzeSicherung.
 */
#include "transfers/UeberweisungsListe.h"

#include "platform/Dialoge.h"
#include "platform/GridFuncs.h"
#include "platform/Konvertierung.h"
#include "transfers/TextRoutinen.h"

const QString UeberweisungsListe::kStatusFeld2 = QStringLiteral("SEPA-Überweisungen pain.001.002.03");

const QStringList& UeberweisungsListe::ueberschriften()
{
    static const QStringList texte
        = {QStringLiteral("Empfänger"),       QStringLiteral("IBAN"), QStringLiteral("BIC"),
           QStringLiteral("Betrag"),          QStringLiteral("ID"),   QStringLiteral("Verw.-Code"),
           QStringLiteral("Verwendungszweck")};
    return texte;
}

Betrag betragAusText(const QString& text)
{
    return betragsText(text);
}

bool aenderungenVerwerfen(const UeberweisungsListe& liste, Dialoge& dialoge)
{
    if (!liste.geaendert())
        return true;
    // Speichern yields whatever sichern returns, which is false when no save callback was set.
    switch (dialoge.speichernFrage(kListeGeaendertFrage)) {
    case Entscheidung::Speichern: return liste.sichern(); // a cancelled or failed save keeps everything
    case Entscheidung::Verwerfen: return true;
    case Entscheidung::Abbrechen: return false;
    }
    return false;
}

// Two rows can mean either state: row 1 counts as a record as soon as any of its cells is
// non-empty.
bool UeberweisungsListe::istLeer() const
{
    if (tabelle.zeilen() > 2)
        return false;
    if (tabelle.zeilen() < 2)
        return true;
    for (const QString& zelle : tabelle.zeile(1))
        if (!zelle.isEmpty())
            return false;
    return true;
}

UeberweisungsListe::UeberweisungsListe()
{
    tabelle.setzeSpalten(kSpalten);
    m_status = {QStringLiteral("Anzahl Datensätze: 0"), QStringLiteral("Summe Betrag: 0,00"), kStatusFeld2, QString()};
}

void UeberweisungsListe::ueberschriftenSetzen()
{
    tabelle.setzeSpalten(kSpalten);
    for (int s = 0; s < kSpalten; ++s)
        tabelle.setzeZelle(s, 0, ueberschriften()[s]);
    tabelle.aenderungMelden();
}

void UeberweisungsListe::setzeStatusFeld(int feld, const QString& text)
{
    m_status[std::size_t(feld)] = text;
    if (m_statusBeobachter)
        m_statusBeobachter();
}

void UeberweisungsListe::zeigeAnzahl()
{
    setzeStatusFeld(0, QStringLiteral("Anzahl Datensätze: ") + anzahlText(anzahl()));
}

void UeberweisungsListe::zeigeSumme()
{
    setzeStatusFeld(1, QStringLiteral("Summe Betrag: ") + m_summe.alsBetragsText());
}

int UeberweisungsListe::anhaengen(const QStringList& zellen)
{
    // The amount is converted before any cell is written, so a text betragAusText rejects leaves
    // the table unchanged.
    const Betrag betrag = betragAusText(zellen.value(BetragSpalte));
    int zeile;
    // Only with fewer than two rows does the placeholder row have to be created first.
    if (istLeer()) {
        zeile = 1;
        if (tabelle.zeilen() < 2)
            tabelle.setzeZeilen(2);
    } else {
        zeile = tabelle.zeilen();
        tabelle.setzeZeilen(zeile + 1);
    }
    for (int s = 0; s < zellen.size(); ++s)
        tabelle.setzeZelle(s, zeile, zellen[s]);
    m_summe.addieren(betrag);
    m_geaendert = true;
    tabelle.aenderungMelden();
    zeigeAnzahl();
    zeigeSumme();
    return zeile;
}

int UeberweisungsListe::anhaengenAlle(std::vector<QStringList> zeilen)
{
    if (zeilen.empty())
        return 0;
    // The total is built on a copy and checked for every row before the table grows: an overflow
    // throws with table, total and status untouched; 5,00 plus rows of 1,00, 2,00 and 3,00 becomes
    // 11,00 only after all three were checked.
    Betrag summe = m_summe;
    for (const QStringList& z : zeilen)
        if (!summe.addieren(betragAusText(z.value(BetragSpalte))))
            throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
    // Two rows appended to an empty list start at row 1 and leave three table rows.
    int zeile = istLeer() ? 1 : tabelle.zeilen();
    tabelle.setzeZeilen(zeile + int(zeilen.size()));
    for (QStringList& z : zeilen)
        tabelle.setzeZeile(zeile++, std::move(z));
    m_summe = summe;
    m_geaendert = true;
    tabelle.aenderungMelden();
    zeigeAnzahl();
    zeigeSumme();
    return int(zeilen.size());
}

void UeberweisungsListe::ersetzen(int zeile, const QStringList& zellen)
{
    // When the old cell cannot be read, alt stays Betrag() and the total moves by the new amount
    // alone.
    const Betrag neu = betragAusText(zellen.value(BetragSpalte));
    Betrag alt;
    if (const auto gelesen = Betrag::ausBetragsText(tabelle.zelle(BetragSpalte, zeile)))
        alt = *gelesen;
    for (int s = 0; s < zellen.size(); ++s)
        tabelle.setzeZelle(s, zeile, zellen[s]);
    // A total of 100,00 with 20,00 replaced by 25,00 becomes 105,00.
    m_summe = m_summe - alt + neu;
    m_geaendert = true;
    tabelle.aenderungMelden();
    zeigeSumme();
}

// Status field 2 keeps its text, and the observer is called once after all fields are set.
void UeberweisungsListe::zuruecksetzen()
{
    TabelleLeeren(false, tabelle);
    tabelle.setzeSpalten(kSpalten);
    m_summe = Betrag();
    m_geaendert = false;
    m_status[0] = QStringLiteral("Anzahl Datensätze: 0");
    m_status[1] = QStringLiteral("Summe Betrag: 0,00");
    m_status[3].clear();
    tabelle.aenderungMelden();
    if (m_statusBeobachter)
        m_statusBeobachter();
}

void UeberweisungsListe::summeUebernehmen(Betrag summe)
{
    m_summe = summe;
    zeigeSumme();
}

QString UeberweisungsListe::SummeBerechnen(bool gruppiert)
{
    // Summed again from the cells; a throw leaves m_summe and the status fields as they were.
    Betrag summe;
    // While the list is empty the placeholder row is not read.
    if (!istLeer()) {
        for (int z = 1; z < tabelle.zeilen(); ++z)
            if (!summe.addieren(betragAusText(tabelle.zelle(BetragSpalte, z))))
                throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
    }
    m_summe = summe;
    zeigeSumme();
    // BetragMitPunkt pads one decimal to two and adds ".00" when there is none, so "12,5" would
    // become "12.50".
    return gruppiert ? summe.alsBetragsText() : BetragMitPunkt(summe.kuerzesteForm());
}
