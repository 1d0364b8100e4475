// Import of 100,000 transactions through the core, in each of the three layouts: file into the view,
// recognition, reading, placing in the list, count, total and column widths.
#include "bench/BenchHilfe.h"
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "transfers/SepaSchreiber.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libxml/parser.h>

namespace {

constexpr int kDatensaetze = 100000;
QTemporaryDir* g_dir;

QString pfad(const char* name)
{
    return g_dir->filePath(QString::fromLatin1(name));
}

// The files as our writer makes them; the one-line file and the container are the same message without line breaks.
void dateienErzeugen()
{
    const char* namen[]
        = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayse", "Weiß, Jürgen", "Rentenversicherung Süd"};
    UeberweisungsListe liste;
    liste.ueberschriftenSetzen();
    liste.tabelle.setzeZeilen(kDatensaetze + 1);
    for (int i = 1; i <= kDatensaetze; ++i)
        liste.tabelle.setzeZeile(
            i,
            {QStringLiteral("%1 %2").arg(QString::fromUtf8(namen[i % 5])).arg(i),
             QStringLiteral("DE89 3704 0044 0532 %1 00").arg(i % 10000, 4, 10, QChar('0')),
             QStringLiteral("COBADEFFXXX"),
             QStringLiteral("%1.%2,%3").arg(i % 9 + 1).arg(i % 1000, 3, 10, QChar('0')).arg(i % 100, 2, 10, QChar('0')),
             QString::number(i % 7), i % 3 ? QString() : QStringLiteral("SALA"),
             QStringLiteral("Gehalt %1 Personalnummer %2").arg(i % 12 + 1).arg(i)});
    liste.zeigeAnzahl();
    AuftraggeberDaten a;
    a.name = "Stadtwerke Beispielstadt GmbH";
    a.iban = "DE02120300000000202051";
    a.bic = "BYLADEM1001";
    a.ausfuehrungsDatum = "07.03.2024";
    a.purposeText = "SALA (Löhne und Gehälter)";
    SpeicherXmlAnsicht ansicht;
    ActCreateSepa(liste, a, ansicht);
    ansicht.dateiSpeichern(pfad("zeilen.xml"));

    QByteArray eineZeile;
    eineZeile.reserve(ansicht.text().size());
    for (const QByteArrayView z : zeilenTeilen(ansicht.text()))
        eineZeile += z.trimmed();
    dateiSchreiben(pfad("einzeilig.xml"), eineZeile);
    QByteArray container = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<conxml xmlns=\"urn:conxml:xsd:container.nnn.001.02\">\r\n<MsgPain001>\r\n"
                           "<HashValue>9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08</HashValue>\r\n"
                           "<HashAlgorithm>SHA256</HashAlgorithm>\r\n";
    container += eineZeile.mid(eineZeile.indexOf("<Document")) + "\r\n</MsgPain001>\r\n</conxml>\r\n";
    dateiSchreiben(pfad("container.xml"), container);
}

void importieren(benchmark::State& state, const char* name)
{
    const QString datei = pfad(name);
    state.counters["Datei_MB"] = double(QFileInfo(datei).size()) / 1e6;
    for (auto _ : state) {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        AuftraggeberDaten a;
        SpeicherXmlAnsicht ansicht;
        const SepaLeseErgebnis e = sepaDateiLesen(datei, ImportModus::Ersetzen, liste, a, ansicht);
        if (liste.anzahl() != kDatensaetze || !e.kontrollsummeStimmt())
            state.SkipWithError("unvollständig gelesen");
        benchmark::DoNotOptimize(liste.summe());
    }
    maxRss(state);
}

void BM_SepaImportZeilen(benchmark::State& state)
{
    importieren(state, "zeilen.xml");
}
void BM_SepaImportEineZeile(benchmark::State& state)
{
    importieren(state, "einzeilig.xml");
}
void BM_SepaImportContainer(benchmark::State& state)
{
    importieren(state, "container.xml");
}

// The reader alone, without list and view: where the time of the import goes. Also with libxml2 alone in
// place of the program's own reader for the common case: what that reader saves.
void dokumentLesen(benchmark::State& state, SepaXmlLeser xmlLeser)
{
    const QByteArray bytes = dateiLesen(pfad("einzeilig.xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(sepaDokumentLesen(bytes, "einzeilig.xml", kSepaStueck, xmlLeser).nachrichten.size());
    maxRss(state);
}
void BM_SepaDokumentLesen(benchmark::State& state)
{
    dokumentLesen(state, SepaXmlLeser::Schnellweg);
}
void BM_SepaDokumentLesenNurLibxml2(benchmark::State& state)
{
    dokumentLesen(state, SepaXmlLeser::NurLibxml2);
}

// libxml2's own pace over the same bytes, pushed in the same pieces without a handler doing anything:
// the floor for any reader built on it.
void BM_XmlLeserLeerlauf(benchmark::State& state)
{
    const QByteArray bytes = dateiLesen(pfad("einzeilig.xml"));
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    for (auto _ : state) {
        xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, bytes.constData(), 4, nullptr);
        for (qsizetype i = 4; i < bytes.size(); i += 65536)
            xmlParseChunk(ctxt, bytes.constData() + i, int(std::min<qsizetype>(65536, bytes.size() - i)), 0);
        xmlParseChunk(ctxt, nullptr, 0, 1);
        benchmark::DoNotOptimize(ctxt->wellFormed);
        xmlFreeParserCtxt(ctxt);
    }
}

// Checking the parsed records and placing them in the list, with count, total and column widths.
void BM_SepaUebernehmen(benchmark::State& state)
{
    const SepaDokument d = sepaDokumentLesen(dateiLesen(pfad("einzeilig.xml")), "einzeilig.xml");
    for (auto _ : state) {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        AuftraggeberDaten a;
        benchmark::DoNotOptimize(
            sepaUebernehmen(sepaPruefen(d, "einzeilig.xml"), ImportModus::Ersetzen, liste, a).gelesen());
    }
}

// Loading the file into the view (the line layout: 2.4 million lines).
void BM_AnsichtLaden(benchmark::State& state)
{
    for (auto _ : state) {
        SpeicherXmlAnsicht ansicht;
        ansicht.dateiLaden(pfad("zeilen.xml"));
        benchmark::DoNotOptimize(ansicht.text().size());
    }
}

} // namespace

BENCHMARK(BM_XmlLeserLeerlauf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaUebernehmen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnsichtLaden)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaImportZeilen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaImportEineZeile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaImportContainer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaDokumentLesen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SepaDokumentLesenNurLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    dateienErzeugen();
    return benchmarksLaufen(argc, argv);
}
