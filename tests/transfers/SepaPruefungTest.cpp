#include "tests/GtestQt.h"
#include "tests/transfers/SepaTestDaten.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/IbanFormat.h"
#include "transfers/SepaErstellen.h"
#include "transfers/SepaPruefung.h"
#include "transfers/SepaSchema.h"
#include "transfers/SepaSchreiber.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <map>

namespace {

// A bank code directory of three banks; 10010010 knows no BIC.
class TestBank : public SepaBankAuskunft {
public:
    bool geladen() const override { return true; }
    bool blzBekannt(QStringView blz) override { return m_bics.count(blz.toString()) > 0; }
    QString bicZurBlz(QStringView blz) override
    {
        const auto it = m_bics.find(blz.toString());
        return it == m_bics.end() ? QString() : it->second;
    }

private:
    std::map<QString, QString> m_bics{{"37040044", "COBADEFFXXX"}, {"12030000", "BYLADEM1001"}, {"10010010", ""}};
};

UeberweisungsListe liste(const std::vector<QStringList>& saetze)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    l.tabelle.setzeZeilen(int(saetze.size()) + 1);
    for (std::size_t i = 0; i < saetze.size(); ++i)
        l.tabelle.setzeZeile(int(i) + 1, saetze[i]);
    return l;
}

std::string befundTexte(const DatensatzSicht& satz, SepaBankAuskunft* bank)
{
    QStringList texte;
    datensatzPruefen(satz, bank, [&](SepaFeld, const QString& text) { texte.append(text); });
    return texte.join(u'|').toStdString();
}

// Well-formed XML, whatever the schema says.
bool wohlgeformt(const QByteArray& text)
{
    xmlDocPtr d = xmlReadMemory(text.constData(), int(text.size()), "x.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = d != nullptr;
    xmlFreeDoc(d);
    return ok;
}

} // namespace

// What the bank would refuse in a record, one case each; a good record gives nothing.
TEST(SepaPruefung, DatensatzBefunde)
{
    TestBank bank;
    const DatensatzSicht gut{
        u"Erika Mustermann", u"DE89 3704 0044 0532 0130 00", u"COBADEFFXXX", u"1.234,50", u"SALA", u"Gehalt"};
    EXPECT_EQ(befundTexte(gut, &bank), "");
    EXPECT_EQ(befundTexte({u"A", u"GB29NWBK60161331926819", u"NWBKGB2L", u"0,01", u"", u"x"}, &bank), "");

    struct Fall {
        DatensatzSicht satz;
        QString erwartet;
    };
    const QString lang71(71, u'a'), lang141(141, u'x');
    const Fall faelle[] = {
        {{u"", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"", u"x"}, "Empfänger fehlt"},
        {{u"<>\";", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"", u"x"}, "Empfänger fehlt"},
        {{lang71, u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"", u"x"},
         "Empfängername hat 71 Zeichen, erlaubt sind 70"},
        {{u"A", u"", u"COBADEFFXXX", u"1,00", u"", u"x"}, "IBAN fehlt"},
        {{u"A", u"de89370400440532013000", u"COBADEFFXXX", u"1,00", u"", u"x"},
         "IBAN de89370400440532013000 enthält Kleinbuchstaben"},
        {{u"A", u"DE88370400440532013000", u"COBADEFFXXX", u"1,00", u"", u"x"},
         "IBAN DE88370400440532013000: die Prüfziffer ist falsch"},
        {{u"A", u"DE09100100100000000002", u"COBADEFFXXX", u"1,00", u"", u"x"}, ""}, // known bank without BIC: fine
        {{u"A", u"DE12500105170648489890", u"COBADEFFXXX", u"1,00", u"", u"x"},
         "BLZ 50010517 der IBAN ist nicht im Bankleitzahlenverzeichnis"},
        {{u"A", u"DE89370400440532013000", u"", u"1,00", u"", u"x"}, "BIC fehlt"},
        {{u"A", u"DE89370400440532013000", u"unbekannt!!", u"1,00", u"", u"x"}, "BIC 'unbekannt!!' ist ungültig"},
        {{u"A", u"DE89370400440532013000", u"cobadeffxxx", u"1,00", u"", u"x"},
         "BIC cobadeffxxx enthält Kleinbuchstaben"},
        {{u"A", u"DE89370400440532013000", u"COBADEFF0", u"1,00", u"", u"x"}, "BIC 'COBADEFF0' ist ungültig"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"", u"", u"x"}, "Betrag fehlt"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"12.50", u"", u"x"},
         "'12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"0,00", u"", u"x"}, "Betrag muss größer als 0,00 sein"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"1.000.000.000,00", u"", u"x"},
         "Betrag 1.000.000.000,00 ist größer als 999.999.999,99"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"sala", u"x"},
         "Verw.-Code 'sala' ist ungültig (vier Großbuchstaben)"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"A&B", u"x"},
         "Verw.-Code 'A&B' ist ungültig (vier Großbuchstaben)"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"", u""}, "Verwendungszweck fehlt"},
        {{u"A", u"DE89370400440532013000", u"COBADEFFXXX", u"1,00", u"", lang141},
         "Verwendungszweck hat 141 Zeichen, erlaubt sind 140"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(befundTexte(f.satz, &bank), f.erwartet.toStdString());
    // Without a directory no bank code is looked up.
    EXPECT_EQ(befundTexte({u"A", u"DE12500105170648489890", u"COBADEFFXXX", u"1,00", u"", u"x"}, nullptr), "");
}

TEST(SepaPruefung, AuftraggeberBefunde)
{
    struct Fall {
        void (*aendern)(AuftraggeberDaten&);
        QString erwartet;
    };
    const Fall faelle[] = {
        {[](AuftraggeberDaten&) {}, ""},
        {[](AuftraggeberDaten& a) { a.name.clear(); }, "Auftraggeber: Name fehlt"},
        {[](AuftraggeberDaten& a) { a.iban = "DE02120300000000202052"; },
         "Auftraggeber: IBAN DE02120300000000202052: die Prüfziffer ist falsch"},
        {[](AuftraggeberDaten& a) { a.bic = "BY&LADEM"; }, "Auftraggeber: BIC 'BY&LADEM' ist ungültig"},
        {[](AuftraggeberDaten& a) { a.bic.clear(); }, "Auftraggeber: BIC fehlt"},
        {[](AuftraggeberDaten& a) { a.paymentInfoId = QString(36, u'X'); },
         "Auftraggeber: Payment-Information-ID hat 36 Zeichen, erlaubt sind 35"},
        {[](AuftraggeberDaten& a) { a.paymentInfoId = "LOHN_2024"; },
         "Auftraggeber: Payment-Information-ID enthält Zeichen, die die Bank nicht annimmt: _"},
        {[](AuftraggeberDaten& a) { a.purposeText = "sal"; },
         "Auftraggeber: Verwendungszweck-Code der Zahlung 'sal' ist ungültig (vier Großbuchstaben)"},
    };
    for (const Fall& f : faelle) {
        AuftraggeberDaten a = auftraggeber();
        f.aendern(a);
        UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "", "", "x"}});
        QStringList zeilen;
        for (const SepaBefund& b : sepaBefunde(l, a, nullptr))
            zeilen.append(b.zeile());
        EXPECT_EQ(zeilen.join(u'|').toStdString(), f.erwartet.toStdString());
    }
}

// Every field holding what XML forbids: the message stays well-formed and the file is refused with findings
// naming each field, or it is valid; never a broken document.
TEST(SepaPruefung, SonderzeichenZerbrechenDieNachrichtNie)
{
    const QString boese = QStringLiteral("A&B<C>\"D'E\x01\nF]]>");
    for (int feld = 0; feld < 7 + 5; ++feld) {
        QStringList satz{"Erika Mustermann", "DE89370400440532013000", "COBADEFFXXX", "1,00", "0", "SALA", "Gehalt"};
        AuftraggeberDaten a = auftraggeber();
        a.purposeText = QStringLiteral("SALA (Löhne und Gehälter)");
        if (feld < 7)
            satz[feld] = boese;
        else if (feld == 7)
            a.name = boese;
        else if (feld == 8)
            a.iban = boese;
        else if (feld == 9)
            a.bic = boese;
        else if (feld == 10)
            a.paymentInfoId = boese;
        else
            a.purposeText = boese;
        UeberweisungsListe l = liste({satz});
        SpeicherXmlAnsicht ansicht;
        const QList<SepaBefund> befunde = sepaErstellenUndPruefen(l, a, ansicht, nullptr, kJetzt);
        EXPECT_TRUE(wohlgeformt(ansicht.text())) << feld;
        // Names, IDs of the list and remittance texts are cleaned; everything else must be named.
        const bool gereinigt = feld == 0 || feld == 4 || feld == 6 || feld == 7 || feld == 10;
        if (gereinigt && feld != 10)
            EXPECT_TRUE(befunde.isEmpty())
                << feld << " " << (befunde.isEmpty() ? "" : befunde[0].zeile().toStdString());
        else
            EXPECT_FALSE(befunde.isEmpty()) << feld;
    }
}

TEST(SepaPruefung, KontrollsummeIstDieSummeDerBetraege)
{
    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1.234,5", "0", "", "x"},
                                  {"B", "DE89370400440532013000", "COBADEFFXXX", "0,05", "0", "", "y"},
                                  {"C", "DE89370400440532013000", "COBADEFFXXX", "999.999.999,99", "0", "", "z"}});
    AuftraggeberDaten a = auftraggeber();
    SpeicherXmlAnsicht ansicht;
    EXPECT_TRUE(sepaErstellenUndPruefen(l, a, ansicht, nullptr, kJetzt).isEmpty());
    const QByteArray text = ansicht.text();
    EXPECT_TRUE(text.contains("<CtrlSum>1000001234.54</CtrlSum>"));
    EXPECT_TRUE(text.contains("<InstdAmt Ccy=\"EUR\">1234.50</InstdAmt>"));
    EXPECT_EQ(l.statusFeld(1), "Summe Betrag: 1.000.001.234,54");

    // An amount that is no German notation is named, never read as something else.
    l.tabelle.setzeZelle(UeberweisungsListe::BetragSpalte, 2, "12.50");
    const QList<SepaBefund> befunde = sepaErstellenUndPruefen(l, a, ansicht, nullptr, kJetzt);
    ASSERT_EQ(befunde.size(), 1);
    EXPECT_EQ(befunde[0].zeile(),
              "Datensatz 2 (B): '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)");
}

// The schema's complaints name record and field, in German.
TEST(SepaPruefung, SchemaBefundeNennenDatensatzUndFeld)
{
    UeberweisungsListe l = liste({{"A", "DE89370400440532013000", "COBADEFFXXX", "1,00", "0", "", "x"},
                                  {"Erika Mustermann", "DE89370400440532013000", "unbekannt!!", "2,00", "0", "", "y"}});
    AuftraggeberDaten a = auftraggeber();
    SpeicherXmlAnsicht ansicht;
    const ErstellteNachricht n = ActCreateSepa(l, a, ansicht, kJetzt);
    const QList<SepaBefund> befunde = schemaPruefen(n, l);
    ASSERT_EQ(befunde.size(), 1);
    EXPECT_EQ(befunde[0].zeile(), "Datensatz 2 (Erika Mustermann): BIC hat nicht die vorgeschriebene Form");
    // The rules say it first; the schema adds nothing about the same field.
    const QList<SepaBefund> alle = sepaErstellenUndPruefen(l, a, ansicht, nullptr, kJetzt);
    ASSERT_EQ(alle.size(), 1);
    EXPECT_EQ(alle[0].zeile(), "Datensatz 2 (Erika Mustermann): BIC 'unbekannt!!' ist ungültig");
}

// A long list is validated in two halves; what the schema finds still names the right records, once.
TEST(SepaPruefung, LangeListeInZweiHaelften)
{
    std::vector<QStringList> saetze;
    for (int i = 1; i <= 2500; ++i)
        saetze.push_back({QStringLiteral("E%1").arg(i), "DE89370400440532013000", "COBADEFFXXX", "1,00", "0",
                          i % 2 ? "" : "SALA", "x"});
    saetze[0][2] = "falsch!"; // first half
    saetze[1250][2] = "auch falsch"; // the first record of the second half
    saetze[2499][2] = ""; // the last record
    UeberweisungsListe l = liste(saetze);
    AuftraggeberDaten a = auftraggeber();
    a.bic = "X"; // the header, which both halves carry
    SpeicherXmlAnsicht ansicht;
    const ErstellteNachricht n = ActCreateSepa(l, a, ansicht, kJetzt);
    QStringList zeilen;
    for (const SepaBefund& b : schemaPruefen(n, l))
        zeilen.append(b.zeile());
    EXPECT_EQ(
        zeilen.join(u'|').toStdString(),
        "Auftraggeber: BIC hat nicht die vorgeschriebene Form|Datensatz 1 (E1): BIC hat nicht die vorgeschriebene Form|"
        "Datensatz 1251 (E1251): BIC hat nicht die vorgeschriebene Form|Datensatz 2500 (E2500): BIC hat nicht die "
        "vorgeschriebene Form");
}

TEST(SepaPruefung, BefundeTextZeigtZwanzigUndDieAnzahl)
{
    QList<SepaBefund> befunde;
    for (int i = 1; i <= 23; ++i)
        befunde.append({i, QStringLiteral("E%1").arg(i), SepaFeld::BIC, QStringLiteral("BIC fehlt")});
    const QStringList zeilen = befundeText(befunde).split(u'\n');
    ASSERT_EQ(zeilen.size(), 21);
    EXPECT_EQ(zeilen[0], "Datensatz 1 (E1): BIC fehlt");
    EXPECT_EQ(zeilen[20], "… und 3 weitere");
}

// A missing BIC is offered from the directory, never filled silently; refused, the file is not written.
TEST(SepaPruefung, FehlendeBicsNurMitZustimmung)
{
    TestBank bank;
    QTemporaryDir dir;
    const auto neueListe = [] {
        return liste({{"A", "DE89370400440532013000", "", "1,00", "0", "", "x"},
                      {"B", "DE02120300000000202051", " ", "2,00", "0", "", "y"},
                      {"C", "DE09100100100000000002", "", "3,00", "0", "", "z"}, // the directory knows no BIC
                      {"D", "GB29NWBK60161331926819", "", "4,00", "0", "", "w"}}); // foreign
    };
    UeberweisungsListe l = neueListe();
    EXPECT_EQ(bicsErgaenzbar(l, bank), 2);

    SkriptDialoge dialoge;
    SpeicherXmlAnsicht ansicht;
    AuftraggeberDaten a = auftraggeber();
    QString letzter;
    dialoge.antworte(false);
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, &bank, kJetzt), "");
    EXPECT_EQ(dialoge.texte("frage"),
              QStringList{"2 Datensätze ohne BIC – aus dem Bankleitzahlenverzeichnis ergänzen?"});
    ASSERT_EQ(dialoge.texte("fehler").size(), 1);
    EXPECT_EQ(dialoge.texte("fehler")[0],
              "Die SEPA-Datei wurde nicht gespeichert, denn die Bank würde sie ablehnen (4 Fehler):\n\n"
              "Datensatz 1 (A): BIC fehlt\nDatensatz 2 (B): BIC fehlt\nDatensatz 3 (C): BIC fehlt\nDatensatz 4 (D): "
              "BIC fehlt");
    EXPECT_TRUE(ansicht.text().contains("<BIC></BIC>")); // the view keeps the message
    EXPECT_EQ(l.tabelle.zelle(UeberweisungsListe::BIC, 1), "");

    // Yes fills the two; C and D still lack one, so still nothing is saved.
    dialoge.leeren();
    dialoge.antworte(true);
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, &bank, kJetzt), "");
    EXPECT_EQ(l.tabelle.zelle(UeberweisungsListe::BIC, 1), "COBADEFFXXX");
    EXPECT_EQ(l.tabelle.zelle(UeberweisungsListe::BIC, 2), "BYLADEM1001");
    EXPECT_TRUE(l.geaendert());

    // With every BIC there, the file is written and the list counts as saved.
    l.tabelle.setzeZelle(UeberweisungsListe::BIC, 3, "MARKDEF1100");
    l.tabelle.setzeZelle(UeberweisungsListe::BIC, 4, "NWBKGB2L");
    dialoge.leeren();
    const QString ziel = dir.filePath("lohn.xml");
    dialoge.antworte(ziel);
    EXPECT_EQ(sepaDateiErstellen(l, a, ansicht, dialoge, letzter, {}, &bank, kJetzt), ziel);
    EXPECT_TRUE(dialoge.texte("frage").isEmpty());
    EXPECT_TRUE(schemaPruefen(dateiLesen(ziel)).isEmpty());
    EXPECT_FALSE(l.geaendert());
}

namespace {

// Valid records E1..En, more than one piece of the streamed writer when n is in the thousands.
std::vector<QStringList> gueltigeSaetze(int n)
{
    std::vector<QStringList> saetze;
    for (int i = 1; i <= n; ++i)
        saetze.push_back({QStringLiteral("E%1").arg(i), "DE89370400440532013000", "COBADEFFXXX", "1,00", "0",
                          i % 2 ? "" : "SALA", "x"});
    return saetze;
}

} // namespace

// The check of the streamed file, read back in two halves, says what the check of the whole message in memory
// says, whatever the line breaks; bytes it cannot read are never taken.
TEST(SepaPruefung, SchemaDerDateiWieImGanzen)
{
    std::vector<QStringList> saetze = gueltigeSaetze(2500);
    saetze[0][2] = "falsch!";
    saetze[1250][2] = "auch falsch";
    saetze[2499][2] = "";
    UeberweisungsListe l = liste(saetze);
    AuftraggeberDaten a = auftraggeber();
    a.bic = "X";
    SpeicherXmlAnsicht ansicht;
    QStringList imGanzen;
    for (const SepaBefund& b : schemaPruefen(ActCreateSepa(l, a, ansicht, kJetzt), l))
        imGanzen.append(b.zeile());
    ASSERT_EQ(imGanzen.size(), 4);

    QTemporaryDir dir;
    for (const QByteArrayView umbruch : {QByteArrayView("\r\n"), QByteArrayView("\n")}) {
        QByteArray text;
        int stuecke = 0;
        const ErstellteNachricht n = sepaNachrichtStroemen(
            l, a, umbruch,
            [&](QByteArrayView teil) {
                ++stuecke;
                text += teil;
            },
            kJetzt);
        EXPECT_GT(stuecke, 1);
        EXPECT_TRUE(n.text.isEmpty());
        dateiSchreiben(dir.filePath("x.xml"), text);
        QFile datei(dir.filePath("x.xml"));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        QStringList ausDatei;
        for (const SepaBefund& b : schemaPruefen(n, l, datei.handle(), datei.size()))
            ausDatei.append(b.zeile());
        EXPECT_EQ(ausDatei, imGanzen);
        // Shorter than the writer said: what is missing is never taken as valid.
        EXPECT_FALSE(schemaPruefen(n, l, datei.handle(), datei.size() + 100).isEmpty());
    }
}

// The command line's file: written beside its target as it is made, and in place only once the rules, the
// schema and the guard have taken it; otherwise the target stays as it was and nothing else is left.
TEST(SepaPruefung, DateiErstNachPruefungUndWacheAnIhremPlatz)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath("lohn.xml");
    dateiSchreiben(ziel, "alt");
    const auto dateien = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    UeberweisungsListe l = liste(gueltigeSaetze(3000));
    AuftraggeberDaten a = auftraggeber();

    l.tabelle.setzeZelle(UeberweisungsListe::BIC, 2999, "falsch!");
    bool gefragt = false;
    SepaDateiErgebnis e = sepaDateiSchreibenUndPruefen(
        l, a, nullptr, ziel, [&](const QByteArray&, const auto&) { return gefragt = true; }, kJetzt);
    ASSERT_EQ(e.befunde.size(), 1);
    EXPECT_EQ(e.befunde[0].zeile(), "Datensatz 2999 (E2999): BIC 'falsch!' ist ungültig");
    EXPECT_FALSE(e.geschrieben);
    EXPECT_FALSE(gefragt);
    EXPECT_EQ(dateiLesen(ziel), "alt");
    EXPECT_EQ(dateien(), QStringList{"lohn.xml"});

    // The guard sees the finished bytes before the file has its name; its No leaves nothing.
    l.tabelle.setzeZelle(UeberweisungsListe::BIC, 2999, "COBADEFFXXX");
    QByteArray gesehen;
    e = sepaDateiSchreibenUndPruefen(
        l, a, nullptr, ziel,
        [&](const QByteArray& datei, const auto&) {
            gesehen = QByteArray(datei.constData(), datei.size());
            EXPECT_EQ(dateiLesen(ziel), "alt");
            return false;
        },
        kJetzt);
    EXPECT_TRUE(e.befunde.isEmpty());
    EXPECT_FALSE(e.geschrieben);
    EXPECT_EQ(dateiLesen(ziel), "alt");
    EXPECT_EQ(dateien(), QStringList{"lohn.xml"});
    EXPECT_EQ(gesehen, gespeichert(l, auftraggeber())); // the bytes the window saves

    e = sepaDateiSchreibenUndPruefen(
        l, a, nullptr, ziel, [](const QByteArray&, const auto&) { return true; }, kJetzt);
    EXPECT_TRUE(e.geschrieben);
    EXPECT_EQ(dateiLesen(ziel), gesehen);
    EXPECT_EQ(dateien(), QStringList{"lohn.xml"});

    // The writer's conversion error ends it with nothing left behind.
    a.ausfuehrungsDatum = "31.02.2024";
    EXPECT_THROW(sepaDateiSchreibenUndPruefen(l, a, nullptr, ziel, {}, kJetzt), VeldraFehler);
    EXPECT_EQ(dateiLesen(ziel), gesehen);
    EXPECT_EQ(dateien(), QStringList{"lohn.xml"});
}
