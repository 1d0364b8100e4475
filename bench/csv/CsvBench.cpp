// The CSV reader on its own: 1,000,000 records handed over one by one, as the list check reads them.
#include "bench/BenchHilfe.h"
#include "exchange/CsvLeser.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDatensaetze = 1000000;
QTemporaryDir* g_dir;

// 0: Windows-1252, 1: UTF-8 with byte-order mark, 2: UTF-8 without (the reader must look ahead to the end
// before it knows the encoding, and holds the file for that).
QString pfad(int art)
{
    return g_dir->filePath(art == 0 ? "liste.csv" : art == 1 ? "liste-utf8.csv" : "liste-utf8-ohne-bom.csv");
}

// The same records as the list benchmark, every tenth with a quoted name; once in Windows-1252, once as
// UTF-8 with byte-order mark. Written in pieces, so that the peak memory measured is the reader's.
void erzeugen()
{
    const char* namen[]
        = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayşe", "Weiß, Jürgen", "Rentenversicherung Süd"};
    QFile win(pfad(0)), utf8(pfad(1)), ohneBom(pfad(2));
    if (!win.open(QIODevice::WriteOnly) || !utf8.open(QIODevice::WriteOnly) || !ohneBom.open(QIODevice::WriteOnly))
        qFatal("Messdateien nicht anlegbar");
    utf8.write("\xEF\xBB\xBF");
    QString stueck = QStringLiteral("Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n");
    for (int i = 1; i <= kDatensaetze; ++i) {
        const QString name = QString::fromUtf8(namen[i % 5]) + u' ' + QString::number(i);
        stueck += i % 10 == 0 ? QStringLiteral("\"%1; \"\"Filiale\"\"\"").arg(name) : name;
        stueck
            += QStringLiteral(";DE89 3704 0044 0532 %1 00;COBADEFFXXX;%2.%3,%4;%5;%6;Gehalt %7 Personalnummer %8\r\n")
                   .arg(i % 10000, 4, 10, QChar('0'))
                   .arg(i % 9 + 1)
                   .arg(i % 1000, 3, 10, QChar('0'))
                   .arg(i % 100, 2, 10, QChar('0'))
                   .arg(i % 7)
                   .arg(i % 3 ? QString() : QStringLiteral("SALA"))
                   .arg(i % 12 + 1)
                   .arg(i);
        if (i % 10000 == 0 || i == kDatensaetze) {
            utf8.write(stueck.toUtf8());
            ohneBom.write(stueck.toUtf8());
            // "ş" has no place in Windows-1252: there it stands as "s".
            win.write(inWin1252(stueck.replace(u'ş', u's')));
            stueck.clear();
        }
    }
}

// Reading the file and every record's cells, the way the list check goes over them.
void BM_CsvDateiLesen(benchmark::State& state)
{
    const QString datei = pfad(int(state.range(0)));
    qsizetype datensaetze = 0, zeichen = 0;
    for (auto _ : state) {
        zeichen = 0;
        datensaetze = csvDateiLesen(datei, [&](const CsvDatensatz& d) {
            for (QStringView z : d.zellen)
                zeichen += z.size();
        });
        benchmark::DoNotOptimize(zeichen);
    }
    if (datensaetze != kDatensaetze + 1)
        state.SkipWithError("Datensätze fehlen");
    state.SetLabel(state.range(0) == 0 ? "Windows-1252" : state.range(0) == 1 ? "UTF-8" : "UTF-8 ohne BOM");
    state.counters["MB"] = double(QFileInfo(datei).size()) / 1e6;
    maxRss(state);
}

// For comparison: the whole file read into memory first, then the same reader over the bytes.
void BM_CsvBytesLesen(benchmark::State& state)
{
    const QString datei = pfad(0);
    qsizetype zeichen = 0;
    for (auto _ : state) {
        const QByteArray bytes = dateiLesen(datei);
        zeichen = 0;
        csvDatensaetzeLesen(bytes, datei, [&](const CsvDatensatz& d) {
            for (QStringView z : d.zellen)
                zeichen += z.size();
        });
        benchmark::DoNotOptimize(zeichen);
    }
    maxRss(state);
}

// The yardstick of that: the bytes alone, read whole.
void BM_DateiLesen(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dateiLesen(pfad(0)).size());
    maxRss(state);
}

} // namespace

BENCHMARK(BM_CsvDateiLesen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CsvBytesLesen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DateiLesen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    erzeugen();
    return benchmarksLaufen(argc, argv);
}
