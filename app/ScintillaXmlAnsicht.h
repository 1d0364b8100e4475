#pragma once

#include "platform/XmlAnsicht.h"

class QsciScintilla;

// The XML view on the page "Sepa": the editor holds the text, this keeps it in Windows-1252 terms.
class ScintillaXmlAnsicht : public XmlAnsicht {
public:
    explicit ScintillaXmlAnsicht(QsciScintilla* editor);

    void setzeText(QByteArray text) override;
    QByteArray text() const override;

    void setzeZeilenumbruchAnzeige(bool an);
    void setzeZeilennummern(bool an);

private:
    QsciScintilla* m_editor;
};
