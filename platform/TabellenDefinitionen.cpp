#include "platform/TabellenDefinitionen.h"

namespace Tabellen {

namespace {

FeldDefinition ganzzahl(const char* name) { return {QString::fromLatin1(name), FeldTyp::Ganzzahl, 0}; }
FeldDefinition autoInc(const char* name) { return {QString::fromLatin1(name), FeldTyp::AutoInc, 0}; }
FeldDefinition text(const char* name, int breite) { return {QString::fromLatin1(name), FeldTyp::Text, breite}; }
FeldDefinition waehrung(const char* name) { return {QString::fromLatin1(name), FeldTyp::Waehrung, 0}; }

} // namespace

TabellenDefinition ClDataSetBLZ()
{
    return {QStringLiteral("ClDataSetBLZ"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", 5), text("Ort", 29),
             text("BIC", 11), text("PZKto", 2), text("PzIBAN", 6), ganzzahl("NachBLZ")}};
}

TabellenDefinition ClDataSetFav()
{
    return {QStringLiteral("ClDataSetFav"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", 5), text("Ort", 29),
             text("BIC", 11)}};
}

TabellenDefinition ClDataSetEmpf()
{
    return {QStringLiteral("ClDataSetEmpf"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", 70), text("IBAN", 22), text("BIC", 11), waehrung("Betrag"),
             text("VerwZweck", 140), text("VersCode", 4)}};
}

TabellenDefinition ClDataSetAuftr()
{
    return {QStringLiteral("ClDataSetAuftr"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", 70), text("Ort", 20), text("IBAN", 22), text("BIC", 11),
             text("GlaubID", 18)}};
}

} // namespace Tabellen
