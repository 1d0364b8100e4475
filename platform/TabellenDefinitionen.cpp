/*
 * Builds the definitions of four tables, each a name and an ordered list of fields. The list order
 * is the column order in the file, and laden compares it field by field with what a file stores,
 * so renaming, reordering or retyping a field, or changing a Text width, makes existing files of
 * that table fail to load. Text widths also cap values that are longer when loaded.
 */
#include "platform/TabellenDefinitionen.h"

// The widths of the stores' fields are the limits of the entry fields (a header of constants, nothing linked).
#include "transfers/Feldgrenzen.h"

namespace Tabellen {

namespace {

// Number fields get width 0, which laden ignores for non-Text fields; only text sets a width.
FeldDefinition ganzzahl(const char* name) { return {QString::fromLatin1(name), FeldTyp::Ganzzahl, 0}; }
FeldDefinition autoInc(const char* name) { return {QString::fromLatin1(name), FeldTyp::AutoInc, 0}; }
FeldDefinition text(const char* name, int breite) { return {QString::fromLatin1(name), FeldTyp::Text, breite}; }
FeldDefinition waehrung(const char* name) { return {QString::fromLatin1(name), FeldTyp::Waehrung, 0}; }

} // namespace

TabellenDefinition ClDataSetBLZ()
{
    return {QStringLiteral("ClDataSetBLZ"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", Feldgrenze::PLZ),
             text("Ort", 29), text("BIC", Feldgrenze::BIC), text("PZKto", 2), text("PzIBAN", 6), ganzzahl("NachBLZ")}};
}

TabellenDefinition ClDataSetFav()
{
    return {QStringLiteral("ClDataSetFav"),
            {autoInc("ID"), ganzzahl("BLZ"), text("Bez", 58), text("BezKurz", 20), text("PLZ", Feldgrenze::PLZ),
             text("Ort", 29), text("BIC", Feldgrenze::BIC)}};
}

// Index is the AutoInc field here, while ID is a plain integer.
TabellenDefinition ClDataSetEmpf()
{
    return {QStringLiteral("ClDataSetEmpf"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", Feldgrenze::Name), text("IBAN", Feldgrenze::IBANGespeichert),
             text("BIC", Feldgrenze::BIC), waehrung("Betrag"), text("VerwZweck", Feldgrenze::Verwendungszweck),
             text("VersCode", Feldgrenze::Code)}};
}

TabellenDefinition ClDataSetAuftr()
{
    return {QStringLiteral("ClDataSetAuftr"),
            {autoInc("Index"), ganzzahl("ID"), text("Name", Feldgrenze::Name), text("Ort", Feldgrenze::Ort),
             text("IBAN", Feldgrenze::IBANGespeichert), text("BIC", Feldgrenze::BIC),
             text("GlaubID", Feldgrenze::GlaeubigerId)}};
}

} // namespace Tabellen
