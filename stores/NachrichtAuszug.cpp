#include "stores/NachrichtAuszug.h"

#include "platform/Pruefsumme.h"
#include "platform/Win1252.h"

#include <QDate>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The position of muster in [ab, bis) of the text, or -1.
qsizetype finde(const QByteArray& t, QByteArrayView muster, qsizetype ab, qsizetype bis)
{
    if (ab < 0 || bis > t.size() || bis - ab < muster.size())
        return -1;
    const qsizetype p = QByteArrayView(t).sliced(ab, bis - ab).indexOf(muster);
    return p < 0 ? -1 : ab + p;
}

struct Stelle {
    qsizetype anfang = -1; // first byte of the value, -1 when the element was not found
    qsizetype laenge = 0;
    qsizetype ende = -1; // where the next search may go on
    bool gefunden() const { return anfang >= 0; }
};

// The text of the first element named by start ("<IBAN") in [ab, bis): the bytes after its start tag up to
// the next "<". A name that only begins the same ("<Nm" in "<NmX") is passed over.
Stelle wert(const QByteArray& t, QByteArrayView start, qsizetype ab, qsizetype bis)
{
    for (qsizetype p = finde(t, start, ab, bis); p >= 0; p = finde(t, start, p + 1, bis)) {
        const qsizetype nach = p + start.size();
        if (nach >= bis)
            return {};
        const char c = t.at(nach);
        if (c != '>' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/')
            continue;
        const qsizetype zu = t.indexOf('>', nach);
        if (zu < 0 || zu >= bis)
            return {};
        if (t.at(zu - 1) == '/') // an empty element
            return {zu + 1, 0, zu + 1};
        qsizetype naechstes = t.indexOf('<', zu + 1);
        if (naechstes < 0 || naechstes > bis)
            naechstes = bis;
        return {zu + 1, naechstes - (zu + 1), naechstes};
    }
    return {};
}

QByteArrayView ansicht(const QByteArray& t, const Stelle& s)
{
    return s.gefunden() ? QByteArrayView(t.constData() + s.anfang, s.laenge) : QByteArrayView();
}

// A value as the user reads it: the five predefined entities resolved, the bytes read as Windows-1252.
QString lesbar(QByteArrayView wert)
{
    QByteArray b = wert.trimmed().toByteArray();
    if (b.contains('&')) {
        b.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&apos;", "'")
            .replace("&amp;", "&");
    }
    return ausWin1252(b);
}

// The amount of a file's element, without a trip through the heap: there is one per transfer.
std::optional<Betrag> sepaBetrag(QByteArrayView text)
{
    QVarLengthArray<char16_t, 32> zeichen;
    for (char c : text)
        zeichen.append(char16_t(static_cast<unsigned char>(c)));
    return Betrag::ausSepaText(QStringView(zeichen.data(), zeichen.size()));
}

std::uint64_t le64(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::uint64_t rotl(std::uint64_t x, int b)
{
    return (x << b) | (x >> (64 - b));
}

// The elements of a transfer the journal reads; every other one is passed over.
enum class Tag { Sonstiges, Ueberweisung, InstdAmt, Cdtr, Nm, CdtrAcct, IBAN, Ustrd };

// The bytes that end a tag's name, as a table: the name's end is looked for in every tag.
constexpr std::array<bool, 256> kNamensEnde = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'>', '/', ' ', '\t', '\r', '\n'})
        t[c] = true;
    return t;
}();

bool namensEnde(char c)
{
    return kNamensEnde[static_cast<unsigned char>(c)];
}

// By length and a byte or two first: this runs for every tag of the message.
Tag tagErkennen(const char* n, qsizetype laenge)
{
    const auto ist = [&](const char* name) { return std::memcmp(n, name, std::size_t(laenge)) == 0; };
    switch (laenge) {
    case 2: return n[0] == 'N' && n[1] == 'm' ? Tag::Nm : Tag::Sonstiges;
    case 4:
        if (n[0] == 'C')
            return ist("Cdtr") ? Tag::Cdtr : Tag::Sonstiges;
        return n[0] == 'I' && ist("IBAN") ? Tag::IBAN : Tag::Sonstiges;
    case 5: return n[0] == 'U' && ist("Ustrd") ? Tag::Ustrd : Tag::Sonstiges;
    case 8:
        if (n[0] == 'I')
            return ist("InstdAmt") ? Tag::InstdAmt : Tag::Sonstiges;
        return n[0] == 'C' && n[4] == 'A' && ist("CdtrAcct") ? Tag::CdtrAcct : Tag::Sonstiges;
    case 11: return n[0] == 'C' && n[3] == 'T' && ist("CdtTrfTxInf") ? Tag::Ueberweisung : Tag::Sonstiges;
    default: return Tag::Sonstiges;
    }
}

// The next c from p on, or schluss. Tags lie a few bytes apart, too close for a library call to pay: sixteen
// bytes are compared at once where the processor can, else one by one.
const char* naechstes(const char* p, const char* schluss, char c)
{
#if defined(__SSE2__)
    const __m128i gesucht = _mm_set1_epi8(c);
    for (; schluss - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int maske = _mm_movemask_epi8(_mm_cmpeq_epi8(block, gesucht)))
            return p + std::countr_zero(unsigned(maske));
    }
#endif
    while (p < schluss && *p != c)
        ++p;
    return p;
}

// Whether the tag at p ("<" at p) may be one the journal reads: its name begins with C, I, N or U, or it ends
// a C element. Every other tag is passed over unread.
bool kannZaehlen(const char* p, const char* schluss)
{
    if (schluss - p < 3)
        return true;
    const char c = p[1];
    return c == 'C' || c == 'I' || c == 'N' || c == 'U' || (c == '/' && p[2] == 'C');
}

// The next tag from p on that may be one the journal reads, or schluss.
const char* naechsterTag(const char* p, const char* schluss)
{
#if defined(__SSE2__)
    const __m128i kleiner = _mm_set1_epi8('<'), schraeg = _mm_set1_epi8('/');
    const __m128i c = _mm_set1_epi8('C'), i = _mm_set1_epi8('I'), n = _mm_set1_epi8('N'), u = _mm_set1_epi8('U');
    for (; schluss - p >= 18; p += 16) {
        const auto laden = [&](int ab) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + ab)); };
        const __m128i b0 = laden(0), b1 = laden(1), b2 = laden(2);
        const __m128i anfang = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b1, c), _mm_cmpeq_epi8(b1, i)),
                                            _mm_or_si128(_mm_cmpeq_epi8(b1, n), _mm_cmpeq_epi8(b1, u)));
        const __m128i ende = _mm_and_si128(_mm_cmpeq_epi8(b1, schraeg), _mm_cmpeq_epi8(b2, c));
        const __m128i treffer = _mm_and_si128(_mm_cmpeq_epi8(b0, kleiner), _mm_or_si128(anfang, ende));
        if (const int maske = _mm_movemask_epi8(treffer))
            return p + std::countr_zero(unsigned(maske));
    }
#endif
    for (p = naechstes(p, schluss, '<'); p < schluss && !kannZaehlen(p, schluss); p = naechstes(p + 1, schluss, '<')) {
    }
    return p;
}

// The transfer being read: views into the message (a null view for an element not found).
struct UeberweisungLesen {
    bool offen = false;
    bool imCdtr = false;
    bool imKonto = false;
    QByteArrayView betrag, name, iban, zweck;

    void abschliessen(const QByteArray& t, NachrichtAuszug& a, Betrag& summe)
    {
        NachrichtAuszug::Ueberweisung u;
        const QByteArrayView betragText = betrag.trimmed();
        const std::optional<Betrag> b = sepaBetrag(betragText);
        u.betrag = b.value_or(Betrag());
        // An amount that is no amount never reaches a file; should one be read, its text stands in its place.
        const std::int64_t cent = b ? b->zehntausendstel() / 100 : -1;
        const QByteArrayView ibanText = iban.trimmed();
        u.schluessel = b ? ueberweisungsSchluessel(ibanText, cent, zweck)
                         : ueberweisungsSchluessel(ibanText, cent,
                                                   QByteArray(zweck.toByteArray() + '\0' + betragText.toByteArray()));
        if (name.data()) {
            u.nameAnfang = name.data() - t.constData();
            u.nameLaenge = name.size();
        }
        summe.addieren(u.betrag);
        a.ueberweisungen.push_back(u);
        offen = false;
        imCdtr = imKonto = false;
    }
};

} // namespace

std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, QByteArrayView daten)
{
    std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
    std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
    const auto runde = [&] {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    };
    const qsizetype n = daten.size();
    const qsizetype ganz = n - n % 8;
    for (qsizetype i = 0; i < ganz; i += 8) {
        const std::uint64_t m = le64(daten.data() + i);
        v3 ^= m;
        runde();
        runde();
        v0 ^= m;
    }
    std::uint64_t letztes = std::uint64_t(n) << 56;
    for (qsizetype j = 0; j < n % 8; ++j)
        letztes |= std::uint64_t(static_cast<unsigned char>(daten[ganz + j])) << (8 * j);
    v3 ^= letztes;
    runde();
    runde();
    v0 ^= letztes;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        runde();
    return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t ueberweisungsSchluessel(QByteArrayView iban, std::int64_t cent, QByteArrayView verwendungszweck)
{
    // "VELDRA-P" and "rotokoll": fixed for good, the journal keeps the keys.
    constexpr std::uint64_t k0 = 0x502d4152444c4556ULL, k1 = 0x6c6c6f6b6f746f72ULL;
    QVarLengthArray<char, 256> daten;
    daten.append(iban.data(), iban.size());
    daten.append('\0');
    for (int i = 0; i < 8; ++i)
        daten.append(char((std::uint64_t(cent) >> (8 * i)) & 0xff));
    daten.append(verwendungszweck.data(), verwendungszweck.size());
    return sipHash24(k0, k1, QByteArrayView(daten.data(), daten.size()));
}

QByteArray fingerabdruck(const std::vector<std::uint64_t>& schluessel)
{
    QByteArray bytes(qsizetype(schluessel.size()) * 8, Qt::Uninitialized);
    char* p = bytes.data();
    for (std::uint64_t s : schluessel)
        for (int i = 0; i < 8; ++i)
            *p++ = char((s >> (8 * i)) & 0xff);
    return sha256Hex(bytes);
}

QString NachrichtAuszug::name(int r) const
{
    if (r < 1 || std::size_t(r) > ueberweisungen.size())
        return {};
    const Ueberweisung& u = ueberweisungen[std::size_t(r - 1)];
    return lesbar(QByteArrayView(text.constData() + u.nameAnfang, u.nameLaenge));
}

const std::vector<std::uint64_t>& NachrichtAuszug::sortierteSchluessel() const
{
    if (!m_sortiert) {
        std::vector<std::uint64_t> s;
        s.reserve(ueberweisungen.size());
        for (const Ueberweisung& u : ueberweisungen)
            s.push_back(u.schluessel);
        std::sort(s.begin(), s.end());
        m_sortiert = std::move(s);
    }
    return *m_sortiert;
}

NachrichtAuszug nachrichtAuszugLesen(const QByteArray& t, const std::function<void(qsizetype bis)>& gelesen)
{
    NachrichtAuszug a;
    a.text = t;
    const qsizetype n = t.size();
    const qsizetype ersteUeberweisung = finde(t, "<CdtTrfTxInf>", 0, n);
    const qsizetype kopfEnde = ersteUeberweisung >= 0 ? ersteUeberweisung : n;

    constexpr QByteArrayView kNamensraum = "urn:iso:std:iso:20022:tech:xsd:";
    if (const qsizetype p = finde(t, kNamensraum, 0, kopfEnde); p >= 0) {
        qsizetype e = p + kNamensraum.size();
        while (e < kopfEnde && t.at(e) != '"' && t.at(e) != '\'' && t.at(e) != ' ')
            ++e;
        a.format = QString::fromLatin1(t.mid(p + kNamensraum.size(), e - p - kNamensraum.size()));
    }
    a.msgId = lesbar(ansicht(t, wert(t, "<MsgId", 0, kopfEnde)));
    const Stelle anzahl = wert(t, "<NbOfTxs", 0, kopfEnde);
    const Stelle summe = wert(t, "<CtrlSum", 0, kopfEnde);
    // 09 nests the date in <Dt>; 02.03 writes it as the element's text.
    if (Stelle datum = wert(t, "<ReqdExctnDt", 0, kopfEnde); datum.gefunden()) {
        if (ansicht(t, datum).trimmed().isEmpty())
            datum = wert(t, "<Dt", datum.ende, kopfEnde);
        const QString iso = lesbar(ansicht(t, datum));
        const QDate d = QDate::fromString(iso, Qt::ISODate);
        a.ausfuehrung = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : iso;
    }
    if (const qsizetype dbtr = finde(t, "<Dbtr>", 0, kopfEnde); dbtr >= 0)
        a.auftraggeber = lesbar(ansicht(t, wert(t, "<Nm", dbtr, kopfEnde)));
    if (const qsizetype konto = finde(t, "<DbtrAcct>", 0, kopfEnde); konto >= 0)
        a.auftraggeberIban = lesbar(ansicht(t, wert(t, "<IBAN", konto, kopfEnde)));

    // One pass over the transfers, tag by tag: the values of a transfer are the first amount, the first name
    // within its creditor, the first IBAN within the creditor's account and the first unstructured remittance
    // text, wherever they stand in it.
    const char* const anfang = t.constData();
    const char* const schluss = anfang + n;
    Betrag gefundeneSumme;
    UeberweisungLesen offen;
    constexpr qsizetype kMeldeAbstand = qsizetype(8) << 20;
    const char* naechsteMeldung = gelesen ? anfang + kMeldeAbstand : schluss;
    for (const char* p = ersteUeberweisung >= 0 ? anfang + ersteUeberweisung : schluss; p < schluss;) {
        if (p >= naechsteMeldung) {
            gelesen(p - anfang);
            naechsteMeldung = p + std::min<qsizetype>(kMeldeAbstand, schluss - p);
        }
        p = naechsterTag(p, schluss);
        if (p == schluss)
            break;
        ++p;
        const bool schliessend = p < schluss && *p == '/';
        if (schliessend)
            ++p;
        const char* const nameAnfang = p;
        while (p < schluss && !namensEnde(*p))
            ++p;
        const Tag tag = tagErkennen(nameAnfang, p - nameAnfang);
        if (tag == Tag::Sonstiges) // its attributes hold no "<": the search for the next tag passes over them
            continue;
        const char* zu = naechstes(p, schluss, '>');
        if (zu == schluss)
            break;
        p = zu + 1;
        if (schliessend) {
            if (tag == Tag::Ueberweisung && offen.offen)
                offen.abschliessen(t, a, gefundeneSumme);
            else if (tag == Tag::Cdtr)
                offen.imCdtr = false;
            else if (tag == Tag::CdtrAcct)
                offen.imKonto = false;
            continue;
        }
        const bool leer = zu[-1] == '/';
        // The element's text: the bytes after its start tag up to the next "<".
        const auto text = [&] {
            if (leer)
                return QByteArrayView(p, 0);
            return QByteArrayView(p, naechstes(p, schluss, '<') - p);
        };
        switch (tag) {
        case Tag::Ueberweisung:
            if (offen.offen) // the last one was never closed
                offen.abschliessen(t, a, gefundeneSumme);
            offen = UeberweisungLesen();
            offen.offen = true;
            break;
        case Tag::InstdAmt:
            if (offen.offen && !offen.betrag.data())
                offen.betrag = text();
            break;
        case Tag::Cdtr: offen.imCdtr = offen.offen && !leer; break;
        case Tag::Nm:
            if (offen.imCdtr && !offen.name.data())
                offen.name = text();
            break;
        case Tag::CdtrAcct: offen.imKonto = offen.offen && !leer; break;
        case Tag::IBAN:
            if (offen.imKonto && !offen.iban.data())
                offen.iban = text();
            break;
        case Tag::Ustrd:
            if (offen.offen && !offen.zweck.data())
                offen.zweck = text();
            break;
        case Tag::Sonstiges: break;
        }
    }
    if (offen.offen)
        offen.abschliessen(t, a, gefundeneSumme);

    bool ok = false;
    const int angegeben = QString::fromLatin1(ansicht(t, anzahl).trimmed()).toInt(&ok);
    a.anzahl = ok ? angegeben : int(a.ueberweisungen.size());
    const std::optional<Betrag> kontrollsumme = sepaBetrag(ansicht(t, summe).trimmed());
    a.summe = kontrollsumme.value_or(gefundeneSumme);
    return a;
}
