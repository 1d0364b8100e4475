#pragma once

#include "platform/XmlAnsicht.h"

#include <functional>

class QsciScintilla;
struct DruckZiel;
struct XmlDruckEinstellungen;

// The XML view on the page "Sepa": the editor holds the text, this keeps it in Windows-1252 terms.
class ScintillaXmlAnsicht : public XmlAnsicht {
public:
    explicit ScintillaXmlAnsicht(QsciScintilla* editor);

    void setzeText(QByteArray text) override;
    QByteArray text() const override;
    bool bearbeitet() const override;
    void alsGespeichertMarkieren() override;

    void setzeZeilenumbruchAnzeige(bool an);
    // Wrapping lays out every line: for a message of thousands of transfers that costs seconds at every
    // change, so such a text switches it off and says so through this callback (the switch follows).
    static constexpr qsizetype kMaxZeilenMitUmbruch = 200000;
    void beiUmbruchAbgeschaltet(std::function<void()> rueckruf) { m_umbruchAbgeschaltet = std::move(rueckruf); }
    void setzeZeilennummern(bool an);

    // Prints the view's text through the editor's own printer: a copy with the view's font and tab width,
    // highlighted, numbered and wrapped as the settings say; margins 25 mm, right 15 mm. Throws VeldraFehler.
    void drucken(const DruckZiel& ziel, const XmlDruckEinstellungen& einstellungen) const;

private:
    QsciScintilla* m_editor;
    std::function<void()> m_umbruchAbgeschaltet;
};
