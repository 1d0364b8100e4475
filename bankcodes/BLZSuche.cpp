/*
 * Serves the bank code page: a field search that re-sorts only when the order changes, the copy of
 * the current record into the favourites, a BIC found through the directory's lookup index, and
 * the caption of the take-back entry.
 */
#include "bankcodes/BLZSuche.h"

void tabelleDurchsuchen(Tabelle& tabelle, QAnyStringView feld, const QString& text)
{
    // Sorting anew costs the grid a full redisplay: only when the order changes.
    const QStringList ordnung = tabelle.sortierung();
    // Fields are compared by number, so any name that resolves to the sort field counts as the
    // same order.
    if (ordnung.size() != 1 || tabelle.feldNummer(ordnung.front()) != tabelle.feldNummer(feld))
        tabelle.sortieren(feld);
    tabelle.naechsterTreffer(text);
}

bool PopBLZAddToFavClick(const Tabelle& blz, Tabelle& fav)
{
    if (blz.anzahl() == 0 || blz.aktuelleZeile() < 0)
        return false;
    fav.einfuegen();
    // ID is not copied; the favourites table numbers its own records.
    fav.setzeGanzzahl(u"BLZ", blz.ganzzahl(u"BLZ"));
    for (const char16_t* feld : {u"BIC", u"Bez", u"BezKurz", u"PLZ", u"Ort"})
        fav.setzeText(QStringView(feld), blz.text(QStringView(feld)));
    fav.post();
    return true;
}

QString BICzurBLZ(const QString& blz, BLZVerzeichnis& verzeichnis)
{
    if (!verzeichnis.nachschlagen(blz))
        return kBICUnbekannt;
    // Walks the records of that bank code in ID order; a first record without a BIC followed by
    // one with a BIC yields the second one's.
    for (const BLZEintrag* e : verzeichnis.gleicheBLZabAktuellem())
        if (!e->bic.isEmpty())
            return e->bic;
    return kBICUnbekannt;
}

QString PopBLZAddToDatenText(SuchHerkunft herkunft)
{
    switch (herkunft) {
    case SuchHerkunft::AuftraggeberBIC: return QStringLiteral("als Auftraggeber-BIC verwenden");
    case SuchHerkunft::BLZ: return QStringLiteral("BLZ verwenden");
    case SuchHerkunft::Keine:
    case SuchHerkunft::EmpfaengerBIC: break;
    }
    return QStringLiteral("BIC für neuen Datensatz verwenden");
}
