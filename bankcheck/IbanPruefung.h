#pragma once

#include "bankcodes/BLZVerzeichnis.h"
#include "platform/Dialoge.h"
#include "transfers/SepaFormat.h"
#include "transfers/UeberweisungsListe.h"
#include <QStringList>

#include <QDate>
#include <QString>
#include <optional>

// The entry check of an IBAN: "ok" or the German message of the first test that fails. Blanks are skipped, the
// case does not count. Every country of the SEPA area is taken: its length and check digits; a German IBAN
// with its check digits and, with a loaded directory, the bank code and the account number. The window shows a
// message with help context 1003. Characters that are no digits in places 5 to 22 of a German IBAN throw the
// conversion error.
QString IBANPruefen(const QString& iban, BLZVerzeichnis& verzeichnis);

// True when a record of the bank code carries exactly this BIC (case counts).
bool BICpasstZurBLZ(const QString& blz, const QString& bic, BLZVerzeichnis& verzeichnis);

// The successor of a deleted bank code from the deletions list, "00000000" when it has none, or "nein"
// when the bank code is not in the list.
QString NachfolgeBLZ(const QString& blz, const StringTabelle& loeschungen);

// The digit filter of LEdiUebBLZ, LEdiUebKtoNr and EdiAuftrFilter (LEdiUebBLZKeyPress): true for the keys
// that reach the field, the digits 0 to 9 and Backspace; Enter and everything else are swallowed.
bool LEdiUebBLZKeyPress(QChar taste);

// Where the focus goes after Enter in the bank code group.
enum class BankFeld { Keins, BLZ, KtoNr, IBANbilden };

// What Enter in LEdiUebBLZ leaves for the window. Unset texts stay as they are.
struct BLZEnterErgebnis {
    BankFeld fokus = BankFeld::Keins;
    std::optional<QString> blzText; // LEdiUebBLZ: emptied, or the successor taken
    std::optional<QString> bankKlartext; // LabBkKlartext: short name or "nicht in BLZ-DB"
};

// Enter in the bank code field. Does nothing without a loaded directory. Asks through the dialogs about an
// unknown bank code and about a deleted one's successor; leaves the directory on the record found, which
// Enter in the account number field and "IBAN und BIC bilden" use. heute: today's date.
// Throws the conversion error for a bank code that is no number or a deletion date that is no date.
BLZEnterErgebnis LEdiUebBLZEnter(const QString& blz, BLZVerzeichnis& verzeichnis, Dialoge& dialoge,
                                 QDate heute = QDate::currentDate());

// What Enter in LEdiUebKtoNr leaves for the window.
struct KtoNrEnterErgebnis {
    BankFeld fokus = BankFeld::Keins;
    bool ktoNrOKzeigen = false; // show BtnKtoNrOK
    bool feldLeeren = false; // empty LEdiUebKtoNr
};

// Enter in the account number field: checks the account number against the directory's current record
// (help context 1004 when empty, 5001 for the question about a wrong one). Does nothing without a loaded
// directory. blz: the bank code field's text; when the current record is not that bank code (one the
// directory does not know), the account number is neither confirmed nor questioned.
KtoNrEnterErgebnis LEdiUebKtoNrEnter(const QString& kontoNr, const QString& blz, const BLZVerzeichnis& verzeichnis,
                                     Dialoge& dialoge);

// The check of the whole list (ActPruefeIBANBICExecute, toolbar BtnIBANBICPruef and the list's context
// menu): one line per finding, which the window shows in a list of its own.
struct ListenPruefErgebnis {
    bool ausgefuehrt = false; // false for an empty list: nothing happened
    int befunde = 0; // lines with findings
    int datensaetze = 0; // records checked
    QStringList zeilen; // the findings, then a note about a stale directory
    // "Alle 57 Datensätze sind in Ordnung." or "3 Befunde in 57 Datensätzen:".
    QString zusammenfassung() const;
};
// Every record is checked (ListenPruefung, in the chosen format); one that cannot be read gives its findings,
// it stops nothing. Doubled payments follow, one line per group, and a directory more than three months old
// (on heute) is named last.
ListenPruefErgebnis ActPruefeIBANBICExecute(const UeberweisungsListe& liste, BLZVerzeichnis& verzeichnis,
                                            SepaFormat format = SepaFormat::Pain00100203,
                                            QDate heute = QDate::currentDate());
