#include "exchange/SepaImportLeser.h"

#include "common/Leerraum.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

const QString kKeineSepaDatei = QStringLiteral(" ist keine Sepa-Datei");

namespace {

constexpr qsizetype kStueck = kSepaStueck;

// A file's bytes, piece by piece.
class Quelle {
public:
    virtual ~Quelle() = default;
    // The next piece, valid until the next call; empty at the end.
    virtual QByteArrayView naechstes() = 0;
    virtual void vonVorn() = 0;
};

class SpeicherQuelle final : public Quelle {
public:
    explicit SpeicherQuelle(QByteArrayView bytes, qsizetype stueck = kStueck)
        : m_bytes(bytes), m_stueck(std::max<qsizetype>(stueck, 1))
    { }
    QByteArrayView naechstes() override
    {
        const QByteArrayView stueck = m_bytes.sliced(m_pos, std::min(m_stueck, m_bytes.size() - m_pos));
        m_pos += stueck.size();
        return stueck;
    }
    void vonVorn() override { m_pos = 0; }

private:
    QByteArrayView m_bytes;
    qsizetype m_stueck;
    qsizetype m_pos = 0;
};

// Read in pieces: a file of 100,000 transactions never has to be in memory as a whole.
class DateiQuelle final : public Quelle {
public:
    explicit DateiQuelle(const QString& pfad) : m_datei(pfad), m_puffer(kStueck, Qt::Uninitialized) { }
    QByteArrayView naechstes() override
    {
        return QByteArrayView(m_puffer.constData(), m_datei.lesen(m_puffer.data(), kStueck));
    }
    void vonVorn() override { m_datei.springen(0); }

private:
    EingabeDatei m_datei;
    QByteArray m_puffer;
};

// The encoding named in the XML declaration at the start of the bytes, lower-cased; empty when none is named.
QByteArray deklarierteCodierung(QByteArrayView anfang)
{
    qsizetype zeilenEnde = 0;
    while (zeilenEnde < anfang.size() && anfang[zeilenEnde] != '\r' && anfang[zeilenEnde] != '\n')
        ++zeilenEnde;
    QByteArrayView deklaration = anfang.first(zeilenEnde);
    if (const qsizetype ende = deklaration.indexOf("?>"); ende >= 0)
        deklaration = deklaration.first(ende);
    const qsizetype pos = deklaration.indexOf("encoding");
    if (pos < 0)
        return {};
    qsizetype i = pos + 8;
    while (i < deklaration.size() && (deklaration[i] == ' ' || deklaration[i] == '='))
        ++i;
    if (i >= deklaration.size() || (deklaration[i] != '"' && deklaration[i] != '\''))
        return {};
    const qsizetype zu = deklaration.indexOf(deklaration[i], i + 1);
    return zu < 0 ? QByteArray() : deklaration.sliced(i + 1, zu - i - 1).toByteArray().toLower();
}

enum Tag : unsigned char {
    Anderes,
    GrpHdr,
    InitgPty,
    Nm,
    NbOfTxs,
    CtrlSum,
    PmtInf,
    PmtInfId,
    PmtTpInf,
    CtgyPurp,
    Cd,
    ReqdExctnDt,
    Dbtr,
    DbtrAcct,
    Id,
    IBAN,
    DbtrAgt,
    FinInstnId,
    BIC,
    CdtTrfTxInf,
    Amt,
    InstdAmt,
    CdtrAgt,
    Cdtr,
    CdtrAcct,
    Purp,
    RmtInf,
    Ustrd,
    CstmrCdtTrfInitn
};

// Byte by byte: the names compared here are a few letters long, too short for a call of memcmp to pay.
bool gleich(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

Tag tagVon(std::string_view n)
{
    struct Eintrag {
        std::string_view name;
        Tag tag;
    };
    // By length, so that a name is compared with its few namesakes of that length only: 1.5 million
    // elements in a file of 100,000 transactions.
    // Version 09 names the bank BICFI: read as BIC. (Its execution date is the text inside ReqdExctnDt, its Dt
    // element's, as a value takes the text of the elements inside it.)
    static constexpr std::array<Eintrag, 29> tabelle{{
        {"Nm", Nm},
        {"Cd", Cd},
        {"Id", Id},
        {"BIC", BIC},
        {"Amt", Amt},
        {"IBAN", IBAN},
        {"Dbtr", Dbtr},
        {"Cdtr", Cdtr},
        {"Purp", Purp},
        {"Ustrd", Ustrd},
        {"BICFI", BIC},
        {"GrpHdr", GrpHdr},
        {"PmtInf", PmtInf},
        {"RmtInf", RmtInf},
        {"NbOfTxs", NbOfTxs},
        {"CtrlSum", CtrlSum},
        {"DbtrAgt", DbtrAgt},
        {"CdtrAgt", CdtrAgt},
        {"InitgPty", InitgPty},
        {"PmtInfId", PmtInfId},
        {"PmtTpInf", PmtTpInf},
        {"CtgyPurp", CtgyPurp},
        {"DbtrAcct", DbtrAcct},
        {"InstdAmt", InstdAmt},
        {"CdtrAcct", CdtrAcct},
        {"FinInstnId", FinInstnId},
        {"ReqdExctnDt", ReqdExctnDt},
        {"CdtTrfTxInf", CdtTrfTxInf},
        {"CstmrCdtTrfInitn", CstmrCdtTrfInitn},
    }};
    static_assert(std::is_sorted(tabelle.begin(), tabelle.end(),
                                 [](const Eintrag& a, const Eintrag& b) { return a.name.size() < b.name.size(); }));
    static constexpr auto bereiche = [] {
        std::array<std::pair<std::size_t, std::size_t>, 17> b{};
        for (std::size_t i = tabelle.size(); i-- > 0;) {
            auto& [von, bis] = b[tabelle[i].name.size()];
            if (bis == 0)
                bis = i + 1;
            von = i;
        }
        return b;
    }();
    if (n.size() >= bereiche.size())
        return Anderes;
    const auto [von, bis] = bereiche[n.size()];
    for (std::size_t i = von; i < bis; ++i)
        if (gleich(tabelle[i].name, n))
            return tabelle[i].tag;
    return Anderes;
}

// The parser keeps every element name once, in its dictionary, at one address for the whole run: the tag of
// an address is looked up once (1.5 million elements in a file of 100,000 transactions, a few dozen names).
// A name outside the dictionary is looked up each time; so are the names beyond the first few hundred.
class NamenSpeicher {
public:
    Tag tag(const xmlChar* name, xmlDictPtr woerterbuch)
    {
        std::size_t i = (reinterpret_cast<std::uintptr_t>(name) >> 3) * 0x9E3779B97F4A7C15ull >> (64 - kBits);
        for (; m_plaetze[i].name; i = (i + 1) % m_plaetze.size())
            if (m_plaetze[i].name == name)
                return m_plaetze[i].tag;
        const Tag t = tagVon(reinterpret_cast<const char*>(name));
        if (m_belegt < m_plaetze.size() / 2 && woerterbuch && xmlDictOwns(woerterbuch, name) == 1) {
            m_plaetze[i] = {name, t};
            ++m_belegt;
        }
        return t;
    }

private:
    static constexpr int kBits = 9;
    struct Platz {
        const xmlChar* name = nullptr;
        Tag tag = Anderes;
    };
    std::array<Platz, 1u << kBits> m_plaetze{};
    std::size_t m_belegt = 0;
};

// Blanks and control characters at both ends, as the line layout's header values were always trimmed.
void beschneiden(QString& text)
{
    qsizetype a = 0, e = text.size();
    while (a < e && text[a].unicode() <= u' ')
        ++a;
    while (e > a && text[e - 1].unicode() <= u' ')
        --e;
    if (a > 0 || e < text.size())
        text = text.sliced(a, e - a);
}

// Follows the element path below each CstmrCdtTrfInitn and keeps the values the import uses.
class Leser {
public:
    Leser(SepaDokument& d, SepaTransaktionsAbnehmer* abnehmer) : m_d(d), m_abnehmer(abnehmer) { }

    // ccy(): the value of the element's attribute Ccy (by its local name; the last of them), if it has one.
    // Asked only for the one element that needs it.
    template <class CcyAttribut>
    void start(Tag tag, const CcyAttribut& ccy)
    {
        if (m_sammeln != KeinFeld) {
            ++m_sammelTiefe; // an element inside a value: its text counts, its name does not
            m_mitKind = true;
            return;
        }
        if (m_stufe == Stufe::Davor) {
            if (tag == CstmrCdtTrfInitn) {
                m_stufe = Stufe::Drin;
                m_d.nachrichten.emplace_back();
                m_tiefe = 0;
                m_aussen = 0;
                m_gelesen = 0;
            }
            return;
        }
        // Below what the import follows only the depth is counted; no path is deeper than the array.
        if (m_aussen > 0 || m_tiefe >= qsizetype(m_pfad.size())) {
            ++m_aussen;
            return;
        }
        m_pfad[std::size_t(m_tiefe++)] = tag;
        if (pfad({PmtInf})) {
            nachricht().bloecke.emplace_back();
            m_gelesen &= ~(kBlockFelder | kTxFelder);
        } else if (pfad({PmtInf, CdtTrfTxInf})) {
            if (m_abnehmer) {
                m_tx = SepaTransaktion();
                ++nachricht().weitergegeben;
            } else {
                nachricht().transaktionen.emplace_back();
            }
            if (!nachricht().bloecke.empty())
                ++nachricht().bloecke.back().transaktionen;
            m_gelesen &= ~kTxFelder;
        } else if (const Feld f = feld(); f != KeinFeld) {
            m_sammeln = f;
            m_sammelTiefe = 0;
            m_mitKind = false;
            m_puffer.clear();
            // The currency of an amount: the list holds euros, so any other is refused rather than taken as euros.
            if (f == TxBetrag && txOffen() && !(m_gelesen & (1u << TxBetrag)))
                if (const std::optional<QByteArrayView> wert = ccy())
                    tx().waehrung = waehrung(*wert);
        }
    }

    void ende()
    {
        if (m_sammeln != KeinFeld) {
            if (m_sammelTiefe > 0) {
                --m_sammelTiefe;
                return;
            }
            wertSpeichern(m_sammeln);
            m_sammeln = KeinFeld;
            --m_tiefe;
            return;
        }
        if (m_stufe != Stufe::Drin)
            return;
        if (m_aussen > 0)
            --m_aussen;
        else if (m_tiefe == 0)
            m_stufe = Stufe::Davor; // the message has ended; a container may hold another
        else {
            if (m_abnehmer && m_tiefe == 2 && pfad({PmtInf, CdtTrfTxInf}))
                m_abnehmer->transaktion(m_d.nachrichten.size() - 1, nachricht(), m_tx);
            --m_tiefe;
        }
    }

    // A text is taken now (inside a value).
    bool sammelt() const { return m_sammeln != KeinFeld; }

    void text(const char* p, int n)
    {
        if (m_sammeln != KeinFeld)
            m_puffer.append(p, std::size_t(n));
    }

private:
    // Each value is taken from its first occurrence: in its message, its payment block or its transaction.
    enum Feld : unsigned {
        TxBetrag,
        TxBic,
        TxName,
        TxIban,
        TxCode,
        TxZweck,
        BlockPid,
        BlockSumme,
        BlockKategorie,
        BlockDatum,
        BlockName,
        BlockIban,
        BlockBic,
        BlockAnzahl,
        KopfErsteller,
        KopfAnzahl,
        KopfSumme,
        KeinFeld
    };
    static constexpr int kTxSpalten = BlockPid;
    static constexpr unsigned kTxFelder = (1u << BlockPid) - 1;
    static constexpr unsigned kBlockFelder = ((1u << KopfErsteller) - 1) & ~kTxFelder;

    SepaNachricht& nachricht() { return m_d.nachrichten.back(); }
    // Every transaction names its currency, almost always the same: it shares the text of the one before.
    const QString& waehrung(QByteArrayView bytes)
    {
        if (bytes != QByteArrayView(m_waehrung.first))
            m_waehrung = {bytes.toByteArray(), QString::fromUtf8(bytes)};
        return m_waehrung.second;
    }
    bool txOffen() { return m_abnehmer ? nachricht().weitergegeben > 0 : !nachricht().transaktionen.empty(); }
    SepaTransaktion& tx() { return m_abnehmer ? m_tx : nachricht().transaktionen.back(); }

    bool pfad(std::initializer_list<Tag> teile) const
    {
        if (qsizetype(teile.size()) != m_tiefe)
            return false;
        std::size_t i = 0;
        for (Tag t : teile)
            if (m_pfad[i++] != t)
                return false;
        return true;
    }

    // The value an element holds, by its path: the last name picks the one candidate.
    Feld feld() const
    {
        if (m_tiefe < 2)
            return KeinFeld;
        const auto wenn = [this](std::initializer_list<Tag> p, Feld f) { return pfad(p) ? f : KeinFeld; };
        switch (m_pfad[std::size_t(m_tiefe - 1)]) {
        case Nm:
            if (m_tiefe == 3)
                return m_pfad[0] == GrpHdr ? wenn({GrpHdr, InitgPty, Nm}, KopfErsteller)
                                           : wenn({PmtInf, Dbtr, Nm}, BlockName);
            return wenn({PmtInf, CdtTrfTxInf, Cdtr, Nm}, TxName);
        case NbOfTxs:
            return m_pfad[0] == GrpHdr ? wenn({GrpHdr, NbOfTxs}, KopfAnzahl) : wenn({PmtInf, NbOfTxs}, BlockAnzahl);
        case CtrlSum:
            return m_pfad[0] == GrpHdr ? wenn({GrpHdr, CtrlSum}, KopfSumme) : wenn({PmtInf, CtrlSum}, BlockSumme);
        case InstdAmt: return wenn({PmtInf, CdtTrfTxInf, Amt, InstdAmt}, TxBetrag);
        case BIC:
            return m_tiefe == 4 ? wenn({PmtInf, DbtrAgt, FinInstnId, BIC}, BlockBic)
                                : wenn({PmtInf, CdtTrfTxInf, CdtrAgt, FinInstnId, BIC}, TxBic);
        case IBAN:
            return m_tiefe == 4 ? wenn({PmtInf, DbtrAcct, Id, IBAN}, BlockIban)
                                : wenn({PmtInf, CdtTrfTxInf, CdtrAcct, Id, IBAN}, TxIban);
        case Cd:
            return m_pfad[1] == CdtTrfTxInf ? wenn({PmtInf, CdtTrfTxInf, Purp, Cd}, TxCode)
                                            : wenn({PmtInf, PmtTpInf, CtgyPurp, Cd}, BlockKategorie);
        case Ustrd: return wenn({PmtInf, CdtTrfTxInf, RmtInf, Ustrd}, TxZweck);
        case PmtInfId: return wenn({PmtInf, PmtInfId}, BlockPid);
        case ReqdExctnDt: return wenn({PmtInf, ReqdExctnDt}, BlockDatum);
        default: return KeinFeld;
        }
    }

    void wertSpeichern(Feld f)
    {
        if (m_gelesen & (1u << f))
            return;
        m_gelesen |= 1u << f;
        SepaNachricht& n = nachricht();
        if (f < BlockPid) {
            // A transaction's texts often repeat those of the one before (the bank, the code, the purpose):
            // then they share its storage, and a list of 100,000 rows stays smaller.
            static constexpr std::array<int, kTxSpalten> spalte
                = {UeberweisungsListe::BetragSpalte, UeberweisungsListe::BIC,  UeberweisungsListe::Empfaenger,
                   UeberweisungsListe::IBAN,         UeberweisungsListe::Code, UeberweisungsListe::Verwendungszweck};
            Letzter& letzter = m_letzte[f];
            if (letzter.roh != m_puffer) {
                letzter.roh.swap(m_puffer); // the buffer is cleared before its next value
                letzter.text = QString::fromUtf8(letzter.roh.data(), qsizetype(letzter.roh.size()));
            }
            tx().zellen[spalte[f]] = letzter.text;
            return;
        }
        QString text = QString::fromUtf8(m_puffer.data(), qsizetype(m_puffer.size()));
        switch (f) {
        case BlockPid: n.bloecke.back().paymentInfoId = std::move(text); break;
        case BlockSumme: n.bloecke.back().kontrollsumme = std::move(text); break;
        case BlockKategorie: n.bloecke.back().kategorie = std::move(text); break;
        case BlockDatum:
            // Version 09 holds the date in ReqdExctnDt/Dt: the blanks around that element are no part of it.
            if (m_mitKind)
                beschneiden(text);
            n.bloecke.back().ausfuehrung = std::move(text);
            break;
        case BlockName: n.bloecke.back().auftraggeber = std::move(text); break;
        case BlockIban: n.bloecke.back().iban = std::move(text); break;
        case BlockBic: n.bloecke.back().bic = std::move(text); break;
        case BlockAnzahl: n.bloecke.back().anzahl = std::move(text); break;
        case KopfErsteller: n.ersteller = std::move(text); break;
        case KopfAnzahl:
            n.anzahl = std::move(text);
            n.anzahlGelesen = true;
            if (!m_abnehmer)
                reservieren(n);
            break;
        case KopfSumme: n.kopfKontrollsumme = std::move(text); break;
        case KeinFeld:
        case TxBetrag:
        case TxBic:
        case TxName:
        case TxIban:
        case TxCode:
        case TxZweck: break;
        }
    }

    // Room for the announced transactions, so that the list of them never has to move; within reason, for
    // the count is only what the file claims.
    static void reservieren(SepaNachricht& n)
    {
        bool ok = false;
        const qint64 anzahl = n.anzahl.trimmed().toLongLong(&ok);
        if (ok && anzahl > 0)
            n.transaktionen.reserve(std::size_t(std::min<qint64>(anzahl, 1 << 20)));
    }

    enum class Stufe { Davor, Drin };
    SepaDokument& m_d;
    SepaTransaktionsAbnehmer* m_abnehmer;
    SepaTransaktion m_tx; // the transaction being read, when they are handed on
    Stufe m_stufe = Stufe::Davor;
    std::array<Tag, 8> m_pfad{};
    qsizetype m_tiefe = 0; // path length below CstmrCdtTrfInitn
    qsizetype m_aussen = 0; // depth below an element the import does not follow
    unsigned m_gelesen = 0;
    Feld m_sammeln = KeinFeld; // the value being read
    int m_sammelTiefe = 0; // depth of child elements inside it
    bool m_mitKind = false; // the value had an element inside it
    std::string m_puffer;
    struct Letzter {
        std::string roh;
        QString text;
    };
    std::array<Letzter, kTxSpalten> m_letzte; // each transaction value last read, as bytes and as text
    std::pair<QByteArray, QString> m_waehrung;
};

// The common case read without libxml2, which alone takes most of the time of a large file: a well-formed
// document in UTF-8 of plain elements, attributes and text with the five predefined entities, as banks and this
// program write it. It hands the reader the events libxml2 would hand it. Whatever it does not fully understand
// makes it give up, and the file is read again from its first byte by libxml2, which then decides: a DOCTYPE,
// CDATA, a comment or processing instruction, a character reference, an element with a namespace prefix, a
// prefixed attribute below the root or undeclared, a line of the declaration it does not know, anything not
// well-formed, a file that breaks off, and whatever comes near one of libxml2's limits (depth, lengths).
class Schnellweg {
public:
    explicit Schnellweg(Leser& leser) : m_leser(leser) { }

    // The next bytes (UTF-8, checked before); false: given up.
    bool weiter(QByteArrayView stueck)
    {
        if (m_aufgegeben)
            return false;
        const bool ausRest = !m_rest.empty();
        if (ausRest)
            m_rest.append(stueck.data(), std::size_t(stueck.size()));
        const char* const anfang = ausRest ? m_rest.data() : stueck.data();
        const char* const e = anfang + (ausRest ? qsizetype(m_rest.size()) : stueck.size());
        const char* p = anfang;
        // What is left unfinished waits for the next bytes, unless it is longer than any value here should be.
        if (verarbeiten(p, e) == Aufgeben || e - p > kHoechstens)
            return aufgeben();
        if (ausRest)
            m_rest.erase(0, std::size_t(p - anfang));
        else
            m_rest.assign(p, std::size_t(e - p));
        return true;
    }

    // The end of the bytes: false when the document is not complete.
    bool ende() const { return !m_aufgegeben && m_rest.empty() && m_stufe == Stufe::Danach; }

private:
    enum Ergebnis { Fertig, Warten, Aufgeben };
    enum class Stufe { Anfang, Prolog, Drin, Danach };
    static constexpr qsizetype kHoechstens = 1 << 20; // bytes of one text, tag or declaration
    static constexpr std::size_t kTiefe = 200; // libxml2 refuses a depth beyond 256
    static constexpr std::size_t kAttribute = 16;
    static constexpr qsizetype kNamenslaenge = 1000;

    bool aufgeben()
    {
        m_aufgegeben = true;
        m_rest.clear();
        return false;
    }

    static bool leer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    Ergebnis verarbeiten(const char*& p, const char* const e)
    {
        while (p < e) {
            Ergebnis r = Fertig;
            switch (m_stufe) {
            case Stufe::Anfang: r = deklaration(p, e); break;
            case Stufe::Prolog:
            case Stufe::Danach:
                if (leer(*p))
                    ++p;
                else if (*p != '<')
                    return Aufgeben;
                else
                    r = markup(p, e);
                break;
            case Stufe::Drin: r = *p == '<' ? markup(p, e) : text(p, e); break;
            }
            if (r != Fertig)
                return r;
        }
        return Warten;
    }

    // What begins with "<": a tag or a comment.
    Ergebnis markup(const char*& p, const char* const e)
    {
        if (e - p < 4)
            return Warten;
        if (p[1] == '!')
            return beginntMit(p, e, "<!--") ? kommentar(p, e) : Aufgeben;
        if (p[1] == '/')
            return m_stufe == Stufe::Drin ? endTag(p, e) : Aufgeben;
        return m_stufe == Stufe::Danach ? Aufgeben : startTag(p, e);
    }

    // <!-- … -->: no "--" inside, no character XML does not allow. Nothing of it is handed on.
    Ergebnis kommentar(const char*& p, const char* const e)
    {
        const char* const inhalt = p + 4;
        const char* const zu = static_cast<const char*>(memmem(inhalt, std::size_t(e - inhalt), "--", 2));
        if (!zu || zu + 2 == e)
            return Warten;
        if (zu[2] != '>' || !zeichenErlaubt(inhalt, zu))
            return Aufgeben;
        p = zu + 3;
        return Fertig;
    }

    // No control character but tab, line feed and carriage return, no U+FFFE or U+FFFF (complete UTF-8).
    static bool zeichenErlaubt(const char* p, const char* e)
    {
        for (; p < e; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c == 0xEF && e - p >= 3 && static_cast<unsigned char>(p[1]) == 0xBF
                && static_cast<unsigned char>(p[2]) >= 0xBE)
                return false;
        }
        return true;
    }

    // A name of ASCII letters, digits, '_', '.' and '-', not starting with a digit, '.' or '-'. Stops at the
    // first other character (which may be a colon).
    static Ergebnis name(const char*& q, const char* e)
    {
        static constexpr auto zeichen = [] {
            std::array<unsigned char, 256> t{}; // 1: may start a name, 2: may continue one
            for (int c = 0; c < 256; ++c) {
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
                    t[std::size_t(c)] = 3;
                else if ((c >= '0' && c <= '9') || c == '.' || c == '-')
                    t[std::size_t(c)] = 2;
            }
            return t;
        }();
        const char* const anfang = q;
        if (q == e)
            return Warten;
        if (!(zeichen[static_cast<unsigned char>(*q)] & 1))
            return Aufgeben;
        while (++q < e && (zeichen[static_cast<unsigned char>(*q)] & 2))
            ;
        if (q - anfang > kNamenslaenge)
            return Aufgeben;
        return q == e ? Warten : Fertig;
    }

    // Blanks, then the character c: Fertig behind it.
    static Ergebnis nachLeerraum(const char*& q, const char* e, char c)
    {
        while (q < e && leer(*q))
            ++q;
        if (q == e)
            return Warten;
        if (*q != c)
            return Aufgeben;
        ++q;
        return Fertig;
    }

    static bool beginntMit(const char* p, const char* e, std::string_view text)
    {
        return e - p >= qsizetype(text.size()) && std::memcmp(p, text.data(), text.size()) == 0;
    }

    // <?xml version="1.0" encoding="…" standalone="…"?>, the last two optional: exactly at the start.
    Ergebnis deklaration(const char*& p, const char* const e)
    {
        const QByteArrayView rest(p, e - p);
        if (!QByteArrayView("<?xml").startsWith(rest.first(std::min<qsizetype>(rest.size(), 5))))
            return Aufgeben;
        const qsizetype ende = rest.indexOf("?>");
        if (ende < 0)
            return Warten;
        const char* q = p + 5;
        const char* const z = p + ende;
        if (!beginntMit(p, z, "<?xml"))
            return Aufgeben;
        // S? = S? and a quoted value, which must be one of werte (or any encoding name when werte is empty).
        const auto wert = [&](std::initializer_list<std::string_view> werte) {
            while (q < z && leer(*q))
                ++q;
            if (q == z || *q != '=')
                return false;
            ++q;
            while (q < z && leer(*q))
                ++q;
            if (q == z || (*q != '"' && *q != '\''))
                return false;
            const char* const zu = static_cast<const char*>(std::memchr(q + 1, *q, std::size_t(z - q - 1)));
            if (!zu)
                return false;
            const std::string_view v(q + 1, std::size_t(zu - q - 1));
            q = zu + 1;
            if (werte.size() > 0)
                return std::find(werte.begin(), werte.end(), v) != werte.end();
            // [A-Za-z] ([A-Za-z0-9._] | '-')*
            const auto buchstabe = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
            if (v.empty() || !buchstabe(v[0]))
                return false;
            return std::all_of(v.begin(), v.end(), [&](char c) {
                return buchstabe(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            });
        };
        int teil = 0; // 0: version next, 1: encoding or standalone, 2: standalone, 3: nothing more
        for (;;) {
            const char* const vorher = q;
            while (q < z && leer(*q))
                ++q;
            if (q == z)
                break;
            if (q == vorher)
                return Aufgeben;
            if (teil == 0 && beginntMit(q, z, "version")) {
                q += 7;
                if (!wert({"1.0"}))
                    return Aufgeben;
                teil = 1;
            } else if (teil == 1 && beginntMit(q, z, "encoding")) {
                q += 8;
                if (!wert({}))
                    return Aufgeben;
                teil = 2;
            } else if ((teil == 1 || teil == 2) && beginntMit(q, z, "standalone")) {
                q += 10;
                if (!wert({"yes", "no"}))
                    return Aufgeben;
                teil = 3;
            } else {
                return Aufgeben;
            }
        }
        if (teil == 0)
            return Aufgeben;
        p = z + 2;
        m_stufe = Stufe::Prolog;
        return Fertig;
    }

    // An attribute value as libxml2 hands it on unchanged: no reference, no character that is normalised to a
    // blank or not allowed at all, no "<".
    static bool attributwertEinfach(const char* p, const char* e)
    {
        for (const char* q = p; q < e; ++q)
            if (static_cast<unsigned char>(*q) < 0x20 || *q == '<' || *q == '&')
                return false;
        return zeichenErlaubt(p, e);
    }

    Ergebnis startTag(const char*& p, const char* const e)
    {
        const char* q = p + 1;
        const char* const elementName = q;
        if (const Ergebnis r = name(q, e); r != Fertig)
            return r;
        const std::string_view element(elementName, std::size_t(q - elementName));
        if (*q == ':')
            return Aufgeben;
        const bool wurzel = m_stufe == Stufe::Prolog;
        auto& attribute = m_attribute;
        std::size_t anzahl = 0;
        bool leerElement = false;
        for (;;) {
            const char* const vorher = q;
            while (q < e && leer(*q))
                ++q;
            if (q == e)
                return Warten;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 == e)
                    return Warten;
                if (q[1] != '>')
                    return Aufgeben;
                q += 2;
                leerElement = true;
                break;
            }
            if (q == vorher || anzahl == kAttribute)
                return Aufgeben;
            Attribut& a = attribute[anzahl++];
            a.praefix = {};
            const char* const anfang = q;
            if (const Ergebnis r = name(q, e); r != Fertig)
                return r;
            a.lokal = std::string_view(anfang, std::size_t(q - anfang));
            if (*q == ':') {
                a.praefix = a.lokal;
                const char* const lokal = ++q;
                if (const Ergebnis r = name(q, e); r != Fertig)
                    return r;
                a.lokal = std::string_view(lokal, std::size_t(q - lokal));
            }
            a.name = std::string_view(anfang, std::size_t(q - anfang));
            if (const Ergebnis r = nachLeerraum(q, e, '='); r != Fertig)
                return r;
            while (q < e && leer(*q))
                ++q;
            if (q == e)
                return Warten;
            if (*q != '"' && *q != '\'')
                return Aufgeben;
            const char* const zu = static_cast<const char*>(std::memchr(q + 1, *q, std::size_t(e - q - 1)));
            if (!zu)
                return Warten;
            if (!attributwertEinfach(q + 1, zu))
                return Aufgeben;
            a.wert = QByteArrayView(q + 1, zu - q - 1);
            q = zu + 1;
        }
        // Every name once, every local name of an attribute once; a namespace declaration names a URI and no
        // reserved prefix; a prefixed attribute stands on the root with its prefix declared there.
        for (std::size_t i = 0; i < anzahl; ++i) {
            const Attribut& a = attribute[i];
            const bool deklaration = a.praefix == "xmlns" || (a.praefix.empty() && a.lokal == "xmlns");
            if (a.praefix == "xmlns" && (a.wert.isEmpty() || a.lokal == "xml" || a.lokal == "xmlns"))
                return Aufgeben;
            if (!a.praefix.empty() && !deklaration) {
                if (!wurzel)
                    return Aufgeben;
                if (std::none_of(attribute.begin(), attribute.begin() + std::ptrdiff_t(anzahl),
                                 [&](const Attribut& d) { return d.praefix == "xmlns" && d.lokal == a.praefix; }))
                    return Aufgeben;
            }
            for (std::size_t j = 0; j < i; ++j) {
                const Attribut& b = attribute[j];
                const bool bDeklaration = b.praefix == "xmlns" || (b.praefix.empty() && b.lokal == "xmlns");
                if (a.name == b.name || (!deklaration && !bDeklaration && a.lokal == b.lokal))
                    return Aufgeben;
            }
        }
        if (m_tiefe.size() == kTiefe)
            return Aufgeben;
        p = q;
        m_stufe = Stufe::Drin;
        m_tiefe.push_back(m_namen.size());
        m_namen.append(element);
        m_leser.start(tagVon(element), [&] {
            std::optional<QByteArrayView> wert;
            for (std::size_t i = 0; i < anzahl; ++i)
                if (attribute[i].lokal == "Ccy" && attribute[i].praefix != "xmlns")
                    wert = attribute[i].wert;
            return wert;
        });
        if (leerElement)
            schliessen();
        return Fertig;
    }

    void schliessen()
    {
        m_namen.resize(m_tiefe.back());
        m_tiefe.pop_back();
        m_leser.ende();
        if (m_tiefe.empty())
            m_stufe = Stufe::Danach;
    }

    Ergebnis endTag(const char*& p, const char* const e)
    {
        const char* q = p + 2;
        const char* const anfang = q;
        if (const Ergebnis r = name(q, e); r != Fertig)
            return r;
        if (!gleich(std::string_view(anfang, std::size_t(q - anfang)),
                    std::string_view(m_namen).substr(m_tiefe.back())))
            return Aufgeben;
        if (const Ergebnis r = nachLeerraum(q, e, '>'); r != Fertig)
            return r;
        p = q;
        schliessen();
        return Fertig;
    }

    // Text up to the next tag, with line ends as libxml2 gives them (CR LF and a lone CR as LF) and the
    // predefined entities replaced.
    Ergebnis text(const char*& p, const char* const e)
    {
        static constexpr auto art = [] {
            std::array<unsigned char, 256> t{}; // 1: to be looked at, 2: the end of the text
            for (int c = 0; c < 0x20; ++c)
                t[std::size_t(c)] = c != '\t' && c != '\n';
            t['&'] = t['>'] = t[0xEF] = 1;
            t['<'] = 2;
            return t;
        }();
        // Indentation between tags, most of a message's text outside its values: blanks and line ends, which are
        // allowed and taken by no one, so they are only passed over.
        if (!m_leser.sammelt()) {
            const char* q = leerraumUeberspringen(p, e);
            if (q < e && *q == '<') {
                p = q;
                return Fertig;
            }
        }
        // First the end, and whether the text is allowed; most texts are handed on as they stand.
        bool ersetzen = false; // a line end or an entity
        const char* ende = p;
        for (;; ++ende) {
            if (ende == e)
                return Warten;
            const auto c = static_cast<unsigned char>(*ende);
            if (!art[c])
                continue;
            if (art[c] == 2)
                break;
            if (c == '\r') {
                ersetzen = true;
            } else if (c == '&') {
                if (e - ende < 6)
                    return Warten;
                const auto* en = entitaet(ende + 1);
                if (!en)
                    return Aufgeben;
                ersetzen = true;
                ende += en->first.size();
            } else if (c == '>') {
                if (ende - p >= 2 && ende[-1] == ']' && ende[-2] == ']')
                    return Aufgeben; // "]]>" is not allowed in text
            } else if (c == 0xEF) {
                if (e - ende < 3)
                    return Warten;
                if (static_cast<unsigned char>(ende[1]) == 0xBF && static_cast<unsigned char>(ende[2]) >= 0xBE)
                    return Aufgeben; // U+FFFE, U+FFFF
            } else {
                return Aufgeben; // a control character
            }
        }
        // Outside a value the reader takes no text: it is only checked.
        const char* const anfang = std::exchange(p, ende);
        if (!m_leser.sammelt())
            return Fertig;
        if (!ersetzen) {
            if (ende > anfang)
                m_leser.text(anfang, int(ende - anfang));
            return Fertig;
        }
        const char* stueck = anfang;
        const auto weitergeben = [&](const char* bis, const char* danach, std::string_view dafuer) {
            if (bis > stueck)
                m_leser.text(stueck, int(bis - stueck));
            m_leser.text(dafuer.data(), int(dafuer.size()));
            stueck = danach;
        };
        for (const char* q = anfang; q < ende; ++q) {
            if (*q == '\r') {
                weitergeben(q, q + 1 < ende && q[1] == '\n' ? q + 2 : q + 1, "\n");
            } else if (*q == '&') {
                const auto* en = entitaet(q + 1);
                weitergeben(q, q + 1 + en->first.size(), std::string_view(&en->second, 1));
                q += en->first.size();
            }
        }
        weitergeben(ende, ende, {});
        return Fertig;
    }

    // The predefined entity whose name and ";" begin at p (at least six bytes there), or none.
    static const std::pair<std::string_view, char>* entitaet(const char* p)
    {
        static constexpr std::array<std::pair<std::string_view, char>, 5> entitaeten{
            {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}}};
        for (const auto& en : entitaeten)
            if (std::memcmp(p, en.first.data(), en.first.size()) == 0)
                return &en;
        return nullptr;
    }

    Leser& m_leser;
    struct Attribut {
        std::string_view name, praefix, lokal;
        QByteArrayView wert;
    };
    std::array<Attribut, kAttribute> m_attribute; // those of the tag being read
    Stufe m_stufe = Stufe::Anfang;
    std::string m_rest; // bytes of an unfinished token, waiting for the next piece
    std::string m_namen; // the names of the open elements, one after the other
    std::vector<std::size_t> m_tiefe; // where each open element's name starts in m_namen
    bool m_aufgegeben = false;
};

// How a run turns the bytes into the UTF-8 that libxml2 always gets (it never switches encodings itself:
// what a file means must not depend on where its pieces end).
enum class Modus {
    Utf8, // as they are, checked to be UTF-8; a byte order mark is left out
    Win1252, // as Windows-1252, by the program's own table
    Dekodiert // in the declared encoding, by Qt's decoder
};

struct XmlFehler {
    int zeile = 0;
    int spalte = 0;
    bool amEnde = false; // the file breaks off inside the document
};

// One pass of libxml2's push parser over the bytes, piece by piece; the checks of SepaVorpruefung follow the
// same pieces. Pushed without the end, the parser waits at whatever is still incomplete, so an error raised
// only by the final call means that the file breaks off.
class Lauf {
public:
    // schnell: through the Schnellweg (UTF-8 and Windows-1252); when it gives up, aufgegeben tells to read again
    // with libxml2.
    Lauf(Quelle& quelle, Modus modus, SepaDokument& dokument, SepaTransaktionsAbnehmer* abnehmer,
         const QByteArray& codierung = {}, bool schnell = false)
        : pruefung(modus == Modus::Utf8), m_quelle(quelle), m_modus(modus), m_leser(dokument, abnehmer)
    {
        if (schnell && modus != Modus::Dekodiert)
            m_schnell.emplace(m_leser);
        // Built in place: a QStringDecoder moved after its construction no longer reports errors (Qt 6.4 with ICU).
        if (modus == Modus::Dekodiert)
            m_decoder.emplace(codierung.constData());
    }
    ~Lauf()
    {
        if (m_ctxt)
            xmlFreeParserCtxt(m_ctxt);
    }

    SepaVorpruefung pruefung;
    bool doctype = false;
    bool keinUtf8 = false; // read as UTF-8, but the bytes are none: to be read again as Windows-1252
    std::optional<XmlFehler> fehler;
    bool kodierungUnbekannt = false;
    bool kodierungVerletzt = false; // a byte the declared encoding does not know
    bool aufgegeben = false; // the Schnellweg met what it leaves to libxml2

    // The reading ended before the last byte.
    bool abgebrochen() const { return fehler || doctype || kodierungUnbekannt || kodierungVerletzt || aufgegeben; }

    void lesen()
    {
        // What libxml2 reports outside a parser goes to the thread's handler: nothing may be printed.
        const xmlStructuredErrorFunc vorherFunktion = xmlStructuredError;
        void* const vorherKontext = xmlStructuredErrorContext;
        xmlSetStructuredErrorFunc(this, [](void* ich, xmlErrorPtr e) { static_cast<Lauf*>(ich)->fehlerMerken(e); });
        struct Zurueck {
            xmlStructuredErrorFunc f;
            void* k;
            ~Zurueck() { xmlSetStructuredErrorFunc(k, f); }
        } zurueck{vorherFunktion, vorherKontext};

        while (!abgebrochen()) {
            const QByteArrayView stueck = m_quelle.naechstes();
            if (stueck.isEmpty()) {
                m_quelleAmEnde = true;
                pruefung.ende();
                if (m_modus == Modus::Utf8 && !pruefung.utf8()) {
                    keinUtf8 = true;
                    return;
                }
                if (m_schnell) {
                    aufgegeben = !m_schnell->ende();
                    return;
                }
                m_abschluss = true;
                schieben({}, true);
                return;
            }
            pruefung.weiter(stueck);
            if (m_modus == Modus::Utf8 && !pruefung.utf8()) {
                keinUtf8 = true;
                return;
            }
            switch (m_modus) {
            case Modus::Utf8: {
                const QByteArrayView daten
                    = m_erstesStueck && stueck.startsWith("\xEF\xBB\xBF") ? stueck.sliced(3) : stueck;
                m_erstesStueck = false;
                if (!m_schnell)
                    schieben(daten, false);
                else if (!m_schnell->weiter(daten))
                    aufgegeben = true;
                break;
            }
            case Modus::Win1252:
                m_umcodiert = ausWin1252(stueck).toUtf8();
                if (!m_schnell)
                    schieben(m_umcodiert, false);
                else if (!m_schnell->weiter(m_umcodiert))
                    aufgegeben = true;
                break;
            case Modus::Dekodiert: {
                if (!m_decoder->isValid()) {
                    kodierungUnbekannt = true;
                    return;
                }
                const QString text = m_decoder->decode(stueck);
                if (m_decoder->hasError()) {
                    kodierungVerletzt = true;
                    return;
                }
                m_umcodiert = text.toUtf8();
                schieben(m_umcodiert, false);
                break;
            }
            }
        }
    }

    // What libxml2 did not read (after an error): the checks, and the decoder, still see every byte, so that
    // the whole file decides, not the part before the error.
    void restLesen()
    {
        const auto dekodieren
            = [this] { return m_modus == Modus::Dekodiert && m_decoder->isValid() && !kodierungVerletzt; };
        while (!m_quelleAmEnde && (!pruefung.fertig() || dekodieren())) {
            const QByteArrayView stueck = m_quelle.naechstes();
            if (stueck.isEmpty()) {
                m_quelleAmEnde = true;
                pruefung.ende();
                break;
            }
            pruefung.weiter(stueck);
            if (dekodieren()) {
                const QString verworfen = m_decoder->decode(stueck); // decode() only works once its result is taken
                kodierungVerletzt = m_decoder->hasError();
            }
        }
    }

private:
    void schieben(QByteArrayView daten, bool ende)
    {
        if (!m_ctxt) {
            // Without first bytes to guess from, the parser takes the input as UTF-8, and so it is.
            m_ctxt = xmlCreatePushParserCtxt(saxHandler(), this, nullptr, 0, nullptr);
            if (!m_ctxt)
                throw std::bad_alloc();
            // No network, no DTD loaded, no entity substituted, the declared encoding already applied, nothing printed.
            xmlCtxtUseOptions(m_ctxt, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        }
        xmlParseChunk(m_ctxt, daten.data(), int(daten.size()), ende ? 1 : 0);
    }

    static xmlSAXHandler* saxHandler()
    {
        static xmlSAXHandler sax = [] {
            xmlSAXHandler h;
            std::memset(&h, 0, sizeof h);
            h.initialized = XML_SAX2_MAGIC;
            h.startElementNs = [](void* ich, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                                  int anzahlAttribute, int, const xmlChar** attribute) {
                Lauf* l = static_cast<Lauf*>(ich);
                // libxml2's five pointers per attribute: local name, prefix, URI, value, end of value.
                l->m_leser.start(l->m_namen.tag(name, l->m_ctxt ? l->m_ctxt->dict : nullptr), [&] {
                    std::optional<QByteArrayView> wert;
                    for (int i = 0; i < anzahlAttribute; ++i) {
                        const xmlChar* const* a = attribute + 5 * i;
                        if (std::strcmp(reinterpret_cast<const char*>(a[0]), "Ccy") == 0)
                            wert = QByteArrayView(a[3], a[4] - a[3]);
                    }
                    return wert;
                });
            };
            h.endElementNs = [](void* ich, const xmlChar*, const xmlChar*, const xmlChar*) {
                static_cast<Lauf*>(ich)->m_leser.ende();
            };
            h.characters = [](void* ich, const xmlChar* p, int n) {
                static_cast<Lauf*>(ich)->m_leser.text(reinterpret_cast<const char*>(p), n);
            };
            h.ignorableWhitespace = h.characters;
            h.cdataBlock = h.characters;
            // Any DOCTYPE ends the reading before its internal subset: no entity is ever declared, nothing loaded.
            h.internalSubset = [](void* ich, const xmlChar*, const xmlChar*, const xmlChar*) {
                Lauf* l = static_cast<Lauf*>(ich);
                l->doctype = true;
                xmlStopParser(l->m_ctxt);
            };
            h.serror = [](void* ich, xmlErrorPtr e) { static_cast<Lauf*>(ich)->fehlerMerken(e); };
            return h;
        }();
        return &sax;
    }

    void fehlerMerken(const xmlError* e)
    {
        // Namespace errors are no reason to refuse a file: prefixes are read by their local names.
        if (fehler || e->level != XML_ERR_FATAL || e->domain == XML_FROM_NAMESPACE)
            return;
        XmlFehler f{e->line, e->int2, false};
        if (m_abschluss && m_ctxt && m_ctxt->input && m_ctxt->input->cur && m_ctxt->input->end) {
            // Told that nothing follows, the parser found something unfinished. The file breaks off there unless
            // markup is closed after that point: a bare "&" in the middle of a file also waits for the end.
            // A CDATA section left open takes the rest of the file, whatever it holds.
            const auto* rest = m_ctxt->input->cur;
            f.amEnde = m_ctxt->instate == XML_PARSER_CDATA_SECTION || rest >= m_ctxt->input->end
                || !std::memchr(rest, '>', std::size_t(m_ctxt->input->end - rest));
        }
        fehler = f;
    }

    Quelle& m_quelle;
    const Modus m_modus;
    Leser m_leser;
    std::optional<Schnellweg> m_schnell;
    bool m_erstesStueck = true;
    NamenSpeicher m_namen;
    xmlParserCtxtPtr m_ctxt = nullptr;
    bool m_quelleAmEnde = false;
    bool m_abschluss = false; // the parser has been told that the bytes end
    QByteArray m_umcodiert; // the current piece as UTF-8 (unless read as UTF-8)
    std::optional<QStringDecoder> m_decoder;
};

// Lines of the file, as the view shows them: a break at the very end gives a further, empty line.
int zeilenZaehlen(Quelle& quelle)
{
    quelle.vonVorn();
    int zeilen = 1;
    bool nachCr = false;
    for (QByteArrayView stueck = quelle.naechstes(); !stueck.isEmpty(); stueck = quelle.naechstes())
        for (const char c : stueck) {
            if (c == '\r' || (c == '\n' && !nachCr))
                ++zeilen;
            nachCr = c == '\r';
        }
    return zeilen;
}

void nachbereiten(SepaDokument& d)
{
    if (d.layout != SepaLayout::Zeilen)
        return;
    for (SepaNachricht& n : d.nachrichten) {
        beschneiden(n.anzahl);
        if (n.ersteller)
            beschneiden(*n.ersteller);
        for (SepaZahlungsblock& b : n.bloecke) {
            for (QString* wert : {&b.paymentInfoId, &b.ausfuehrung, &b.auftraggeber, &b.iban, &b.bic})
                beschneiden(*wert);
            if (b.kategorie)
                beschneiden(*b.kategorie);
        }
    }
}

SepaDokument dokumentLesen(Quelle& quelle, const QString& dateiName, SepaTransaktionsAbnehmer* abnehmer = nullptr,
                           SepaXmlLeser xmlLeser = SepaXmlLeser::Schnellweg)
{
    static const bool initialisiert = (xmlInitParser(), true);
    (void)initialisiert;

    // The declaration, and with it the encoding, stands at the very start.
    QByteArray anfang;
    for (QByteArrayView stueck = quelle.naechstes(); !stueck.isEmpty() && anfang.size() < 1024;
         stueck = quelle.naechstes())
        anfang += stueck;
    const QByteArray codierung = deklarierteCodierung(anfang);
    quelle.vonVorn();
    const bool alsUtf8 = codierung.isEmpty() || codierung == "utf-8" || codierung == "utf8";

    SepaDokument d;
    std::optional<Lauf> lauf;
    const bool alsWin1252 = codierung == "windows-1252" || codierung == "cp1252";
    // From the first byte again; whoever took transactions forgets them.
    const auto vonVorn = [&] {
        quelle.vonVorn();
        d = SepaDokument();
        if (abnehmer)
            abnehmer->vonVorn();
    };
    // Where the Schnellweg gives up, libxml2 reads the file again and decides.
    const auto lesen = [&](Modus modus) {
        lauf.emplace(quelle, modus, d, abnehmer, codierung, xmlLeser == SepaXmlLeser::Schnellweg);
        lauf->lesen();
        if (lauf->aufgegeben) {
            vonVorn();
            lauf.emplace(quelle, modus, d, abnehmer, codierung);
            lauf->lesen();
        }
    };
    const auto nochmalAlsWin1252 = [&] {
        vonVorn();
        lesen(Modus::Win1252);
    };
    lesen(alsUtf8 ? Modus::Utf8 : alsWin1252 ? Modus::Win1252 : Modus::Dekodiert);
    if (lauf->keinUtf8) {
        // Declared UTF-8, written in Windows-1252: what this program itself wrote when a field held an umlaut.
        nochmalAlsWin1252();
    } else if (lauf->abgebrochen()) {
        lauf->restLesen();
        if (alsUtf8 && !lauf->pruefung.utf8()) {
            // The whole file decides how it is read, not the part before an error.
            nochmalAlsWin1252();
        }
    }
    if (lauf->abgebrochen())
        lauf->restLesen();
    d.layout = lauf->pruefung.layout();

    // A container is read from the line after its hash algorithm; without that line it is no container
    // we know how to take apart, whatever the XML reader might find in it.
    if (d.layout == SepaLayout::Container && !lauf->pruefung.hashZeile())
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 ist eine Container-Datei ohne die Zeile \u201eHashAlgorithm\u201c; "
                           "ihr Inhalt wurde nicht gelesen.")
                .arg(dateiName));
    if (lauf->doctype)
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 enthält eine Dokumenttyp-Deklaration (DOCTYPE). Eine SEPA-Datei "
                           "braucht keine; da sie Inhalte nachladen oder vervielfachen kann, wird die Datei "
                           "nicht gelesen.")
                .arg(dateiName));
    if (lauf->kodierungUnbekannt)
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 ist in der Zeichencodierung \u201e%2\u201c geschrieben, die nicht "
                           "gelesen werden kann.")
                .arg(dateiName, wertFuerMeldung(QString::fromLatin1(codierung))));
    if (lauf->kodierungVerletzt)
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 enthält Bytes, die in ihrer Zeichencodierung \u201e%2\u201c nicht "
                           "vorkommen; sie wurde nicht gelesen.")
                .arg(dateiName, wertFuerMeldung(QString::fromLatin1(codierung))));
    if (const auto& f = lauf->fehler) {
        if (f->amEnde)
            throw VeldraFehler(
                QStringLiteral("Die Datei %1 ist unvollständig: sie endet in Zeile %2 mitten im XML-Dokument.")
                    .arg(dateiName)
                    .arg(zeilenZaehlen(quelle)));
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist keine gültige XML-Datei: Fehler in Zeile %2, Spalte %3.")
                               .arg(dateiName)
                               .arg(f->zeile)
                               .arg(f->spalte));
    }
    if (d.nachrichten.empty())
        throw VeldraFehler(
            QStringLiteral("Die Datei %1 enthält keinen SEPA-Überweisungsauftrag (CstmrCdtTrfInitn).").arg(dateiName));
    nachbereiten(d);
    return d;
}

} // namespace

bool istSepaDatei(QByteArrayView bytes)
{
    SepaVorpruefung p(false);
    SpeicherQuelle quelle(bytes);
    for (QByteArrayView stueck = quelle.naechstes(); !p.erkennungEntschieden(); stueck = quelle.naechstes()) {
        if (stueck.isEmpty())
            p.ende();
        p.weiter(stueck);
    }
    return p.istSepaDatei();
}

SepaLayout sepaLayout(QByteArrayView bytes)
{
    SepaVorpruefung p(false);
    p.weiter(bytes);
    p.ende();
    return p.layout();
}

SepaDokument sepaDokumentLesen(QByteArrayView bytes, const QString& dateiName, qsizetype stueck, SepaXmlLeser xmlLeser)
{
    SpeicherQuelle quelle(bytes, stueck);
    return dokumentLesen(quelle, dateiName, nullptr, xmlLeser);
}

namespace {

SepaDokument ausDatei(const QString& pfad, SepaTransaktionsAbnehmer* abnehmer)
{
    DateiQuelle quelle(pfad);
    SepaVorpruefung p(false);
    while (!p.erkennungEntschieden()) {
        const QByteArrayView stueck = quelle.naechstes();
        if (stueck.isEmpty())
            p.ende();
        p.weiter(stueck);
    }
    if (!p.istSepaDatei())
        throw VeldraFehler(pfad + kKeineSepaDatei);
    quelle.vonVorn();
    return dokumentLesen(quelle, pfad, abnehmer);
}

} // namespace

SepaDokument sepaDokumentAusDatei(const QString& pfad)
{
    return ausDatei(pfad, nullptr);
}

SepaDokument sepaDokumentAusDatei(const QString& pfad, SepaTransaktionsAbnehmer& abnehmer)
{
    return ausDatei(pfad, &abnehmer);
}
