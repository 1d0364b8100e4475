/*
 * Prints three record tables as string grids. Each table kind maps to a fixed list of column
 * titles and field names. datenbankGitter turns the records into a grid whose first row holds the
 * titles, reading currency fields as amounts and all other fields as text. tabellenDrucker sets up
 * the grid printer's page and fonts. datenbankDrucken and datenbankDruckClick tie staging and
 * printing together, and the click first asks for the print target.
 */
#include "printing/DatenbankDruck.h"

#include "platform/StringTabelle.h"
#include "platform/Tabelle.h"

namespace {

// Column title and field of the table, in print order.
struct Spalte {
    const char* titel;
    const char* feld;
};

// Auftraggeber and Empfaenger return their own lists. Favoriten, and any other value, falls
// through to the bank-code column list after the switch.
std::vector<Spalte> spalten(DatenbankTabelle art)
{
    switch (art) {
    case DatenbankTabelle::Auftraggeber:
        return {{"ID", "ID"},     {"Auftraggeber", "Name"}, {"Ort", "Ort"},
                {"IBAN", "IBAN"}, {"BIC", "BIC"},           {"Gläubiger-ID", "GlaubID"}};
    case DatenbankTabelle::Empfaenger:
        return {{"ID", "ID"},
                {"Empfänger", "Name"},
                {"IBAN", "IBAN"},
                {"BIC", "BIC"},
                {"Betrag", "Betrag"},
                {"Verwendungszweck", "VerwZweck"},
                {"Verw.-Code", "VersCode"}};
    case DatenbankTabelle::Favoriten: break;
    }
    return {{"BLZ", "BLZ"}, {"BIC", "BIC"}, {"Bezeichnung", "Bez"}, {"Kurzbezeichnung", "BezKurz"},
            {"PLZ", "PLZ"}, {"Ort", "Ort"}};
}

} // namespace

QString datenbankTitel(DatenbankTabelle art)
{
    switch (art) {
    case DatenbankTabelle::Auftraggeber: return QStringLiteral("Auftraggeberdatenbank");
    case DatenbankTabelle::Empfaenger: return QStringLiteral("Empfängerdatenbank");
    case DatenbankTabelle::Favoriten: break;
    }
    return QStringLiteral("BLZ-Favoriten - Datenbank");
}

// Each field number and its currency flag are looked up once per column, so the row loop only
// indexes them. An empty table yields a grid with only the title row.
StringTabelle datenbankGitter(const Tabelle& tabelle, DatenbankTabelle art)
{
    const std::vector<Spalte> s = spalten(art);
    std::vector<int> felder;
    std::vector<bool> betrag;
    QStringList titel;
    for (const Spalte& sp : s) {
        // The titles contain umlauts, so they are read as UTF-8.
        titel << QString::fromUtf8(sp.titel);
        const int feld = tabelle.feldNummer(QLatin1StringView(sp.feld));
        felder.push_back(feld);
        // Only fields typed Waehrung are formatted as amounts. Every other type is printed as the
        // table's text.
        betrag.push_back(tabelle.felder()[feld].typ == FeldTyp::Waehrung);
    }
    StringTabelle gitter;
    gitter.setzeSpalten(int(s.size()));
    gitter.setzeZeilen(1 + tabelle.anzahl());
    gitter.setzeZeile(0, titel);
    for (int z = 0; z < tabelle.anzahl(); ++z) {
        QStringList zeile;
        zeile.reserve(qsizetype(felder.size()));
        for (std::size_t i = 0; i < felder.size(); ++i)
            zeile << (betrag[i] ? Betrag::ausZehntausendsteln(tabelle.zahlIn(z, felder[i])).alsBetragsText()
                                : tabelle.textIn(z, felder[i]));
        // Row 0 holds the titles, so record z goes to row z + 1.
        gitter.setzeZeile(z + 1, std::move(zeile));
    }
    return gitter;
}

TPrintStringGrid datenbankDrucker(DatenbankTabelle art)
{
    return tabellenDrucker(datenbankTitel(art));
}

TPrintStringGrid tabellenDrucker(const QString& titel)
{
    TPrintStringGrid d;
    // All four margins share one value, in the grid printer's own unit.
    d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = 150;
    d.FontName = QStringLiteral("Arial");
    d.FontHeight = 34;
    d.CellIndent = 10;
    d.HeaderFontHeight = 60;
    d.FooterFontHeight = 32;
    d.HeaderLeft = titel;
    d.FooterLeft = QStringLiteral("Ausdruck vom {Datum}");
    d.FooterRight = QStringLiteral("Seite {Seite} von {AnzahlSeiten}");
    d.GridLines = d.AutoFit = d.NumbersRight = d.HeaderLine = true;
    return d;
}

bool datenbankDrucken(const Tabelle& tabelle, DatenbankTabelle art, const DruckZiel& ziel,
                      const DruckFortschritt& fortschritt)
{
    const StringTabelle gitter = datenbankGitter(tabelle, art);
    return datenbankDrucker(art).Print({gitter}, ziel, fortschritt);
}

void datenbankDruckClick(const Tabelle& tabelle, DatenbankTabelle art, const QString& drucker, Dialoge& dialoge,
                         const DruckFortschritt& fortschritt)
{
    // A cancelled dialog gives no target, so nothing is printed. The result of datenbankDrucken,
    // false on cancel, is dropped here.
    if (const auto ziel = druckZielWaehlen(drucker, datenbankTitel(art) + QStringLiteral(".pdf"), dialoge))
        datenbankDrucken(tabelle, art, *ziel, fortschritt);
}
