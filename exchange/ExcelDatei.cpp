/*
 * Works out a list file's format from its content and turns workbooks and Provia lists into the
 * transfer list; it also writes the list or a recipient or originator table as an .xlsx workbook
 * and merges originator fields. Each import follows one order: read and convert the whole file,
 * check the sum with summePruefen, and only then call neu and hand the converted list to
 * csvListeUebernehmen, so a failure in any earlier step changes nothing. The dialog commands and
 * listeLaden share this order; the dialog commands ask through Dialoge, while listeLaden collects
 * notes in a list. Both writers give xlsxSchreiben a row count and a callback that fills the cells
 * of row z, with row 0 as the heading row.
 */
#include "exchange/ExcelDatei.h"

#include "exchange/Grenzen.h"
#include "exchange/XlsLeser.h"
#include "exchange/XlsxLeser.h"
#include "exchange/XlsxSchreiber.h"
#include "platform/Tabelle.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/DateiFilter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExcelSpeichernFilter = QStringLiteral("Excel-Dateien|*.xlsx|Alle Dateien|*.*");

// An ID goes out as a number only when the number reads back as the same text: "0815" and "12-3" stay text.
bool istGanzzahlText(const QString& text)
{
    // A leading zero would be lost on the way back ("0815" would read 815), though a lone "0"
    // passes; more than 15 digits stay text, which also keeps toLongLong well inside its range.
    if (text.isEmpty() || text.size() > 15 || (text.size() > 1 && text.front() == u'0'))
        return false;
    // Any sign, blank or separator makes it text: "-5", " 12" and "12-3" all fail here.
    for (QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

// The total first: a list whose sum leaves the range is refused before anything changes.
void summePruefen(const CsvListe& gelesen)
{
    // Only amounts that parse are added; a cell whose amount is missing or invalid is skipped
    // here. The check throws at the first addition that addieren reports as out of range.
    Betrag summe;
    const auto addieren = [&](const QStringList& zellen) {
        const auto b = Betrag::ausBetragsText(zellen.value(UeberweisungsListe::BetragSpalte));
        if (b && !summe.addieren(*b))
            throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
    };
    // A first row that is a heading has no amount to count.
    if (gelesen.ersteIstDatensatz)
        addieren(gelesen.erste);
    for (const QStringList& d : gelesen.datensaetze)
        addieren(d);
}

} // namespace

ListenFormat listenFormat(QByteArrayView bytes)
{
    // Both are ZIP signatures (a local file header, or the end record of an empty archive), and an
    // .xlsx is a ZIP archive. The binary checks come first; the Provia check looks at text lines;
    // whatever none of them claims is taken as CSV.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return ListenFormat::Xlsx;
    if (istVerbunddokument(bytes))
        return ListenFormat::Xls;
    if (istProviaListe(bytes))
        return ListenFormat::Provia;
    return ListenFormat::Csv;
}

ListenFormat listenFormatDerDatei(const QString& pfad)
{
    EingabeDatei datei(pfad);
    QByteArray anfang(64 * 1024, Qt::Uninitialized);
    qsizetype n = 0;
    // lesen may return fewer bytes than asked, so the loop keeps reading until the buffer is full
    // or lesen returns 0 or less; a file shorter than 64 KiB just stops early.
    while (n < anfang.size())
        if (const qsizetype k = datei.lesen(anfang.data() + n, anfang.size() - n); k > 0)
            n += k;
        else
            break;
    // Without the truncation the uninitialised rest of the buffer would be judged as file content.
    anfang.truncate(n);
    return listenFormat(anfang);
}

MappenBlatt arbeitsmappeLesen(QByteArrayView bytes, const QString& dateiName)
{
    // CSV and Provia content falls through to the refusal below.
    switch (listenFormat(bytes)) {
    case ListenFormat::Xlsx: return xlsxLesen(bytes, dateiName);
    case ListenFormat::Xls: return xlsLesen(bytes, dateiName);
    default: break;
    }
    throw VeldraFehler(QStringLiteral("Die Datei %1 ist keine Excel-Arbeitsmappe (.xlsx oder .xls).").arg(dateiName));
}

std::optional<ListenImport> PopExcelOeffnen(UeberweisungsListe& liste, Dialoge& dialoge, const NeuBefehl& neu)
{
    if (!aenderungenVerwerfen(liste, dialoge))
        return std::nullopt;
    const auto datei
        = dialoge.dateiOeffnen({QStringLiteral("Excel-Datei öffnen"), kOeffnenFilter, 3, QStringLiteral("xls"), {}});
    if (!datei)
        return std::nullopt;
    // Read, asked and converted whole before anything is touched: a refused file leaves list and fields as they were.
    const MappenBlatt blatt = arbeitsmappeLesen(dateiLesen(*datei, kGroessteMappenDatei), *datei);
    // Asked after the workbook has been read, so a file that cannot be read never raises the
    // question.
    const bool auftraggeberZeile = dialoge.frage(QStringLiteral("Enthält die 1. Zeile Auftraggeberdaten?"), 2500);
    MappenListe gelesen = mappeUmsetzen(blatt, auftraggeberZeile, *datei);
    // Throws before neu runs, so a sum out of range leaves the list and the originator fields as
    // they were.
    summePruefen(gelesen.liste);
    neu(auftraggeberZeile);
    // Read into a local first: the same call moves gelesen.liste, and the order in which arguments
    // are evaluated is unspecified.
    const bool ersteAlsDatensatz = gelesen.liste.ersteIstDatensatz;
    csvListeUebernehmen(liste, std::move(gelesen.liste), ersteAlsDatensatz);
    // Only gelesen.liste was moved from; the originator row and the IBAN notes are still intact
    // here.
    ListenImport ergebnis{*datei, {}};
    if (auftraggeberZeile) {
        ergebnis.auftraggeber.name = gelesen.auftraggeber.value(0);
        ergebnis.auftraggeber.ort = gelesen.auftraggeber.value(1);
        ergebnis.auftraggeber.iban = gelesen.auftraggeber.value(2);
        ergebnis.auftraggeber.bic = gelesen.auftraggeber.value(3);
    }
    // Shown after the list has been replaced: wrong-length IBANs are named, but they do not stop
    // the import.
    if (!gelesen.ibanHinweise.isEmpty())
        dialoge.fehler(ibanHinweisText(gelesen.ibanHinweise));
    return ergebnis;
}

std::optional<ListenImport> PopProviaOeffnen(UeberweisungsListe& liste, Dialoge& dialoge, const NeuBefehl& neu)
{
    if (!aenderungenVerwerfen(liste, dialoge))
        return std::nullopt;
    const auto datei = dialoge.dateiOeffnen({QStringLiteral("Provia Banksammelliste als Textdatei öffnen"),
                                             kOeffnenFilter,
                                             1,
                                             QStringLiteral("txt"),
                                             {},
                                             QStringLiteral("listen")});
    if (!datei)
        return std::nullopt;
    // Unlike a workbook, a Provia list brings its originator (the company) every time, so neu
    // always empties the originator fields.
    ProviaListe gelesen = proviaLesen(dateiLesen(*datei, kGroessteTextliste), *datei);
    summePruefen(gelesen.liste);
    neu(true);
    const bool ersteAlsDatensatz = gelesen.liste.ersteIstDatensatz;
    csvListeUebernehmen(liste, std::move(gelesen.liste), ersteAlsDatensatz);
    ListenImport ergebnis{*datei, {}};
    ergebnis.auftraggeber.id = gelesen.firmenId;
    ergebnis.auftraggeber.name = gelesen.firmenName;
    ergebnis.auftraggeber.iban = gelesen.iban;
    ergebnis.auftraggeber.bic = gelesen.bic;
    return ergebnis;
}

AuftraggeberFelder listeLaden(UeberweisungsListe& liste, const QString& pfad, bool auftraggeberZeile,
                              QStringList& hinweise)
{
    // Every field starts unset, so for a CSV list auftraggeberErgaenzen leaves the caller's
    // originator unchanged.
    AuftraggeberFelder felder;
    // A CSV list is read a piece at a time; the others are read whole, up to their bound.
    const ListenFormat format = listenFormatDerDatei(pfad);
    if (format == ListenFormat::Csv) {
        if (const QString hinweis = csvLaden(liste, pfad); !hinweis.isEmpty())
            hinweise << hinweis;
        return felder;
    }
    // The size bound depends on the format: kGroessteTextliste for a Provia text list,
    // kGroessteMappenDatei for a workbook.
    const QByteArray bytes
        = dateiLesen(pfad, format == ListenFormat::Provia ? kGroessteTextliste : kGroessteMappenDatei);
    switch (format) {
    case ListenFormat::Csv: break;
    case ListenFormat::Provia: {
        ProviaListe gelesen = proviaLesen(bytes, pfad);
        summePruefen(gelesen.liste);
        const bool erste = gelesen.liste.ersteIstDatensatz;
        csvListeUebernehmen(liste, std::move(gelesen.liste), erste);
        felder.id = gelesen.firmenId;
        felder.name = gelesen.firmenName;
        felder.iban = gelesen.iban;
        felder.bic = gelesen.bic;
        return felder;
    }
    case ListenFormat::Xlsx:
    case ListenFormat::Xls: {
        MappenListe gelesen = mappeUmsetzen(arbeitsmappeLesen(bytes, pfad), auftraggeberZeile, pfad);
        summePruefen(gelesen.liste);
        const bool erste = gelesen.liste.ersteIstDatensatz;
        csvListeUebernehmen(liste, std::move(gelesen.liste), erste);
        // The notes go in one by one; the dialog path joins them into a single message with
        // ibanHinweisText instead.
        hinweise << gelesen.ibanHinweise;
        if (auftraggeberZeile) {
            felder.name = gelesen.auftraggeber.value(0);
            felder.ort = gelesen.auftraggeber.value(1);
            felder.iban = gelesen.auftraggeber.value(2);
            felder.bic = gelesen.auftraggeber.value(3);
        }
        return felder;
    }
    }
    return felder;
}

void listeAlsArbeitsmappe(const UeberweisungsListe& liste, const QString& pfad)
{
    using L = UeberweisungsListe;
    const StringTabelle& t = liste.tabelle;
    const int spalten = t.spalten();
    // Row 0 is the heading row, so an empty list still writes that row and nothing else.
    xlsxSchreiben(pfad, QStringLiteral("Überweisungsliste"), liste.istLeer() ? 1 : t.zeilen(),
                  [&](int z, std::vector<AusgabeZelle>& zellen) {
                      for (int s = 0; s < spalten; ++s) {
                          const QString& text = t.zelle(s, z);
                          // Only record rows (z > 0) are converted; an amount that does not parse
                          // goes out as the text the user typed.
                          if (z > 0 && s == L::BetragSpalte)
                              if (const auto b = Betrag::ausBetragsText(text)) {
                                  zellen.push_back(AusgabeZelle::alsBetrag(*b));
                                  continue;
                              }
                          if (z > 0 && s == L::ID && istGanzzahlText(text)) {
                              zellen.push_back(AusgabeZelle::alsGanzzahl(text.toLongLong()));
                              continue;
                          }
                          zellen.push_back(AusgabeZelle::alsText(text));
                      }
                  });
}

// titel and felder are parallel: position s names both the column heading and the table field
// whose number is kept in nummern[s].
void tabelleAlsArbeitsmappe(const Tabelle& tabelle, Datenbank art, const QString& pfad)
{
    const bool empf = art == Datenbank::Empfaenger;
    const QStringList titel = empf
        ? QStringList{"ID", "Empfänger", "IBAN", "BIC", "Betrag", "Verwendungszweck", "Verw.-zweck-Code"}
        : QStringList{"ID", "Auftraggeber", "Ort", "IBAN", "BIC", "Gläubiger-ID"};
    const QStringList felder = empf ? QStringList{"ID", "Name", "IBAN", "BIC", "Betrag", "VerwZweck", "VersCode"}
                                    : QStringList{"ID", "Name", "Ort", "IBAN", "BIC", "GlaubID"};
    std::vector<int> nummern;
    for (const QString& f : felder)
        nummern.push_back(tabelle.feldNummer(f));
    // Row 0 holds the titles, and workbook row z holds table record z - 1, so the row count is one
    // more than the number of records.
    xlsxSchreiben(pfad, empf ? QStringLiteral("Empfänger") : QStringLiteral("Auftraggeber"), 1 + tabelle.anzahl(),
                  [&](int z, std::vector<AusgabeZelle>& zellen) {
                      for (int s = 0; s < int(felder.size()); ++s) {
                          if (z == 0) {
                              zellen.push_back(AusgabeZelle::alsText(titel[s]));
                              continue;
                          }
                          // The field's type, not the column, decides how the cell goes out:
                          // Ganzzahl and AutoInc as whole numbers, Waehrung through
                          // ausZehntausendsteln as an amount, Text as text.
                          switch (tabelle.felder()[nummern[std::size_t(s)]].typ) {
                          case FeldTyp::Ganzzahl:
                          case FeldTyp::AutoInc:
                              zellen.push_back(
                                  AusgabeZelle::alsGanzzahl(tabelle.zahlIn(z - 1, nummern[std::size_t(s)])));
                              break;
                          case FeldTyp::Waehrung:
                              zellen.push_back(AusgabeZelle::alsBetrag(
                                  Betrag::ausZehntausendsteln(tabelle.zahlIn(z - 1, nummern[std::size_t(s)]))));
                              break;
                          case FeldTyp::Text:
                              zellen.push_back(AusgabeZelle::alsText(tabelle.textIn(z - 1, nummern[std::size_t(s)])));
                              break;
                          }
                      }
                  });
}

QString BtnExcel(const UeberweisungsListe& liste, const Tabelle* tabelle, Datenbank art, Dialoge& dialoge)
{
    QString titel = QStringLiteral("Überweisungsliste als Excel-Datei speichern");
    // A table may be saved even when it is empty; the "nothing to save" answer applies only to the
    // transfer list.
    if (tabelle)
        titel = art == Datenbank::Empfaenger ? QStringLiteral("Empfängerdatenbank als Excel-Datei speichern")
                                             : QStringLiteral("Auftraggeberdatenbank als Excel-Datei speichern");
    else if (liste.istLeer()) {
        dialoge.information(QStringLiteral("Es gibt nichts zu speichern"));
        return {};
    }
    const auto datei = dialoge.dateiSpeichern({titel, kExcelSpeichernFilter, 1, QStringLiteral("xlsx"), {}});
    if (!datei)
        return {};
    if (tabelle)
        tabelleAlsArbeitsmappe(*tabelle, art, *datei);
    else
        listeAlsArbeitsmappe(liste, *datei);
    // The path is returned even when no program opened the file, because the file has been written
    // either way.
    if (!dialoge.dateiAnzeigen(*datei))
        dialoge.information(QStringLiteral("Die Excel-Datei wurde gespeichert:\n%1\n\nEs wurde kein Tabellenprogramm "
                                           "gefunden, das sie öffnet.")
                                .arg(QDir::toNativeSeparators(*datei)));
    return *datei;
}

void auftraggeberErgaenzen(AuftraggeberDaten& auftraggeber, const AuftraggeberFelder& ausDatei)
{
    // Fills a field only when it is still empty and the file has a value: a name "A" given by the
    // caller stays, even when the file says "B".
    const auto ergaenzen = [](QString& feld, const std::optional<QString>& wert) {
        if (feld.isEmpty() && wert)
            feld = *wert;
    };
    ergaenzen(auftraggeber.name, ausDatei.name);
    ergaenzen(auftraggeber.ort, ausDatei.ort);
    ergaenzen(auftraggeber.iban, ausDatei.iban);
    ergaenzen(auftraggeber.bic, ausDatei.bic);
    // The ID does not follow the fill-only-empty rule: an ID from the file always replaces the one
    // already there.
    if (ausDatei.id)
        auftraggeber.id = *ausDatei.id;
}
