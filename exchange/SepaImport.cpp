/*
 * Checks a read SEPA document and moves its transfers into the transfer list. sepaPruefen checks
 * every message header, payment block and transaction, collects all refusals in a Beanstandungen
 * and throws a single VeldraFehler before anything is changed; sepaUebernehmen then writes the
 * checked cells into the table according to the ImportModus. sepaDateiWeitergeben makes the same
 * checks while the reader passes transactions on to a SepaZeilenAbnehmer, and lets sepaUebernehmen
 * take only the header data. ActOeffneSepa and PopSEPAmOeffnen drive the import of one or several
 * files through dialogs, and the sepaDateiLesen overloads do it without asking.
 */
#include "exchange/SepaImport.h"

#include "platform/GridFuncs.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/DateiFilter.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// At most this many refused values are named in the message; the rest are counted.
constexpr int kGenannteFehler = 20;

// YYYY-MM-DD as DD.MM.YYYY, by position, as the date was always read.
QString datumText(const QString& iso)
{
    if (iso.isEmpty())
        return {};
    // The parts are taken by position and not checked: characters 8–9, then 5–6, then 0–3, joined
    // by dots.
    return iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4);
}

// NbOfTxs: digits only (blanks around allowed), at most the fifteen the schema permits.
std::optional<qint64> anzahlLesen(QStringView text)
{
    text = text.trimmed();
    // Fifteen digits stay below the qint64 maximum, so the sum below cannot overflow; a sign, a
    // decimal point or any non-ASCII digit is refused. Example: " 42 " gives 42.
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 wert = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    return wert;
}

// Collects what is refused; the message names the first ones and counts them all.
class Beanstandungen {
public:
    void melden(const QString& text)
    {
        // Only the first kGenannteFehler texts are kept, but every call counts.
        if (m_texte.size() < kGenannteFehler)
            m_texte.append(text);
        ++m_anzahl;
    }
    void werfenFallsNoetig(const QString& dateiName) const
    {
        if (m_anzahl == 0)
            return;
        // Singular or plural wording by count; with 23 refusals the message lists 20 lines and
        // ends with "… und 3 weitere.".
        QString meldung = m_anzahl == 1
            ? QStringLiteral("Die Datei %1 wurde nicht übernommen, weil eine Angabe ungültig ist:").arg(dateiName)
            : QStringLiteral("Die Datei %1 wurde nicht übernommen, weil %2 Angaben ungültig sind:")
                  .arg(dateiName)
                  .arg(m_anzahl);
        for (const QString& text : m_texte)
            meldung += u'\n' + text;
        if (m_anzahl > m_texte.size())
            meldung += QStringLiteral("\n… und %1 weitere.").arg(m_anzahl - m_texte.size());
        throw VeldraFehler(meldung);
    }
    // What another collected, after what this one holds, as if reported here.
    void uebernehmen(const Beanstandungen& andere)
    {
        // Each named text goes through melden, so it is counted and falls under the 20 limit here;
        // the other's unnamed ones are then added to the count. Example: 18 held, and another with
        // 5 named of 7: two more are named, the count grows by 7.
        for (const QString& text : andere.m_texte)
            melden(text);
        m_anzahl += andere.m_anzahl - andere.m_texte.size();
    }

private:
    QStringList m_texte;
    qint64 m_anzahl = 0;
};

bool gleicheAuftraggeberDaten(const SepaZahlungsblock& a, const SepaZahlungsblock& b)
{
    // Payment information ID and category are not compared, only name, IBAN, BIC and execution
    // date.
    return a.auftraggeber == b.auftraggeber && a.iban == b.iban && a.bic == b.bic && a.ausfuehrung == b.ausfuehrung;
}

// Count and total describe the whole list after every import.
void zaehlenUndSummieren(UeberweisungsListe& liste)
{
    // Counts and totals the whole table, not only the rows just added.
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
    SpaltenbreitenAnpassen(liste.tabelle);
}

void meldungenZeigen(const SepaLeseErgebnis& e, const QString& datei, Dialoge& dialoge)
{
    // Nothing here throws: the records are already in the list, and these messages only report
    // what was cut or does not add up.
    for (const QString& m : e.anzahlMeldungen(datei))
        dialoge.fehler(m);
    for (const QString& m : e.kontrollsummenMeldungen())
        dialoge.fehler(m);
    if (!e.auftraggeberHinweis.isEmpty())
        dialoge.information(e.auftraggeberHinweis);
}

} // namespace

int SepaLeseErgebnis::gelesen() const
{
    int n = 0;
    // The placed transactions of every message together.
    for (const SepaNachrichtErgebnis& m : nachrichten)
        n += m.gelesen;
    return n;
}

bool SepaLeseErgebnis::kontrollsummeStimmt() const
{
    return std::all_of(nachrichten.begin(), nachrichten.end(), [](const auto& m) { return m.kontrollsummeStimmt(); });
}

QStringList SepaLeseErgebnis::kontrollsummenMeldungen() const
{
    QStringList meldungen;
    for (std::size_t i = 0; i < nachrichten.size(); ++i) {
        const SepaNachrichtErgebnis& m = nachrichten[i];
        if (m.kontrollsummeStimmt())
            continue;
        QString text
            = QStringLiteral("Fehler beim Import\nKontrollsumme lt. Sepa-Datei: %1\nSumme importierter Datensätze: %2")
                  .arg(m.kontrollsumme->alsBetragsText(), m.importiert.alsBetragsText());
        // The message number is only named when the file has several messages.
        if (nachrichten.size() > 1)
            text += QStringLiteral("\n(Nachricht %1 von %2 der Datei)").arg(i + 1).arg(nachrichten.size());
        meldungen.append(text);
    }
    return meldungen;
}

QStringList SepaLeseErgebnis::anzahlMeldungen(const QString& dateiName) const
{
    QStringList meldungen;
    for (std::size_t i = 0; i < nachrichten.size(); ++i) {
        const SepaNachrichtErgebnis& m = nachrichten[i];
        const QString wo = nachrichten.size() > 1 ? QStringLiteral(" in Nachricht %1").arg(i + 1) : QString();
        // The cases match the placement in sepaPruefen, which takes min(angegeben, vorhanden)
        // transactions. The chained arg calls fill %1 to %4 in order, %4 being the message
        // location after "enthält".
        if (m.vorhanden < m.angegeben)
            meldungen.append(QStringLiteral("Die Datei %1 enthält%4 nur %2 der angegebenen %3 Überweisungen. "
                                            "Übernommen wurden die %2 vorhandenen.")
                                 .arg(dateiName)
                                 .arg(m.vorhanden)
                                 .arg(m.angegeben)
                                 .arg(wo));
        else if (m.vorhanden > m.angegeben)
            meldungen.append(
                QStringLiteral(
                    "Die Datei %1 enthält%4 %2 Überweisungen, angegeben sind aber %3. Übernommen wurden die ersten %3.")
                    .arg(dateiName)
                    .arg(m.vorhanden)
                    .arg(m.angegeben)
                    .arg(wo));
    }
    return meldungen;
}

bool listeOhneDatensaetze(const UeberweisungsListe& liste)
{
    return liste.istLeer();
}

namespace {

// A message's count and control sums (of its header, of its payment blocks); blockNummer counts the blocks
// through the whole file. vorhanden, gelesen and importiert are left to the caller.
SepaNachrichtErgebnis kopfPruefen(const SepaNachricht& n, const QString& wo, int& blockNummer,
                                  Beanstandungen& beanstandet)
{
    // A count that is no number is reported, and the refusal makes sepaPruefen or
    // sepaDateiWeitergeben throw before the result is used.
    SepaNachrichtErgebnis m;
    if (const auto anzahl = anzahlLesen(n.anzahl))
        m.angegeben = *anzahl;
    else
        beanstandet.melden(
            wo
            + QStringLiteral("Anzahl der Überweisungen: '%1' ist keine gültige Zahl").arg(wertFuerMeldung(n.anzahl)));

    std::optional<Betrag> kopfSumme;
    if (n.kopfKontrollsumme) {
        kopfSumme = Betrag::ausSepaText(*n.kopfKontrollsumme);
        if (!kopfSumme)
            beanstandet.melden(wo
                               + QStringLiteral("Kontrollsumme: '%1' ist kein gültiger Betrag")
                                     .arg(wertFuerMeldung(*n.kopfKontrollsumme)));
    }
    Betrag blockSummen;
    // A message without blocks starts false and so uses the header's sum.
    bool jederBlockMitSumme = !n.bloecke.empty();
    for (const SepaZahlungsblock& b : n.bloecke) {
        // Every block is numbered, those without a sum too, so the numbers match those of
        // auftraggeberBestimmen.
        ++blockNummer;
        if (!b.kontrollsumme) {
            jederBlockMitSumme = false;
            continue;
        }
        const QString block = b.paymentInfoId.isEmpty()
            ? QStringLiteral("Zahlungsblock %1").arg(blockNummer)
            : QStringLiteral("Zahlungsblock %1 (%2)").arg(blockNummer).arg(wertFuerMeldung(b.paymentInfoId));
        const auto summe = Betrag::ausSepaText(*b.kontrollsumme);
        if (!summe)
            beanstandet.melden(block
                               + QStringLiteral(": Kontrollsumme '%1' ist kein gültiger Betrag")
                                     .arg(wertFuerMeldung(*b.kontrollsumme)));
        else if (!blockSummen.addieren(*summe))
            beanstandet.melden(block + QStringLiteral(": Die Kontrollsummen sind zusammen zu groß."));
    }
    // The blocks' sums are used only when every block has one; otherwise the header's sum, which
    // may be empty when the header has none or an invalid one.
    if (jederBlockMitSumme)
        m.kontrollsumme = blockSummen;
    else
        m.kontrollsumme = kopfSumme;
    return m;
}

// A transaction's currency and amount (txNummer counts through the whole file): the amount, or nothing once
// it is reported.
std::optional<Betrag> transaktionPruefen(const SepaTransaktion& tx, qint64 txNummer, Beanstandungen& beanstandet)
{
    // The currency must be exactly "EUR"; an empty one gets its own message. The transaction is
    // named by its number and, when it has one, by its name.
    if (tx.waehrung != u"EUR") {
        const QString wer = tx.name().isEmpty()
            ? QStringLiteral("Überweisung %1").arg(txNummer)
            : QStringLiteral("Überweisung %1 (%2)").arg(txNummer).arg(wertFuerMeldung(tx.name()));
        beanstandet.melden(
            tx.waehrung.isEmpty()
                ? wer + QStringLiteral(": der Betrag nennt keine Währung")
                : wer + QStringLiteral(": der Betrag ist in '%1', nicht in Euro").arg(wertFuerMeldung(tx.waehrung)));
        return std::nullopt;
    }
    const auto betrag = Betrag::ausSepaText(tx.betrag());
    if (!betrag)
        beanstandet.melden(tx.name().isEmpty() ? QStringLiteral("Überweisung %1: '%2' ist kein gültiger Betrag")
                                                     .arg(txNummer)
                                                     .arg(wertFuerMeldung(tx.betrag()))
                                               : QStringLiteral("Überweisung %1 (%2): '%3' ist kein gültiger Betrag")
                                                     .arg(txNummer)
                                                     .arg(wertFuerMeldung(tx.name()), wertFuerMeldung(tx.betrag())));
    // nullopt when the amount was refused and reported.
    return betrag;
}

// A placed transaction's amount as the list writes it; an amount like the one before shares its text.
class BetragsTexte {
public:
    void setzen(SepaTransaktion& tx, const Betrag& betrag)
    {
        // The cache compares the text from the file, so "10.5" and "10.50" are formatted
        // separately; a repeat of the same text reuses the formatted QString.
        if (tx.betrag() != m_letzter.first) {
            m_letzter.first = tx.betrag();
            m_letzter.second = betrag.alsBetragsText();
        }
        tx.zellen[UeberweisungsListe::BetragSpalte] = m_letzter.second;
    }

private:
    std::pair<QString, QString> m_letzter; // as in the file, as in the list
};

// The originator fields take the last payment block's data; when the blocks disagree, the user learns which.
// Also the creator: that of the first message naming one.
void auftraggeberBestimmen(const SepaDokument& d, const QString& dateiName, SepaVorlage& v)
{
    // Only the first message that names a creator sets it; later ones are ignored.
    for (const SepaNachricht& n : d.nachrichten)
        if (!v.ersteller && n.ersteller)
            v.ersteller = n.ersteller;
    const SepaZahlungsblock* letzter = nullptr;
    bool verschieden = false;
    int blockNummer = 0;
    for (const SepaNachricht& n : d.nachrichten)
        for (const SepaZahlungsblock& b : n.bloecke) {
            // Comparing each block with the one before is enough: any difference among the blocks
            // shows up between some neighbouring pair.
            if (letzter && !gleicheAuftraggeberDaten(*letzter, b))
                verschieden = true;
            letzter = &b;
            ++blockNummer;
        }
    // blockNummer now equals the number of blocks, which is the last block's number; with no block
    // at all v.block stays empty.
    if (letzter)
        v.block = *letzter;
    if (letzter && verschieden) {
        // An empty IBAN or date is shown as "(keine)".
        const auto oderKeine = [](const QString& text) { return text.isEmpty() ? QStringLiteral("(keine)") : text; };
        v.ergebnis.auftraggeberHinweis
            = QStringLiteral(
                  "Die Zahlungsblöcke der Datei %1 haben unterschiedliche Auftraggeberdaten (Name, IBAN, BIC "
                  "oder Ausführungsdatum). Übernommen wurden die von Zahlungsblock %2 (Payment-Information-ID "
                  "\u201e%3\u201c, IBAN %4, Ausführungsdatum %5).")
                  .arg(dateiName)
                  .arg(blockNummer)
                  .arg(wertFuerMeldung(letzter->paymentInfoId), wertFuerMeldung(oderKeine(letzter->iban)),
                       oderKeine(datumText(letzter->ausfuehrung)));
    }
}

} // namespace

// The document is taken by value and moved into the result at the end, so the amount cells written
// by betragsTexte travel with it. Count and control sum are checked per message, then each of its
// transactions; all findings are gathered and thrown together, before the originator is
// determined, so a refused file yields no SepaVorlage.
SepaVorlage sepaPruefen(SepaDokument d, const QString& dateiName)
{
    SepaVorlage v;
    v.ergebnis.layout = d.layout;
    Beanstandungen beanstandet;
    const bool mehrere = d.nachrichten.size() > 1;
    qint64 txNummer = 0; // transactions counted through the whole file
    int blockNummer = 0; // payment blocks likewise
    bool summeZuGross = false;
    BetragsTexte betragsTexte;
    for (std::size_t i = 0; i < d.nachrichten.size(); ++i) {
        SepaNachricht& n = d.nachrichten[i];
        SepaNachrichtErgebnis m = kopfPruefen(n, mehrere ? QStringLiteral("Nachricht %1, ").arg(i + 1) : QString(),
                                              blockNummer, beanstandet);
        m.vorhanden = qint64(n.transaktionen.size());
        // Every transaction is checked, also those beyond the announced count, which are not placed.
        const qint64 platziert = std::min(m.angegeben, m.vorhanden);
        for (qint64 k = 0; k < m.vorhanden; ++k) {
            SepaTransaktion& tx = n.transaktionen[std::size_t(k)];
            const auto betrag = transaktionPruefen(tx, ++txNummer, beanstandet);
            // A refused transaction is left out of the sums; the throw that follows discards
            // everything anyway. Transactions beyond the count are checked but not added.
            if (!betrag || k >= platziert)
                continue;
            // An overflow of the message's or the file's total is remembered once and reported
            // after every other finding.
            if (!m.importiert.addieren(*betrag) || !v.summe.addieren(*betrag))
                summeZuGross = true;
            betragsTexte.setzen(tx, *betrag);
            ++m.gelesen;
        }
        v.ergebnis.nachrichten.push_back(m);
    }
    if (summeZuGross)
        beanstandet.melden(QStringLiteral("Die Summe der Beträge ist zu groß."));
    beanstandet.werfenFallsNoetig(dateiName);
    auftraggeberBestimmen(d, dateiName, v);
    v.dokument = std::move(d);
    return v;
}

SepaLeseErgebnis sepaUebernehmen(SepaVorlage v, ImportModus modus, UeberweisungsListe& liste,
                                 AuftraggeberDaten& auftraggeber)
{
    SepaLeseErgebnis e = std::move(v.ergebnis);
    StringTabelle& t = liste.tabelle;
    // Appending must keep the total computable: the existing rows' amounts are added to the new
    // sum first, and an overflow throws while the list is still unchanged.
    if (modus != ImportModus::Ersetzen && !liste.istLeer()) {
        // The total must stay computable with the records already there: found out before the list is touched.
        Betrag summe = v.summe;
        for (int z = 1; z < t.zeilen(); ++z)
            if (!summe.addieren(betragAusText(t.zelle(UeberweisungsListe::BetragSpalte, z))))
                throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
    }

    if (modus == ImportModus::Ersetzen)
        TabelleLeeren(false, t);
    t.setzeSpalten(UeberweisungsListe::kSpalten);
    // A list without records is filled from row 1 in every mode, so no blank row stays in front.
    e.ersteZeile = liste.istLeer() ? 1 : t.zeilen();

    // In a run over several files the line layout left the status field to the first file's creator.
    if (v.ersteller && !(modus == ImportModus::MehrereDateien && e.layout == SepaLayout::Zeilen))
        liste.setzeStatusFeld(3, kErstelltVon + *v.ersteller);
    // Only the last payment block's data reach the originator fields; without a category the
    // purpose text is set to kKeinCode for the container layout and otherwise left as it was.
    if (v.block) {
        const SepaZahlungsblock& b = *v.block;
        auftraggeber.paymentInfoId = b.paymentInfoId;
        if (b.kategorie)
            auftraggeber.purposeText = verwendungszweckAnzeige(*b.kategorie);
        else if (e.layout == SepaLayout::Container)
            auftraggeber.purposeText = kKeinCode;
        auftraggeber.ausfuehrungsDatum = datumText(b.ausfuehrung);
        auftraggeber.name = b.auftraggeber;
        auftraggeber.iban = b.iban;
        auftraggeber.bic = b.bic;
    }

    // At least two rows always remain. Example: an empty list and 3 records give ersteZeile 1 and
    // 4 rows; appending 3 to a table of 5 rows gives ersteZeile 5 and 8 rows.
    t.setzeZeilen(std::max(2, e.ersteZeile + e.gelesen()));
    int zeile = e.ersteZeile;
    for (std::size_t i = 0; i < e.nachrichten.size(); ++i)
        for (int k = 0; k < e.nachrichten[i].gelesen; ++k)
            t.setzeZeile(zeile++, std::move(v.dokument.nachrichten[i].transaktionen[std::size_t(k)].zellen));
    zaehlenUndSummieren(liste);
    // A list just read from a file equals that file; one with a file appended is new.
    liste.setzeGeaendert(modus == ImportModus::Anhaengen);
    return e;
}

SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber)
{
    // Refused files throw VeldraFehler from sepaPruefen before the list is touched.
    return sepaUebernehmen(sepaPruefen(sepaDokumentAusDatei(pfad), pfad), modus, liste, auftraggeber);
}

namespace {

// The checks of sepaPruefen on each transaction as it is read; what the message headers and blocks say is
// checked once the file is read, and the findings are then put in the order sepaPruefen gives them.
class Weitergabe final : public SepaTransaktionsAbnehmer {
public:
    explicit Weitergabe(SepaZeilenAbnehmer& abnehmer) : m_abnehmer(abnehmer) { }

    // The per-message state that sepaPruefen keeps locally; angegeben is 0 when the count is no
    // number, so nothing of that message is placed, and the header check reports it later.
    struct Nachricht {
        qint64 angegeben = 0; // as far as known when its first transaction came
        qint64 k = 0; // its transactions so far
        int gelesen = 0;
        Betrag importiert;
        Beanstandungen beanstandet;
    };
    std::vector<Nachricht> nachrichten;
    qint64 txNummer = 0;
    Betrag summe;
    bool summeZuGross = false;
    bool zuSpaet = false; // a message named its count only after a transaction
    bool abgewiesen = false; // a transaction is refused, and with it the file

    void transaktion(std::size_t nr, const SepaNachricht& n, SepaTransaktion& tx) noexcept override
    {
        // Messages are entered on their first transaction; resize also creates entries for
        // messages in between without transactions.
        if (nr >= nachrichten.size()) {
            nachrichten.resize(nr + 1);
            if (!n.anzahlGelesen)
                zuSpaet = true;
            nachrichten[nr].angegeben = anzahlLesen(n.anzahl).value_or(0);
        }
        Nachricht& m = nachrichten[nr];
        // k is the transaction's index within its message, placed by the same rule as in
        // sepaPruefen: only k below the announced count.
        const qint64 k = m.k++;
        const auto betrag = transaktionPruefen(tx, ++txNummer, m.beanstandet);
        abgewiesen = abgewiesen || !betrag;
        if (!betrag || k >= m.angegeben)
            return;
        // Sums and counts grow even when the row is not passed on, so the findings and totals
        // equal those of sepaPruefen.
        if (!m.importiert.addieren(*betrag) || !summe.addieren(*betrag))
            summeZuGross = true;
        ++m.gelesen;
        if (zuSpaet || abgewiesen)
            return; // nothing of it is kept
        m_betragsTexte.setzen(tx, *betrag);
        m_abnehmer.zeile(tx.zellen);
    }

    void vonVorn() noexcept override
    {
        // All state returns to its start and the consumer is told to start over, so a second pass
        // counts from nothing.
        nachrichten.clear();
        txNummer = 0;
        summe = Betrag();
        summeZuGross = zuSpaet = abgewiesen = false;
        m_abnehmer.vonVorn();
    }

private:
    SepaZeilenAbnehmer& m_abnehmer;
    BetragsTexte m_betragsTexte;
};

} // namespace

std::optional<SepaLeseErgebnis> sepaDateiWeitergeben(const QString& pfad, UeberweisungsListe& liste,
                                                     AuftraggeberDaten& auftraggeber, SepaZeilenAbnehmer& abnehmer)
{
    Weitergabe w(abnehmer);
    SepaDokument d = sepaDokumentAusDatei(pfad, w);
    // A count known only after a transaction means nothing was passed on; no result is returned
    // then.
    if (w.zuSpaet)
        return std::nullopt;
    SepaVorlage v;
    v.ergebnis.layout = d.layout;
    Beanstandungen beanstandet;
    const bool mehrere = d.nachrichten.size() > 1;
    int blockNummer = 0;
    for (std::size_t i = 0; i < d.nachrichten.size(); ++i) {
        const SepaNachricht& n = d.nachrichten[i];
        SepaNachrichtErgebnis m = kopfPruefen(n, mehrere ? QStringLiteral("Nachricht %1, ").arg(i + 1) : QString(),
                                              blockNummer, beanstandet);
        m.vorhanden = n.weitergegeben;
        // Each message's transaction findings follow its header findings, the order sepaPruefen
        // produces.
        if (i < w.nachrichten.size()) {
            beanstandet.uebernehmen(w.nachrichten[i].beanstandet);
            m.importiert = w.nachrichten[i].importiert;
            m.gelesen = w.nachrichten[i].gelesen;
        }
        v.ergebnis.nachrichten.push_back(m);
    }
    if (w.summeZuGross)
        beanstandet.melden(QStringLiteral("Die Summe der Beträge ist zu groß."));
    beanstandet.werfenFallsNoetig(pfad);
    auftraggeberBestimmen(d, pfad, v);
    v.summe = w.summe;

    // The list takes everything but the records, which went by; its count and total are theirs.
    std::vector<int> gelesen;
    // gelesen is set to 0 so sepaUebernehmen writes no rows, the records having gone to the
    // consumer; the counts are restored in the result afterwards.
    for (SepaNachrichtErgebnis& m : v.ergebnis.nachrichten)
        gelesen.push_back(std::exchange(m.gelesen, 0));
    SepaLeseErgebnis e = sepaUebernehmen(std::move(v), ImportModus::Ersetzen, liste, auftraggeber);
    for (std::size_t i = 0; i < gelesen.size(); ++i)
        e.nachrichten[i].gelesen = gelesen[i];
    // The table is empty, so the count and total that zaehlenUndSummieren showed are replaced by
    // those of the passed-on records.
    if (e.gelesen() > 0) {
        liste.setzeStatusFeld(0, QStringLiteral("Anzahl Datensätze: ") + anzahlText(e.gelesen()));
        liste.setzeStatusFeld(1, QStringLiteral("Summe Betrag: ") + w.summe.alsBetragsText());
    }
    return e;
}

SepaLeseErgebnis sepaDateiLesen(const QString& pfad, ImportModus modus, UeberweisungsListe& liste,
                                AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht)
{
    const QByteArray bytes = dateiLesen(pfad);
    // The bytes reach the view first, so it shows the file even when it is no SEPA file or is
    // refused.
    ansicht.bytesLaden(bytes);
    if (!istSepaDatei(bytes))
        throw VeldraFehler(pfad + kKeineSepaDatei);
    return sepaUebernehmen(sepaPruefen(sepaDokumentLesen(bytes, pfad), pfad), modus, liste, auftraggeber);
}

SepaImportErgebnis ActOeffneSepa(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                                 Dialoge& dialoge)
{
    SepaImportErgebnis ergebnis;
    const auto datei
        = dialoge.dateiOeffnen({QStringLiteral("Sepa-Datei öffnen"), kOeffnenFilter, 4, QStringLiteral("xml"), {}});
    if (!datei)
        return ergebnis;
    try {
        const QByteArray bytes = dateiLesen(*datei);
        ansicht.bytesLaden(bytes);
        // The caption is set once the file is read, also when it turns out to be no SEPA file.
        ergebnis.beschriftung = QStringLiteral("Geöffnete Datei: ") + QFileInfo(*datei).absoluteFilePath();
        if (!istSepaDatei(bytes)) {
            dialoge.fehler(QStringLiteral("Das ist keine Sepa-Datei"));
            return ergebnis;
        }
        // Read and checked before the question: a broken or refused file costs the list nothing.
        SepaVorlage vorlage = sepaPruefen(sepaDokumentLesen(bytes, *datei), *datei);
        ImportModus modus = ImportModus::Ersetzen;
        // On a non-empty list the user chooses appending or replacing; when discarding the changes
        // is declined, nothing is taken.
        if (!liste.istLeer()) {
            if (dialoge.frage(QStringLiteral("An bestehende Überweisungsliste anhängen?")))
                modus = ImportModus::Anhaengen;
            else if (!aenderungenVerwerfen(liste, dialoge))
                return ergebnis;
        }
        const SepaLeseErgebnis e = sepaUebernehmen(std::move(vorlage), modus, liste, auftraggeber);
        ergebnis.listeErsetzt = modus == ImportModus::Ersetzen;
        ergebnis.dateien.append(*datei);
        meldungenZeigen(e, *datei, dialoge);
    } catch (const VeldraFehler& f) {
        // Refusals and read errors from any step end up here; ergebnis.dateien then stays empty.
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
    if (!liste.istLeer() && !aenderungenVerwerfen(liste, dialoge))
        return ergebnis;
    // The list is emptied before the first file is read, so a refused first file leaves an empty
    // list; listeErsetzt is true from here on, whatever the files bring.
    TabelleLeeren(false, liste.tabelle);
    liste.tabelle.setzeSpalten(UeberweisungsListe::kSpalten);
    liste.zeigeAnzahl();
    liste.SummeBerechnen(true);
    liste.setzeGeaendert(false);
    ergebnis.listeErsetzt = true;
    for (const QString& datei : dateien) {
        try {
            const QByteArray bytes = dateiLesen(datei);
            ansicht.bytesLaden(bytes);
            if (!istSepaDatei(bytes)) {
                // A file that is no SEPA file ends the run, as a refused one does below.
                dialoge.fehler(datei + kKeineSepaDatei);
                break;
            }
            SepaVorlage vorlage = sepaPruefen(sepaDokumentLesen(bytes, datei), datei);
            const SepaLeseErgebnis e
                = sepaUebernehmen(std::move(vorlage), ImportModus::MehrereDateien, liste, auftraggeber);
            ergebnis.dateien.append(datei);
            meldungenZeigen(e, datei, dialoge);
        } catch (const VeldraFehler& f) {
            // The run ends here; the records of the files before stay.
            dialoge.fehler(f.meldung(), f.hilfeKontext());
            break;
        }
    }
    // Column widths are fitted once more after the run, also when it ended early.
    SpaltenbreitenAnpassen(liste.tabelle);
    return ergebnis;
}
