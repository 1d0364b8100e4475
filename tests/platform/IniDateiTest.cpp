/*
 * Tests for IniDatei, which reads Windows-1252 INI bytes into sections and keys matched without
 * regard to case, returns texts, switches and numbers with defaults, and writes back through
 * alsBytes. A test builds an instance with ausBytes, laden or the default constructor, changes it
 * with the setze calls, and then compares reads or the exact bytes produced. The order is always
 * build, set, then read or save. Each test checks that unchanged lines keep every byte and that
 * only the touched lines differ.
 */
#include "platform/IniDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Test texts are written in UTF-8 and stored as the file would be: Windows-1252.
QByteArray w1252(const char* utf8)
{
    // Characters with no Windows-1252 byte come out as '?', as the round-trip test of inWin1252
    // shows.
    return inWin1252(QString::fromUtf8(utf8));
}

// The fixture covers a leading comment, blanks around a key and its value, a line without '=', an
// empty line, and a foreign section holding the same key. It also has a quoted value and a second
// Pfad differing only in case, which the cases below show is never read.
const char* const optionenDatei = "; VELDRA Optionen\r\n"
                                  "[Eingeben]\r\n"
                                  "BICautomatisch=0\r\n"
                                  "  Überweisungsvermerk = 1  \r\n"
                                  "Unbekannt=bleibt\r\n"
                                  "diese Zeile hat kein Gleichheitszeichen\r\n"
                                  "\r\n"
                                  "; Kommentar vor dem nächsten Abschnitt\r\n"
                                  "[Fremd]\r\n"
                                  "Pfad=nicht dieser\r\n"
                                  "[Allgemein]\r\n"
                                  "Pfad=\"C:\\Daten\\\"\r\n"
                                  "pfad=zweiter Eintrag gilt nicht\r\n";

} // namespace

TEST(IniDatei, LiestAbschnitteUndSchluesselOhneRuecksichtAufGrossKlein)
{
    const IniDatei ini = IniDatei::ausBytes(w1252(optionenDatei));
    struct Fall {
        const char* abschnitt;
        const char* schluessel;
        const char* wert;
    };
    // "(fehlt)" is the default passed to text. It comes back for the line without '=', for the
    // comment line, for a key that only exists in another section, and for an unknown section.
    const Fall faelle[] = {
        {"Eingeben", "BICautomatisch", "0"},
        {"Eingeben", "Überweisungsvermerk", "1"}, // umlaut key as it stands, blanks around taken off
        {"eingeben", "ÜBERWEISUNGSVERMERK", "1"},
        {"Eingeben", "Unbekannt", "bleibt"},
        {"Allgemein", "Pfad", "C:\\Daten\\"}, // one pair of quotes taken off
        {"Fremd", "Pfad", "nicht dieser"},
        {"Eingeben", "diese Zeile hat kein Gleichheitszeichen", "(fehlt)"},
        {"Eingeben", "; VELDRA Optionen", "(fehlt)"},
        {"Eingeben", "Pfad", "(fehlt)"},
        {"Gibtsnicht", "Pfad", "(fehlt)"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ini.text(QString::fromUtf8(f.abschnitt), QString::fromUtf8(f.schluessel), "(fehlt)"),
                  QString::fromUtf8(f.wert))
            << f.abschnitt << "/" << f.schluessel;
    // Sections are listed in the order they appear. Keys are listed only from lines with '=', so
    // comments and the bare line are left out.
    EXPECT_EQ(ini.abschnitte(), QStringList({"Eingeben", "Fremd", "Allgemein"}));
    EXPECT_EQ(ini.schluessel(u"Eingeben"),
              QStringList({"BICautomatisch", QString::fromUtf8("Überweisungsvermerk"), "Unbekannt"}));
}

TEST(IniDatei, SchalterUndZahlen)
{
    struct Fall {
        const char* wert;
        bool schalterMitVorgabeFalsch;
        bool schalterMitVorgabeWahr;
        int zahl;
    };
    // "0x10" reads as 16 and "$0" as 0. Text that is no number, such as "1.0", and 99999999999,
    // which is beyond an int, give the default. A switch is true for any non-zero number.
    const Fall faelle[] = {
        {"1", true, true, 1},    {"0", false, false, 0},    {"2", true, true, 2}, // any non-zero number is true
        {"-1", true, true, -1},  {" 1 ", true, true, 1},    {"0x10", true, true, 16},
        {"$0", false, false, 0}, {"true", false, true, 77}, // no number: the default
        {"", false, true, 77},   {"1.0", false, true, 77},  {"99999999999", false, true, 77},
    };
    for (const Fall& f : faelle) {
        const IniDatei ini = IniDatei::ausBytes(QByteArray("[A]\r\nk=") + f.wert + "\r\n");
        EXPECT_EQ(ini.schalter(u"A", u"k", false), f.schalterMitVorgabeFalsch) << f.wert;
        EXPECT_EQ(ini.schalter(u"A", u"k", true), f.schalterMitVorgabeWahr) << f.wert;
        EXPECT_EQ(ini.zahl(u"A", u"k", 77), f.zahl) << f.wert;
    }
    // A default-constructed IniDatei has no sections, so each read returns its default.
    const IniDatei leer;
    EXPECT_TRUE(leer.schalter(u"Eingeben", u"BICautomatisch", true));
    EXPECT_FALSE(leer.schalter(u"Eingeben", u"BICautomatisch", false));
}

TEST(IniDatei, UnveraendertGeschriebenBleibtJedesByte)
{
    // An empty section and a trailing empty line must also come back unchanged.
    const QByteArray original = w1252(optionenDatei) + "[Leer]\r\n\r\n";
    EXPECT_EQ(IniDatei::ausBytes(original).alsBytes(), original);
    // Other line breaks become CR LF, a missing last one is added.
    EXPECT_EQ(IniDatei::ausBytes("[A]\nk=1\rx").alsBytes(), "[A]\r\nk=1\r\nx\r\n");
    EXPECT_EQ(IniDatei::ausBytes("").alsBytes(), "");
}

TEST(IniDatei, SetzenAendertNurDieEigenenZeilen)
{
    IniDatei ini = IniDatei::ausBytes(w1252(optionenDatei));
    // In the expected bytes, existing keys are rewritten in place with the blanks around them
    // dropped. New keys go after the last key line of their section, ahead of the bare line and
    // the blank line. "EINGEBEN" finds Eingeben. A missing section is appended after an empty
    // line. Only the first Pfad is replaced, without quotes.
    ini.setzeSchalter(u"Eingeben", u"BICautomatisch", true);
    ini.setzeSchalter(u"Eingeben", QString::fromUtf8("Überweisungsvermerk"), false);
    ini.setzeSchalter(u"Eingeben", u"PurposeCode", true);
    ini.setzeSchalter(u"EINGEBEN", u"IBANPruefung", false);
    ini.setzeText(u"Allgemein", u"Pfad", "/home/jürgen/VELDRA daten/");
    ini.setzeZahl(u"Internet", u"Zeitlimit", 30);
    ini.setzeText(u"Internet", u"Webseite", "");

    const QByteArray erwartet = w1252("; VELDRA Optionen\r\n"
                                      "[Eingeben]\r\n"
                                      "BICautomatisch=1\r\n"
                                      "Überweisungsvermerk=0\r\n"
                                      "Unbekannt=bleibt\r\n"
                                      "PurposeCode=1\r\n"
                                      "IBANPruefung=0\r\n"
                                      "diese Zeile hat kein Gleichheitszeichen\r\n"
                                      "\r\n"
                                      "; Kommentar vor dem nächsten Abschnitt\r\n"
                                      "[Fremd]\r\n"
                                      "Pfad=nicht dieser\r\n"
                                      "[Allgemein]\r\n"
                                      "Pfad=/home/jürgen/VELDRA daten/\r\n"
                                      "pfad=zweiter Eintrag gilt nicht\r\n"
                                      "\r\n"
                                      "[Internet]\r\n"
                                      "Zeitlimit=30\r\n"
                                      "Webseite=\r\n");
    EXPECT_EQ(ini.alsBytes(), erwartet);
    // The literal is split because a hex escape would otherwise go on into the hex digit 'b' and
    // read as one escape.
    EXPECT_NE(erwartet.indexOf("\xdc"
                               "berweisungsvermerk"),
              -1); // the umlaut as one Windows-1252 byte

    // What was written reads back the same.
    const IniDatei wieder = IniDatei::ausBytes(erwartet);
    EXPECT_EQ(wieder.text(u"Allgemein", u"Pfad"), QString::fromUtf8("/home/jürgen/VELDRA daten/"));
    EXPECT_FALSE(wieder.schalter(u"Eingeben", QString::fromUtf8("Überweisungsvermerk"), true));
    EXPECT_EQ(wieder.text(u"Internet", u"Webseite", "x"), "");
}

TEST(IniDatei, WerteKommenUnverfaelschtZurueck)
{
    IniDatei ini;
    // Each value must survive a write and a read. That means blank trimming and quote removal on
    // reading must not alter leading or trailing blanks, quotes, '=', ';', brackets or the euro
    // sign.
    const QString werte[]
        = {" vorne", "hinten ", "\"in Anführungszeichen\"", "'einfach'", "a=b;c", "[kein Abschnitt]", "€ Zeichen"};
    for (const QString& w : werte) {
        ini.setzeText(u"Werte", u"k", w);
        EXPECT_EQ(IniDatei::ausBytes(ini.alsBytes()).text(u"Werte", u"k"), w) << w.toStdString();
    }
    // A line break would start a line of its own, a key or a section of someone else's choosing.
    const QByteArray vorher = ini.alsBytes();
    // Each rejected call throws before changing anything, as the byte comparison below checks.
    EXPECT_THROW(ini.setzeText(u"Allgemein", u"Pfad", "/tmp/x\r\n[Eingeben]\r\nBICautomatisch=0"), VeldraFehler);
    EXPECT_THROW(ini.setzeText(u"Allgemein", u"Pf=ad", "x"), VeldraFehler);
    EXPECT_THROW(ini.setzeText(u"All]gemein", u"Pfad", "x"), VeldraFehler);
    EXPECT_EQ(ini.alsBytes(), vorher);
}

TEST(IniDatei, DateiFehltWirdGeschriebenUndGelesen)
{
    QTemporaryDir ordner;
    // A non-ASCII folder name checks that the path is handled as text and not as Windows-1252.
    const QString pfad = ordner.filePath(QString::fromUtf8("Prögramm/VELDRA.ini"));
    QDir().mkpath(QFileInfo(pfad).path());

    IniDatei ini = IniDatei::laden(pfad); // missing: all defaults
    EXPECT_TRUE(ini.abschnitte().isEmpty());
    EXPECT_TRUE(ini.schalter(u"Eingeben", u"BICautomatisch", true));

    ini.setzeSchalter(u"Eingeben", u"BICautomatisch", true);
    ini.setzeSchalter(u"Eingeben", QString::fromUtf8("Überweisungsvermerk"), false);
    ini.setzeText(u"Allgemein", u"Pfad", "/daten");
    ini.speichern(pfad);
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // A file written from nothing has its sections in the order first set, separated by one empty
    // line, with none before the first.
    EXPECT_EQ(datei.readAll(),
              w1252("[Eingeben]\r\nBICautomatisch=1\r\nÜberweisungsvermerk=0\r\n\r\n[Allgemein]\r\nPfad=/daten\r\n"));
    EXPECT_EQ(IniDatei::laden(pfad).alsBytes(), ini.alsBytes());

    // Something that exists but is no readable file is an error, not an empty INI.
    EXPECT_THROW(IniDatei::laden(ordner.path()), VeldraFehler);
    EXPECT_THROW(ini.speichern(ordner.path()), VeldraFehler);
}
