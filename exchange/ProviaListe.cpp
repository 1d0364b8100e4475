/*
 * Reads a Provia bank collective list, a single-byte fixed-column report decoded from
 * Windows-1252, into transfer records. The company line is the first line containing " PR "; its
 * ID and name come from that line, and the company's BIC and IBAN from the fourth line below it.
 * proviaDatensaetze then walks the "-------" separators, each opening a three-line record (name,
 * bank, amount), and stops at "*** Summe ***". It also steps over page breaks and repeated
 * headings. proviaLesen collects the records and refuses the whole file with a message when any
 * record has a fault.
 */
#include "exchange/ProviaListe.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

namespace {

// Every faulty record is counted, but only this many are named in the message; the rest are summed
// up as "… und n weitere".
constexpr int kGezeigteFehler = 20;

constexpr QByteArrayView kSeparator("-------");
constexpr QByteArrayView kSumme("*** Summe ***");

// A line of the single-byte file: a character is a byte, so positions are byte positions, and the marks the
// reader looks for are found without decoding the line.
using Zeile = QByteArrayView;

// The text at character positions von to bis, counted from 1; shorter where the line ends before.
QString feld(Zeile zeile, int von, int bis)
{
    // A field that starts past the end of the line is empty.
    if (von - 1 >= zeile.size())
        return {};
    // The length is cut to what the line holds: on a 50-byte line feld(43, 53) takes bytes 43 to
    // 50, 8 characters instead of 11.
    return ausWin1252(zeile.sliced(von - 1, std::min<qsizetype>(bis - von + 1, zeile.size() - von + 1)));
}

bool leer(Zeile zeile)
{
    // 0xA0, the no-break space of Windows-1252, counts as blank too.
    for (char c : zeile)
        if (!(c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n' || c == '\xA0'))
            return false;
    return true;
}

QString ohneLeerzeichen(const QString& text)
{
    QString r;
    // Removes every blank, including those inside: "DE12 3456" becomes "DE123456".
    for (QChar c : text)
        if (!c.isSpace())
            r += c;
    return r;
}

class Zeilen {
public:
    explicit Zeilen(QByteArrayView bytes) : m_zeilen(zeilenTeilen(bytes)) { }
    // A line beyond the last one reads as empty.
    Zeile operator[](qsizetype i) const { return i >= 0 && i < m_zeilen.size() ? m_zeilen[i] : Zeile(); }
    qsizetype anzahl() const { return m_zeilen.size(); }

private:
    QList<QByteArrayView> m_zeilen;
};

qsizetype firmenZeile(const Zeilen& z)
{
    // The first line with " PR " is taken as the company line; any later one is ignored.
    for (qsizetype i = 0; i < z.anzahl(); ++i)
        if (z[i].contains(" PR "))
            return i;
    return -1;
}

} // namespace

bool istProviaListe(QByteArrayView bytes)
{
    const Zeilen z(bytes);
    const qsizetype firma = firmenZeile(z);
    // A list needs a company line and at least one separator after it.
    if (firma < 0)
        return false;
    for (qsizetype i = firma + 1; i < z.anzahl(); ++i)
        if (z[i].contains(kSeparator))
            return true;
    return false;
}

ProviaFirma proviaDatensaetze(QByteArrayView bytes, const QString& dateiName,
                              const std::function<void(ProviaDatensatz&)>& jeDatensatz)
{
    using L = UeberweisungsListe;
    const Zeilen z(bytes);
    const qsizetype firma = firmenZeile(z);
    if (firma < 0)
        throw VeldraFehler(
            QStringLiteral(
                "Die Datei %1 ist keine Provia-Banksammelliste: Es fehlt die Zeile mit der Firma (\" PR \").")
                .arg(dateiName));
    ProviaFirma f;
    f.firmenId = feld(z[firma], 9, 12).trimmed();
    f.firmenName = feld(z[firma], 16, 45).trimmed();
    f.bic = feld(z[firma + 4], 43, 53).trimmed();
    f.iban = ohneLeerzeichen(feld(z[firma + 4], 61, 82));

    const auto datensatz = [&](qsizetype nameZeile) {
        const Zeile name = z[nameZeile];
        const Zeile bank = z[nameZeile + 1];
        const Zeile betrag = z[nameZeile + 2];
        ProviaDatensatz d;
        d.zeile = nameZeile + 3;
        const QString name1 = feld(name, 15, 39).trimmed(), name2 = feld(name, 46, 70).trimmed();
        d.name1 = name1;
        const QString schluessel = feld(betrag, 4, 5).trimmed();
        // The key must be non-empty and all digits: "" and "5a" are both named as faults.
        bool zahl = !schluessel.isEmpty();
        for (QChar c : schluessel)
            zahl = zahl && c.unicode() >= u'0' && c.unicode() <= u'9';
        if (!zahl)
            d.gruende.push_back(
                {L::Code, QStringLiteral("Zahlungsschlüssel '%1' ist keine Zahl").arg(wertFuerMeldung(schluessel))});
        const QString betragsText = feld(betrag, 120, 135).trimmed();
        const auto wert = Betrag::ausBetragsText(betragsText);
        if (!wert)
            d.gruende.push_back(
                {L::BetragSpalte, betragsText.isEmpty() ? QStringLiteral("Betrag fehlt") : betragsFehler(betragsText)});
        const QString text1 = feld(betrag, 12, 36).trimmed(), text2 = feld(betrag, 40, 64).trimmed();
        // The trim removes the joining blank when text1 is empty and text2 is not.
        QString zweck = (text2.isEmpty() ? text1 : text1 + u' ' + text2).trimmed();
        d.zellen = QStringList(L::kSpalten, QString());
        d.zellen[L::Empfaenger] = name2.isEmpty() ? name1 : name1 + QStringLiteral(", ") + name2;
        d.zellen[L::IBAN] = ohneLeerzeichen(feld(bank, 61, 82));
        d.zellen[L::BIC] = feld(bank, 43, 53).trimmed();
        // An amount that does not parse keeps its raw text, but such a record already carries a
        // fault.
        d.zellen[L::BetragSpalte] = wert ? wert->alsBetragsText() : betragsText;
        d.zellen[L::ID] = f.firmenId;
        // Key 53 becomes SALA and 54 becomes CBFF; any other key leaves the code empty.
        d.zellen[L::Code] = schluessel == u"53" ? QStringLiteral("SALA")
            : schluessel == u"54"               ? QStringLiteral("CBFF")
                                                : QString();
        // An empty purpose becomes ".", so the cell is never blank.
        d.zellen[L::Verwendungszweck] = zweck.isEmpty() ? QStringLiteral(".") : zweck;
        jeDatensatz(d);
    };

    // The search starts after the company block, past the line that held the company's BIC and
    // IBAN.
    qsizetype i = firma + 5;
    while (i < z.anzahl()) {
        if (z[i].contains(kSumme))
            break;
        if (!z[i].contains(kSeparator)) {
            ++i;
            continue;
        }
        qsizetype s = i;
        const Zeile danach = z[s + 2];
        // A blank line two lines after a separator marks a page end: the record starts at the next
        // separator, unless "*** Summe ***" or the end of the file comes first.
        if (leer(danach)) {
            // The end of a page and the next page's heading: the next separator opens the next record.
            qsizetype j = s + 1;
            while (j < z.anzahl() && !z[j].contains(kSeparator) && !z[j].contains(kSumme))
                ++j;
            if (j >= z.anzahl() || z[j].contains(kSumme))
                break;
            s = j;
        } else if (danach.contains(kSumme)) {
            i = s + 1;
            continue;
        }
        qsizetype nameZeile = s + 1;
        // A separator followed by the column heading ("Name1") puts the name line three lines
        // further down; a blank line there means no record, and the search goes on after it.
        if (z[s + 1].contains("Name1")) {
            nameZeile = s + 4;
            if (leer(z[nameZeile])) {
                i = nameZeile + 1;
                continue;
            }
        }
        if (nameZeile >= z.anzahl())
            break;
        datensatz(nameZeile);
        // The walk goes on after the amount line, so that record's lines are never searched for a
        // separator.
        i = nameZeile + 3;
    }
    return f;
}

ProviaListe proviaLesen(QByteArrayView bytes, const QString& dateiName)
{
    using L = UeberweisungsListe;
    ProviaListe ergebnis;
    ergebnis.liste.dateiName = dateiName;
    int fehlerAnzahl = 0;
    QStringList gezeigt;
    std::vector<QStringList> saetze;
    const ProviaFirma firma = proviaDatensaetze(bytes, dateiName, [&](ProviaDatensatz& d) {
        if (!d.gruende.empty()) {
            // The number of faults keeps growing past the limit, so the message can state how many
            // faulty records there are in all.
            if (++fehlerAnzahl <= kGezeigteFehler) {
                QStringList gruende;
                for (const ZellGrund& g : d.gruende)
                    gruende << g.text;
                gezeigt << QStringLiteral("Zeile %1 (%2): %3")
                               .arg(d.zeile)
                               .arg(wertFuerMeldung(d.name1), gruende.join(QStringLiteral("; ")));
            }
            return;
        }
        // After the first fault, no further record is kept, since the file will be refused anyway.
        if (fehlerAnzahl == 0)
            saetze.push_back(std::move(d.zellen));
    });
    ergebnis.firmenId = firma.firmenId;
    ergebnis.firmenName = firma.firmenName;
    ergebnis.iban = firma.iban;
    ergebnis.bic = firma.bic;

    if (fehlerAnzahl > 0) {
        QString meldung = QStringLiteral("Die Datei %1 wurde nicht geöffnet: %2.")
                              .arg(dateiName,
                                   fehlerAnzahl == 1 ? QStringLiteral("1 fehlerhafter Datensatz")
                                                     : QStringLiteral("%1 fehlerhafte Datensätze").arg(fehlerAnzahl));
        for (const QString& g : gezeigt)
            meldung += u'\n' + g;
        if (fehlerAnzahl > kGezeigteFehler)
            meldung += QStringLiteral("\n… und %1 weitere.").arg(fehlerAnzahl - kGezeigteFehler);
        throw VeldraFehler(meldung);
    }
    // With no payment, ersteIstDatensatz stays unset and the headings stand in for the first row.
    if (saetze.empty()) {
        // No payment: the list is empty, with its usual headings.
        ergebnis.liste.erste = L::ueberschriften();
        return ergebnis;
    }
    // The first payment becomes the first row and is marked as data, not a heading, so it is taken
    // over as a record.
    ergebnis.liste.ersteIstDatensatz = true;
    ergebnis.liste.erste = std::move(saetze.front());
    ergebnis.liste.datensaetze.assign(std::make_move_iterator(saetze.begin() + 1),
                                      std::make_move_iterator(saetze.end()));
    return ergebnis;
}
