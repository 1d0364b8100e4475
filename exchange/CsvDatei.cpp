#include "exchange/CsvDatei.h"

#include "platform/TextDatei.h"
#include "platform/Win1252.h"
#include "transfers/GridFuncs.h"
#include "transfers/SepaSchreiber.h"
#include "transfers/TextRoutinen.h"

QByteArray csvInhalt(const UeberweisungsListe& liste)
{
    const StringTabelle& t = liste.tabelle;
    QByteArray inhalt;
    inhalt.reserve(qsizetype(t.zeilen()) * 100);
    for (int z = 0; z < t.zeilen(); ++z) {
        for (int s = 0; s < UeberweisungsListe::kSpalten; ++s) {
            if (s > 0)
                inhalt += ';';
            inhalt += inWin1252(t.zelle(s, z));
        }
        inhalt += "\r\n";
    }
    return inhalt;
}

QString ActSpeicherCSV(const UeberweisungsListe& liste, Dialoge& dialoge, QString& letzterDateiname)
{
    if (liste.tabelle.zelle(UeberweisungsListe::Empfaenger, 1).isEmpty()) {
        dialoge.information(QStringLiteral("Es gibt nichts zu speichern"));
        return {};
    }
    const QByteArray inhalt = csvInhalt(liste);
    const auto datei = dialoge.dateiSpeichern({QStringLiteral("Überweisungsdaten als csv-Datei speichern"),
                                               kSpeichernFilter, 2, QStringLiteral("csv"), letzterDateiname});
    if (!datei)
        return {};
    letzterDateiname = *datei;
    dateiSchreiben(*datei, inhalt);
    return *datei;
}

void IBANsNormalisieren(UeberweisungsListe& liste)
{
    StringTabelle& t = liste.tabelle;
    for (int z = 1; z < t.zeilen(); ++z)
        t.setzeZelle(UeberweisungsListe::IBAN, z,
                     IBANFormatieren(IBANFormatieren(t.zelle(UeberweisungsListe::IBAN, z), false), true));
    // Grouped IBANs are five characters longer than those the widths were fitted to.
    SpaltenbreitenAnpassen(t);
}

namespace {

void ladenUndZaehlen(UeberweisungsListe& liste, const QString& pfad)
{
    // Read first: a file that cannot be read leaves the list as it was.
    const QByteArray inhalt = dateiLesen(pfad);
    TextLaden(inhalt, u';', liste.tabelle, pfad);
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
}

} // namespace

void csvLaden(UeberweisungsListe& liste, const QString& pfad)
{
    ladenUndZaehlen(liste, pfad);
    IBANsNormalisieren(liste);
}

QString PopSCVoeffnen(UeberweisungsListe& liste, Dialoge& dialoge)
{
    const auto datei = dialoge.dateiOeffnen({QStringLiteral("csv-Datei öffnen"), kOeffnenFilter, 2, QStringLiteral("csv"), {}});
    if (datei)
        ladenUndZaehlen(liste, *datei);
    IBANsNormalisieren(liste);
    return datei.value_or(QString());
}
