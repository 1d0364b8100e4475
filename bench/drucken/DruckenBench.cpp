// Printing to PDF: the transfer list report of 10,000 records and the recipient database of 100,000 records,
// each with the fonts embedded, as "PDF-Datei" writes them.
#include "bench/BenchHilfe.h"
#include "platform/Tabelle.h"
#include "printing/Berichte.h"
#include "printing/DatenbankDruck.h"
#include "stores/SpeicherTabellen.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/UeberweisungsListe.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Set by main to a temporary directory that lives on main's stack for the whole run. Every PDF is
// written inside it, and the directory is removed when main returns.
QTemporaryDir* g_dir;

// Builds fresh orderer data on each call. It is called inside the timed loop, so its small cost
// counts in every iteration.
AuftraggeberDaten auftraggeber()
{
    AuftraggeberDaten a;
    a.name = QStringLiteral("Stadtwerke Beispielstadt GmbH");
    a.ort = QStringLiteral("Beispielstadt");
    a.iban = QStringLiteral("DE02120300000000202051");
    a.bic = QStringLiteral("BYLADEM1001");
    a.paymentInfoId = QStringLiteral("LOHN-2024-01");
    a.ausfuehrungsDatum = QStringLiteral("31.01.2024");
    return a;
}

// Record i takes name i % 5 with its number appended; record 7, for example, becomes "Özdemir Ayşe
// 7". The rows therefore carry non-ASCII letters, an ampersand and commas.
const char* const kNamen[]
    = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayşe", "Weiß, Jürgen", "Rentenversicherung Süd"};

void BM_UeberweisungslisteAlsPdf(benchmark::State& state)
{
    // The list is filled before the timed loop, so only the printing is measured.
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    // For record 42 this yields the IBAN block "0042" (i % 10000, padded to four digits) and the
    // amount "7.042,42" (42 % 9 + 1, then 042, then 42). Only records divisible by three get SALA.
    for (int i = 1; i <= state.range(0); ++i)
        liste.anhaengen(
            {QStringLiteral("%1 %2").arg(QString::fromUtf8(kNamen[i % 5])).arg(i),
             QStringLiteral("DE89 3704 0044 0532 %1 00").arg(i % 10000, 4, 10, QChar('0')),
             QStringLiteral("COBADEFFXXX"),
             QStringLiteral("%1.%2,%3").arg(i % 9 + 1).arg(i % 1000, 3, 10, QChar('0')).arg(i % 100, 2, 10, QChar('0')),
             QStringLiteral("0"), i % 3 ? QString() : QStringLiteral("SALA"),
             QStringLiteral("Gehalt %1 Personalnummer %2").arg(i % 12 + 1).arg(i)});
    // Each iteration overwrites the same file, so the size read afterwards is that of the last
    // print.
    const QString pdf = g_dir->filePath("liste.pdf");
    for (auto _ : state)
        ueberweisungslisteDrucken(liste, auftraggeber(), {kPdfDrucker, pdf});
    state.counters["Datensaetze"] = double(state.range(0));
    state.counters["PDF_MB"] = double(QFileInfo(pdf).size()) / 1e6;
    maxRss(state);
}
// Arg(10000) becomes state.range(0). Three fixed iterations replace the library's own choice of
// count.
BENCHMARK(BM_UeberweisungslisteAlsPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmpfaengerdatenbankAlsPdf(benchmark::State& state)
{
    Tabelle empf(Tabellen::ClDataSetEmpf());
    empf.meldungenAnhalten();
    // All 100,000 inserts happen between meldungenAnhalten and meldungenFortsetzen.
    for (int i = 1; i <= state.range(0); ++i) {
        empf.einfuegen();
        empf.setzeGanzzahl("ID", i);
        empf.setzeText("Name", QStringLiteral("%1 %2").arg(QString::fromUtf8(kNamen[i % 5])).arg(i));
        empf.setzeText("IBAN", QStringLiteral("DE8937040044053201%1").arg(i % 10000, 4, 10, QChar('0')));
        empf.setzeText("BIC", QStringLiteral("COBADEFFXXX"));
        // The amount is i × 137 cents; the last record gives 13,700,000 cents, well within int.
        empf.setzeBetrag("Betrag", Betrag::ausCent(i * 137));
        empf.setzeText("VerwZweck", QStringLiteral("Gehalt Personalnummer %1").arg(i));
        empf.setzeText("VersCode", i % 3 ? QString() : QStringLiteral("SALA"));
        empf.post();
    }
    empf.meldungenFortsetzen();
    // Sorted once before timing, so every print sees the same order.
    empf.sortieren("Name");
    const QString pdf = g_dir->filePath("empf.pdf");
    // meldungen counts callbacks over all iterations. seiten keeps the last total page count
    // reported.
    int meldungen = 0, seiten = 0;
    for (auto _ : state)
        datenbankDrucken(empf, DatenbankTabelle::Empfaenger, {kPdfDrucker, pdf}, [&](int seite, int anzahl) {
            ++meldungen;
            seiten = anzahl;
            return seite <= anzahl;
        });
    state.counters["Datensaetze"] = double(state.range(0));
    state.counters["Seiten"] = seiten;
    // Callbacks per iteration. With a single iteration, this is that run's count.
    state.counters["Fortschritt"] = double(meldungen) / double(state.iterations());
    state.counters["PDF_MB"] = double(QFileInfo(pdf).size()) / 1e6;
    maxRss(state);
}
BENCHMARK(BM_EmpfaengerdatenbankAlsPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when the caller has not chosen one, so the benchmark
    // starts without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and painting in Qt need a QGuiApplication, so it must exist before any benchmark runs.
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    return benchmarksLaufen(argc, argv);
}
