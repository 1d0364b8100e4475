#pragma once

#include <QByteArray>
#include <QString>

// The XML view as the commands see it: its whole text as Windows-1252 bytes, lines joined by "\n",
// plus the line-break kind used when it is saved (CR LF, or that of the last file loaded into it).
class XmlAnsicht {
public:
    virtual ~XmlAnsicht() = default;

    // Replaces the whole text and forgets the undo history.
    virtual void setzeText(QByteArray text) = 0;
    virtual QByteArray text() const = 0;
    void leeren() { setzeText({}); }

    // Edited by hand since its text was last set, loaded or saved: then it holds something not yet in a file.
    virtual bool bearbeitet() const { return false; }
    virtual void alsGespeichertMarkieren() { }

    QByteArray zeilenumbruch() const { return m_umbruch; }
    void setzeZeilenumbruch(QByteArray umbruch) { m_umbruch = std::move(umbruch); }

    // Loads a file as single-byte text; a break at the very end gives a further, empty last line.
    // The view keeps the file's line-break kind. Throws VeldraFehler.
    void dateiLaden(const QString& pfad);
    // The same for bytes already read (an import shows the file it reads without reading it twice).
    void bytesLaden(const QByteArray& inhalt);
    // Lines joined by the view's break kind, no break after the last line. Throws VeldraFehler.
    void dateiSpeichern(const QString& pfad) const;

private:
    QByteArray m_umbruch = "\r\n";
};

// The view without widgets: for veldra-cli and tests.
class SpeicherXmlAnsicht : public XmlAnsicht {
public:
    void setzeText(QByteArray text) override { m_text = std::move(text); }
    QByteArray text() const override { return m_text; }

private:
    QByteArray m_text;
};
