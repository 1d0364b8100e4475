#include "transfers/Dateneingabe.h"

#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "transfers/GridFuncs.h"
#include "transfers/TextRoutinen.h"
#include "transfers/VerwendungszweckCodes.h"

int EingabeHilfeKontext(EingabeFeld feld)
{
    switch (feld) {
    case EingabeFeld::Empfaenger: return 1002;
    case EingabeFeld::IBAN: return 1003;
    case EingabeFeld::BIC: return 1004;
    case EingabeFeld::Betrag: return 1005;
    case EingabeFeld::Verwendungszweck: return 1006;
    case EingabeFeld::PurposeCode: return 1007;
    case EingabeFeld::ID: return 1008;
    default: return 0;
    }
}

QString IBANAusZwischenablage(const QString& text)
{
    QString iban;
    iban.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            iban += c;
    return iban.toUpper();
}

bool BetragTasteErlaubt(QChar taste, const QString& feldText)
{
    if (taste == u'\b' || (taste >= u'0' && taste <= u'9'))
        return true;
    return taste == u',' && !feldText.contains(u',');
}

bool Dateneingabe::fehler(const QString& text, int kontext)
{
    m_dialoge.fehler(text, kontext);
    return false;
}

int Dateneingabe::datenZeilen() const
{
    // The placeholder row of an empty list is no record.
    if (m_liste.istLeer() && m_liste.tabelle.zeilen() <= 2)
        return 0;
    return m_liste.tabelle.zeilen() - 1;
}

EingabeMenue Dateneingabe::menue() const
{
    EingabeMenue m;
    if (editModus()) {
        m.zeileLoeschen = false;
        m.zeileEditieren = false;
        m.editierenAbbrechen = true;
        m.alleSpeichern = false;
    } else {
        m.alleSpeichern = m_alleSpeichern;
    }
    return m;
}

EnterErgebnis Dateneingabe::enter(EingabeFeld feld, const EingabeFelder& felder, const EingabeSchalter& schalter,
                                  BankAuskunft& bank)
{
    EnterErgebnis e;
    switch (feld) {
    case EingabeFeld::Empfaenger:
        if (felder.empfaenger.isEmpty())
            fehler(QStringLiteral("Empfänger-Name fehlt"), 1002);
        else
            e.fokus = EingabeFeld::IBAN;
        break;

    case EingabeFeld::IBAN: {
        if (schalter.ibanPruefen) {
            const QString antwort = bank.ibanPruefen(felder.iban);
            if (antwort != QLatin1String("ok")) {
                fehler(antwort, 1003);
                break;
            }
        }
        // Without the directory there is no bank to show and no BIC to fill.
        if (!bank.geladen())
            break;
        const QString blz = felder.iban.mid(4, 8);
        if (const auto gefunden = bank.nachschlagen(blz)) {
            e.bankKlartext = gefunden->bezKurz;
            e.ibanOkZeigen = true;
            if (schalter.bicAutomatisch) {
                if (!gefunden->bic.isEmpty())
                    e.bic = gefunden->bic;
                e.fokus = EingabeFeld::Betrag;
            } else {
                e.fokus = EingabeFeld::BIC;
            }
        } else if (m_dialoge.frage(QStringLiteral("Die BLZ ") + blz + QStringLiteral(" gibt es nicht. Trotzdem übernehmen?"), 1003)) {
            // Reached only with the IBAN check switched off: the check itself reports an unknown bank code.
            e.bankKlartext = QStringLiteral("unbekannte Bank");
            e.fokus = EingabeFeld::BIC;
        }
        break;
    }

    case EingabeFeld::BIC:
        if (schalter.bicPruefen && felder.bic.size() < 11)
            fehler(QStringLiteral("BIC fehlt oder kürzer als 11 Stellen"), 1003);
        else
            e.fokus = EingabeFeld::Betrag;
        break;

    case EingabeFeld::Betrag:
        if (felder.betrag.isEmpty())
            fehler(QStringLiteral("Betrag fehlt"), 1004);
        else
            e.fokus = EingabeFeld::Verwendungszweck;
        break;

    case EingabeFeld::Verwendungszweck:
        if (felder.verwendungszweck.isEmpty())
            fehler(QStringLiteral("Verwendungszweck fehlt"), 1005);
        else
            e.fokus = EingabeFeld::Uebernahme;
        break;

    default:
        break;
    }
    return e;
}

UebernahmeErgebnis Dateneingabe::uebernehmen(const EingabeFelder& felder, const EingabeSchalter& schalter)
{
    UebernahmeErgebnis u;
    // Typed blanks do not count towards the 22 places: the cell is regrouped without them.
    const QString iban = IBANFormatieren(felder.iban, false).toUpper();
    if (felder.empfaenger.isEmpty()) {
        fehler(QStringLiteral("Empfänger-Name fehlt"), 1002);
        u.fokus = EingabeFeld::Empfaenger;
        return u;
    }
    if (iban.size() < 22) {
        fehler(QStringLiteral("IBAN fehlt oder kürzer als 22 Stellen"), 1003);
        u.fokus = EingabeFeld::IBAN;
        return u;
    }
    if (felder.verwendungszweck.isEmpty()) {
        fehler(QStringLiteral("Verwendungszweck fehlt"), 1005);
        u.fokus = EingabeFeld::Verwendungszweck;
        return u;
    }
    if (felder.betrag.isEmpty()) {
        fehler(QStringLiteral("Betrag fehlt"), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }
    // The cell holds the amount rounded to cents; an amount that rounds to 0,00 would be a zero transfer.
    const QString betragsText = StrToBetrag(felder.betrag).alsBetragsText();
    if (BetragAusText(betragsText) == Betrag()) {
        fehler(QStringLiteral("Betrag darf nicht Null sein"), 1006);
        u.fokus = EingabeFeld::Betrag;
        return u;
    }

    QStringList zellen(UeberweisungsListe::kSpalten);
    zellen[UeberweisungsListe::Empfaenger] = felder.empfaenger;
    zellen[UeberweisungsListe::IBAN] = IBANFormatieren(iban, true);
    zellen[UeberweisungsListe::BIC] = felder.bic.toUpper();
    zellen[UeberweisungsListe::BetragSpalte] = betragsText;
    zellen[UeberweisungsListe::ID] = felder.id;
    zellen[UeberweisungsListe::Code] = VerwendungszweckCode(felder.purposeText);
    zellen[UeberweisungsListe::Verwendungszweck] = felder.verwendungszweck;

    if (editModus() && m_editZeile < m_liste.tabelle.zeilen()) {
        m_liste.ersetzen(m_editZeile, zellen);
        u.zeile = m_editZeile;
    } else {
        u.zeile = m_liste.anhaengen(zellen);
    }
    SpaltenbreitenAnpassen(m_liste.tabelle);
    m_liste.tabelle.aenderungMelden();
    editModusBeenden();

    u.uebernommen = true;
    u.fokus = EingabeFeld::Empfaenger;
    u.felder.verwendungszweck = schalter.vermerkErhalten ? felder.verwendungszweck : QString();
    u.felder.purposeText = schalter.purposeErhalten ? felder.purposeText : kKeinCode;
    u.felder.id = felder.id;
    return u;
}

std::optional<EingabeFelder> Dateneingabe::editierenBeginnen(int zeile)
{
    const StringTabelle& t = m_liste.tabelle;
    if (t.zelle(UeberweisungsListe::IBAN, 1).isEmpty() || zeile < 1 || zeile >= t.zeilen())
        return std::nullopt;
    EingabeFelder f;
    f.empfaenger = t.zelle(UeberweisungsListe::Empfaenger, zeile);
    f.iban = IBANFormatieren(t.zelle(UeberweisungsListe::IBAN, zeile), false);
    f.bic = t.zelle(UeberweisungsListe::BIC, zeile);
    f.id = t.zelle(UeberweisungsListe::ID, zeile);
    f.purposeText = VerwendungszweckAnzeige(t.zelle(UeberweisungsListe::Code, zeile));
    f.verwendungszweck = t.zelle(UeberweisungsListe::Verwendungszweck, zeile);
    f.betrag = TausenderpunkteEntfernen(t.zelle(UeberweisungsListe::BetragSpalte, zeile));
    m_editZeile = zeile;
    return f;
}

EingabeFelder Dateneingabe::editierenAbbrechen()
{
    m_editZeile = 0;
    m_alleSpeichern = true;
    EingabeFelder f;
    f.purposeText = kKeinCode;
    return f;
}

void Dateneingabe::editModusBeenden()
{
    if (!editModus())
        return;
    m_editZeile = 0;
    m_alleSpeichern = true;
}

bool Dateneingabe::zeileLoeschen(int zeile)
{
    // Rows would move under the row being edited.
    if (editModus())
        return false;
    StringTabelle& t = m_liste.tabelle;
    if (t.zelle(UeberweisungsListe::IBAN, 1).isEmpty() || zeile < 1 || zeile >= t.zeilen())
        return false;
    if (!m_dialoge.frage(QStringLiteral("Angeklickten Datensatz wirklich löschen?")))
        return false;
    ZeileEntfernen(zeile, t);
    m_liste.setzeGeaendert(true);
    t.aenderungMelden();
    m_liste.zeigeAnzahl();
    m_liste.SummeBerechnen(true);
    return true;
}

int Dateneingabe::suchenErsetzen(int spalte, int zeile)
{
    if (spalte < 0 || zeile < 0)
        return 0;
    StringTabelle& t = m_liste.tabelle;
    const QString titel = QStringLiteral("In Spalte suchen und ersetzen");
    const auto suche = m_dialoge.eingabe(titel, QStringLiteral("hier Suchwert eingeben:"), t.zelle(spalte, zeile));
    if (!suche)
        return 0;
    const auto ersatz = m_dialoge.eingabe(titel, QStringLiteral("ersetzen durch:"), QStringLiteral("Ersetzwert"));
    if (!ersatz)
        return 0;
    int ersetzt = 0;
    const int letzte = datenZeilen();
    for (int z = 1; z <= letzte; ++z)
        if (t.zelle(spalte, z) == *suche) {
            t.setzeZelle(spalte, z, *ersatz);
            ++ersetzt;
        }
    if (ersetzt > 0)
        m_liste.setzeGeaendert(true);
    SpaltenbreitenAnpassen(t);
    t.aenderungMelden();
    if (spalte == UeberweisungsListe::BetragSpalte)
        m_liste.SummeBerechnen(true);
    if (ersetzt > 0)
        m_dialoge.meldung(QString::number(ersetzt) + QStringLiteral(" Wert(e) ersetzt"));
    return ersetzt;
}

EingabeFelder Dateneingabe::neueFelder()
{
    EingabeFelder f;
    f.purposeText = kKeinCode;
    f.id = QStringLiteral("0");
    return f;
}
