#pragma once

#include <QString>
#include <QStringView>

// The characters of names, remittance texts and IDs in a SEPA file. German banks take the SEPA set (letters,
// digits, blank and "/-?:().,'+"), the six characters with the codes 91 to 96, the umlauts and "&"
// (DFÜ-Abkommen). The umlauts and "ß" are spelt out ("ae", "ss"), as German payees are used to; every other
// Latin letter with a diacritic becomes its base letter or letters, as the EPC's best practice for
// character conversion does ("é" -> "e", "ł" -> "l", "æ" -> "ae"); anything without a Latin equivalent
// becomes a blank.

// A character that goes into the file as it stands ("&" then escaped as "&amp;").
bool sepaZeichenErlaubt(char16_t c);

// The letters a character is written as in the file: "AE" for "Ä", "e" for "é", "TH" for "Þ"; nullptr for a
// character that stands as it is or becomes a blank.
const char* sepaZeichenErsatz(char16_t c);

// True for a character that reaches the file as something other than a blank.
bool sepaZeichenBleibt(char16_t c);

// The text as the entry fields and the stores take it for a SEPA file: permitted characters and umlauts stay,
// other Latin letters become their base letters, everything else a blank.
QString SepaZeichenFiltern(QStringView text);

// "Ä" -> "AE" ... "ß" -> "ss"; characters below 196 stay, any other is dropped.
QString UmlauteErsetzen(QStringView text);

// Both steps at once: the text exactly as the file carries it (before XML escaping).
QString sepaText(QStringView text);
