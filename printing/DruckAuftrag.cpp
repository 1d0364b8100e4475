/*
 * Sends a DruckDokument to a system printer or into a PDF. The constructor sets up the QPrinter
 * for the target and throws if it cannot be used. seitenmass then gives the printable area for
 * laying out pages. drucken starts the job, has SeitenMaler paint each page and checks how the job
 * ended. abschliessen checks the PDF in its temporary file and only then moves it over the target.
 * A caller that paints on drucker() itself must call abschliessen to get the file into place.
 */
#include "printing/DruckAuftrag.h"

#include "VeldraVersion.h"
#include "platform/Dialoge.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "printing/QtDruckMesser.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Paints one page in hundredths of a millimetre; the painter's transform turns them into device pixels.
class SeitenMaler {
public:
    explicit SeitenMaler(QPainter& maler) : m_maler(maler) { }

    // Rectangles are drawn first, then lines, polylines and texts last, so text lies on top of
    // fills. A rectangle is filled before its frame is drawn. The pen is one tenth wide in fine
    // units.
    void malen(const DruckSeite& seite)
    {
        constexpr double f = kFeinJeZehntel;
        m_maler.setPen(QPen(Qt::black, f, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_maler.setBrush(Qt::NoBrush);
        for (const DruckRechteck& r : seite.rechtecke) {
            const QRectF feld(r.rechteck.x() * f, r.rechteck.y() * f, r.rechteck.width() * f, r.rechteck.height() * f);
            if (r.fuellung)
                m_maler.fillRect(feld, QColor::fromRgb(QRgb(*r.fuellung)));
            if (r.rahmen)
                m_maler.drawRect(feld);
        }
        for (const DruckLinie& l : seite.linien)
            m_maler.drawLine(QPointF(l.von) * f, QPointF(l.bis) * f);
        for (const QList<QPoint>& p : seite.polylinien) {
            QPolygonF punkte;
            for (const QPoint& punkt : p)
                punkte << QPointF(punkt) * f;
            m_maler.drawPolyline(punkte);
        }
        for (const DruckText& t : seite.texte)
            text(t);
    }

private:
    void text(const DruckText& t)
    {
        constexpr double f = kFeinJeZehntel;
        // The font is set only when it changes between texts. m_gesetzt makes the first text set
        // it even when its font equals the default-built m_schrift.
        if (!(t.schrift == m_schrift) || !m_gesetzt) {
            m_maler.setFont(QtSchrift(t.schrift));
            m_schrift = t.schrift;
            m_gesetzt = true;
        }
        // The font change comes before this return, so an empty text still leaves the painter's
        // font current.
        if (t.text.isEmpty())
            return;
        // A text set from its left edge with nothing to clip it needs no measuring.
        const bool messen = t.ausrichtung != Ausrichtung::Links || t.ausschnitt;
        const double breite = messen ? m_messer.breite(t.text, t.schrift) : 0;
        double links = t.x;
        if (t.ausrichtung == Ausrichtung::Rechts)
            links -= breite;
        else if (t.ausrichtung == Ausrichtung::Mitte)
            links -= breite / 2;
        // t.y is the top of the text, and drawText wants the baseline, so the font's ascent is
        // added.
        const QPointF grundlinie(links * f, (t.y + m_messer.oberlaenge(t.schrift)) * f);
        // Clipping costs a clip path per text in a PDF: only where the text does not fit its cell.
        const bool abschneiden = t.ausschnitt
            && (links < t.ausschnitt->left() || links + breite > t.ausschnitt->x() + t.ausschnitt->width()
                || t.y < t.ausschnitt->top() || t.y + t.schrift.hoehe > t.ausschnitt->y() + t.ausschnitt->height());
        if (abschneiden) {
            m_maler.save();
            const QRect& a = *t.ausschnitt;
            m_maler.setClipRect(QRectF(a.x() * f, a.y() * f, a.width() * f, a.height() * f));
            m_maler.drawText(grundlinie, t.text);
            m_maler.restore();
        } else {
            m_maler.drawText(grundlinie, t.text);
        }
    }

    QPainter& m_maler;
    QtDruckMesser m_messer;
    DruckSchrift m_schrift;
    bool m_gesetzt = false;
};

// While a PDF is written, Qt allocates and frees two buffers of several megabytes for every page; glibc would hand
// that memory back to the system each time and fetch it again, which costs more than the page itself. During the
// job freed memory stays with the program; afterwards it is returned.
class SpeicherBehalten {
public:
    SpeicherBehalten()
    {
#ifdef __GLIBC__
        // The trim threshold is raised to 256 MiB (256 << 20).
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    }
    ~SpeicherBehalten()
    {
#ifdef __GLIBC__
        // The threshold is set back to 128 KiB (128 << 10), glibc's default. malloc_trim(0) then
        // returns the memory kept during the job.
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
#endif
    }
};

// A finished PDF is taken to be at least 64 bytes long, begin with "%PDF-" and have "%%EOF" in its
// last 32 bytes. A file cut off during writing fails this test.
bool endetAlsPdf(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() < 64)
        return false;
    if (!datei.read(5).startsWith("%PDF-") || !datei.seek(datei.size() - 32))
        return false;
    return datei.read(32).contains("%%EOF");
}

} // namespace

std::optional<DruckZiel> druckZielWaehlen(const QString& drucker, const QString& vorschlag, Dialoge& dialoge)
{
    // A real printer needs no dialog, and its target has no PDF file.
    if (drucker != kPdfDrucker)
        return DruckZiel{drucker, {}};
    const auto datei = dialoge.dateiSpeichern({QStringLiteral("Als PDF-Datei drucken"),
                                               QStringLiteral("PDF-Dateien|*.pdf|Alle Dateien|*.*"), 1,
                                               QStringLiteral("pdf"), vorschlag});
    // An empty file name is handled like a cancelled dialog.
    if (!datei || datei->isEmpty())
        return std::nullopt;
    return DruckZiel{drucker, *datei};
}

DruckAuftrag::DruckAuftrag(const DruckZiel& ziel) : m_eigener(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_drucker = m_eigener.get();
    einrichten(ziel);
}

DruckAuftrag::DruckAuftrag(QPrinter& drucker, const DruckZiel& ziel) : m_drucker(&drucker)
{
    einrichten(ziel);
}

DruckAuftrag::~DruckAuftrag() = default;

void DruckAuftrag::einrichten(const DruckZiel& ziel)
{
    m_ziel = ziel;
    QPrinter& p = *m_drucker;
    // Both the PDF and the printer path set the creator, so it comes before the branch.
    p.setCreator(QStringLiteral("VELDRA " VELDRA_VERSION));
    if (ziel.istPdf()) {
        m_datei = std::make_unique<ZwischenDatei>(ziel.pdfDatei);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(m_datei->pfad());
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter));
        return;
    }
    // With no printer, or "PDF-Datei" given without a file, there is nothing to print to.
    if (ziel.drucker.isEmpty() || ziel.drucker == kPdfDrucker)
        throw VeldraFehler(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt."));
    if (QPrinterInfo::printerInfo(ziel.drucker).isNull())
        throw VeldraFehler(QStringLiteral("Der Drucker „%1“ ist nicht vorhanden. Bitte auf der Seite „Optionen“ einen "
                                          "anderen Drucker wählen.")
                               .arg(ziel.drucker));
    // The printer is checked once more after setting its name, because a printer listed by
    // QPrinterInfo can still be unusable.
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(ziel.drucker);
    if (!p.isValid())
        throw VeldraFehler(QStringLiteral("Der Drucker „%1“ ist nicht bereit.").arg(ziel.drucker));
}

Seitenmass DruckAuftrag::seitenmass(bool querformat) const
{
    // The orientation is changed on a copy of the layout, so the printer itself stays as it is
    // until drucken.
    QPageLayout layout = m_drucker->pageLayout();
    layout.setOrientation(querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF flaeche = layout.paintRect(QPageLayout::Millimeter);
    // Millimetres become tenths of a millimetre, rounded down. The 1e-6 keeps a width such as
    // 199.99999999 mm, which stands for 200 mm, at 2000 rather than 1999.
    return {int(std::floor(flaeche.width() * 10 + 1e-6)), int(std::floor(flaeche.height() * 10 + 1e-6))};
}

QString DruckAuftrag::fehlerText(const QString& was) const
{
    // Qt only says that a page or the end failed; a full disk or the file-size limit is the usual cause, and
    // the user is told that rather than what Qt noticed.
    if (m_datei)
        if (const QString grund = m_datei->schreibGrund(); !grund.isEmpty())
            return m_datei->nichtGeschrieben(grund).meldung();
    if (m_ziel.istPdf())
        return QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden: %2. Eine vorhandene Datei bleibt "
                              "unverändert.")
            .arg(m_ziel.pdfDatei, was);
    return QStringLiteral("Drucken auf „%1“ ist fehlgeschlagen: %2.").arg(m_ziel.drucker, was);
}

bool DruckAuftrag::drucken(const DruckDokument& dokument, const DruckFortschritt& fortschritt)
{
    QPrinter& p = *m_drucker;
    // Orientation and name belong to the job: both are settled before it starts.
    p.setPageOrientation(dokument.querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setDocName(dokument.auftragsName);
    // Declared before the painter, so it is destroyed after the painter ends. Memory is held for
    // the whole job, including after an exception.
    const SpeicherBehalten speicher;
    QPainter maler;
    if (!maler.begin(&p))
        throw VeldraFehler(fehlerText(QStringLiteral("der Druckauftrag konnte nicht begonnen werden")));
    bool abgebrochen = false;
    try {
        // There are 254 tenths of a millimetre per inch. Device pixels per fine unit are therefore
        // dpi / 254 / kFeinJeZehntel.
        maler.scale(p.logicalDpiX() / (254.0 * kFeinJeZehntel), p.logicalDpiY() / (254.0 * kFeinJeZehntel));
        SeitenMaler seiten(maler);
        for (int i = 0; i < dokument.seitenAnzahl; ++i) {
            // The first page exists once begin succeeds, so newPage is called only before each
            // later page.
            if (i > 0 && !p.newPage())
                throw VeldraFehler(fehlerText(QStringLiteral("Seite %1 wurde nicht angenommen").arg(i + 1)));
            seiten.malen(dokument.seite(i));
            // Progress reports the pages done so far, counting from 1. A false answer stops the
            // loop after that page.
            if (fortschritt && !fortschritt(i + 1, dokument.seitenAnzahl)) {
                abgebrochen = true;
                break;
            }
        }
    } catch (...) {
        // The job is aborted and the painter ended before the exception passes on, so no partial
        // printout or PDF is finished.
        p.abort();
        maler.end();
        throw;
    }
    // A cancel skips abschliessen, so the temporary PDF never replaces the target.
    if (abgebrochen) {
        p.abort();
        maler.end();
        return false;
    }
    if (!maler.end() || p.printerState() == QPrinter::Error)
        throw VeldraFehler(fehlerText(QStringLiteral("der Druckauftrag konnte nicht abgeschlossen werden")));
    // The PDF check and move run only after the painter has ended without error.
    abschliessen(true);
    return true;
}

void DruckAuftrag::abschliessen(bool gelungen)
{
    // A failed job or a printer target has no file to move.
    if (!gelungen || !m_datei)
        return;
    if (!endetAlsPdf(m_datei->pfad()))
        throw VeldraFehler(fehlerText(QStringLiteral("die Datei ist unvollständig")));
    m_datei->uebernehmen();
    // Resetting the file makes a second call do nothing.
    m_datei.reset();
}
