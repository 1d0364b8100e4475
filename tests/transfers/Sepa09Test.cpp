#include "platform/TextDatei.h"
#include "tests/GtestQt.h"
#include "tests/transfers/SepaTestDaten.h"
#include "transfers/SepaErstellen.h"
#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchema.h"
#include "transfers/SepaSchreiber.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSchema09 = QStringLiteral(VELDRA_QUELLEN "/transfers/schema/pain.001.001.09.xsd");

UeberweisungsListe liste09(const std::vector<QStringList>& saetze)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QStringList& s : saetze)
        l.anhaengen({s[0], s[1], s[2], s[3], "0", s[4], s[5]});
    return l;
}

AuftraggeberDaten auftraggeber09()
{
    AuftraggeberDaten a = auftraggeber();
    a.format = SepaFormat::Pain00100109;
    return a;
}

// Valid for the program's own check and, where installed, for xmllint against the shipped schema.
void gueltig09(const QByteArray& datei)
{
    for (const SepaBefund& b : schemaPruefen(datei, SepaFormat::Pain00100109))
        ADD_FAILURE() << b.zeile().toStdString();
    if (system("command -v xmllint >/dev/null 2>&1") == 0) {
        QTemporaryDir dir;
        dateiSchreiben(dir.filePath("x.xml"), datei);
        const QString befehl
            = QStringLiteral("xmllint --noout --schema '%1' '%2' 2>/dev/null").arg(kSchema09, dir.filePath("x.xml"));
        EXPECT_EQ(system(befehl.toLocal8Bit().constData()), 0);
    }
}

} // namespace

TEST(Sepa09, VollstaendigeDatenGoldenUndGueltig)
{
    UeberweisungsListe l
        = liste09({{"Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50", "", "Gehalt Januar"},
                   {"Max Mustermann", "DE02120300000000202051", "BYLADEM1001", "0,05", "PENS", "Rente"}});
    AuftraggeberDaten a = auftraggeber09();
    a.purposeText = QStringLiteral("SALA (Löhne und Gehälter)");
    const QByteArray datei = gespeichert(l, a);
    vergleicheMitGolden(datei, "09-vollstaendig.xml");
    gueltig09(datei);
    EXPECT_TRUE(datei.contains("<ReqdExctnDt>\r\n       <Dt>2024-02-02</Dt>"));
    EXPECT_EQ(datei.count("<CtrlSum>1234.55</CtrlSum>"), 2); // group header and payment block
    EXPECT_TRUE(datei.contains("<BICFI>COBADEFFXXX</BICFI>"));
    EXPECT_FALSE(datei.contains("<BIC>"));
    // The old format stays as it was: the same data in 002.03 has no BICFI.
    a.format = SepaFormat::Pain00100203;
    EXPECT_FALSE(gespeichert(l, a).contains("BICFI"));
}

TEST(Sepa09, NurIbanUmlauteUndLangeNamen)
{
    // 70 characters with umlauts: cut back to 70 after they became two letters each.
    const QString lang
        = QStringLiteral("Ärztekammer Nordrhein Versorgungswerk für Ärztinnen und Ärzte Düsseldorf").left(70);
    UeberweisungsListe l = liste09({{"Müller & Söhne", "DE89370400440532013000", "", "7", "", "Lohn & Gehalt 01/2024"},
                                    {lang, "DE02 1203 0000 0000 2020 51", "BYLADEM1001", "12.345.678,90", "SALA",
                                     QString("Lohn ü ").repeated(20)}});
    AuftraggeberDaten a = auftraggeber09();
    a.bic.clear(); // IBAN-only for the originator too
    a.name = lang;
    const QByteArray datei = gespeichert(l, a);
    vergleicheMitGolden(datei, "09-nur-iban.xml");
    gueltig09(datei);
    EXPECT_EQ(datei.count("<CdtrAgt>"), 1); // only the record with a BIC names its bank
    EXPECT_TRUE(datei.contains("<Othr>\r\n           <Id>NOTPROVIDED</Id>"));
    EXPECT_TRUE(datei.contains("<Nm>Mueller &amp; Soehne</Nm>"));
    EXPECT_TRUE(datei.contains("<Ustrd>Lohn &amp; Gehalt 01/2024</Ustrd>"));
    EXPECT_TRUE(datei.contains("<Nm>AErztekammer Nordrhein Versorgungswerk fuer AErztinnen und AErzte Dues</Nm>"));
    // The rules take a missing BIC in this format, and only in this one.
    EXPECT_TRUE(sepaBefunde(l, a, nullptr).isEmpty());
    a.format = SepaFormat::Pain00100203;
    const QList<SepaBefund> alt = sepaBefunde(l, a, nullptr);
    ASSERT_EQ(alt.size(), 2);
    EXPECT_EQ(alt[0].zeile(), "Auftraggeber: BIC fehlt");
    EXPECT_EQ(alt[1].zeile(), "Datensatz 1 (Müller & Söhne): BIC fehlt");
}

TEST(Sepa09, RegelnGeltenWieImAltenFormat)
{
    // A BIC that is given must still be one; the finding names record and field as in the old format.
    UeberweisungsListe l = liste09({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "Lohn"},
                                    {"B", "DE89370400440532013000", "cobadeff", "2,00", "", "Lohn"}});
    AuftraggeberDaten a = auftraggeber09();
    SpeicherXmlAnsicht ansicht;
    const QList<SepaBefund> befunde = sepaErstellenUndPruefen(l, a, ansicht, nullptr, kJetzt);
    ASSERT_EQ(befunde.size(), 1);
    EXPECT_EQ(befunde[0].zeile(), "Datensatz 2 (B): BIC cobadeff enthält Kleinbuchstaben");
}

TEST(Sepa09, FormatNamen)
{
    EXPECT_EQ(sepaFormatAusText("pain.001.001.09"), SepaFormat::Pain00100109);
    EXPECT_EQ(sepaFormatAusText("pain.001.001.09 (DK, ab November 2023)"), SepaFormat::Pain00100109);
    EXPECT_EQ(sepaFormatAusText("pain.001.002.03"), SepaFormat::Pain00100203);
    EXPECT_FALSE(sepaFormatAusText("pain.001.003.03"));
    EXPECT_FALSE(sepaFormatAusText(""));
}

// Before the file is written: a date the bank cannot execute is named with the next working day offered, and
// doubled payments are named in one question; No to that question writes nothing.
TEST(SepaErstellenFragen, AusfuehrungsdatumUndDuplikate)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath("lohn.xml");
    QString letzter;
    SpeicherXmlAnsicht ansicht;
    UeberweisungsListe l
        = liste09({{"Erika Mustermann", "DE89370400440532013000", "COBADEFFXXX", "1.234,50", "", "Gehalt"},
                   {"Max", "DE02120300000000202051", "BYLADEM1001", "5,00", "", "Lohn"},
                   {"Erika Mustermann", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "1.234,50", "", "Gehalt"}});
    const QDateTime jetzt(QDate(2026, 12, 16), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    AuftraggeberDaten a = auftraggeber09();
    a.ausfuehrungsDatum = QStringLiteral("25.12.2026");

    SkriptDialoge dialoge;
    dialoge.antworte(true); // move the date
    dialoge.antworte(false); // not with the doubled payment
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, nullptr, jetzt), "");
    EXPECT_EQ(dialoge.texte("frage"),
              (QStringList{"Der 25.12.2026 ist kein Bankarbeitstag. Auf Montag, 28.12.2026 verschieben?",
                           "Datensätze 1 und 3 sind gleich (Erika Mustermann, 1.234,50). Trotzdem erstellen?"}));
    EXPECT_EQ(a.ausfuehrungsDatum, "28.12.2026");
    EXPECT_TRUE(ansicht.text().isEmpty());
    EXPECT_TRUE(dialoge.texte("speichern").isEmpty());

    // No keeps the date; Yes to the duplicates writes the file with it.
    dialoge = SkriptDialoge();
    a.ausfuehrungsDatum = QStringLiteral("01.05.2026");
    dialoge.antworte(false);
    dialoge.antworte(true);
    dialoge.antworte(ziel);
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, nullptr, jetzt), ziel);
    EXPECT_EQ(dialoge.texte("frage")[0],
              "Der 01.05.2026 liegt in der Vergangenheit. Auf Mittwoch, 16.12.2026 verschieben?");
    EXPECT_TRUE(dateiLesen(ziel).contains("<Dt>2026-05-01</Dt>"));

    // A good date and a list without doubles ask nothing.
    dialoge = SkriptDialoge();
    l.tabelle.setzeZelle(UeberweisungsListe::Verwendungszweck, 3, QStringLiteral("Gehalt Nachzahlung"));
    a.ausfuehrungsDatum = QStringLiteral("16.12.2026");
    dialoge.antworte(ziel);
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, nullptr, jetzt), ziel);
    EXPECT_TRUE(dialoge.texte("frage").isEmpty());
}
