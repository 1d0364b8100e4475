/*
 * Tests reading a payroll program's collective bank list from a printed text. The helpers build
 * such a list column by column, page by page, and the tests check the records the parser returns,
 * its messages for faulty records and files, how the format is told apart from CSV, and the
 * command that opens a list. That command must replace the open list only once the whole file has
 * been read.
 */
#include "tests/GtestQt.h"

#include "exchange/ExcelDatei.h"
#include "exchange/ProviaListe.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A line with each text at its character position, counted from 1.
QString zeile(std::initializer_list<std::pair<int, QString>> felder)
{
    // Each field is written over what stands there, padding with blanks first. For example, {{3,
    // "ab"}} gives "  ab", and a later {{1, "xyz"}} turns that into "xyzb".
    QString z;
    for (const auto& [pos, text] : felder) {
        if (z.size() < pos - 1)
            z += QString(pos - 1 - z.size(), u' ');
        z = z.left(pos - 1) + text + z.mid(pos - 1 + text.size());
    }
    return z;
}

struct Zahlung {
    // One payment as it is printed. Every field is text, including the amount.
    QString name1, name2, bic, iban, schluessel, text1, text2, betrag;
};

const QString kTrenner = QString(136, u'-');

QStringList kopfblock()
{
    return {zeile({{15, "Name1"}, {46, "Name2"}}), zeile({{43, "BIC"}, {61, "IBAN"}}),
            zeile({{1, "Schl"}, {12, "Text"}, {120, "Betrag"}})};
}

// Prints a payment on three lines, in the columns of the header block. The amount is right-aligned
// in a 16-character field from column 120, so "1.234,56" gets 8 leading blanks. Amounts longer
// than 16 characters do not fit this field.
QStringList zahlung(const Zahlung& z)
{
    return {
        zeile({{15, z.name1}, {46, z.name2}}), zeile({{43, z.bic}, {61, z.iban}}),
        zeile(
            {{4, z.schluessel}, {12, z.text1}, {40, z.text2}, {120, QString(16 - z.betrag.size(), u' ') + z.betrag}})};
}

// The list as the payroll program prints it: pages of payments, each page opened by its heading and the
// column header, a form feed before every page after the first.
QByteArray provia(const std::vector<std::vector<Zahlung>>& seiten, bool mitSumme = true, bool mitFirma = true)
{
    // The list's opening: the heading, the company line with " PR " at column 1 and the id at
    // column 9, and the company's own bank line. When mitFirma is false, "Firma 0042" replaces the
    // company line, leaving a file that has no " PR " line.
    QStringList z{QStringLiteral("Banksammelliste                                   Seite 1"),
                  mitFirma ? zeile({{1, " PR "}, {9, "0042"}, {16, "Stadtwerke Köln GmbH"}})
                           : QStringLiteral("Firma 0042"),
                  QString(),
                  QStringLiteral("Bankverbindung der Firma"),
                  QString(),
                  zeile({{43, "BYLADEM1001"}, {61, "DE02120300000000202051"}})};
    for (std::size_t s = 0; s < seiten.size(); ++s) {
        // Every page after the first opens with two blank lines, then a heading with a form feed
        // and the page number (s + 1), then one blank line.
        if (s > 0)
            z << QString() << QString()
              << QStringLiteral("\fBanksammelliste                                   Seite %1").arg(s + 1) << QString();
        z << kTrenner << kopfblock();
        for (const Zahlung& zahlungen : seiten[s])
            z << zahlung(zahlungen) << kTrenner;
    }
    // The total is fixed text. It matches the three sample payments: 1.234,56 + 10,00 + 5,00 =
    // 1.249,56.
    if (mitSumme)
        z << QString() << QStringLiteral("                  *** Summe ***") << zeile({{120, "        1.249,56"}});
    // The lines are joined with CRLF, the last line is ended too, and the text is passed to
    // inWin1252.
    return inWin1252(z.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Sample payments with all fields filled, with no second name and no texts (and an 8-character
// BIC), and with only the second text.
const Zahlung kMueller{"Müller", "Jürgen", "COBADEFFXXX", "DE89370400440532013000",
                       "53",     "Lohn",   "März 2024",   "1.234,56"};
const Zahlung kSchmidt{"Schmidt", "", "BYLADEMM", "DE02120300000000202051", "54", "", "", "10,00"};
const Zahlung kWeiss{"Weiß", "Anna", "COBADEFFXXX", "DE89370400440532013000", "51", "", "Rente", "5,00"};

// Returns the message of a VeldraFehler thrown by f, or an empty string when f throws nothing.
QString meldungBei(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VeldraFehler& e) {
        return e.meldung();
    }
    return {};
}

// The first row counts as a record only when ersteIstDatensatz is set. Joining it with the
// remaining rows lets the tests compare every record at once.
QList<QStringList> datensaetze(const ProviaListe& p)
{
    QList<QStringList> d;
    if (p.liste.ersteIstDatensatz)
        d << p.liste.erste;
    for (const QStringList& z : p.liste.datensaetze)
        d << z;
    return d;
}

} // namespace

TEST(Provia, ZahlungenUeberSeitenHinwegMitSchluesselnNamenUndTexten)
{
    // Two pages: Müller and Schmidt on the first, Weiß on the second.
    const ProviaListe p = proviaLesen(provia({{kMueller, kSchmidt}, {kWeiss}}), "bsl.txt");
    EXPECT_EQ(p.firmenId, "0042");
    EXPECT_EQ(p.firmenName, "Stadtwerke Köln GmbH");
    EXPECT_EQ(p.bic, "BYLADEM1001");
    EXPECT_EQ(p.iban, "DE02120300000000202051");
    EXPECT_EQ(
        datensaetze(p),
        QList<QStringList>(
            {{"Müller, Jürgen", "DE89370400440532013000", "COBADEFFXXX", "1.234,56", "0042", "SALA", "Lohn März 2024"},
             // an 8-character BIC without the blanks that pad its field; no text: "."
             {"Schmidt", "DE02120300000000202051", "BYLADEMM", "10,00", "0042", "CBFF", "."},
             {"Weiß, Anna", "DE89370400440532013000", "COBADEFFXXX", "5,00", "0042", "", "Rente"}}));

    // Into the list: count and total, the IBANs grouped.
    UeberweisungsListe liste;
    // csvListeUebernehmen takes the list by move, so a copy is moved and p stays intact.
    ProviaListe kopie = p;
    csvListeUebernehmen(liste, std::move(kopie.liste), true);
    EXPECT_EQ(liste.anzahl(), 3);
    // 123456 + 1000 + 500 cents.
    EXPECT_EQ(liste.summe(), Betrag::ausCent(124956));
    EXPECT_EQ(liste.tabelle.zeile(0), UeberweisungsListe::ueberschriften());

    // Without the end line the records up to the end of the file are taken; a list without payments is empty.
    EXPECT_EQ(datensaetze(proviaLesen(provia({{kMueller, kSchmidt}}, false), "bsl.txt")).size(), 2);
    // One page that has no payments at all.
    const ProviaListe leer = proviaLesen(provia({{}}), "bsl.txt");
    EXPECT_FALSE(leer.liste.ersteIstDatensatz);
    EXPECT_TRUE(leer.liste.datensaetze.empty());
}

TEST(Provia, FehlerhafteDateienUndDatensaetze)
{
    Zahlung schluessel = kSchmidt;
    schluessel.schluessel = "5X";
    Zahlung betrag = kWeiss;
    betrag.betrag = "12.50";
    EXPECT_EQ(meldungBei([&] {
                  proviaLesen(provia({{kMueller, schluessel}, {betrag}}), "bsl.txt");
              }),
              "Die Datei bsl.txt wurde nicht geöffnet: 2 fehlerhafte Datensätze.\n"
              "Zeile 17 (Schmidt): Zahlungsschlüssel '5X' ist keine Zahl\n"
              "Zeile 29 (Weiß): '12.50' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)");
    EXPECT_EQ(meldungBei([&] { proviaLesen(provia({{kMueller}}, true, false), "bsl.txt"); }),
              "Die Datei bsl.txt ist keine Provia-Banksammelliste: Es fehlt die Zeile mit der Firma (\" PR \").");
}

TEST(Provia, DasFormatWirdAmInhaltErkannt)
{
    QTemporaryDir dir;
    // Only the content can identify this file.
    const QString pfad = dir.filePath("liste.csv"); // the name says CSV, the content is the collective list
    dateiSchreiben(pfad, provia({{kMueller}}));
    EXPECT_EQ(listenFormat(dateiLesen(pfad)), ListenFormat::Provia);
    // " PR " inside a CSV field does not make the text a collective list.
    EXPECT_EQ(listenFormat("Empfänger;IBAN;BIC;Betrag\r\nA PR B;DE02;;1,00\r\n"), ListenFormat::Csv);

    UeberweisungsListe liste;
    QStringList hinweise;
    const AuftraggeberFelder a = listeLaden(liste, pfad, false, hinweise);
    EXPECT_EQ(*a.id, "0042");
    EXPECT_EQ(*a.name, "Stadtwerke Köln GmbH");
    EXPECT_EQ(liste.anzahl(), 1);
    // The IBAN is shown in groups of four.
    EXPECT_EQ(liste.tabelle.zelle(1, 1), "DE89 3704 0044 0532 0130 00");

    // The command: the list is replaced only after the whole file was read.
    SkriptDialoge d;
    // Queues the path as the answer to the next file dialog.
    d.antworte(pfad);
    int neu = 0;
    // neu counts the calls of the callback passed to the command.
    const auto ergebnis = PopProviaOeffnen(liste, d, [&](bool) { ++neu; });
    ASSERT_TRUE(ergebnis);
    EXPECT_EQ(neu, 1);
    EXPECT_EQ(*ergebnis->auftraggeber.bic, "BYLADEM1001");
    EXPECT_EQ(d.protokoll().at(0).text, "Provia Banksammelliste als Textdatei öffnen");
    EXPECT_EQ(d.protokoll().at(0).filterIndex, 1);

    // A file without the company line, so the command must fail.
    dateiSchreiben(pfad, provia({{kMueller}}, true, false));
    d.antworte(pfad);
    // The failure leaves the list and the counter as they were: still one entry, still one call.
    EXPECT_FALSE(meldungBei([&] { PopProviaOeffnen(liste, d, [&](bool) { ++neu; }); }).isEmpty());
    EXPECT_EQ(neu, 1);
    EXPECT_EQ(liste.anzahl(), 1);
}
