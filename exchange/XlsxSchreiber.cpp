#include "exchange/XlsxSchreiber.h"

#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHoechsteZeilen = 1048576;
constexpr qsizetype kHoechsteTextLaenge = 32767;

QString spaltenName(int spalte)
{
    QString name;
    for (int s = spalte + 1; s > 0; s = (s - 1) / 26)
        name.prepend(QChar(u'A' + (s - 1) % 26));
    return name;
}

} // namespace

void xlsxSchreiben(const QString& pfad, const QString& blattName, int zeilen, const AusgabeZeilen& zeilenGeben)
{
    const QFileInfo info(pfad);
    if (info.exists() && !info.isFile())
        throw VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. Unter diesem Namen steht keine gewöhnliche Datei.").arg(pfad));
    if (zeilen > kHoechsteZeilen)
        throw VeldraFehler(QStringLiteral("Die Datei %1 wurde nicht geschrieben: %2 Zeilen sind mehr, als ein Arbeitsblatt fasst (%3).")
                               .arg(pfad).arg(zeilen).arg(kHoechsteZeilen));
    const auto nichtGeschrieben = [&](const QString& grund) {
        return VeldraFehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2. Eine vorhandene Datei bleibt unverändert.").arg(pfad, grund));
    };

    // The library writes to a path: a name of our own beside the target, so that the rename replaces it in one step.
    const QByteArray ordner = QFile::encodeName(info.absolutePath());
    const QByteArray ziel = QFile::encodeName(info.absoluteFilePath());
    QByteArray vorlage = ordner + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        throw VeldraFehler(QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2.").arg(pfad, systemGrund(errno)));
    ::close(fd);
    struct Aufraeumen {
        const char* name;
        bool aktiv = true;
        ~Aufraeumen() { if (aktiv) ::unlink(name); }
    } aufraeumen{vorlage.constData()};

    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE; // rows go out as they are made: a large list needs no copy of itself
    optionen.tmpdir = const_cast<char*>(ordner.constData());
    lxw_workbook* mappe = workbook_new_opt(vorlage.constData(), &optionen);
    if (!mappe)
        throw nichtGeschrieben(QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden"));
    // workbook_close frees the workbook whatever happened; after a failure it still writes, and the
    // temporary file it wrote is removed.
    struct Schliessen {
        lxw_workbook* mappe;
        ~Schliessen() { if (mappe) workbook_close(mappe); }
    } schliessen{mappe};

    const QByteArray name = blattName.toUtf8();
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, name.constData());
    lxw_format* betragsFormat = workbook_add_format(mappe);
    if (!blatt || !betragsFormat)
        throw nichtGeschrieben(QStringLiteral("Das Arbeitsblatt kann nicht angelegt werden"));
    format_set_num_format(betragsFormat, "#,##0.00");

    std::vector<AusgabeZelle> zellen;
    std::vector<double> breiten;
    for (int z = 0; z < zeilen; ++z) {
        zellen.clear();
        zeilenGeben(z, zellen);
        for (std::size_t s = 0; s < zellen.size(); ++s) {
            const AusgabeZelle& zelle = zellen[s];
            lxw_error fehler = LXW_NO_ERROR;
            const auto spalte = lxw_col_t(s);
            switch (zelle.art) {
            case AusgabeZelle::Art::Text: {
                if (zelle.text.isEmpty())
                    continue;
                if (zelle.text.size() > kHoechsteTextLaenge)
                    throw VeldraFehler(QStringLiteral("Die Datei %1 wurde nicht geschrieben: Zeile %2, Spalte %3 enthält mehr als "
                                                      "32.767 Zeichen, mehr als eine Zelle fasst.").arg(pfad).arg(z + 1).arg(spaltenName(int(s))));
                const QByteArray utf8 = zelle.text.toUtf8();
                fehler = worksheet_write_string(blatt, lxw_row_t(z), spalte, utf8.constData(), nullptr);
                break;
            }
            case AusgabeZelle::Art::Ganzzahl:
                fehler = worksheet_write_number(blatt, lxw_row_t(z), spalte, double(zelle.zahl), nullptr);
                break;
            case AusgabeZelle::Art::Betrag:
                fehler = worksheet_write_number(blatt, lxw_row_t(z), spalte, double(zelle.zahl) / 10000.0, betragsFormat);
                break;
            }
            if (fehler != LXW_NO_ERROR)
                throw nichtGeschrieben(QStringLiteral("Zeile %1, Spalte %2: %3").arg(z + 1).arg(spaltenName(int(s)))
                                           .arg(QString::fromUtf8(lxw_strerror(fehler))));
            // Column widths from the first rows: enough to read the list when the program opens it.
            if (z < 1000) {
                if (breiten.size() <= s)
                    breiten.resize(s + 1, 8.0);
                const double breite = zelle.art == AusgabeZelle::Art::Text ? double(zelle.text.size()) + 1 : 14.0;
                breiten[s] = std::min(60.0, std::max(breiten[s], breite));
            }
        }
    }
    for (std::size_t s = 0; s < breiten.size(); ++s)
        if (const lxw_error fehler = worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), breiten[s], nullptr); fehler != LXW_NO_ERROR)
            throw nichtGeschrieben(QString::fromUtf8(lxw_strerror(fehler)));
    schliessen.mappe = nullptr;
    if (const lxw_error fehler = workbook_close(mappe); fehler != LXW_NO_ERROR)
        throw nichtGeschrieben(QString::fromUtf8(lxw_strerror(fehler)));

    // mkostemp makes the file private; the target keeps its mode, a new file gets the usual one.
    struct stat alt {};
    mode_t modus;
    if (::stat(ziel.constData(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    ::chmod(vorlage.constData(), modus);
    if (::rename(vorlage.constData(), ziel.constData()) != 0)
        throw nichtGeschrieben(systemGrund(errno));
    aufraeumen.aktiv = false;
}
