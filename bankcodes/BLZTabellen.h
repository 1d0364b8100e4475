#pragma once

#include "platform/Tabelle.h"
#include "transfers/Feldgrenzen.h"

// The bank code tables of the working directory, with their fields in file order.
namespace Tabellen {

// The bank code directory, "VELDRA_BLZDB.bin".
inline TabellenDefinition ClDataSetBLZ()
{
    using namespace Feld;
    return {QStringLiteral("ClDataSetBLZ"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", Feldgrenze::PLZ),
             text("Ort", 29), text("BIC", Feldgrenze::BIC), text("PZKto", 2), text("PzIBAN", 6), ganzzahl("NachBLZ")}};
}

// The favourite banks, "VELDRA_BLZFav.bin".
inline TabellenDefinition ClDataSetFav()
{
    using namespace Feld;
    return {QStringLiteral("ClDataSetFav"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", Feldgrenze::PLZ),
             text("Ort", 29), text("BIC", Feldgrenze::BIC)}};
}

} // namespace Tabellen
