// The stores through the main window: "Alle Einträge verwenden" with 100,000 recipients and "Alle in
// Empfängerdatenbank speichern" with a list of 100,000 records (goal for each: under 1 s), and a search landing
// in a bank code directory of 20,000 records, typed into the bank code page (goal: under 5 ms).
#include "app/HauptFenster.h"
#include "bankcodes/BLZTabellen.h"
#include "bench/BenchHilfe.h"
#include "exchange/CsvDatei.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "stores/SpeicherTabellen.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds a data set once in a temporary directory and times main-window actions on it: an options
// file, a 100,000-line CSV transfer list, a 100,000-record recipient store and a 20,000-record
// bank code store. Each benchmark opens its own window through Fenster on that directory and finds
// widgets by object name. Dialogs are answered from a script. Setup that should not be timed runs
// between PauseTiming and ResumeTiming. After the loop each benchmark checks the result and the
// dialog log, and fails through SkipWithError.
constexpr int kDatensaetze = 100000;
constexpr int kBanken = 20000;
// Set in main before datenErzeugen and any benchmark run; pfad and Fenster dereference it, so
// neither may be used earlier.
QTemporaryDir* g_dir;

QString pfad(const char* name)
{
    return g_dir->filePath(QString::fromLatin1(name));
}

// A working directory with its options file, a transfer list of 100,000 records, the recipient store made from
// it and a bank code directory.
void datenErzeugen()
{
    // Points the options file's path at the same directory into which the stores below are saved
    // and on which Fenster opens the window.
    dateiSchreiben(pfad("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(g_dir->path()) + "\r\n");
    const char* namen[]
        = {"Müller, Hans", "Schmidt & Partner", "Özdemir Ayse", "Weiß, Jürgen", "Rentenversicherung Süd"};
    QStringList zeilen = {"Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck"};
    zeilen.reserve(kDatensaetze + 1);
    // Example, i = 12345 (all moduli traced): name "Müller, Hans 12345", account group "2345",
    // amount "7.345,45", ID 4, code "SALA" because 12345 % 3 is 0, purpose "Gehalt 9
    // Personalnummer 12345".
    for (int i = 1; i <= kDatensaetze; ++i)
        zeilen << QStringLiteral(
                      "%1 %2;DE89 3704 0044 0532 %3 00;COBADEFFXXX;%4.%5,%6;%7;%8;Gehalt %9 Personalnummer %2")
                      .arg(QString::fromUtf8(namen[i % 5]))
                      .arg(i)
                      .arg(i % 10000, 4, 10, QChar('0'))
                      .arg(i % 9 + 1)
                      .arg(i % 1000, 3, 10, QChar('0'))
                      .arg(i % 100, 2, 10, QChar('0'))
                      .arg(i % 7)
                      .arg(i % 3 ? QString() : QStringLiteral("SALA"))
                      .arg(i % 12 + 1);
    dateiSchreiben(pfad("liste.csv"), zeilenAlsWin1252(zeilen));

    Tabelle empf(Tabellen::ClDataSetEmpf());
    empf.stapelBeginnen();
    for (int i = 1; i <= kDatensaetze; ++i) {
        empf.einfuegen();
        empf.setzeGanzzahl(u"ID", i % 7);
        empf.setzeText(u"Name", QStringLiteral("Empfänger %1").arg(i));
        // The last six IBAN digits are i modulo 1,000,000, zero-padded, so i = 42 gives "000042".
        empf.setzeText(u"IBAN", QStringLiteral("DE89370400440532%1").arg(i % 1000000, 6, 10, QChar('0')));
        empf.setzeText(u"BIC", QStringLiteral("COBADEFFXXX"));
        // The product needs qint64: 100,000 × 1,234,500 is about 1.2e11, far past int. For i = 1
        // it is 1,234,500 ten-thousandths, that is 123.45.
        empf.setzeBetrag(u"Betrag", Betrag::ausZehntausendsteln(qint64(i) * 1234500));
        empf.setzeText(u"VerwZweck", QStringLiteral("Gehalt Dezember"));
        empf.post();
    }
    empf.stapelBeenden();
    empf.speichern(pfad("VELDRA_EmpfDB.bin"));

    Tabelle blz(Tabellen::ClDataSetBLZ());
    const char* orte[] = {"Berlin", "Hamburg", "München", "Köln", "Frankfurt am Main", "Stuttgart", "Düsseldorf"};
    blz.stapelBeginnen();
    for (int i = 0; i < kBanken; ++i) {
        blz.einfuegen();
        // Codes run from 10,000,000 (i = 0) to 89,996,000 (i = 19,999) in steps of 4,000, so all
        // have eight digits and are distinct and ascending.
        blz.setzeGanzzahl(u"BLZ", 10000000 + i * 4000);
        blz.setzeText(u"Bez", QStringLiteral("%1 Bank Nummer %2").arg(i % 3 ? "Volksbank" : "Sparkasse").arg(i));
        blz.setzeText(u"BezKurz", QStringLiteral("Bank %1").arg(i));
        blz.setzeText(u"PLZ", QStringLiteral("%1").arg(10000 + (i * 37) % 89999, 5, 10, QChar('0')));
        blz.setzeText(u"Ort", QString::fromUtf8(orte[i % 7]));
        // Only every fourth bank (i % 4 == 0) gets a BIC; the rest keep it empty.
        blz.setzeText(u"BIC", i % 4 ? QString() : QStringLiteral("BANKDEFF%1").arg(i % 1000, 3, 10, QChar('0')));
        blz.post();
    }
    blz.stapelBeenden();
    blz.speichern(pfad("VELDRA_BLZDB.bin"));
}

// dialoge must stay declared before fenster, since members are initialised in declaration order
// and fenster's initialiser takes dialoge.
struct Fenster {
    SkriptDialoge dialoge;
    HauptFenster fenster{dialoge, g_dir->path()};
    Fenster()
    {
        fenster.show();
        QApplication::processEvents();
        dialoge.leeren(); // the start tells of the help file, which the benchmark does not bring
    }
    template <typename T>
    T* kind(const char* name)
    {
        // findChild gives the first descendant of type T with that object name, or null when there
        // is none.
        return fenster.findChild<T*>(QString::fromLatin1(name));
    }
};

void BM_AlleEintraegeVerwendenImFenster(benchmark::State& state)
{
    Fenster f;
    for (auto _ : state) {
        state.PauseTiming();
        // Starting a new list before each timed click means every click adds all records to an
        // empty list. The check after the loop expects exactly kDatensaetze.
        f.fenster.ActDateiNeu();
        QApplication::processEvents();
        state.ResumeTiming();
        f.kind<QPushButton>("BtnEmpfDBUseAll")->click();
        QApplication::processEvents();
    }
    if (f.fenster.ueberweisungen().anzahl() != kDatensaetze || !f.dialoge.protokoll().empty())
        state.SkipWithError("nicht alle Empfänger übernommen");
    state.counters["Datensaetze"] = kDatensaetze;
    maxRss(state);
}

void BM_AlleInEmpfaengerdatenbankSpeichernImFenster(benchmark::State& state)
{
    Fenster f;
    // The scripted answer must be queued before the action asks for a file; the log from loading
    // is then cleared so only the timed saves count in the final check.
    f.dialoge.antworte(pfad("liste.csv"));
    f.kind<QAction>("PopSCVoeffnen")->trigger();
    f.dialoge.leeren();
    f.kind<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteEmpfaenger); // its grid shows the store
    Tabelle& empf = f.fenster.datenbestand().empf;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied untimed so each save puts the full list into an empty store, which the count
        // check after the loop relies on.
        empf.leeren();
        QApplication::processEvents();
        state.ResumeTiming();
        f.kind<QAction>("PopAlleEmpfSpeich")->trigger();
        QApplication::processEvents();
    }
    if (empf.anzahlGesamt() != kDatensaetze || !f.dialoge.protokoll().empty())
        state.SkipWithError("nicht alle Datensätze gespeichert");
    state.counters["Datensaetze"] = kDatensaetze;
    maxRss(state);
}

// Enter in a search field of the bank code page, as typed: sort (when the field changes), land, show the row.
void suchen(Fenster& f, const char* feld, const QString& text)
{
    auto* e = f.kind<QLineEdit>(feld);
    e->setText(text);
    // Return is delivered as a key event to the field, as a typed search would arrive.
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e, &druck);
    QApplication::processEvents();
}

// Searches in the order the page is already sorted by: the landing itself.
void BM_BLZSucheLandenImFenster(benchmark::State& state)
{
    Fenster f;
    f.kind<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteBankleitzahlen);
    const char* feld = state.range(0) == 0 ? "LabEdiBLZSuch" : "LabEdiBezSuch";
    // Exact hits and a gap: 50,000,000 is bank 10,000 and 80,004,000 is bank 17,501. 12,345,678 is
    // no multiple of the 4,000 step and lands between two codes.
    const QStringList texte = state.range(0) == 0
        ? QStringList{"50000000", "12345678", "80004000", "30000000"}
        : QStringList{"Volksbank Nummer 1999", "Spar", "Volksbank Nummer 7", "Sparkasse Nummer 9"};
    // The first search sorts for this field before timing starts. ++i then cycles from index 1: 1,
    // 2, 3, 0, and so on.
    suchen(f, feld, texte[0]);
    int i = 0;
    for (auto _ : state)
        suchen(f, feld, texte[++i % texte.size()]);
    if (!f.dialoge.protokoll().empty())
        state.SkipWithError("Fehlermeldung");
    state.counters["Banken"] = double(f.fenster.datenbestand().blz.tabelle.anzahl());
}

// Each search in another field than the one before: the directory is sorted anew each time.
void BM_BLZSucheMitNeuerSortierungImFenster(benchmark::State& state)
{
    Fenster f;
    f.kind<QTabWidget>("PageControl1")->setCurrentIndex(HauptFenster::kSeiteBankleitzahlen);
    int i = 0;
    for (auto _ : state) {
        // Odd iterations search the place field, even ones the name field, so the field changes on
        // every search.
        if (++i % 2)
            suchen(f, "LabEdiOrtSuch", QStringLiteral("Köln"));
        else
            suchen(f, "LabEdiBezSuch", QStringLiteral("Volksbank Nummer 1999"));
    }
    if (!f.dialoge.protokoll().empty())
        state.SkipWithError("Fehlermeldung");
    state.counters["Banken"] = double(f.fenster.datenbestand().blz.tabelle.anzahl());
}

} // namespace

BENCHMARK(BM_AlleEintraegeVerwendenImFenster)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlleInEmpfaengerdatenbankSpeichernImFenster)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arg 0 times the bank code field, Arg 1 the name field.
BENCHMARK(BM_BLZSucheLandenImFenster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BLZSucheMitNeuerSortierungImFenster)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // Keeps a platform set by the caller; otherwise uses offscreen so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The directory and its files exist until main returns, covering every benchmark run.
    QTemporaryDir dir;
    g_dir = &dir;
    datenErzeugen();
    return benchmarksLaufen(argc, argv);
}
