// The conversion of the predecessor's recipient file: 100,000 legacy recipients read, and read and converted
// (IBAN, BIC from a directory of 20,000 banks, remittance lines joined) into a store; goal under 1 s.
#include "../../tests/stores/DatapacketSchreiber.h"
#include "bankcodes/BLZTabellen.h"
#include "bankcodes/BLZVerzeichnis.h"
#include "bench/BenchHilfe.h"
#include "platform/TextDatei.h"
#include "stores/AltdatenKonvertierung.h"
#include "stores/SpeicherTabellen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEmpfaenger = 100'000;
constexpr int kBanken = 20'000;
// Built once by vorbereiten and shared by every benchmark for the rest of the process.
QTemporaryDir* g_dir = nullptr;
BLZVerzeichnis* g_blz = nullptr;

QString pfad(const QString& name)
{
    return g_dir->filePath(name);
}

void vorbereiten()
{
    // Each benchmark calls this; only the first call builds the files.
    if (g_dir)
        return;
    g_dir = new QTemporaryDir;
    Tabelle blz(Tabellen::ClDataSetBLZ());
    blz.stapelBeginnen();
    for (int i = 0; i < kBanken; ++i) {
        blz.einfuegen();
        // Codes run from 10000000 to 89996000 (i = 19999) in steps of 4000, eight digits each.
        blz.setzeGanzzahl(u"BLZ", 10000000 + i * 4000);
        blz.setzeText(u"BezKurz", QStringLiteral("Bank %1").arg(i));
        // Every fourth bank has no BIC; the others end in i % 1000 written with three digits, so i
        // = 5 gives BANKDEFF005.
        blz.setzeText(u"BIC", i % 4 ? QStringLiteral("BANKDEFF%1").arg(i % 1000, 3, 10, QChar('0')) : QString());
        blz.setzeText(u"PZKto", QStringLiteral("00"));
        blz.post();
    }
    blz.stapelBeenden();
    // Saved under the name blzVerzeichnisLaden looks for, then loaded as at start-up; the returned
    // messages are not looked at.
    blz.speichern(pfad(QStringLiteral("VELDRA_BLZDB.bin")));
    g_blz = new BLZVerzeichnis;
    blzVerzeichnisLaden(*g_blz, g_dir->path());

    DatapacketSchreiber w;
    empfaengerFelder(w);
    for (int i = 0; i < kEmpfaenger; ++i) {
        AltEmpfaenger e;
        e.name = QStringLiteral("Empfänger Nummer %1").arg(i);
        // Cycles through the same 20,000 codes, so every recipient's bank is in the directory.
        e.blz = 10000000 + (i % kBanken) * 4000;
        e.kto = QString::number(1000000 + i * 7);
        e.betrag = 1234.56 + i;
        e.text = i % 2 ? QStringLiteral("53000") : QStringLiteral("51000");
        e.zweck = QStringList{"Gehalt Dezember", "Personalnummer " + QString::number(i), "Abteilung Süd"};
        e.nummer = i % 50;
        // Rows are numbered from 1.
        empfaengerZeile(w, e, i + 1);
    }
    dateiSchreiben(pfad(kKaldronEmpfDatei), w.bytes());
}

void BM_AltdatenLesen(benchmark::State& state)
{
    vorbereiten();
    for (auto _ : state) {
        const DatapacketTabelle t = datapacketDateiLesen(pfad(kKaldronEmpfDatei));
        benchmark::DoNotOptimize(t.zeilen.size());
    }
    state.counters["Empfaenger"] = kEmpfaenger;
}

// The core: the file read and every record converted into a scratch table.
void BM_AltdatenLesenUndKonvertieren(benchmark::State& state)
{
    vorbereiten();
    for (auto _ : state) {
        // A fresh target each round, so the records of earlier rounds do not pile up.
        Tabelle ziel(Tabellen::ClDataSetEmpf());
        const AltdatenErgebnis e = empfaengerKonvertieren(datapacketDateiLesen(pfad(kKaldronEmpfDatei)), ziel, *g_blz);
        if (e.uebernommen != kEmpfaenger)
            state.SkipWithError("nicht alle übernommen");
    }
    state.counters["Empfaenger"] = kEmpfaenger;
}

// The whole start-up step: read, convert, save the store file, fill the store in memory.
void BM_AltdatenKonvertierenUndSpeichern(benchmark::State& state)
{
    vorbereiten();
    for (auto _ : state) {
        // Removing the last round's store file and making the empty tables stay out of the timing.
        state.PauseTiming();
        QFile::remove(pfad(QStringLiteral("VELDRA_EmpfDB.bin")));
        auto empf = std::make_unique<Tabelle>(Tabellen::ClDataSetEmpf());
        auto auftr = std::make_unique<Tabelle>(Tabellen::ClDataSetAuftr());
        state.ResumeTiming();
        const KonvertierungsErgebnis e = AlteDatenbankenKonvertieren(g_dir->path(), *g_blz, *empf, *auftr);
        if (e.fehler || empf->anzahlGesamt() != kEmpfaenger)
            state.SkipWithError("Konvertierung fehlgeschlagen");
    }
    state.counters["Empfaenger"] = kEmpfaenger;
}

} // namespace

BENCHMARK(BM_AltdatenLesen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AltdatenLesenUndKonvertieren)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AltdatenKonvertierenUndSpeichern)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The Qt application object exists before any benchmark uses Qt.
    QCoreApplication app(argc, argv);
    return benchmarksLaufen(argc, argv);
}
