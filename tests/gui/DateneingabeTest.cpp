/*
 * Drives the main window through QtTest the way a user would: typing into the record fields,
 * pressing Enter, clicking the transfer table and triggering its menu actions. After each step it
 * checks field texts, focus, table cells, the status bar and the dialog log. Each test gets, from
 * init, a fresh temporary folder holding an options ini and a working folder, a new scripted
 * dialog object and a new window; cleanup destroys the window again. Answers to questions, inputs
 * and file dialogs are queued with antworte before the action that asks, and the dialogs shown are
 * read back through protokoll. Helpers turn object names into widgets, 1-based rows into model
 * indexes and text into single key events.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/BankKalender.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Typing transfers into the list as a clerk does: keys, Enter, clicks on the list, scripted answers.
class DateneingabeTest : public QObject {
    Q_OBJECT

private:
    // Root of every test's files. init empties it and recreates the Optionen and Daten folders
    // inside it, and the CSV and XML files the tests write also go here.
    QTemporaryDir basis;
    // Replaced by a fresh object in init before the window is built, because the window is
    // constructed with it. The tests queue its answers and read its log.
    SkriptDialoge dialoge;
    // Built in init and destroyed in cleanup, so no test inherits the list, edit state or checkbox
    // settings of an earlier one.
    std::unique_ptr<HauptFenster> fenster;

    // 22 characters without blanks; the table shows it as DE89 3704 0044 0532 0130 00.
    static inline const QString kIBAN = QStringLiteral("DE89370400440532013000"); // Commerzbank, method 13
    // A second valid IBAN for records that need another bank. With BIC automation off it leaves
    // the BIC field empty after Enter.
    static inline const QString kIBAN2 = QStringLiteral("DE02120300000000202051"); // DKB

    // Forwards to the free w helper, always with the current window, so tests look up widgets and
    // actions only by object name and type.
    template <typename T>
    T* w(const char* name)
    {
        return ::w<T>(*fenster, name);
    }
    QLineEdit* feld(const char* name) { return w<QLineEdit>(name); }
    // Text of the status field StatusFeld<f>. The tests read 0 for the record count and 1 for the
    // summed amount.
    QString status(int f) { return w<QLabel>(qPrintable(QStringLiteral("StatusFeld%1").arg(f)))->text(); }
    QTableView* grid() { return w<QTableView>("GridUebDaten"); }
    // Table row r (1 = first record), column s.
    QString zelle(int r, int s) { return grid()->model()->index(r - 1, s).data().toString(); }
    // Counts the placeholder row an emptied list keeps, so an empty list still gives 1.
    int zeilen() { return grid()->model()->rowCount(); }
    // The widget that has keyboard focus, or null if none has it. The focus checks rely on init
    // having made the window active.
    QWidget* fokus() { return QApplication::focusWidget(); }

    // Key by key, umlauts included (keyClicks takes ASCII only).
    static void tasten(QWidget* widget, const QString& text)
    {
        // Each character goes out as a click whose key code is its uppercase form and whose text
        // is the character itself. The line edit therefore inserts 'ü' or 'è' as typed, while
        // accelerators still see a key code.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // Focuses and empties the field first, so the typed text replaces any old value and a
    // following Enter reaches this field.
    void tippen(const char* name, const QString& text)
    {
        feld(name)->setFocus();
        feld(name)->clear();
        tasten(feld(name), text);
    }
    void enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }
    // Clicks the take button with the mouse; unlike Enter in one field, this runs the checks of
    // the whole record.
    void uebernehmen() { QTest::mouseClick(w<QPushButton>("BtnUebDatUebernahme"), Qt::LeftButton); }
    // Fills name, IBAN, amount and remittance text, then takes the record. The BIC is left to the
    // automation or stays empty, and the ID and code fields keep whatever they hold.
    void datensatz(const QString& empf, const QString& iban, const QString& betrag, const QString& zweck)
    {
        tippen("LabEdiUebEmpf", empf);
        tippen("LabEdiUebIBAN", iban);
        tippen("LabEdiUebBetrag", betrag);
        tippen("LabEdiUebVerwZweck", zweck);
        uebernehmen();
    }
    // Clicks the centre of the cell at 1-based row r and column s; klickZelle(2, 1,
    // Qt::RightButton) hits model index (1, 1). The right button picks the row for a context-menu
    // action as a user would.
    void klickZelle(int r, int s, Qt::MouseButton knopf = Qt::LeftButton)
    {
        const QRect rechteck = grid()->visualRect(grid()->model()->index(r - 1, s));
        QTest::mouseClick(grid()->viewport(), knopf, {}, rechteck.center());
    }
    void klickUeberschrift(int s)
    {
        auto* kopf = grid()->horizontalHeader();
        // Presses 5 pixels into section s at half the header's height, so the click lands on the
        // heading and on no cell.
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(s) + 5, kopf->height() / 2));
    }
    // Triggers the action directly, without opening a menu, so it acts on the cell clicked last.
    void menue(const char* name) { w<QAction>(name)->trigger(); }
    // Error boxes shown since the last leeren(), as "text|context".
    QStringList fehler()
    {
        // Keeps only log entries of kind "fehler". A missing name reads 'Empfänger-Name
        // fehlt|1002', and a context of 0 shows as '|0'.
        QStringList f;
        for (const auto& e : dialoge.protokoll())
            if (e.art == "fehler")
                f << e.text + "|" + QString::number(e.hilfeKontext);
        return f;
    }

private slots:
    // Runs before every test. The folders are rebuilt and the ini is written first; only then is
    // the window built, so it starts on these files.
    void init()
    {
        // Removes whatever the previous test left, including the folder itself, which the mkpath
        // calls below recreate along with the subfolders.
        QDir(basis.path()).removeRecursively();
        const QString optionen = basis.filePath("Optionen");
        const QString arbeit = basis.filePath("Daten");
        QDir().mkpath(optionen);
        QDir().mkpath(arbeit);
        // The bank lookups the tests expect (bank names, BIC from the directory, unknown bank
        // codes) are made against the folder filled here.
        kleineBLZDatenbank(arbeit);
        // The ini uses CRLF line ends, and its path is converted with inWin1252; its Pfad entry
        // names the data folder.
        dateiSchreiben(optionen + "/VELDRA.ini", "[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        dialoge = SkriptDialoge();
        fenster = std::make_unique<HauptFenster>(dialoge, optionen);
        // A fixed size gives stable cell and header rectangles and leaves the empty area below the
        // rows that suchenUndErsetzen clicks into.
        fenster->resize(1100, 750);
        fenster->show();
        fenster->activateWindow();
        // Key events, Alt accelerators and focus checks need an active window; the test fails here
        // if the window never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        dialoge.leeren(); // the missing help file of the start
    }
    // Destroys the window while its folder still exists; the next init removes the folder.
    void cleanup() { fenster.reset(); }

    // Checks what depends only on the form: field limits, defaults and enabled states of a fresh
    // window, then the F1 help contexts, the Alt accelerators and the tab order.
    void startwerteGrenzenUndHilfe()
    {
        QCOMPARE(feld("LabEdiUebEmpf")->maxLength(), 70);
        QCOMPARE(feld("LabEdiUebIBAN")->maxLength(), 42); // 34 places and the blanks of the groups
        QCOMPARE(feld("LabEdiUebBIC")->maxLength(), 11);
        QCOMPARE(feld("LabEdiUebVerwZweck")->maxLength(), 140);
        QCOMPARE(feld("LEdiUebID")->maxLength(), 8);
        QCOMPARE(feld("LEdiUebID")->text(), QStringLiteral("0"));
        QCOMPARE(feld("LEdiUebID")->toolTip(), QStringLiteral("ID zum Speichern in der Empfängerdatenbank"));
        auto* code = w<QComboBox>("ComboUebPurpCode");
        // Eight purpose-code entries with index 0 'kein Code'; other tests select indexes 1 and 7.
        QCOMPARE(code->count(), 8);
        QCOMPARE(code->currentText(), QStringLiteral("kein Code"));
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        QVERIFY(!w<QToolButton>("BtnIBANok")->isVisible());
        for (const char* knopf : {"BtnEmpfSuch", "BtnEmpfSpeich", "BtnEmpfBICsuch", "BtnUebIBANBLZsuch"})
            QVERIFY2(w<QToolButton>(knopf)->isEnabled(), knopf);
        QVERIFY(!w<QAction>("PopEditAbbruch")->isEnabled());
        QVERIFY(!w<QAction>("PopAlleEmpfSpeich")->isEnabled()); // the list is empty
        QVERIFY(w<QAction>("PopIBANBICPruef")->isEnabled()); // the directory is there
        QVERIFY(w<QAction>("PopZLIErsetzen")->isEnabled());

        // F1 in each field opens its help topic.
        QList<int> kontexte;
        // Focus comes first, then F1 goes to the same field, so each help request belongs to the
        // field named.
        for (const char* name :
             {"LabEdiUebEmpf", "LabEdiUebIBAN", "LabEdiUebBIC", "LabEdiUebBetrag", "LabEdiUebVerwZweck", "LEdiUebID"}) {
            feld(name)->setFocus();
            QTest::keyClick(feld(name), Qt::Key_F1);
        }
        code->setFocus();
        // The combo is editable, so F1 is sent to its inner line edit.
        QTest::keyClick(code->lineEdit(), Qt::Key_F1);
        // The list must equal the seven expected contexts exactly, so nothing else may be logged.
        // The ID field's 1008 comes before the combo's 1007 because that is the order the keys
        // were sent in.
        for (const auto& e : dialoge.protokoll())
            kontexte << e.hilfeKontext;
        QCOMPARE(kontexte, (QList<int>{1002, 1003, 1004, 1005, 1006, 1008, 1007}));

        // The labels' accelerators lead into their fields.
        const std::pair<Qt::Key, const char*> kuerzel[] = {{Qt::Key_M, "LabEdiUebEmpf"},
                                                           {Qt::Key_A, "LabEdiUebIBAN"},
                                                           {Qt::Key_C, "LabEdiUebBIC"},
                                                           {Qt::Key_G, "LabEdiUebBetrag"},
                                                           {Qt::Key_V, "LabEdiUebVerwZweck"}};
        // Each Alt+letter is sent to whatever holds the focus, as a user presses it anywhere in
        // the form, and must move the focus into the field of its label.
        for (const auto& [taste, name] : kuerzel) {
            QTest::keyClick(fokus(), taste, Qt::AltModifier);
            QCOMPARE(fokus(), feld(name));
        }
        // Alt+O is expected to put the focus on the combo itself, not on its inner line edit.
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(fokus(), code);

        // The tab order follows the record.
        feld("LabEdiUebEmpf")->setFocus();
        QStringList reihe;
        // Seven Tab presses starting from the name field. When the focus lands on the combo's
        // inner line edit, the combo's name is recorded instead.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(fokus(), Qt::Key_Tab);
            reihe << (qobject_cast<QLineEdit*>(fokus()) && fokus()->parentWidget() == code ? code->objectName()
                                                                                           : fokus()->objectName());
        }
        QCOMPARE(reihe,
                 (QStringList{"LabEdiUebIBAN", "LabEdiUebBIC", "LabEdiUebBetrag", "LabEdiUebVerwZweck",
                              "ComboUebPurpCode", "LEdiUebID", "BtnUebDatUebernahme"}));
    }

    // A whole record entered with Enter only. Each Enter checks its field and moves on, the IBAN
    // fills BIC and bank name from the directory, and Enter on the button takes the record without
    // any dialog.
    void enterDurchAlleFelder()
    {
        tippen("LabEdiUebEmpf", "Müller & Söhne è");
        QCOMPARE(feld("LabEdiUebEmpf")->text(), QStringLiteral("Müller & Söhne è")); // every character as typed
        enter(feld("LabEdiUebEmpf"));
        QCOMPARE(fokus(), feld("LabEdiUebIBAN"));
        tasten(fokus(), kIBAN);
        enter(fokus());
        // BIC from the directory (the first record of the bank code that has one), the BIC field skipped.
        QCOMPARE(feld("LabEdiUebBIC")->text(), QStringLiteral("COBADEFFXXX"));
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QStringLiteral("Commerzbank"));
        QVERIFY(w<QToolButton>("BtnIBANok")->isVisible());
        // The BIC field is already filled, so Enter on the IBAN jumps past it to the amount.
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));
        tasten(fokus(), "1234,56");
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("1234,56"));
        enter(fokus());
        QCOMPARE(fokus(), feld("LabEdiUebVerwZweck"));
        tasten(fokus(), "Lohn Mai");
        enter(fokus());
        QCOMPARE(fokus(), w<QPushButton>("BtnUebDatUebernahme"));
        enter(fokus()); // Enter on the button takes the record
        // No dialog at all along the way, neither error nor question.
        QCOMPARE(dialoge.protokoll().size(), size_t(0));

        QCOMPARE(zelle(1, 0), QStringLiteral("Müller & Söhne è"));
        // The table shows the IBAN in groups of four and the amount with a thousands dot and two
        // decimals, so 1234,56 becomes 1.234,56.
        QCOMPARE(zelle(1, 1), QStringLiteral("DE89 3704 0044 0532 0130 00"));
        QCOMPARE(zelle(1, 2), QStringLiteral("COBADEFFXXX"));
        QCOMPARE(zelle(1, 3), QStringLiteral("1.234,56"));
        // The ID column shows the default 0; column 5, the purpose code, is empty for 'kein Code'.
        QCOMPARE(zelle(1, 4), QStringLiteral("0"));
        QCOMPARE(zelle(1, 5), QString());
        QCOMPARE(zelle(1, 6), QStringLiteral("Lohn Mai"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.234,56"));
        // Ready for the next record.
        QCOMPARE(fokus(), feld("LabEdiUebEmpf"));
        // After taking, these fields are emptied; with the checkbox defaults, ID and code are
        // kept, as schalterErhaltenVermerkUndCode shows.
        for (const char* name :
             {"LabEdiUebEmpf", "LabEdiUebIBAN", "LabEdiUebBIC", "LabEdiUebBetrag", "LabEdiUebVerwZweck"})
            QCOMPARE(feld(name)->text(), QString());
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QString());
        QVERIFY(!w<QToolButton>("BtnIBANok")->isVisible());
    }

    // With BIC automation off, the bank name is still shown, but the BIC stays empty and Enter
    // moves into the BIC field instead of past it.
    void enterOhneBICautomatik()
    {
        w<QCheckBox>("ChkUebBICauto")->setChecked(false);
        tippen("LabEdiUebIBAN", kIBAN2);
        enter(fokus());
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QStringLiteral("DKB"));
        QCOMPARE(feld("LabEdiUebBIC")->text(), QString());
        QCOMPARE(fokus(), feld("LabEdiUebBIC"));
        tasten(fokus(), "BYLADEM1001");
        enter(fokus());
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));
    }

    void fehlermeldungenMitHilfekontext()
    {
        // Enter in each field: the message, its help context, and the focus stays.
        const struct {
            const char* feld;
            QString text;
            QString fehler;
        } faelle[] = {
            {"LabEdiUebEmpf", "", "Empfänger-Name fehlt|1002"},
            {"LabEdiUebIBAN", "DE88370400440532013000", "Die IBAN-Prüfziffer 88 ist falsch|1003"},
            {"LabEdiUebIBAN", "AT61 1904 3002 3457 32", "IBAN fehlt oder kürzer als 20 Stellen|1003"},
            {"LabEdiUebIBAN", "DE8937040044", "IBAN fehlt oder kürzer als 22 Stellen|1003"},
            {"LabEdiUebBIC", "COBADEFF", "BIC fehlt oder kürzer als 11 Stellen|1003"},
            {"LabEdiUebBetrag", "", "Betrag fehlt|1004"},
            {"LabEdiUebVerwZweck", "", "Verwendungszweck fehlt|1005"},
        };
        // Each case clears the log, types into one field and presses Enter there; exactly one
        // error with its help context is expected, and the focus must stay. The length limit
        // follows the country: 'AT61 1904 3002 3457 32' has 18 characters without blanks, below
        // 20, while 'DE8937040044' has 12, below 22.
        for (const auto& f : faelle) {
            dialoge.leeren();
            tippen(f.feld, f.text);
            enter(feld(f.feld));
            QCOMPARE(fehler(), QStringList{f.fehler});
            QCOMPARE(fokus(), feld(f.feld));
        }

        // Taking the record: the checks in their order, each putting the focus into its field.
        const struct {
            const char* feld;
            QString text;
            QString fehler;
        } schritte[] = {
            {"LabEdiUebBetrag", "0,00", "Empfänger-Name fehlt|1002"},
            {"LabEdiUebEmpf", "Schmidt", "IBAN fehlt oder kürzer als 22 Stellen|1003"},
            {"LabEdiUebIBAN", "DE88 3704 0044 0532 01",
             "IBAN fehlt oder kürzer als 22 Stellen|1003"}, // blanks do not count
            {"LabEdiUebIBAN", "DE88370400440532013000", "Die IBAN-Prüfziffer 88 ist falsch|1003"}, // the check of Enter
            {"LabEdiUebIBAN", "DE89 3704 0044 0532 0130 00", "Verwendungszweck fehlt|1005"}, // typed in groups
            {"LabEdiUebVerwZweck", "Rente", "Betrag darf nicht Null sein|1006"},
            {"LabEdiUebBetrag", "", "Betrag fehlt|1006"},
            {"LabEdiUebBetrag", "0,001",
             "'0,001' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)|1006"},
        };
        // The field expected to hold the focus after each step, in step with schritte. The missing
        // remittance text of step 5 moves the focus there, although that step typed the IBAN.
        const char* fokusFeld[] = {"LabEdiUebEmpf",      "LabEdiUebIBAN",   "LabEdiUebIBAN",   "LabEdiUebIBAN",
                                   "LabEdiUebVerwZweck", "LabEdiUebBetrag", "LabEdiUebBetrag", "LabEdiUebBetrag"};
        // Each step changes one field and takes the record. The other fields keep what earlier
        // steps typed, so each message names the next failing check: name, IBAN length, check
        // digits, remittance text, then amount. Step 1, for instance, types only 0,00 and still
        // gets the missing name. 'DE88 3704 0044 0532 01' has 18 characters without blanks, too
        // short for 22.
        for (std::size_t i = 0; i < std::size(schritte); ++i) {
            dialoge.leeren();
            tippen(schritte[i].feld, schritte[i].text);
            uebernehmen();
            QCOMPARE(fehler(), QStringList{schritte[i].fehler});
            QCOMPARE(fokus(), feld(fokusFeld[i]));
        }
        // A lone "," is no amount: refused, nothing written.
        dialoge.leeren();
        // A lone comma is refused; the list keeps its placeholder row with count 0.
        tippen("LabEdiUebBetrag", ",");
        uebernehmen();
        QCOMPARE(fehler(), QStringList{"',' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)|1006"});
        QCOMPARE(zelle(1, 0), QString());
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        // ',5' is accepted and shown as 0,50. Every other field still holds a valid value from the
        // steps above, so the record lands in row 1.
        tippen("LabEdiUebBetrag", ",5");
        uebernehmen();
        QCOMPARE(zelle(1, 3), QStringLiteral("0,50"));
        QCOMPARE(zelle(1, 1), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    }

    // An IBAN typed in groups of four, as printed on invoices, is checked and completed like one without.
    void ibanInViererGruppen()
    {
        tippen("LabEdiUebIBAN", "DE89 3704 0044 0532 0130 00");
        QCOMPARE(feld("LabEdiUebIBAN")->text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
        // Enter checks the IBAN with the blanks ignored: no error, the BIC filled, the focus on
        // the amount.
        enter(feld("LabEdiUebIBAN"));
        QCOMPARE(fehler(), QStringList());
        QCOMPARE(feld("LabEdiUebBIC")->text(), QStringLiteral("COBADEFFXXX"));
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));
    }

    // "Sepa-Datei erstellen" saves only what the bank takes: a missing BIC is offered from the directory, and
    // refused, the findings name the record and nothing is written.
    void sepaDateiNurWennDieBankSieAnnimmt()
    {
        // With automation off, the record is taken without a BIC, so creating the file finds one
        // record to complete.
        w<QCheckBox>("ChkUebBICauto")->setChecked(false);
        datensatz("Anna", kIBAN, "10", "Lohn A");
        QCOMPARE(zelle(1, 2), QString());
        w<QLineEdit>("LEdiAuftrAuftrgeber")->setText("Stadtwerke");
        w<QLineEdit>("LEdiAuftrIBAN")->setText("DE02 1203 0000 0000 2020 51");
        w<QLineEdit>("LEdiAuftrBIC")->setText("BYLADEM1001");
        // An execution date on the next bank working day from today, written as dd.MM.yyyy, so the
        // only finding expected is the missing BIC.
        w<QLineEdit>("MEdiAuftrAusfDat")->setText(naechsterBankarbeitstag(QDate::currentDate()).toString("dd.MM.yyyy"));
        const QString xml = basis.filePath("lohn.xml");
        dialoge.leeren();
        dialoge.antworte(false); // no BIC from the directory
        // The refusal comes before any save dialog: the finding names record 1 and its recipient,
        // and no file appears.
        QTest::mouseClick(w<QToolButton>("BtnSepaErstellen"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("frage"),
                 QStringList{"1 Datensatz ohne BIC – aus dem Bankleitzahlenverzeichnis ergänzen?"});
        QCOMPARE(dialoge.texte("fehler"),
                 QStringList{"Die SEPA-Datei wurde nicht gespeichert, denn die Bank würde sie "
                             "ablehnen (1 Fehler):\n\nDatensatz 1 (Anna): BIC fehlt"});
        QVERIFY(dialoge.texte("speichern").isEmpty());
        QVERIFY(!QFile::exists(xml));

        dialoge.leeren();
        // Ja to the BIC question, then the path for the save dialog, in the order they are asked.
        dialoge.antworte(true);
        dialoge.antworte(xml);
        QTest::mouseClick(w<QToolButton>("BtnSepaErstellen"), Qt::LeftButton);
        QCOMPARE(zelle(1, 2), QStringLiteral("COBADEFFXXX")); // the list shows what was filled
        QVERIFY(dialoge.texte("fehler").isEmpty());
        QVERIFY(QFile::exists(xml));
        // The payer IBAN, entered with blanks, is written to the file without them.
        QVERIFY(dateiLesen(xml).contains("<IBAN>DE02120300000000202051</IBAN>"));
        // Written to a file, the list may go without a question.
        dialoge.leeren();
        // Shows the first page before BtnNeu is clicked.
        w<QTabWidget>("PageControl1")->setCurrentIndex(0);
        QTest::mouseClick(w<QToolButton>("BtnNeu"), Qt::LeftButton);
        // The list was written to a file, so Neu empties it without asking.
        QVERIFY(dialoge.texte("frage").isEmpty());
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
    }

    // "Neu" and closing the window ask before a changed list is thrown away.
    void geaenderteListeNichtUngefragtVerwerfen()
    {
        datensatz("Anna", kIBAN, "10", "Lohn A");
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));
        const QString frage = QStringLiteral("Die Überweisungsliste wurde geändert. Änderungen speichern?");
        dialoge.leeren();
        // Nein to the question keeps the list. The same answer on closing makes close() return
        // false, and the window stays open.
        dialoge.antworte(false);
        QTest::mouseClick(w<QToolButton>("BtnNeu"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("frage"), QStringList{frage});
        QCOMPARE(zelle(1, 0), QStringLiteral("Anna"));
        dialoge.antworte(false);
        QVERIFY(!fenster->close());
        QVERIFY(fenster->isVisible());
        // Ja lets Neu discard the list, leaving count 0.
        dialoge.antworte(true);
        QTest::mouseClick(w<QToolButton>("BtnNeu"), Qt::LeftButton);
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        // An empty, unchanged list goes without a question.
        dialoge.leeren();
        // The list is now empty and unchanged, so neither Neu nor closing asks, and close()
        // succeeds.
        QTest::mouseClick(w<QToolButton>("BtnNeu"), Qt::LeftButton);
        QVERIFY(fenster->close());
        QVERIFY(dialoge.texte("frage").isEmpty());
    }

    void dreiDatensaetzeZweitenLoeschen()
    {
        // The amounts 1234,5 + 10 + 0,05 give the total 1.244,55; removing Bert's 10,00 leaves
        // 1.234,55.
        datensatz("Anna", kIBAN, "1234,5", "Lohn A");
        datensatz("Bert", kIBAN2, "10", "Lohn B");
        datensatz("Carl", kIBAN, "0,05", "Lohn C");
        QCOMPARE(zelle(1, 3), QStringLiteral("1.234,50"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 3"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.244,55"));

        // The right-click picks row 2, Bert's record, which the delete question then quotes with
        // its amount.
        klickZelle(2, 1, Qt::RightButton);
        // With no answer queued, the test expects the question to count as declined and all three
        // rows to stay.
        menue("PopZLIGrdDel"); // not confirmed
        QCOMPARE(dialoge.texte("frage"),
                 QStringList{"Angeklickten Datensatz wirklich löschen?\n\nDatensatz 2: Bert, 10,00"});
        QCOMPARE(zeilen(), 3);
        dialoge.antworte(true);
        menue("PopZLIGrdDel");
        QCOMPARE(zeilen(), 2);
        QCOMPARE(zelle(1, 0), QStringLiteral("Anna"));
        QCOMPARE(zelle(2, 0), QStringLiteral("Carl"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.234,55"));

        // Deleting the rest leaves the placeholder row with 0 and 0,00.
        for (int i = 0; i < 2; ++i) {
            // Row 1 is clicked each time, because the remaining row moves up after each deletion.
            klickZelle(1, 0);
            dialoge.antworte(true);
            menue("PopZLIGrdDel");
        }
        QCOMPARE(zeilen(), 1);
        QCOMPARE(zelle(1, 0), QString());
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 0"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 0,00"));
        dialoge.leeren();
        // Deleting the placeholder row of an empty list asks nothing.
        klickZelle(1, 0);
        menue("PopZLIGrdDel"); // an empty list asks nothing
        QVERIFY(dialoge.protokoll().empty());
    }

    // A double click loads a row into the fields for editing; taking then replaces that row
    // instead of appending a new one.
    void zeileEditieren()
    {
        datensatz("Anna", kIBAN, "1234,5", "Lohn A");
        // The code stays selected after taking by default, so Bert's record gets SALA.
        w<QComboBox>("ComboUebPurpCode")->setCurrentIndex(1); // SALA
        datensatz("Bert", kIBAN2, "10,00", "Lohn B");
        QCOMPARE(zelle(2, 5), QStringLiteral("SALA"));
        tippen("LEdiUebID", "4711"); // the ID field keeps its value; editing shows the row's

        // The BIC cell of row 2; the rectangle is kept for the second double click further down.
        const QRect zeile2 = grid()->visualRect(grid()->model()->index(1, 2));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, zeile2.center());
        QCOMPARE(feld("LabEdiUebEmpf")->text(), QStringLiteral("Bert"));
        QCOMPARE(feld("LabEdiUebIBAN")->text(), kIBAN2);
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("10,00"));
        // The row's ID 0 is shown, not the 4711 typed before.
        QCOMPARE(feld("LEdiUebID")->text(), QStringLiteral("0"));
        QCOMPARE(w<QComboBox>("ComboUebPurpCode")->currentText(), QStringLiteral("SALA (Löhne und Gehälter)"));
        QVERIFY(w<QPushButton>("BtnEditAbbruch")->isVisible());
        // While editing, delete and the plain edit action are disabled and cancel is enabled.
        QVERIFY(!w<QAction>("PopZLIGrdDel")->isEnabled());
        QVERIFY(!w<QAction>("PopDatChange")->isEnabled());
        QVERIFY(w<QAction>("PopEditAbbruch")->isEnabled());
        QVERIFY(w<QAction>("PopZLIErsetzen")->isEnabled());

        tippen("LabEdiUebBetrag", "15");
        w<QComboBox>("ComboUebPurpCode")->setCurrentIndex(0);
        klickZelle(1, 0); // a click elsewhere does not move the row under edit
        uebernehmen();
        QCOMPARE(zeilen(), 2);
        QCOMPARE(zelle(1, 3), QStringLiteral("1.234,50"));
        QCOMPARE(zelle(2, 3), QStringLiteral("15,00"));
        QCOMPARE(zelle(2, 5), QString());
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 2"));
        // 1.234,50 + 15,00 = 1.249,50; the count stays 2 because the row was replaced.
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.249,50"));
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        QVERIFY(w<QAction>("PopDatChange")->isEnabled());
        QVERIFY(!w<QAction>("PopEditAbbruch")->isEnabled());

        // A double click on another row while editing switches to that row; the first keeps its values.
        klickZelle(1, 0);
        menue("PopDatChange");
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, zeile2.center());
        QCOMPARE(feld("LabEdiUebEmpf")->text(), QStringLiteral("Bert"));
        tippen("LabEdiUebEmpf", "Bertha");
        uebernehmen();
        QCOMPARE(zelle(1, 0), QStringLiteral("Anna"));
        QCOMPARE(zelle(2, 0), QStringLiteral("Bertha"));
    }

    void editierenAbbrechen()
    {
        // The amount 7 comes back into the field as 7,00. Cancel empties every field, the ID
        // included, resets the code and leaves the row as it was.
        datensatz("Anna", kIBAN, "7", "Lohn A");
        klickZelle(1, 0);
        menue("PopDatChange");
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("7,00"));
        QTest::mouseClick(w<QPushButton>("BtnEditAbbruch"), Qt::LeftButton);
        for (const char* name :
             {"LabEdiUebEmpf", "LabEdiUebIBAN", "LabEdiUebBIC", "LabEdiUebBetrag", "LabEdiUebVerwZweck", "LEdiUebID"})
            QCOMPARE(feld(name)->text(), QString());
        QCOMPARE(w<QComboBox>("ComboUebPurpCode")->currentText(), QStringLiteral("kein Code"));
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        QCOMPARE(zelle(1, 0), QStringLiteral("Anna"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 7,00"));
        // Taken now, a record is appended.
        datensatz("Bert", kIBAN2, "1", "Lohn B");
        // Two rows: after cancelling, taking appends instead of replacing row 1.
        QCOMPARE(zeilen(), 2);
    }

    void ueberschriftZeileEditierenUndLoeschenTunNichts()
    {
        // A heading click records (0, 0) as the clicked cell. Edit and delete then do nothing: no
        // edit mode, no question, the one record kept.
        datensatz("Anna", kIBAN, "7", "Lohn A");
        klickUeberschrift(0);
        QCOMPARE(fenster->geklickteZelle(), QPoint(0, 0));
        menue("PopDatChange");
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        QCOMPARE(feld("LabEdiUebEmpf")->text(), QString());
        menue("PopZLIGrdDel");
        QVERIFY(dialoge.protokoll().empty());
        QCOMPARE(zeilen(), 1);
    }

    void suchenUndErsetzen()
    {
        datensatz("Anna", kIBAN, "10", "Lohn");
        datensatz("Bert", kIBAN2, "20", "Rente");
        datensatz("Carl", kIBAN, "10", "Lohn");
        // The clicked cell selects column 6 for replacing, and its value 'Lohn' is offered as the
        // search value.
        klickZelle(1, 6);
        // Answers for the two input boxes, search value then replacement, in the order they are
        // asked.
        dialoge.antworte(QStringLiteral("Lohn"));
        dialoge.antworte(QStringLiteral("Gehalt"));
        menue("PopZLIErsetzen");
        const auto& p = dialoge.protokoll();
        // Three entries: the two input boxes and the count message. Rows 1 and 3 held 'Lohn', so
        // 2.
        QCOMPARE(p.size(), size_t(3));
        QCOMPARE(p[0].standardEndung, QStringLiteral("In Spalte suchen und ersetzen")); // the caption
        QCOMPARE(p[0].text, QStringLiteral("hier Suchwert eingeben:"));
        QCOMPARE(p[0].vorschlag, QStringLiteral("Lohn"));
        QCOMPARE(p[1].text, QStringLiteral("ersetzen durch:"));
        QCOMPARE(p[1].vorschlag, QStringLiteral("Ersetzwert"));
        QCOMPARE(dialoge.texte("meldung"), QStringList{"2 Wert(e) ersetzt"});
        QCOMPARE(zelle(1, 6), QStringLiteral("Gehalt"));
        QCOMPARE(zelle(2, 6), QStringLiteral("Rente"));
        QCOMPARE(zelle(3, 6), QStringLiteral("Gehalt"));

        // The amount column is summed anew.
        dialoge.leeren();
        // In the amount column, '10,00' matches rows 1 and 3. Replaced by 1.000,00, the total
        // becomes 1.000,00 + 20,00 + 1.000,00 = 2.020,00.
        klickZelle(1, 3);
        dialoge.antworte(QStringLiteral("10,00"));
        dialoge.antworte(QStringLiteral("1.000,00"));
        menue("PopZLIErsetzen");
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 2.020,00"));

        // The headings are never touched; no match, no message; a cancelled box changes nothing.
        dialoge.leeren();
        // After a heading click, searching for the heading text changes no heading and, having no
        // match, shows no message.
        klickUeberschrift(0);
        dialoge.antworte(QStringLiteral("Empfänger"));
        dialoge.antworte(QStringLiteral("X"));
        menue("PopZLIErsetzen");
        QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Empfänger"));
        QVERIFY(dialoge.texte("meldung").isEmpty());
        klickZelle(2, 0);
        dialoge.antworte(QStringLiteral("Bert"));
        // The replacement box is cancelled, so Bert stays.
        dialoge.antworteAbbrechen();
        menue("PopZLIErsetzen");
        QCOMPARE(zelle(2, 0), QStringLiteral("Bert"));

        // A replacement amount that is no German notation is refused before any cell changes.
        dialoge.leeren();
        // 'zwanzig' fails the amount check before any cell changes: one error with context 0, and
        // cell and total stay as they were.
        klickZelle(2, 3);
        dialoge.antworte(QStringLiteral("20,00"));
        dialoge.antworte(QStringLiteral("zwanzig"));
        menue("PopZLIErsetzen");
        QCOMPARE(fehler(), QStringList{"'zwanzig' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)|0"});
        QCOMPARE(zelle(2, 3), QStringLiteral("20,00"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 2.020,00"));

        // A press outside every cell: nothing.
        dialoge.leeren();
        // Two pixels in from the viewport's bottom-right corner lies below the three rows, so no
        // cell is hit and the replace action asks nothing.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          QPoint(grid()->viewport()->width() - 2, grid()->viewport()->height() - 2));
        menue("PopZLIErsetzen");
        QVERIFY(dialoge.protokoll().empty());
    }

    void schalterErhaltenVermerkUndCode()
    {
        auto* code = w<QComboBox>("ComboUebPurpCode");
        // Defaults: the code stays, the remittance text goes, the ID always stays.
        tippen("LEdiUebID", "12");
        // Index 7 is shown as 'PENS (Pensionszahlungen)'; the table holds only PENS.
        code->setCurrentIndex(7);
        datensatz("Anna", kIBAN, "1", "Lohn");
        QCOMPARE(code->currentText(), QStringLiteral("PENS (Pensionszahlungen)"));
        QCOMPARE(feld("LabEdiUebVerwZweck")->text(), QString());
        QCOMPARE(feld("LEdiUebID")->text(), QStringLiteral("12"));
        QCOMPARE(zelle(1, 4), QStringLiteral("12"));
        QCOMPARE(zelle(1, 5), QStringLiteral("PENS"));

        // Reversing both checkboxes reverses the behaviour: the remittance text stays, the code
        // goes back to 'kein Code', and the ID stays as before.
        w<QCheckBox>("ChkUebVermErhalt")->setChecked(true);
        w<QCheckBox>("ChkUebPurpErhalt")->setChecked(false);
        datensatz("Bert", kIBAN, "1", "Rente");
        QCOMPARE(code->currentText(), QStringLiteral("kein Code"));
        QCOMPARE(feld("LabEdiUebVerwZweck")->text(), QStringLiteral("Rente"));
        QCOMPARE(feld("LEdiUebID")->text(), QStringLiteral("12"));
    }

    void pruefschalterAus()
    {
        // IBAN check off: an unknown bank code reaches the question.
        w<QCheckBox>("ChkUebIBANpruef")->setChecked(false);
        // Check digits 00 and a bank code not in the directory; with the IBAN check off, only the
        // bank-code question remains.
        tippen("LabEdiUebIBAN", "DE00500105170000000001");
        enter(fokus());
        // The question carries help context 1003. No answer is queued, and the test expects that
        // to count as no, leaving the focus in the IBAN field.
        QCOMPARE(dialoge.protokoll().back().text,
                 QStringLiteral("Die BLZ 50010517 gibt es nicht. Trotzdem übernehmen?"));
        QCOMPARE(dialoge.protokoll().back().hilfeKontext, 1003);
        QCOMPARE(fokus(), feld("LabEdiUebIBAN")); // No
        // Ja accepts the unknown bank: the label reads 'unbekannte Bank', no BIC can be filled,
        // and Enter moves into the BIC field.
        dialoge.antworte(true);
        enter(fokus());
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QStringLiteral("unbekannte Bank"));
        QCOMPARE(feld("LabEdiUebBIC")->text(), QString());
        QCOMPARE(fokus(), feld("LabEdiUebBIC"));
        // A wrong check digit passes unchecked, a known bank is still shown.
        tippen("LabEdiUebIBAN", "DE88370400440532013000");
        // Check digits 88 are wrong, but with the check off the bank is still found, and Enter
        // goes on to the amount as for a valid IBAN.
        enter(fokus());
        QCOMPARE(w<QLabel>("LabBankKlartext")->text(), QStringLiteral("Commerzbank"));
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));

        // BIC check off: an eight-character BIC moves on.
        w<QCheckBox>("ChkUebBICpruef")->setChecked(false);
        dialoge.leeren();
        // 'COBADEFF' has 8 characters; with the BIC check on it would give the 11-character error
        // of fehlermeldungenMitHilfekontext.
        tippen("LabEdiUebBIC", "COBADEFF");
        enter(fokus());
        QVERIFY(fehler().isEmpty());
        QCOMPARE(fokus(), feld("LabEdiUebBetrag"));
    }

    void zwischenablage()
    {
        // Lowercase, grouped and ending in a newline. Pasting gives the 22 uppercase characters
        // without blanks and puts the focus into the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("de89 3704 0044 0532 0130 00\n"));
        QTest::mouseClick(w<QToolButton>("BtnPasteIBAN"), Qt::LeftButton);
        QCOMPARE(feld("LabEdiUebIBAN")->text(), kIBAN.toUpper());
        QCOMPARE(fokus(), feld("LabEdiUebIBAN"));
        // Ctrl+V in the field does the same.
        feld("LabEdiUebIBAN")->clear();
        // Ctrl+V gives the same cleaned text as the paste button.
        QTest::keyClick(feld("LabEdiUebIBAN"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(feld("LabEdiUebIBAN")->text(), kIBAN);

        // And so does "Einfügen" of the field's context menu.
        feld("LabEdiUebIBAN")->clear();
        // The signal opens the field's context menu. The visible top-level QMenu is searched out,
        // its paste action triggered, and the menu closed so it does not stay open into later
        // steps.
        emit feld("LabEdiUebIBAN")->customContextMenuRequested(QPoint(5, 5));
        QMenu* kontext = nullptr;
        for (QWidget* oben : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(oben); m && m->isVisible())
                kontext = m;
        QVERIFY(kontext);
        QAction* einfuegen = kontext->findChild<QAction*>("edit-paste");
        QVERIFY(einfuegen);
        einfuegen->trigger();
        kontext->close();
        QCOMPARE(feld("LabEdiUebIBAN")->text(), kIBAN);

        feld("LabEdiUebIBAN")->setText(kIBAN2);
        // The copy button puts the field text into the clipboard unchanged.
        QTest::mouseClick(w<QToolButton>("BtnCopyIBAN"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kIBAN2);

        // The CRLF at the end is dropped when the BIC is pasted.
        QGuiApplication::clipboard()->setText(QStringLiteral("BYLADEM1001\r\n"));
        QTest::mouseClick(w<QToolButton>("BtnPasteBIC"), Qt::LeftButton);
        QCOMPARE(feld("LabEdiUebBIC")->text(), QStringLiteral("BYLADEM1001"));
        QCOMPARE(fokus(), feld("LabEdiUebBIC"));

        // An amount pasted stands as it was copied; taking the record judges it.
        QGuiApplication::clipboard()->setText(QStringLiteral("1.234,50"));
        // Ctrl+V in the amount field inserts the text unchanged, thousands dot included.
        feld("LabEdiUebBetrag")->setFocus();
        QTest::keyClick(feld("LabEdiUebBetrag"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(feld("LabEdiUebBetrag")->text(), QStringLiteral("1.234,50"));
    }

    void neuUndCsvOeffnenBeendenDasEditieren()
    {
        datensatz("Anna", kIBAN, "7", "Lohn A");
        datensatz("Bert", kIBAN2, "8", "Lohn B");
        // Row 2, Bert, is being edited when the CSV is opened.
        klickZelle(2, 0);
        menue("PopDatChange");

        // A list opened from a file replaces the old one: the record under edit is appended, not written
        // over whatever now stands in row 2.
        const QString csv = basis.filePath("liste.csv");
        // A heading line and two records, X and Y, so opening the file gives two rows.
        dateiSchreiben(csv,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "X;DE89370400440532013000;COBADEFFXXX;1,00;0;;a\r\nY;DE02120300000000202051;;2,00;0;;b\r\n");
        // Ja to the discard question, then the CSV path for the open dialog.
        dialoge.antworte(true); // discard the typed records
        dialoge.antworte(csv);
        w<QAction>("PopSCVoeffnen")->trigger();
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        // Opening ends edit mode but leaves Bert's values in the fields, so taking appends them as
        // row 3 after X and Y.
        QCOMPARE(feld("LabEdiUebEmpf")->text(), QStringLiteral("Bert"));
        uebernehmen();
        QCOMPARE(zeilen(), 3);
        QCOMPARE(zelle(2, 0), QStringLiteral("Y"));
        QCOMPARE(zelle(3, 0), QStringLiteral("Bert"));

        // "new" (the changed list given up): fields emptied, code "kein Code", ID "0", edit mode over.
        klickZelle(1, 0);
        menue("PopDatChange");
        dialoge.antworte(true);
        w<QToolButton>("BtnNeu")->click();
        for (const char* name :
             {"LabEdiUebEmpf", "LabEdiUebIBAN", "LabEdiUebBIC", "LabEdiUebBetrag", "LabEdiUebVerwZweck"})
            QCOMPARE(feld(name)->text(), QString());
        QCOMPARE(feld("LEdiUebID")->text(), QStringLiteral("0"));
        QCOMPARE(w<QComboBox>("ComboUebPurpCode")->currentText(), QStringLiteral("kein Code"));
        QVERIFY(!w<QPushButton>("BtnEditAbbruch")->isVisible());
        QVERIFY(w<QAction>("PopDatChange")->isEnabled());
        // After Neu, the next record starts a new list of one.
        datensatz("Neu", kIBAN, "1", "z");
        QCOMPARE(zeilen(), 1);
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));
    }

    void csvOeffnenFragtUndLaesstBeiFehlernAllesStehen()
    {
        datensatz("Anna", kIBAN, "7", "Lohn A");
        const QString csv = basis.filePath("ohne-kopf.csv");
        // UTF-8 as a spreadsheet writes it, no heading, a blank line at the end.
        dateiSchreiben(csv,
                       "Zo\xc3\xab;DE02120300000000202051;BYLADEM1001;1.000,00;0;;a\r\n"
                       "Y;DE89370400440532013000;;2,50;0;;b\r\n;;;;;;\r\n");
        // Heading text of column s, showing whether the file's first line became the heading.
        auto kopf = [&](int s) { return grid()->model()->headerData(s, Qt::Horizontal).toString(); };

        // Nein to discarding the typed record: no file dialog, nothing changes.
        dialoge.antworte(false);
        menue("PopSCVoeffnen");
        QCOMPARE(dialoge.texte(), QStringList{"Die Überweisungsliste wurde geändert. Änderungen speichern?"});
        QCOMPARE(zeilen(), 1);
        QCOMPARE(zelle(1, 0), QStringLiteral("Anna"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));

        // Ja; the first line holds a record, and Ja takes it as one under the usual headings.
        dialoge.leeren();
        // Three answers in order: Ja to discarding, the path, and Ja to reading the first line as
        // a record.
        dialoge.antworte(true);
        dialoge.antworte(csv);
        dialoge.antworte(true);
        menue("PopSCVoeffnen");
        // Two questions: discarding, and the heading question, which quotes the first line's name,
        // IBAN and amount.
        QCOMPARE(dialoge.texte("frage").size(), 2);
        QVERIFY(dialoge.texte("frage")[1].startsWith("Die erste Zeile der Datei " + csv
                                                     + " sieht nicht wie eine "
                                                       "Überschrift aus, sondern wie ein Datensatz: „Zoë“, IBAN "
                                                       "DE02120300000000202051, Betrag 1.000,00."));
        // The empty line ';;;;;;' is not counted, leaving two records, Zoë and Y, with the total
        // 1.000,00 + 2,50 = 1.002,50 under the usual headings.
        QCOMPARE(zeilen(), 2);
        QCOMPARE(kopf(0), QStringLiteral("Empfänger"));
        QCOMPARE(zelle(1, 0), QStringLiteral("Zoë"));
        QCOMPARE(zelle(1, 1), QStringLiteral("DE02 1203 0000 0000 2020 51"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 2"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 1.002,50"));

        // Opened and unchanged since: no discard question. Nein keeps the line as the heading.
        dialoge.leeren();
        // The list was opened and not changed since, so only the path and the heading question are
        // asked. Nein makes the first line the heading, leaving Y alone with 2,50.
        dialoge.antworte(csv);
        dialoge.antworte(false);
        menue("PopSCVoeffnen");
        QCOMPARE(dialoge.texte("frage").size(), 1);
        QCOMPARE(kopf(0), QStringLiteral("Zoë"));
        QCOMPARE(zeilen(), 1);
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 2,50"));

        // A refused file: its message, and the list, its heading, count and total as they were.
        const QString falsch = basis.filePath("punkt.csv");
        // '12.50' with a dot is not a German amount, so the whole file is refused.
        dateiSchreiben(falsch, "Name;IBAN;BIC;Betrag\r\nA;DE89370400440532013000;;12.50\r\n");
        dialoge.leeren();
        dialoge.antworte(falsch);
        menue("PopSCVoeffnen");
        QCOMPARE(fehler(),
                 QStringList{"Die Datei " + falsch
                             + " wurde nicht geöffnet: 1 Zeile ohne gültigen Betrag.\n"
                               "Zeile 2: '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)|0"});
        // Heading, row, count and total stay those of the previously opened file.
        QCOMPARE(kopf(0), QStringLiteral("Zoë"));
        QCOMPARE(zelle(1, 0), QStringLiteral("Y"));
        QCOMPARE(status(0), QStringLiteral("Anzahl Datensätze: 1"));
        QCOMPARE(status(1), QStringLiteral("Summe Betrag: 2,50"));
    }

    void langeImportierteIBANBleibtBeimEditierenGanz()
    {
        const QString csv = basis.filePath("fremd.csv");
        // A foreign IBAN of 27 characters and a name longer than the field allows for typing.
        const QByteArray name(80, 'N');
        // A heading line plus one record whose IBAN has 27 characters, five more than a German
        // one.
        dateiSchreiben(csv,
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n" + name
                           + ";FR7630006000011234567890189;AGRIFRPPXXX;5,00;0;;a\r\n");
        dialoge.antworte(csv);
        w<QAction>("PopSCVoeffnen")->trigger();
        klickZelle(1, 0);
        menue("PopDatChange");
        // Editing loads the whole IBAN into the field.
        QCOMPARE(feld("LabEdiUebIBAN")->text(), QStringLiteral("FR7630006000011234567890189"));
        uebernehmen();
        // Taken back, the IBAN is grouped by four: 27 characters give six full groups and a last
        // one of three. The cell keeps the whole 80-character name.
        QCOMPARE(zelle(1, 1), QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
        QCOMPARE(zelle(1, 0), QString::fromLatin1(name));
        QCOMPARE(feld("LabEdiUebIBAN")->maxLength(), 42); // typing is limited again
    }
};

// Creates the application object the widgets need and runs each private slot as a test, with init
// before it and cleanup after it.
QTEST_MAIN(DateneingabeTest)
#include "DateneingabeTest.moc"
