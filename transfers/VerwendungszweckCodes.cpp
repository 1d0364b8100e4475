/*
 * Maps between the purpose selection texts and the four-letter codes a record stores.
 */
#include "transfers/VerwendungszweckCodes.h"

const QStringList& verwendungszweckEintraege()
{
    static const QStringList eintraege = {
        QStringLiteral("kein Code"),
        QStringLiteral("SALA (Löhne und Gehälter)"),
        QStringLiteral("CBFF (Vermögensw. Leistungen)"),
        QStringLiteral("CSLP (Sozialversicherungsabgaben)"),
        QStringLiteral("TAXS (Steuern)"),
        QStringLiteral("INSU (Versicherungsprämie)"),
        QStringLiteral("PAYR (Überw. aus Lohn und Gehalt)"),
        QStringLiteral("PENS (Pensionszahlungen)"),
    };
    return eintraege;
}

QString verwendungszweckCode(const QString& eintrag)
{
    // Any other entry gives its first four characters, "SALA" for "SALA (Löhne und Gehälter)".
    return eintrag == kKeinCode ? QString() : eintrag.left(4);
}

QString verwendungszweckAnzeige(const QString& code)
{
    const QStringList& eintraege = verwendungszweckEintraege();
    // Starting at 1 skips "kein Code"; "TAXS" finds "TAXS (Steuern)", an empty or unknown code
    // falls through to kKeinCode.
    for (qsizetype i = 1; i < eintraege.size(); ++i)
        if (eintraege[i].left(4) == code)
            return eintraege[i];
    return kKeinCode;
}
