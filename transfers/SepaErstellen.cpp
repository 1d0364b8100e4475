#include "transfers/SepaErstellen.h"

#include "transfers/BankKalender.h"
#include "transfers/DateiFilter.h"
#include "transfers/Duplikate.h"
#include "transfers/SepaDateiWache.h"
#include "transfers/SepaSchema.h"
#include "transfers/SepaSchreiber.h"

#include <algorithm>
#include <unordered_set>

QList<SepaBefund> sepaErstellenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                          XmlAnsicht& ansicht, SepaBankAuskunft* bank, const QDateTime& jetzt)
{
    const ErstellteNachricht nachricht = ActCreateSepa(liste, auftraggeber, ansicht, jetzt);
    QList<SepaBefund> befunde = sepaBefunde(liste, auftraggeber, bank);
    // The schema has the last word; what it finds beyond the rules is added, each field named once. The fields
    // named so far are kept in a set: a list where every record has a finding is merged in linear time.
    const auto schluessel = [](const SepaBefund& b) { return (quint64(quint32(b.datensatz)) << 8) | quint64(b.feld); };
    std::unordered_set<quint64> genannt;
    genannt.reserve(std::size_t(befunde.size()));
    for (const SepaBefund& b : befunde)
        genannt.insert(schluessel(b));
    for (SepaBefund& b : schemaPruefen(nachricht, liste))
        if (genannt.insert(schluessel(b)).second)
            befunde.append(std::move(b));
    std::stable_sort(befunde.begin(), befunde.end(),
                     [](const SepaBefund& x, const SepaBefund& y) { return x.datensatz < y.datensatz; });
    return befunde;
}

QString sepaNichtGespeichertText(const QList<SepaBefund>& befunde)
{
    return QStringLiteral("Die SEPA-Datei wurde nicht gespeichert, denn die Bank würde sie ablehnen (%1 Fehler):\n\n")
               .arg(befunde.size())
        + befundeText(befunde);
}

QString sepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           SepaBankAuskunft* bank, const QDateTime& jetzt, SepaDateiWache* wache)
{
    if (liste.istLeer()) {
        dialoge.fehler(QStringLiteral("Keine Empfängerdaten vorhanden"));
        return {};
    }
    // Named before the file is written: a date the bank cannot execute (the next working day offered; No keeps
    // the date), and the same payment twice (No writes nothing).
    if (const auto befund = ausfuehrungsdatumPruefen(auftraggeber.ausfuehrungsDatum, jetzt.date());
        befund && dialoge.frage(befund->frage()))
        auftraggeber.ausfuehrungsDatum = befund->vorschlag.toString(QStringLiteral("dd.MM.yyyy"));
    if (const auto gruppen = duplikateFinden(liste); !gruppen.empty() && !dialoge.frage(duplikateFrage(gruppen)))
        return {};
    // Never filled silently: the user is asked, and the list shows what was filled.
    if (bank) {
        if (const int ohneBic = bicsErgaenzbar(liste, *bank); ohneBic > 0 && dialoge.frage(bicsErgaenzenFrage(ohneBic)))
            bicsErgaenzen(liste, *bank);
    }
    const QList<SepaBefund> befunde = sepaErstellenUndPruefen(liste, auftraggeber, ansicht, bank, jetzt);
    if (!befunde.isEmpty()) {
        dialoge.fehler(sepaNichtGespeichertText(befunde));
        return {};
    }
    if (seiteZeigen)
        seiteZeigen();
    if (wache && !wache->vorDemSchreiben(ansicht.text(), &liste, dialoge))
        return {};
    const auto datei = dialoge.dateiSpeichern(
        {QStringLiteral("Sepa-Datei speichern"), kSpeichernFilter, 1, QStringLiteral("xml"), letzterDateiname});
    if (!datei)
        return {};
    letzterDateiname = *datei;
    ansicht.dateiSpeichern(*datei);
    liste.setzeGeaendert(false);
    if (wache)
        wache->geschrieben(*datei, dialoge);
    return *datei;
}
