#include "transfers/IbanFormat.h"
#include "tests/GtestQt.h"

#include <gtest/gtest.h>

TEST(IbanFormat, LaenderLaengenUndPruefziffer)
{
    // Examples published for the IBAN standard, with and without groups.
    for (const char* gut :
         {"DE89370400440532013000", "DE89 3704 0044 0532 0130 00", "GB29NWBK60161331926819",
          "FR1420041010050500013M02606", "NL91ABNA0417164300", "AT611904300234573201", "CH9300762011623852957",
          "BE68539007547034", "NO9386011117947", "IT60X0542811101000000123456"})
        EXPECT_EQ(ibanFormPruefen(QString::fromUtf8(gut)), IbanBefund::Ok) << gut;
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
    EXPECT_EQ(ibanBefundText(IbanBefund::Laenge, u"DE89 3704 0044 0532 0130 001"),
              "IBAN DE893704004405320130001 hat 23 statt 22 Stellen");
}
