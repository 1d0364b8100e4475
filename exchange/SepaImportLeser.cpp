#include "exchange/SepaImportLeser.h"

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
#include <string>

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

Tag tagVon(const char* name)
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
    const std::string_view n(name);
    if (n.size() >= bereiche.size())
        return Anderes;
    const auto [von, bis] = bereiche[n.size()];
    for (std::size_t i = von; i < bis; ++i)
        if (tabelle[i].name[0] == n[0] && tabelle[i].name == n)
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

    // attribute: libxml2's five pointers per attribute (local name, prefix, URI, value, end of value).
    void start(Tag tag, int anzahlAttribute = 0, const xmlChar** attribute = nullptr)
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
                for (int i = 0; i < anzahlAttribute; ++i) {
                    const xmlChar* const* a = attribute + 5 * i;
                    if (std::strcmp(reinterpret_cast<const char*>(a[0]), "Ccy") == 0)
                        tx().waehrung = waehrung(QByteArrayView(a[3], a[4] - a[3]));
                }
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
    Lauf(Quelle& quelle, Modus modus, SepaDokument& dokument, SepaTransaktionsAbnehmer* abnehmer,
         const QByteArray& codierung = {})
        : pruefung(modus == Modus::Utf8), m_quelle(quelle), m_modus(modus), m_leser(dokument, abnehmer)
    {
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

    // The reading ended before the last byte.
    bool abgebrochen() const { return fehler || doctype || kodierungUnbekannt || kodierungVerletzt; }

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
            case Modus::Utf8:
                if (!m_ctxt && stueck.startsWith("\xEF\xBB\xBF"))
                    schieben(stueck.sliced(3), false);
                else
                    schieben(stueck, false);
                break;
            case Modus::Win1252:
                m_umcodiert = ausWin1252(stueck).toUtf8();
                schieben(m_umcodiert, false);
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
                l->m_leser.start(l->m_namen.tag(name, l->m_ctxt ? l->m_ctxt->dict : nullptr), anzahlAttribute,
                                 attribute);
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

SepaDokument dokumentLesen(Quelle& quelle, const QString& dateiName, SepaTransaktionsAbnehmer* abnehmer = nullptr)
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
    lauf.emplace(quelle,
                 alsUtf8          ? Modus::Utf8
                     : alsWin1252 ? Modus::Win1252
                                  : Modus::Dekodiert,
                 d, abnehmer, codierung);
    // From the first byte again as Windows-1252; whoever took transactions forgets them.
    const auto nochmalAlsWin1252 = [&] {
        quelle.vonVorn();
        d = SepaDokument();
        if (abnehmer)
            abnehmer->vonVorn();
        lauf.emplace(quelle, Modus::Win1252, d, abnehmer);
        lauf->lesen();
    };
    lauf->lesen();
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

SepaDokument sepaDokumentLesen(QByteArrayView bytes, const QString& dateiName, qsizetype stueck)
{
    SpeicherQuelle quelle(bytes, stueck);
    return dokumentLesen(quelle, dateiName);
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
