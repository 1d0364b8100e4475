/*
 * Registers one compiled Qt resource file as the help and shows its pages in a single shared
 * window. hilfeDateiSetzen keeps the file's path in g_datei only when the file holds the contents
 * page, and then has an open window rebuild its topic list. zeige creates the window on the first
 * request, matches its modality to any open modal dialog and opens the page "kontext/<n>.html" or
 * the contents page. The topic list comes from the file names in the context folder, each titled
 * from its page's <title>, and it follows the shown page through quelleGeaendert. beenden deletes
 * the window before it unregisters the file.
 */
#include "app/HilfeFenster.h"
#include "platform/Optionen.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The name looked for in both folders, and the name given in the note shown when there is no help.
const QString kDateiName = QStringLiteral("VELDRAHilfe.rcc");
// Where the topics appear once the file is registered; the help file's own resource prefix.
const QString kWurzel = QStringLiteral(":/veldrahilfe");
// Relative to kWurzel; a registered resource file counts as a help file only when this page exists
// in it.
const QString kInhalt = QStringLiteral("inhalt.html");

// Both globals are shared by the static functions and the single window; g_fenster is a QPointer,
// so it turns null once the window is destroyed, and zeige then builds a new one.
QString g_datei; // registered help file, empty when none
QPointer<HilfeFenster> g_fenster;

// For example, "kontext/12.html" becomes "qrc:/veldrahilfe/kontext/12.html", a URL that
// QTextBrowser loads from the registered resources.
QUrl seitenUrl(const QString& relativ)
{
    return QUrl(QStringLiteral("qrc") + kWurzel + u'/' + relativ);
}

// Context 6001 gives "kontext/6001.html", relative to kWurzel.
QString kontextSeite(int kontext)
{
    return QStringLiteral("kontext/%1.html").arg(kontext);
}

// Context number of a topic page, 0 for any other page.
int kontextAus(const QUrl& url)
{
    // The match is anchored at the end of the path: ".../kontext/6001.html" gives 6001, while the
    // contents page does not match and gives 0.
    static const QRegularExpression muster(QStringLiteral("/kontext/(\\d+)\\.html$"));
    const QRegularExpressionMatch m = muster.match(url.path());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Takes the text between the first pair of title tags, matched lazily and across line breaks, with
// its white space collapsed; empty when the page cannot be read or has no title.
QString seitenTitel(const QString& ressource)
{
    QFile datei(ressource);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression muster(QStringLiteral("<title>(.*?)</title>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = muster.match(QString::fromUtf8(datei.readAll()));
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

// Afterwards every lookup that checks g_datei treats the program as having no help.
void freigeben()
{
    if (!g_datei.isEmpty())
        QResource::unregisterResource(g_datei);
    g_datei.clear();
}

} // namespace

QString hilfeDatei(const QString& arbeitsverzeichnis)
{
    return hilfeDatei(arbeitsverzeichnis, programmDatenOrdner());
}

QString hilfeDatei(const QString& arbeitsverzeichnis, const QString& datenOrdner)
{
    // Searches the working directory first and the data folder second. An empty folder name is
    // skipped because QDir would otherwise read it as the process's current directory.
    for (const QString& ordner : {arbeitsverzeichnis, datenOrdner}) {
        if (ordner.isEmpty())
            continue;
        const QFileInfo info(QDir(ordner), kDateiName);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

bool HilfeFenster::hilfeDateiSetzen(const QString& datei)
{
    // The old file is released before the new one is tried, so a failed attempt leaves no help at
    // all rather than the old file.
    freigeben();
    bool gut = false;
    if (!datei.isEmpty()) {
        const QString pfad = QFileInfo(datei).absoluteFilePath();
        if (QResource::registerResource(pfad)) {
            // Any valid resource file registers; only one with our contents page is a help file.
            if (QFile::exists(kWurzel + u'/' + kInhalt)) {
                g_datei = pfad;
                gut = true;
            } else {
                QResource::unregisterResource(pfad);
            }
        }
    }
    // A window that is already open rebuilds its list at once and shows either the new file's
    // contents page or the note.
    if (g_fenster)
        g_fenster->themenLaden();
    return gut;
}

QString HilfeFenster::hilfeDateiInGebrauch()
{
    return g_datei;
}

QList<int> HilfeFenster::kontexte()
{
    QList<int> liste;
    // Without a registered file there is nothing under kWurzel to list.
    if (g_datei.isEmpty())
        return liste;
    const QStringList namen
        = QDir(kWurzel + QStringLiteral("/kontext")).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& name : namen) {
        bool zahl = false;
        // "6001.html" yields 6001; names that are not a positive whole number, such as "0.html" or
        // "abc.html", are left out.
        const int k = QFileInfo(name).completeBaseName().toInt(&zahl);
        if (zahl && k > 0)
            liste << k;
    }
    // Sorted numerically, so 9 comes before 10 whatever order the names arrived in.
    std::sort(liste.begin(), liste.end());
    return liste;
}

HilfeFenster* HilfeFenster::zeige(int kontext, QWidget* eltern)
{
    // The parent is eltern's top-level window, so the help is destroyed together with that window
    // and the QPointer then reads null.
    if (!g_fenster)
        g_fenster = new HilfeFenster(eltern ? eltern->window() : nullptr);
    HilfeFenster* f = g_fenster;
    // An open modal dialog blocks every other window. Help asked for while one is open must stay usable,
    // so the window is then modal itself; asked for from the main window it is an ordinary window again.
    QWidget* modal = QApplication::activeModalWidget();
    // When the help window is itself the modal widget, its modality stays as it is.
    if (modal != f) {
        const Qt::WindowModality art = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (f->windowModality() != art) {
            f->hide(); // modality only changes while the window is hidden
            f->setWindowModality(art);
        }
    }
    f->zeigeKontext(kontext);
    // The window is placed beside another window only when a different modal dialog is active.
    if (modal && modal != f)
        f->nebenFenster(modal);
    // Also brings a window that is already open to the front and gives it the keyboard.
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

void HilfeFenster::nebenFenster(QWidget* anderes)
{
    // Beside the message that asked for help, never over it: right of it, else left; when neither side has
    // room for a readable topic, the message moves to the screen's edge to make that room.
    const QScreen* schirm = anderes->screen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    constexpr int kAbstand = 12;
    constexpr int kLesbar = 600; // narrower, list and topic crowd each other
    QRect box = anderes->frameGeometry();
    QSize groesse(std::min(width(), frei.width()), std::min(height(), frei.height()));
    const auto rechtsFrei = [&] { return frei.right() - box.right() - kAbstand; };
    const auto linksFrei = [&] { return box.left() - frei.left() - kAbstand; };
    // Example on a 1920-pixel-wide screen: a message 800 pixels wide from x=560 to 1359 leaves 548
    // pixels free on each side, which is below 600. Because 1920−800−24=1096 is at least 600, the
    // message moves to x=12, and then 1096 pixels are free on its right.
    if (std::max(rechtsFrei(), linksFrei()) < std::min(groesse.width(), kLesbar)
        && frei.width() - box.width() - 2 * kAbstand >= kLesbar) {
        anderes->move(frei.left() + kAbstand, anderes->y());
        box = anderes->frameGeometry();
    }
    int x;
    if (rechtsFrei() >= linksFrei()) {
        // If a side has no room, its free width goes negative; the lower bound of 1 keeps the
        // resized width positive.
        groesse.setWidth(std::min(groesse.width(), std::max(rechtsFrei(), 1)));
        x = box.right() + kAbstand;
    } else {
        groesse.setWidth(std::min(groesse.width(), std::max(linksFrei(), 1)));
        x = box.left() - kAbstand - groesse.width();
    }
    // The window follows the message's top edge but stays on the screen; the upper bound is never
    // below frei.top, so a window as tall as the screen starts at the top.
    const int y = std::clamp(box.top(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - groesse.height()));
    resize(groesse);
    move(x, y);
    // The topic gets the room: the contents list a third at most.
    if (m_teiler)
        m_teiler->setSizes({std::min(320, groesse.width() / 3), groesse.width() - std::min(320, groesse.width() / 3)});
}

HilfeFenster* HilfeFenster::offenesFenster()
{
    return g_fenster;
}

void HilfeFenster::beenden()
{
    // Deleting a null pointer does nothing. The window goes before the file is released, so it
    // never shows a page from a file that is gone.
    delete g_fenster;
    freigeben();
}

// With Qt::Window the widget is a top-level window even though it has a parent.
HilfeFenster::HilfeFenster(QWidget* eltern) : QWidget(eltern, Qt::Window)
{
    setObjectName(QStringLiteral("HilfeFenster"));
    setWindowTitle(QStringLiteral("VELDRA – Hilfe"));
    // An open help window must not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto knopf = [this](const char* name, const QString& text, QStyle::StandardPixmap symbol) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(symbol));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    m_zurueck = knopf("BtnZurueck", QStringLiteral("Zurück"), QStyle::SP_ArrowBack);
    m_vorwaerts = knopf("BtnVorwaerts", QStringLiteral("Vorwärts"), QStyle::SP_ArrowForward);
    QToolButton* inhalt = knopf("BtnInhalt", QStringLiteral("Inhalt"), QStyle::SP_DirHomeIcon);
    // Both buttons start disabled; backwardAvailable and forwardAvailable from the browser switch
    // them on and off.
    m_zurueck->setEnabled(false);
    m_vorwaerts->setEnabled(false);

    m_themen = new QListWidget(this);
    m_themen->setObjectName(QStringLiteral("ListeThemen"));
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("HilfeText"));
    // Links are followed inside the browser rather than passed to the desktop's handler.
    m_text->setOpenExternalLinks(false);

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(m_zurueck);
    leiste->addWidget(m_vorwaerts);
    leiste->addWidget(inhalt);
    leiste->addStretch();
    auto* teiler = new QSplitter(this);
    m_teiler = teiler;
    teiler->addWidget(m_themen);
    teiler->addWidget(m_text);
    // The topic takes the extra width when the window grows; the list keeps its size.
    teiler->setStretchFactor(1, 1);
    teiler->setSizes({320, 640});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(teiler, 1);
    resize(960, 620);

    connect(m_zurueck, &QToolButton::clicked, m_text, &QTextBrowser::backward);
    connect(m_vorwaerts, &QToolButton::clicked, m_text, &QTextBrowser::forward);
    connect(inhalt, &QToolButton::clicked, this, &HilfeFenster::zeigeInhalt);
    connect(m_text, &QTextBrowser::backwardAvailable, m_zurueck, &QToolButton::setEnabled);
    connect(m_text, &QTextBrowser::forwardAvailable, m_vorwaerts, &QToolButton::setEnabled);
    connect(m_text, &QTextBrowser::sourceChanged, this, &HilfeFenster::quelleGeaendert);
    // Both activating an entry and a single click open the topic; each item keeps its context
    // number in Qt::UserRole.
    connect(m_themen, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* eintrag) { zeigeKontext(eintrag->data(Qt::UserRole).toInt()); });
    connect(m_themen, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* eintrag) { zeigeKontext(eintrag->data(Qt::UserRole).toInt()); });
    // close only hides the window, because WA_DeleteOnClose is not set, so g_fenster keeps
    // pointing at it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, m_text, &QTextBrowser::backward);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, m_text, &QTextBrowser::forward);

    themenLaden();
}

HilfeFenster::~HilfeFenster() = default;

void HilfeFenster::themenLaden()
{
    m_themen->clear();
    if (g_datei.isEmpty()) {
        m_text->setHtml(QStringLiteral("<html><head><title>Keine Hilfe verfügbar</title></head><body>"
                                       "<h2>Keine Hilfe verfügbar</h2>"
                                       "<p>Die Hilfe-Datei „%1“ wurde weder im Arbeitsverzeichnis noch im "
                                       "Programmordner gefunden.</p></body></html>")
                            .arg(kDateiName));
        // With the history cleared, Back cannot return to a page of a file that was released.
        m_text->clearHistory();
        return;
    }
    for (int k : kontexte()) {
        // The entry's text is the page's title, and the tooltip repeats it for titles too long for
        // the list.
        auto* eintrag = new QListWidgetItem(seitenTitel(kWurzel + u'/' + kontextSeite(k)), m_themen);
        eintrag->setData(Qt::UserRole, k);
        eintrag->setToolTip(eintrag->text());
    }
    // The same address may now stand for another file's page: load it anew.
    m_text->setSource(seitenUrl(kInhalt));
    m_text->reload();
    // The history starts fresh at the new file's contents page.
    m_text->clearHistory();
}

void HilfeFenster::zeigeKontext(int kontext)
{
    if (g_datei.isEmpty())
        return; // the note stays
    // A context of 0, a negative one, or one without a page falls back to the contents page.
    if (kontext > 0 && QFile::exists(kWurzel + u'/' + kontextSeite(kontext)))
        oeffne(seitenUrl(kontextSeite(kontext)));
    else
        zeigeInhalt();
}

void HilfeFenster::zeigeInhalt()
{
    if (!g_datei.isEmpty())
        oeffne(seitenUrl(kInhalt));
}

void HilfeFenster::oeffne(const QUrl& seite)
{
    if (m_text->source() != seite) // the same page again adds nothing to the history
        m_text->setSource(seite);
}

int HilfeFenster::kontext() const
{
    // The note shown without a help file has no topic, so the result is 0 there.
    return g_datei.isEmpty() ? 0 : kontextAus(m_text->source());
}

QString HilfeFenster::titel() const
{
    return m_text->documentTitle();
}

void HilfeFenster::quelleGeaendert(const QUrl& quelle)
{
    // The contents list follows the page shown, also when a link inside a topic was followed.
    const int k = kontextAus(quelle);
    QListWidgetItem* passend = nullptr;
    // kontexte never lists 0, so the contents page matches no entry and the selection is cleared;
    // if several entries match, the last one found is kept.
    for (int i = 0; i < m_themen->count(); ++i)
        if (m_themen->item(i)->data(Qt::UserRole).toInt() == k)
            passend = m_themen->item(i);
    // The list's signals are blocked while the shown page sets its selection.
    const QSignalBlocker sperre(m_themen);
    m_themen->setCurrentItem(passend);
    if (!passend)
        m_themen->clearSelection();
}
