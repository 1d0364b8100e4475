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
    // Line by line into the file: a message of many megabytes needs no second copy with other breaks.
    dateiSchreiben(pfad, [&](const DateiTeilSchreiben& schreiben) {
        const char* const ende = zeilen.constData() + zeilen.size();
        for (const char* p = zeilen.constData(); p < ende;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(ende - p)));
            schreiben(QByteArrayView(p, (nl ? nl : ende) - p));
            if (!nl)
                break;
            schreiben(m_umbruch);
            p = nl + 1;
        }
    });
}
