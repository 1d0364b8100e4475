#pragma once

#include <QString>
#include <QStringView>

// The form of an IBAN as the bank checks it, for any country of the SEPA area: country code, length,
// characters and the ISO 7064 MOD 97-10 check digits. Blanks between the groups are skipped.

// The characters of IBANs and BICs are plain ASCII: a letter with a diacritic is neither a capital nor a small
// letter here.
constexpr bool asciiGross(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}
constexpr bool asciiKlein(char16_t c)
{
    return c >= u'a' && c <= u'z';
}
constexpr bool asciiZiffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The IBAN length of a SEPA country ("DE" 22, "FR" 27 ...); 0 for a code outside the SEPA area.
int ibanLaengeDesLandes(QStringView laenderkennzeichen);

enum class IbanBefund {
    Ok,
    Leer, // nothing but blanks
    Kleinbuchstaben, // lower-case letters (the bank takes capitals only)
    Zeichen, // characters other than letters and digits
    Land, // country code unknown or outside the SEPA area
    Laenge, // length does not fit the country
    Pruefziffer, // MOD 97 does not come out at 1
};

// The first thing wrong with the IBAN, in the order of the enumeration.
IbanBefund ibanFormPruefen(QStringView iban);

// The German text of a finding for the IBAN as given ("IBAN fehlt", "IBAN DE89... hat 23 statt 22 Stellen" ...);
// empty for Ok.
QString ibanBefundText(IbanBefund befund, QStringView iban);

// "IBAN fehlt oder kürzer als 22 Stellen", with the length of the IBAN's country (22 when it names none).
QString ibanKuerzerText(QStringView iban);
