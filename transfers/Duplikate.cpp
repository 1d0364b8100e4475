/*
 * Finds groups of records that share the same IBAN, amount and purpose text, in two passes; the
 * recipient is shown but not compared. hinzufuegen keeps only a 64-bit hash per record, and
 * optionally the four texts packed into one buffer. nochZuLesen sorts by hash and keeps as
 * candidates the records whose hash occurs more than once. Each candidate is then re-read through
 * nachgelesen, either from the kept texts or by the caller, and sorted into classes of exactly
 * equal values. gruppen reports each class that holds two or more records.
 */
#include "transfers/Duplikate.h"

#include "platform/Betrag.h"
#include "platform/Meldungswert.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>

namespace {

// Upper-cases only the ASCII letters a to z; every other character passes unchanged.
char16_t gross(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

constexpr std::size_t kSaat = 0x9e3779b97f4a7c15ull;

} // namespace

// Records 3, 7 and 9 read "3, 7 und 9". With twelve records, the first ten are joined by commas
// and " und 2 weitere" follows, because the " und " before a last number appears only when all of
// them are shown.
QString DuplikatGruppe::text() const
{
    // A group of thousands names its first ten: one line, not a page of numbers.
    constexpr std::size_t kGezeigt = 10;
    QString nummern;
    const std::size_t gezeigt = std::min(datensaetze.size(), kGezeigt);
    for (std::size_t i = 0; i < gezeigt; ++i) {
        if (i > 0)
            nummern += i + 1 == datensaetze.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
        nummern += QString::number(datensaetze[i]);
    }
    if (datensaetze.size() > gezeigt)
        nummern += QStringLiteral(" und %1 weitere").arg(datensaetze.size() - gezeigt);
    return QStringLiteral("Datensätze %1 sind gleich (%2, %3).")
        .arg(nummern, wertFuerMeldung(empfaenger), wertFuerMeldung(betrag));
}

namespace {

// The three values as they are compared: the IBAN without blanks and in capitals, the amount by value (or, when
// it is none, as it stands without blanks at its ends), the text without blanks at its ends.
struct Schluessel {
    // Forty units hold a German IBAN without its blanks. The iban view may point into this buffer,
    // so a copied Schluessel would still view the original's buffer; each key is used only where
    // it is built.
    char16_t puffer[40];
    QString lang; // an IBAN too long for the buffer
    QStringView iban;
    std::optional<Betrag> wert;
    QStringView betragRoh;
    QStringView zweck;
    std::uint64_t hash = 0;

    Schluessel(QStringView ibanText, QStringView betrag, QStringView zweckText)
    {
        // A German IBAN fits the buffer, anything longer goes through a copy.
        qsizetype n = 0;
        bool passt = true;
        for (QChar c : ibanText) {
            if (c == u' ')
                continue;
            if (n == qsizetype(std::size(puffer))) {
                passt = false;
                break;
            }
            puffer[n++] = gross(c.unicode());
        }
        if (!passt)
            lang = ibanText.toString().remove(u' ').toUpper();
        iban = passt ? QStringView(puffer, n) : QStringView(lang);
        wert = Betrag::ausBetragsText(betrag);
        // betragRoh stays empty when the amount parses, so two amounts of equal value written in
        // different notations hash and compare alike.
        betragRoh = wert ? QStringView() : betrag.trimmed();
        zweck = zweckText.trimmed();
        hash = qHashMulti(kSaat, iban, wert.has_value(), zehntausendstel(), betragRoh, zweck);
    }
    qint64 zehntausendstel() const { return wert ? wert->zehntausendstel() : 0; }
};

// Each text is stored as its length, split into a high and a low 16-bit unit, followed by its
// units: "abc" becomes 0, 3, a, b, c.
void wertAnhaengen(std::u16string& texte, QStringView t)
{
    texte.push_back(char16_t(t.size() >> 16));
    texte.push_back(char16_t(t.size() & 0xffff));
    texte.append(t.utf16(), std::size_t(t.size()));
}

// Reads one text written by wertAnhaengen at pos and moves pos past it. The view points into
// texte, so it lives only as long as texte is unchanged.
QStringView wertLesen(const std::u16string& texte, std::size_t& pos)
{
    const std::size_t n = (std::size_t(texte[pos]) << 16) | texte[pos + 1];
    const QStringView t(texte.data() + pos + 2, qsizetype(n));
    pos += 2 + n;
    return t;
}

} // namespace

void DuplikatSammler::hinzufuegen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag,
                                  QStringView zweck)
{
    // platz is the entry's index in order of arrival and indexes m_anfang, which holds the offset
    // of its texts in m_texte. The four texts are appended in the order that wertLesen later reads
    // them back.
    m_eintraege.push_back({Schluessel(iban, betrag, zweck).hash, nr, std::uint32_t(m_eintraege.size())});
    if (m_behalten) {
        m_anfang.push_back(m_texte.size());
        for (const QStringView t : {empfaenger, iban, betrag, zweck})
            wertAnhaengen(m_texte, t);
    }
}

std::vector<int> DuplikatSammler::nochZuLesen()
{
    if (m_sortiert)
        return {};
    m_sortiert = true;
    // Into buckets by the hash's top bits first, then each small bucket by itself: two passes over the entries
    // and many sorts that stay in the cache, where one sort of a million entries would not.
    const int bits = std::clamp(int(std::bit_width(m_eintraege.size())) - 4, 0, 16);
    // The number of bucket bits grows with the entry count. A million entries give a bit width of
    // 20 and 16 bits, which is 65536 buckets of about 15 entries each; 100 entries give 3 bits; up
    // to 15 entries use one bucket. Zero bits is handled separately because a shift by 64 is not
    // defined.
    std::vector<std::uint32_t> anfang((std::size_t(1) << bits) + 1, 0);
    const auto eimer = [bits](const Eintrag& e) { return bits == 0 ? 0 : std::size_t(e.hash >> (64 - bits)); };
    for (const Eintrag& e : m_eintraege)
        ++anfang[eimer(e) + 1];
    // The counts are stored one slot ahead, so the running sum makes anfang[k] the first position
    // of bucket k and anfang[k+1] its end.
    std::partial_sum(anfang.begin(), anfang.end(), anfang.begin());
    {
        std::vector<Eintrag> verteilt(m_eintraege.size());
        std::vector<std::uint32_t> pos(anfang.begin(), anfang.end() - 1);
        for (const Eintrag& e : m_eintraege)
            verteilt[pos[eimer(e)]++] = e;
        m_eintraege.swap(verteilt);
    }
    // Buckets follow the hash's top bits, so sorting each bucket orders the whole vector by hash,
    // and equal hashes by record number.
    for (std::size_t k = 0; k + 1 < anfang.size(); ++k)
        std::sort(m_eintraege.begin() + anfang[k], m_eintraege.begin() + anfang[k + 1],
                  [](const Eintrag& a, const Eintrag& b) { return a.hash != b.hash ? a.hash < b.hash : a.nr < b.nr; });
    // A run of equal hashes with at least two entries becomes candidates. A hash seen only once
    // cannot belong to a duplicate and is dropped.
    for (std::size_t von = 0; von < m_eintraege.size();) {
        std::size_t bis = von + 1;
        while (bis < m_eintraege.size() && m_eintraege[bis].hash == m_eintraege[von].hash)
            ++bis;
        if (bis - von > 1)
            for (std::size_t i = von; i < bis; ++i)
                m_kandidaten.push_back({m_eintraege[i].hash, m_eintraege[i].nr, m_eintraege[i].platz});
        von = bis;
    }
    std::vector<Eintrag>().swap(m_eintraege);
    std::sort(m_kandidaten.begin(), m_kandidaten.end(),
              [](const Kandidat& a, const Kandidat& b) { return a.nr < b.nr; });
    if (m_behalten) {
        for (const Kandidat& w : m_kandidaten) {
            std::size_t pos = m_anfang[w.platz];
            const QStringView empfaenger = wertLesen(m_texte, pos), iban = wertLesen(m_texte, pos),
                              betrag = wertLesen(m_texte, pos), zweck = wertLesen(m_texte, pos);
            nachgelesen(w.nr, empfaenger, iban, betrag, zweck);
        }
        std::u16string().swap(m_texte);
        std::vector<std::size_t>().swap(m_anfang);
        return {};
    }
    std::vector<int> nummern;
    nummern.reserve(m_kandidaten.size());
    for (const Kandidat& w : m_kandidaten)
        nummern.push_back(w.nr);
    return nummern;
}

void DuplikatSammler::nachgelesen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag,
                                  QStringView zweck)
{
    const auto it = std::lower_bound(m_kandidaten.begin(), m_kandidaten.end(), nr,
                                     [](const Kandidat& k, int n) { return k.nr < n; });
    if (it == m_kandidaten.end() || it->nr != nr || it->gelesen)
        return;
    it->gelesen = true;
    const Schluessel s(iban, betrag, zweck);
    // A different hash means the record's values changed since hinzufuegen. The candidate is
    // marked and joins no class.
    if (s.hash != it->hash) {
        it->anders = true;
        return;
    }
    // Among the classes of its hash (almost always one) the one of the same values, or a new one.
    const auto [erste, neu] = m_ersteKlasse.try_emplace(s.hash, -1);
    // m_ersteKlasse gives the newest class for the hash, and naechste links to the older ones,
    // ending at -1. Comparing all the values keeps a hash collision from merging records that
    // differ.
    for (int i = erste->second; i >= 0; i = m_klassen[std::size_t(i)].naechste) {
        Klasse& k = m_klassen[std::size_t(i)];
        if (k.istBetrag == s.wert.has_value()
            && (k.istBetrag ? k.betrag == s.zehntausendstel() : k.betragRoh == s.betragRoh) && k.iban == s.iban
            && k.zweck == s.zweck) {
            // Candidates may arrive in any order, so the recipient shown is the one of the
            // smallest record number seen so far.
            if (nr < k.kleinste) {
                k.kleinste = nr;
                k.empfaenger = empfaenger.toString();
            }
            k.nummern.push_back(nr);
            return;
        }
    }
    Klasse k;
    k.hash = s.hash;
    k.naechste = erste->second;
    k.iban = s.iban.toString();
    k.istBetrag = s.wert.has_value();
    k.betrag = s.zehntausendstel();
    k.betragRoh = s.betragRoh.toString();
    k.zweck = s.zweck.toString();
    k.empfaenger = empfaenger.toString();
    k.nummern.push_back(nr);
    k.kleinste = nr;
    erste->second = int(m_klassen.size());
    m_klassen.push_back(std::move(k));
}

bool DuplikatSammler::unveraendert() const
{
    return std::all_of(m_kandidaten.begin(), m_kandidaten.end(),
                       [](const Kandidat& k) { return k.gelesen && !k.anders; });
}

std::vector<DuplikatGruppe> DuplikatSammler::gruppen()
{
    // Without kept texts the numbers returned here are dropped, so the caller must already have
    // called nochZuLesen and nachgelesen. With kept texts this call does the whole second pass.
    nochZuLesen();
    std::vector<DuplikatGruppe> ergebnis;
    for (Klasse& k : m_klassen) {
        if (k.nummern.size() < 2)
            continue;
        std::sort(k.nummern.begin(), k.nummern.end());
        DuplikatGruppe g;
        g.datensaetze = k.nummern;
        g.empfaenger = k.empfaenger;
        g.betrag = k.istBetrag ? Betrag::ausZehntausendsteln(k.betrag).alsBetragsText() : k.betragRoh;
        ergebnis.push_back(std::move(g));
    }
    std::sort(ergebnis.begin(), ergebnis.end(), [](const DuplikatGruppe& a, const DuplikatGruppe& b) {
        return a.datensaetze.front() < b.datensaetze.front();
    });
    return ergebnis;
}

std::vector<DuplikatGruppe> duplikateFinden(const UeberweisungsListe& liste)
{
    const StringTabelle& t = liste.tabelle;
    using S = UeberweisungsListe::Spalte;
    // satz passes the row number and the four cells in the parameter order of hinzufuegen and
    // nachgelesen, so both passes read the same columns.
    const auto satz = [&](int r, auto abgeben) {
        abgeben(r, t.zelle(S::Empfaenger, r), t.zelle(S::IBAN, r), t.zelle(S::BetragSpalte, r),
                t.zelle(S::Verwendungszweck, r));
    };
    DuplikatSammler sammler;
    for (int r = 1; r <= liste.anzahl(); ++r)
        satz(r, [&](auto... werte) { sammler.hinzufuegen(werte...); });
    // When the collector kept the texts, nochZuLesen has already re-read them and returns no
    // numbers, so this loop does nothing.
    for (const int r : sammler.nochZuLesen())
        satz(r, [&](auto... werte) { sammler.nachgelesen(werte...); });
    return sammler.gruppen();
}

QString duplikateFrage(const std::vector<DuplikatGruppe>& gruppen)
{
    // At most 20 groups are listed: with 25 groups, "… und 5 weitere" follows on its own line. A
    // single group has the question on the same line after a blank; with several, the question
    // starts a new line.
    constexpr std::size_t hoechstens = 20;
    QStringList zeilen;
    for (std::size_t i = 0; i < gruppen.size() && i < hoechstens; ++i)
        zeilen.append(gruppen[i].text());
    if (gruppen.size() > hoechstens)
        zeilen.append(QStringLiteral("… und %1 weitere").arg(gruppen.size() - hoechstens));
    return zeilen.join(u'\n') + (gruppen.size() == 1 ? QStringLiteral(" ") : QStringLiteral("\n"))
        + QStringLiteral("Trotzdem erstellen?");
}
