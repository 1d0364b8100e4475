#include "app/FormularGrenzen.h"
#include "GuiTest.h"
#include "app/HauptFenster.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "stores/SpeicherTabellen.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Every form takes its fields' limits from the one table: walked field by field over the whole main window.
class FormularGrenzenTest : public QObject {
    Q_OBJECT

private slots:
    void jedesFeldHatDieGrenzeDerTabelle()
    {
        QTemporaryDir basis;
        const QString optionen = basis.filePath("Optionen");
        const QString arbeit = basis.filePath("Daten");
        QDir().mkpath(optionen);
        QDir().mkpath(arbeit);
        kleineBLZDatenbank(arbeit);
        dateiSchreiben(optionen + "/VELDRA.ini", "[Allgemein]\r\nPfad=" + inWin1252(arbeit) + "\r\n");
        SkriptDialoge dialoge;
        HauptFenster fenster(dialoge, optionen);
        fenster.show();

        // Each field of the table is on a form, with the table's limit.
        for (const FormularFeld& f : kFormularFelder)
            QCOMPARE(w<QLineEdit>(fenster, f.objektName)->maxLength(), f.grenze);

        // No other field brings a limit of its own (a .ui file or the code setting one beside the table).
        const auto inTabelle = [](const QString& name) {
            for (const FormularFeld& f : kFormularFelder)
                if (name == QLatin1String(f.objektName))
                    return true;
            return false;
        };
        int andere = 0;
        for (QLineEdit* feld : fenster.findChildren<QLineEdit*>()) {
            if (qobject_cast<QComboBox*>(feld->parentWidget()) || qobject_cast<QAbstractSpinBox*>(feld->parentWidget()))
                continue;
            // A field with an input mask (the execution date) has the mask's length: its shape, not a limit.
            if (inTabelle(feld->objectName()) || !feld->inputMask().isEmpty())
                continue;
            ++andere;
            QVERIFY2(feld->maxLength() == QLineEdit().maxLength(), qPrintable(feld->objectName()));
        }
        QVERIFY(andere > 0); // the amount field, at least

        // What a form takes, its store keeps; only the IBAN is kept shorter (without the blanks of the groups).
        const auto breite = [](const TabellenDefinition& t, const char* feld) {
            for (const FeldDefinition& f : t.felder)
                if (f.name == QLatin1String(feld))
                    return f.breite;
            qFatal("Feld %s fehlt", feld);
            return 0;
        };
        const auto grenze = [&](const char* name) { return w<QLineEdit>(fenster, name)->maxLength(); };
        const TabellenDefinition auftr = Tabellen::ClDataSetAuftr(), empf = Tabellen::ClDataSetEmpf();
        QCOMPARE(breite(auftr, "Name"), grenze("LEdiAuftrAuftrgeber"));
        QCOMPARE(breite(auftr, "Ort"), grenze("LEdiAuftrOrt"));
        QCOMPARE(breite(auftr, "BIC"), grenze("LEdiAuftrBIC"));
        QCOMPARE(breite(auftr, "GlaubID"), grenze("LabEdiAuftrGlaubID"));
        QCOMPARE(breite(empf, "Name"), grenze("LabEdiUebEmpf"));
        QCOMPARE(breite(empf, "BIC"), grenze("LabEdiUebBIC"));
        QCOMPARE(breite(empf, "VerwZweck"), grenze("LabEdiUebVerwZweck"));
        QVERIFY(breite(empf, "IBAN") < grenze("LabEdiUebIBAN"));
        QVERIFY(breite(auftr, "IBAN") < grenze("LEdiAuftrIBAN"));
    }
};

QTEST_MAIN(FormularGrenzenTest)
#include "FormularGrenzenTest.moc"
