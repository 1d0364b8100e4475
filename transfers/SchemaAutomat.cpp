/*
 * Decides quickly whether a SEPA payment message surely satisfies the XML schema of its format,
 * without building a document tree. The schema text embedded for each format is parsed once with
 * libxml2, and Uebersetzer turns it into a compact Schema: value types with their facets, patterns
 * compiled into deterministic automata over character classes, and content models compiled into
 * deterministic automata over child element names. Pruefer then reads the message token by token,
 * keeping a stack of open elements, each with its type and its state in the parent's content
 * automaton, and judges attributes and simple values as it goes. Anything outside the subset it
 * understands gives a plain "no", never a finding of invalidity; SchemaStromPruefung feeds the
 * pieces of a stream into the same Pruefer and carries an unfinished token over to the next piece.
 */
#include "transfers/SchemaAutomat.h"

#include "common/Leerraum.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <emmintrin.h>
#include <unistd.h>

// The embedded schema texts and their byte counts, one pair per format; schemaFuer picks the pair
// for a format.
extern const unsigned char veldra_pain_001_002_03_xsd[];
extern const std::size_t veldra_pain_001_002_03_xsd_groesse;
extern const unsigned char veldra_pain_001_001_09_xsd[];
extern const std::size_t veldra_pain_001_001_09_xsd_groesse;

namespace {

// Thrown while translating the schema when it uses something this check does not know: the check is then off
// for that format, and every message goes to the full check.
struct Unbekannt { };

// The highest Unicode code point: the top of the character space for ergaenzen, for the class
// boundaries and for decoding.
constexpr char32_t hoechstesZeichen = 0x10FFFF;
// Also bounds how much SchemaStromPruefung keeps buffered between pieces: 2^20 = 1,048,576 bytes.
constexpr std::size_t hoechstensTokenLaenge = std::size_t(1) << 20; // a longer text, tag or comment: not sure

// ---------------------------------------------------------------------------------------------------------------
// Patterns: the schema's regular expressions, translated into deterministic automata over classes of characters.

using Bereiche = std::vector<std::pair<char32_t, char32_t>>; // inclusive

// A node of a parsed pattern: a character set (Zeichen), or a sequence or an alternative of child
// nodes, each with its own quantifier bounds.
struct MusterKnoten {
    enum Art { Zeichen, Folge, Wahl } art = Folge;
    Bereiche menge; // Zeichen
    std::vector<MusterKnoten> kinder;
    int min = 1, max = 1; // max -1: unbounded
};

// Sorts the ranges and merges overlapping or adjacent ones, using the +1 test: (0x61,0x63)
// followed by (0x64,0x66) merges into (0x61,0x66) because 0x64 <= 0x63 + 1. The result is sorted,
// disjoint and has gaps between its ranges, which ergaenzen relies on.
Bereiche ordnen(Bereiche b)
{
    std::sort(b.begin(), b.end());
    Bereiche r;
    for (const auto& [von, bis] : b) {
        if (!r.empty() && von <= r.back().second + 1)
            r.back().second = std::max(r.back().second, bis);
        else
            r.emplace_back(von, bis);
    }
    return r;
}

// The complement of sorted, disjoint ranges within 0..hoechstesZeichen: each gap before a range,
// then the tail after the last one. Example: {(0x41,0x5A)} gives {(0,0x40),(0x5B,0x10FFFF)}.
Bereiche ergaenzen(const Bereiche& b)
{
    Bereiche r;
    char32_t naechstes = 0;
    for (const auto& [von, bis] : b) {
        // No gap when a range starts right at naechstes, as a range starting at 0 does at first.
        if (von > naechstes)
            r.emplace_back(naechstes, von - 1);
        naechstes = bis + 1;
    }
    // After a range ending at hoechstesZeichen, naechstes lies beyond it and no tail is added.
    if (naechstes <= hoechstesZeichen)
        r.emplace_back(naechstes, hoechstesZeichen);
    return r;
}

// The subset of the schema language's regular expressions these schemas use: branches, groups, character
// classes with ranges and single-character escapes, and the quantifiers. Anything else: Unbekannt.
class MusterLeser {
public:
    // Recursive descent over the text: an alternative (wahlLesen) holds sequences (folgeLesen),
    // which hold quantified atoms; m_pos only ever moves forward.
    explicit MusterLeser(std::u32string text) : m_text(std::move(text)) { }

    // Text left over after the top-level alternative, such as a stray ")", makes the pattern
    // unknown rather than silently shorter.
    MusterKnoten lesen()
    {
        MusterKnoten k = wahlLesen();
        if (m_pos != m_text.size())
            throw Unbekannt{};
        return k;
    }

private:
    bool ende() const { return m_pos >= m_text.size(); }
    char32_t zeichen() const { return m_text[m_pos]; }

    // Always yields a Wahl node, even for a single branch; an empty branch, as in "a|", is an
    // empty Folge and so matches the empty string.
    MusterKnoten wahlLesen()
    {
        MusterKnoten k;
        k.art = MusterKnoten::Wahl;
        for (;;) {
            k.kinder.push_back(folgeLesen());
            if (ende() || zeichen() != U'|')
                return k;
            ++m_pos;
        }
    }

    // Stops before "|" or ")" without taking them: they belong to wahlLesen or to the group in
    // atomLesen.
    MusterKnoten folgeLesen()
    {
        MusterKnoten k;
        k.art = MusterKnoten::Folge;
        while (!ende() && zeichen() != U'|' && zeichen() != U')') {
            MusterKnoten stueck = atomLesen();
            quantorLesen(stueck);
            k.kinder.push_back(std::move(stueck));
        }
        return k;
    }

    MusterKnoten atomLesen()
    {
        const char32_t c = zeichen();
        // A group: its inner alternative must be closed by ")", else the pattern is unknown.
        if (c == U'(') {
            ++m_pos;
            MusterKnoten k = wahlLesen();
            if (ende() || zeichen() != U')')
                throw Unbekannt{};
            ++m_pos;
            return k;
        }
        MusterKnoten k;
        k.art = MusterKnoten::Zeichen;
        if (c == U'[') {
            k.menge = klasseLesen();
            return k;
        }
        // escapeLesen moves past the escaped character first, so the single range is set up with a
        // placeholder and its end filled in afterwards.
        if (c == U'\\') {
            k.menge = {{escapeLesen(), 0}};
            k.menge[0].second = k.menge[0].first;
            return k;
        }
        // A metacharacter where an atom is expected, for example a quantifier with nothing before
        // it; every character outside this list stands for itself.
        if (std::u32string_view(U".?*+{}[])|^$").find(c) != std::u32string_view::npos)
            throw Unbekannt{}; // wildcards, anchors and the like: never in these schemas
        ++m_pos;
        k.menge = {{c, c}};
        return k;
    }

    // After the backslash: a character that stands for itself. Class escapes (\d, \p{…}, …) are unknown.
    char32_t escapeLesen()
    {
        ++m_pos;
        if (ende())
            throw Unbekannt{};
        const char32_t c = m_text[m_pos++];
        // Only three letter escapes name control characters; every other letter, as in "\d" or
        // "\p", is refused below.
        switch (c) {
        case U'n': return U'\n';
        case U'r': return U'\r';
        case U't': return U'\t';
        default: break;
        }
        // Only escaped metacharacters pass, so a pattern that needs a class escape turns the fast
        // check off for its whole format.
        if (std::u32string_view(U"\\|.-^?*+{}()[]").find(c) == std::u32string_view::npos)
            throw Unbekannt{};
        return c;
    }

    // A bracketed class into sorted ranges. A "]" right after "[" or "[^" is a literal (erstes),
    // and so is a "-" at the start or just before the closing "]". The result is complemented
    // through ergaenzen when the class began with "^".
    Bereiche klasseLesen()
    {
        ++m_pos; // [
        bool verneint = false;
        if (!ende() && zeichen() == U'^') {
            verneint = true;
            ++m_pos;
        }
        Bereiche b;
        bool erstes = true;
        for (;;) {
            if (ende())
                throw Unbekannt{};
            char32_t c = zeichen();
            if (c == U']' && !erstes) {
                ++m_pos;
                break;
            }
            // A "[" inside a class would be a subtraction, which is not modelled; a bare "]" after
            // the first place has already ended the class above.
            if (c == U'[' || c == U']')
                throw Unbekannt{}; // subtraction or a bracket that is not escaped
            if (c == U'-') {
                // literal only at the start or at the end of the class
                if (!erstes && !(m_pos + 1 < m_text.size() && m_text[m_pos + 1] == U']'))
                    throw Unbekannt{};
                ++m_pos;
            } else if (c == U'\\') {
                c = escapeLesen();
            } else {
                ++m_pos;
            }
            char32_t bis = c;
            // The hyphen makes a range only when a character other than "]" follows it; in "[a-]"
            // the "-" is left for the next round, where it is the literal at the end.
            if (!ende() && zeichen() == U'-' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] != U']') {
                ++m_pos;
                bis = zeichen();
                if (bis == U'\\')
                    bis = escapeLesen();
                else if (bis == U'[' || bis == U'-')
                    throw Unbekannt{};
                else
                    ++m_pos;
                // A reversed range such as "z-a" is refused rather than read as empty.
                if (bis < c)
                    throw Unbekannt{};
            }
            b.emplace_back(c, bis);
            erstes = false;
        }
        b = ordnen(std::move(b));
        return verneint ? ergaenzen(b) : b;
    }

    // Counts above 1000 are refused, which keeps n from overflowing and bounds how many copies
    // wiederholt makes.
    int zahlLesen()
    {
        int n = 0;
        bool ziffer = false;
        while (!ende() && zeichen() >= U'0' && zeichen() <= U'9') {
            n = n * 10 + int(zeichen() - U'0');
            if (n > 1000)
                throw Unbekannt{};
            ziffer = true;
            ++m_pos;
        }
        if (!ziffer)
            throw Unbekannt{};
        return n;
    }

    // "{n}" gives min = max = n, "{n,}" leaves max unbounded, "{n,m}" needs m >= n; with no
    // quantifier the node stays at 1..1.
    void quantorLesen(MusterKnoten& k)
    {
        if (ende())
            return;
        int min = 1, max = 1;
        switch (zeichen()) {
        case U'?':
            min = 0;
            ++m_pos;
            break;
        case U'*':
            min = 0;
            max = -1;
            ++m_pos;
            break;
        case U'+':
            max = -1;
            ++m_pos;
            break;
        case U'{':
            ++m_pos;
            min = max = zahlLesen();
            if (!ende() && zeichen() == U',') {
                ++m_pos;
                max = (!ende() && zeichen() == U'}') ? -1 : zahlLesen();
            }
            if (ende() || zeichen() != U'}' || (max >= 0 && max < min))
                throw Unbekannt{};
            ++m_pos;
            break;
        default: return;
        }
        // A second quantifier right after the first, as in "a*?" or "a{2}{3}", is refused.
        if (!ende() && std::u32string_view(U"?*+{").find(zeichen()) != std::u32string_view::npos)
            throw Unbekannt{};
        k.min = min;
        k.max = max;
    }

    std::u32string m_text;
    std::size_t m_pos = 0;
};

// A nondeterministic automaton with empty moves, as the pieces of a pattern or a content model are put together;
// the edges carry a symbol (a set of characters, or an element's name with its type).
struct Nfa {
    // symbol indexes a table kept by the caller: character sets for patterns, (name, type) pairs
    // for content models.
    struct Kante {
        int symbol;
        int nach;
    };
    struct Zustand {
        // The empty moves of the state; kanten holds its moves on a symbol.
        std::vector<int> leer;
        std::vector<Kante> kanten;
    };
    std::vector<Zustand> zustaende;

    // Beyond 200000 states the schema is given up as unknown, so that a large nested repetition
    // cannot exhaust memory.
    int neu()
    {
        if (zustaende.size() > 200000)
            throw Unbekannt{};
        zustaende.emplace_back();
        return int(zustaende.size()) - 1;
    }
    void leer(int von, int nach) { zustaende[std::size_t(von)].leer.push_back(nach); }

    // The pieces one after the other from s on (bauen gives each piece's start and end); returns the end.
    template <typename Teile, typename Bauen>
    int folge(int s, const Teile& teile, Bauen bauen)
    {
        // Each piece is joined to the end of the one before by an empty move; with no pieces s is
        // its own end.
        int jetzt = s;
        for (const auto& teil : teile) {
            const auto [ts, te] = bauen(teil);
            leer(jetzt, ts);
            jetzt = te;
        }
        return jetzt;
    }
    // One of the pieces from s on; returns the common end (unreachable when there is no piece).
    template <typename Teile, typename Bauen>
    int wahl(int s, const Teile& teile, Bauen bauen)
    {
        // Every piece starts from s by an empty move and leads into the common end e.
        const int e = neu();
        for (const auto& teil : teile) {
            const auto [ts, te] = bauen(teil);
            leer(s, ts);
            leer(te, e);
        }
        return e;
    }

    // The closure over empty moves, sorted.
    std::vector<int> huelle(std::vector<int> menge) const
    {
        // Depth-first over empty moves, with drin marking the states already taken; the sorted
        // result is the key Teilmengen numbers by, so equal sets always get the same number.
        std::vector<char> drin(zustaende.size(), 0);
        std::vector<int> offen = menge;
        for (int z : menge)
            drin[std::size_t(z)] = 1;
        while (!offen.empty()) {
            const int z = offen.back();
            offen.pop_back();
            for (int n : zustaende[std::size_t(z)].leer)
                if (!drin[std::size_t(n)]) {
                    drin[std::size_t(n)] = 1;
                    menge.push_back(n);
                    offen.push_back(n);
                }
        }
        std::sort(menge.begin(), menge.end());
        return menge;
    }
};

// The bookkeeping of turning an Nfa into a deterministic automaton: each set of its states (closed over empty
// moves, sorted) gets a number once; a state set not yet numbered is added to those still to be worked through.
struct Teilmengen {
    // Each state set with its number, and the sets in the order of their numbers.
    std::map<std::vector<int>, int> nummern;
    std::vector<std::vector<int>> mengen;

    // The start set gets number 0, which Muster and Inhalt take as their start state.
    explicit Teilmengen(std::vector<int> start) { nummer(std::move(start)); }

    // A new set is appended to mengen, so the loops in musterUebersetzen and inhaltUebersetzen,
    // which run over mengen by index while calling nummer, reach it later and work it through.
    // More than 20000 sets make the schema unknown.
    int nummer(std::vector<int> menge)
    {
        const auto [it, neu] = nummern.try_emplace(menge, int(mengen.size()));
        if (neu) {
            if (mengen.size() >= 20000)
                throw Unbekannt{};
            mengen.push_back(std::move(menge));
        }
        return it->second;
    }
    // A binary search, as every set is kept sorted.
    bool enthaelt(std::size_t z, int zustand) const
    {
        return std::binary_search(mengen[z].begin(), mengen[z].end(), zustand);
    }
};

// Puts a piece with its quantifier together from copies of it: min copies, then max−min optional ones (or a
// loop). einmal builds one copy and gives its start and end.
template <typename Einmal>
std::pair<int, int> wiederholt(Nfa& nfa, int min, int max, Einmal einmal)
{
    // Example: min 2, max 4 builds two copies in a row, then two optional copies, each with an
    // empty bypass to its own weiter, so "a{2,4}" takes two to four a. With min and max both 0
    // nothing is built and the piece runs from anfang to anfang.
    const int anfang = nfa.neu();
    int jetzt = anfang;
    for (int i = 0; i < min; ++i) {
        const auto [s, e] = einmal();
        nfa.leer(jetzt, s);
        jetzt = e;
    }
    // Unbounded: one copy hung on a loop state, entered and left by empty moves, serves every
    // repetition beyond min.
    if (max < 0) {
        const int schleife = nfa.neu();
        nfa.leer(jetzt, schleife);
        const auto [s, e] = einmal();
        nfa.leer(schleife, s);
        nfa.leer(e, schleife);
        jetzt = schleife;
    } else {
        for (int i = min; i < max; ++i) {
            const auto [s, e] = einmal();
            const int weiter = nfa.neu();
            nfa.leer(jetzt, s);
            nfa.leer(jetzt, weiter);
            nfa.leer(e, weiter);
            jetzt = weiter;
        }
    }
    return {anfang, jetzt};
}

// The deterministic automaton of a pattern: a value matches when, character by character, the table leads from
// state 0 to an accepting state without falling out.
struct Muster {
    // The sorted first characters of the classes, starting with 0: every character lies in exactly
    // one class, and all characters of a class lie in the same sets.
    std::vector<char32_t> grenzen; // class k holds [grenzen[k], grenzen[k+1])
    // The class of each ASCII character, so that the usual characters need no binary search.
    unsigned char ascii[128] = {};
    int klassen = 0;
    std::vector<int> tabelle; // state * klassen + class -> state, -1: no match
    std::vector<char> annehmend;

    // upper_bound finds the first boundary above c; its class is the one before. Since grenzen[0]
    // is 0, the result is never negative.
    int klasse(char32_t c) const
    {
        if (c < 128)
            return ascii[c];
        return int(std::upper_bound(grenzen.begin(), grenzen.end(), c) - grenzen.begin()) - 1;
    }

    // wert: code points, or bytes of ASCII text.
    template <typename Zeichenfolge>
    bool passt(const Zeichenfolge& wert) const
    {
        // Going through the unsigned type keeps a char byte from being sign-extended into a huge
        // code point.
        int z = 0;
        for (auto zeichen : wert) {
            const auto c = char32_t(std::make_unsigned_t<decltype(zeichen)>(zeichen));
            // The row of state z starts at z * klassen; an entry of -1 ends the match at once.
            z = tabelle[std::size_t(z) * std::size_t(klassen) + std::size_t(klasse(c))];
            if (z < 0)
                return false;
        }
        return annehmend[std::size_t(z)] != 0;
    }
};

// Builds an Nfa from the pattern tree, then a deterministic table by subset construction. Each
// Zeichen node gets its own symbol, the index of its set in mengen, even when two nodes hold equal
// sets.
Muster musterUebersetzen(const std::u32string& text)
{
    const MusterKnoten wurzel = MusterLeser(text).lesen();
    Nfa nfa;
    std::vector<Bereiche> mengen;

    // Declared through std::function so that einmal and mitQuantor can call each other
    // recursively.
    std::function<std::pair<int, int>(const MusterKnoten&)> mitQuantor;
    std::function<std::pair<int, int>(const MusterKnoten&)> einmal = [&](const MusterKnoten& k) {
        const int s = nfa.neu();
        switch (k.art) {
        case MusterKnoten::Zeichen: {
            const int e = nfa.neu();
            mengen.push_back(k.menge);
            nfa.zustaende[std::size_t(s)].kanten.push_back({int(mengen.size()) - 1, e});
            return std::pair{s, e};
        }
        case MusterKnoten::Folge: return std::pair{s, nfa.folge(s, k.kinder, mitQuantor)};
        case MusterKnoten::Wahl: return std::pair{s, nfa.wahl(s, k.kinder, mitQuantor)};
        }
        throw Unbekannt{};
    };
    mitQuantor = [&](const MusterKnoten& k) { return wiederholt(nfa, k.min, k.max, [&] { return einmal(k); }); };
    const auto [start, ziel] = mitQuantor(wurzel);

    Muster m;
    // Every range starts a class, and the character after its end starts the next one. Example:
    // the sets [0-9] and [A-Z] give the boundaries 0, 0x30, 0x3A, 0x41 and 0x5B, so five classes.
    std::set<char32_t> grenzen{0};
    for (const Bereiche& b : mengen)
        for (const auto& [von, bis] : b) {
            grenzen.insert(von);
            if (bis < hoechstesZeichen)
                grenzen.insert(bis + 1);
        }
    m.grenzen.assign(grenzen.begin(), grenzen.end());
    m.klassen = int(m.grenzen.size());
    // The ascii table stores a class in an unsigned char, so a class index above 255 among the
    // ASCII characters makes the pattern unknown.
    for (char32_t c = 0; c < 128; ++c) {
        const int k = int(std::upper_bound(m.grenzen.begin(), m.grenzen.end(), c) - m.grenzen.begin()) - 1;
        if (k > 255)
            throw Unbekannt{};
        m.ascii[c] = static_cast<unsigned char>(k);
    }
    // Which sets hold each class (its first character stands for all of it).
    std::vector<std::vector<char>> enthaelt(mengen.size(), std::vector<char>(m.grenzen.size(), 0));
    for (std::size_t s = 0; s < mengen.size(); ++s)
        for (std::size_t k = 0; k < m.grenzen.size(); ++k) {
            const char32_t c = m.grenzen[k];
            for (const auto& [von, bis] : mengen[s])
                if (von <= c && c <= bis) {
                    enthaelt[s][k] = 1;
                    break;
                }
        }

    // For each deterministic state and class: the closure of the targets of all edges whose set
    // holds the class, or -1 when there are none. tabelle grows row by row in state order,
    // matching the z * klassen indexing of passt.
    Teilmengen dfa(nfa.huelle({start}));
    for (std::size_t z = 0; z < dfa.mengen.size(); ++z) {
        // A state set accepts when it holds the end of the whole pattern.
        m.annehmend.push_back(dfa.enthaelt(z, ziel) ? 1 : 0);
        // A copy: dfa.nummer below may append to mengen and move its elements.
        const std::vector<int> menge = dfa.mengen[z];
        for (int k = 0; k < m.klassen; ++k) {
            std::vector<int> nach;
            for (int n : menge)
                for (const Nfa::Kante& kante : nfa.zustaende[std::size_t(n)].kanten)
                    if (enthaelt[std::size_t(kante.symbol)][std::size_t(k)])
                        nach.push_back(kante.nach);
            m.tabelle.push_back(nach.empty() ? -1 : dfa.nummer(nfa.huelle(std::move(nach))));
        }
    }
    return m;
}

// ---------------------------------------------------------------------------------------------------------------
// Values of simple types.

// A decimal number, exactly: digits before and after the point, without leading or trailing zeros.
struct Dezimal {
    // ganz without leading zeros (empty for zero), bruch without trailing zeros, so that equal
    // values have equal digits.
    std::string ganz, bruch;
};

// For non-negative decimals: more integer digits means larger, as there are no leading zeros, then
// the digits themselves decide. The fractions compare as text, which is numeric order here: "5" <
// "52" < "6".
int dezimalVergleichen(const Dezimal& a, const Dezimal& b)
{
    if (a.ganz.size() != b.ganz.size())
        return a.ganz.size() < b.ganz.size() ? -1 : 1;
    if (const int c = a.ganz.compare(b.ganz))
        return c < 0 ? -1 : 1;
    const int c = a.bruch.compare(b.bruch); // shorter without trailing zeros: the smaller when a prefix
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The lexical forms taken without doubt: digits, optionally a point and digits, no sign, no leading zero before
// a further digit. The count of digits is that of the form as written (stricter than the value's own).
struct DezimalText {
    // stellen counts every digit as written, except a lone integer "0"; nachkomma counts trailing
    // zeros too.
    Dezimal wert;
    int stellen = 0, nachkomma = 0;
};

// Examples: "12.50" gives ganz "12", bruch "5", stellen 4, nachkomma 2; "0.07" gives ganz "",
// bruch "07", stellen 2, nachkomma 2. "012", "1.", ".5", "-1" and "1e3" give nothing.
std::optional<DezimalText> dezimalLesen(std::string_view s)
{
    const std::size_t punkt = s.find('.');
    const std::string_view ganz = s.substr(0, punkt);
    const std::string_view bruch = punkt == std::string_view::npos ? std::string_view() : s.substr(punkt + 1);
    if (ganz.empty() || (punkt != std::string_view::npos && bruch.empty()))
        return std::nullopt;
    for (std::string_view teil : {ganz, bruch})
        for (char c : teil)
            if (c < '0' || c > '9')
                return std::nullopt;
    if (ganz.size() > 1 && ganz[0] == '0')
        return std::nullopt;
    DezimalText d;
    d.nachkomma = int(bruch.size());
    d.stellen = int(ganz == "0" ? 0 : ganz.size()) + d.nachkomma;
    d.wert.ganz = ganz == "0" ? std::string() : std::string(ganz);
    std::string_view b = bruch;
    while (!b.empty() && b.back() == '0')
        b.remove_suffix(1);
    d.wert.bruch = std::string(b);
    return d;
}

// Exactly n digits from von on; false when the text ends early or a non-digit stands there.
bool ziffern(std::string_view s, std::size_t von, std::size_t n, int& wert)
{
    wert = 0;
    for (std::size_t i = von; i < von + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9')
            return false;
        wert = wert * 10 + (s[i] - '0');
    }
    return true;
}

// YYYY-MM-DD, the years 1000 to 9998 (so that no zone can move a moment across the ends of the calendar).
bool datumPruefen(std::string_view s)
{
    // Reads only the first ten characters: wertPruefen demands exactly ten, and datumZeitPruefen
    // hands over just the date part.
    int jahr, monat, tag;
    if (s.size() < 10 || !ziffern(s, 0, 4, jahr) || s[4] != '-' || !ziffern(s, 5, 2, monat) || s[7] != '-'
        || !ziffern(s, 8, 2, tag))
        return false;
    if (jahr < 1000 || jahr > 9998 || monat < 1 || monat > 12 || tag < 1)
        return false;
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap years: 2000 is one, 1900 is not, so 1900-02-29 fails and 2000-02-29 passes.
    const bool schalt = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return tag <= tage[monat - 1] + (monat == 2 && schalt ? 1 : 0);
}

// YYYY-MM-DDThh:mm:ss, optionally a fraction of a second, optionally Z or a zone up to ±14:00.
bool datumZeitPruefen(std::string_view s)
{
    // Hours 0 to 23, minutes and seconds 0 to 59: neither 24:00:00 nor a leap second 60 is taken.
    int h, m, sek;
    if (s.size() < 19 || !datumPruefen(s.substr(0, 10)) || s[10] != 'T' || !ziffern(s, 11, 2, h) || s[13] != ':'
        || !ziffern(s, 14, 2, m) || s[16] != ':' || !ziffern(s, 17, 2, sek) || h > 23 || m > 59 || sek > 59)
        return false;
    std::size_t i = 19;
    // A fraction needs one to nine digits, so "12:00:00." without digits fails.
    if (i < s.size() && s[i] == '.') {
        const std::size_t von = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == von || i - von > 9)
            return false;
    }
    if (i == s.size())
        return true;
    if (s[i] == 'Z')
        return i + 1 == s.size();
    // The zone is exactly six characters ending the text, "+hh:mm" or "-hh:mm", up to 14:00:
    // "-05:00" passes, "+14:30" fails.
    int zh, zm;
    if ((s[i] != '+' && s[i] != '-') || s.size() != i + 6 || !ziffern(s, i + 1, 2, zh) || s[i + 3] != ':'
        || !ziffern(s, i + 4, 2, zm))
        return false;
    return zm <= 59 && (zh < 14 || (zh == 14 && zm == 0));
}

// A simple type after all its restriction steps. Each step adds its own pattern group and
// enumeration group, so a value must pass every step while one pattern or one value within a step
// suffices. The length limits only narrow, and every collected bound must hold.
struct Wertetyp {
    enum Basis { Text, Zahl, Datum, DatumZeit, Wahrheit } basis = Text;
    std::size_t minLaenge = 0, maxLaenge = std::size_t(-1);
    std::vector<std::vector<int>> muster; // each group: one of them must match; every group must
    std::vector<std::vector<std::string>> aufzaehlungen; // likewise
    std::vector<Dezimal> mindestens, hoechstens, ueber, unter;
    // -1: no limit given.
    int stellen = -1, nachkomma = -1;
};

// ---------------------------------------------------------------------------------------------------------------
// Element content: a deterministic automaton over the names of the child elements.

struct Uebergang {
    // A child element allowed next: its name, the state after it and its index in Schema::typen.
    std::string name;
    int nach = 0;
    int typ = 0;
};

// A content automaton: state 0 is the start, annehmend tells whether the element may close in a
// state.
struct Inhalt {
    std::vector<std::vector<Uebergang>> zustaende;
    std::vector<char> annehmend;
};

struct Attribut {
    std::string name;
    // An index into Schema::wertetypen.
    int wert = 0;
    bool noetig = false;
};

struct Typ {
    // Elemente: child elements only, in inhalt; Wert: simple content judged by wertetypen[wert];
    // Leer: no content at all. Attributes apply to every kind.
    enum Art { Elemente, Wert, Leer } art = Leer;
    int wert = -1; // Wert
    int inhalt = -1; // Elemente
    std::vector<Attribut> attribute;
};

struct Schema {
    std::string namensraum;
    std::vector<Muster> muster;
    std::vector<Wertetyp> wertetypen;
    std::vector<Typ> typen;
    std::vector<Inhalt> inhalte;
    // Each global element's name with its index in typen; the only names a document's root may
    // have.
    std::vector<std::pair<std::string, int>> wurzeln; // the global elements
};

// ---------------------------------------------------------------------------------------------------------------
// Translating the schema document.

constexpr std::string_view xsNamensraum = "http://www.w3.org/2001/XMLSchema";

std::string_view text(const xmlChar* s)
{
    // A null pointer gives an empty view, so an absent value compares as empty.
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// UTF-8 into code points as XML takes it (with the document reader below).
bool zeichenAnhaengen(std::string_view s, std::u32string& ziel);

// Indexes the global declarations by name, then translates each global element, pulling in the
// named types it reaches on demand. m_komplex and m_einfach cache finished named types, so each is
// translated once; any construct, attribute or combination not modelled throws Unbekannt.
class Uebersetzer {
public:
    explicit Uebersetzer(xmlDocPtr dokument) : m_dokument(dokument) { }

    Schema uebersetzen()
    {
        xmlNodePtr wurzel = xmlDocGetRootElement(m_dokument);
        if (!istXs(wurzel, "schema"))
            throw Unbekannt{};
        nurAttribute(wurzel, {"targetNamespace", "elementFormDefault", "attributeFormDefault", "version"});
        m_schema.namensraum = std::string(attribut(wurzel, "targetNamespace"));
        // A target namespace and qualified elements are required, matching Pruefer, which takes
        // unprefixed names under the one default namespace declared on the root.
        if (m_schema.namensraum.empty() || attribut(wurzel, "elementFormDefault") != "qualified")
            throw Unbekannt{};
        if (const auto a = attribut(wurzel, "attributeFormDefault"); !a.empty() && a != "unqualified")
            throw Unbekannt{};
        std::vector<xmlNodePtr> elemente;
        // The global declarations are sorted into three kinds; a name declared twice keeps its
        // first node in the maps.
        for (xmlNodePtr k : kinder(wurzel)) {
            const std::string_view art = text(k->name);
            const std::string name(attribut(k, "name"));
            if (name.empty())
                throw Unbekannt{};
            if (art == "element")
                elemente.push_back(k);
            else if (art == "complexType")
                m_komplexKnoten.emplace(name, k);
            else if (art == "simpleType")
                m_einfachKnoten.emplace(name, k);
            else
                throw Unbekannt{};
        }
        // Elements are translated only once both maps are full, so a reference to a type declared
        // further down resolves.
        for (xmlNodePtr e : elemente) {
            nurAttribute(e, {"name", "type"});
            m_schema.wurzeln.emplace_back(std::string(attribut(e, "name")), elementTyp(e));
        }
        return std::move(m_schema);
    }

private:
    static bool istXs(xmlNodePtr k, std::string_view name)
    {
        return k && k->type == XML_ELEMENT_NODE && k->ns && text(k->ns->href) == xsNamensraum && text(k->name) == name;
    }

    // Only an unprefixed attribute whose value is a single text node; otherwise the empty view,
    // which the callers take as absent.
    static std::string_view attribut(xmlNodePtr k, const char* name)
    {
        for (xmlAttrPtr a = k->properties; a; a = a->next)
            if (!a->ns && text(a->name) == name && a->children && a->children->type == XML_TEXT_NODE
                && !a->children->next)
                return text(a->children->content);
        return {};
    }

    // Throws for any attribute in a namespace or outside erlaubt.
    static void nurAttribute(xmlNodePtr k, std::initializer_list<std::string_view> erlaubt)
    {
        for (xmlAttrPtr a = k->properties; a; a = a->next)
            if (a->ns || std::find(erlaubt.begin(), erlaubt.end(), text(a->name)) == erlaubt.end())
                throw Unbekannt{};
    }

    // The schema elements below k, without annotations; anything else there is unknown.
    static std::vector<xmlNodePtr> kinder(xmlNodePtr k)
    {
        // Text between the elements and comments are skipped; a processing instruction or an
        // element of another namespace makes the schema unknown.
        std::vector<xmlNodePtr> r;
        for (xmlNodePtr c = k->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_COMMENT_NODE)
                continue;
            if (c->type != XML_ELEMENT_NODE || !c->ns || text(c->ns->href) != xsNamensraum)
                throw Unbekannt{};
            if (text(c->name) != "annotation")
                r.push_back(c);
        }
        return r;
    }

    // A reference to a type: ("xs", local name) for the built-in ones, ("", name) for the schema's own.
    std::pair<bool, std::string> qname(xmlNodePtr k, std::string_view wert) const
    {
        // xmlSearchNs with a null prefix finds the default namespace in scope at k; a reference
        // into any namespace other than the schema's and the built-in one throws.
        const std::size_t doppelpunkt = wert.find(':');
        const std::string praefix(doppelpunkt == std::string_view::npos ? std::string_view()
                                                                        : wert.substr(0, doppelpunkt));
        const std::string lokal(doppelpunkt == std::string_view::npos ? wert : wert.substr(doppelpunkt + 1));
        xmlNsPtr ns
            = xmlSearchNs(m_dokument, k, praefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(praefix.c_str()));
        if (!ns || lokal.empty())
            throw Unbekannt{};
        if (text(ns->href) == xsNamensraum)
            return {true, lokal};
        if (text(ns->href) != m_schema.namensraum)
            throw Unbekannt{};
        return {false, lokal};
    }

    // At most six digits, so the value stays below 1,000,000 and fits an int.
    static int zahl(std::string_view s)
    {
        if (s.empty() || s.size() > 6)
            throw Unbekannt{};
        int n = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                throw Unbekannt{};
            n = n * 10 + (c - '0');
        }
        return n;
    }

    // Every call appends a fresh Wertetyp; only these five built-in types are known, so for
    // example "xs:token" throws.
    int eingebauterTyp(const std::string& name)
    {
        Wertetyp w;
        if (name == "string")
            w.basis = Wertetyp::Text;
        else if (name == "decimal")
            w.basis = Wertetyp::Zahl;
        else if (name == "date")
            w.basis = Wertetyp::Datum;
        else if (name == "dateTime")
            w.basis = Wertetyp::DatumZeit;
        else if (name == "boolean")
            w.basis = Wertetyp::Wahrheit;
        else
            throw Unbekannt{};
        m_schema.wertetypen.push_back(std::move(w));
        return int(m_schema.wertetypen.size()) - 1;
    }

    // A simple type by reference: its Wertetyp index.
    int wertetypVon(xmlNodePtr k, std::string_view referenz)
    {
        const auto [eingebaut, name] = qname(k, referenz);
        if (eingebaut)
            return eingebauterTyp(name);
        if (const auto it = m_einfach.find(name); it != m_einfach.end())
            return it->second;
        const auto knoten = m_einfachKnoten.find(name);
        if (knoten == m_einfachKnoten.end() || !m_inArbeit.insert("s:" + name).second)
            throw Unbekannt{};
        const int w = einfachUebersetzen(knoten->second);
        m_einfach[name] = w;
        return w;
    }

    // Only a restriction of a base: the base's Wertetyp is copied and narrowed by the facets,
    // under a new index, so the base stays as it is for anything else using it.
    int einfachUebersetzen(xmlNodePtr k)
    {
        nurAttribute(k, {"name"});
        const std::vector<xmlNodePtr> teile = kinder(k);
        if (teile.size() != 1 || !istXs(teile[0], "restriction"))
            throw Unbekannt{};
        nurAttribute(teile[0], {"base"});
        Wertetyp w = m_schema.wertetypen[std::size_t(wertetypVon(teile[0], attribut(teile[0], "base")))];
        facettenAnwenden(w, kinder(teile[0]), false);
        m_schema.wertetypen.push_back(std::move(w));
        return int(m_schema.wertetypen.size()) - 1;
    }

    // The facets of one step of restriction; with attributeErlaubt, attribute declarations may follow them
    // (they are read by the caller).
    void facettenAnwenden(Wertetyp& w, const std::vector<xmlNodePtr>& teile, bool attributeErlaubt)
    {
        // The patterns of this one step become one group, and likewise the enumerations.
        // Enumerations and lengths need text, digit counts and bounds need a decimal, patterns fit
        // any base; any other facet, or one on the wrong base, throws.
        std::vector<int> muster;
        std::vector<std::string> aufzaehlung;
        bool hatMuster = false, hatAufzaehlung = false;
        for (xmlNodePtr f : teile) {
            const std::string_view art = text(f->name);
            if (attributeErlaubt && art == "attribute")
                continue;
            nurAttribute(f, {"value", "fixed"});
            const std::string_view wert = attribut(f, "value");
            const bool text = w.basis == Wertetyp::Text;
            const bool zahl = w.basis == Wertetyp::Zahl;
            if (art == "pattern") {
                std::u32string zeichen;
                // The pattern is decoded from UTF-8 like document text; a value that cannot be
                // decoded makes it unknown.
                if (!zeichenAnhaengen(wert, zeichen))
                    throw Unbekannt{};
                m_schema.muster.push_back(musterUebersetzen(zeichen));
                muster.push_back(int(m_schema.muster.size()) - 1);
                hatMuster = true;
            } else if (art == "enumeration" && text) {
                aufzaehlung.emplace_back(wert);
                hatAufzaehlung = true;
            } else if ((art == "minLength" || art == "maxLength" || art == "length") && text) {
                // length sets both limits; a repeated limit only narrows further.
                const auto n = std::size_t(Uebersetzer::zahl(wert));
                if (art != "maxLength")
                    w.minLaenge = std::max(w.minLaenge, n);
                if (art != "minLength")
                    w.maxLaenge = std::min(w.maxLaenge, n);
            } else if ((art == "totalDigits" || art == "fractionDigits") && zahl) {
                int& grenze = art == "totalDigits" ? w.stellen : w.nachkomma;
                const int n = Uebersetzer::zahl(wert);
                // The smaller count wins when a limit is given more than once.
                grenze = grenze < 0 ? n : std::min(grenze, n);
            } else if ((art == "minInclusive" || art == "maxInclusive" || art == "minExclusive"
                        || art == "maxExclusive")
                       && zahl) {
                const std::optional<DezimalText> d = dezimalLesen(wert);
                if (!d)
                    throw Unbekannt{};
                (art == "minInclusive"       ? w.mindestens
                     : art == "maxInclusive" ? w.hoechstens
                     : art == "minExclusive" ? w.ueber
                                             : w.unter)
                    .push_back(d->wert);
            } else {
                throw Unbekannt{};
            }
        }
        // A group is added only when the step has a pattern: an empty group would match nothing in
        // wertPruefen.
        if (hatMuster)
            w.muster.push_back(std::move(muster));
        if (hatAufzaehlung)
            w.aufzaehlungen.push_back(std::move(aufzaehlung));
    }

    // Wraps a Wertetyp into a Typ of simple content without attributes; every call appends a new
    // Typ.
    int wertTypVon(int wertetyp)
    {
        Typ t;
        t.art = Typ::Wert;
        t.wert = wertetyp;
        m_schema.typen.push_back(std::move(t));
        return int(m_schema.typen.size()) - 1;
    }

    // The type of an element declaration, named or anonymous.
    int elementTyp(xmlNodePtr e)
    {
        // Either a type attribute or a single anonymous type inside, never both. A named complex
        // type goes through komplexTyp and is shared; everything else becomes simple content.
        const std::string_view referenz = attribut(e, "type");
        const std::vector<xmlNodePtr> teile = kinder(e);
        if (!referenz.empty()) {
            if (!teile.empty())
                throw Unbekannt{};
            const auto [eingebaut, name] = qname(e, referenz);
            if (!eingebaut && m_komplexKnoten.count(name))
                return komplexTyp(name);
            return wertTypVon(wertetypVon(e, referenz));
        }
        if (teile.size() != 1)
            throw Unbekannt{};
        if (istXs(teile[0], "complexType")) {
            // The index is reserved before translating and the finished type moved into it by
            // index, since translating may append to typen.
            m_schema.typen.emplace_back();
            const int t = int(m_schema.typen.size()) - 1;
            Typ fertig = komplexUebersetzen(teile[0]);
            m_schema.typen[std::size_t(t)] = std::move(fertig);
            return t;
        }
        if (istXs(teile[0], "simpleType"))
            return wertTypVon(einfachUebersetzen(teile[0]));
        throw Unbekannt{};
    }

    // The slot is reserved and recorded in m_komplex before translating, so a recursive reference
    // gets t back at once; meanwhile the slot holds a default Typ of kind Leer.
    int komplexTyp(const std::string& name)
    {
        if (const auto it = m_komplex.find(name); it != m_komplex.end())
            return it->second;
        // The index first: a content model may lead back to its own type.
        m_schema.typen.emplace_back();
        const int t = int(m_schema.typen.size()) - 1;
        m_komplex[name] = t;
        Typ fertig = komplexUebersetzen(m_komplexKnoten.at(name));
        m_schema.typen[std::size_t(t)] = std::move(fertig);
        return t;
    }

    // The attributes of a complex type named as a base (restricted or extended: its attributes are inherited).
    std::vector<Attribut> basisAttribute(xmlNodePtr k, std::string_view referenz, Typ* basis = nullptr)
    {
        // The "k:" mark in m_inArbeit guards the derivation: a type derived from itself throws. It
        // is erased afterwards, so two types may share one base. Returns a copy of the base's
        // attributes and, through basis, of the whole base type.
        const auto [eingebaut, name] = qname(k, referenz);
        if (eingebaut || !m_komplexKnoten.count(name) || !m_inArbeit.insert("k:" + name).second)
            throw Unbekannt{};
        const int t = komplexTyp(name);
        m_inArbeit.erase("k:" + name);
        if (basis)
            *basis = m_schema.typen[std::size_t(t)];
        return m_schema.typen[std::size_t(t)].attribute;
    }

    void attributeLesen(const std::vector<xmlNodePtr>& teile, std::vector<Attribut>& attribute)
    {
        // Only the xs:attribute nodes among teile. Without a type the empty reference throws in
        // qname. A name already present, inherited from a base, is replaced, so a restriction may
        // narrow it.
        for (xmlNodePtr a : teile) {
            if (!istXs(a, "attribute"))
                continue;
            nurAttribute(a, {"name", "type", "use"});
            const std::string_view use = attribut(a, "use");
            if (!use.empty() && use != "required" && use != "optional")
                throw Unbekannt{};
            Attribut neu{std::string(attribut(a, "name")), wertetypVon(a, attribut(a, "type")), use == "required"};
            if (neu.name.empty() || !kinder(a).empty())
                throw Unbekannt{};
            const auto alt = std::find_if(attribute.begin(), attribute.end(),
                                          [&](const Attribut& x) { return x.name == neu.name; });
            if (alt != attribute.end())
                *alt = std::move(neu);
            else
                attribute.push_back(std::move(neu));
        }
    }

    // Three shapes: simple content by extension or restriction, a complex content restriction, or
    // a model group directly. A type with no group and no simple content stays Leer and takes
    // attributes only.
    Typ komplexUebersetzen(xmlNodePtr k)
    {
        nurAttribute(k, {"name"});
        const std::vector<xmlNodePtr> teile = kinder(k);
        Typ t;
        if (teile.size() == 1 && istXs(teile[0], "simpleContent")) {
            const std::vector<xmlNodePtr> innen = kinder(teile[0]);
            if (innen.size() != 1)
                throw Unbekannt{};
            nurAttribute(innen[0], {"base"});
            const std::string_view base = attribut(innen[0], "base");
            const std::vector<xmlNodePtr> rest = kinder(innen[0]);
            t.art = Typ::Wert;
            // Extending a complex type of simple content inherits its value type and attributes;
            // extending a simple type takes just its value type. An extension may add only
            // attributes.
            if (istXs(innen[0], "extension")) {
                const auto [eingebaut, name] = qname(innen[0], base);
                if (!eingebaut && m_komplexKnoten.count(name)) {
                    Typ basis;
                    t.attribute = basisAttribute(innen[0], base, &basis);
                    if (basis.art != Typ::Wert)
                        throw Unbekannt{};
                    t.wert = basis.wert;
                } else {
                    t.wert = wertetypVon(innen[0], base);
                }
                for (xmlNodePtr r : rest)
                    if (!istXs(r, "attribute"))
                        throw Unbekannt{};
            } else if (istXs(innen[0], "restriction")) {
                // The base must be a complex type of simple content; its Wertetyp is copied,
                // narrowed by the facets and stored under a new index.
                Typ basis;
                t.attribute = basisAttribute(innen[0], base, &basis);
                if (basis.art != Typ::Wert)
                    throw Unbekannt{};
                Wertetyp w = m_schema.wertetypen[std::size_t(basis.wert)];
                facettenAnwenden(w, rest, true);
                m_schema.wertetypen.push_back(std::move(w));
                t.wert = int(m_schema.wertetypen.size()) - 1;
            } else {
                throw Unbekannt{};
            }
            attributeLesen(rest, t.attribute);
            return t;
        }
        std::vector<xmlNodePtr> inhalt = teile;
        // A restriction states its content model anew; only the attributes come from the base, and
        // attributeLesen below may override them.
        if (teile.size() == 1 && istXs(teile[0], "complexContent")) {
            const std::vector<xmlNodePtr> innen = kinder(teile[0]);
            if (innen.size() != 1 || !istXs(innen[0], "restriction"))
                throw Unbekannt{};
            nurAttribute(innen[0], {"base"});
            t.attribute = basisAttribute(innen[0], attribut(innen[0], "base"));
            inhalt = kinder(innen[0]);
        }
        std::size_t i = 0;
        // Only the first child may be a sequence or choice; everything after it must be an
        // attribute.
        if (i < inhalt.size() && (istXs(inhalt[i], "sequence") || istXs(inhalt[i], "choice"))) {
            t.art = Typ::Elemente;
            t.inhalt = inhaltUebersetzen(inhalt[i]);
            ++i;
        }
        for (; i < inhalt.size(); ++i)
            if (!istXs(inhalt[i], "attribute"))
                throw Unbekannt{};
        attributeLesen(inhalt, t.attribute);
        return t;
    }

    // The particles of a content model as a tree, then as an automaton.
    struct Partikel {
        // One particle of a content model: an element with its name and type, or a sequence or
        // choice of particles, each with its occurrence bounds.
        enum Art { Element, Folge, Wahl } art = Folge;
        std::string name;
        int typ = -1;
        std::vector<Partikel> kinder;
        int min = 1, max = 1;
    };

    // Absent bounds mean 1..1; bounds above 1000 throw, which limits the copies wiederholt makes.
    void haeufigkeitLesen(xmlNodePtr k, Partikel& p)
    {
        const std::string_view min = attribut(k, "minOccurs"), max = attribut(k, "maxOccurs");
        p.min = min.empty() ? 1 : zahl(min);
        p.max = max.empty() ? 1 : max == "unbounded" ? -1 : zahl(max);
        if (p.min > 1000 || (p.max >= 0 && (p.max < p.min || p.max > 1000)))
            throw Unbekannt{};
    }

    // Only locally declared elements (a ref attribute throws). An element with maxOccurs 0 can
    // never appear, so its type is not translated; groups nest recursively.
    Partikel partikelLesen(xmlNodePtr k)
    {
        Partikel p;
        if (istXs(k, "element")) {
            nurAttribute(k, {"name", "type", "minOccurs", "maxOccurs"});
            p.art = Partikel::Element;
            p.name = std::string(attribut(k, "name"));
            if (p.name.empty())
                throw Unbekannt{};
            haeufigkeitLesen(k, p);
            if (p.max != 0)
                p.typ = elementTyp(k);
            return p;
        }
        if (!istXs(k, "sequence") && !istXs(k, "choice"))
            throw Unbekannt{};
        nurAttribute(k, {"minOccurs", "maxOccurs"});
        p.art = istXs(k, "sequence") ? Partikel::Folge : Partikel::Wahl;
        haeufigkeitLesen(k, p);
        for (xmlNodePtr c : kinder(k))
            p.kinder.push_back(partikelLesen(c));
        return p;
    }

    // The same construction as for patterns, with symbols (name, type) instead of character sets.
    // In each deterministic state the moves are gathered by element name, so a name leads to
    // exactly one next state.
    int inhaltUebersetzen(xmlNodePtr k)
    {
        const Partikel wurzel = partikelLesen(k);
        Nfa nfa;
        std::vector<std::pair<std::string, int>> symbole; // (name, type) of each edge

        std::function<std::pair<int, int>(const Partikel&)> mitHaeufigkeit;
        std::function<std::pair<int, int>(const Partikel&)> einmal = [&](const Partikel& p) {
            const int s = nfa.neu();
            if (p.art == Partikel::Element) {
                const int e = nfa.neu();
                symbole.emplace_back(p.name, p.typ);
                nfa.zustaende[std::size_t(s)].kanten.push_back({int(symbole.size()) - 1, e});
                return std::pair{s, e};
            }
            if (p.art == Partikel::Folge)
                return std::pair{s, nfa.folge(s, p.kinder, mitHaeufigkeit)};
            // An empty choice takes nothing at all: no way through.
            return std::pair{s, nfa.wahl(s, p.kinder, mitHaeufigkeit)};
        };
        mitHaeufigkeit = [&](const Partikel& p) {
            // A particle that may not occur is an empty piece whose start is its end.
            if (p.max == 0) {
                const int s = nfa.neu();
                return std::pair{s, s};
            }
            return wiederholt(nfa, p.min, p.max, [&] { return einmal(p); });
        };
        const auto [start, ziel] = mitHaeufigkeit(wurzel);

        Inhalt inhalt;
        Teilmengen dfa(nfa.huelle({start}));
        for (std::size_t z = 0; z < dfa.mengen.size(); ++z) {
            inhalt.annehmend.push_back(dfa.enthaelt(z, ziel) ? 1 : 0);
            std::map<std::string, std::pair<std::vector<int>, int>> weiter; // name -> (states, type)
            for (int n : dfa.mengen[z])
                for (const Nfa::Kante& kante : nfa.zustaende[std::size_t(n)].kanten) {
                    const auto& [name, typ] = symbole[std::size_t(kante.symbol)];
                    auto [it, neu] = weiter.try_emplace(name, std::vector<int>{}, typ);
                    // In one state one name must mean one type: Pruefer picks the type by name
                    // alone.
                    if (!neu && it->second.second != typ)
                        throw Unbekannt{}; // one name, two types: the schema is not one this check can follow
                    it->second.first.push_back(kante.nach);
                }
            std::vector<Uebergang> uebergaenge;
            for (auto& [name, ziele] : weiter) {
                // The transitions come out sorted by name, the order of the map.
                uebergaenge.push_back({name, dfa.nummer(nfa.huelle(std::move(ziele.first))), ziele.second});
            }
            inhalt.zustaende.push_back(std::move(uebergaenge));
        }
        m_schema.inhalte.push_back(std::move(inhalt));
        return int(m_schema.inhalte.size()) - 1;
    }

    xmlDocPtr m_dokument;
    Schema m_schema;
    std::map<std::string, xmlNodePtr> m_komplexKnoten, m_einfachKnoten;
    std::map<std::string, int> m_komplex, m_einfach;
    std::set<std::string> m_inArbeit;
};

// libxml2 reads the text with network access off and its messages silenced. The result is null
// when the text does not parse or when the translation throws Unbekannt; the document is freed in
// both cases.
std::unique_ptr<const Schema> schemaUebersetzen(const unsigned char* daten, std::size_t groesse)
{
    xmlInitParser();
    xmlDocPtr dokument = xmlReadMemory(reinterpret_cast<const char*>(daten), int(groesse), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!dokument)
        return nullptr;
    std::unique_ptr<const Schema> ergebnis;
    try {
        ergebnis = std::make_unique<const Schema>(Uebersetzer(dokument).uebersetzen());
    } catch (const Unbekannt&) { }
    xmlFreeDoc(dokument);
    return ergebnis;
}

const Schema* schemaFuer(SepaFormat format)
{
    // Each format's schema is translated once, on first use, by a function-local static; a failed
    // translation stays null, and every check for that format then answers false. Any format other
    // than Pain00100109 uses the older schema.
    if (format == SepaFormat::Pain00100109) {
        static const std::unique_ptr<const Schema> neu
            = schemaUebersetzen(veldra_pain_001_001_09_xsd, veldra_pain_001_001_09_xsd_groesse);
        return neu.get();
    }
    static const std::unique_ptr<const Schema> alt
        = schemaUebersetzen(veldra_pain_001_002_03_xsd, veldra_pain_001_002_03_xsd_groesse);
    return alt.get();
}

// ---------------------------------------------------------------------------------------------------------------
// The document: read token by token (tag, text run, comment), each taken only when it is whole.

bool leerzeichen(char c)
{
    // The four characters XML counts as white space.
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The characters of element and attribute names taken here (ASCII only): 1 may start a name, 2 continue it.
constexpr std::array<unsigned char, 256> namensZeichen = [] {
    // Bit 1: may start a name, bit 2: may continue one. Letters and "_" get 3, digits, "-" and "."
    // get 2, everything else 0, including ":" and every byte from 0x80 on.
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool anfang = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        t[std::size_t(c)] = anfang ? 3 : ((c >= '0' && c <= '9') || c == '-' || c == '.') ? 2 : 0;
    }
    return t;
}();

bool nameAnfang(char c)
{
    return namensZeichen[static_cast<unsigned char>(c)] & 1;
}

bool nameZeichen(char c)
{
    return namensZeichen[static_cast<unsigned char>(c)] & 2;
}

// The first byte from p on (before ende) that needs a closer look in simple content: below a space, "&", "]"
// or beyond ASCII.
const char* gewoehnlicheZeichenUeberspringen(const char* p, const char* ende)
{
    // SSE2, 16 bytes at a time: gut marks each byte above 0x1F that is neither "&" nor "]"; the
    // movemask gives one bit per byte, inverted to mark the others, and the count of trailing
    // zeros finds the first. A byte needing a look at offset 5 sets bit 5, so p + 5 comes back.
    // The rest is scanned byte by byte.
    const __m128i unter = _mm_set1_epi8(0x1F), amp = _mm_set1_epi8('&'), klammer = _mm_set1_epi8(']');
    while (ende - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed: bytes beyond ASCII are negative, so "greater than 0x1F" leaves them out as well.
        const __m128i gut = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(b, amp), _mm_cmpeq_epi8(b, klammer)),
                                             _mm_cmpgt_epi8(b, unter));
        const int anders = ~_mm_movemask_epi8(gut) & 0xFFFF;
        if (anders)
            return p + __builtin_ctz(unsigned(anders));
        p += 16;
    }
    while (p < ende) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x80 || b == '&' || b == ']')
            return p;
        ++p;
    }
    return p;
}

// Equal names, compared inline: they are short, and most comparisons fail at the length or the first letter.
bool gleicherName(const std::string& a, std::string_view b)
{
    // Reads a[0] unchecked: declared names are never empty, as empty ones throw during
    // translation.
    if (a.size() != b.size() || a[0] != b[0])
        return false;
    for (std::size_t i = 1; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Decodes UTF-8 text as XML takes it into code points; false for a malformed sequence or a character XML does
// not allow. Carriage returns are refused as well (the parser would turn them into line feeds).
bool zeichenAnhaengen(std::string_view s, std::u32string& ziel)
{
    // ASCII takes the short way. A longer sequence takes its length and first bits from the lead
    // byte, and each continuation byte must be 10xxxxxx. Overlong forms (c < min), surrogates,
    // values beyond 0x10FFFF and U+FFFE, U+FFFF are refused. Example: C3 A9 gives (0x03 << 6) |
    // 0x29 = 0xE9, taken; C0 80 gives 0, below 0x80, refused.
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (b < 0x20 && b != '\t' && b != '\n')
                return false;
            ziel.push_back(b);
            ++i;
            continue;
        }
        int n;
        char32_t c, min;
        if ((b & 0xE0) == 0xC0) {
            n = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4, c = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + std::size_t(n) > s.size())
            return false;
        for (int k = 1; k < n; ++k) {
            const auto f = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((f & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (f & 0x3F);
        }
        if (c < min || c > hoechstesZeichen || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            return false;
        ziel.push_back(c);
        i += std::size_t(n);
    }
    return true;
}

// A pull reader and validator in one. token reads the token at p and reports Weiter (taken, p
// after it), MehrDaten (it may go on past ende; p unchanged, call again with the same bytes and
// more) or Nein (not surely valid, final). Each open element is a Rahmen on m_stapel; m_wert
// gathers the current simple content across text tokens.
class Pruefer {
public:
    explicit Pruefer(const Schema& schema) : m_schema(schema) { }

    enum Schritt { Weiter, MehrDaten, Nein };

    // One token from p on; on Weiter, p is after it. With eof, [p, ende) is the rest of the document.
    Schritt token(const char*& p, const char* ende, bool eof)
    {
        Schritt s;
        // Needs p < ende: every caller loops while p < ende.
        if (*p != '<')
            s = textLesen(p, ende, eof);
        else if (ende - p < 2)
            s = eof ? Nein : MehrDaten;
        else if (p[1] == '/')
            s = endTagLesen(p, ende, eof);
        else if (p[1] == '!')
            s = kommentarLesen(p, ende, eof);
        else if (p[1] == '?')
            s = m_anfang ? deklarationLesen(p, ende, eof) : Nein; // a declaration only at the very start
        else
            s = startTagLesen(p, ende, eof);
        // Every token taken clears m_anfang, even white space, so a declaration after leading
        // blanks gets Nein.
        if (s == Weiter)
            m_anfang = false;
        return s;
    }

    // The document is complete: its root element has closed.
    bool fertig() const { return m_wurzelZu && m_stapel.empty(); }

private:
    struct Rahmen {
        // name points into the Schema, which outlives the Pruefer; zustand is the state in the
        // type's content automaton (used for Elemente only).
        const Typ* typ;
        const std::string* name;
        int zustand;
    };

    Schritt textLesen(const char*& p, const char* ende, bool eof)
    {
        // Outside simple content only white space may stand; a run reaching ende without eof may
        // go on, hence MehrDaten.
        if (m_stapel.empty() || m_stapel.back().typ->art != Typ::Wert) {
            // Between elements (or outside the root) only white space; an element of empty content takes none.
            if (!m_stapel.empty() && m_stapel.back().typ->art == Typ::Leer)
                return Nein;
            const char* q = leerraumUeberspringen(p, ende);
            if (std::size_t(q - p) > hoechstensTokenLaenge)
                return Nein;
            if (q == ende && !eof)
                return MehrDaten;
            if (q < ende && *q != '<')
                return Nein;
            p = q;
            return Weiter;
        }
        // In simple content the text runs to the next "<"; without one and without eof it may go
        // on, up to hoechstensTokenLaenge.
        const char* q = static_cast<const char*>(std::memchr(p, '<', std::size_t(ende - p)));
        if (!q) {
            if (!eof)
                return std::size_t(ende - p) > hoechstensTokenLaenge ? Nein : MehrDaten;
            q = ende;
        }
        // Once a comment has split this value, the text is not pieced together here.
        if (std::size_t(q - p) > hoechstensTokenLaenge || m_wertGeteilt)
            return Nein;
        // Simple content: the five predefined entities, nothing else; no "]]>", no carriage return (the parser
        // would make it a line feed), no other control character. Bytes beyond ASCII are decoded when the
        // value is judged.
        const char* lauf = p;
        // gewoehnlicheZeichenUeberspringen jumps over plain bytes; the loop handles the rest. A
        // byte from 0x80 on clears m_wertAscii, so schliessen decodes the value as UTF-8 before
        // judging it.
        for (const char* c = p; c < q; ++c) {
            c = gewoehnlicheZeichenUeberspringen(c, q);
            if (c == q)
                break;
            const auto b = static_cast<unsigned char>(*c);
            if (b >= 0x20 && b != '&' && b != ']') {
                if (b >= 0x80)
                    m_wertAscii = false;
                continue;
            }
            if (b == '\t' || b == '\n')
                continue;
            if (b == ']') {
                if (q - c >= 3 && c[1] == ']' && c[2] == '>')
                    return Nein;
                continue;
            }
            if (b != '&')
                return Nein;
            // Only the five predefined entities: a character reference such as "&#38;" or any
            // other name gets Nein. lauf marks the start of the bytes not yet copied, so "a&amp;b"
            // puts "a&b" into m_wert.
            static constexpr std::pair<std::string_view, char> entitaeten[]
                = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            const std::string_view rest(c, std::size_t(q - c));
            bool bekannt = false;
            for (const auto& [name, zeichen] : entitaeten)
                if (rest.substr(0, name.size()) == name) {
                    m_wert.append(lauf, c);
                    m_wert.push_back(zeichen);
                    c += name.size() - 1;
                    lauf = c + 1;
                    bekannt = true;
                    break;
                }
            if (!bekannt)
                return Nein;
        }
        m_wert.append(lauf, q);
        p = q;
        return Weiter;
    }

    // Any "<!" other than a comment gets Nein. Inside, "--" and a final "-" are not allowed in XML
    // comments, and the content must decode as XML characters; m_zeichen serves only that test
    // here.
    Schritt kommentarLesen(const char*& p, const char* ende, bool eof)
    {
        const std::string_view rest(p, std::size_t(ende - p));
        if (rest.size() < 4)
            return eof ? Nein : MehrDaten;
        if (rest.substr(0, 4) != "<!--")
            return Nein; // DOCTYPE, CDATA: never from our writer
        const std::size_t schluss = rest.find("-->", 4);
        if (schluss == std::string_view::npos)
            return !eof && rest.size() <= hoechstensTokenLaenge ? MehrDaten : Nein;
        const std::string_view inhalt = rest.substr(4, schluss - 4);
        if (inhalt.find("--") != std::string_view::npos || (!inhalt.empty() && inhalt.back() == '-')
            || inhalt.size() > hoechstensTokenLaenge)
            return Nein;
        m_zeichen.clear();
        if (!zeichenAnhaengen(inhalt, m_zeichen))
            return Nein;
        // Inside simple content a comment would split the value: leave that to the full check.
        if (!m_stapel.empty() && m_stapel.back().typ->art == Typ::Wert)
            m_wertGeteilt = true;
        p += schluss + 3;
        return Weiter;
    }

    Schritt deklarationLesen(const char*& p, const char* ende, bool eof)
    {
        // Exactly three forms, byte for byte; single quotes, a standalone part or extra blanks get
        // Nein.
        static constexpr std::string_view formen[]
            = {R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<?xml version="1.0" encoding="utf-8"?>)",
               R"(<?xml version="1.0"?>)"};
        const std::string_view rest(p, std::size_t(ende - p));
        for (std::string_view f : formen)
            if (rest.substr(0, f.size()) == f) {
                p += f.size();
                return Weiter;
            }
        // Fewer bytes than the longest form, and more to come: the declaration may still match
        // once they arrive.
        if (!eof && rest.size() < formen[0].size())
            return MehrDaten;
        return Nein;
    }

    // Null when no name starts at p; a ":" ends the name like any other character outside the
    // table.
    static const char* nameEnde(const char* p, const char* ende)
    {
        if (p >= ende || !nameAnfang(*p))
            return nullptr;
        while (p < ende && nameZeichen(*p))
            ++p;
        return p;
    }

    Schritt endTagLesen(const char*& p, const char* ende, bool eof)
    {
        if (m_stapel.empty())
            return Nein;
        // Most end tags are exactly the name and ">".
        const std::string& offen = *m_stapel.back().name;
        // The length test makes p[offen.size() + 2] readable before the ">" is compared.
        if (std::size_t(ende - p) > offen.size() + 2 && p[offen.size() + 2] == '>'
            && gleicherName(offen, std::string_view(p + 2, offen.size()))) {
            p += offen.size() + 3;
            return schliessen() ? Weiter : Nein;
        }
        const char* gt = static_cast<const char*>(std::memchr(p, '>', std::size_t(ende - p)));
        if (!gt)
            return !eof && std::size_t(ende - p) <= hoechstensTokenLaenge ? MehrDaten : Nein;
        // The slow way: the name must equal the open element's, and only white space may stand
        // before ">".
        const char* n = p + 2;
        const char* ne = nameEnde(n, gt);
        if (!ne || std::string_view(n, std::size_t(ne - n)) != *m_stapel.back().name)
            return Nein;
        for (const char* c = ne; c < gt; ++c)
            if (!leerzeichen(*c))
                return Nein;
        p = gt + 1;
        return schliessen() ? Weiter : Nein;
    }

    // The element on top of the stack ends: is its content whole?
    bool schliessen()
    {
        // Copied before pop_back, which ends the life of the stack entry.
        const Rahmen r = m_stapel.back();
        m_stapel.pop_back();
        if (m_stapel.empty())
            m_wurzelZu = true;
        switch (r.typ->art) {
        // Content is whole when the automaton stands in an accepting state: a sequence still
        // waiting for a required child fails here.
        case Typ::Elemente: return m_schema.inhalte[std::size_t(r.typ->inhalt)].annehmend[std::size_t(r.zustand)] != 0;
        // Simple content has no children, so m_wert holds exactly this element's value: judged as
        // bytes when plain ASCII, decoded into code points otherwise.
        case Typ::Wert: {
            const Wertetyp& w = m_schema.wertetypen[std::size_t(r.typ->wert)];
            if (m_wertGeteilt)
                return false;
            if (m_wertAscii)
                return wertPruefen(w, std::string_view(m_wert));
            m_zeichen.clear();
            return zeichenAnhaengen(m_wert, m_zeichen) && wertPruefen(w, m_zeichen);
        }
        case Typ::Leer: return true;
        }
        return false;
    }

    struct RohAttribut {
        // Views into the input bytes, used only within the same call of startTagLesen.
        std::string_view name, wert;
    };

    Schritt startTagLesen(const char*& p, const char* ende, bool eof)
    {
        // Most start tags are exactly a name and ">".
        const char* n = p + 1;
        // The quick way: "<name>" with no attributes.
        const char* ne = nameEnde(n, ende);
        if (ne && ne < ende && *ne == '>') {
            m_attribute.clear();
            if (!elementBeginnen(std::string_view(n, std::size_t(ne - n)), false, p, ne))
                return Nein;
            return wertGleichLesen(p, ende);
        }
        // The tag's end: the first ">" outside quotes.
        const char* c = p + 1;
        char quote = 0;
        // The tag ends at the first ">" outside quotes, so a ">" inside an attribute value does
        // not end it.
        for (; c < ende; ++c) {
            if (quote) {
                if (*c == quote)
                    quote = 0;
            } else if (*c == '"' || *c == '\'') {
                quote = *c;
            } else if (*c == '>') {
                break;
            }
        }
        if (c == ende)
            return !eof && std::size_t(ende - p) <= hoechstensTokenLaenge ? MehrDaten : Nein;
        const char* gt = c;
        // "/>" closes the element at once; gt - 1 is at least p, the "<" itself.
        const bool leer = gt[-1] == '/';
        const char* tagEnde = leer ? gt - 1 : gt;

        ne = nameEnde(n, tagEnde);
        if (!ne)
            return Nein; // also a prefix: names with ":" are not ours
        const std::string_view name(n, std::size_t(ne - n));

        m_attribute.clear();
        const char* a = ne;
        for (;;) {
            // Attribute names may hold ":" (xmlns:xsi, xsi:schemaLocation) but must start with a
            // name character.
            const char* vor = a;
            while (a < tagEnde && leerzeichen(*a))
                ++a;
            if (a == tagEnde)
                break;
            if (a == vor)
                return Nein; // attributes are set apart by white space
            const char* an = a;
            while (a < tagEnde && (nameZeichen(*a) || *a == ':'))
                ++a;
            if (a == an || !nameAnfang(*an))
                return Nein;
            const std::string_view aname(an, std::size_t(a - an));
            while (a < tagEnde && leerzeichen(*a))
                ++a;
            if (a == tagEnde || *a != '=')
                return Nein;
            ++a;
            while (a < tagEnde && leerzeichen(*a))
                ++a;
            if (a == tagEnde || (*a != '"' && *a != '\''))
                return Nein;
            const char q = *a++;
            const char* wa = a;
            while (a < tagEnde && *a != q) {
                // Values take printable ASCII only, so no entity and no byte from 0x80 on: such a
                // byte is below 0x20 when char is signed and above 0x7E when it is not.
                if (*a < 0x20 || *a > 0x7E || *a == '<' || *a == '&')
                    return Nein;
                ++a;
            }
            if (a == tagEnde)
                return Nein;
            m_attribute.push_back({aname, std::string_view(wa, std::size_t(a - wa))});
            ++a;
        }
        // The same name twice makes the tag not well-formed.
        for (std::size_t i = 0; i < m_attribute.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (m_attribute[i].name == m_attribute[j].name)
                    return Nein;
        if (!elementBeginnen(name, leer, p, gt))
            return Nein;
        // A self-closing element has already been closed and judged in elementBeginnen.
        return leer ? Weiter : wertGleichLesen(p, ende);
    }

    // Right after a start tag: when it opened simple content, the common case of plain ASCII text and the
    // matching end tag is read and judged in one go (p then after the end tag). Anything else is left to the
    // tokens one by one (Weiter, nothing read).
    Schritt wertGleichLesen(const char*& p, const char* ende)
    {
        // Works only on bytes already in the buffer: when the "<" or the end tag lies beyond ende,
        // it returns Weiter and the tokens one by one take over later. On success the value is
        // judged where it lies, without copying into m_wert.
        const Rahmen& r = m_stapel.back();
        if (r.typ->art != Typ::Wert)
            return Weiter;
        const char* lt = static_cast<const char*>(std::memchr(p, '<', std::size_t(ende - p)));
        if (!lt || std::size_t(lt - p) > hoechstensTokenLaenge || gewoehnlicheZeichenUeberspringen(p, lt) != lt)
            return Weiter;
        const std::string& name = *r.name;
        // The length test makes lt[name.size() + 2] readable before the ">" is compared.
        if (std::size_t(ende - lt) <= name.size() + 2 || lt[1] != '/' || lt[name.size() + 2] != '>'
            || !gleicherName(name, std::string_view(lt + 2, name.size())))
            return Weiter;
        const std::string_view wert(p, std::size_t(lt - p));
        const Wertetyp& w = m_schema.wertetypen[std::size_t(r.typ->wert)];
        m_stapel.pop_back();
        if (m_stapel.empty())
            m_wurzelZu = true;
        p = lt + name.size() + 3;
        return wertPruefen(w, wert) ? Weiter : Nein;
    }

    // A start tag read whole (name, its attributes in m_attribute, gt its ">"): p moves past it.
    bool elementBeginnen(std::string_view name, bool leer, const char*& p, const char* gt)
    {
        // Which declaration: a root element, or the next child the parent's content allows.
        const Typ* typ = nullptr;
        const std::string* deklariert = nullptr;
        // At the root: only one root element (m_wurzelZu), and of the global elements with its
        // name the last one found counts.
        const bool wurzel = m_stapel.empty();
        if (wurzel) {
            if (m_wurzelZu)
                return false;
            for (const auto& [wname, t] : m_schema.wurzeln)
                if (wname == name) {
                    typ = &m_schema.typen[std::size_t(t)];
                    deklariert = &wname;
                }
            if (!typ)
                return false;
        } else {
            // Below the root: the name must be a move from the parent's current state, which
            // advances at once; nesting deeper than 64 gets a plain no.
            Rahmen& eltern = m_stapel.back();
            if (eltern.typ->art != Typ::Elemente || m_stapel.size() > 64)
                return false;
            const Inhalt& inhalt = m_schema.inhalte[std::size_t(eltern.typ->inhalt)];
            for (const Uebergang& u : inhalt.zustaende[std::size_t(eltern.zustand)])
                if (gleicherName(u.name, name)) {
                    typ = &m_schema.typen[std::size_t(u.typ)];
                    deklariert = &u.name;
                    eltern.zustand = u.nach;
                    break;
                }
            if (!typ)
                return false;
        }
        if (!attributePruefen(*typ, wurzel))
            return false;

        // Opening clears the value buffers; a self-closing element is judged with an empty value,
        // so "<X/>" fails for a text type with minLength 1.
        m_stapel.push_back({typ, deklariert, 0});
        m_wert.clear();
        m_wertAscii = true;
        m_wertGeteilt = false;
        p = gt + 1;
        if (leer)
            return schliessen();
        return true;
    }

    bool attributePruefen(const Typ& typ, bool wurzel)
    {
        // xmlns, the xsi namespace and xsi:schemaLocation are taken on the root only, with fixed
        // values, and the root must declare the target namespace as its default. Every other
        // attribute must be unprefixed, declared and valid; duplicates were refused before, so
        // noetige equals alle only when every required attribute is present.
        static constexpr std::string_view xsi = "http://www.w3.org/2001/XMLSchema-instance";
        bool namensraum = false, xsiDeklariert = false, schemaOrt = false;
        std::size_t noetige = 0;
        for (const RohAttribut& a : m_attribute) {
            if (a.name == "xmlns") {
                if (!wurzel || a.wert != m_schema.namensraum)
                    return false;
                namensraum = true;
            } else if (a.name == "xmlns:xsi") {
                if (!wurzel || a.wert != xsi)
                    return false;
                xsiDeklariert = true;
            } else if (a.name == "xsi:schemaLocation") {
                // As our writer puts it: the namespace and a file name beside it.
                const std::string_view erwartet(m_schema.namensraum);
                // The namespace, one blank, then at least one name character and nothing else.
                if (!wurzel || a.wert.substr(0, erwartet.size()) != erwartet)
                    return false;
                const std::string_view datei = a.wert.substr(erwartet.size());
                if (datei.size() < 2 || datei[0] != ' ')
                    return false;
                for (char c : datei.substr(1))
                    if (!nameZeichen(c))
                        return false;
                schemaOrt = true;
            } else {
                // Any other prefixed attribute, or a namespace declaration such as xmlns:a, gets a
                // plain no.
                if (a.name.find(':') != std::string_view::npos || a.name.substr(0, 5) == "xmlns")
                    return false;
                const auto d = std::find_if(typ.attribute.begin(), typ.attribute.end(),
                                            [&](const Attribut& x) { return x.name == a.name; });
                if (d == typ.attribute.end())
                    return false;
                if (!wertPruefen(m_schema.wertetypen[std::size_t(d->wert)], a.wert))
                    return false;
                if (d->noetig)
                    ++noetige;
            }
        }
        if (wurzel && !namensraum)
            return false;
        if (schemaOrt && !xsiDeklariert)
            return false;
        const auto alle = std::size_t(
            std::count_if(typ.attribute.begin(), typ.attribute.end(), [](const Attribut& x) { return x.noetig; }));
        return noetige == alle;
    }

    // wert: the bytes of an ASCII value (std::string_view), or the code points of any other (std::u32string).
    template <typename Zeichenfolge>
    bool wertPruefen(const Wertetyp& w, const Zeichenfolge& wert)
    {
        // Two instantiations: bytes for ASCII values, code points for decoded ones, so lengths
        // count characters in both. A value beyond ASCII passes only for text without
        // enumerations.
        constexpr bool ascii = std::is_same_v<Zeichenfolge, std::string_view>;
        if constexpr (!ascii) {
            // Only text may hold more than ASCII: the enumerations are all ASCII, and the other types'
            // lexical forms are too.
            if (w.basis != Wertetyp::Text || !w.aufzaehlungen.empty())
                return false;
        }
        if (w.basis == Wertetyp::Text) {
            // The schema's lengths count characters, which is what wert.size() counts in either
            // form.
            if (wert.size() < w.minLaenge || wert.size() > w.maxLaenge)
                return false;
            if constexpr (ascii) {
                // Each enumeration group must hold the value exactly.
                for (const auto& gruppe : w.aufzaehlungen)
                    if (std::find(gruppe.begin(), gruppe.end(), wert) == gruppe.end())
                        return false;
            }
        } else if constexpr (ascii) {
            // Without white space, so that the lexical form is the value as written.
            for (char c : wert)
                if (c <= 0x20 || c >= 0x7F)
                    return false;
            const std::string_view lexikalisch = wert;
            switch (w.basis) {
            case Wertetyp::Datum:
                if (lexikalisch.size() != 10 || !datumPruefen(lexikalisch))
                    return false;
                break;
            case Wertetyp::DatumZeit:
                if (!datumZeitPruefen(lexikalisch))
                    return false;
                break;
            case Wertetyp::Wahrheit:
                // The four lexical forms of a boolean.
                if (lexikalisch != "true" && lexikalisch != "false" && lexikalisch != "1" && lexikalisch != "0")
                    return false;
                break;
            case Wertetyp::Zahl: {
                // Digit counts go by the form as written: "1.50" counts two places after the
                // point, so fractionDigits 1 refuses it although its value is 1.5.
                const std::optional<DezimalText> d = dezimalLesen(lexikalisch);
                if (!d || (w.stellen >= 0 && d->stellen > w.stellen)
                    || (w.nachkomma >= 0 && d->nachkomma > w.nachkomma))
                    return false;
                for (const Dezimal& g : w.mindestens)
                    if (dezimalVergleichen(d->wert, g) < 0)
                        return false;
                for (const Dezimal& g : w.hoechstens)
                    if (dezimalVergleichen(d->wert, g) > 0)
                        return false;
                for (const Dezimal& g : w.ueber)
                    if (dezimalVergleichen(d->wert, g) <= 0)
                        return false;
                for (const Dezimal& g : w.unter)
                    if (dezimalVergleichen(d->wert, g) >= 0)
                        return false;
                break;
            }
            case Wertetyp::Text: break;
            }
        }
        // Every pattern group needs one matching pattern, over bytes or code points.
        for (const auto& gruppe : w.muster) {
            bool eines = false;
            for (int m : gruppe)
                if (m_schema.muster[std::size_t(m)].passt(wert)) {
                    eines = true;
                    break;
                }
            if (!eines)
                return false;
        }
        return true;
    }

    const Schema& m_schema;
    std::vector<Rahmen> m_stapel;
    std::vector<RohAttribut> m_attribute;
    std::string m_wert; // the value of the simple content being read, entities replaced
    // Cleared once a byte from 0x80 on appears in the value.
    bool m_wertAscii = true;
    // Scratch space for decoding, reused.
    std::u32string m_zeichen;
    bool m_wertGeteilt = false;
    // Set only before the first token; a declaration is taken only then.
    bool m_anfang = true;
    // Set when the root closes: afterwards only white space and comments are taken, and a second
    // root start tag gets no.
    bool m_wurzelZu = false;
};

} // namespace

bool schemaSicherGueltig(QByteArrayView nachricht, SepaFormat format)
{
    // The whole message at once, with eof set, so every token must be whole; an empty message ends
    // with fertig false.
    const Schema* schema = schemaFuer(format);
    if (!schema)
        return false;
    Pruefer pruefer(*schema);
    const char* p = nachricht.data();
    const char* ende = p + nachricht.size();
    while (p < ende)
        if (pruefer.token(p, ende, true) != Pruefer::Weiter)
            return false;
    return pruefer.fertig();
}

struct SchemaStromPruefung::Zustand {
    explicit Zustand(const Schema& schema) : pruefer(schema) { }
    Pruefer pruefer;
    // The bytes from the start of an unfinished token on.
    std::string rest; // the start of a token that the next piece completes
    // Holds a Nein once it has come, so later pieces are ignored.
    bool nein = false;
};

SchemaStromPruefung::SchemaStromPruefung(SepaFormat format)
{
    // Without a translated schema m_zustand stays null: hinzufuegen then does nothing and
    // sicherGueltig answers false.
    if (const Schema* schema = schemaFuer(format))
        m_zustand = std::make_unique<Zustand>(*schema);
}

SchemaStromPruefung::~SchemaStromPruefung() = default;

// Two phases. While rest holds a token start, new bytes go to it 4096 at a time and tokens are
// read from rest. Once reading passes the old bytes (gelesen >= alt), all unread bytes of rest
// came from teil, so teil is cut to start at them and reading goes on in place. Example: rest 10
// bytes, 4096 appended, reading stops at 50: 4056 unread, teil cut at 4096 - 4056 = 40.
void SchemaStromPruefung::hinzufuegen(QByteArrayView teil)
{
    if (!m_zustand || m_zustand->nein)
        return;
    Zustand& z = *m_zustand;
    Pruefer::Schritt s = Pruefer::Weiter;
    // An unfinished token from the last piece: the new bytes go to it a little at a time, until what is read
    // reaches into them; from there on the piece is read where it lies.
    for (qsizetype genommen = 0; !z.rest.empty();) {
        // All of teil has gone into rest without the token ending: wait for the next piece.
        if (genommen == teil.size())
            return;
        const qsizetype n = std::min<qsizetype>(teil.size() - genommen, 4096);
        const std::size_t alt = z.rest.size();
        z.rest.append(teil.data() + genommen, std::size_t(n));
        genommen += n;
        const char* p = z.rest.data();
        const char* ende = p + z.rest.size();
        while (p < ende && (s = z.pruefer.token(p, ende, false)) == Pruefer::Weiter) { }
        if (s == Pruefer::Nein) {
            z.nein = true;
            return;
        }
        const std::size_t gelesen = std::size_t(p - z.rest.data());
        if (gelesen >= alt) {
            teil = teil.sliced(genommen - qsizetype(z.rest.size() - gelesen));
            z.rest.clear();
            break;
        }
        // Reading stopped within the old bytes: drop what was taken and append more.
        z.rest.erase(0, gelesen);
        if (z.rest.size() > hoechstensTokenLaenge) {
            z.nein = true;
            return;
        }
    }
    const char* p = teil.data();
    const char* ende = p + teil.size();
    // In place: what is left after a MehrDaten is kept in rest for the next piece, up to
    // hoechstensTokenLaenge.
    while (p < ende && (s = z.pruefer.token(p, ende, false)) == Pruefer::Weiter) { }
    if (s == Pruefer::Nein || std::size_t(ende - p) > hoechstensTokenLaenge) {
        z.nein = true;
        return;
    }
    z.rest.assign(p, std::size_t(ende - p));
}

bool SchemaStromPruefung::sicherGueltig()
{
    // Finishes with eof set: the kept tail must now form whole tokens, and the root must have
    // closed.
    if (!m_zustand || m_zustand->nein)
        return false;
    Zustand& z = *m_zustand;
    const char* p = z.rest.data();
    const char* ende = p + z.rest.size();
    while (p < ende)
        if (z.pruefer.token(p, ende, true) != Pruefer::Weiter)
            return false;
    return z.pruefer.fertig();
}

bool schemaSicherGueltig(int datei, qint64 groesse, SepaFormat format, qint64 stueck)
{
    // Pieces under 4096 bytes are refused.
    if (stueck < 4096)
        return false;
    SchemaStromPruefung strom(format);
    std::vector<char> puffer(static_cast<std::size_t>(stueck));
    // pread leaves the file offset of datei untouched; a short read just moves gelesen by what
    // came. An interrupted read is repeated; an error, or the file ending before groesse bytes,
    // answers false.
    for (qint64 gelesen = 0; gelesen < groesse;) {
        const std::size_t n = std::size_t(std::min<qint64>(stueck, groesse - gelesen));
        const ssize_t r = ::pread(datei, puffer.data(), n, off_t(gelesen));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        strom.hinzufuegen(QByteArrayView(puffer.data(), qsizetype(r)));
        gelesen += r;
    }
    return strom.sicherGueltig();
}
