// Workbooks and the collective list at the size of a large payroll run: 100,000 records written as .xlsx,
// opened again from it (read, converted, taken into the list), and 100,000 payments of a Provia list.
#include "bench/BenchHilfe.h"
#include "exchange/ExcelDatei.h"
#include "exchange/XlsxLeser.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// Data rows only. The list holds one more row for its headings.
constexpr int kDatensaetze = 100000;
QTemporaryDir* g_dir;

void listeFuellen(UeberweisungsListe& liste)
{
    const char* namen[]
        = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayşe", "Weiß, Jürgen", "Rentenversicherung Süd"};
    liste.ueberschriftenSetzen();
    StringTabelle& t = liste.tabelle;
    // The table is sized once and rows are set by index. Row 0 keeps the headings written by
    // ueberschriftenSetzen.
    t.setzeZeilen(kDatensaetze + 1);
    for (int i = 1; i <= kDatensaetze; ++i)
        t.setzeZeile(
            i,
            {QString::fromUtf8(namen[i % 5]) + u' ' + QString::number(i),
             QStringLiteral("DE89 3704 0044 0532 %1 00").arg(i % 10000, 4, 10, QChar('0')),
             QStringLiteral("COBADEFFXXX"),
             QStringLiteral("%1.%2,%3").arg(i % 9 + 1).arg(i % 1000, 3, 10, QChar('0')).arg(i % 100, 2, 10, QChar('0')),
             QString::number(i % 7), i % 3 ? QString() : QStringLiteral("SALA"),
             QStringLiteral("Gehalt %1 Personalnummer %2").arg(i % 12 + 1).arg(i)});
    // The total is computed once, after every row is in place.
    liste.SummeBerechnen(true);
}

// Both paths lie in the temporary directory. Each benchmark rewrites its own file there.
QString mappenPfad()
{
    return g_dir->filePath("liste.xlsx");
}
QString proviaPfad()
{
    return g_dir->filePath("bsl.txt");
}

// Builds a fixed-column line: before each field, the text so far is padded or cut to pos − 1
// characters, so the field starts at 1-based column pos. For example, {{4,"53"},{12,"Lohn"}} gives
// three spaces, "53", six spaces, then "Lohn". Fields must come in ascending position, or a later
// one cuts off earlier text.
QString zeile(std::initializer_list<std::pair<int, QString>> felder)
{
    QString z;
    for (const auto& [pos, text] : felder)
        z = z.leftJustified(pos - 1, u' ', true) + text;
    return z;
}

// Each payment takes four lines: names, bank, key/text/amount, and a separator. The lines are
// joined with CRLF and passed through inWin1252 before being written.
void proviaErzeugen()
{
    // 136 characters wide, so the amount starting at column 128 (at most "9.999,99") still fits.
    const QString trenner(136, u'-');
    QStringList z{zeile({{1, " PR "}, {9, "0042"}, {16, "Stadtwerke Köln GmbH"}}), "", "", "",
                  zeile({{43, "BYLADEM1001"}, {61, "DE02120300000000202051"}})};
    for (int i = 0; i < kDatensaetze; ++i) {
        // For payment 40 and later page starts, two empty lines, a form-feed line (page i / 40 +
        // 1, so 2 for i = 40) and an empty line come before the separator and column headers.
        if (i % 40 == 0) { // a page of 40 payments: heading, separator, column header
            if (i > 0)
                z << ""
                  << "" << QStringLiteral("\fBanksammelliste Seite %1").arg(i / 40 + 1) << "";
            z << trenner << zeile({{15, "Name1"}, {46, "Name2"}}) << "BIC IBAN"
              << "Schl Text Betrag";
        }
        // The key alternates: 53 for odd i, 54 for even.
        z << zeile({{15, QStringLiteral("Müller %1").arg(i)}, {46, "Jürgen"}})
          << zeile({{43, "COBADEFFXXX"}, {61, "DE89370400440532013000"}})
          << zeile({{4, i % 2 ? "53" : "54"},
                    {12, "Lohn"},
                    {40, QStringLiteral("Personalnummer %1").arg(i)},
                    {128,
                     QStringLiteral("%1.%2,%3")
                         .arg(i % 9 + 1)
                         .arg(i % 1000, 3, 10, QChar('0'))
                         .arg(i % 100, 2, 10, QChar('0'))}})
          << trenner;
    }
    // The total line closes the file after the last payment.
    z << ""
      << "   *** Summe ***"
      << "";
    dateiSchreiben(proviaPfad(), inWin1252(z.join("\r\n")));
}

void BM_XlsxSchreiben(benchmark::State& state)
{
    // Built once outside the loop. Each iteration writes the same workbook path again.
    UeberweisungsListe liste;
    listeFuellen(liste);
    for (auto _ : state)
        listeAlsArbeitsmappe(liste, mappenPfad());
    // Iterations times records, so the reported rate is records per second.
    state.SetItemsProcessed(state.iterations() * kDatensaetze);
    maxRss(state);
}
BENCHMARK(BM_XlsxSchreiben)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Excel-Datei öffnen" without the dialogs: the file read, converted and taken into the list.
void BM_XlsxOeffnen(benchmark::State& state)
{
    {
        // Written in its own block, so this list is destroyed before the timed loop starts.
        UeberweisungsListe liste;
        listeFuellen(liste);
        listeAlsArbeitsmappe(liste, mappenPfad());
    }
    for (auto _ : state) {
        UeberweisungsListe liste;
        QStringList hinweise;
        listeLaden(liste, mappenPfad(), false, hinweise);
        // The heading row is not part of anzahl, so exactly kDatensaetze must arrive.
        if (liste.anzahl() != kDatensaetze)
            state.SkipWithError("falsche Anzahl");
    }
    state.SetItemsProcessed(state.iterations() * kDatensaetze);
    maxRss(state);
}
BENCHMARK(BM_XlsxOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reader alone on a workbook as spreadsheet programs write it: texts in the shared string table.
void BM_XlsxLesenGeteilteTexte(benchmark::State& state)
{
    // The workbook is written with libxlsxwriter directly: no heading row, an amount of 1234.56 +
    // i % 100 (1284.56 for i = 250), and column 5 filled only on every third row. The reader must
    // therefore handle missing cells.
    const QString pfad = g_dir->filePath("geteilt.xlsx");
    {
        lxw_workbook* m = workbook_new(QFile::encodeName(pfad).constData());
        lxw_worksheet* b = workbook_add_worksheet(m, "Lohn");
        for (int i = 0; i < kDatensaetze; ++i) {
            worksheet_write_string(b, lxw_row_t(i), 0, QStringLiteral("Müller, Hans %1").arg(i).toUtf8().constData(),
                                   nullptr);
            worksheet_write_string(b, lxw_row_t(i), 1, "DE89370400440532013000", nullptr);
            worksheet_write_string(b, lxw_row_t(i), 2, "COBADEFFXXX", nullptr);
            worksheet_write_number(b, lxw_row_t(i), 3, 1234.56 + i % 100, nullptr);
            worksheet_write_number(b, lxw_row_t(i), 4, i % 7, nullptr);
            if (i % 3 == 0)
                worksheet_write_string(b, lxw_row_t(i), 5, "SALA", nullptr);
            worksheet_write_string(b, lxw_row_t(i), 6,
                                   QStringLiteral("Gehalt Personalnummer %1").arg(i).toUtf8().constData(), nullptr);
        }
        // workbook_close writes the file. If that fails, the run is marked as skipped.
        if (workbook_close(m) != LXW_NO_ERROR)
            state.SkipWithError("Mappe nicht geschrieben");
    }
    for (auto _ : state) {
        // The file is read from disk inside the loop, so the read is part of the time.
        const MappenBlatt blatt = xlsxLesen(dateiLesen(pfad), pfad);
        if (blatt.zeilen.size() != std::size_t(kDatensaetze))
            state.SkipWithError("falsche Anzahl");
    }
    state.SetItemsProcessed(state.iterations() * kDatensaetze);
    maxRss(state);
}
BENCHMARK(BM_XlsxLesenGeteilteTexte)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProviaOeffnen(benchmark::State& state)
{
    // The file is generated before the loop and is not timed.
    proviaErzeugen();
    for (auto _ : state) {
        UeberweisungsListe liste;
        QStringList hinweise;
        listeLaden(liste, proviaPfad(), false, hinweise);
        if (liste.anzahl() != kDatensaetze)
            state.SkipWithError("falsche Anzahl");
    }
    state.SetItemsProcessed(state.iterations() * kDatensaetze);
    maxRss(state);
}
BENCHMARK(BM_ProviaOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Lives for the whole run and removes the generated files when main returns.
    QTemporaryDir dir;
    g_dir = &dir;
    return benchmarksLaufen(argc, argv);
}
