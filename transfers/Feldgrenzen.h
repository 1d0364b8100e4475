#pragma once

// The one home of every field limit: the entry rules, the checker, the writer, the stores' tables, the workbook
// conversion and the forms' maxLength read these values, so that no two of them can disagree. A limit is the
// most characters a field takes. The entry fields take every character; what the bank would not take is
// cleaned on the way into the file (transfers/SepaZeichen) or named by the checks (transfers/SepaPruefung).
namespace Feldgrenze {

// In the SEPA message: <Nm> of the recipient and of the originator, <Ustrd>, <PmtInfId>, a purpose code.
inline constexpr int Name = 70;
inline constexpr int Verwendungszweck = 140;
inline constexpr int PaymentInfoId = 35;
inline constexpr int Code = 4;
inline constexpr int BIC = 11;

// The IBAN as typed on the page "Überweisungsdaten": the 34 places an IBAN may have, with the blanks of its
// groups as it is printed on invoices. The originator's field takes a German IBAN with the blanks of its
// groups; the stores keep a German IBAN without blanks (their file format).
inline constexpr int IBANEingabe = 42;
inline constexpr int AuftraggeberIBANEingabe = 27;
inline constexpr int IBANGespeichert = 22;

// Only in the program and its stores.
inline constexpr int ID = 8; // the number under which a recipient or originator is stored
inline constexpr int Ort = 20;
inline constexpr int GlaeubigerId = 18; // the originator store's field

// The search fields: the start of what is looked for.
inline constexpr int NameSuche = 27;
inline constexpr int VerwendungszweckSuche = 27;
inline constexpr int IBANSuche = 8;
inline constexpr int EmpfaengerBICSuche = 10;
inline constexpr int BLZ = 8;
inline constexpr int PLZ = 5;
inline constexpr int Kontonummer = 10;

} // namespace Feldgrenze
