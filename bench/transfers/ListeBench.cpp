// 100,000 transfers: opening the CSV file, summing, writing and saving the SEPA file (core and main window).
#include "app/HauptFenster.h"
#include "bankcheck/IbanRechnung.h"
#include "bench/BenchHilfe.h"
#include "exchange/CsvDatei.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/BankKalender.h"
#include "transfers/Duplikate.h"
#include "transfers/SchemaAutomat.h"
#include "transfers/SepaErstellen.h"
#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchreiber.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kDatensaetze = 100000;
QTemporaryDir* g_dir;

QString csvPfad()
{
    return g_dir->filePath("liste.csv");
}
QString xmlPfad()
{
    return g_dir->filePath("lohn.xml");
}

void csvErzeugen()
{
    const char* namen[]
        = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayşe", "Weiß, Jürgen", "Rentenversicherung Süd"};
    QStringList zeilen = {"Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck"};
    zeilen.reserve(kDatensaetze + 1);
    // IBANs with their right check digits, so that the bank would take the file and it is saved; the account
    // numbers repeat every 10,000 records.
    for (int i = 1; i <= kDatensaetze; ++i) {
        const QString konto = QStringLiteral("0532%1").arg(i % 10000, 4, 10, QChar('0')) + QStringLiteral("00");
        zeilen << QStringLiteral(
                      "%1 %2;DE%3 3704 0044 %4 %5 %6;COBADEFFXXX;%7.%8,%9;%10;%11;Gehalt %12 Personalnummer %2")
                      .arg(QString::fromUtf8(namen[i % 5]))
                      .arg(i)
                      .arg(IBANPruefziffer(QStringLiteral("37040044"), konto))
                      .arg(konto.left(4), konto.mid(4, 4), konto.right(2))
                      .arg(i % 9 + 1)
                      .arg(i % 1000, 3, 10, QChar('0'))
                      .arg(i % 100, 2, 10, QChar('0'))
                      .arg(i % 7)
                      .arg(i % 3 ? QString() : QStringLiteral("SALA"))
                      .arg(i % 12 + 1);
    }
    dateiSchreiben(csvPfad(), zeilenAlsWin1252(zeilen));
}

AuftraggeberDaten auftraggeber()
{
    AuftraggeberDaten a;
    a.name = "Stadtwerke Beispielstadt GmbH";
    a.iban = "DE02120300000000202051";
    a.bic = "BYLADEM1001";
    a.ausfuehrungsDatum = QDate::currentDate().toString("dd.MM.yyyy");
    return a;
}

void BM_CsvOeffnen(benchmark::State& state)
{
    for (auto _ : state) {
        UeberweisungsListe liste;
        csvLaden(liste, csvPfad());
        benchmark::DoNotOptimize(liste.anzahl());
    }
    maxRss(state);
}

void BM_SummeBerechnen(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    for (auto _ : state)
        benchmark::DoNotOptimize(liste.SummeBerechnen(false));
    maxRss(state);
}

void BM_SepaErstellenUndSpeichern(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    SpeicherXmlAnsicht ansicht;
    for (auto _ : state) {
        AuftraggeberDaten a = auftraggeber();
        ActCreateSepa(liste, a, ansicht);
        ansicht.dateiSpeichern(xmlPfad());
    }
    state.counters["MB"] = double(ansicht.text().size()) / 1e6;
    maxRss(state);
}

// "Sepa-Datei erstellen" without the window: writing, the rules and the bank's schema, then saving; argument 0
// for pain.001.002.03, 1 for pain.001.001.09 (which must stay within 20 % of the former).
void BM_SepaMitPruefung(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    SpeicherXmlAnsicht ansicht;
    for (auto _ : state) {
        AuftraggeberDaten a = auftraggeber();
        a.format = state.range(0) == 1 ? SepaFormat::Pain00100109 : SepaFormat::Pain00100203;
        if (const QList<SepaBefund> befunde = sepaErstellenUndPruefen(liste, a, ansicht, nullptr); !befunde.isEmpty())
            state.SkipWithError(befunde.front().zeile().toStdString().c_str());
        ansicht.dateiSpeichern(xmlPfad());
    }
    state.counters["MB"] = double(ansicht.text().size()) / 1e6;
    maxRss(state);
}

// The quick schema check alone over the 100,000-record message (argument as above): it must take the message,
// or libxml2's validation would run on every file the program writes.
void BM_SchemaSchnell(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    SpeicherXmlAnsicht ansicht;
    AuftraggeberDaten a = auftraggeber();
    a.format = state.range(0) == 1 ? SepaFormat::Pain00100109 : SepaFormat::Pain00100203;
    const ErstellteNachricht n = ActCreateSepa(liste, a, ansicht);
    for (auto _ : state)
        if (!schemaSicherGueltig(n.text, a.format))
            state.SkipWithError("Die schnelle Prüfung hat die Nachricht nicht angenommen.");
    state.counters["MB/s"]
        = benchmark::Counter(double(n.text.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The search for doubled payments over 100,000 records (goal under 100 ms); every tenth record doubles one before.
void BM_DuplikateFinden(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    for (int r = 10; r <= liste.anzahl(); r += 10)
        for (int s : {UeberweisungsListe::IBAN, UeberweisungsListe::BetragSpalte, UeberweisungsListe::Verwendungszweck})
            liste.tabelle.setzeZelle(s, r, liste.tabelle.zelle(s, r - 1));
    std::size_t gruppen = 0;
    for (auto _ : state)
        gruppen = duplikateFinden(liste).size();
    state.counters["Gruppen"] = double(gruppen);
    maxRss(state);
}

// The yardstick: the same bytes put together by a plain loop over ready-made pieces and written out.
void BM_GleicheBytesMitSchleife(benchmark::State& state)
{
    UeberweisungsListe liste;
    csvLaden(liste, csvPfad());
    SpeicherXmlAnsicht ansicht;
    AuftraggeberDaten a = auftraggeber();
    ActCreateSepa(liste, a, ansicht);
    const QByteArray muster = ansicht.text();
    const QList<QByteArray> zeilen = muster.split('\n');
    for (auto _ : state) {
        std::string puffer;
        puffer.reserve(std::size_t(muster.size()) + std::size_t(zeilen.size()));
        for (const QByteArray& z : zeilen) {
            puffer.append(z.constData(), std::size_t(z.size()));
            puffer.append("\r\n", 2);
        }
        FILE* f = std::fopen(xmlPfad().toLocal8Bit().constData(), "wb");
        std::fwrite(puffer.data(), 1, puffer.size() - 2, f);
        std::fclose(f);
    }
    maxRss(state);
}

// "Sepa-Datei erstellen" in the window, with its options and working directory of its own: the originator typed in,
// and from the second run on the journal's question about the same payments answered Yes.
void BM_SepaErstellenImFenster(benchmark::State& state)
{
    const QString optionen = g_dir->filePath("optionen"), arbeit = g_dir->filePath("arbeit");
    QDir().mkpath(optionen);
    QDir().mkpath(arbeit);
    dateiSchreiben(optionen + "/VELDRA.ini", "[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
    SkriptDialoge dialoge;
    HauptFenster fenster(dialoge, optionen);
    dialoge.antworte(false); // the bank code directory is not read in at the start
    fenster.show();
    QApplication::processEvents();
    dialoge.antworte(csvPfad());
    fenster.findChild<QAction*>("PopSCVoeffnen")->trigger();
    const AuftraggeberDaten a = auftraggeber();
    fenster.findChild<QLineEdit*>("LEdiAuftrAuftrgeber")->setText(a.name);
    fenster.findChild<QLineEdit*>("LEdiAuftrIBAN")->setText(a.iban);
    fenster.findChild<QLineEdit*>("LEdiAuftrBIC")->setText(a.bic);
    fenster.findChild<QLineEdit*>("MEdiAuftrAusfDat")
        ->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));
    bool erster = true;
    for (auto _ : state) {
        if (!erster)
            dialoge.antworte(true); // the same payments as the run before
        dialoge.antworte(xmlPfad());
        fenster.BtnSepaErstellenClick();
        QApplication::processEvents();
        erster = false;
    }
    if (!dialoge.texte("fehler").isEmpty())
        state.SkipWithError("Fehlermeldung beim Erstellen");
    else if (dialoge.antwortenOffen())
        state.SkipWithError("Nicht alle Fragen gestellt: keine Datei geschrieben");
    maxRss(state);
}

void BM_CsvOeffnenImFenster(benchmark::State& state)
{
    SkriptDialoge dialoge;
    HauptFenster fenster(dialoge);
    fenster.show();
    for (auto _ : state) {
        dialoge.antworte(csvPfad());
        fenster.findChild<QAction*>("PopSCVoeffnen")->trigger();
        QApplication::processEvents();
    }
    maxRss(state);
}

// The SEPA import of our own 100,000-transaction file through the window ("Öffnen"), the list replaced each time.
void BM_SepaImportImFenster(benchmark::State& state)
{
    {
        UeberweisungsListe liste;
        csvLaden(liste, csvPfad());
        SpeicherXmlAnsicht ansicht;
        AuftraggeberDaten a = auftraggeber();
        ActCreateSepa(liste, a, ansicht);
        ansicht.dateiSpeichern(xmlPfad());
    }
    SkriptDialoge dialoge;
    HauptFenster fenster(dialoge);
    fenster.show();
    for (auto _ : state) {
        dialoge.antworte(xmlPfad());
        dialoge.antworte(false); // a filled list is replaced, not appended to
        fenster.BtnOeffnenClick();
        QApplication::processEvents();
    }
    if (fenster.ueberweisungen().anzahl() != kDatensaetze || !dialoge.texte("fehler").isEmpty())
        state.SkipWithError("Import unvollständig");
    maxRss(state);
}

} // namespace

BENCHMARK(BM_SepaImportImFenster)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvOeffnen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SummeBerechnen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SepaErstellenUndSpeichern)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaMitPruefung)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SchemaSchnell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DuplikateFinden)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GleicheBytesMitSchleife)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvOeffnenImFenster)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaErstellenImFenster)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    csvErzeugen();
    return benchmarksLaufen(argc, argv);
}
