#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTemporaryFile;

// The version of this build, as the update check compares it.
QString programmVersion();

// The version the update information announces: of the lines after the first, the last one that contains
// "VELDRA", without its first seven characters ("VELDRA" and a blank). Empty when no such line exists.
QString angekuendigteVersion(const QByteArray& inhalt);

// The message the check ends with for the update information fetched.
QString updateMeldung(const QByteArray& inhalt, const QString& aktuelleVersion = programmVersion());

// Address of the update information on the update server: the server's address ("http://host:port",
// also with a folder) followed by "/QZUpdateInformationen.txt". Invalid for an address that is not
// plain http or https.
QUrl updateAdresse(const QString& server);

// Fetches the update information in the background and tells the result by fertig(). The response goes
// into a private temporary file, which is gone again when fertig() arrives.
class UpdatePruefung : public QObject {
    Q_OBJECT
public:
    explicit UpdatePruefung(QObject* eltern = nullptr);
    ~UpdatePruefung() override;

    // Time for the whole check; 30 seconds unless set.
    void setzeZeitlimit(int millisekunden) { m_zeitlimit = millisekunden; }
    int zeitlimit() const { return m_zeitlimit; }

    // Starts the check. A message when it cannot start (no or an unusable server address, no temporary
    // file); then nothing is fetched and fertig() does not follow.
    std::optional<QString> starte(const QString& server);
    // Stops a running check; fertig() follows with an empty message.
    void abbrechen();
    bool laeuft() const { return m_antwort != nullptr; }
    // The temporary file of the running check; empty when none runs.
    QString temporaereDatei() const { return m_pfad; }

signals:
    // The check is over: the message to show, empty when it was cancelled.
    void fertig(const QString& meldung);

private:
    void empfangen();
    void beendet();
    QString ergebnis();

    QNetworkAccessManager* m_netz;
    QPointer<QNetworkReply> m_antwort;
    std::unique_ptr<QTemporaryFile> m_datei;
    QString m_pfad;
    QTimer m_uhr;
    int m_zeitlimit = 30000;
    bool m_zeitAbgelaufen = false;
    bool m_abgebrochen = false;
    QString m_schreibfehler;
};
