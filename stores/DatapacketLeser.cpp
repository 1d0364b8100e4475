/*
 * Parses a KALDRON datapacket file from bytes into a DatapacketTabelle, and turns its values into
 * display text. datapacketLesen reads the header, the field descriptors (whose type word and
 * SUBTYPE decide each field's kind in artBestimmen), the packet parameters (keeping only the
 * change log) and then every row with its 2-bit field status map. The change log is applied
 * afterwards: earlier versions fill in values their successors left unassigned, and superseded,
 * deleted or flagged rows are dropped. All reading goes through the Leser cursor, which checks
 * each length against the remaining bytes and throws VeldraFehler naming the file. altBetrag
 * converts the legacy money doubles to cents for alsText and the conversion.
 */
#include "stores/DatapacketLeser.h"

#include "platform/Betrag.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The first four bytes, read little-endian, must equal this value.
constexpr quint32 kKennung = 0xBDE01996;
// Magic, version and header size take 4 bytes each, the column count 2, the row count 4, the flags
// 4 and the data start 2: 24 in all.
constexpr int kKopfGroesse = 24;

// Row status bits: an older version, a deleted row, a hole. None of them is a current record.
constexpr int kZeileOriginal = 0x01, kZeileGeloescht = 0x02, kZeileUnbenutzt = 0x20;
// Field status in the row's bitmap.
constexpr quint8 kWert = 0, kNull = 1, kNichtZugewiesen = 2;
// Change kinds of the change log.
constexpr quint32 kAenderungLoeschen = 2;

// Every parse error ends here, so all messages share one prefix naming the file.
[[noreturn]] void fehler(const QString& datei, const QString& was)
{
    throw VeldraFehler(QStringLiteral("Die Datei %1 ist keine lesbare KALDRON-Datenbank: %2.").arg(datei, was));
}

// A named, typed parameter of a field or of the packet. Bit 0x80 of typ marks an array, bit 0x40 a
// value with a length prefix.
struct Parameter {
    QString name;
    int typ = 0; // the whole type word
    int groesse = 0;
    QByteArrayView wert; // fixed: size bytes; varying: the payload; array: the elements
    quint32 elemente = 0;
};

// A forward-only cursor over the bytes. m_datei is a reference, so the name passed in must outlive
// the Leser; datapacketLesen passes its own parameter.
class Leser {
public:
    Leser(QByteArrayView d, const QString& datei) : m_d(d), m_datei(datei) { }

    [[noreturn]] void kaputt(const QString& was) const { fehler(m_datei, was); }

    qsizetype pos() const { return m_pos; }
    qsizetype rest() const { return m_d.size() - m_pos; }

    // Negative counts are refused as well as counts past the end.
    void brauche(qint64 anzahl, const QString& wofuer) const
    {
        if (anzahl < 0 || anzahl > rest())
            kaputt(QStringLiteral("die Datei endet vorzeitig (%1, Byte %2)").arg(wofuer).arg(m_pos));
    }
    QByteArrayView bytes(qint64 anzahl, const QString& wofuer)
    {
        brauche(anzahl, wofuer);
        const QByteArrayView v = m_d.sliced(m_pos, anzahl);
        m_pos += anzahl;
        return v;
    }
    // For the row loop, which checks rest() itself; a shortage here still never reads past the end.
    QByteArrayView roh(qsizetype anzahl)
    {
        if (anzahl > rest())
            kaputt(QStringLiteral("die Datei endet vorzeitig (Byte %1)").arg(m_pos));
        const QByteArrayView v = m_d.sliced(m_pos, anzahl);
        m_pos += anzahl;
        return v;
    }
    // Little-endian: the bytes 34 12 with breite 2 give 0x1234.
    quint64 zahl(int breite, const QString& wofuer)
    {
        const QByteArrayView b = bytes(breite, wofuer);
        quint64 w = 0;
        for (int i = breite - 1; i >= 0; --i)
            w = (w << 8) | quint8(b[i]);
        return w;
    }

    // The layout is a 1-byte name length, the name, a 2-byte size, a 2-byte type word, then the
    // value in one of three shapes.
    Parameter parameter(const QString& wofuer)
    {
        Parameter p;
        const int laenge = int(zahl(1, wofuer));
        p.name = ausWin1252(bytes(laenge, wofuer));
        const QString was = wofuer + QStringLiteral(" '") + wertFuerMeldung(p.name) + u'\'';
        p.groesse = int(zahl(2, was));
        p.typ = int(zahl(2, was));
        if (p.typ & 0x80) {
            p.elemente = quint32(zahl(4, was));
            // Counted in 64 bits: a hostile count times a size never wraps round to something small.
            p.wert = bytes(qint64(p.elemente) * p.groesse, was);
        } else if (p.typ & 0x40) {
            // For a varying value, groesse is the width of the length prefix that follows.
            if (p.groesse != 1 && p.groesse != 2 && p.groesse != 4)
                kaputt(QStringLiteral("%1 hat eine Längenangabe von %2 Bytes").arg(was).arg(p.groesse));
            p.wert = bytes(qint64(zahl(p.groesse, was)), was);
        } else {
            p.wert = bytes(p.groesse, was);
        }
        return p;
    }

private:
    QByteArrayView m_d;
    const QString& m_datei;
    qsizetype m_pos = 0;
};

// Little-endian value of at most the first eight bytes; an empty view gives 0.
quint64 kleineZahl(QByteArrayView b)
{
    quint64 w = 0;
    for (qsizetype i = std::min<qsizetype>(b.size(), 8) - 1; i >= 0; --i)
        w = (w << 8) | quint8(b[i]);
    return w;
}

// Sign extension. With breite 2 and w = 0xFFFE, the sign bit is 0x8000, w ^ 0x8000 = 32766, and
// 32766 − 32768 = −2.
std::int64_t mitVorzeichen(quint64 w, int breite)
{
    if (breite >= 8)
        return std::int64_t(w);
    const quint64 vorzeichen = quint64(1) << (breite * 8 - 1);
    return std::int64_t(w ^ vorzeichen) - std::int64_t(vorzeichen);
}

// Four bytes are taken as a float, anything else as the bits of a double.
double alsDouble(QByteArrayView b)
{
    if (b.size() == 4) {
        const quint32 w = quint32(kleineZahl(b));
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    const quint64 w = kleineZahl(b);
    double d;
    std::memcpy(&d, &w, 8);
    return d;
}

QString typName(const DatapacketFeld& f)
{
    return QStringLiteral("Typ %1 mit %2 Bytes").arg(f.typCode).arg(f.groesse);
}

// What kind a field's type code and size give, or a message why the reader cannot take it.
void artBestimmen(DatapacketFeld& f, int typWort, const QString& datei)
{
    // nicht always throws through fehler, so no case below falls through after calling it.
    const auto nicht = [&] {
        fehler(datei,
               QStringLiteral("das Feld '%1' hat einen Typ, den VELDRA nicht lesen kann (%2%3)")
                   .arg(wertFuerMeldung(f.name), typName(f), f.variabel ? QStringLiteral(", variabel") : QString()));
    };
    // Nested tables, arrays and other composite fields have a layout of their own; no KALDRON table has them.
    if (typWort & 0xFF80)
        nicht();
    // Fixed numbers may be 1, 2, 4 or 8 bytes wide; length prefixes may be 1, 2 or 4.
    const bool festeZahl = !f.variabel && (f.groesse == 1 || f.groesse == 2 || f.groesse == 4 || f.groesse == 8);
    const bool praefix = f.variabel && (f.groesse == 1 || f.groesse == 2 || f.groesse == 4);
    switch (f.typCode) {
    case 1:
    case 2:
        if (!festeZahl)
            nicht();
        f.art = DatapacketArt::Ganzzahl;
        return;
    case 3:
        if (!festeZahl || f.groesse == 8)
            nicht();
        f.art = DatapacketArt::Wahrheit;
        return;
    case 4:
        if (f.variabel || f.groesse != 8)
            nicht();
        f.art = DatapacketArt::Gleitkomma;
        return;
    case 27:
        if (f.variabel || f.groesse != 4)
            nicht();
        f.art = DatapacketArt::Gleitkomma;
        return;
    case 6:
    case 7:
        if (f.variabel || f.groesse != 4)
            nicht();
        f.art = f.typCode == 6 ? DatapacketArt::Datum : DatapacketArt::Zeit;
        return;
    case 8:
        if (f.variabel || f.groesse != 8)
            nicht();
        f.art = DatapacketArt::Zeitstempel;
        return;
    // Text is either fixed-width with at least one byte, or varying with a valid prefix width. A
    // varying type 9 with groesse 3 is refused.
    case 9:
    case 10:
        if (!praefix && (f.variabel || f.groesse < 1))
            nicht();
        f.art = DatapacketArt::Text;
        return;
    case 11:
        if (!praefix && (f.variabel || f.groesse < 1))
            nicht();
        // Only a SUBTYPE of "Text", in any case, makes a memo; any other blob is read as binary.
        f.art = f.subtyp.compare(u"Text", Qt::CaseInsensitive) == 0 ? DatapacketArt::Memo : DatapacketArt::Binaer;
        return;
    default: nicht();
    }
}

// Type 10 is two-byte text copied into the QString as is. Its odd lengths are refused by the row
// loop before this is called.
QString textAus(const DatapacketFeld& f, QByteArrayView b)
{
    if (f.typCode == 10) {
        // Copied, not cast: the file's bytes need not be aligned for 16-bit access.
        QString s(b.size() / 2, Qt::Uninitialized);
        std::memcpy(s.data(), b.data(), std::size_t(s.size()) * 2);
        return s;
    }
    // A fixed-width text is padded with NULs.
    if (!f.variabel) {
        const qsizetype ende = b.indexOf('\0');
        if (ende >= 0)
            b = b.first(ende);
    }
    return ausWin1252(b);
}

} // namespace

// Values beyond the bound are refused before llround, which keeps the rounding within range.
std::optional<Betrag> altBetrag(double wert)
{
    if (!std::isfinite(wert) || std::abs(wert) > 999'999'999.995)
        return std::nullopt;
    // The legacy field held a four-decimal currency value as a double. When the double is such a value but for
    // its last bits (0.285 is stored as 0.28499999…), it goes back to ten-thousandths first and rounds from
    // there, so 0,285 gives 0,29; any other double rounds to cents directly.
    const double zt = wert * 10000.0;
    const std::int64_t naechste = std::llround(zt);
    std::int64_t cent;
    // Within the tolerance, zt is taken as exact ten-thousandths and rounded half away from zero:
    // 2850 gives (2850 + 50) / 100 = 29, and −2850 gives (−2850 − 50) / 100 = −29, since the
    // division truncates.
    if (std::abs(zt - double(naechste)) <= std::max(1e-6, std::abs(zt) * 4 * std::numeric_limits<double>::epsilon()))
        cent = (naechste + (naechste < 0 ? -50 : 50)) / 100;
    else
        cent = std::llround(wert * 100.0);
    const Betrag b = Betrag::ausCent(cent);
    // The amount must fit the highest amount with either sign.
    if (b > kHoechstbetrag || Betrag::ausZehntausendsteln(-b.zehntausendstel()) > kHoechstbetrag)
        return std::nullopt;
    return b;
}

// Case-insensitive; the first match wins; −1 when no field has the name.
int DatapacketTabelle::feldNummer(QStringView name) const
{
    for (std::size_t i = 0; i < felder.size(); ++i)
        if (felder[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Checks position by position. A wrong name at a position is looked up elsewhere to tell a missing
// field from a misplaced one. With expected ID, Name and a file holding Name, ID, the message is
// that 'ID' stands at position 2 and is expected at 1. Extra fields are refused only after all
// expected ones matched.
void DatapacketTabelle::feldlistePruefen(const QList<ErwartetesFeld>& erwartet) const
{
    const auto artName = [](Erwartet a) {
        switch (a) {
        case Erwartet::AutoInc: return QStringLiteral("ein Zählfeld");
        case Erwartet::Ganzzahl: return QStringLiteral("eine Ganzzahl");
        case Erwartet::Text: return QStringLiteral("ein Text");
        case Erwartet::Geld: return QStringLiteral("ein Währungsfeld");
        }
        return QString();
    };
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        const QString name = QString::fromLatin1(erwartet[i].name);
        if (std::size_t(i) >= felder.size() || felder[i].name.compare(name, Qt::CaseInsensitive) != 0) {
            const int woanders = feldNummer(name);
            if (woanders < 0)
                fehler(dateiName, QStringLiteral("das Feld '%1' fehlt").arg(name));
            fehler(dateiName,
                   QStringLiteral("das Feld '%1' steht an Stelle %2, erwartet an Stelle %3")
                       .arg(name)
                       .arg(woanders + 1)
                       .arg(i + 1));
        }
        const DatapacketFeld& f = felder[i];
        bool passt = false;
        switch (erwartet[i].art) {
        case Erwartet::AutoInc:
        // Integer fields must be signed (type 1, since type 2 is read unsigned) and at most 4
        // bytes wide.
        case Erwartet::Ganzzahl: passt = f.art == DatapacketArt::Ganzzahl && f.typCode == 1 && f.groesse <= 4; break;
        case Erwartet::Text: passt = f.art == DatapacketArt::Text; break;
        case Erwartet::Geld: passt = f.art == DatapacketArt::Gleitkomma; break;
        }
        if (!passt)
            fehler(dateiName,
                   QStringLiteral("das Feld '%1' ist kein passender Typ (%2), erwartet %3")
                       .arg(name, typName(f), artName(erwartet[i].art)));
    }
    if (felder.size() > std::size_t(erwartet.size()))
        fehler(dateiName,
               QStringLiteral("die Datei hat %1 Felder, erwartet %2 (zusätzlich '%3')")
                   .arg(felder.size())
                   .arg(erwartet.size())
                   .arg(wertFuerMeldung(felder[erwartet.size()].name)));
}

// A null value gives an empty text, whatever the field's kind.
QString DatapacketTabelle::alsText(int zeile, int feld) const
{
    const DatapacketWert& w = zeilen.at(zeile).at(feld);
    if (w.istNull)
        return {};
    const DatapacketFeld& f = felder.at(feld);
    switch (f.art) {
    case DatapacketArt::Ganzzahl:
        // An unsigned 8-byte value is kept in the int64 bits and shown unsigned here.
        if (f.typCode == 2 && f.groesse == 8)
            return QString::number(quint64(w.zahl));
        return QString::number(w.zahl);
    case DatapacketArt::Wahrheit: return w.zahl ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case DatapacketArt::Gleitkomma: {
        if (!std::isfinite(w.gleit))
            return std::isnan(w.gleit) ? QStringLiteral("NaN")
                : w.gleit > 0          ? QStringLiteral("+unendlich")
                                       : QStringLiteral("-unendlich");
        // Money as the conversion takes it, other numbers with every digit a double holds.
        if (const std::optional<Betrag> b = f.geld() ? altBetrag(w.gleit) : std::nullopt)
            return b->alsBetragsText();
        return QString::number(w.gleit, 'g', 16).replace(u'.', u',');
    }
    case DatapacketArt::Datum: {
        // Days counted from 1 for 01.01.0001. A value below 1, or one that gives no valid date, is
        // shown as a plain number.
        const QDate d = QDate(1, 1, 1).addDays(w.zahl - 1);
        return w.zahl >= 1 && d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString::number(w.zahl);
    }
    case DatapacketArt::Zeit: {
        // Milliseconds since midnight; anything outside one day is shown raw.
        if (w.zahl < 0 || w.zahl >= 86'400'000)
            return QString::number(w.zahl);
        return QTime::fromMSecsSinceStartOfDay(int(w.zahl)).toString(QStringLiteral("HH:mm:ss"));
    }
    case DatapacketArt::Zeitstempel: {
        // Milliseconds counted from the same day 1 as dates. 86.400.000 gives 01.01.0001 00:00:00;
        // smaller or very large values are shown as plain numbers.
        if (!std::isfinite(w.gleit) || w.gleit < 86'400'000.0 || w.gleit > 4e17)
            return QString::number(w.gleit, 'g', 16);
        const std::int64_t ms = std::int64_t(w.gleit);
        const QDate d = QDate(1, 1, 1).addDays(ms / 86'400'000 - 1);
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms % 86'400'000));
        return d.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
    }
    case DatapacketArt::Text:
    case DatapacketArt::Memo: return w.text;
    case DatapacketArt::Binaer: return QStringLiteral("(Binärdaten)");
    }
    return {};
}

// The reads must stay in this order, because each call of l advances the cursor.
DatapacketTabelle datapacketLesen(QByteArrayView daten, const QString& dateiName)
{
    DatapacketTabelle t;
    t.dateiName = dateiName;
    Leser l(daten, dateiName);

    // Header.
    if (daten.size() < kKopfGroesse)
        l.kaputt(QStringLiteral("sie ist mit %1 Bytes kürzer als der Dateikopf").arg(daten.size()));
    if (l.zahl(4, {}) != kKennung)
        l.kaputt(QStringLiteral("die Kennung einer Datenpaket-Datei fehlt am Dateianfang"));
    l.zahl(4, {}); // version: 1.0 in every file known, and nothing below depends on it
    if (const quint64 kopf = l.zahl(4, {}); kopf != kKopfGroesse)
        l.kaputt(QStringLiteral("der Dateikopf gibt %1 Bytes an statt 24").arg(kopf));
    const int spalten = int(l.zahl(2, {}));
    const quint32 zeilenAnzahl = quint32(l.zahl(4, {}));
    const quint32 flags = quint32(l.zahl(4, {}));
    const int datenBeginn = int(l.zahl(2, {}));
    // Flag bit 1 says descriptors are present; bit 2 makes datenBeginn binding (checked after the
    // parameters).
    if (!(flags & 1))
        l.kaputt(QStringLiteral("die Feldbeschreibungen fehlen"));
    if (spalten == 0)
        l.kaputt(QStringLiteral("sie beschreibt kein Feld"));
    // A descriptor takes at least 9 bytes.
    if (qint64(spalten) * 9 > l.rest())
        l.kaputt(QStringLiteral("sie gibt %1 Felder an, für die sie zu kurz ist").arg(spalten));

    // Field descriptors.
    t.felder.reserve(spalten);
    // Each descriptor takes at least 9 bytes: name length 1, size 2, type 2, attributes 2,
    // parameter count 2.
    for (int i = 0; i < spalten; ++i) {
        const QString wofuer = QStringLiteral("Feldbeschreibung %1").arg(i + 1);
        DatapacketFeld f;
        f.name = ausWin1252(l.bytes(qint64(l.zahl(1, wofuer)), wofuer));
        const QString was = QStringLiteral("Feld '%1'").arg(wertFuerMeldung(f.name));
        f.groesse = int(l.zahl(2, was));
        const int typWort = int(l.zahl(2, was));
        // The low six bits are the type code and bit 0x40 marks a varying value. The bits from
        // 0x80 up go to artBestimmen, which refuses them.
        f.typCode = typWort & 0x3F;
        f.variabel = typWort & 0x40;
        f.attribute = int(l.zahl(2, was));
        const int parameter = int(l.zahl(2, was));
        for (int p = 0; p < parameter; ++p) {
            const Parameter par = l.parameter(was);
            // Trailing NULs are removed from SUBTYPE. WIDTH counts only as a fixed number of at
            // most 8 bytes, capped at 2^30 so that it fits an int.
            if (par.name == u"SUBTYPE" && (par.typ & 0x40)) {
                QByteArrayView s = par.wert;
                while (!s.isEmpty() && s.back() == '\0')
                    s.chop(1);
                f.subtyp = ausWin1252(s);
            } else if (par.name == u"WIDTH" && !(par.typ & 0xC0) && par.groesse <= 8) {
                f.breite = int(std::min<quint64>(kleineZahl(par.wert), 1u << 30));
            }
        }
        // Runs after the parameters because a memo depends on SUBTYPE.
        artBestimmen(f, typWort & ~0x7F, dateiName);
        t.felder.push_back(std::move(f));
    }

    // Packet parameters: only the change log matters here.
    std::vector<quint32> protokoll;
    // Only CHANGE_LOG is kept: an array of 4-byte numbers in triples. Several are appended in
    // order, and their triples stay aligned.
    const int paketParameter = int(l.zahl(2, QStringLiteral("Parameter der Tabelle")));
    for (int p = 0; p < paketParameter; ++p) {
        const Parameter par = l.parameter(QStringLiteral("Parameter %1 der Tabelle").arg(p + 1));
        if (par.name != u"CHANGE_LOG")
            continue;
        if (!(par.typ & 0x80) || par.groesse != 4 || par.elemente % 3 != 0)
            l.kaputt(QStringLiteral("das Änderungsprotokoll ist keine Folge von Zahlentripeln"));
        protokoll.reserve(par.elemente);
        for (quint32 e = 0; e < par.elemente; ++e)
            protokoll.push_back(quint32(kleineZahl(par.wert.sliced(e * 4, 4))));
    }
    if ((flags & 2) && datenBeginn != l.pos())
        l.kaputt(QStringLiteral("die Daten sollen bei Byte %1 beginnen, die Feldbeschreibungen enden bei Byte %2")
                     .arg(datenBeginn)
                     .arg(l.pos()));

    // Rows. Each takes at least its status byte and its null bits, which bounds the count before anything
    // is reserved.
    const int bitBytes = (spalten + 3) / 4;
    // Two status bits per field, four per byte: 5 fields need (5 + 3) / 4 = 2 bytes.
    if (qint64(zeilenAnzahl) * (1 + bitBytes) > l.rest())
        l.kaputt(QStringLiteral("sie gibt %1 Zeilen an, für die sie zu kurz ist").arg(zeilenAnzahl));
    // The total of values is capped before any memory is reserved.
    if (qint64(zeilenAnzahl) * spalten > kDatapacketHoechstwerte)
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist zu groß oder beschädigt.").arg(dateiName));

    // Every row is kept with its status until the change log is applied, since dropped rows may
    // still supply values.
    std::vector<std::vector<DatapacketWert>> alle(zeilenAnzahl);
    std::vector<quint8> status(zeilenAnzahl);
    std::vector<quint8> feldStatus(std::size_t(zeilenAnzahl) * spalten);
    // Messages are built only when a row fails: this loop runs for every value of the file.
    quint32 z = 0;
    int s = 0;
    // Captures z and s by reference, so the message names the row and field being read; both are
    // declared outside their loops for this reason.
    const auto kaputtesFeld = [&](const QString& was) {
        l.kaputt(QStringLiteral("Zeile %1, Feld '%2' %3").arg(z + 1).arg(wertFuerMeldung(t.felder[s].name), was));
    };
    for (z = 0; z < zeilenAnzahl; ++z) {
        if (l.rest() < 1 + bitBytes)
            l.kaputt(QStringLiteral("die Datei endet vor Zeile %1").arg(z + 1));
        status[z] = quint8(l.roh(1)[0]);
        const QByteArrayView bits = l.roh(bitBytes);
        std::vector<DatapacketWert>& zeile = alle[z];
        zeile.resize(spalten);
        for (s = 0; s < spalten; ++s) {
            // Field s uses bits 2·(s mod 4) of byte s/4: field 5 is byte 1, shifted by 2.
            const quint8 fs = (quint8(bits[s / 4]) >> (2 * (s % 4))) & 3;
            feldStatus[std::size_t(z) * spalten + s] = fs;
            // Null and unassigned values carry no bytes in the file.
            if (fs == kNull || fs == kNichtZugewiesen)
                continue;
            // Status 3 is refused.
            if (fs != kWert)
                kaputtesFeld(QStringLiteral("hat einen unbekannten Feldstatus"));
            const DatapacketFeld& f = t.felder[s];
            QByteArrayView b;
            // A varying value is a little-endian length of groesse bytes followed by that many
            // bytes.
            if (f.variabel) {
                if (l.rest() < f.groesse)
                    kaputtesFeld(QStringLiteral("endet vorzeitig"));
                const quint64 laenge = kleineZahl(l.roh(f.groesse));
                if (laenge > quint64(l.rest()))
                    kaputtesFeld(QStringLiteral("gibt eine Länge von %1 Bytes an, die Datei hat nur noch %2")
                                     .arg(laenge)
                                     .arg(l.rest()));
                b = l.roh(qsizetype(laenge));
            } else {
                if (l.rest() < f.groesse)
                    kaputtesFeld(QStringLiteral("endet vorzeitig"));
                b = l.roh(f.groesse);
            }
            DatapacketWert& w = zeile[s];
            w.istNull = false;
            switch (f.art) {
            case DatapacketArt::Ganzzahl:
                // Type 2 is zero-extended, type 1 sign-extended from its width.
                w.zahl = f.typCode == 2 ? std::int64_t(kleineZahl(b)) : mitVorzeichen(kleineZahl(b), f.groesse);
                break;
            case DatapacketArt::Wahrheit: w.zahl = kleineZahl(b) != 0; break;
            case DatapacketArt::Datum:
            case DatapacketArt::Zeit: w.zahl = mitVorzeichen(kleineZahl(b), 4); break;
            case DatapacketArt::Gleitkomma:
            case DatapacketArt::Zeitstempel: w.gleit = alsDouble(b); break;
            case DatapacketArt::Text:
                if (f.typCode == 10 && b.size() % 2)
                    kaputtesFeld(QStringLiteral("hat eine ungerade Länge für UTF-16-Text"));
                w.text = textAus(f, b);
                break;
            case DatapacketArt::Memo: w.text = ausWin1252(b); break;
            // A binary value keeps only its length.
            case DatapacketArt::Binaer: w.zahl = b.size(); break;
            }
        }
    }
    // Bytes left after the last row make the file unreadable.
    if (l.rest() != 0)
        l.kaputt(QStringLiteral("nach der letzten Zeile folgen noch %1 Bytes").arg(l.rest()));

    // The change log: (row, earlier version or 0, kind), rows counted from 1. An earlier version is superseded,
    // a deleted row goes, and "not assigned" values come from the earlier version.
    std::vector<quint32> vorgaenger(zeilenAnzahl, 0);
    // Marks rows that are deleted or superseded.
    std::vector<bool> weg(zeilenAnzahl, false);
    for (std::size_t i = 0; i + 2 < protokoll.size(); i += 3) {
        const quint32 zeile = protokoll[i], frueher = protokoll[i + 1], art = protokoll[i + 2];
        // A previous version of 0 means none. A row cannot name itself or a row beyond the count.
        if (zeile < 1 || zeile > zeilenAnzahl || frueher > zeilenAnzahl || frueher == zeile)
            l.kaputt(QStringLiteral("das Änderungsprotokoll nennt die Zeilen %1 und %2, die Datei hat %3 Zeilen")
                         .arg(zeile)
                         .arg(frueher)
                         .arg(zeilenAnzahl));
        if (art & kAenderungLoeschen)
            weg[zeile - 1] = true;
        if (frueher != 0) {
            // Naming the same earlier version twice is allowed; naming two different ones is not.
            if (vorgaenger[zeile - 1] != 0 && vorgaenger[zeile - 1] != frueher)
                l.kaputt(QStringLiteral("das Änderungsprotokoll gibt Zeile %1 zwei frühere Fassungen").arg(zeile));
            vorgaenger[zeile - 1] = frueher;
            weg[frueher - 1] = true;
        }
    }
    // Each row is resolved once, walking back its chain of versions to one already resolved; a chain that comes
    // back to itself is a damaged log, not an endless walk.
    std::vector<quint8> aufgeloest(zeilenAnzahl, 0); // 0 open, 1 on the current walk, 2 done
    std::vector<quint32> kette;
    // Each chain is walked back to a resolved row and then filled forward. With row 3 following
    // row 2 and row 2 following row 1, row 2 copies from row 1 before row 3 copies from row 2, so
    // values pass along the whole chain.
    for (quint32 start = 0; start < zeilenAnzahl; ++start) {
        kette.clear();
        quint32 z = start;
        while (aufgeloest[z] == 0) {
            aufgeloest[z] = 1;
            kette.push_back(z);
            if (vorgaenger[z] == 0)
                break;
            z = vorgaenger[z] - 1;
            // Reaching a row already on this walk means the log loops.
            if (aufgeloest[z] == 1)
                l.kaputt(QStringLiteral("das Änderungsprotokoll führt im Kreis (Zeile %1)").arg(z + 1));
        }
        for (auto it = kette.rbegin(); it != kette.rend(); ++it) {
            const quint32 r = *it;
            aufgeloest[r] = 2;
            if (vorgaenger[r] == 0)
                continue;
            const quint32 v = vorgaenger[r] - 1;
            for (int s = 0; s < spalten; ++s) {
                quint8& fs = feldStatus[std::size_t(r) * spalten + s];
                if (fs != kNichtZugewiesen)
                    continue;
                // Copying the status too keeps a value that is unassigned in the earlier version
                // unassigned here.
                fs = feldStatus[std::size_t(v) * spalten + s];
                alle[r][s] = alle[v][s];
            }
        }
    }

    // Counted first so the reserve is exact.
    std::size_t bleiben = 0;
    for (quint32 z = 0; z < zeilenAnzahl; ++z)
        bleiben += !weg[z] && !(status[z] & (kZeileOriginal | kZeileGeloescht | kZeileUnbenutzt));
    t.zeilen.reserve(bleiben);
    for (quint32 z = 0; z < zeilenAnzahl; ++z)
        if (!weg[z] && !(status[z] & (kZeileOriginal | kZeileGeloescht | kZeileUnbenutzt)))
            t.zeilen.push_back(std::move(alle[z]));
    return t;
}

// The file is read with a size cap. Messages name only the file name, not the path.
DatapacketTabelle datapacketDateiLesen(const QString& pfad)
{
    const QByteArray inhalt = dateiLesen(pfad, kDatapacketHoechstgroesse);
    return datapacketLesen(inhalt, QFileInfo(pfad).fileName());
}
