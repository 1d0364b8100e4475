#pragma once

#include "platform/Tabelle.h"

// The tables of the working directory, with their fields in file order.
namespace Tabellen {

TabellenDefinition ClDataSetBLZ();   // bank code directory, "VELDRA_BLZDB.bin"
TabellenDefinition ClDataSetFav();   // favourite banks, "VELDRA_BLZFav.bin"
TabellenDefinition ClDataSetEmpf();  // recipients, "VELDRA_EmpfDB.bin"
TabellenDefinition ClDataSetAuftr(); // originators, "VELDRA_AuftrDB.bin"

} // namespace Tabellen
