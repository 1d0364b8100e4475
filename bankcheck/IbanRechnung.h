#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/Dialoge.h"

#include <QString>
#include <optional>

// Pads the text to the length with the fill character, in front (links) or behind; never shortens.
QString TextAuffuellen(const QString& text, quint8 laenge, QChar fuellung, bool links);

// The two check digits ("02" to "98") of a German IBAN from bank code and account number (padded to ten
// digits here): ISO 7064 MOD 97-10 over bank code, account number and "131400", reduced digit by digit.
// Only the first 24 digits count. A character that is no digit throws "'%s' ist kein gültiger Integerwert"
// naming the piece being converted.
QString IBANPruefziffer(const QString& blz, const QString& kontoNr);

// A German IBAN from bank code and account number with the institution rules. The rule for bank codes with
// a fourth digit 7 looks the bank code up and checks the shifted account number with Digitor; it leaves the
// directory on the record found, which "IBAN und BIC bilden" takes the BIC from.
QString IBANausBLZKto(const QString& blz, const QString& kontoNr, BLZVerzeichnis& verzeichnis);

// What "IBAN und BIC bilden" leaves for the window when it ran: IBAN field, BIC field (unset: keeps its
// text); then LEdiUebBLZ and LEdiUebKtoNr emptied, BtnKtoNrOK hidden, focus to LEdiUebBLZ.
struct IBANbildenErgebnis {
    QString iban;
    std::optional<QString> bic;
};

// BtnIBANbildenClick. Missing bank code or account number: the error (help context 6001) and no result.
// A character that is no digit throws the conversion error; then no field is to be written.
std::optional<IBANbildenErgebnis> BtnIBANbildenClick(const QString& blz, const QString& kontoNr,
                                                     BLZVerzeichnis& verzeichnis, Dialoge& dialoge);
