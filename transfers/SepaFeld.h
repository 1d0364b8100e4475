#pragma once

#include <cstdint>

// The field of the transfer list or of the originator data that a line of the SEPA message carries, and that
// a finding is about.
enum class SepaFeld : std::uint8_t {
    Keins,
    Empfaenger,
    IBAN,
    BIC,
    Betrag,
    Code,
    Verwendungszweck, // a record
    Auftraggeber,
    AuftraggeberIBAN,
    AuftraggeberBIC,
    PaymentInfoId,
    Ausfuehrung,
    Kategorie, // the originator data
};

// Where a line of the message comes from: the record (1..N, 0 for the group header and payment information)
// and the field.
struct SepaZeilenHerkunft {
    int datensatz = 0;
    SepaFeld feld = SepaFeld::Keins;
};
