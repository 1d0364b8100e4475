// The guard against paying twice: the message of a list of 100,000 transfers compared with a journal of 1,000
// files, every one of them made in the last 30 days and one sharing 1,000 transfers with the list (goal: under
// 100 ms beyond making the file); reading the message alone; the entry made once the file is complete.
#include "bench/BenchHilfe.h"
#include "platform/TextDatei.h"
#include "platform/XmlAnsicht.h"
#include "stores/DateiProtokoll.h"
#include "stores/NachrichtAuszug.h"
#include "stores/ProtokollWache.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/UeberweisungsListe.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDatensaetze = 100000;
constexpr int kDateien = 1000;
constexpr int kJeDatei = 1000;
QTemporaryDir* g_dir;
// Stays empty until vorbereiten has run, and so serves as its done flag.
QByteArray g_nachricht;

// The message of 100,000 transfers as the writer makes it, and a journal of 1,000 files of 1,000 transfers
// each; the newest file holds the first 1,000 transfers of the list.
void vorbereiten()
{
    // Every benchmark calls this. Without the early return, the journal would receive another
    // 1,000 entries on each call.
    if (!g_nachricht.isEmpty())
        return;
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    std::vector<QStringList> zeilen;
    zeilen.reserve(kDatensaetze);
    for (int i = 1; i <= kDatensaetze; ++i)
        zeilen.push_back(
            {QStringLiteral("Empfänger %1").arg(i),
             QStringLiteral("DE89 3704 0044 0532 %1 00").arg(i % 10000, 4, 10, QChar('0')), "COBADEFFXXX",
             QStringLiteral("%1.%2,%3").arg(i % 9 + 1).arg(i % 1000, 3, 10, QChar('0')).arg(i % 100, 2, 10, QChar('0')),
             "0", "", QStringLiteral("Gehalt Dezember Personalnummer %1").arg(i)});
    // All rows are collected first and handed over in a single call.
    liste.anhaengenAlle(std::move(zeilen));
    AuftraggeberDaten a;
    a.name = "Stadtwerke Beispielstadt GmbH";
    a.iban = "DE02120300000000202051";
    a.bic = "BYLADEM1001";
    a.ausfuehrungsDatum = QDate::currentDate().toString("dd.MM.yyyy");
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(liste, a, ansicht);
    g_nachricht = ansicht.text();

    // The message is read back to get its transfer keys, which the newest journal entry reuses.
    const NachrichtAuszug neu = nachrichtAuszugLesen(g_nachricht);
    DateiProtokoll protokoll(g_dir->path());
    const QDateTime jetzt = QDateTime::currentDateTime();
    for (int f = 0; f < kDateien; ++f) {
        ProtokollEintrag e;
        // File f lies (1000 − f) × 2000 seconds back: file 0 about 23.1 days ago, file 999 only
        // 2000 seconds ago.
        e.zeitpunkt = jetzt.addSecs(-qint64(kDateien - f) * 2000); // all within the last 30 days
        e.benutzer = "lohnbuero";
        e.datei = QStringLiteral("/daten/lohn/lauf_%1.xml").arg(f);
        e.format = "pain.001.002.03";
        e.msgId = QStringLiteral("MES-ID-%1").arg(f);
        e.anzahl = kJeDatei;
        // Only the last file (f = 999) shares keys with the list. The others get numbers f ×
        // 100000 + k (300005 for f = 3, k = 5), which never meet the list's.
        for (int k = 0; k < kJeDatei; ++k)
            e.schluessel.push_back(f + 1 == kDateien
                                       ? neu.ueberweisungen[std::size_t(k)].schluessel
                                       : ueberweisungsSchluessel("DE02120300000000202051", f * 100000 + k,
                                                                 QByteArray("Lohn ") + QByteArray::number(f)));
        std::sort(e.schluessel.begin(), e.schluessel.end());
        // The fingerprint is taken from the keys after sorting.
        e.fingerabdruck = fingerabdruck(e.schluessel);
        e.sha256 = QByteArray(64, '0');
        protokoll.eintragen(e);
    }
}

void BM_WacheGegen1000Dateien(benchmark::State& state)
{
    vorbereiten();
    // Opened once. Only the reading of the message and the comparison are timed.
    DateiProtokoll protokoll(g_dir->path());
    for (auto _ : state) {
        const NachrichtAuszug neu = nachrichtAuszugLesen(g_nachricht);
        const WachBefund b = protokollVergleichen(neu, protokoll, QDateTime::currentDateTime());
        // The expected finding is no identical file and exactly one partial overlap of 1,000
        // records. Anything else ends the run with an error.
        if (b.gleich || b.teilweise.size() != 1 || b.teilweise.front().datensaetze.size() != std::size_t(kJeDatei)) {
            state.SkipWithError("Die Wache fand nicht, was sie finden sollte");
            break;
        }
        // The overlap text is built too, so its cost counts.
        benchmark::DoNotOptimize(ueberschneidungText(b.teilweise, neu));
    }
    state.counters["Ueberweisungen"] = kDatensaetze;
    state.counters["Dateien"] = kDateien;
    maxRss(state);
}

void BM_NachrichtAuszugLesen(benchmark::State& state)
{
    vorbereiten();
    for (auto _ : state)
        benchmark::DoNotOptimize(nachrichtAuszugLesen(g_nachricht).ueberweisungen.size());
    // Reported as bytes per second of the message.
    state.SetBytesProcessed(int64_t(state.iterations()) * g_nachricht.size());
    maxRss(state);
}

void BM_DateiEintragen(benchmark::State& state)
{
    vorbereiten();
    const QString datei = g_dir->filePath("lohn.xml");
    SpeicherXmlAnsicht ansicht;
    ansicht.setzeText(g_nachricht);
    // The message is saved once before timing. Each iteration then enters that same file.
    ansicht.dateiSpeichern(datei);
    for (auto _ : state)
        dateiEintragen(g_dir->path(), datei);
    maxRss(state);
}

} // namespace

// Fixed iteration counts keep the 100,000-transfer runs short.
BENCHMARK(BM_WacheGegen1000Dateien)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_NachrichtAuszugLesen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DateiEintragen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Constructed before the benchmarks so that Qt's core services are available to them.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    return benchmarksLaufen(argc, argv);
}
