/*
 * Paints the program's icon with QPainter at any pixel size, bundles six sizes of it into one
 * QIcon, and implements the About dialog. The dialog fills its designed labels and turns the
 * web-site label into a link through its own event filter. It also runs the update check:
 * BtnUpdateClick starts UpdatePruefung and opens a window-modal progress dialog whose cancel goes
 * to the check. The check's fertig signal arrives queued at pruefungFertig, which removes the
 * progress dialog and shows the text through Dialoge. setzeEinstellungen may be called again later
 * to change the site and the server.
 */
#include "app/AboutBox.h"

#include "app/UpdatePruefung.h"
#include "platform/Dialoge.h"
#include "ui_AboutBox.h"

#include <QDesktopServices>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressDialog>
#include <QScreen>
#include <QUrl>

// Every coordinate is a fraction of groesse, so one drawing serves every size. For groesse 64 the
// tile is inset by 1.92 pixels on each side and its corners have a radius of 11.52.
QPixmap veldraSymbolBild(int groesse)
{
    QPixmap bild(groesse, groesse);
    // A new QPixmap's content is undefined; the transparent fill keeps the corners outside the
    // rounded tile see-through.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal g = groesse;

    // A blue tile with a white "V" and a gold euro sign: the program moves money.
    QLinearGradient verlauf(0, 0, g, g);
    verlauf.setColorAt(0, QColor(0x2e, 0x75, 0xb6));
    verlauf.setColorAt(1, QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.setBrush(verlauf);
    p.drawRoundedRect(QRectF(0, 0, g, g).adjusted(g * 0.03, g * 0.03, -g * 0.03, -g * 0.03), g * 0.18, g * 0.18);

    // The outline runs from the two top bars at 18–34% and 66–82% of the width down to a flat foot
    // between 42% and 58% at 82% of the height; the inner notch stops at 66%.
    QPainterPath v;
    v.moveTo(g * 0.18, g * 0.20);
    v.lineTo(g * 0.34, g * 0.20);
    v.lineTo(g * 0.50, g * 0.66);
    v.lineTo(g * 0.66, g * 0.20);
    v.lineTo(g * 0.82, g * 0.20);
    v.lineTo(g * 0.58, g * 0.82);
    v.lineTo(g * 0.42, g * 0.82);
    v.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(v);

    QFont schrift;
    // qMax keeps the pixel size positive: at 16 pixels 16 × 0.30 = 4.8 gives 4, but at 3 pixels
    // 0.9 would truncate to 0, which becomes 1.
    schrift.setPixelSize(qMax(1, int(g * 0.30)));
    schrift.setBold(true);
    p.setFont(schrift);
    p.setPen(QColor(0xf2, 0xc1, 0x2e));
    // The euro sign is centred in the lower-right box from 60% to 96% of the width and 58% to 96%
    // of the height, overlapping the foot of the V.
    p.drawText(QRectF(g * 0.60, g * 0.58, g * 0.36, g * 0.38), Qt::AlignCenter, QStringLiteral("€"));
    return bild;
}

QIcon veldraSymbol()
{
    QIcon symbol;
    // Each size is added as its own pixmap, so QIcon picks the closest drawn one instead of
    // scaling a single image.
    for (int groesse : {16, 24, 32, 48, 64, 128})
        symbol.addPixmap(veldraSymbolBild(groesse));
    return symbol;
}

// The check is created with the dialog as parent and is deleted with it; m_pruefung is never null
// afterwards.
TAboutBox::TAboutBox(const QString& webseite, const QString& updateServer, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), ui(std::make_unique<Ui::TAboutBox>()), m_dialoge(dialoge), m_pruefung(new UpdatePruefung(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("AboutBox"));
    // Removes the title bar's context-help button, which the dialog does not use.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(veldraSymbol());

    ui->ProgramIcon->setPixmap(veldraSymbolBild(64));
    ui->Version->setText(QStringLiteral("Version ") + programmVersion());
    // Both labels get 19 pixels. The bold font below is read from ProductName after this loop, so
    // it keeps the 19 pixels.
    for (QLabel* gross : {ui->ProductName, ui->Version}) {
        QFont schrift = gross->font();
        schrift.setPixelSize(19);
        gross->setFont(schrift);
    }
    QFont fett = ui->ProductName->font();
    fett.setBold(true);
    ui->ProductName->setFont(fett);

    // Clicks on the label reach this dialog's eventFilter, which turns a left release into
    // LabInternetClick.
    ui->LabInternet->installEventFilter(this);
    connect(ui->BtnUpdate, &QPushButton::clicked, this, &TAboutBox::BtnUpdateClick);
    connect(ui->BtnHilfe, &QPushButton::clicked, this, &TAboutBox::BtnHilfeClick);
    // Queued: the message box must not open inside the network reply's own signal.
    connect(m_pruefung, &UpdatePruefung::fertig, this, &TAboutBox::pruefungFertig, Qt::QueuedConnection);

    // The constructor fills the label through the same path as a later change of the settings.
    setzeEinstellungen(webseite, updateServer);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::setzeEinstellungen(const QString& webseite, const QString& updateServer)
{
    // Trimmed, so a value of only spaces counts as no web site.
    m_webseite = webseite.trimmed();
    m_updateServer = updateServer.trimmed();

    QLabel* label = ui->LabInternet;
    QFont schrift = label->font();
    // The palette is taken from the dialog and not from the label. The empty branch therefore
    // resets the label's text colour, undoing the blue of an earlier call with a site.
    QPalette farben = palette();
    if (m_webseite.isEmpty()) {
        label->setText(QStringLiteral("keine Webseite eingestellt"));
        schrift.setUnderline(false);
        label->unsetCursor();
        label->setToolTip(QString());
    } else {
        label->setText(m_webseite);
        schrift.setUnderline(true);
        farben.setColor(QPalette::WindowText, Qt::blue);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("Webseite im Browser öffnen"));
    }
    label->setFont(schrift);
    label->setPalette(farben);
}

void TAboutBox::setzeUpdateZeitlimit(int millisekunden)
{
    // Passed straight on; it applies to checks started afterwards.
    m_pruefung->setzeZeitlimit(millisekunden);
}

bool TAboutBox::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only a left button released inside the label counts, so pressing on the link and dragging
    // off it opens nothing. Returning true keeps the label from seeing the release.
    if (objekt == ui->LabInternet && ereignis->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton
        && ui->LabInternet->rect().contains(static_cast<QMouseEvent*>(ereignis)->position().toPoint())) {
        LabInternetClick();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TAboutBox::showEvent(QShowEvent* ereignis)
{
    // The base class runs first; then the frame is centred on the screen's available area, which
    // leaves out task bars.
    QDialog::showEvent(ereignis);
    // Centred on the screen, not on the main window.
    if (QScreen* bildschirm = screen()) {
        QRect rahmen = frameGeometry();
        rahmen.moveCenter(bildschirm->availableGeometry().center());
        move(rahmen.topLeft());
    }
}

void TAboutBox::LabInternetClick()
{
    if (m_webseite.isEmpty())
        return;
    // fromUserInput adds a scheme to a text typed without one. Only http and https are opened, so
    // a site setting that names a local file or another scheme is refused with a message.
    const QUrl url = QUrl::fromUserInput(m_webseite);
    if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        m_dialoge.meldung(QStringLiteral("Die Adresse der Webseite „%1“ ist ungültig.").arg(m_webseite));
        return;
    }
    // openUrl reports false when the desktop cannot open the address; that is said in a message
    // box.
    if (!QDesktopServices::openUrl(url))
        m_dialoge.meldung(QStringLiteral("Die Webseite %1 kann nicht geöffnet werden.").arg(url.toString()));
}

void TAboutBox::BtnUpdateClick()
{
    // A click while a check is still running is ignored, so at most one progress dialog exists.
    if (m_pruefung->laeuft())
        return;
    // A returned text means the check did not start. It is shown, and no progress dialog is
    // opened.
    if (const std::optional<QString> fehler = m_pruefung->starte(m_updateServer)) {
        m_dialoge.meldung(*fehler);
        return;
    }
    // The box stays responsive while the server is asked; the user may give up at any time.
    auto* fortschritt = new QProgressDialog(QStringLiteral("Die Update-Informationen werden geladen …"),
                                            QStringLiteral("Abbrechen"), 0, 0, this);
    fortschritt->setObjectName(QStringLiteral("FortschrittUpdate"));
    fortschritt->setWindowTitle(QStringLiteral("Auf Updates prüfen"));
    fortschritt->setWindowModality(Qt::WindowModal);
    fortschritt->setAutoClose(false);
    fortschritt->setAutoReset(false);
    fortschritt->setMinimumDuration(0);
    connect(fortschritt, &QProgressDialog::canceled, m_pruefung, &UpdatePruefung::abbrechen);
    // Held in a QPointer, which becomes null if the progress dialog is destroyed, so
    // pruefungFertig never touches a deleted dialog.
    m_fortschritt = fortschritt;
    fortschritt->open();
}

void TAboutBox::BtnHilfeClick()
{
    m_dialoge.hilfe(kHilfeKontext);
}

void TAboutBox::pruefungFertig(const QString& meldung)
{
    if (m_fortschritt) {
        // Disconnected first, so nothing the dialog emits while it is hidden and destroyed reaches
        // the finished check. deleteLater lets any of its own pending events finish first.
        m_fortschritt->disconnect(m_pruefung);
        m_fortschritt->hide();
        m_fortschritt->deleteLater();
    }
    // An empty text shows no box.
    if (!meldung.isEmpty())
        m_dialoge.meldung(meldung);
}
