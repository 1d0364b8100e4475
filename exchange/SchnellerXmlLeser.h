#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <string>
#include <vector>

// A pull reader for the plain XML that payment files are made of: elements, attributes, text with the
// predefined and numeric character references, comments, one XML declaration. It checks everything it
// reads as strictly as the XML rules demand and throws Unsicher at the first thing outside that subset
// or not well-formed (DOCTYPE, CDATA, processing instructions, non-ASCII names, an error of any kind):
// the full QXmlStreamReader then reads the file again and decides, so the results and messages never
// depend on which reader ran. It offers just the calls the SEPA import makes of QXmlStreamReader.
class SchnellerXmlLeser {
public:
    struct Unsicher {};

    // utf8: the bytes are valid UTF-8 (checked by the caller); otherwise they are Windows-1252.
    SchnellerXmlLeser(QByteArrayView bytes, bool utf8);

    bool atEnd() const { return m_fertig; }
    QXmlStreamReader::TokenType readNext();
    // The name of the start element just read.
    QStringView name() const { return m_name; }
    // The text of the element just started, child elements' text included, through its end tag.
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour);
    bool hasError() const { return false; }
    void setNamespaceProcessing(bool) {}

private:
    [[noreturn]] static void unsicher() { throw Unsicher{}; }
    bool bei(const char* text) const;
    void leerraumUeberspringen();
    // The byte at the position may stand in XML text (throws Unsicher otherwise).
    void zeichenPruefen() const;
    void deklaration();
    void kommentar();
    // Name at the position; only ASCII name characters are taken.
    std::string_view nameLesen();
    void startTag();
    void endTag();
    // Text up to the next "<", checked; appended (decoded references, normalised line ends) when ziel is set.
    void text(std::string* ziel);
    void referenz(std::string* ziel);
    QString dekodieren(const std::string& roh) const;

    const char* m_p;
    const char* const m_ende;
    const char* const m_anfang;
    const bool m_utf8;
    bool m_fertig = false;
    bool m_wurzelGesehen = false;
    bool m_wurzelZu = false;
    bool m_leerEnde = false; // "<x/>": the end element follows without input
    std::vector<std::string_view> m_offen;
    QString m_name;
    std::string m_puffer;
};
