/*
 * Checks the text of a SEPA credit-transfer message from the view the way the bank would judge it.
 * The format comes from the first pain.001 namespace in the text, and the schema check for that
 * format runs first. The text is then read with sepaDokumentLesen. Each transaction of each
 * message is checked with datensatzPruefen, and its amount is added to a running total for the
 * message and for its payment block. Those counts and sums are compared with NbOfTxs and CtrlSum
 * of the group header and of each block, and each block's originator data goes through
 * auftraggeberPruefen.
 */
#include "exchange/SepaTextPruefung.h"

#include "exchange/SepaImportLeser.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"
#include "transfers/SepaSchema.h"
#include "transfers/VerwendungszweckCodes.h"

#include <optional>

namespace {

constexpr QByteArrayView kNamensraum09 = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09";
constexpr QByteArrayView kNamensraum0203 = "urn:iso:std:iso:20022:tech:xsd:pain.001.002.03";

std::optional<SepaFormat> formatDesTexts(QByteArrayView text)
{
    // indexOf gives -1 for a namespace that is absent. Example: pain.001.002.03 at offset 40 and
    // pain.001.001.09 at offset 200 gives b > a, so the result is Pain00100203.
    const qsizetype a = text.indexOf(kNamensraum0203), b = text.indexOf(kNamensraum09);
    if (a < 0 && b < 0)
        return std::nullopt;
    // The first namespace is the document's own.
    return (b >= 0 && (a < 0 || b < a)) ? SepaFormat::Pain00100109 : SepaFormat::Pain00100203;
}

QString zahl(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// What the file claims against what it holds: a count, and a control sum when there is one.
void abgleichen(const QString& wo, const std::optional<QString>& anzahl, qsizetype vorhanden,
                const std::optional<QString>& kontrollsumme, const std::optional<Betrag>& summe,
                QList<SepaBefund>& befunde)
{
    // Row 0, no name and SepaFeld::Keins mark a finding that belongs to the whole header or block,
    // not to one transfer.
    const auto melden = [&](const QString& text) { befunde.append({0, {}, SepaFeld::Keins, text}); };
    bool ok = false;
    const qint64 angegeben = zahl(anzahl).toLongLong(&ok);
    // A present count that is not a whole number, such as "3a", is reported the same way as a
    // count that does not match.
    if (anzahl && (!ok || angegeben != vorhanden))
        melden(QStringLiteral("<NbOfTxs> %1 nennt %2 Überweisungen, enthalten sind %3")
                   .arg(wo, wertFuerMeldung(zahl(anzahl)))
                   .arg(vorhanden));
    // The control sum is compared only when the file has one and every amount was read and added.
    // Otherwise summe is empty and comparing it would report a false mismatch.
    if (!kontrollsumme || !summe)
        return;
    // A CtrlSum that does not parse is reported as disagreeing, with its text as the file has it.
    const std::optional<Betrag> soll = Betrag::ausSepaText(zahl(kontrollsumme));
    if (!soll || *soll != *summe)
        melden(QStringLiteral("<CtrlSum> %1 ist %2, die Summe der Beträge ist %3")
                   .arg(wo, wertFuerMeldung(zahl(kontrollsumme)), summe->alsSepaText()));
}

} // namespace

bool istUeberweisungsNachricht(QByteArrayView text)
{
    // Either the element name or any pain.001 namespace is enough, so pain.001 versions other than
    // the two checked formats count as well.
    return text.contains("CstmrCdtTrfInitn") || text.contains("urn:iso:std:iso:20022:tech:xsd:pain.001");
}

QList<SepaBefund> sepaTextPruefen(QByteArrayView text, SepaBankAuskunft* bank)
{
    const std::optional<SepaFormat> format = formatDesTexts(text);
    // Without a known namespace there is no schema to check against, so this single finding is the
    // whole result.
    if (!format)
        return {{0,
                 {},
                 SepaFeld::Keins,
                 QStringLiteral("die Nachricht ist weder im Format pain.001.002.03 noch pain.001.001.09")}};
    QList<SepaBefund> befunde = schemaPruefen(text, *format);

    SepaDokument dokument;
    try {
        // The default piece size and the fast reader are used. The name "Die Ansicht" takes the
        // place of a file name in the reader's messages.
        dokument = sepaDokumentLesen(text, QStringLiteral("Die Ansicht"));
    } catch (const VeldraFehler& f) {
        // A document that cannot be read was named by the schema check already.
        if (befunde.isEmpty())
            befunde.append({0, {}, SepaFeld::Keins, f.meldung()});
        return befunde;
    }

    // r numbers the transfers across all messages, starting at 1 because it is incremented before
    // use. Findings about a transfer carry this number.
    int r = 0;
    const bool mehrere = dokument.nachrichten.size() > 1;
    for (std::size_t m = 0; m < dokument.nachrichten.size(); ++m) {
        const SepaNachricht& n = dokument.nachrichten[m];
        const QString nachricht = mehrere ? QStringLiteral(" der Nachricht %1").arg(m + 1) : QString();

        // The transfers, each by the rules of the create command, and their sum per payment block.
        std::optional<Betrag> gesamt = Betrag();
        // Each block sum, like gesamt, starts at zero and becomes empty as soon as an amount
        // cannot be read or an addition fails.
        std::vector<std::optional<Betrag>> blockSummen(n.bloecke.size(), Betrag());
        std::size_t block = 0;
        qsizetype imBlock = 0;
        for (const SepaTransaktion& t : n.transaktionen) {
            ++r;
            // Transactions are given to blocks in file order by each block's count. With blocks
            // holding 2 and 3, transactions 1–2 go to block 0 and 3–5 to block 1, and a block
            // holding 0 is passed over. Transactions beyond all counts leave block equal to
            // bloecke.size() and are added only to gesamt.
            while (block < n.bloecke.size() && imBlock >= n.bloecke[block].transaktionen) {
                ++block;
                imBlock = 0;
            }
            ++imBlock;
            const std::optional<Betrag> betrag = Betrag::ausSepaText(t.betrag().trimmed());
            // An amount that parses is handed on in the list's amount form. One that does not
            // parse is handed on as the file's text, so the finding can quote it.
            const QString betragsText = betrag ? betrag->alsBetragsText() : t.betrag();
            const auto melden = [&](SepaFeld feld, const QString& text) { befunde.append({r, t.name(), feld, text}); };
            datensatzPruefen({t.name(), t.iban(), t.bic(), betragsText, t.code(), t.zweck()}, bank, melden, *format);
            // An empty currency is not reported; only a currency that is present and differs from
            // EUR is.
            if (!t.waehrung.isEmpty() && t.waehrung != u"EUR")
                melden(SepaFeld::Betrag, QStringLiteral("Währung %1 statt EUR").arg(wertFuerMeldung(t.waehrung)));
            const auto addieren = [&](std::optional<Betrag>& summe) {
                // Once a sum is empty it stays empty, so a single unreadable amount disables that
                // CtrlSum comparison.
                if (summe && (!betrag || !summe->addieren(*betrag)))
                    summe.reset();
            };
            addieren(gesamt);
            // The guard keeps transactions that fall outside every block out of the block sums.
            if (block < blockSummen.size())
                addieren(blockSummen[block]);
        }

        // The header count is compared with the transactions actually read, not with the sum of
        // the blocks' NbOfTxs.
        abgleichen(QStringLiteral("im Gruppenkopf") + nachricht, n.anzahl, qsizetype(n.transaktionen.size()),
                   n.kopfKontrollsumme, gesamt, befunde);
        for (std::size_t b = 0; b < n.bloecke.size(); ++b) {
            const SepaZahlungsblock& z = n.bloecke[b];
            const QString wo = (n.bloecke.size() > 1 ? QStringLiteral("im Zahlungsblock %1").arg(b + 1)
                                                     : QStringLiteral("im Zahlungsblock"))
                + nachricht;
            abgleichen(wo, z.anzahl, z.transaktionen, z.kontrollsumme, blockSummen[b], befunde);

            AuftraggeberDaten a;
            a.format = *format;
            a.name = z.auftraggeber;
            a.iban = z.iban;
            a.bic = z.bic;
            a.paymentInfoId = z.paymentInfoId;
            // A block without a category purpose code is checked as kKeinCode.
            a.purposeText = z.kategorie ? *z.kategorie : kKeinCode;
            auftraggeberPruefen(a, [&](SepaFeld feld, const QString& text) { befunde.append({0, {}, feld, text}); });
        }
    }
    return befunde;
}
