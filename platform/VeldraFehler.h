#pragma once

#include <QString>
#include <exception>

// The one exception that stops a running command: a conversion error, an unreadable or unwritable file.
// The command boundary shows the German message in an error box; what the command did before stays.
class VeldraFehler : public std::exception {
public:
    explicit VeldraFehler(QString meldung, int hilfeKontext = 0)
        : m_meldung(std::move(meldung)), m_utf8(m_meldung.toUtf8()), m_hilfeKontext(hilfeKontext)
    { }

    const QString& meldung() const noexcept { return m_meldung; }
    int hilfeKontext() const noexcept { return m_hilfeKontext; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_meldung;
    QByteArray m_utf8;
    int m_hilfeKontext;
};
