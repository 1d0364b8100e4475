#pragma once

#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <optional>

class Dialoge;

// Record entry on the page "Überweisungsdaten": the rules behind the entry fields, "Datensatz übernehmen",
// editing, deleting and search and replace. The window hands over what its fields hold and applies what
// comes back; every message goes through Dialoge.

// The entry fields in their tab order; Keins where the focus stays.
enum class EingabeFeld { Keins, Empfaenger, IBAN, BIC, Betrag, Verwendungszweck, PurposeCode, ID, Uebernahme };

// The texts of the entry fields (the purpose selection as its shown text).
struct EingabeFelder {
    QString empfaenger, iban, bic, betrag, verwendungszweck, purposeText, id;
    bool operator==(const EingabeFelder&) const = default;
};

// Help context of each entry field (F1).
int eingabeHilfeKontext(EingabeFeld feld);

// The switches of the group "Daten eingeben".
struct EingabeSchalter {
    bool bicAutomatisch = true; // ChkUebBICauto
    bool vermerkErhalten = false; // ChkUebVermErhalt
    bool purposeErhalten = true; // ChkUebPurpErhalt
    bool ibanPruefen = true; // ChkUebIBANpruef
    bool bicPruefen = true; // ChkUebBICpruef
};

// What the IBAN step needs from the bank data; the window answers from the bank code directory.
class BankAuskunft {
public:
    virtual ~BankAuskunft() = default;
    // The directory-loaded flag.
    virtual bool geladen() const = 0;
    // "ok" or the German message of the entry check.
    virtual QString ibanPruefen(const QString& iban) = 0;
    struct Bank {
        QString bezKurz;
        QString bic; // the first non-empty BIC of the bank code, from the found record on; empty when none has one
    };
    // The bank of an eight-digit bank code, or nothing when the directory does not hold it.
    virtual std::optional<Bank> nachschlagen(const QString& blz) = 0;
};

// What an Enter step leaves for the window; unset texts stay as they are.
struct EnterErgebnis {
    EingabeFeld fokus = EingabeFeld::Keins;
    std::optional<QString> bic; // LabEdiUebBIC
    std::optional<QString> bankKlartext; // LabBankKlartext
    bool ibanOkZeigen = false; // BtnIBANok
};

// Menu entries of the list's context menu and the cancel button.
struct EingabeMenue {
    bool zeileLoeschen = true;
    bool zeileEditieren = true;
    bool editierenAbbrechen = false; // also BtnEditAbbruch visible
    bool alleSpeichern = false; // "Alle in Empfängerdatenbank speichern"
    bool suchenErsetzen = true;
};

// Result of "Datensatz übernehmen".
struct UebernahmeErgebnis {
    bool uebernommen = false;
    int zeile = -1; // the row written
    EingabeFeld fokus = EingabeFeld::Keins;
    EingabeFelder felder; // the fields for the next record (only when taken)
};

// The IBAN text that a paste puts into the IBAN field: without blanks (and other white space), upper case,
// so that a grouped IBAN from a letter or a web page fits the 22 places.
QString ibanAusZwischenablage(const QString& text);

class Dateneingabe {
public:
    Dateneingabe(UeberweisungsListe& liste, Dialoge& dialoge) : m_liste(liste), m_dialoge(dialoge) { }

    bool editModus() const { return m_editZeile > 0; }
    int editZeile() const { return m_editZeile; }
    EingabeMenue menue() const;

    // Enter in one of the five entry text fields: checks it and says where the focus goes. Errors and the
    // question about an unknown bank code go through the dialogs. A bank code that is no number makes the
    // directory lookup throw the conversion error.
    EnterErgebnis enter(EingabeFeld feld, const EingabeFelder& felder, const EingabeSchalter& schalter,
                        BankAuskunft& bank);

    // "Datensatz übernehmen": checks (with the IBAN check of the IBAN field's Enter when that is switched on),
    // then appends the record or replaces the row under edit. An amount that is no German notation, zero or more
    // than 999.999.999,99 is refused before anything is written.
    UebernahmeErgebnis uebernehmen(const EingabeFelder& felder, const EingabeSchalter& schalter, BankAuskunft& bank);

    // "Zeile editieren" and double click: the fields to show, or nothing for a row that is no record.
    std::optional<EingabeFelder> editierenBeginnen(int zeile);

    // "Editieren abbrechen": ends edit mode; the list stays. Returns the emptied fields.
    EingabeFelder editierenAbbrechen();

    // Ends edit mode without touching the fields: "new" and an import that replaces the list, so that the
    // next record taken is appended instead of overwriting whatever now stands in the old row.
    void editModusBeenden();

    // "Zeile löschen": asks, then removes the row. False when nothing was removed.
    bool zeileLoeschen(int zeile);

    // "In angeklickter Spalte suchen und ersetzen" on the clicked cell; returns the number of cells replaced.
    // A replaced amount that is no number makes the summing throw the conversion error (the cells stay replaced).
    int suchenErsetzen(int spalte, int zeile);

    // The fields after "new".
    static EingabeFelder neueFelder();

private:
    int datenZeilen() const;
    bool fehler(const QString& text, int kontext);

    UeberweisungsListe& m_liste;
    Dialoge& m_dialoge;
    int m_editZeile = 0; // 0: not editing
};
