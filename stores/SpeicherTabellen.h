#pragma once

#include "platform/Tabelle.h"
#include "transfers/Feldgrenzen.h"

// The stores of the working directory, with their fields in file order. Their widths are the limits of the entry
// fields, except the IBAN, which the store keeps at the 22 places of a German IBAN.
namespace Tabellen {

// The recipients, "VELDRA_EmpfDB.bin".
inline TabellenDefinition ClDataSetEmpf()
{
    using namespace Feld;
    return {QStringLiteral("ClDataSetEmpf"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", Feldgrenze::Name),
             text("IBAN", Feldgrenze::IBANGespeichert), text("BIC", Feldgrenze::BIC), waehrung("Betrag"),
             text("VerwZweck", Feldgrenze::Verwendungszweck), text("VersCode", Feldgrenze::Code)}};
}

// The originators, "VELDRA_AuftrDB.bin".
inline TabellenDefinition ClDataSetAuftr()
{
    using namespace Feld;
    return {QStringLiteral("ClDataSetAuftr"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", Feldgrenze::Name), text("Ort", Feldgrenze::Ort),
             text("IBAN", Feldgrenze::IBANGespeichert), text("BIC", Feldgrenze::BIC),
             text("GlaubID", Feldgrenze::GlaeubigerId)}};
}

} // namespace Tabellen
