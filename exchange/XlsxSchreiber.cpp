/*
 * Writes a workbook of one worksheet through libxlsxwriter, asking a callback for each row's cells
 * in turn and writing them at once, into a ZwischenDatei that is taken over only after the library
 * closes the workbook without error. Cells are text, whole numbers or amounts in ten-thousandths
 * shown with two decimals. Column widths come from the first thousand rows. The library's own
 * stderr lines are muted while the workbook is open, and every failure becomes a VeldraFehler.
 */
#include "exchange/XlsxSchreiber.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Row limit of a worksheet; checked before any temporary file exists.
constexpr int kHoechsteZeilen = 1048576;
// Most characters a cell may hold; compared with QString::size, which counts UTF-16 units.
constexpr qsizetype kHoechsteTextLaenge = 32767;

// Spreadsheet column letters from a zero-based index: spalte 27 gives s=28, first (27%26)=1 'B',
// then s=1 gives 'A', so "AB".
QString spaltenName(int spalte)
{
    QString name;
    for (int s = spalte + 1; s > 0; s = (s - 1) / 26)
        name.prepend(QChar(u'A' + (s - 1) % 26));
    return name;
}

// What went wrong in the library's words, in ours.
QString bibliotheksFehler(lxw_error fehler)
{
    switch (fehler) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("Nicht genug Arbeitsspeicher");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("Die Datei kann nicht angelegt werden");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("Eine Zwischendatei der Arbeitsmappe kann nicht geschrieben werden");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("Die Arbeitsmappe konnte nicht gepackt werden");
    // Unlisted codes keep their number so the message still tells them apart.
    default: return QStringLiteral("Fehler %1 beim Schreiben der Arbeitsmappe").arg(int(fehler));
    }
}

// The library reports its trouble on stderr itself, in its own words. The user gets one German message from us
// instead, so while the library works its lines go nowhere.
class StilleFehlerausgabe {
public:
    // Saves stderr as a close-on-exec descriptor of at least 3, then points descriptor 2 at
    // /dev/null; it redirects only when both steps worked, so a failure leaves stderr untouched.
    StilleFehlerausgabe()
    {
        // Flushes first so text already buffered reaches the real stderr, not /dev/null.
        std::fflush(stderr);
        m_alt = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        const int nichts = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_alt >= 0 && nichts >= 0)
            ::dup2(nichts, 2);
        if (nichts >= 0)
            ::close(nichts);
    }
    ~StilleFehlerausgabe()
    {
        // Buffered library text is flushed into /dev/null before descriptor 2 is restored.
        std::fflush(stderr);
        if (m_alt >= 0) {
            ::dup2(m_alt, 2);
            ::close(m_alt);
        }
    }
    StilleFehlerausgabe(const StilleFehlerausgabe&) = delete;
    StilleFehlerausgabe& operator=(const StilleFehlerausgabe&) = delete;

private:
    // -1 means nothing was saved, so the destructor restores nothing.
    int m_alt = -1;
};

} // namespace

void xlsxSchreiben(const QString& pfad, const QString& blattName, int zeilen, const AusgabeZeilen& zeilenGeben)
{
    if (zeilen > kHoechsteZeilen)
        throw VeldraFehler(
            QStringLiteral(
                "Die Datei %1 wurde nicht geschrieben: %2 Zeilen sind mehr, als ein Arbeitsblatt fasst (%3).")
                .arg(pfad)
                .arg(zeilen)
                .arg(kHoechsteZeilen));
    // The library writes to a path: a temporary file beside the target, put in its place when complete.
    ZwischenDatei datei(pfad);
    const QByteArray name = QFile::encodeName(datei.pfad());
    const QByteArray ordner = QFile::encodeName(QFileInfo(datei.pfad()).absolutePath());

    // Declared after datei and before schliessen, so on unwinding the workbook is closed while
    // output is still muted and before the ZwischenDatei is destroyed.
    const StilleFehlerausgabe still;
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE; // rows go out as they are made: a large list needs no copy of itself
    // The field takes a non-const pointer; ordner outlives the workbook, so the pointer stays
    // valid.
    optionen.tmpdir = const_cast<char*>(ordner.constData());
    lxw_workbook* mappe = workbook_new_opt(name.constData(), &optionen);
    if (!mappe)
        throw datei.nichtGeschrieben(QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden"));
    // workbook_close frees the workbook whatever happened; after a failure it still writes, and the
    // temporary file it wrote is removed with the ZwischenDatei.
    struct Schliessen {
        lxw_workbook* mappe;
        ~Schliessen()
        {
            if (mappe)
                workbook_close(mappe);
        }
    } schliessen{mappe};

    const QByteArray blatt8 = blattName.toUtf8();
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, blatt8.constData());
    lxw_format* betragsFormat = workbook_add_format(mappe);
    if (!blatt || !betragsFormat)
        throw datei.nichtGeschrieben(QStringLiteral("Das Arbeitsblatt kann nicht angelegt werden"));
    format_set_num_format(betragsFormat, "#,##0.00");

    std::vector<AusgabeZelle> zellen;
    std::vector<double> breiten;
    for (int z = 0; z < zeilen; ++z) {
        // Cleared every row so the callback always starts with an empty vector; a cell's position
        // in it is its column.
        zellen.clear();
        zeilenGeben(z, zellen);
        for (std::size_t s = 0; s < zellen.size(); ++s) {
            const AusgabeZelle& zelle = zellen[s];
            lxw_error fehler = LXW_NO_ERROR;
            const auto spalte = lxw_col_t(s);
            switch (zelle.art) {
            case AusgabeZelle::Art::Text: {
                // Empty text leaves the cell blank and also skips its width.
                if (zelle.text.isEmpty())
                    continue;
                if (zelle.text.size() > kHoechsteTextLaenge)
                    throw VeldraFehler(
                        QStringLiteral("Die Datei %1 wurde nicht geschrieben: Zeile %2, Spalte %3 enthält mehr als "
                                       "32.767 Zeichen, mehr als eine Zelle fasst.")
                            .arg(pfad)
                            .arg(z + 1)
                            .arg(spaltenName(int(s))));
                const QByteArray utf8 = zelle.text.toUtf8();
                fehler = worksheet_write_string(blatt, lxw_row_t(z), spalte, utf8.constData(), nullptr);
                break;
            }
            case AusgabeZelle::Art::Ganzzahl:
                fehler = worksheet_write_number(blatt, lxw_row_t(z), spalte, double(zelle.zahl), nullptr);
                break;
            case AusgabeZelle::Art::Betrag:
                // Ten-thousandths to units: 123456 becomes 12.3456, shown as 12.35 by the format.
                fehler
                    = worksheet_write_number(blatt, lxw_row_t(z), spalte, double(zelle.zahl) / 10000.0, betragsFormat);
                break;
            }
            if (fehler != LXW_NO_ERROR)
                throw datei.nichtGeschrieben(QStringLiteral("Zeile %1, Spalte %2: %3")
                                                 .arg(z + 1)
                                                 .arg(spaltenName(int(s)))
                                                 .arg(bibliotheksFehler(fehler)));
            // Column widths from the first rows: enough to read the list when the program opens it.
            if (z < 1000) {
                // Columns first seen get the default width 8.
                if (breiten.size() <= s)
                    breiten.resize(s + 1, 8.0);
                // Text takes its length plus one, numbers 14; widths only grow and stop at 60, so
                // "Müller" gives 7 and the column stays 8.
                const double breite = zelle.art == AusgabeZelle::Art::Text ? double(zelle.text.size()) + 1 : 14.0;
                breiten[s] = std::min(60.0, std::max(breiten[s], breite));
            }
        }
    }
    for (std::size_t s = 0; s < breiten.size(); ++s)
        if (const lxw_error fehler = worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), breiten[s], nullptr);
            fehler != LXW_NO_ERROR)
            throw datei.nichtGeschrieben(bibliotheksFehler(fehler));
    // Cleared first so the guard does not close the workbook a second time; the result of this
    // close decides success.
    schliessen.mappe = nullptr;
    if (const lxw_error fehler = workbook_close(mappe); fehler != LXW_NO_ERROR)
        throw datei.nichtGeschrieben(bibliotheksFehler(fehler));
    // Reached only when every row, width and the close succeeded; a throw before leaves any
    // existing file as it was.
    datei.uebernehmen();
}
