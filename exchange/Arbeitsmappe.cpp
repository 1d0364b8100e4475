/*
 * Turns a read worksheet into a transfer list. Each cell becomes text or an amount, and each row
 * gathers its reasons. The whole file is refused with one error quoting the first faulty rows when
 * any row has a reason. Decimal text is parsed digit by digit, so amounts are rounded on the
 * digits the file holds. Helpers in Mappe detect date formats, turn serial numbers into German
 * dates, clear cells covered by merged ranges, and sort rows while merging duplicates.
 * mappeZeilenUmsetzen walks the rows in stored order and hands each converted row to a callback;
 * mappeUmsetzen supplies that callback to collect the ordering party row, the heading and the
 * records.
 */
#include "exchange/Arbeitsmappe.h"

#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"
#include "transfers/Feldgrenzen.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Cap on the error rows quoted in a refusal and on the IBAN hints; any count beyond it is summed
// up as one "… und N weitere" line.
constexpr int kGezeigteFehler = 20;

// A decimal number as its digits and the place of the decimal point among them.
struct Dezimal {
    bool negativ = false;
    QString ziffern; // without leading zeros of the integer part
    // punkt can be negative or lie past the end: "0.05" gives ziffern "5" and punkt -1, "1e3"
    // gives "1" and 4.
    qsizetype punkt = 0; // digits before the decimal point; may lie outside ziffern
};

// Accepts an optional sign, digits with at most one point, and an optional exponent; no digit at
// all, or anything else after the number, gives nullopt. Zero comes out with empty ziffern, punkt
// 0 and no sign.
std::optional<Dezimal> dezimalLesen(QStringView text)
{
    text = text.trimmed();
    Dezimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        d.negativ = text[i++] == u'-';
    bool ziffer = false, punkt = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            ziffer = true;
            // Zeros are skipped only before any other integer digit. After the point they are kept
            // so the point stays right, and they are stripped again below.
            if (d.ziffern.isEmpty() && c == u'0' && !punkt)
                continue; // leading zero of the integer part
            d.ziffern += c;
            if (!punkt)
                ++d.punkt;
        } else if (c == u'.' && !punkt) {
            punkt = true;
        } else {
            break;
        }
    }
    if (!ziffer)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            minus = text[i++] == u'-';
        // More than four characters after the exponent sign are refused before the loop, so the
        // exponent cannot overflow an int.
        if (i >= text.size() || i + 4 < text.size())
            return std::nullopt; // no exponent, or one far beyond any value a sheet holds
        int exponent = 0;
        for (; i < text.size(); ++i) {
            if (text[i].unicode() < u'0' || text[i].unicode() > u'9')
                return std::nullopt;
            exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (exponent > 400)
            return std::nullopt;
        d.punkt += minus ? -exponent : exponent;
    }
    // Zeros after the point that follow "0." were counted as digits; they only move the point.
    while (!d.ziffern.isEmpty() && d.ziffern.front() == u'0') {
        d.ziffern.remove(0, 1);
        // Each removed zero moves the point one place left: "0.05" goes from ziffern "05", punkt 0
        // to "5", punkt -1.
        --d.punkt;
    }
    // Trailing zeros go only where they lie after the point, so "100" keeps both and "1.50"
    // becomes ziffern "15", punkt 1.
    while (!d.ziffern.isEmpty() && d.ziffern.back() == u'0' && d.ziffern.size() > d.punkt)
        d.ziffern.chop(1);
    if (d.ziffern.isEmpty()) {
        d.negativ = false; // "-0" is zero
        d.punkt = 0;
    }
    return d;
}

// Pads with zeros when the point lies beyond the digits: ziffern "1", punkt 4 gives "1000".
QString ganzzahlTeil(const Dezimal& d)
{
    if (d.punkt <= 0)
        return QStringLiteral("0");
    if (d.punkt >= d.ziffern.size())
        return d.ziffern + QString(d.punkt - d.ziffern.size(), u'0');
    return d.ziffern.left(d.punkt);
}

QString nachkommaTeil(const Dezimal& d)
{
    if (d.punkt >= d.ziffern.size())
        return {};
    // A point before the digits needs -punkt zeros in front: "5" with punkt -1 gives "05".
    if (d.punkt < 0)
        return QString(-d.punkt, u'0') + d.ziffern;
    return d.ziffern.mid(d.punkt);
}

QString spaltenName(int spalte)
{
    // Index 0 gives "A", 3 gives "D": one character per index.
    return QString(QChar(u'A' + spalte));
}

} // namespace

namespace Mappe {

// Letters in either case count as base-26 digits with A as 1, at most four of them. "AB7" gives 1
// * 26 + 2 = 28, returned as 27 with ende 2; no leading letter returns -1 and sets ende to 0.
int spalteAusBezug(QStringView bezug, qsizetype* ende)
{
    int spalte = 0;
    qsizetype i = 0;
    for (; i < bezug.size() && i < 4; ++i) {
        const char16_t c = bezug[i].unicode();
        if (c >= u'A' && c <= u'Z')
            spalte = spalte * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            spalte = spalte * 26 + (c - u'a' + 1);
        else
            break;
    }
    if (ende)
        *ende = i;
    return i == 0 ? -1 : spalte - 1;
}

bool istDatumsFormat(int formatNummer, QStringView formatCode)
{
    // Built-in format numbers in these ranges count as dates without reading the code.
    if ((formatNummer >= 14 && formatNummer <= 22) || (formatNummer >= 27 && formatNummer <= 36)
        || (formatNummer >= 45 && formatNummer <= 47) || (formatNummer >= 50 && formatNummer <= 58))
        return true;
    if (formatCode.isEmpty())
        return false;
    // Only the format of positive numbers counts; quoted text, escaped characters and colours say nothing.
    bool inAnfuehrung = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (inAnfuehrung) {
            // Inside quotes only the closing quote ends the skip.
            inAnfuehrung = c != u'"';
            continue;
        }
        switch (c.unicode()) {
        case u'"': inAnfuehrung = true; break;
        case u'\\':
        case u'_':
        // These take the next character as their argument, which is skipped unread.
        case u'*': ++i; break;
        // Only the first section counts; a date letter in it would have returned already.
        case u';': return false;
        case u'[': {
            const qsizetype zu = formatCode.indexOf(u']', i);
            if (zu < 0)
                return false;
            // [h], [mm], [ss]: elapsed time; [Red], [$€-407]: no date
            const QStringView innen = formatCode.sliced(i + 1, zu - i - 1);
            // A bracket holding only h, m and s letters is elapsed time and counts as a date
            // format. Other brackets are skipped whole, and an unclosed one gives false.
            if (!innen.isEmpty() && std::all_of(innen.begin(), innen.end(), [](QChar z) {
                    return z == u'h' || z == u'H' || z == u'm' || z == u'M' || z == u's' || z == u'S';
                }))
                return true;
            i = zu;
            break;
        }
        case u'G':
        case u'g':
            // "General" is stepped over by seven characters (six here, one by the loop); any other
            // g means no date format.
            if (formatCode.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
                i += 6;
                break;
            }
            return false;
        case u'd':
        case u'D':
        case u'm':
        case u'M':
        case u'y':
        case u'Y':
        case u'h':
        case u'H':
        case u's':
        case u'S':
        case u'j':
        case u'J':
        case u't':
        case u'T': return true; // j and t: the German names of year and day
        default: break;
        }
    }
    return false;
}

std::optional<QString> datumAusSerienzahl(QStringView dezimalText, bool datum1904)
{
    bool ok = false;
    const double wert = dezimalText.toString().toDouble(&ok);
    if (!ok || !(wert >= 0) || wert > 2958466)
        return std::nullopt;
    qint64 tage = qint64(std::floor(wert));
    // The fraction becomes whole seconds; rounding up to 86400 moves to the next day, so
    // 0.999999999 gives day 1 at 00:00:00.
    qint64 sekunden = qint64(std::llround((wert - double(tage)) * 86400.0));
    if (sekunden >= 86400) {
        ++tage;
        sekunden -= 86400;
    }
    QString datum;
    // Day 0 in the 1900 system has no date and yields the time alone (0.5 gives "12:00:00"); in
    // the 1904 system day 0 is 01.01.1904.
    if (tage > 0 || datum1904) {
        QDate d;
        // Day 60 is 29.02.1900, which QDate cannot build. Days before it count from 31.12.1899 and
        // days after from 30.12.1899, so day 1 is 01.01.1900 and day 61 is 01.03.1900.
        if (datum1904)
            d = QDate(1904, 1, 1).addDays(tage);
        else if (tage == 60)
            return sekunden == 0
                ? QStringLiteral("29.02.1900")
                : QStringLiteral("29.02.1900 ") + QTime(0, 0).addSecs(int(sekunden)).toString(u"HH:mm:ss");
        else
            d = QDate(1899, 12, tage < 60 ? 31 : 30).addDays(tage);
        if (d.year() > 9999)
            return std::nullopt;
        datum = d.toString(u"dd.MM.yyyy");
    }
    // A whole day gives the date alone; otherwise date and time, or the time alone when there is
    // no date.
    if (sekunden == 0 && !datum.isEmpty())
        return datum;
    const QString zeit = QTime(0, 0).addSecs(int(sekunden)).toString(u"HH:mm:ss");
    return datum.isEmpty() ? zeit : datum + u' ' + zeit;
}

QString dezimalText(double wert)
{
    char puffer[64];
    // std::to_chars without a format writes the shortest text that reads back as the same double.
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return QString::fromLatin1(puffer, r.ptr - puffer);
}

// The point becomes a comma and the exponent is written out: "-1.5e2" gives "-150", "0.05" gives
// "0,05".
std::optional<QString> zahlAlsText(QStringView text)
{
    const auto d = dezimalLesen(text);
    if (!d)
        return std::nullopt;
    QString ergebnis = d->negativ ? QStringLiteral("-") : QString();
    ergebnis += ganzzahlTeil(*d);
    if (const QString nachkomma = nachkommaTeil(*d); !nachkomma.isEmpty())
        ergebnis += u',' + nachkomma;
    return ergebnis;
}

std::optional<Betrag> zahlAlsBetrag(QStringView text)
{
    // Most amounts are plain digits with at most two decimals: read in place, nothing to round.
    qsizetype i = 0;
    std::int64_t einfach = 0;
    // Up to twelve leading digits are read in place; a longer integer part stops on a digit and so
    // takes the full parser.
    for (; i < text.size() && i < 12 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        einfach = einfach * 10 + (text[i].unicode() - u'0');
    // Only the end of the text, or a point with one or two characters after it, stays on the fast
    // path; three decimals or an exponent go to dezimalLesen.
    if (i > 0 && (i == text.size() || (text[i] == u'.' && text.size() - i >= 2 && text.size() - i <= 3))) {
        einfach *= 100;
        bool ziffern = true;
        // The first decimal is worth 10 cents and the second 1: "12.5" gives 1200 + 50 = 1250
        // cents. A non-digit there clears ziffern and sends the text to the full parser.
        for (qsizetype k = i + 1, stelle = 10; k < text.size(); ++k, stelle /= 10) {
            ziffern = ziffern && text[k] >= u'0' && text[k] <= u'9';
            einfach += stelle * (text[k].unicode() - u'0');
        }
        if (ziffern) {
            const Betrag b = Betrag::ausCent(einfach);
            // Amounts above kHoechstbetrag are refused on either path.
            if (b > kHoechstbetrag)
                return std::nullopt;
            return b;
        }
    }
    const auto d = dezimalLesen(text);
    // Negative amounts are refused, as are integer parts of more than twelve digits.
    if (!d || d->negativ)
        return std::nullopt;
    const QString ganz = ganzzahlTeil(*d);
    if (ganz.size() > 12)
        return std::nullopt;
    // Three zeros are appended so that left(2) and index 2 exist even with no decimals: "7" gives
    // "000" and 700 cents.
    const QString nachkomma = nachkommaTeil(*d) + QStringLiteral("000");
    std::int64_t cent = ganz.toLongLong() * 100 + nachkomma.left(2).toInt();
    // Halves away from zero, decided on the digits the file holds: 1.005 is 1,01.
    if (nachkomma[2].unicode() >= u'5')
        ++cent;
    const Betrag b = Betrag::ausCent(cent);
    if (b > kHoechstbetrag)
        return std::nullopt;
    return b;
}

void zuGross(const QString& dateiName)
{
    throw VeldraFehler(QStringLiteral("Die Datei %1 ist zu groß oder beschädigt.").arg(dateiName));
}

// bereiche is taken by value and emptied once the per-column intervals are built. The rows must be
// in ascending number order, since each column's interval iterator only moves forward.
void verbundeneLeeren(MappenBlatt& blatt, std::vector<Bereich> bereiche)
{
    // Per column the rows to empty, as sorted intervals: a range empties its rows in every column but its first,
    // where its top row keeps the value.
    std::array<std::vector<std::pair<int, int>>, kMappenSpalten> leeren;
    for (const Bereich& b : bereiche)
        for (int s = b.spalteVon; s <= std::min(b.spalteBis, kMappenSpalten - 1); ++s) {
            // A range's first column keeps its top row: B2:C4 empties rows 3 to 4 in column B and
            // rows 2 to 4 in column C. Columns past the last sheet column are not visited.
            const int von = s == b.spalteVon ? b.zeileVon + 1 : b.zeileVon;
            if (von <= b.zeileBis)
                leeren[std::size_t(s)].emplace_back(von, b.zeileBis);
        }
    bereiche = {};
    // Set when any cell is cleared; only then are rows tested for blankness and removed.
    bool geaendert = false;
    for (int s = 0; s < kMappenSpalten; ++s) {
        auto& intervalle = leeren[std::size_t(s)];
        if (intervalle.empty())
            continue;
        std::sort(intervalle.begin(), intervalle.end());
        auto it = intervalle.begin();
        int bis = std::numeric_limits<int>::min(); // the end of the intervals begun so far
        for (MappenZeile& zeile : blatt.zeilen) {
            // bis is the furthest end of all intervals begun at or before this row, so overlapping
            // and nested ranges need no merging.
            for (; it != intervalle.end() && it->first <= zeile.nummer; ++it)
                bis = std::max(bis, it->second);
            if (zeile.nummer <= bis && zeile.zellen[std::size_t(s)].art != MappenZelle::Art::Leer) {
                zeile.zellen[std::size_t(s)] = {};
                geaendert = true;
            }
        }
    }
    // A row that held only covered cells is blank now.
    if (geaendert)
        std::erase_if(blatt.zeilen, [](const MappenZeile& r) {
            return std::all_of(r.zellen.begin(), r.zellen.end(),
                               [](const MappenZelle& c) { return c.art == MappenZelle::Art::Leer; });
        });
}

void sortieren(MappenBlatt& blatt)
{
    auto& z = blatt.zeilen;
    // Strictly ascending is done; a row number given twice in a row still needs merging.
    if (std::adjacent_find(z.begin(), z.end(),
                           [](const MappenZeile& a, const MappenZeile& b) { return a.nummer >= b.nummer; })
        == z.end())
        return;
    // stable_sort keeps rows with the same number in file order, so in the merge below the later
    // row's non-empty cells overwrite the earlier's.
    std::stable_sort(z.begin(), z.end(),
                     [](const MappenZeile& a, const MappenZeile& b) { return a.nummer < b.nummer; });
    // A row written twice: the cells of the later one win, the rest are kept.
    std::vector<MappenZeile> zusammen;
    for (MappenZeile& zeile : z) {
        if (!zusammen.empty() && zusammen.back().nummer == zeile.nummer) {
            for (int s = 0; s < kMappenSpalten; ++s)
                if (zeile.zellen[s].art != MappenZelle::Art::Leer)
                    zusammen.back().zellen[s] = std::move(zeile.zellen[s]);
        } else {
            zusammen.push_back(std::move(zeile));
        }
    }
    // z ends strictly ascending with one row per number.
    z = std::move(zusammen);
}

} // namespace Mappe

namespace {

bool istLeer(const MappenZelle& z)
{
    // Text of only whitespace counts as empty, just like an empty cell.
    return z.art == MappenZelle::Art::Leer || (z.art == MappenZelle::Art::Text && z.wert.trimmed().isEmpty());
}

// The reasons of one row, each with its column.
using Gruende = std::vector<ZellGrund>;

// The cell as the list holds text; a reason in gruende when it has no value to give.
QString zelleAlsText(const MappenZelle& z, int spalte, Gruende& gruende)
{
    using A = MappenZelle::Art;
    switch (z.art) {
    case A::Leer: return {};
    case A::Text:
        // The readers keep one character more than a cell holds to mark such a text.
        if (z.wert.size() > kLaengsterZellText) {
            gruende.push_back({spalte,
                               QStringLiteral("Spalte %1 enthält mehr als 32.767 Zeichen, mehr als eine Zelle fasst")
                                   .arg(spaltenName(spalte))});
            return {};
        }
        return z.wert;
    case A::Datum: return z.wert;
    // A number dezimalLesen cannot parse is shown as stored.
    case A::Zahl: return Mappe::zahlAlsText(z.wert).value_or(z.wert);
    // Only "1" is true; any other stored value reads as FALSCH.
    case A::Wahrheitswert: return z.wert == u"1" ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
    case A::Fehler:
        gruende.push_back(
            {spalte,
             QStringLiteral("Spalte %1 enthält den Fehlerwert %2").arg(spaltenName(spalte), wertFuerMeldung(z.wert))});
        return {};
    case A::OhneWert:
        gruende.push_back({spalte,
                           QStringLiteral("Spalte %1 enthält eine Formel ohne gespeicherten Wert (unlesbar)")
                               .arg(spaltenName(spalte))});
        return {};
    }
    return {};
}

// Empty cells and whitespace text leave the switch and get "Betrag fehlt"; every other failure
// adds its own reason and returns nullopt.
std::optional<Betrag> zelleAlsBetrag(const MappenZelle& z, Gruende& gruende)
{
    using A = MappenZelle::Art;
    constexpr int d = UeberweisungsListe::BetragSpalte;
    switch (z.art) {
    case A::Leer: break;
    case A::Zahl:
        if (auto b = Mappe::zahlAlsBetrag(z.wert))
            return b;
        gruende.push_back({d, QStringLiteral("%1 ist kein gültiger Betrag").arg(Mappe::zahlKurz(z.wert))});
        return std::nullopt;
    case A::Text:
        if (z.wert.size() > kLaengsterZellText) {
            // Called only for the reason it adds; the returned text is dropped.
            zelleAlsText(z, d, gruende);
            return std::nullopt;
        }
        if (z.wert.trimmed().isEmpty())
            break;
        if (auto b = Betrag::ausBetragsText(z.wert))
            return b;
        gruende.push_back({d, betragsFehler(z.wert)});
        return std::nullopt;
    case A::Datum:
        gruende.push_back({d, QStringLiteral("Spalte D enthält das Datum %1, keinen Betrag").arg(z.wert)});
        return std::nullopt;
    case A::Wahrheitswert:
        gruende.push_back({d, QStringLiteral("Spalte D enthält einen Wahrheitswert, keinen Betrag")});
        return std::nullopt;
    case A::Fehler:
    case A::OhneWert: {
        zelleAlsText(z, d, gruende);
        return std::nullopt;
    }
    }
    gruende.push_back({d, QStringLiteral("Betrag fehlt")});
    return std::nullopt;
}

// Blanks and control characters out; the text itself (shared, not copied) when it has none.
QString ohneLeerzeichen(const QString& text)
{
    // Printable ASCII is neither, and an IBAN is nothing else: no need to ask for each character's category.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; }))
        return text;
    // Text with anything outside printable ASCII is filtered here, with whitespace and control
    // characters of any script removed: "DE12 3456" becomes "DE123456".
    const auto weg = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    // Text with nothing to remove is returned as it is, non-ASCII included.
    if (std::none_of(text.begin(), text.end(), weg))
        return text;
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (!weg(c))
            r += c;
    return r;
}

QString fehlerListe(const QStringList& zeilen, int anzahl)
{
    QString text;
    // Each line follows a newline, so the list starts on its own line after the message.
    for (const QString& z : zeilen)
        text += u'\n' + z;
    if (anzahl > kGezeigteFehler)
        text += QStringLiteral("\n… und %1 weitere.").arg(anzahl - kGezeigteFehler);
    return text;
}

QString gruendeText(const Gruende& gruende)
{
    QStringList texte;
    for (const ZellGrund& g : gruende)
        texte << g.text;
    return texte.join(QStringLiteral("; "));
}

} // namespace

namespace Mappe {

QString zahlKurz(QStringView dezimalText)
{
    // Text dezimalLesen refuses is passed to wertFuerMeldung; a number whose full text fits in 20
    // characters is shown in full.
    const auto d = dezimalLesen(dezimalText);
    if (!d)
        return wertFuerMeldung(dezimalText);
    // Cannot fail here: zahlAlsText parses the same text that succeeded above.
    const QString voll = *zahlAlsText(dezimalText);
    if (voll.size() <= 20)
        return voll;
    // Mantissa with at least one decimal and the power of ten: 1e300 is "1,0E+300".
    const int exponent = int(d->punkt) - 1;
    // At most 15 digits are kept and trailing zeros cut. "1e-30" has punkt -29 and exponent -30,
    // and gives "1,0E-30".
    QString mantisse = d->ziffern.left(15);
    while (mantisse.size() > 1 && mantisse.back() == u'0')
        mantisse.chop(1);
    const QString nachkomma = mantisse.size() > 1 ? mantisse.mid(1) : QStringLiteral("0");
    return (d->negativ ? QStringLiteral("-") : QString()) + mantisse.left(1) + u',' + nachkomma + u'E'
        + (exponent < 0 ? u'-' : u'+') + QString::number(std::abs(exponent));
}

} // namespace Mappe

void mappeZeilenUmsetzen(const MappenBlatt& blatt, bool auftraggeberZeile, const QString& dateiName,
                         const std::function<void(UmgesetzteZeile&)>& jeZeile)
{
    using L = UeberweisungsListe;
    // What the converted rows hold counts against the workbook's bound: a long text shared by many cells of the
    // file becomes many texts here.
    Mappe::Speicher speicher(dateiName);
    auto it = blatt.zeilen.begin();
    // With auftraggeberZeile an Auftraggeber row is always passed on, with four empty texts when
    // the first stored row is not row 1. Row 1, when present, is never read as a record.
    if (auftraggeberZeile) {
        UmgesetzteZeile a;
        a.art = UmgesetzteZeile::Art::Auftraggeber;
        a.zeile = 1;
        a.zellen = QStringList(4, QString());
        if (it != blatt.zeilen.end() && it->nummer == 1) {
            a.zellen[0] = zelleAlsText(it->zellen[0], 0, a.gruende).left(Feldgrenze::Name);
            a.zellen[1] = zelleAlsText(it->zellen[1], 1, a.gruende).left(Feldgrenze::Ort);
            // The IBAN loses blanks before it is cut to its stored length; the BIC is trimmed
            // before it is cut.
            a.zellen[2] = ohneLeerzeichen(zelleAlsText(it->zellen[2], 2, a.gruende)).left(Feldgrenze::IBANGespeichert);
            a.zellen[3] = zelleAlsText(it->zellen[3], 3, a.gruende).trimmed().left(Feldgrenze::BIC);
            ++it;
        }
        jeZeile(a);
    }

    bool erste = true;
    for (; it != blatt.zeilen.end(); ++it) {
        const MappenZeile& zeile = *it;
        // Rows whose every cell is empty or whitespace are skipped and do not count as the first
        // row.
        if (std::all_of(zeile.zellen.begin(), zeile.zellen.end(), istLeer))
            continue;
        UmgesetzteZeile u;
        u.zeile = zeile.nummer;
        u.zellen = QStringList(kMappenSpalten, QString());
        if (erste) {
            erste = false;
            // The list's own heading row (an exported list has one): taken as the heading, not as a record.
            const MappenZelle& betrag = zeile.zellen[L::BetragSpalte];
            // Only the first non-blank row is tested for a heading: a text in the amount column
            // that begins with "Betrag". An overlong text there is not taken as a heading.
            if (betrag.art == MappenZelle::Art::Text && betrag.wert.size() <= kLaengsterZellText
                && betrag.wert.trimmed().startsWith(u"Betrag", Qt::CaseInsensitive)) {
                u.art = UmgesetzteZeile::Art::Ueberschrift;
                for (int s = 0; s < kMappenSpalten; ++s)
                    u.zellen[s] = zelleAlsText(zeile.zellen[s], s, u.gruende);
                jeZeile(u);
                continue;
            }
        }
        // The amount column is left out here; zelleAlsBetrag fills it with amount text only when
        // it yields an amount.
        for (int s = 0; s < kMappenSpalten; ++s)
            if (s != L::BetragSpalte)
                u.zellen[s] = zelleAlsText(zeile.zellen[s], s, u.gruende);
        if (const auto b = zelleAlsBetrag(zeile.zellen[L::BetragSpalte], u.gruende))
            u.zellen[L::BetragSpalte] = b->alsBetragsText();
        u.zellen[L::Empfaenger] = u.zellen[L::Empfaenger].left(Feldgrenze::Name);
        // In records the IBAN is only freed of blanks, not cut, so its length can still be checked
        // against 22.
        u.zellen[L::IBAN] = ohneLeerzeichen(u.zellen[L::IBAN]);
        u.zellen[L::BIC] = u.zellen[L::BIC].trimmed().left(Feldgrenze::BIC);
        u.zellen[L::Verwendungszweck] = u.zellen[L::Verwendungszweck].left(Feldgrenze::Verwendungszweck);
        // The row is estimated as one QString object per column plus two bytes per UTF-16 unit;
        // the heading and the Auftraggeber row are not charged.
        qint64 groesse = qint64(sizeof(QString)) * kMappenSpalten;
        for (const QString& z : u.zellen)
            groesse += 2 * z.size();
        speicher.belasten(groesse);
        jeZeile(u);
    }
}

MappenListe mappeUmsetzen(const MappenBlatt& blatt, bool auftraggeberZeile, const QString& dateiName)
{
    using L = UeberweisungsListe;
    MappenListe ergebnis;
    ergebnis.auftraggeberZeile = auftraggeberZeile;
    ergebnis.liste.dateiName = dateiName;
    int fehlerAnzahl = 0;
    QStringList gezeigt;
    int ibanAnzahl = 0;
    mappeZeilenUmsetzen(blatt, auftraggeberZeile, dateiName, [&](UmgesetzteZeile& u) {
        // Reasons count as errors for every kind of row, the Auftraggeber row and the heading
        // included; only the first kGezeigteFehler are quoted.
        if (!u.gruende.empty() && ++fehlerAnzahl <= kGezeigteFehler)
            gezeigt << QStringLiteral("Zeile %1: %2").arg(u.zeile).arg(gruendeText(u.gruende));
        switch (u.art) {
        case UmgesetzteZeile::Art::Auftraggeber: ergebnis.auftraggeber = std::move(u.zellen); return;
        case UmgesetzteZeile::Art::Ueberschrift: ergebnis.liste.erste = std::move(u.zellen); return;
        case UmgesetzteZeile::Art::Datensatz: break;
        }
        if (!u.gruende.empty())
            return;
        // A record whose IBAN is not 22 characters only earns a hint and is still kept.
        if (u.zellen[L::IBAN].size() != 22 && ++ibanAnzahl <= kGezeigteFehler)
            ergebnis.ibanHinweise << QStringLiteral("Zeile %1: IBAN %2 korrigieren (muß 22-stellig sein)")
                                         .arg(u.zeile)
                                         .arg(wertFuerMeldung(u.zellen[L::IBAN]));
        if (fehlerAnzahl > 0)
            return; // refused in any case: no need to keep what follows
        // Without a heading, the first record takes the heading's place and is marked by
        // ersteIstDatensatz.
        if (ergebnis.liste.erste.isEmpty()) {
            ergebnis.liste.ersteIstDatensatz = true;
            ergebnis.liste.erste = std::move(u.zellen);
        } else {
            ergebnis.liste.datensaetze.push_back(std::move(u.zellen));
        }
    });
    if (ibanAnzahl > kGezeigteFehler)
        ergebnis.ibanHinweise << QStringLiteral("… und %1 weitere.").arg(ibanAnzahl - kGezeigteFehler);

    // Every row is visited before refusing, so the count in the message is complete.
    if (fehlerAnzahl > 0)
        throw VeldraFehler(QStringLiteral("Die Datei %1 wurde nicht geöffnet: %2.")
                               .arg(dateiName,
                                    fehlerAnzahl == 1 ? QStringLiteral("1 fehlerhafte Zeile")
                                                      : QStringLiteral("%1 fehlerhafte Zeilen").arg(fehlerAnzahl))
                           + fehlerListe(gezeigt, fehlerAnzahl));
    // A file with no record is refused even without errors; a heading alone does not count.
    if (!ergebnis.liste.ersteIstDatensatz && ergebnis.liste.datensaetze.empty())
        throw VeldraFehler(QStringLiteral("Die Datei %1 enthält keine Überweisungen.").arg(dateiName));
    return ergebnis;
}

QString ibanHinweisText(const QStringList& hinweise)
{
    return hinweise.join(u'\n');
}
