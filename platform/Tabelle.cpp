/*
 * Keeps records as one flat vector of values, row after row, plus a view vector of the row numbers
 * the filter lets through, in sort order; the cursor is an index into that view. Insert and edit
 * fill a buffer that post() moves into the flat vector and then places in the view by binary
 * search, while sort and filter changes rebuild the view whole. Text order comes from a folding
 * reader used both for pairwise comparison and for keys folded once per sort. Cursor moves, new
 * edits and sorting first post any open buffer, and changes end in notifications that can be held
 * or batched.
 */
#include "platform/Tabelle.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"

#include <algorithm>
#include <limits>

namespace {

// Latin-1 letters 0xC0..0xFF folded to their lower-case base letter; letters without one stay lower case.
constexpr char16_t latin1Basis[64] = {
    u'a', u'a', u'a', u'a', u'a', u'a', 0xE6, u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0xF0, u'n', u'o', u'o', u'o', u'o', u'o', 0xD7, u'o', u'u', u'u', u'u', u'u', u'y', 0xFE, 0xDF,
    u'a', u'a', u'a', u'a', u'a', u'a', 0xE6, u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0xF0, u'n', u'o', u'o', u'o', u'o', u'o', 0xF7, u'o', u'u', u'u', u'u', u'u', u'y', 0xFE, u'y',
};

// Walks a text as the sort sees it: case folded, accents and umlauts on their base letter, ß as "ss".
// That is the German dictionary order, and a typed "muller" or "Mül" finds "Müller".
class FaltLeser {
public:
    // Reads the raw UTF-16 code units between two pointers; the viewed text must outlive the
    // reader.
    explicit FaltLeser(QStringView text) : m_p(text.utf16()), m_ende(text.utf16() + text.size()) { }

    // Returns the next folded character as a code unit, or -1 at the end; a pending second s from
    // the previous character comes before anything else.
    int naechstes()
    {
        if (m_nochEinS) {
            m_nochEinS = false;
            return u's';
        }
        if (m_p == m_ende)
            return -1;
        const char16_t c = *m_p++;
        // ASCII folds by shifting A–Z up by 32, e.g. 'M' (77) becomes 'm' (109); everything else
        // below 0x80 is returned as is.
        if (c < 0x80)
            return (c >= u'A' && c <= u'Z') ? c + 32 : c;
        // Each of these two characters yields two s: this call returns one and sets the flag so
        // the next call returns the other, so folded text can be longer than its input.
        if (c == 0xDF || c == 0x1E9E) {
            m_nochEinS = true;
            return u's';
        }
        // Indexed by the offset from 0xC0, the block's first character.
        if (c >= 0xC0 && c <= 0xFF)
            return latin1Basis[c - 0xC0];
        // Other characters go through Qt's case folding one code unit at a time.
        return int(QChar::toCaseFolded(char32_t(c)));
    }

private:
    const char16_t* m_p;
    const char16_t* m_ende;
    bool m_nochEinS = false;
};

// Returns -1, 0 or 1. Because -1 ends a text, a text that is a folded prefix of another sorts
// first, and "Straße" compares equal to "strasse".
int textVergleich(QStringView a, QStringView b)
{
    // Identical characters fold identically: only the rest after the common start needs folding.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype gleich = 0;
    while (gleich < n && a[gleich] == b[gleich])
        ++gleich;
    // Only the rests after the common start are folded, e.g. "Müller" and "Müllerin" skip six
    // units and then compare end (-1) against 'i', giving -1.
    FaltLeser x(a.sliced(gleich)), y(b.sliced(gleich));
    for (;;) {
        const int ca = x.naechstes();
        const int cb = y.naechstes();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca < 0)
            return 0;
    }
}

// The same folding as one string, for sorting many records: their keys are folded once, not per comparison.
QString gefaltet(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    FaltLeser leser(text);
    // Each folded value is stored as one UTF-16 code unit; the -1 end marker stops the loop.
    for (int c = leser.naechstes(); c >= 0; c = leser.naechstes())
        ergebnis.append(QChar(char16_t(c)));
    return ergebnis;
}

// Every type but text holds an int64 in the Wert variant, amounts included.
bool istZahlenfeld(FeldTyp typ)
{
    return typ != FeldTyp::Text;
}
// Only these two types can carry a filter, whose value is compared as a 32-bit integer.
bool istGanzzahlfeld(FeldTyp typ)
{
    return typ == FeldTyp::Ganzzahl || typ == FeldTyp::AutoInc;
}

// Never leaves half a surrogate pair at the cut.
QString aufBreite(const QString& text, int breite)
{
    // Width counts UTF-16 code units, e.g. width 3 on "abcdef" gives "abc"; if the third unit is a
    // high surrogate, the result is "ab".
    if (text.size() <= breite)
        return text;
    qsizetype n = breite;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace

// A search key for a number field: a whole number, sign allowed; one too large for any field lands at
// the end instead of failing, the way a long typed bank code simply sorts after all others.
std::int64_t zahlenSchluessel(const QString& text)
{
    const QString t = text.trimmed();
    // Empty text gives the smallest key, so a search for it lands on the first record.
    if (t.isEmpty())
        return std::numeric_limits<std::int64_t>::min();
    bool ok = false;
    const std::int64_t wert = t.toLongLong(&ok, 10);
    if (ok)
        return wert;
    // Past here the text did not convert. If it is only digits after an optional sign, it
    // overflowed int64: twenty nines give the largest value, and with a minus in front the
    // smallest. Anything else, such as "12a", throws.
    const bool negativ = t.startsWith(u'-');
    const QStringView ziffern = QStringView(t).sliced((t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0);
    const bool nurZiffern = !ziffern.isEmpty()
        && std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!nurZiffern)
        throw VeldraFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wertFuerMeldung(text)));
    return negativ ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

Tabelle::Tabelle(TabellenDefinition definition)
    : m_name(std::move(definition.name)), m_felder(std::move(definition.felder))
{
    // Each field needs a name, and text fields need a positive width. feldSuchen returns the first
    // field of that name regardless of case, so a result other than i means an earlier field has
    // the same name, e.g. "ID" and "id".
    for (qsizetype i = 0; i < m_felder.size(); ++i) {
        const FeldDefinition& f = m_felder[i];
        if (f.name.isEmpty() || (f.typ == FeldTyp::Text && f.breite <= 0)
            || feldSuchen(f.name).value_or(int(i)) != int(i))
            throw VeldraFehler(
                QStringLiteral("Die Tabelle %1 hat eine ungültige Felddefinition „%2“.").arg(m_name, f.name));
    }
    // Checked after the loop, which does nothing on an empty list.
    if (m_felder.isEmpty())
        throw VeldraFehler(QStringLiteral("Die Tabelle %1 hat keine Felder.").arg(m_name));
}

std::optional<int> Tabelle::feldSuchen(QAnyStringView feldname) const
{
    for (qsizetype i = 0; i < m_felder.size(); ++i) {
        // Linear case-insensitive scan; since the constructor refuses duplicates, the match is
        // unique.
        if (QAnyStringView::compare(m_felder[i].name, feldname, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return std::nullopt;
}

int Tabelle::feldNummer(QAnyStringView feldname) const
{
    if (const auto f = feldSuchen(feldname))
        return *f;
    throw VeldraFehler(QStringLiteral("Die Tabelle %1 hat kein Feld „%2“.").arg(m_name, feldname.toString()));
}

// Text fields start as empty text and all others as 0, so each field holds the variant alternative
// its type is read with.
Tabelle::Wert Tabelle::leererWert(int feld) const
{
    if (m_felder[feld].typ == FeldTyp::Text)
        return QString();
    return std::int64_t(0);
}

// ---- cursor ----

void Tabelle::erster()
{
    offenesPosten();
    // Unlike naechster, this sets amAnfang even when records exist; amEnde is set only on an empty
    // view.
    m_pos = m_sicht.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_sicht.empty();
    melden(TabellenEreignis::Position);
}

void Tabelle::letzter()
{
    offenesPosten();
    // On an empty view this gives -1, the no-record position.
    m_pos = int(m_sicht.size()) - 1;
    m_eof = true;
    m_bof = m_sicht.empty();
    melden(TabellenEreignis::Position);
}

void Tabelle::naechster()
{
    offenesPosten();
    // At the last record the position stays, only amEnde becomes true, and no event is sent.
    if (m_pos + 1 < int(m_sicht.size())) {
        ++m_pos;
        m_bof = m_eof = false;
        melden(TabellenEreignis::Position);
    } else {
        m_eof = true;
    }
}

void Tabelle::vorheriger()
{
    offenesPosten();
    // At the first record the position stays, only amAnfang becomes true, and no event is sent.
    if (m_pos > 0) {
        --m_pos;
        m_bof = m_eof = false;
        melden(TabellenEreignis::Position);
    } else {
        m_bof = true;
    }
}

void Tabelle::zuZeile(int zeile)
{
    offenesPosten();
    if (m_sicht.empty())
        return;
    // Out-of-range positions are clamped, e.g. with 10 records zuZeile(99) goes to 9 and
    // zuZeile(-3) to 0; an empty view changes nothing and sends nothing.
    m_pos = std::clamp(zeile, 0, int(m_sicht.size()) - 1);
    m_bof = m_eof = false;
    melden(TabellenEreignis::Position);
}

// ---- reading ----

const Tabelle::Wert* Tabelle::aktuellerWert(int feld) const
{
    // While inserting or editing, reads come from the buffer, whatever the cursor shows.
    if (m_zustand != TabellenZustand::Anzeigen)
        return &m_puffer[feld];
    // nullptr tells the readers to return 0 or empty text.
    if (m_pos < 0)
        return nullptr;
    return &wertIn(m_sicht[m_pos], feld);
}

std::int32_t Tabelle::ganzzahl(QAnyStringView feldname) const
{
    const int f = feldNummer(feldname);
    const Wert* w = aktuellerWert(f);
    switch (m_felder[f].typ) {
    // Text fields go through StrToInt and may throw its message; the stored int64 of integer
    // fields is narrowed to 32 bits.
    case FeldTyp::Text: return w ? StrToInt(std::get<QString>(*w)) : 0;
    case FeldTyp::Waehrung:
        throw VeldraFehler(
            QStringLiteral("Das Feld %1 der Tabelle %2 ist ein Betrag, keine Ganzzahl.").arg(m_felder[f].name, m_name));
    default: return w ? std::int32_t(std::get<std::int64_t>(*w)) : 0;
    }
}

QString Tabelle::text(QAnyStringView feldname) const
{
    const int f = feldNummer(feldname);
    const Wert* w = aktuellerWert(f);
    if (!w)
        return {};
    switch (m_felder[f].typ) {
    case FeldTyp::Text: return std::get<QString>(*w);
    case FeldTyp::Waehrung: return Betrag::ausZehntausendsteln(std::get<std::int64_t>(*w)).kuerzesteForm();
    default: return QString::number(std::get<std::int64_t>(*w));
    }
}

Betrag Tabelle::betrag(QAnyStringView feldname) const
{
    const int f = feldNummer(feldname);
    const Wert* w = aktuellerWert(f);
    if (!w)
        return {};
    switch (m_felder[f].typ) {
    case FeldTyp::Text: return StrToBetrag(std::get<QString>(*w));
    case FeldTyp::Waehrung: return Betrag::ausZehntausendsteln(std::get<std::int64_t>(*w));
    // Integer values become whole amounts: 7 is taken as 70000 ten-thousandths.
    default: return Betrag::ausZehntausendsteln(std::get<std::int64_t>(*w) * 10000);
    }
}

std::int64_t Tabelle::zahlIn(int zeile, int feld) const
{
    // std::vector::at throws std::out_of_range for a position outside the view, unlike wertIn's
    // unchecked index.
    const Wert& w = wertIn(m_sicht.at(zeile), feld);
    // Text fields read as 0 here rather than being converted.
    return std::holds_alternative<std::int64_t>(w) ? std::get<std::int64_t>(w) : 0;
}

QString Tabelle::textIn(int zeile, int feld) const
{
    const Wert& w = wertIn(m_sicht.at(zeile), feld);
    if (m_felder[feld].typ == FeldTyp::Text)
        return std::get<QString>(w);
    if (m_felder[feld].typ == FeldTyp::Waehrung)
        return Betrag::ausZehntausendsteln(std::get<std::int64_t>(w)).kuerzesteForm();
    return QString::number(std::get<std::int64_t>(w));
}

// ---- editing ----

void Tabelle::offenesPosten()
{
    if (m_zustand != TabellenZustand::Anzeigen)
        post();
}

void Tabelle::einfuegen()
{
    offenesPosten();
    // One empty value per field in field order, so pufferWert can index the buffer by field
    // number.
    m_puffer.clear();
    for (int f = 0; f < m_felder.size(); ++f)
        m_puffer.push_back(leererWert(f));
    // Nothing set yet, so post numbers every auto-increment field.
    m_gesetzt.assign(m_felder.size(), false);
    m_pufferZeile = -1;
    m_zustand = TabellenZustand::Einfuegen;
}

void Tabelle::bearbeiten()
{
    offenesPosten();
    if (m_pos < 0)
        throw VeldraFehler(QStringLiteral("Die Tabelle %1 hat keinen aktuellen Datensatz.").arg(m_name));
    // The flat storage holds row r at [r*n, (r+1)*n) for n fields, e.g. with 4 fields row 2 is
    // values 8 to 11.
    const int zeile = m_sicht[m_pos];
    m_puffer.assign(m_werte.begin() + std::ptrdiff_t(zeile) * m_felder.size(),
                    m_werte.begin() + std::ptrdiff_t(zeile + 1) * m_felder.size());
    // All marked set, so post keeps the existing numbers and only moves the counter past them.
    m_gesetzt.assign(m_felder.size(), true);
    m_pufferZeile = zeile;
    m_zustand = TabellenZustand::Bearbeiten;
}

// The field number is resolved first, so an unknown name throws even in view state.
Tabelle::Wert& Tabelle::pufferWert(QAnyStringView feldname, int* feld)
{
    *feld = feldNummer(feldname);
    if (m_zustand == TabellenZustand::Anzeigen)
        throw VeldraFehler(QStringLiteral("Die Tabelle %1 ist nicht im Einfüge- oder Bearbeitungsmodus.").arg(m_name));
    return m_puffer[*feld];
}

void Tabelle::setzeGanzzahl(QAnyStringView feldname, std::int32_t wert)
{
    int f = 0;
    Wert& w = pufferWert(feldname, &f);
    switch (m_felder[f].typ) {
    // A number written into a text field is cut to the field's width like any text.
    case FeldTyp::Text: w = aufBreite(QString::number(wert), m_felder[f].breite); break;
    // Whole numbers become amounts by scaling, e.g. 3 is stored as 30000.
    case FeldTyp::Waehrung: w = std::int64_t(wert) * 10000; break;
    default: w = std::int64_t(wert);
    }
    // Only auto-increment fields' flags are ever read, in post.
    m_gesetzt[f] = true;
}

void Tabelle::setzeText(QAnyStringView feldname, const QString& wert)
{
    int f = 0;
    Wert& w = pufferWert(feldname, &f);
    switch (m_felder[f].typ) {
    case FeldTyp::Text: w = aufBreite(wert, m_felder[f].breite); break;
    // If StrToBetrag throws, the assignment never happens and the buffer value and flag stay as
    // they were.
    case FeldTyp::Waehrung: w = StrToBetrag(wert).zehntausendstel(); break;
    default: w = std::int64_t(StrToInt(wert));
    }
    m_gesetzt[f] = true;
}

void Tabelle::setzeBetrag(QAnyStringView feldname, Betrag wert)
{
    int f = 0;
    Wert& w = pufferWert(feldname, &f);
    switch (m_felder[f].typ) {
    case FeldTyp::Text: w = aufBreite(wert.kuerzesteForm(), m_felder[f].breite); break;
    case FeldTyp::Waehrung: w = wert.zehntausendstel(); break;
    default:
        throw VeldraFehler(QStringLiteral("Das Feld %1 der Tabelle %2 ist eine Ganzzahl und nimmt keinen Betrag auf.")
                               .arg(m_felder[f].name, m_name));
    }
    m_gesetzt[f] = true;
}

void Tabelle::post()
{
    if (m_zustand == TabellenZustand::Anzeigen)
        return;
    // Auto-increment fields are settled before anything is stored, so a numbering error leaves the
    // buffer open and the stored records unchanged.
    for (int f = 0; f < m_felder.size(); ++f) {
        if (m_felder[f].typ != FeldTyp::AutoInc)
            continue;
        // Unset fields take the counter, e.g. after records numbered 1 to 5 the next gets 6. A set
        // value moves the counter past it, so setting 10 makes the next automatic number 11, and a
        // smaller value never moves it back.
        if (!m_gesetzt[f]) {
            if (m_naechsteNummer > std::numeric_limits<std::int32_t>::max())
                throw VeldraFehler(QStringLiteral("Die Tabelle %1 kann keine weiteren Nummern vergeben.").arg(m_name));
            m_puffer[f] = m_naechsteNummer++;
        } else
            m_naechsteNummer = std::max(m_naechsteNummer, std::get<std::int64_t>(m_puffer[f]) + 1);
    }

    const bool eingefuegt = m_zustand == TabellenZustand::Einfuegen;
    int zeile = m_pufferZeile;
    if (eingefuegt) {
        // A new row goes to the end of the flat storage, so row numbers follow insertion order.
        zeile = m_zeilen;
        m_werte.insert(m_werte.end(), std::make_move_iterator(m_puffer.begin()),
                       std::make_move_iterator(m_puffer.end()));
        ++m_zeilen;
    } else {
        // The cursor cannot have moved while editing (moving posts), so the record is the current one.
        m_sicht.erase(m_sicht.begin() + m_pos);
        std::move(m_puffer.begin(), m_puffer.end(), m_werte.begin() + std::ptrdiff_t(zeile) * m_felder.size());
    }
    m_zustand = TabellenZustand::Anzeigen;
    m_puffer.clear();
    m_pufferZeile = -1;
    m_geaendert = true;
    // Inside a batch the row stays out of the view until stapelBeenden rebuilds it once.
    if (eingefuegt && m_stapel > 0) {
        m_stapelLetzte = zeile; // placed with the others when the batch ends
        return;
    }

    // A record the filter hides leaves the cursor where it was (insert) or on the record that followed it (edit).
    const int stelle = sichtEinordnen(zeile);
    if (stelle >= 0)
        m_pos = stelle;
    // If the edited record is now hidden, m_pos points at the record that followed it, or past the
    // end if it was last; this clamps to the last record.
    m_pos = std::min(m_pos, int(m_sicht.size()) - 1);
    if (m_pos < 0 && !m_sicht.empty())
        m_pos = 0;
    // After a post both flags are cleared unless the view is empty.
    m_eof = m_bof = m_sicht.empty();
    melden(TabellenEreignis::Daten);
}

void Tabelle::abbrechen()
{
    if (m_zustand == TabellenZustand::Anzeigen)
        return;
    // Only the buffer is dropped; stored records and the view are untouched, hence just a Position
    // event.
    m_zustand = TabellenZustand::Anzeigen;
    m_puffer.clear();
    m_pufferZeile = -1;
    melden(TabellenEreignis::Position);
}

void Tabelle::loeschen()
{
    // Deleting a record not yet posted only drops it; an open edit is dropped with its record.
    if (m_zustand == TabellenZustand::Einfuegen)
        return abbrechen();
    // An open edit is dropped first, so the record deleted is the stored version.
    abbrechen();
    if (m_pos < 0)
        throw VeldraFehler(QStringLiteral("Die Tabelle %1 hat keinen aktuellen Datensatz.").arg(m_name));
    const int zeile = m_sicht[m_pos];
    const auto n = std::ptrdiff_t(m_felder.size());
    // Removes the row's n values; every later row shifts down by one.
    m_werte.erase(m_werte.begin() + zeile * n, m_werte.begin() + (zeile + 1) * n);
    --m_zeilen;
    m_sicht.erase(m_sicht.begin() + m_pos);
    // View entries above the deleted row are renumbered to match, e.g. deleting row 2 turns the
    // view [4,2,0,3] into [3,0,2].
    for (int& z : m_sicht) {
        if (z > zeile)
            --z;
    }
    // The cursor keeps its position, now on the next record, or moves to the new last one; an
    // empty view gives -1.
    if (m_pos >= int(m_sicht.size()))
        m_pos = int(m_sicht.size()) - 1;
    m_eof = m_bof = m_sicht.empty();
    m_geaendert = true;
    melden(TabellenEreignis::Daten);
}

void Tabelle::leeren()
{
    // Drops any open buffer without posting; the sort fields, the filter and the numbering counter
    // are kept.
    m_zustand = TabellenZustand::Anzeigen;
    m_puffer.clear();
    m_pufferZeile = -1;
    m_werte.clear();
    m_werte.shrink_to_fit();
    m_zeilen = 0;
    m_sicht.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    m_geaendert = true;
    melden(TabellenEreignis::Daten);
}

// ---- order and filter ----

int Tabelle::vergleichen(int a, int b) const
{
    // Fields compare in the order given to sortieren; the first difference decides.
    for (int f : m_sortFelder) {
        const Wert& x = wertIn(a, f);
        const Wert& y = wertIn(b, f);
        int c = 0;
        if (m_felder[f].typ == FeldTyp::Text) {
            c = textVergleich(std::get<QString>(x), std::get<QString>(y));
        } else {
            const std::int64_t u = std::get<std::int64_t>(x), v = std::get<std::int64_t>(y);
            c = u < v ? -1 : (u > v ? 1 : 0);
        }
        if (c != 0)
            return c;
    }
    // Equal keys keep the order of insertion: that makes every sort stable and one insert find its place.
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Tabelle::passtFilter(int zeile) const
{
    // filterSetzen accepts only integer fields, whose values are int64 in the variant; the 32-bit
    // filter value widens for the comparison.
    return m_filterFeld < 0 || std::get<std::int64_t>(wertIn(zeile, m_filterFeld)) == m_filterWert;
}

void Tabelle::sichtAufbauen(int behalteZeile)
{
    m_sicht.clear();
    m_sicht.reserve(std::size_t(m_zeilen));
    for (int z = 0; z < m_zeilen; ++z) {
        if (passtFilter(z))
            m_sicht.push_back(z);
    }
    // With a text first key, each row in view is folded once into a vector indexed by row number;
    // it is sized for all rows but filled only for those in view. vergleichen then only settles
    // equal folded keys.
    if (!m_sortFelder.empty() && m_felder[m_sortFelder.front()].typ == FeldTyp::Text) {
        const int f = m_sortFelder.front();
        std::vector<QString> schluessel(static_cast<std::size_t>(m_zeilen));
        for (int z : m_sicht)
            schluessel[z] = gefaltet(std::get<QString>(wertIn(z, f)));
        std::sort(m_sicht.begin(), m_sicht.end(), [&](int a, int b) {
            const int c = schluessel[a].compare(schluessel[b]);
            return c != 0 ? c < 0 : vergleichen(a, b) < 0;
        });
    } else if (!m_sortFelder.empty()) {
        // Number and amount first keys compare pairwise. With no sort fields no sort runs and the
        // view stays in row order, which is what vergleichen's tie rule gives.
        std::sort(m_sicht.begin(), m_sicht.end(), [this](int a, int b) { return vergleichen(a, b) < 0; });
    }

    // The cursor keeps its record if it is still in view; otherwise it goes to the first record
    // with amAnfang set, or to -1 on an empty view.
    const auto gefunden = std::find(m_sicht.begin(), m_sicht.end(), behalteZeile);
    if (behalteZeile >= 0 && gefunden != m_sicht.end()) {
        m_pos = int(gefunden - m_sicht.begin());
        m_bof = m_eof = false;
    } else {
        m_pos = m_sicht.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_sicht.empty();
    }
}

int Tabelle::sichtEinordnen(int zeile)
{
    if (!passtFilter(zeile))
        return -1;
    // Binary search relies on the view being in vergleichen's order. Ties fall back to row number,
    // so a new row lands after records with equal keys.
    const auto stelle = std::lower_bound(m_sicht.begin(), m_sicht.end(), zeile,
                                         [this](int a, int b) { return vergleichen(a, b) < 0; });
    const auto eingefuegt = m_sicht.insert(stelle, zeile); // may reallocate: begin() only afterwards
    return int(eingefuegt - m_sicht.begin());
}

void Tabelle::sortieren(QAnyStringView feldnamen)
{
    std::vector<int> felder;
    const QString namen = feldnamen.toString();
    // Names are resolved before anything changes, so an unknown name throws with the order, view
    // and buffer as they were.
    for (QStringView teil : QStringView(namen).split(u';')) {
        teil = teil.trimmed();
        if (!teil.isEmpty())
            felder.push_back(feldNummer(teil));
    }
    offenesPosten();
    m_sortFelder = std::move(felder);
    // The view is rebuilt around the record under the cursor.
    sichtAufbauen(zeileAmCursor());
    melden(TabellenEreignis::Daten);
}

QStringList Tabelle::sortierung() const
{
    QStringList namen;
    for (int f : m_sortFelder)
        namen << m_felder[f].name;
    return namen;
}

void Tabelle::naechsterTreffer(const QString& schluessel)
{
    if (m_sortFelder.empty())
        throw VeldraFehler(
            QStringLiteral("Die Tabelle %1 ist nach keinem Feld sortiert; eine Suche ist nicht möglich.").arg(m_name));
    const int f = m_sortFelder.front();
    // Number and amount fields convert the key and delegate. An empty amount key becomes the
    // smallest value, other amounts go through StrToBetrag, and integer keys through
    // zahlenSchluessel.
    switch (m_felder[f].typ) {
    case FeldTyp::Text: break;
    case FeldTyp::Waehrung:
        if (schluessel.trimmed().isEmpty())
            return naechsterTreffer(std::numeric_limits<std::int64_t>::min());
        return naechsterTreffer(StrToBetrag(schluessel).zehntausendstel());
    default: return naechsterTreffer(zahlenSchluessel(schluessel));
    }

    offenesPosten();
    // lower_bound relies on the view being sorted by this field first.
    const auto stelle
        = std::lower_bound(m_sicht.begin(), m_sicht.end(), schluessel, [this, f](int zeile, const QString& s) {
              return textVergleich(std::get<QString>(wertIn(zeile, f)), s) < 0;
          });
    // With no match, amEnde is set and the cursor stays on the last record; e.g. searching "Z"
    // among "Anna" and "Bernd" gives position 1 with amEnde true. An empty view gives -1 with both
    // flags true.
    m_pos = int(stelle - m_sicht.begin());
    m_eof = stelle == m_sicht.end();
    m_bof = m_sicht.empty();
    if (m_eof)
        m_pos = int(m_sicht.size()) - 1;
    melden(TabellenEreignis::Position);
}

void Tabelle::naechsterTreffer(std::int64_t zahl)
{
    if (m_sortFelder.empty())
        throw VeldraFehler(
            QStringLiteral("Die Tabelle %1 ist nach keinem Feld sortiert; eine Suche ist nicht möglich.").arg(m_name));
    const int f = m_sortFelder.front();
    // A number searched in a text field is searched as its decimal text, e.g. 42 as "42", in text
    // order.
    if (!istZahlenfeld(m_felder[f].typ))
        return naechsterTreffer(QString::number(zahl));

    offenesPosten();
    const auto stelle = std::lower_bound(m_sicht.begin(), m_sicht.end(), zahl, [this, f](int zeile, std::int64_t z) {
        return std::get<std::int64_t>(wertIn(zeile, f)) < z;
    });
    m_pos = int(stelle - m_sicht.begin());
    m_eof = stelle == m_sicht.end();
    m_bof = m_sicht.empty();
    if (m_eof)
        m_pos = int(m_sicht.size()) - 1;
    melden(TabellenEreignis::Position);
}

void Tabelle::filterSetzen(QAnyStringView ausdruckText)
{
    const QString text = ausdruckText.toString();
    const QStringView ausdruck(text);
    int feld = -1;
    std::int32_t wert = 0;
    QString fehler;
    // The first "=" splits name from number; the trimmed name must be an integer or auto-increment
    // field.
    const qsizetype gleich = ausdruck.indexOf(u'=');
    if (gleich < 0) {
        fehler = QStringLiteral("Der Filter „%1“ ist ungültig; erwartet wird Feld=Zahl.").arg(ausdruck.toString());
    } else {
        const QStringView name = ausdruck.first(gleich).trimmed();
        const auto f = feldSuchen(name);
        if (!f || !istGanzzahlfeld(m_felder[*f].typ)) {
            fehler = QStringLiteral("Der Filter „%1“ ist ungültig; die Tabelle %2 hat kein Ganzzahlfeld „%3“.")
                         .arg(ausdruck.toString(), m_name, name.toString());
        } else {
            // The text after "=" is a number or nothing: it never reaches any evaluation.
            try {
                // StrToInt decides what counts as a number; its message, with a full stop added,
                // becomes the reason.
                wert = StrToInt(ausdruck.sliced(gleich + 1).toString());
                feld = *f;
            } catch (const VeldraFehler& e) {
                fehler = e.meldung() + QLatin1Char('.');
            }
        }
    }

    // Even on error the call goes on: the filter is switched off (feld stays -1), the view is
    // rebuilt around the current record and observers are told, and only then is the error thrown.
    offenesPosten();
    const int aktuell = zeileAmCursor();
    m_filterFeld = feld;
    m_filterWert = wert;
    // A new filter puts the cursor on the first matching record.
    sichtAufbauen(feld >= 0 ? -1 : aktuell);
    melden(TabellenEreignis::Daten);
    if (!fehler.isEmpty())
        throw VeldraFehler(fehler + QStringLiteral(" Es ist kein Filter gesetzt."));
}

void Tabelle::filterAufheben()
{
    // Without an active filter nothing happens and no event is sent.
    if (m_filterFeld < 0)
        return;
    offenesPosten();
    const int aktuell = zeileAmCursor();
    m_filterFeld = -1;
    sichtAufbauen(aktuell);
    melden(TabellenEreignis::Daten);
}

QString Tabelle::filter() const
{
    if (m_filterFeld < 0)
        return {};
    // Built from the stored field name and number, not from the text given, e.g. field ID with
    // value 5 reads "ID=5".
    return m_felder[m_filterFeld].name + QLatin1Char('=') + QString::number(m_filterWert);
}

// ---- observers ----

int Tabelle::beobachterAnmelden(Beobachter beobachter)
{
    // Numbers start at 1 and only grow, so one that was signed off is never reused.
    const int kennung = m_naechsteKennung++;
    m_beobachter.push_back({kennung, std::move(beobachter)});
    return kennung;
}

void Tabelle::beobachterAbmelden(int kennung)
{
    // An unknown number is ignored.
    std::erase_if(m_beobachter, [kennung](const Anmeldung& a) { return a.kennung == kennung; });
}

void Tabelle::meldungenAnhalten()
{
    // Holds nest; each needs its own meldungenFortsetzen.
    ++m_angehalten;
}

void Tabelle::stapelBeginnen()
{
    offenesPosten();
    // Batches nest; only the outermost start resets the last posted row.
    if (m_stapel++ == 0)
        m_stapelLetzte = -1;
}

void Tabelle::stapelBeenden()
{
    // An unmatched end is ignored; inner ends only count down.
    if (m_stapel == 0 || --m_stapel > 0)
        return;
    // An insert still open is posted now that the batch is closed, so it is placed in the view
    // normally before the rebuild.
    offenesPosten();
    // No record was posted in the batch: nothing to reorder and no event.
    if (m_stapelLetzte < 0)
        return;
    // The cursor ends on the last record posted, as after posting one by one (or stays, when the filter hides it).
    sichtAufbauen(passtFilter(m_stapelLetzte) ? m_stapelLetzte : zeileAmCursor());
    m_stapelLetzte = -1;
    melden(TabellenEreignis::Daten);
}

void Tabelle::meldungenFortsetzen()
{
    // Only releasing the last hold can send anything; extra releases are ignored.
    if (m_angehalten == 0 || --m_angehalten > 0)
        return;
    // Any missed events, even only Position ones, come out as one Daten event.
    if (m_verpasst) {
        m_verpasst = false;
        melden(TabellenEreignis::Daten);
    }
}

void Tabelle::melden(TabellenEreignis ereignis)
{
    // While held, the kind of event is lost; only the fact that one occurred is kept.
    if (m_angehalten > 0) {
        m_verpasst = true;
        return;
    }
    // A copy: an observer may sign off while it is being told.
    const auto beobachter = m_beobachter;
    for (const Anmeldung& a : beobachter)
        a.beobachter(ereignis);
}
