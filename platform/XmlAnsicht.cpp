#include "platform/XmlAnsicht.h"

#include "platform/TextDatei.h"

#include <cstring>

void XmlAnsicht::dateiLaden(const QString& pfad)
{
    bytesLaden(dateiLesen(pfad));
}

void XmlAnsicht::bytesLaden(const QByteArray& inhalt)
{
    const QByteArray umbruch = ersterZeilenumbruch(inhalt);
    setzeZeilenumbruch(umbruch.isEmpty() ? QByteArray("\r\n") : umbruch);
    if (!inhalt.contains('\r')) {
        setzeText(inhalt);
        return;
    }
    // Every CR LF and lone CR becomes "\n" in one pass; a break at the very end leaves the further, empty
    // last line the view shows.
    QByteArray text(inhalt.size(), Qt::Uninitialized);
    char* ziel = text.data();
    const char* p = inhalt.constData();
    const char* const ende = p + inhalt.size();
    while (p < ende) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(ende - p)));
        const char* stueckEnde = cr ? cr : ende;
        std::memcpy(ziel, p, std::size_t(stueckEnde - p));
        ziel += stueckEnde - p;
        if (!cr)
            break;
        *ziel++ = '\n';
        p = cr + 1;
        if (p < ende && *p == '\n')
            ++p;
    }
    text.truncate(ziel - text.constData());
    setzeText(std::move(text));
}

void XmlAnsicht::dateiSpeichern(const QString& pfad) const
{
    const QByteArray zeilen = text();
    if (m_umbruch == "\n") {
        dateiSchreiben(pfad, zeilen);
        return;
    }
    // One pass into a buffer of the final size: replacing in place would move the tail once per line.
    const char* const anfang = zeilen.constData();
    const char* const ende = anfang + zeilen.size();
    qsizetype umbrueche = 0;
    for (const char* p = anfang; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(ende - p)))); ++p)
        ++umbrueche;
    QByteArray inhalt(zeilen.size() + umbrueche * (m_umbruch.size() - 1), Qt::Uninitialized);
    char* ziel = inhalt.data();
    for (const char* p = anfang; p < ende;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(ende - p)));
        const char* stueckEnde = nl ? nl : ende;
        std::memcpy(ziel, p, std::size_t(stueckEnde - p));
        ziel += stueckEnde - p;
        if (!nl)
            break;
        std::memcpy(ziel, m_umbruch.constData(), std::size_t(m_umbruch.size()));
        ziel += m_umbruch.size();
        p = nl + 1;
    }
    dateiSchreiben(pfad, inhalt);
}
