/*
 * Checks for a newer program version by downloading a text file from a configured server.
 * updateAdresse builds the URL. starte opens a private temporary file and sends the GET request,
 * and empfangen writes each arriving chunk into that file. beendet then has ergebnis turn the
 * outcome into a message, releases the reply and the file, and emits fertig. The single-shot timer
 * and abbrechen both abort the reply; the flag each one sets lets ergebnis tell a timeout from a
 * cancel.
 */
#include "app/UpdatePruefung.h"

#include "VeldraVersion.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

namespace {

const QString kDateiName = QStringLiteral("QZUpdateInformationen.txt");

QString sekunden(int millisekunden)
{
    // Rounds up to whole seconds: 30000 gives "30 Sekunden", 1500 gives "2 Sekunden" and 1 gives
    // "1 Sekunde".
    const int s = (millisekunden + 999) / 1000;
    return s == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(s);
}

// Why the server gave nothing usable, in German for the message box.
QString grund(QNetworkReply& antwort)
{
    const QVariant status = antwort.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only a status outside 200–299 is reported as an HTTP error. Without a status, because no
    // HTTP response arrived, the network error below decides.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString text = antwort.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        return QStringLiteral("Der Server meldet den Fehler %1%2.")
            .arg(status.toInt())
            .arg(text.isEmpty() ? QString() : u' ' + text);
    }
    const QUrl url = antwort.url();
    // The port is named only when the URL gives one explicitly, because QUrl::port() yields -1
    // otherwise.
    const QString server = url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    switch (antwort.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Der Server %1 lehnt die Verbindung ab.").arg(server);
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(url.host());
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server hat die Verbindung vorzeitig beendet.");
    case QNetworkReply::TimeoutError: return QStringLiteral("Die Verbindung zum Server ist abgelaufen.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("Es besteht keine Netzwerkverbindung.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Die gesicherte Verbindung zum Server ist fehlgeschlagen.");
    // Any other error is described by Qt's own error text.
    default: return antwort.errorString();
    }
}

} // namespace

QString programmVersion()
{
    return QStringLiteral(VELDRA_VERSION);
}

QString angekuendigteVersion(const QByteArray& inhalt)
{
    const QList<QByteArrayView> zeilen = zeilenTeilen(inhalt);
    // Walking backwards makes the last matching line win. Stopping at index 1 skips the heading
    // line.
    for (qsizetype i = zeilen.size() - 1; i >= 1; --i) // the first line is a heading, never read
        if (zeilen[i].contains("VELDRA"))
            return ausWin1252(zeilen[i]).mid(7);
    return {};
}

QString updateMeldung(const QByteArray& inhalt, const QString& aktuelleVersion)
{
    // Content that splits into no lines at all counts as a failed check.
    if (zeilenTeilen(inhalt).isEmpty())
        return QStringLiteral("Fehler beim Prüfen der Update-Informationen");
    const QString version = angekuendigteVersion(inhalt);
    // Without a version the plain comparison would announce an update to nothing.
    if (version.isEmpty())
        return QStringLiteral("Die Update-Informationen enthalten keine Versionsangabe.");
    // Any textual difference announces an update, so an announced version that is older also
    // counts.
    if (version != aktuelleVersion)
        return QStringLiteral("Im Internet liegt ein Update auf Version ") + version + QStringLiteral(" vor");
    return QStringLiteral("Aktuell ist kein Update verfügbar");
}

QUrl updateAdresse(const QString& server)
{
    QString text = server.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
        return {};
    QString pfad = url.path();
    while (pfad.endsWith(u'/'))
        pfad.chop(1);
    url.setPath(pfad + u'/' + kDateiName);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

UpdatePruefung::UpdatePruefung(QObject* eltern) : QObject(eltern), m_netz(new QNetworkAccessManager(this))
{
    // A direct request, as the update server expects.
    m_netz->setProxy(QNetworkProxy::NoProxy);
    m_uhr.setSingleShot(true);
    // The flag is set before the abort, so that ergebnis already sees it when finished arrives.
    connect(&m_uhr, &QTimer::timeout, this, [this] {
        m_zeitAbgelaufen = true;
        if (m_antwort)
            m_antwort->abort();
    });
}

UpdatePruefung::~UpdatePruefung()
{
    if (m_antwort) {
        // Disconnecting first keeps the abort's finished signal from running beendet and emitting
        // fertig from an object being destroyed.
        m_antwort->disconnect(this);
        m_antwort->abort();
        delete m_antwort;
    }
}

std::optional<QString> UpdatePruefung::starte(const QString& server)
{
    // Only one check runs at a time; laeuft depends on m_antwort alone.
    if (laeuft())
        return QStringLiteral("Die Prüfung auf Updates läuft bereits.");
    if (server.trimmed().isEmpty())
        return QStringLiteral("Es ist kein Update-Server eingestellt.");
    const QUrl url = updateAdresse(server);
    if (!url.isValid())
        return QStringLiteral("Die Adresse des Update-Servers „%1“ ist ungültig.").arg(server.trimmed());

    // A file of our own with a name nobody can guess: a fixed name in the shared temporary folder could be
    // planted as a link by another user and make us overwrite one of the user's files.
    auto datei
        = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/QZUpdateInformationen-XXXXXX.txt"));
    if (!datei->open())
        return QStringLiteral("Die Datei für die Update-Informationen kann nicht angelegt werden: ")
            + datei->errorString();
    // State is reset only once the file exists, so a start that fails leaves the previous state
    // untouched.
    m_datei = std::move(datei);
    m_pfad = m_datei->fileName();
    m_zeitAbgelaufen = false;
    m_abgebrochen = false;
    m_schreibfehler.clear();

    QNetworkRequest anfrage(url);
    anfrage.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VELDRA/") + programmVersion());
    m_antwort = m_netz->get(anfrage);
    connect(m_antwort, &QNetworkReply::readyRead, this, &UpdatePruefung::empfangen);
    connect(m_antwort, &QNetworkReply::finished, this, &UpdatePruefung::beendet);
    // The timer covers the whole download, not just the wait for the first byte.
    m_uhr.start(m_zeitlimit);
    return std::nullopt;
}

void UpdatePruefung::abbrechen()
{
    if (!m_antwort)
        return;
    // This flag makes ergebnis return an empty message; finished follows from the abort.
    m_abgebrochen = true;
    m_antwort->abort();
}

void UpdatePruefung::empfangen()
{
    if (!m_antwort || !m_antwort->isOpen() || !m_datei) // an aborted reply has nothing more to read
        return;
    const QByteArray teil = m_antwort->readAll();
    // After the first write error, later chunks are no longer written and only that first error is
    // kept.
    if (m_schreibfehler.isEmpty() && m_datei->write(teil) != teil.size())
        m_schreibfehler = m_datei->errorString();
}

void UpdatePruefung::beendet()
{
    m_uhr.stop();
    // Reads any bytes still buffered before the reply is judged.
    empfangen();
    // ergebnis reads both the reply and the file, so it must run before either is released.
    const QString meldung = ergebnis();
    // deleteLater is used because this runs inside a slot of the reply's own finished signal.
    m_antwort->deleteLater();
    m_antwort = nullptr;
    m_datei.reset(); // removes the file
    m_pfad.clear();
    emit fertig(meldung);
}

QString UpdatePruefung::ergebnis()
{
    // Cancel and timeout are checked first because both abort the reply, which would otherwise
    // show up as a network error.
    if (m_abgebrochen)
        return {};
    if (m_zeitAbgelaufen)
        return QStringLiteral(
                   "Der Update-Server hat nicht innerhalb von %1 geantwortet. Die Prüfung wurde abgebrochen.")
            .arg(sekunden(m_zeitlimit));
    const int status = m_antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_antwort->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return QStringLiteral("Die Update-Informationen konnten nicht geladen werden: ") + grund(*m_antwort);
    // The file is flushed and rewound so that readAll returns everything written from its start.
    if (!m_schreibfehler.isEmpty() || !m_datei->flush() || !m_datei->seek(0))
        return QStringLiteral("Die Update-Informationen konnten nicht gespeichert werden: ")
            + (m_schreibfehler.isEmpty() ? m_datei->errorString() : m_schreibfehler);
    return updateMeldung(m_datei->readAll());
}
