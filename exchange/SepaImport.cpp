#include "exchange/SepaImport.h"

#include "platform/Konvertierung.h"
#include "platform/TextDatei.h"
#include "transfers/GridFuncs.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

// A SEPA amount ("1234.56"): the first "." becomes the decimal comma. The message names the value as it
// stands in the file.
Betrag sepaBetrag(const QString& wert)
{
    QString text = wert;
    if (const qsizetype punkt = text.indexOf(u'.'); punkt >= 0)
        text[punkt] = u',';
    if (const auto betrag = Betrag::lesen(text))
        return *betrag;
    throw VeldraFehler(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(wert));
}

// YYYY-MM-DD as DD.MM.YYYY, by position, as the date was always read.
QString datumText(const QString& iso)
{
    if (iso.isEmpty())
        return {};
    return iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4);
}

// The control sum the amounts must add up to: the payment blocks' sums, or the group header's when a
// block lacks one; none when the file carries neither.
std::optional<Betrag> kontrollsummeVon(const SepaDokument& d)
{
    if (d.zahlungsbloecke > 0 && d.jederBlockMitSumme) {
        Betrag summe;
        for (const QString& wert : d.blockKontrollsummen)
            if (!summe.addieren(sepaBetrag(wert)))
                throw VeldraFehler(QStringLiteral("Die Kontrollsumme '%1' ist zu groß.").arg(wert));
        return summe;
    }
    if (d.kopfKontrollsumme)
        return sepaBetrag(*d.kopfKontrollsumme);
    return std::nullopt;
}

// Count and total describe the whole list after every import, also one stopped by a conversion error.
void zaehlenUndSummieren(UeberweisungsListe& liste)
{
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
    SpaltenbreitenAnpassen(liste.tabelle);
}

void meldungenZeigen(const SepaLeseErgebnis& e, const QString& datei, Dialoge& dialoge)
{
    if (const QString m = e.anzahlMeldung(datei); !m.isEmpty())
        dialoge.fehler(m);
    if (!e.kontrollsummeStimmt())
        dialoge.fehler(e.kontrollsummenMeldung());
}

// The file into the view as XmlAnsicht::dateiLaden puts it (every line break as "\n", the file's break kind
// kept), from the bytes already read: one pass instead of a list of millions of lines, and a file without
// CR shares its bytes with the view.
const QString kKeineSepaDatei = QStringLiteral(" ist keine Sepa-Datei");

} // namespace

QString SepaLeseErgebnis::kontrollsummenMeldung() const
{
    if (kontrollsummeStimmt())
        return {};
    return QStringLiteral("Fehler beim Import\nKontrollsumme lt. Sepa-Datei: %1\nSumme importierter Datensätze: %2")
        .arg(kontrollsumme->alsBetragsText(), importiert.alsBetragsText());
}

QString SepaLeseErgebnis::anzahlMeldung(const QString& dateiName) const
{
    if (vorhanden < angegeben)
        return QStringLiteral("Die Datei %1 enthält nur %2 der angegebenen %3 Überweisungen. Übernommen wurden die %2 vorhandenen.")
            .arg(dateiName).arg(vorhanden).arg(angegeben);
    if (vorhanden > angegeben)
        return QStringLiteral("Die Datei %1 enthält %2 Überweisungen, angegeben sind aber %3. Übernommen wurden die ersten %3.")
            .arg(dateiName).arg(vorhanden).arg(angegeben);
    return {};
}

bool listeOhneDatensaetze(const UeberweisungsListe& liste)
{
    return liste.istLeer();
}

SepaLeseErgebnis sepaUebernehmen(const SepaDokument& d, ImportModus modus, UeberweisungsListe& liste,
                                 AuftraggeberDaten& auftraggeber)
{
    SepaLeseErgebnis e;
    e.layout = d.layout;
    e.vorhanden = int(std::min<std::size_t>(d.transaktionen.size(), std::size_t(std::numeric_limits<int>::max())));
    StringTabelle& t = liste.tabelle;
    if (modus == ImportModus::Ersetzen)
        TabelleLeeren(false, t);
    t.setzeSpalten(UeberweisungsListe::kSpalten);
    // A list without records is filled from row 1 in every mode, so no blank row stays in front.
    e.ersteZeile = listeOhneDatensaetze(liste) ? 1 : t.zeilen();

    bool zeilenAngelegt = false;
    try {
        // In a run over several files the line layout left the status field to the first file's creator.
        if (d.ersteller && !(modus == ImportModus::MehrereDateien && d.layout == SepaLayout::Zeilen))
            liste.setzeStatusFeld(3, kErstelltVon + *d.ersteller);
        if (d.zahlungsbloecke > 0)
            auftraggeber.paymentInfoId = d.paymentInfoId;
        e.angegeben = StrToInt(d.anzahl);
        if (e.angegeben < 0)
            throw VeldraFehler(QStringLiteral("'%1' ist keine gültige Anzahl von Überweisungen").arg(d.anzahl));
        e.kontrollsumme = kontrollsummeVon(d);
        if (d.zahlungsbloecke > 0) {
            if (d.kategorie)
                auftraggeber.purposeText = VerwendungszweckAnzeige(*d.kategorie);
            else if (d.layout == SepaLayout::Container)
                auftraggeber.purposeText = kKeinCode;
            auftraggeber.ausfuehrungsDatum = datumText(d.ausfuehrung);
            auftraggeber.name = d.auftraggeber;
            auftraggeber.iban = d.iban;
            auftraggeber.bic = d.bic;
        }

        const int n = std::min(e.angegeben, e.vorhanden);
        t.setzeZeilen(std::max(2, e.ersteZeile + n));
        zeilenAngelegt = true;
        for (int i = 0; i < n; ++i) {
            const SepaTransaktion& tx = d.transaktionen[std::size_t(i)];
            const Betrag betrag = sepaBetrag(tx.betrag);
            const QString betragsText = betrag.alsBetragsText();
            // The control sum is compared with the amounts as the list shows them.
            if (!e.importiert.addieren(BetragAusText(betragsText)))
                throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
            t.setzeZeile(e.ersteZeile + i, {tx.name, tx.iban, tx.bic, betragsText, QString(), tx.code, tx.zweck});
            ++e.gelesen;
        }
    } catch (const VeldraFehler&) {
        // No row of this file is left empty behind the ones already filled.
        if (zeilenAngelegt)
            t.setzeZeilen(std::max(2, e.ersteZeile + e.gelesen));
        try {
            zaehlenUndSummieren(liste);
        } catch (const VeldraFehler&) {
            // The first error is the one to report; the status fields keep what they showed.
        }
        throw;
    }
    zaehlenUndSummieren(liste);
    return e;
}

SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht)
{
    const QByteArray bytes = dateiLesen(pfad);
    ansicht.bytesLaden(bytes);
    if (!istSepaDatei(bytes))
        throw VeldraFehler(pfad + kKeineSepaDatei);
    return sepaUebernehmen(sepaDokumentLesen(bytes, pfad), modus, liste, auftraggeber);
}

SepaImportErgebnis ActOeffneSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                 Dialoge& dialoge)
{
    SepaImportErgebnis ergebnis;
    const auto datei = dialoge.dateiOeffnen(
        {QStringLiteral("Sepa-Datei öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
    if (!datei)
        return ergebnis;
    try {
        const QByteArray bytes = dateiLesen(*datei);
        ansicht.bytesLaden(bytes);
        ergebnis.beschriftung = QStringLiteral("Geöffnete Datei: ") + QFileInfo(*datei).absoluteFilePath();
        if (!istSepaDatei(bytes)) {
            dialoge.fehler(QStringLiteral("Das ist keine Sepa-Datei"));
            return ergebnis;
        }
        // Parsed before the question: a broken file costs the list nothing.
        const SepaDokument dokument = sepaDokumentLesen(bytes, *datei);
        ImportModus modus = ImportModus::Ersetzen;
        if (!listeOhneDatensaetze(liste) && dialoge.frage(QStringLiteral("An bestehende Überweisungsliste anhängen?")))
            modus = ImportModus::Anhaengen;
        ergebnis.listeErsetzt = modus == ImportModus::Ersetzen;
        ergebnis.dateien.append(*datei);
        meldungenZeigen(sepaUebernehmen(dokument, modus, liste, auftraggeber), *datei, dialoge);
    } catch (const VeldraFehler& f) {
        dialoge.fehler(f.meldung(), f.hilfeKontext());
    }
    return ergebnis;
}

SepaImportErgebnis PopSEPAmOeffnen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                   Dialoge& dialoge)
{
    SepaImportErgebnis ergebnis;
    const QStringList dateien = dialoge.dateienOeffnen(
        {QStringLiteral("Mehrere SEPA - Dateien gleichzeitig öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
    if (dateien.isEmpty())
        return ergebnis;
    TabelleLeeren(false, liste.tabelle);
    liste.tabelle.setzeSpalten(UeberweisungsListe::kSpalten);
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
    ergebnis.listeErsetzt = true;
    for (const QString& datei : dateien) {
        try {
            const QByteArray bytes = dateiLesen(datei);
            ansicht.bytesLaden(bytes);
            if (!istSepaDatei(bytes)) {
                dialoge.fehler(datei + kKeineSepaDatei);
                break;
            }
            const SepaDokument dokument = sepaDokumentLesen(bytes, datei);
            ergebnis.dateien.append(datei);
            meldungenZeigen(sepaUebernehmen(dokument, ImportModus::MehrereDateien, liste, auftraggeber), datei, dialoge);
        } catch (const VeldraFehler& f) {
            // The run ends here; the records of the files before stay.
            dialoge.fehler(f.meldung(), f.hilfeKontext());
            break;
        }
    }
    SpaltenbreitenAnpassen(liste.tabelle);
    return ergebnis;
}
