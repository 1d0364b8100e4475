/*
 * Drives the main window through its recipient, originator and bank code pages as a user would,
 * restarting windows on one temporary working directory to check what the stores keep. init gives
 * each test a fresh directory and settings file and clears the dialog script. starten builds,
 * shows and activates a window, then clears the dialogs raised during startup, so each test sees
 * only what its own steps produced. The helpers type text key by key, press Return, read field
 * text and double-click grid rows. Inner scopes destroy the first window before files are checked
 * and a second window is started.
 */
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "bankcodes/BLZImport.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The recipient and originator stores, the bank code search and the favourites, driven through the window as a
// clerk would, across restarts on the same working directory.
class DatenbankenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // One script serves all windows of a test; init and starten clear it, so the checks see only
    // the dialogs raised by the steps since then.
    SkriptDialoge dialoge;

    QString pfad(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }

    // Activation is awaited because several checks test focus; clearing the dialogs afterwards
    // drops whatever the start itself raised.
    std::unique_ptr<HauptFenster> starten()
    {
        auto f = std::make_unique<HauptFenster>(dialoge, dir->path());
        f->show();
        f->activateWindow();
        [[maybe_unused]] const bool aktiv = QTest::qWaitForWindowActive(f.get());
        dialoge.leeren();
        return f;
    }

    static void seite(HauptFenster& f, int nummer) { w<QTabWidget>(f, "PageControl1")->setCurrentIndex(nummer); }
    static int seite(HauptFenster& f) { return w<QTabWidget>(f, "PageControl1")->currentIndex(); }

    // The field is cleared and focused first, so the text replaces what was there and every key
    // passes through the field's own filtering: for example, "x8" typed into a digits-only field
    // leaves "8".
    static void tippen(HauptFenster& f, const char* feld, const QString& text)
    {
        auto* e = w<QLineEdit>(f, feld);
        e->clear();
        e->setFocus();
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(e, char(c.unicode()));
            } else { // QTest types ASCII only; an umlaut arrives as its text
                // A key event with key code 0 and the character as its text, sent straight to the
                // field, so the line edit inserts it; "Köln" goes as K by keyClick, ö by this
                // event, then l and n.
                QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e, &druck);
            }
        }
    }
    // Return after the text is what makes the search and filter fields act.
    static void enter(HauptFenster& f, const char* feld, const QString& text)
    {
        tippen(f, feld, text);
        QTest::keyClick(w<QLineEdit>(f, feld), Qt::Key_Return);
    }
    static QString text(HauptFenster& f, const char* feld) { return w<QLineEdit>(f, feld)->text(); }

    static void doppelklick(QTableView* grid, int zeile)
    {
        QCoreApplication::processEvents(); // the page just shown lays its grid out
        // The click goes to the centre of the cell in column 1 of the given row.
        const QRect r = grid->visualRect(grid->model()->index(zeile, 1));
        // A real double click: the first click, then the second, which the system reports as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    // Runs before each test function. Replacing the unique_ptr destroys the previous QTemporaryDir
    // and its contents, so no test sees another's stores.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        dateiSchreiben(pfad("VELDRA.ini"), "[Allgemein]\r\nPfad=" + inWin1252(dir->path()) + "\r\n");
        dialoge.leeren();
    }

    void auftraggeberSpeichernUndNachNeustartUebernehmen()
    {
        {
            auto f = starten();
            seite(*f, HauptFenster::kSeiteAuftraggeber);
            QVERIFY(!w<QLineEdit>(*f, "EdiAuftrFilter")->isEnabled()); // nothing stored yet
            tippen(*f, "LEdiAuftrAuftrgeber", "Muster GmbH");
            // With only the name filled in, saving is refused with an error and help context 1053,
            // and the store stays empty.
            QTest::mouseClick(w<QToolButton>(*f, "BtnAuftrSpeich"), Qt::LeftButton);
            QCOMPARE(dialoge.texte("fehler"), QStringList{"Auftraggeberdaten sind unvollständig"});
            QCOMPARE(dialoge.protokoll().back().hilfeKontext, 1053);

            tippen(*f, "LEdiAuftrOrt", "Köln");
            tippen(*f, "LEdiAuftrIBAN", "DE89 3704 0044 0532 0130 00");
            tippen(*f, "LEdiAuftrBIC", "COBADEFFXXX");
            tippen(*f, "LEdiAuftrID", "7");
            tippen(*f, "LabEdiAuftrGlaubID", "DE98ZZZ09999999999");
            dialoge.leeren();
            QTest::mouseClick(w<QToolButton>(*f, "BtnAuftrSpeich"), Qt::LeftButton);
            // A complete record saves without any dialog, gives the grid its first row and enables
            // the filter field.
            QVERIFY(dialoge.protokoll().empty());
            QCOMPARE(w<QTableView>(*f, "DBGridAuftrDB")->model()->rowCount(), 1);
            QVERIFY(w<QLineEdit>(*f, "EdiAuftrFilter")->isEnabled());
            // Closing ends the window inside the scope; the store file is checked only after the
            // window is destroyed.
            f->close();
        }
        QVERIFY(QFile::exists(pfad("VELDRA_AuftrDB.bin")));

        // The next start shows the last originator; "Neu" empties the fields, the store brings it back.
        auto f = starten();
        seite(*f, HauptFenster::kSeiteAuftraggeber);
        QCOMPARE(text(*f, "LEdiAuftrAuftrgeber"), QStringLiteral("Muster GmbH"));
        QTest::mouseClick(w<QToolButton>(*f, "BtnNeu"), Qt::LeftButton);
        QCOMPARE(text(*f, "LEdiAuftrAuftrgeber"), QString());
        // Row 0 holds the stored originator; the IBAN, typed with spaces, comes back without them.
        doppelklick(w<QTableView>(*f, "DBGridAuftrDB"), 0);
        QCOMPARE(text(*f, "LEdiAuftrAuftrgeber"), QStringLiteral("Muster GmbH"));
        QCOMPARE(text(*f, "LEdiAuftrOrt"), QStringLiteral("Köln"));
        QCOMPARE(text(*f, "LEdiAuftrIBAN"), QStringLiteral("DE89370400440532013000"));
        QCOMPARE(text(*f, "LEdiAuftrID"), QStringLiteral("7"));
        QCOMPARE(text(*f, "LabEdiAuftrGlaubID"), QStringLiteral("DE98ZZZ09999999999"));

        // The filter field takes digits only; Enter filters, the yellow panel removes it.
        auto* panel = w<QPushButton>(*f, "PnlAuftrDelFilter");
        QCOMPARE(panel->text(), QStringLiteral("ungefiltert"));
        QVERIFY(!panel->isEnabled());
        // The field keeps "8" from "x8"; the only stored originator has ID 7, so the grid shows 0
        // rows.
        enter(*f, "EdiAuftrFilter", "x8");
        QCOMPARE(text(*f, "EdiAuftrFilter"), QStringLiteral("8"));
        QCOMPARE(w<QTableView>(*f, "DBGridAuftrDB")->model()->rowCount(), 0);
        QCOMPARE(panel->text(), QStringLiteral("Filter löschen"));
        QVERIFY(panel->isEnabled());
        QVERIFY(panel->styleSheet().contains("yellow"));
        // Clicking the panel removes the filter, restores its caption and brings the one row back.
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(panel->text(), QStringLiteral("ungefiltert"));
        QCOMPARE(w<QTableView>(*f, "DBGridAuftrDB")->model()->rowCount(), 1);

        // Sorting from the grid's menu, with its check mark.
        QVERIFY(w<QAction>(*f, "PopAuftrIDSort")->isChecked());
        w<QAction>(*f, "PopAuftrNameSort")->trigger();
        QCOMPARE(f->datenbestand().auftr.sortierung(), QStringList{"Name"});
        QVERIFY(w<QAction>(*f, "PopAuftrNameSort")->isChecked());
        QVERIFY(!w<QAction>(*f, "PopAuftrIDSort")->isChecked());
    }

    void empfaengerListeSpeichernFilternUndMitIDVerwenden()
    {
        // Anna and Carl share ID 1 and an IBAN, and Bert has ID 2; amounts use a comma for
        // decimals and a dot for thousands.
        dateiSchreiben(pfad("liste.csv"),
                       "Empf\xe4nger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"
                       "Anna;DE89 3704 0044 0532 0130 00;COBADEFFXXX;1.000,00;1;SALA;Lohn\r\n"
                       "Bert;DE02 1203 0000 0000 2020 51;BYLADEM1001;2,50;2;;Rest\r\n"
                       "Carl;DE89 3704 0044 0532 0130 00;COBADEFFXXX;3,00;1;;x\r\n");
        {
            auto f = starten();
            // Without recipients the recipient page offers no search and nothing to use.
            QVERIFY(w<QGroupBox>(*f, "GrpEmpfDatSearch")->isHidden());
            QVERIFY(!w<QGroupBox>(*f, "RadGrEmpfSort")->isEnabled());
            QVERIFY(!w<QPushButton>(*f, "BtnEmpfDBUseAll")->isEnabled());
            // With an empty store, the search button only informs and the window stays on the
            // transfers page.
            QTest::mouseClick(w<QToolButton>(*f, "BtnEmpfSuch"), Qt::LeftButton);
            QCOMPARE(dialoge.texte("information"), QStringList{"Die Empfängerdatenbank enthält noch keine Daten"});
            QCOMPARE(seite(*f), HauptFenster::kSeiteUeberweisungen);

            dialoge.antworte(pfad("liste.csv"));
            w<QAction>(*f, "PopSCVoeffnen")->trigger();
            QCOMPARE(f->ueberweisungen().anzahl(), 3);
            auto* alleSpeichern = w<QAction>(*f, "PopAlleEmpfSpeich");
            emit w<QTableView>(*f, "GridUebDaten")
                ->customContextMenuRequested({5, 5}); // the menu brings itself up to date
            // Any popup the signal opened is closed, and the main window is activated again so the
            // following checks reach it.
            if (QWidget* menue = QApplication::activePopupWidget())
                menue->close();
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.get()));
            QVERIFY(alleSpeichern->isEnabled());
            // All three rows go into the store, and status field 3 reports the count.
            alleSpeichern->trigger();
            QCOMPARE(f->datenbestand().empf.anzahl(), 3);
            QCOMPARE(f->ueberweisungen().statusFeld(3), QStringLiteral("3 Empfänger gespeichert"));
            // The marked order is the one the store shows.
            QCOMPARE(f->datenbestand().empf.sortierung(), QStringList{"ID"});
            QVERIFY(w<QRadioButton>(*f, "RadEmpfSortID")->isChecked());
            QVERIFY(!w<QGroupBox>(*f, "GrpEmpfDatSearch")->isHidden());
            QVERIFY(w<QPushButton>(*f, "BtnEmpfDBUseAll")->isEnabled());

            // With recipients stored, the same button now switches to the recipient page.
            QTest::mouseClick(w<QToolButton>(*f, "BtnEmpfSuch"), Qt::LeftButton);
            QCOMPARE(seite(*f), HauptFenster::kSeiteEmpfaenger);

            // Filter ID 1, then "Alle Einträge mit ID... verwenden" with that ID into an empty list.
            auto* grid = w<QTableView>(*f, "DBGridEmpf");
            // ID filter 1 keeps Anna and Carl, 2 of the 3 rows.
            enter(*f, "EdiEmpfFilter", "1");
            QCOMPARE(grid->model()->rowCount(), 2);
            QCOMPARE(w<QPushButton>(*f, "PnlEmpfDelFilter")->text(), QStringLiteral("Filter löschen"));
            // "Neu" empties the transfer list, so taking over by ID starts from 0 transfers.
            QTest::mouseClick(w<QToolButton>(*f, "BtnNeu"), Qt::LeftButton);
            QCOMPARE(f->ueberweisungen().anzahl(), 0);
            dialoge.leeren();
            // "1" is queued as the answer to the ID prompt whose text is checked below.
            dialoge.antworte(QStringLiteral("1"));
            QTest::mouseClick(w<QPushButton>(*f, "BtnEmpfDBUseID"), Qt::LeftButton);
            QCOMPARE(dialoge.protokoll().front().text, QStringLiteral("hier ID eingeben:"));
            QCOMPARE(f->ueberweisungen().anzahl(), 2);
            // zelle takes column then row, with records counted from row 1; the IBAN keeps the
            // spaces it had in the CSV.
            QCOMPARE(f->ueberweisungen().tabelle.zelle(0, 1), QStringLiteral("Anna"));
            QCOMPARE(f->ueberweisungen().tabelle.zelle(1, 1), QStringLiteral("DE89 3704 0044 0532 0130 00"));
            QCOMPARE(f->ueberweisungen().tabelle.zelle(0, 2), QStringLiteral("Carl"));
            QCOMPARE(f->ueberweisungen().statusFeld(0), QStringLiteral("Anzahl Datensätze: 2"));
            QCOMPARE(f->ueberweisungen().statusFeld(3),
                     QStringLiteral("2 Empfänger in die Überweisungsliste übernommen"));
            QCOMPARE(seite(*f), HauptFenster::kSeiteUeberweisungen);

            // The search lands by name; a double click fills the entry fields.
            seite(*f, HauptFenster::kSeiteEmpfaenger);
            // The filter is cleared so that the name search sees all three records.
            QTest::mouseClick(w<QPushButton>(*f, "PnlEmpfDelFilter"), Qt::LeftButton);
            QCOMPARE(grid->model()->rowCount(), 3);
            // Searching "be" switches the order to name, empties the search field and makes Bert
            // current, so case is ignored.
            enter(*f, "LEdiEmpfSearch", "be");
            QVERIFY(w<QRadioButton>(*f, "RadEmpfSortName")->isChecked());
            QCOMPARE(text(*f, "LEdiEmpfSearch"), QString());
            QCOMPARE(f->datenbestand().empf.text(u"Name"), QStringLiteral("Bert"));
            // The double click goes to the store's current row, wherever the grid shows that row.
            doppelklick(grid, f->datenbestand().empf.aktuelleZeile());
            QCOMPARE(seite(*f), HauptFenster::kSeiteUeberweisungen);
            QCOMPARE(text(*f, "LabEdiUebEmpf"), QStringLiteral("Bert"));
            // Bert's 2,50 is filled in with the comma, and focus lands on the amount field.
            QCOMPARE(text(*f, "LabEdiUebBetrag"), QStringLiteral("2,50"));
            QCOMPARE(text(*f, "LEdiUebID"), QStringLiteral("2"));
            QVERIFY(w<QLineEdit>(*f, "LabEdiUebBetrag")->hasFocus());

            // Deleting all under a filter says how many go.
            seite(*f, HauptFenster::kSeiteEmpfaenger);
            // Filter ID 2 shows Bert and hides the other 2; deleting all still removes all 3, as
            // the question states.
            enter(*f, "EdiEmpfFilter", "2");
            dialoge.leeren();
            dialoge.antworte(true);
            QTest::mouseClick(w<QPushButton>(*f, "BtnEmpfDelAll"), Qt::LeftButton);
            QCOMPARE(dialoge.texte("frage"),
                     QStringList{"Wollen Sie wirklich alle Datensätze löschen?\n"
                                 "Es werden alle 3 Datensätze gelöscht, auch die 2, die der Filter ausblendet."});
            // With the store empty, the search box hides and "use all" is disabled again.
            QCOMPARE(f->datenbestand().empf.anzahlGesamt(), 0);
            QVERIFY(w<QGroupBox>(*f, "GrpEmpfDatSearch")->isHidden());
            QVERIFY(!w<QPushButton>(*f, "BtnEmpfDBUseAll")->isEnabled());

            // Stored again, the store is there again.
            seite(*f, HauptFenster::kSeiteUeberweisungen);
            // The transfer list still holds Anna and Carl, so storing all brings the count back to
            // 2.
            w<QAction>(*f, "PopAlleEmpfSpeich")->trigger();
            QCOMPARE(f->datenbestand().empf.anzahlGesamt(), 2);
            QVERIFY(!w<QGroupBox>(*f, "GrpEmpfDatSearch")->isHidden());
            dialoge.antworte(true); // the list changed: let it go
            f->close();
        }
        // After a restart the store keeps the order the search chose, and the choice marked is that one.
        auto f = starten();
        QCOMPARE(f->datenbestand().empf.anzahl(), 2);
        QCOMPARE(w<QTableView>(*f, "DBGridEmpf")->model()->rowCount(), 2);
        QCOMPARE(f->datenbestand().empf.sortierung(), QStringList{"Name"});
        QVERIFY(w<QRadioButton>(*f, "RadEmpfSortName")->isChecked());
    }

    void empfaengerImGridBearbeiten()
    {
        // Nothing is stored beforehand, so the store starts empty and the save button is disabled
        // until an insert begins.
        auto f = starten();
        seite(*f, HauptFenster::kSeiteEmpfaenger);
        auto* grid = w<QTableView>(*f, "DBGridEmpf");
        Tabelle& empf = f->datenbestand().empf;
        QVERIFY(!w<QToolButton>(*f, "DBNavEmpfSpeichern")->isEnabled());

        // Insert, type cell by cell, post.
        QTest::mouseClick(w<QToolButton>(*f, "DBNavEmpfEinfuegen"), Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(w<QToolButton>(*f, "DBNavEmpfSpeichern")->isEnabled());
        // Edits a cell of the last grid row: the editor is opened, its text replaced and confirmed
        // with Return, then events are processed so the value reaches the record.
        const auto zelle = [&](int spalte, const QString& wert) {
            const QModelIndex index = grid->model()->index(grid->model()->rowCount() - 1, spalte);
            grid->setCurrentIndex(index);
            grid->edit(index);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, wert);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor closes and hands its text over queued
        };
        // The reads below show what the columns hold: "4" becomes ID 4, "Dora" the name, and
        // "12,50" the amount.
        zelle(0, "4");
        zelle(1, "Dora");
        zelle(2, "DE89370400440532013000");
        zelle(4, "12,50");
        QCOMPARE(empf.anzahlGesamt(), 0); // not yet posted
        QTest::mouseClick(w<QToolButton>(*f, "DBNavEmpfSpeichern"), Qt::LeftButton);
        QCOMPARE(empf.anzahlGesamt(), 1);
        QCOMPARE(empf.text(u"Name"), QStringLiteral("Dora"));
        QCOMPARE(empf.ganzzahl(u"ID"), 4);
        QCOMPARE(empf.betrag(u"Betrag").alsBetragsText(), QStringLiteral("12,50"));
        QVERIFY(empf.geaendert());
        QVERIFY(!w<QGroupBox>(*f, "GrpEmpfDatSearch")->isHidden());

        // A cell the field cannot take is refused with its message; the record keeps its value.
        dialoge.leeren();
        // "vier" is no integer, so it raises one error; the navigator's cancel button then drops
        // the edit and ID 4 remains.
        zelle(0, "vier");
        QCOMPARE(dialoge.texte("fehler"), QStringList{"'vier' ist kein gültiger Integerwert"});
        QTest::mouseClick(w<QToolButton>(*f, "DBNavEmpfAbbrechen"), Qt::LeftButton);
        QCOMPARE(empf.ganzzahl(u"ID"), 4);
        dialoge.leeren();
        // "12.50" with a dot is refused too, with exactly one error, and the amount stays 12,50.
        zelle(4, "12.50");
        QCOMPARE(dialoge.texte("fehler").size(), 1);
        QCOMPARE(empf.betrag(u"Betrag").alsBetragsText(), QStringLiteral("12,50"));

        // Deleting asks.
        dialoge.leeren();
        dialoge.antworte(false);
        // A no keeps the record; the second attempt with yes removes it and empties the grid.
        QTest::mouseClick(w<QToolButton>(*f, "DBNavEmpfLoeschen"), Qt::LeftButton);
        QCOMPARE(dialoge.texte("frage"),
                 QStringList{"Datensatz löschen?\n\nDora, DE89370400440532013000"}); // names the record
        QCOMPARE(empf.anzahlGesamt(), 1);
        dialoge.antworte(true);
        QTest::mouseClick(w<QToolButton>(*f, "DBNavEmpfLoeschen"), Qt::LeftButton);
        QCOMPARE(empf.anzahlGesamt(), 0);
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    void bankSuchenUebernehmenUndFavoriten()
    {
        // The directory is imported before the first start, so the window opens with bank codes
        // present.
        BLZVerzeichnis vorher;
        blzImportieren(vorher, QStringLiteral(VELDRA_TESTDATEN "/bankdaten/blz-klein.txt"), dir->path());
        {
            auto f = starten();
            const Tabelle& blz = f->datenbestand().blz.tabelle;
            auto* uebernehmen = w<QAction>(*f, "PopBLZAddToDaten");

            // "..." beside the recipient BIC: search by BIC, take the BIC into the entry field.
            QTest::mouseClick(w<QToolButton>(*f, "BtnEmpfBICsuch"), Qt::LeftButton);
            QCOMPARE(seite(*f), HauptFenster::kSeiteBankleitzahlen);
            QVERIFY(w<QLineEdit>(*f, "LabEdiBICsuch")->hasFocus());
            QCOMPARE(uebernehmen->text(), QStringLiteral("BIC für neuen Datensatz verwenden"));
            // Lowercase input finds COBADEHDXXX, so the BIC search ignores case.
            QTest::keyClicks(w<QLineEdit>(*f, "LabEdiBICsuch"), "cobadeh");
            QTest::keyClick(w<QLineEdit>(*f, "LabEdiBICsuch"), Qt::Key_Return);
            QVERIFY(w<QRadioButton>(*f, "RadBLZSortBIC")->isChecked());
            QCOMPARE(text(*f, "LabEdiBICsuch"), QString());
            QCOMPARE(blz.text(u"BIC"), QStringLiteral("COBADEHDXXX"));
            // The grid's current row follows the table's current record.
            QCOMPARE(w<QTableView>(*f, "DBGridBLZ")->currentIndex().row(), blz.aktuelleZeile());
            const QString kurz = blz.text(u"BezKurz");
            // Taking it over fills the transfer BIC, shows the bank's short name and focuses the
            // amount field.
            uebernehmen->trigger();
            QCOMPARE(seite(*f), HauptFenster::kSeiteUeberweisungen);
            QCOMPARE(text(*f, "LabEdiUebBIC"), QStringLiteral("COBADEHDXXX"));
            QCOMPARE(w<QLabel>(*f, "LabBankKlartext")->text(), kurz);
            QVERIFY(w<QLineEdit>(*f, "LabEdiUebBetrag")->hasFocus());

            // From the originator's "...": only the originator BIC changes.
            seite(*f, HauptFenster::kSeiteAuftraggeber);
            // The caption of the same action changes with the field the search was opened from.
            QTest::mouseClick(w<QToolButton>(*f, "BtnAuftrBICsuch"), Qt::LeftButton);
            QCOMPARE(uebernehmen->text(), QStringLiteral("als Auftraggeber-BIC verwenden"));
            // A bank code search switches the order to bank code; 37040044 gives COBADEFFXXX as
            // the originator BIC, while the transfer BIC stays COBADEHDXXX.
            enter(*f, "LabEdiBLZSuch", "37040044");
            QVERIFY(w<QRadioButton>(*f, "RadBLZSortBLZ")->isChecked());
            uebernehmen->trigger();
            QCOMPARE(seite(*f), HauptFenster::kSeiteAuftraggeber);
            QCOMPARE(text(*f, "LEdiAuftrBIC"), QStringLiteral("COBADEFFXXX"));
            QCOMPARE(text(*f, "LabEdiUebBIC"), QStringLiteral("COBADEHDXXX"));
            QVERIFY(w<QLineEdit>(*f, "LEdiAuftrID")->hasFocus());

            // From the bank code field: found by name, taken by double click.
            seite(*f, HauptFenster::kSeiteUeberweisungen);
            QTest::mouseClick(w<QToolButton>(*f, "BtnUebIBANBLZsuch"), Qt::LeftButton);
            QCOMPARE(uebernehmen->text(), QStringLiteral("BLZ verwenden"));
            // "raiff" lands on 13061088; because the search was opened from the bank code field,
            // the double click takes over the bank code, not the BIC.
            enter(*f, "LabEdiBezSuch", "raiff");
            QVERIFY(w<QRadioButton>(*f, "RadBLZSortBez")->isChecked());
            QCOMPARE(blz.ganzzahl(u"BLZ"), 13061088);
            doppelklick(w<QTableView>(*f, "DBGridBLZ"), blz.aktuelleZeile());
            QCOMPARE(seite(*f), HauptFenster::kSeiteUeberweisungen);
            QCOMPARE(text(*f, "LEdiUebBLZ"), QStringLiteral("13061088"));
            QCOMPARE(w<QLabel>(*f, "LabBkKlartext")->text(), blz.text(u"BezKurz"));
            QVERIFY(w<QLineEdit>(*f, "LEdiUebKtoNr")->hasFocus());

            // The origin is used up: the entry now serves the recipient BIC, under its last caption.
            seite(*f, HauptFenster::kSeiteBankleitzahlen);
            // With focus on the grid, the caption stays "BLZ verwenden".
            w<QTableView>(*f, "DBGridBLZ")->setFocus();
            QCOMPARE(uebernehmen->text(), QStringLiteral("BLZ verwenden"));
            uebernehmen->trigger();
            // The current record is still 13061088, and its BIC GENODEF1HWR goes into the transfer
            // BIC field.
            QCOMPARE(text(*f, "LabEdiUebBIC"), QStringLiteral("GENODEF1HWR"));

            // F1 in a search field opens the help of the page.
            dialoge.leeren();
            QTest::keyClick(w<QLineEdit>(*f, "LabEdiOrtSuch"), Qt::Key_F1);
            QCOMPARE(dialoge.protokoll().back().hilfeKontext, 4002);

            // A bank code search that is no number says so.
            seite(*f, HauptFenster::kSeiteBankleitzahlen);
            dialoge.leeren();
            enter(*f, "LabEdiBLZSuch", "12a");
            QCOMPARE(dialoge.texte("fehler"), QStringList{"'12a' ist kein gültiger Integerwert"});

            // The same bank twice among the favourites.
            w<QAction>(*f, "PopBLZAddToFav")->trigger();
            w<QAction>(*f, "PopBLZAddToFav")->trigger();
            QCOMPARE(w<QTableView>(*f, "DBGridBLZFav")->model()->rowCount(), 2);
            f->close();
        }
        // The favourites file exists once the first window is gone; after the restart both rows
        // return, and the current favourite is 13061088.
        QVERIFY(QFile::exists(pfad("VELDRA_BLZFav.bin")));
        auto f = starten();
        QCOMPARE(w<QTableView>(*f, "DBGridBLZFav")->model()->rowCount(), 2);
        QCOMPARE(f->datenbestand().fav.ganzzahl(u"BLZ"), 13061088);
    }
};

QTEST_MAIN(DatenbankenTest)
#include "DatenbankenTest.moc"
