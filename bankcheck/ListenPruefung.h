#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "transfers/SepaPruefung.h"

#include <QString>
#include <functional>
#include <vector>

// The check of the whole list, one record at a time, so that a list read line by line from a file is checked
// exactly like the list on screen. Per record: the country, length and check digits of the IBAN, and with a
// loaded directory the bank code, the account number and whether the BIC belongs to the bank code; then
// whatever the SEPA writer would refuse (recipient, BIC, amount, purpose code, remittance text). A record that
// cannot be read is reported, never a reason to stop. Nothing is allocated for a record without findings.
class ListenPruefung {
public:
    // In pain.001.001.09 a record without a BIC is no finding.
    explicit ListenPruefung(const BLZVerzeichnis& verzeichnis, SepaFormat format = SepaFormat::Pain00100203)
        : m_verzeichnis(verzeichnis), m_format(format)
    { }

    // Reports each finding of record nr as one line: "Datensatz 3 (Erika Mustermann): …". Returns their number.
    // gelesen: what reading the record found (a workbook's date in the amount column); named first, and a cell
    // named there is not checked again.
    int pruefen(int nr, const DatensatzSicht& satz, const std::function<void(const QString& zeile)>& zeile,
                const std::vector<ZellGrund>& gelesen = {});

private:
    const BLZEintrag* erster(const char16_t* blz) const;
    const BLZVerzeichnis& m_verzeichnis;
    SepaFormat m_format;
};
