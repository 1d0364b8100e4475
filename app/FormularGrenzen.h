#pragma once

#include "transfers/Feldgrenzen.h"

class QWidget;

// The entry and search fields of the forms and the limit each takes from transfers/Feldgrenzen.h; the .ui files
// carry none of their own. The pages set their fields from here, and a test walks the forms against it.
struct FormularFeld {
    const char* objektName;
    int grenze;
};

inline constexpr FormularFeld kFormularFelder[] = {
    // "Überweisungsdaten"
    {"LabEdiUebEmpf", Feldgrenze::Name},
    {"LabEdiUebIBAN", Feldgrenze::IBANEingabe},
    {"LabEdiUebBIC", Feldgrenze::BIC},
    {"LabEdiUebVerwZweck", Feldgrenze::Verwendungszweck},
    {"LEdiUebID", Feldgrenze::ID},
    {"LEdiUebBLZ", Feldgrenze::BLZ},
    {"LEdiUebKtoNr", Feldgrenze::Kontonummer},
    // "Allgemeine-/Auftrageber-Daten"
    {"LEdiAuftrAuftrgeber", Feldgrenze::Name},
    {"LEdiAuftrOrt", Feldgrenze::Ort},
    {"LEdiAuftrIBAN", Feldgrenze::AuftraggeberIBANEingabe},
    {"LEdiAuftrBIC", Feldgrenze::BIC},
    {"LEdiAuftrID", Feldgrenze::ID},
    {"LabEdiAuftrGlaubID", Feldgrenze::GlaeubigerId},
    {"LEdiAuftrPID", Feldgrenze::PaymentInfoId},
    {"EdiAuftrFilter", Feldgrenze::ID},
    // "Empfängerdatenbank"
    {"LEdiEmpfSearch", Feldgrenze::NameSuche},
    {"LEdiEmpfIBANSearch", Feldgrenze::IBANSuche},
    {"LEdiEmpfVZweckSearch", Feldgrenze::VerwendungszweckSuche},
    {"LEdiEmpfBICSearch", Feldgrenze::EmpfaengerBICSuche},
    // "Bankleitzahlen"
    {"LabEdiBLZSuch", Feldgrenze::BLZ},
    {"LabEdiBICsuch", Feldgrenze::BIC},
    {"LabEdiPLZSuch", Feldgrenze::PLZ},
};

// Sets the maxLength of every field of the table that lives in form.
void formularGrenzenSetzen(QWidget& form);
