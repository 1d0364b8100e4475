#include "platform/XmlAnsicht.h"

#include "platform/TextDatei.h"

void XmlAnsicht::dateiLaden(const QString& pfad)
{
    const QByteArray inhalt = dateiLesen(pfad);
    const QList<QByteArrayView> zeilen = zeilenTeilen(inhalt, true);
    QByteArray text;
    text.reserve(inhalt.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += zeilen[i];
    }
    const QByteArray umbruch = ersterZeilenumbruch(inhalt);
    setzeZeilenumbruch(umbruch.isEmpty() ? QByteArray("\r\n") : umbruch);
    setzeText(std::move(text));
}

void XmlAnsicht::dateiSpeichern(const QString& pfad) const
{
    QByteArray inhalt = text();
    if (m_umbruch != "\n")
        inhalt.replace('\n', m_umbruch);
    dateiSchreiben(pfad, inhalt);
}
