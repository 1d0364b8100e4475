/*
 * Reads the first worksheet of a BIFF8 workbook, columns A to G, into a MappenBlatt. The bytes
 * pass through three layers. Verbund follows the compound document's sector chains to extract a
 * named stream. Saetze walks the Workbook stream record by record. Teile joins strings that run on
 * into CONTINUE records. globaleLesen must come first: the sheet's cells need its date system,
 * number formats, cell styles, shared strings and the offset of the first worksheet. Blatt then
 * turns each cell record into text, number, date, truth value or error. Damage is reported through
 * beschaedigt with a reason.
 */
#include "exchange/XlsLeser.h"

#include "exchange/MappenRohdaten.h"
#include "platform/VeldraFehler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <optional>

namespace {

// The eight bytes istVerbunddokument requires at the very start of the file.
constexpr char kKennung[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Chain links at or above this value end a chain in kette, miniKette and the DIFAT loop, and
// sector() refuses them as sector numbers.
constexpr quint32 kKettenEnde = 0xFFFFFFFE;

using Mappe::beschaedigt;
using Mappe::kennwortGeschuetzt;
using Mappe::u16;
using Mappe::u32;

// The BIFF8 records the reader takes, by the names the file format gives them.
namespace satz {
constexpr quint32 kBof = 0x0809; // the start of the globals and of each sheet
constexpr quint32 kEof = 0x000A;
constexpr quint32 kFilePass = 0x002F; // the workbook is encrypted
constexpr quint32 kDate1904 = 0x0022;
constexpr quint32 kFormat = 0x041E; // a number format's code
constexpr quint32 kXf = 0x00E0; // a cell style, with its number format
constexpr quint32 kBoundSheet = 0x0085; // a sheet: where its records start, its kind
constexpr quint32 kSst = 0x00FC; // the shared strings
constexpr quint32 kContinue = 0x003C; // the rest of a record longer than 8224 bytes
constexpr quint32 kLabelSst = 0x00FD; // a cell holding a shared string
constexpr quint32 kLabel = 0x0204;
constexpr quint32 kRString = 0x00D6;
constexpr quint32 kNumber = 0x0203;
constexpr quint32 kRk = 0x027E;
constexpr quint32 kMulRk = 0x00BD;
constexpr quint32 kBoolErr = 0x0205;
constexpr quint32 kFormula = 0x0006;
constexpr quint32 kString = 0x0207; // the text result of the formula before it
constexpr quint32 kMergedCells = 0x00E5;
} // namespace satz

// The version a BOF record names for Excel 97 and later.
constexpr quint32 kBiff8 = 0x0600;

// The streams of a compound document, as far as the workbook needs them.
class Verbund {
public:
    // Keeps a pointer into bytes and a reference to dateiName, so both must outlive the object.
    // Everything else is copied into the members while the constructor runs.
    Verbund(QByteArrayView bytes, const QString& dateiName)
        : m_d(reinterpret_cast<const uchar*>(bytes.data())), m_n(quint64(bytes.size())), m_name(dateiName)
    {
        // Every fixed offset read below lies within the first 512 bytes; the last FAT slot read
        // from the header, 0x4C + 4·108, ends exactly at 512.
        if (m_n < 512)
            beschaedigt(m_name, QStringLiteral("zu kurz"));
        const quint32 shift = u16(m_d + 0x1E);
        if (shift != 9 && shift != 12)
            beschaedigt(m_name, QStringLiteral("ungültige Sektorgröße"));
        // Only 512- and 4096-byte sectors pass. The mini-sector shift is capped at 12, so a mini
        // sector is at most 4096 bytes.
        m_sektor = quint64(1) << shift;
        m_miniSektor = quint64(1) << std::min<quint32>(u16(m_d + 0x20), 12);
        m_miniGrenze = u32(m_d + 0x38);
        // Example: a file of 1,000,000 bytes with 512-byte sectors gives 1954, and no valid chain
        // can visit more sectors than that.
        const quint64 sektoren = (m_n + m_sektor - 1) / m_sektor; // an upper bound for every chain
        m_sektoren = sektoren;

        // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
        std::vector<quint32> fatSektoren;
        const quint32 fatAnzahl = u32(m_d + 0x2C);
        // The header holds up to 109 FAT sector numbers. The remaining ones come from the DIFAT
        // chain, each of whose sectors holds m_sektor/4 - 1 numbers (127 with 512-byte sectors)
        // and the next link in its last slot.
        for (int i = 0; i < 109 && fatSektoren.size() < fatAnzahl; ++i)
            fatSektoren.push_back(u32(m_d + 0x4C + 4 * i));
        quint32 difat = u32(m_d + 0x44);
        for (quint64 schritte = 0; fatSektoren.size() < fatAnzahl && difat < kKettenEnde; ++schritte) {
            // A DIFAT chain with more steps than the file has sectors must repeat a sector.
            if (schritte > sektoren)
                beschaedigt(m_name, QStringLiteral("Sektorkette im Kreis"));
            const uchar* s = sektor(difat);
            const quint64 proSektor = m_sektor / 4 - 1;
            for (quint64 i = 0; i < proSektor && fatSektoren.size() < fatAnzahl; ++i)
                fatSektoren.push_back(u32(s + 4 * i));
            difat = u32(s + 4 * proSektor);
        }
        // A FAT cannot have more sectors than the whole file.
        if (fatSektoren.size() < fatAnzahl || quint64(fatAnzahl) > sektoren)
            beschaedigt(m_name, QStringLiteral("Zuordnungstabelle unvollständig"));
        for (quint32 f : fatSektoren) {
            const uchar* s = sektor(f);
            for (quint64 i = 0; i < m_sektor / 4; ++i)
                m_fat.push_back(u32(s + 4 * i));
        }
        // The maximum size reads the directory to its chain end. Entries are 128 bytes long, and
        // the first one's fields at 116 and 120 give the mini stream's start and size.
        m_verzeichnis = kette(u32(m_d + 0x30), std::numeric_limits<quint64>::max());
        if (m_verzeichnis.size() < 128)
            beschaedigt(m_name, QStringLiteral("kein Verzeichnis"));
        const uchar* wurzel = reinterpret_cast<const uchar*>(m_verzeichnis.constData());
        m_miniStrom = kette(u32(wurzel + 116), u32(wurzel + 120));
        m_miniFat = kette(u32(m_d + 0x3C), std::numeric_limits<quint64>::max());
    }

    // The stream of that name, or empty optional.
    std::optional<QByteArray> strom(QStringView gesucht) const
    {
        const auto* d = reinterpret_cast<const uchar*>(m_verzeichnis.constData());
        // Scans every 128-byte entry and takes only those whose byte 66 is 2. The first name that
        // matches wins.
        for (qsizetype e = 0; e + 128 <= m_verzeichnis.size(); e += 128) {
            const uchar* eintrag = d + e;
            // The name length is in bytes, includes the closing zero and is capped at 64.
            // "Workbook" is stored with length 18, so i runs from 0 to 14 and reads 8 characters.
            const quint32 laenge = std::min<quint32>(u16(eintrag + 64), 64);
            if (eintrag[66] != 2 || laenge < 2)
                continue;
            QString name;
            for (quint32 i = 0; i + 2 < laenge; i += 2) // the length counts the closing zero
                name += QChar(char16_t(u16(eintrag + i)));
            if (name.compare(gesucht, Qt::CaseInsensitive) != 0)
                continue;
            const quint64 groesse = u32(eintrag + 120);
            // A stream this large is handed to Mappe::zuGross before any sector of it is read.
            if (groesse > quint64(kGroessterMappenTeil))
                Mappe::zuGross(m_name);
            const quint32 start = u32(eintrag + 116);
            // Streams smaller than the header's limit live in the mini stream and use the mini
            // FAT.
            if (groesse < m_miniGrenze)
                return miniKette(start, groesse);
            return kette(start, groesse);
        }
        return std::nullopt;
    }

private:
    const uchar* sektor(quint32 nummer) const
    {
        // Sector n begins one sector length after the header block: with 512-byte sectors, sector
        // 3 starts at byte 2048. A sector that would reach past the end of the file is refused.
        const quint64 anfang = (quint64(nummer) + 1) * m_sektor;
        if (nummer >= kKettenEnde || anfang + m_sektor > m_n)
            beschaedigt(m_name, QStringLiteral("Sektor außerhalb der Datei, die Datei ist vielleicht abgeschnitten"));
        return m_d + anfang;
    }

    QByteArray kette(quint32 start, quint64 groesse) const
    {
        QByteArray daten;
        quint64 schritte = 0;
        // The next link comes from m_fat. The loop stops at a chain end or once enough bytes are
        // collected.
        for (quint32 s = start; s < kKettenEnde && quint64(daten.size()) < groesse; s = m_fat[s]) {
            // A chain longer than the file has sectors runs in a circle: stopped before it fills the memory.
            if (s >= m_fat.size() || ++schritte > m_sektoren)
                beschaedigt(m_name, QStringLiteral("ungültige Sektorkette"));
            daten.append(reinterpret_cast<const char*>(sektor(s)), qsizetype(m_sektor));
        }
        // With a known size, too few bytes means the stream was cut off. Otherwise the padded last
        // sector is trimmed: a 1000-byte stream in 512-byte sectors reads 1024 bytes and keeps
        // 1000.
        if (groesse != std::numeric_limits<quint64>::max()) {
            if (quint64(daten.size()) < groesse)
                beschaedigt(m_name, QStringLiteral("Datenstrom abgeschnitten"));
            daten.truncate(qsizetype(groesse));
        }
        return daten;
    }

    QByteArray miniKette(quint32 start, quint64 groesse) const
    {
        QByteArray daten;
        const auto* fat = reinterpret_cast<const uchar*>(m_miniFat.constData());
        const quint64 eintraege = quint64(m_miniFat.size()) / 4;
        quint64 schritte = 0;
        // The mini FAT is used as raw bytes, four per entry. The step count is bounded by the
        // number of entries, which stops a chain that runs in a circle.
        for (quint32 s = start; s < kKettenEnde && quint64(daten.size()) < groesse; s = u32(fat + 4 * quint64(s))) {
            const quint64 anfang = quint64(s) * m_miniSektor;
            if (s >= eintraege || ++schritte > eintraege || anfang + m_miniSektor > quint64(m_miniStrom.size()))
                beschaedigt(m_name, QStringLiteral("ungültige Sektorkette"));
            daten.append(m_miniStrom.constData() + anfang, qsizetype(m_miniSektor));
        }
        if (quint64(daten.size()) < groesse)
            beschaedigt(m_name, QStringLiteral("Datenstrom abgeschnitten"));
        daten.truncate(qsizetype(groesse));
        return daten;
    }

    const uchar* m_d;
    quint64 m_n;
    const QString& m_name;
    // These defaults are overwritten in the constructor. m_sektoren is the upper bound on the
    // length of every chain.
    quint64 m_sektor = 512, m_miniSektor = 64, m_miniGrenze = 4096, m_sektoren = 0;
    std::vector<quint32> m_fat;
    QByteArray m_verzeichnis, m_miniStrom, m_miniFat;
};

// Points into the stream, so a record is valid only as long as that QByteArray lives.
struct Satz {
    quint32 typ = 0;
    const uchar* daten = nullptr;
    quint32 laenge = 0;
};

// The records of the workbook stream, one after the other.
class Saetze {
public:
    Saetze(const QByteArray& strom, quint64 anfang)
        : m_d(reinterpret_cast<const uchar*>(strom.constData())), m_n(quint64(strom.size())), m_p(anfang)
    { }
    // A record is a 2-byte type, a 2-byte length and its data. A record that runs past the end
    // ends the iteration and leaves the position unchanged.
    bool naechster(Satz& s)
    {
        if (m_p + 4 > m_n)
            return false;
        s.typ = u16(m_d + m_p);
        s.laenge = u16(m_d + m_p + 2);
        if (m_p + 4 + s.laenge > m_n)
            return false;
        s.daten = m_d + m_p + 4;
        m_p += 4 + s.laenge;
        return true;
    }
    // The record that follows, without moving on.
    bool folgender(Satz& s) const
    {
        // Reading from a copy looks ahead without moving this cursor.
        Saetze kopie = *this;
        return kopie.naechster(s);
    }

private:
    const uchar* m_d;
    quint64 m_n, m_p;
};

// A string that may run on into CONTINUE records: each one starts again with the byte that says whether
// the characters are one or two bytes wide. Reading past the last part marks the string as cut short
// (abgeschnitten); from then on every read gives nothing, and the caller asks once at the end.
class Teile {
public:
    void anhaengen(const uchar* d, quint32 n) { m_teile.push_back({d, n}); }
    bool abgeschnitten() const { return m_abgeschnitten; }
    // After the last part, byte() gives 0 and marks the string as cut short.
    quint32 byte()
    {
        weiter();
        if (!vorhanden())
            return 0;
        return m_teile[m_t].first[m_p++];
    }
    quint32 wort()
    {
        const quint32 a = byte();
        // Little-endian: the bytes 0x34 0x12 give 0x1234.
        return a | byte() << 8;
    }
    quint32 doppelwort()
    {
        const quint32 a = wort();
        return a | wort() << 16;
    }
    void ueberspringen(quint64 n)
    {
        while (n > 0) {
            weiter();
            if (!vorhanden())
                return;
            const quint64 hier = std::min<quint64>(n, m_teile[m_t].second - m_p);
            m_p += quint32(hier);
            n -= hier;
        }
    }
    // When a part runs out mid-string, the next part's first byte sets the width for the rest.
    // Example: 10 one-byte characters with 6 in the SST record, then a CONTINUE starting with
    // 0x01, gives 4 more characters read two bytes each.
    QString zeichen(quint32 anzahl, bool breit)
    {
        QString text;
        text.reserve(anzahl);
        while (quint32(text.size()) < anzahl) {
            if (!vorhanden())
                return text;
            if (m_p >= m_teile[m_t].second) {
                ++m_t;
                m_p = 0;
                if (!vorhanden())
                    return text;
                breit = m_teile[m_t].first[m_p++] & 1;
                continue;
            }
            if (breit) {
                // A two-byte character split between parts cannot be read, so the string is marked
                // as cut short.
                if (m_p + 2 > m_teile[m_t].second) {
                    m_abgeschnitten = true;
                    return text;
                }
                text += QChar(char16_t(u16(m_teile[m_t].first + m_p)));
                m_p += 2;
            } else {
                text += QChar(char16_t(m_teile[m_t].first[m_p++]));
            }
        }
        return text;
    }
    // The layout is a character count, then flags. Flag bit 8 adds a run count, whose 4-byte runs
    // follow the text; flag bit 4 adds a byte count of extension data. Both are skipped, so the
    // next string starts right after them.
    QString unicodeText() // XLUnicodeRichExtendedString
    {
        const quint32 anzahl = wort();
        const quint32 flags = byte();
        const quint32 laeufe = (flags & 8) ? wort() : 0;
        const quint32 erweitert = (flags & 4) ? doppelwort() : 0;
        QString text = zeichen(anzahl, flags & 1);
        ueberspringen(4ull * laeufe + erweitert);
        return text;
    }

private:
    void weiter()
    {
        // Skips exhausted parts without reading a width byte; fixed fields such as counts use this
        // path.
        while (!ende() && m_p >= m_teile[m_t].second) {
            ++m_t;
            m_p = 0;
        }
    }
    bool ende() const { return m_t >= m_teile.size(); }
    // Whether a part is left to read from; marks the string as cut short when none is, or when it already was.
    bool vorhanden()
    {
        // Once cut short, a Teile stays so, and every later read gives nothing.
        if (ende())
            m_abgeschnitten = true;
        return !m_abgeschnitten;
    }
    std::vector<std::pair<const uchar*, quint32>> m_teile;
    std::size_t m_t = 0;
    quint32 m_p = 0;
    bool m_abgeschnitten = false;
};

// Gives an empty string when the record is too short for the count it states.
QString textAus(const uchar* d, quint32 n) // XLUnicodeString within one record
{
    Teile t;
    t.anhaengen(d, n);
    const quint32 anzahl = t.wort();
    const quint32 flags = t.byte();
    const QString text = t.zeichen(anzahl, flags & 1);
    return t.abgeschnitten() ? QString() : text;
}

// If bit 1 is set, the upper 30 bits are a signed integer; otherwise they are the top 30 bits of a
// double whose lower bits are zero. Bit 0 then divides by 100. Example: 0x192 gives 100, and 0x193
// gives 1.
double rkWert(quint32 rk)
{
    double wert;
    if (rk & 2) {
        wert = double(std::int32_t(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        wert = std::bit_cast<double>(bits);
    }
    return (rk & 1) ? wert / 100 : wert;
}

// Assembles the little-endian bytes into a double, whatever the host's byte order.
double doppelt(const uchar* p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

QString fehlerWert(quint32 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    // Unknown codes show as '#' followed by the decimal code: 0x03 gives "#3".
    default: return QStringLiteral("#%1").arg(code);
    }
}

// The workbook stream of a compound document. Refuses a password-protected workbook, the Excel 5.0/95 format
// and a document without a workbook.
QByteArray workbookStrom(QByteArrayView bytes, const QString& dateiName)
{
    // The compound-document signature is checked before Verbund reads any header field.
    if (!istVerbunddokument(bytes))
        beschaedigt(dateiName, QStringLiteral("kein Excel-Format"));
    const Verbund verbund(bytes, dateiName);
    // An .xlsx protected by a password travels encrypted inside a compound document.
    if (verbund.strom(u"EncryptedPackage"))
        kennwortGeschuetzt(dateiName);
    // The stream is looked for as "Workbook" first; when it is missing, a "Book" stream tells the
    // older format apart from a document that has neither.
    auto strom = verbund.strom(u"Workbook");
    if (!strom) {
        if (verbund.strom(u"Book"))
            throw VeldraFehler(QStringLiteral("Die Datei %1 ist im Format von Excel 5.0/95. Bitte in einem "
                                              "Tabellenprogramm als .xlsx speichern und diese Datei öffnen.")
                                   .arg(dateiName));
        beschaedigt(dateiName, QStringLiteral("keine Arbeitsmappe"));
    }
    // strom is a local optional, so its contents can be moved out.
    return std::move(*strom);
}

// What the workbook globals tell about the cells of a sheet.
struct Globale {
    bool datum1904 = false;
    std::map<quint32, QString> formatCodes;
    std::vector<quint32> stilFormate; // the number format of each cell style
    std::vector<QString> texte; // the shared strings
    std::optional<quint64> blattAnfang;

    // A style index with no XF record counts as no date. A format number without a FORMAT record
    // is judged with an empty code.
    bool istDatum(quint32 stil) const
    {
        if (stil >= stilFormate.size())
            return false;
        const quint32 format = stilFormate[stil];
        const auto code = formatCodes.find(format);
        return Mappe::istDatumsFormat(int(format), code == formatCodes.end() ? QString() : code->second);
    }
};

// The shared strings of an SST record and the CONTINUE records after it.
void texttabelleLesen(const Satz& sst, Saetze& saetze, std::vector<QString>& texte, Mappe::Speicher& speicher,
                      const QString& dateiName)
{
    // The SST and all CONTINUE records directly after it are consumed from the same cursor, so
    // globaleLesen does not see them again.
    Teile teile;
    teile.anhaengen(sst.daten, sst.laenge);
    Satz fortsetzung;
    while (saetze.folgender(fortsetzung) && fortsetzung.typ == satz::kContinue) {
        saetze.naechster(fortsetzung);
        teile.anhaengen(fortsetzung.daten, fortsetzung.laenge);
    }
    // The first count is skipped; the second is the number of unique strings read below.
    teile.ueberspringen(4);
    const quint32 anzahl = teile.doppelwort();
    if (teile.abgeschnitten())
        beschaedigt(dateiName, QStringLiteral("Texttabelle unvollständig"));
    // The count is only a claim; the texts are charged as they come.
    texte.reserve(std::min<quint32>(anzahl, 1u << 16));
    // Each text is charged to speicher as it is read, so a large false count fails on memory use
    // rather than by allocating ahead.
    for (quint32 i = 0; i < anzahl; ++i) {
        QString text = teile.unicodeText();
        if (teile.abgeschnitten())
            beschaedigt(dateiName, QStringLiteral("Texttabelle unvollständig"));
        texte.push_back(std::move(text));
        speicher.text(texte.back());
    }
}

// The workbook globals, from the BOF record to their EOF: date system, formats, cell styles, strings, where
// the first worksheet starts.
Globale globaleLesen(const QByteArray& strom, Mappe::Speicher& speicher, const QString& dateiName)
{
    // Starts at offset 0 of the Workbook stream; the globals must begin with a BOF record.
    Saetze saetze(strom, 0);
    Satz s;
    if (!saetze.naechster(s) || s.typ != satz::kBof || s.laenge < 4)
        beschaedigt(dateiName, QStringLiteral("kein Anfangssatz"));
    // The version word of the BOF must name BIFF8. Any other version gets a message of its own,
    // not a damage report.
    if (u16(s.daten) != kBiff8)
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist in einem älteren Excel-Format gespeichert. Bitte in einem "
                                          "Tabellenprogramm als .xlsx speichern und diese Datei öffnen.")
                               .arg(dateiName));
    Globale g;
    while (saetze.naechster(s) && s.typ != satz::kEof) {
        switch (s.typ) {
        case satz::kFilePass: kennwortGeschuetzt(dateiName);
        // Only the value 1 switches to the 1904 date system; a short record leaves it off.
        case satz::kDate1904: g.datum1904 = s.laenge >= 2 && u16(s.daten) == 1; break;
        case satz::kFormat:
            // At least 5 bytes: a 2-byte format number, a 2-byte count and a flags byte.
            if (s.laenge >= 5)
                g.formatCodes[u16(s.daten)] = textAus(s.daten + 2, s.laenge - 2);
            break;
        case satz::kXf:
            // XF records are numbered by their order, which is the index istDatum uses.
            if (s.laenge >= 4)
                g.stilFormate.push_back(u16(s.daten + 2));
            break;
        case satz::kBoundSheet:
            // Only the first BOUNDSHEET whose kind byte is 0 is taken. Its u32 at offset 0 is the
            // position in the stream where Blatt::lesen starts.
            if (!g.blattAnfang && s.laenge >= 6 && s.daten[5] == 0) // the first worksheet (kind 0)
                g.blattAnfang = u32(s.daten);
            break;
        // Reads the SST together with its CONTINUE records, as far as the cursor has come.
        case satz::kSst: texttabelleLesen(s, saetze, g.texte, speicher, dateiName); break;
        default: break;
        }
    }
    if (!g.blattAnfang)
        beschaedigt(dateiName, QStringLiteral("kein Arbeitsblatt"));
    return g;
}

// The cells of one worksheet, columns A to G, and its merged ranges.
class Blatt {
public:
    Blatt(const Globale& globale, Mappe::Speicher& speicher, const QString& dateiName)
        : m_globale(globale), m_speicher(speicher), m_dateiName(dateiName)
    { }

    void lesen(const QByteArray& strom)
    {
        // The offset comes from the globals; the worksheet must start with its own BOF there.
        Saetze blatt(strom, *m_globale.blattAnfang);
        Satz s;
        if (!blatt.naechster(s) || s.typ != satz::kBof)
            beschaedigt(m_dateiName, QStringLiteral("Arbeitsblatt nicht gefunden"));
        while (blatt.naechster(s) && s.typ != satz::kEof)
            satzLesen(s, blatt);
    }

    // Callable only on an rvalue, because the rows are moved out. Rows come out in ascending
    // number, as the map keeps them.
    MappenBlatt ergebnis() &&
    {
        MappenBlatt ergebnis;
        ergebnis.zeilen.reserve(m_zeilen.size());
        // A row whose cells are all empty is left out of the result.
        for (auto& [nummer, zeile] : m_zeilen)
            if (std::any_of(zeile.zellen.begin(), zeile.zellen.end(),
                            [](const MappenZelle& z) { return z.art != A::Leer; }))
                ergebnis.zeilen.push_back(std::move(zeile));
        Mappe::verbundeneLeeren(ergebnis, std::move(m_verbunden));
        return ergebnis;
    }

private:
    using A = MappenZelle::Art;

    void satzLesen(const Satz& s, Saetze& blatt)
    {
        const uchar* d = s.daten;
        switch (s.typ) {
        case satz::kLabelSst:
            if (s.laenge >= 10) {
                // The string index is at offset 6. An index beyond the SST is refused, not shown
                // as empty.
                const quint32 i = u32(d + 6);
                if (i >= m_globale.texte.size())
                    beschaedigt(m_dateiName, QStringLiteral("Verweis auf einen fehlenden Text"));
                setzen(u16(d), u16(d + 2), {A::Text, m_globale.texte[i]});
            }
            break;
        case satz::kLabel:
        case satz::kRString:
            // LABEL and RSTRING both hold their text at offset 6; the formatting runs of RSTRING
            // after the text are not read.
            if (s.laenge >= 9)
                setzen(u16(d), u16(d + 2), {A::Text, textAus(d + 6, s.laenge - 6)});
            break;
        case satz::kNumber:
            // Row at 0, column at 2, style at 4, the double at 6: 14 bytes in all.
            if (s.laenge >= 14)
                setzen(u16(d), u16(d + 2), zahl(doppelt(d + 6), u16(d + 4)));
            break;
        case satz::kRk:
            if (s.laenge >= 10)
                setzen(u16(d), u16(d + 2), zahl(rkWert(u32(d + 6)), u16(d + 4)));
            break;
        case satz::kMulRk:
            // Row and first column come first, then 6-byte pairs of style and RK value. A record
            // of 18 bytes gives (18-6)/6 = 2 cells, in the first column and the one after it.
            for (quint32 k = 0; s.laenge >= 6 && k < (s.laenge - 6) / 6; ++k)
                setzen(u16(d), u16(d + 2) + k, zahl(rkWert(u32(d + 4 + 6 * k + 2)), u16(d + 4 + 6 * k)));
            break;
        case satz::kBoolErr:
            // A nonzero byte 7 makes byte 6 an error code; otherwise byte 6 is the truth value.
            if (s.laenge >= 8)
                setzen(u16(d), u16(d + 2),
                       d[7] ? MappenZelle{A::Fehler, fehlerWert(d[6])}
                            : MappenZelle{A::Wahrheitswert, d[6] ? QStringLiteral("1") : QStringLiteral("0")});
            break;
        case satz::kFormula:
            if (s.laenge >= 20)
                formelLesen(d, blatt);
            break;
        case satz::kMergedCells:
            if (s.laenge >= 2)
                verbundeneLesen(d, s.laenge);
            break;
        default: break;
        }
    }

    // A formula's result as the file last saved it.
    void formelLesen(const uchar* d, Saetze& blatt)
    {
        const quint32 zeile = u16(d), spalte = u16(d + 2);
        // The result is at offset 6. When bytes 12–13 are 0xFFFF, byte 6 holds the kind of a
        // non-numeric result instead.
        if (u16(d + 12) != 0xFFFF) {
            setzen(zeile, spalte, zahl(doppelt(d + 6), u16(d + 4)));
            return;
        }
        switch (d[6]) {
        case 0: { // a string: in the STRING record that follows
            Satz text;
            // A text result is taken only from a STRING record that follows directly; otherwise
            // the cell is marked OhneWert.
            if (blatt.folgender(text) && text.typ == satz::kString) {
                blatt.naechster(text);
                setzen(zeile, spalte, {A::Text, textAus(text.daten, text.laenge)});
            } else {
                setzen(zeile, spalte, {A::OhneWert, {}});
            }
            break;
        }
        case 1: setzen(zeile, spalte, {A::Wahrheitswert, d[8] ? QStringLiteral("1") : QStringLiteral("0")}); break;
        case 2: setzen(zeile, spalte, {A::Fehler, fehlerWert(d[8])}); break;
        // An empty text result sets nothing, so the cell stays empty.
        case 3: break; // the empty string
        default: setzen(zeile, spalte, {A::OhneWert, {}}); break;
        }
    }

    void verbundeneLesen(const uchar* d, quint32 laenge)
    {
        // A count at offset 0, then 8 bytes per range: first row, last row, first column, last
        // column. The loop also stops at the end of the record whatever the count says.
        for (quint32 k = 0; k < u16(d) && 2 + 8 * k + 8 <= laenge; ++k) {
            const uchar* r = d + 2 + 8 * k;
            // Rows from 1 as the sheet counts them; only ranges that reach columns A to G matter.
            if (u16(r) <= u16(r + 2) && u16(r + 4) <= u16(r + 6) && u16(r + 4) < quint32(kMappenSpalten)) {
                // Each kept range is charged to speicher before it is stored.
                m_speicher.belasten(qint64(sizeof(Mappe::Bereich)));
                m_verbunden.push_back({int(u16(r)) + 1, int(u16(r + 2)) + 1, int(u16(r + 4)), int(u16(r + 6))});
            }
        }
    }

    void setzen(quint32 zeile, quint32 spalte, MappenZelle zelle)
    {
        // Columns from H on are dropped. A later record for the same cell overwrites the earlier
        // one.
        if (spalte >= quint32(kMappenSpalten) || zelle.art == A::Leer)
            return;
        // Rows are numbered from 1. A row comes into being with its first cell in columns A to G.
        MappenZeile& z = m_zeilen[int(zeile) + 1];
        z.nummer = int(zeile) + 1;
        z.zellen[spalte] = std::move(zelle);
    }

    MappenZelle zahl(double wert, quint32 stil) const
    {
        // Date-formatted numbers become A::Datum only when the serial number converts; otherwise
        // they stay numbers.
        const QString text = Mappe::dezimalText(wert);
        if (m_globale.istDatum(stil))
            if (auto datum = Mappe::datumAusSerienzahl(text, m_globale.datum1904))
                return {A::Datum, *datum};
        return {A::Zahl, text};
    }

    const Globale& m_globale;
    Mappe::Speicher& m_speicher;
    const QString& m_dateiName;
    std::map<int, MappenZeile> m_zeilen;
    std::vector<Mappe::Bereich> m_verbunden;
};

} // namespace

bool istVerbunddokument(QByteArrayView bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kKennung, 8) == 0;
}

// The globals are read before the sheet, which needs their sheet offset, shared strings and
// styles.
MappenBlatt xlsLesen(QByteArrayView bytes, const QString& dateiName)
{
    const QByteArray strom = workbookStrom(bytes, dateiName);
    // A single Speicher is charged by both the shared strings and the merged ranges of the sheet.
    Mappe::Speicher speicher(dateiName);
    const Globale globale = globaleLesen(strom, speicher, dateiName);
    Blatt blatt(globale, speicher, dateiName);
    blatt.lesen(strom);
    return std::move(blatt).ergebnis();
}
