#include "exchange/SepaImportLeser.h"

#include <algorithm>
#include <string_view>

#include "exchange/SchnellerXmlLeser.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QXmlStreamReader>
#include <array>
#include <cstring>

namespace {

// The first line of the bytes (up to CR or LF) and where the next one starts; -1 past the last line.
QByteArrayView zeileAb(QByteArrayView bytes, qsizetype anfang, qsizetype& naechste)
{
    const std::size_t rest = std::size_t(bytes.size() - anfang);
    if (rest == 0) {
        naechste = -1;
        return {};
    }
    const char* const start = bytes.data() + anfang;
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', rest));
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', cr ? std::size_t(cr - start) : rest));
    const char* ende = lf ? lf : cr;
    if (!ende) {
        naechste = -1;
        return bytes.sliced(anfang);
    }
    naechste = ende - bytes.data() + 1;
    if (*ende == '\r' && naechste < bytes.size() && bytes[naechste] == '\n')
        ++naechste;
    return QByteArrayView(start, ende - start);
}

// Whether the line holds the (upper-case ASCII) pattern once its letters are upper-cased. Upper-casing the ASCII
// letters is enough: no other Windows-1252 letter upper-cases into ASCII. No copy: the line may be 40 MB.
bool enthaeltGross(QByteArrayView zeile, QByteArrayView muster)
{
    const auto gross = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const qsizetype n = zeile.size() - muster.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (gross(zeile[i]) != muster[0])
            continue;
        qsizetype k = 1;
        while (k < muster.size() && gross(zeile[i + k]) == muster[k])
            ++k;
        if (k == muster.size())
            return true;
    }
    return false;
}

enum Tag : unsigned char {
    Anderes, GrpHdr, InitgPty, Nm, NbOfTxs, CtrlSum, PmtInf, PmtInfId, PmtTpInf, CtgyPurp, Cd, ReqdExctnDt,
    Dbtr, DbtrAcct, Id, IBAN, DbtrAgt, FinInstnId, BIC, CdtTrfTxInf, Amt, InstdAmt, CdtrAgt, Cdtr, CdtrAcct,
    Purp, RmtInf, Ustrd, CstmrCdtTrfInitn
};

Tag tagVon(QStringView n)
{
    struct Eintrag { QStringView name; Tag tag; };
    static constexpr std::array<Eintrag, 28> tabelle{{
        {u"GrpHdr", GrpHdr}, {u"InitgPty", InitgPty}, {u"Nm", Nm}, {u"NbOfTxs", NbOfTxs}, {u"CtrlSum", CtrlSum},
        {u"PmtInf", PmtInf}, {u"PmtInfId", PmtInfId}, {u"PmtTpInf", PmtTpInf}, {u"CtgyPurp", CtgyPurp},
        {u"Cd", Cd}, {u"ReqdExctnDt", ReqdExctnDt}, {u"Dbtr", Dbtr}, {u"DbtrAcct", DbtrAcct}, {u"Id", Id},
        {u"IBAN", IBAN}, {u"DbtrAgt", DbtrAgt}, {u"FinInstnId", FinInstnId}, {u"BIC", BIC},
        {u"CdtTrfTxInf", CdtTrfTxInf}, {u"Amt", Amt}, {u"InstdAmt", InstdAmt}, {u"CdtrAgt", CdtrAgt},
        {u"Cdtr", Cdtr}, {u"CdtrAcct", CdtrAcct}, {u"Purp", Purp}, {u"RmtInf", RmtInf}, {u"Ustrd", Ustrd},
        {u"CstmrCdtTrfInitn", CstmrCdtTrfInitn},
    }};
    for (const Eintrag& e : tabelle)
        if (e.name == n)
            return e.tag;
    return Anderes;
}

// Blanks and control characters at both ends, as the line layout's header values were always trimmed.
QString beschnitten(const QString& text)
{
    qsizetype a = 0, e = text.size();
    while (a < e && text[a].unicode() <= u' ')
        ++a;
    while (e > a && text[e - 1].unicode() <= u' ')
        --e;
    return a == 0 && e == text.size() ? text : text.sliced(a, e - a);
}

// The encoding named in the XML declaration of the first line, lower-cased; empty when none is named.
QByteArray deklarierteCodierung(QByteArrayView bytes)
{
    qsizetype naechste;
    const QByteArray zeile = zeileAb(bytes, 0, naechste).toByteArray();
    const qsizetype ende = zeile.indexOf("?>");
    const QByteArray deklaration = ende >= 0 ? zeile.left(ende) : zeile;
    const qsizetype pos = deklaration.indexOf("encoding");
    if (pos < 0)
        return {};
    qsizetype i = pos + 8;
    while (i < deklaration.size() && (deklaration[i] == ' ' || deklaration[i] == '='))
        ++i;
    if (i >= deklaration.size() || (deklaration[i] != '"' && deklaration[i] != '\''))
        return {};
    const qsizetype zu = deklaration.indexOf(deklaration[i], i + 1);
    return zu < 0 ? QByteArray() : deklaration.mid(i + 1, zu - i - 1).toLower();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool gueltigesUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const ende = p + bytes.size();
    while (p < ende) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int folge;
        unsigned char min = 0x80, max = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            folge = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            folge = 2;
            if (c == 0xE0)
                min = 0xA0;
            else if (c == 0xED)
                max = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            folge = 3;
            if (c == 0xF0)
                min = 0x90;
            else if (c == 0xF4)
                max = 0x8F;
        } else
            return false;
        if (ende - p <= folge || p[1] < min || p[1] > max)
            return false;
        for (int i = 2; i <= folge; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += folge + 1;
    }
    return true;
}

class Leser {
public:
    explicit Leser(SepaDokument& d) : m_d(d) {}

    // False when the file holds no credit-transfer message. R: QXmlStreamReader or SchnellerXmlLeser.
    template <typename R> bool lesen(R& r)
    {
        r.setNamespaceProcessing(false);
        while (!r.atEnd()) {
            const QXmlStreamReader::TokenType t = r.readNext();
            if (t == QXmlStreamReader::StartElement)
                start(r);
            else if (t == QXmlStreamReader::EndElement)
                ende();
        }
        return m_stufe != Stufe::Davor;
    }

private:
    // Each value is taken from its first occurrence: in the document, in its payment block or in its transaction.
    enum Feld : unsigned {
        TxBetrag, TxBic, TxName, TxIban, TxCode, TxZweck,
        BlockPid, BlockSumme, BlockKategorie, BlockDatum, BlockName, BlockIban, BlockBic,
        KopfErsteller, KopfAnzahl, KopfSumme,
        KeinFeld
    };
    static constexpr unsigned kTxFelder = (1u << BlockPid) - 1;
    static constexpr unsigned kBlockFelder = ((1u << KopfErsteller) - 1) & ~kTxFelder;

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

    template <typename R> void start(R& r)
    {
        // The local name, so that a prefixed document ("ns2:Document") reads the same.
        QStringView name = r.name();
        if (const qsizetype doppelpunkt = name.indexOf(u':'); doppelpunkt >= 0)
            name = name.sliced(doppelpunkt + 1);
        if (m_stufe == Stufe::Davor) {
            if (name == u"CstmrCdtTrfInitn")
                m_stufe = Stufe::Drin;
            return;
        }
        // Below the first message only the depth is followed, and no path is deeper than the array.
        if (m_stufe == Stufe::Danach || m_aussen > 0 || m_tiefe >= qsizetype(m_pfad.size())) {
            ++m_aussen;
            return;
        }
        m_pfad[std::size_t(m_tiefe++)] = tagVon(name);
        if (pfad({PmtInf}))
            neuerBlock();
        else if (pfad({PmtInf, CdtTrfTxInf})) {
            m_d.transaktionen.emplace_back();
            m_gelesen &= ~kTxFelder;
        } else if (const Feld f = feld(); f != KeinFeld)
            wertLesen(r, f);
    }

    Feld feld() const
    {
        if (m_tiefe < 2)
            return KeinFeld;
        if (m_pfad[0] == GrpHdr) {
            if (pfad({GrpHdr, InitgPty, Nm}))
                return KopfErsteller;
            if (pfad({GrpHdr, NbOfTxs}))
                return KopfAnzahl;
            if (pfad({GrpHdr, CtrlSum}))
                return KopfSumme;
            return KeinFeld;
        }
        if (m_pfad[0] != PmtInf)
            return KeinFeld;
        if (m_pfad[1] == CdtTrfTxInf) {
            if (pfad({PmtInf, CdtTrfTxInf, Amt, InstdAmt}))
                return TxBetrag;
            if (pfad({PmtInf, CdtTrfTxInf, CdtrAgt, FinInstnId, BIC}))
                return TxBic;
            if (pfad({PmtInf, CdtTrfTxInf, Cdtr, Nm}))
                return TxName;
            if (pfad({PmtInf, CdtTrfTxInf, CdtrAcct, Id, IBAN}))
                return TxIban;
            if (pfad({PmtInf, CdtTrfTxInf, Purp, Cd}))
                return TxCode;
            if (pfad({PmtInf, CdtTrfTxInf, RmtInf, Ustrd}))
                return TxZweck;
            return KeinFeld;
        }
        if (pfad({PmtInf, PmtInfId}))
            return BlockPid;
        if (pfad({PmtInf, CtrlSum}))
            return BlockSumme;
        if (pfad({PmtInf, PmtTpInf, CtgyPurp, Cd}))
            return BlockKategorie;
        if (pfad({PmtInf, ReqdExctnDt}))
            return BlockDatum;
        if (pfad({PmtInf, Dbtr, Nm}))
            return BlockName;
        if (pfad({PmtInf, DbtrAcct, Id, IBAN}))
            return BlockIban;
        if (pfad({PmtInf, DbtrAgt, FinInstnId, BIC}))
            return BlockBic;
        return KeinFeld;
    }

    template <typename R> void wertLesen(R& r, Feld f)
    {
        // Text of child elements counts too: a stray element inside a value is no reason to refuse the file.
        QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        --m_tiefe; // readElementText has consumed the end tag
        if (r.hasError() || (m_gelesen & (1u << f)))
            return;
        m_gelesen |= 1u << f;
        SepaTransaktion& t = m_d.transaktionen.empty() ? m_leer : m_d.transaktionen.back();
        switch (f) {
        case TxBetrag: t.betrag = std::move(text); break;
        case TxBic: t.bic = std::move(text); break;
        case TxName: t.name = std::move(text); break;
        case TxIban: t.iban = std::move(text); break;
        case TxCode: t.code = std::move(text); break;
        case TxZweck: t.zweck = std::move(text); break;
        case BlockPid: m_d.paymentInfoId = std::move(text); break;
        case BlockSumme: m_blockSumme = std::move(text); break;
        case BlockKategorie: m_d.kategorie = std::move(text); break;
        case BlockDatum: m_d.ausfuehrung = std::move(text); break;
        case BlockName: m_d.auftraggeber = std::move(text); break;
        case BlockIban: m_d.iban = std::move(text); break;
        case BlockBic: m_d.bic = std::move(text); break;
        case KopfErsteller: m_d.ersteller = std::move(text); break;
        case KopfAnzahl: m_d.anzahl = std::move(text); break;
        case KopfSumme: m_d.kopfKontrollsumme = std::move(text); break;
        case KeinFeld: break;
        }
    }

    void neuerBlock()
    {
        ++m_d.zahlungsbloecke;
        // The originator fields follow the last block: no value of an earlier block may stay beside its values.
        m_d.paymentInfoId.clear();
        m_d.kategorie.reset();
        m_d.ausfuehrung.clear();
        m_d.auftraggeber.clear();
        m_d.iban.clear();
        m_d.bic.clear();
        m_blockSumme.reset();
        m_gelesen &= ~(kBlockFelder | kTxFelder);
    }

    void blockAbschliessen()
    {
        if (m_blockSumme)
            m_d.blockKontrollsummen.append(*m_blockSumme);
        else
            m_d.jederBlockMitSumme = false;
    }

    void ende()
    {
        if (m_stufe != Stufe::Drin)
            return;
        if (m_aussen > 0) {
            --m_aussen;
            return;
        }
        if (m_tiefe == 0) {
            m_stufe = Stufe::Danach;
            return;
        }
        if (pfad({PmtInf}))
            blockAbschliessen();
        --m_tiefe;
    }

    enum class Stufe { Davor, Drin, Danach };
    SepaDokument& m_d;
    Stufe m_stufe = Stufe::Davor;
    std::array<Tag, 8> m_pfad{};
    qsizetype m_tiefe = 0;  // path length below CstmrCdtTrfInitn
    qsizetype m_aussen = 0; // depth below an element the import does not follow
    std::optional<QString> m_blockSumme;
    unsigned m_gelesen = 0;
    SepaTransaktion m_leer;
};

} // namespace

bool istSepaDatei(QByteArrayView bytes)
{
    qsizetype naechste;
    return enthaeltGross(zeileAb(bytes, 0, naechste), "<?XML VERSION=");
}

SepaLayout sepaLayout(QByteArrayView bytes)
{
    qsizetype naechste;
    zeileAb(bytes, 0, naechste);
    if (naechste < 0)
        return SepaLayout::EineZeile;
    // The first five lines, the declaration's line among them.
    qsizetype anfang = 0;
    for (int i = 0; i < 5 && anfang >= 0; ++i) {
        const QByteArrayView zeile = zeileAb(bytes, anfang, naechste);
        if (enthaeltGross(zeile, "CONTAINER"))
            return SepaLayout::Container;
        anfang = naechste;
    }
    return SepaLayout::Zeilen;
}

namespace {

SepaDokument nachbereitet(SepaDokument d)
{
    if (d.layout == SepaLayout::Zeilen) {
        for (QString* wert : {&d.paymentInfoId, &d.ausfuehrung, &d.auftraggeber, &d.iban, &d.bic, &d.anzahl})
            *wert = beschnitten(*wert);
        if (d.ersteller)
            *d.ersteller = beschnitten(*d.ersteller);
        if (d.kategorie)
            *d.kategorie = beschnitten(*d.kategorie);
    }
    return d;
}

} // namespace

SepaDokument sepaDokumentLesen(QByteArrayView bytes, const QString& dateiName, bool schnell)
{
    SepaDokument d;
    d.layout = sepaLayout(bytes);
    if (d.layout == SepaLayout::Container) {
        // A container is read from the line after its hash algorithm; without that line it is no container
        // we know how to take apart, whatever the XML reader might find in it.
        static constexpr std::string_view kHash = "HASHALGORITHM";
        const auto treffer = std::search(bytes.begin(), bytes.end(), kHash.begin(), kHash.end(), [](char a, char b) {
            return (a >= 'a' && a <= 'z' ? char(a - 32) : a) == b;
        });
        if (treffer == bytes.end())
            throw VeldraFehler(QStringLiteral("Die Datei %1 ist eine Container-Datei ohne die Zeile \u201eHashAlgorithm\u201c; "
                                              "ihr Inhalt wurde nicht gelesen.").arg(dateiName));
    }

    const QByteArray codierung = deklarierteCodierung(bytes);
    const bool alsUtf8 = codierung.isEmpty() || codierung == "utf-8" || codierung == "utf8";
    const bool utf8 = alsUtf8 && gueltigesUtf8(bytes);
    if (alsUtf8 && schnell) {
        // The quick reader first; whatever it does not take on, the full reader reads again from the start.
        try {
            SepaDokument schnell = d;
            SchnellerXmlLeser leser(bytes, utf8);
            if (Leser(schnell).lesen(leser))
                return nachbereitet(std::move(schnell));
        } catch (const SchnellerXmlLeser::Unsicher&) {
        }
    }

    // Given as text, the reader leaves the declaration's encoding aside.
    QXmlStreamReader r = alsUtf8 && !utf8
        // Declared UTF-8, written in Windows-1252: what this program itself wrote when a field held an umlaut.
        ? QXmlStreamReader(ausWin1252(bytes))
        : QXmlStreamReader(QByteArray::fromRawData(bytes.data(), bytes.size()));
    const bool gefunden = Leser(d).lesen(r);

    if (r.hasError()) {
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            throw VeldraFehler(QStringLiteral("Die Datei %1 ist unvollständig: sie endet in Zeile %2 mitten im XML-Dokument.")
                                   .arg(dateiName).arg(r.lineNumber()));
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist keine gültige XML-Datei: Fehler in Zeile %2, Spalte %3.")
                               .arg(dateiName).arg(r.lineNumber()).arg(r.columnNumber()));
    }
    if (!gefunden)
        throw VeldraFehler(QStringLiteral("Die Datei %1 enthält keinen SEPA-Überweisungsauftrag (CstmrCdtTrfInitn).").arg(dateiName));

    return nachbereitet(std::move(d));
}
