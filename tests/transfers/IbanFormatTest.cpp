/*
 * Checks IBAN form checking against published IBAN examples, one input per expected finding, and a
 * reference MOD 97 computation. The reference works on thousands of generated IBANs of five
 * countries, half of them with computed check digits. Each verdict is then compared with
 * ibanFormPruefen.
 */
#include "transfers/IbanFormat.h"
#include "tests/GtestQt.h"

#include <gtest/gtest.h>

#include <random>

TEST(IbanFormat, LaenderLaengenUndPruefziffer)
{
    // Examples published for the IBAN standard, with and without groups.
    for (const char* gut :
         {"DE89370400440532013000", "DE89 3704 0044 0532 0130 00", "GB29NWBK60161331926819",
          "FR1420041010050500013M02606", "NL91ABNA0417164300", "AT611904300234573201", "CH9300762011623852957",
          "BE68539007547034", "NO9386011117947", "IT60X0542811101000000123456"})
        EXPECT_EQ(ibanFormPruefen(QString::fromUtf8(gut)), IbanBefund::Ok) << gut;
    // Each input is paired with the one finding it must give; the 44-character doubled IBAN must
    // be reported as Laenge.
    const std::pair<const char*, IbanBefund> falsch[] = {
        {"", IbanBefund::Leer},
        {"   ", IbanBefund::Leer},
        {"de89370400440532013000", IbanBefund::Kleinbuchstaben},
        {"DE89-3704-0044-0532-0130-00", IbanBefund::Zeichen},
        {"TR330006100519786457841326", IbanBefund::Land},
        {"XX89370400440532013000", IbanBefund::Land},
        {"DE893704004405320130001", IbanBefund::Laenge},
        {"DE8937040044053201300", IbanBefund::Laenge},
        {"DE88370400440532013000", IbanBefund::Pruefziffer},
        {"DEXX370400440532013000", IbanBefund::Pruefziffer},
        {"DE89370400440532013000DE89370400440532013000", IbanBefund::Laenge},
    };
    for (const auto& [iban, befund] : falsch)
        EXPECT_EQ(ibanFormPruefen(QString::fromUtf8(iban)), befund) << iban;
    // The text shows the IBAN with blanks removed and counts its 23 characters against the 22 of a
    // DE IBAN.
    EXPECT_EQ(ibanBefundText(IbanBefund::Laenge, u"DE89 3704 0044 0532 0130 001"),
              "IBAN DE893704004405320130001 hat 23 statt 22 Stellen");
}

TEST(IbanFormat, PruefzifferWieDieRechnungZifferFuerZiffer)
{
    // MOD 97 one character at a time, as the standard states it, against the check of many IBANs of several
    // countries, with letters beyond the country or without, blanks or not; every other one with right digits.
    const auto rest = [](const QString& iban) {
        // The first four characters move to the end, so for a DE IBAN, D and E and the check
        // digits are read last.
        const QString umgestellt = iban.mid(4) + iban.left(4);
        int r = 0;
        for (QChar c : umgestellt)
            r = c.isDigit() ? (r * 10 + c.digitValue()) % 97 : (r * 100 + (c.unicode() - u'A' + 10)) % 97;
        return r;
    };
    // The fixed seed makes every run generate the same IBANs.
    std::mt19937 zufall(97);
    const std::pair<const char*, int> laender[] = {{"DE", 22}, {"AT", 20}, {"FR", 27}, {"GB", 22}, {"MT", 31}};
    for (int i = 0; i < 20000; ++i) {
        const auto& [land, laenge] = laender[i % std::size(laender)];
        QString iban = QString::fromLatin1(land) + QStringLiteral("00");
        // On every third IBAN, each position after the check digits is a letter with a one-in-four
        // chance.
        const bool buchstaben = i % 3 == 0;
        while (iban.size() < laenge)
            iban += buchstaben && zufall() % 4 == 0 ? QChar(char16_t(u'A' + zufall() % 26))
                                                    : QChar(char16_t(u'0' + zufall() % 10));
        if (i % 2 == 0) {
            // The rest is taken with the placeholder 00. A rest of 9 gives 89, which makes the
            // full rest 1. A rest of 96 gives 2, padded to 02.
            const int pruefziffer = 98 - rest(iban);
            iban.replace(2, 2, QString::number(pruefziffer).rightJustified(2, u'0'));
        } else {
            // Random digits can hit the right ones, so the expected verdict below comes from rest
            // and is not assumed to be wrong.
            iban.replace(2, 2, QString::number(zufall() % 100).rightJustified(2, u'0'));
        }
        const bool gut = rest(iban) == 1;
        // Every fifth IBAN gets one blank after its first four characters, and it must still pass.
        const QString gruppiert = i % 5 == 0 ? iban.left(4) + u' ' + iban.mid(4) : iban;
        EXPECT_EQ(ibanFormPruefen(gruppiert), gut ? IbanBefund::Ok : IbanBefund::Pruefziffer) << iban.toStdString();
    }
}
