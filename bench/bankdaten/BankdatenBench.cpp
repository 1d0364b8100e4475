// Import of a Bundesbank file of 20,000 lines, the check of a list of 100,000 records against a loaded
// directory, and 1,000,000 IBAN entry checks. Goals: import under 0.5 s, list check under 1 s.

#include "bankcheck/IbanPruefung.h"
#include "bankcheck/IbanRechnung.h"
#include "bankcodes/BLZImport.h"
#include "bench/BenchHilfe.h"
#include "platform/TextDatei.h"
#include "transfers/TextRoutinen.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kZeilen = 20000;
// The check method is chosen by the last digit of the bank code.
const char* const kMethoden[] = {"00", "01", "06", "09", "10", "13", "17", "63", "A1", "C0"};

// A Bundesbank file: head offices with a BIC, branches of the same bank code without one, a few skipped lines.
QByteArray bundesbankDatei(std::vector<QString>& blzListe)
{
    // A fixed seed gives the same file on every run.
    std::mt19937 zufall(20);
    QByteArray datei;
    datei.reserve(kZeilen * 170);
    int blz = 10000000;
    for (int i = 0; i < kZeilen; ++i) {
        const bool filiale = i % 4 != 0;
        // Every fourth line opens a bank code raised by 1 to 4000, so the 20,000 lines carry 5,000
        // codes, each followed by three branches. The highest code is at most 30,000,000.
        if (!filiale) {
            blz += 1 + int(zufall() % 4000);
            blzListe.push_back(QString::number(blz));
        }
        const QString bez = QStringLiteral("Bank Nummer %1 für Überweisungen").arg(i);
        // Every 500th line (i = 499, 999, …) gets the code 00000000, which marks the skipped
        // lines. The fields follow in fixed widths: name 58, postcode 5, place 35, short name 27,
        // BIC 11.
        QString z = (i % 500 == 499 ? QStringLiteral("00000000") : QString::number(blz)) + (filiale ? u'2' : u'1')
            + bez.leftJustified(58) + QStringLiteral("%1").arg(10000 + i % 89999, 5, 10, QLatin1Char('0'))
            + QStringLiteral("Großstadt am Fluss").leftJustified(35)
            + QStringLiteral("Bank %1").arg(i).leftJustified(27) + QStringLiteral("12345")
            + (filiale ? QString(11, u' ') : QStringLiteral("BANKDEFF%1").arg(i % 1000, 3, 10, QLatin1Char('0')))
            + QString::fromLatin1(kMethoden[blz % 10]) + QStringLiteral("000001U0") + QStringLiteral("00000000");
        // Written as Latin-1 bytes, so ü and ß take one byte each, with CR LF line ends.
        datei += z.toLatin1();
        datei += "\r\n";
    }
    return datei;
}

struct Umgebung {
    QTemporaryDir dir;
    QString datei;
    std::vector<QString> blzListe;
    BLZVerzeichnis verzeichnis;

    Umgebung()
    {
        datei = dir.filePath("blz.txt");
        dateiSchreiben(datei, bundesbankDatei(blzListe));
        blzImportieren(verzeichnis, datei, dir.path());
        // Marked loaded, as the start-up load does after reading the table.
        verzeichnis.geladen = true;
    }
};

Umgebung& umgebung()
{
    // Built at the first call of the first benchmark and shared by all later ones.
    static Umgebung u;
    return u;
}

// IBANs of banks in the directory; every tenth with wrong check digits, every twentieth with an unknown bank code.
std::vector<QString> ibans(int anzahl)
{
    std::mt19937 zufall(7);
    const auto& blz = umgebung().blzListe;
    std::vector<QString> ergebnis;
    ergebnis.reserve(std::size_t(anzahl));
    for (int i = 0; i < anzahl; ++i) {
        // 99999999 lies above every generated code (at most 30,000,000), so it is never in the
        // directory.
        const QString b = i % 20 == 19 ? QStringLiteral("99999999") : blz[zufall() % blz.size()];
        // Padded with zeros to ten digits; the 32-bit generator keeps the value below
        // 4,294,967,296.
        const QString k = QStringLiteral("%1").arg(zufall() % 10000000000ull, 10, 10, QLatin1Char('0'));
        QString iban = "DE" + IBANPruefziffer(b, k) + b + k;
        // Swaps a first check digit of 0 for 1 and anything else for 0, so the check digits are
        // always wrong.
        if (i % 10 == 9)
            iban[2] = iban[2] == u'0' ? u'1' : u'0';
        ergebnis.push_back(iban);
    }
    return ergebnis;
}

// Uses a directory and a target folder of its own, so the shared environment stays as built; the
// count kept is that of the last round.
void BM_BLZImport(benchmark::State& state)
{
    Umgebung& u = umgebung();
    QTemporaryDir ziel;
    BLZVerzeichnis verzeichnis;
    int anzahl = 0;
    for (auto _ : state)
        anzahl = blzImportieren(verzeichnis, u.datei, ziel.path());
    state.counters["Zeilen"] = kZeilen;
    state.counters["Datensaetze"] = anzahl;
}
BENCHMARK(BM_BLZImport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ListePruefen(benchmark::State& state)
{
    Umgebung& u = umgebung();
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    const std::vector<QString> alle = ibans(int(state.range(0)));
    int i = 0;
    for (const QString& iban : alle)
        liste.anhaengen({QStringLiteral("Empfänger Nummer %1 mit langem Namen").arg(i++), IBANFormatieren(iban, true),
                         i % 7 == 0 ? QStringLiteral("FALSCHBICXX") : QString(), QStringLiteral("1.234,56"),
                         QStringLiteral("0"), QString(), QStringLiteral("Lohn")});
    int befunde = 0;
    for (auto _ : state)
        befunde = ActPruefeIBANBICExecute(liste, u.verzeichnis).befunde;
    state.counters["Datensaetze"] = double(state.range(0));
    state.counters["Befunde"] = befunde;
}
BENCHMARK(BM_ListePruefen)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IBANPruefen(benchmark::State& state)
{
    Umgebung& u = umgebung();
    // The million IBANs are built before the timing starts.
    const std::vector<QString> alle = ibans(1000000);
    std::size_t ok = 0;
    for (auto _ : state) {
        ok = 0;
        for (const QString& iban : alle)
            ok += IBANPruefen(iban, u.verzeichnis) == u"ok";
    }
    state.counters["Aufrufe"] = double(alle.size());
    state.counters["ok"] = double(ok);
}
BENCHMARK(BM_IBANPruefen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the table files go through Qt Sql
    return benchmarksLaufen(argc, argv);
}
