/*
 * Connects a QScintilla editor to the XmlAnsicht interface. Text comes in as bytes, either plain
 * ASCII or Windows-1252, and the editor holds it as UTF-8. text() converts it back the same way,
 * so callers never see UTF-8. Loading does not count as an edit: it sets a save point, and
 * bearbeitet() reads the editor's modified flag against that point. Printing styles a hidden
 * second editor instead of the visible one.
 */
#include "app/ScintillaXmlAnsicht.h"

#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "printing/DruckAuftrag.h"
#include "printing/XmlDruck.h"

#include <QPainter>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

ScintillaXmlAnsicht::ScintillaXmlAnsicht(QsciScintilla* editor) : m_editor(editor)
{
    auto* lexer = new QsciLexerXML(editor);
    lexer->setDefaultFont(QFont(QStringLiteral("Monospace"), 10));
    lexer->setFont(QFont(QStringLiteral("Monospace"), 10));
    editor->setLexer(lexer);
    editor->setUtf8(true);
    // Lines are kept with "\n" inside; the break kind for saving is the view's own setting.
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    // Margin 1, the symbol margin, is hidden; only margin 0 ever shows, and only for line numbers.
    editor->setMarginWidth(1, 0);
    setzeZeilennummern(false);
    setzeZeilenumbruchAnzeige(true);
}

void ScintillaXmlAnsicht::setzeText(QByteArray text)
{
    // Plain ASCII (what the writer produces) goes in as it is: it is its own UTF-8.
    if (m_editor->wrapMode() != QsciScintilla::WrapNone && text.count('\n') >= kMaxZeilenMitUmbruch) {
        setzeZeilenumbruchAnzeige(false);
        // The callback may be unset; then the switch goes off silently.
        if (m_umbruchAbgeschaltet)
            m_umbruchAbgeschaltet();
    }
    // ASCII bytes are moved in unchanged; anything else is decoded as Windows-1252 and encoded as
    // UTF-8.
    const QByteArray utf8 = nurAscii(text) ? std::move(text) : ausWin1252(text).toUtf8();
    // No undo record of the replaced text: it would copy the whole message once more.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t(0), utf8.constData());
    // Undo stays off during the replacement, and the buffer is emptied before undo comes back, so
    // the user cannot undo back to the previous message.
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    // After loading, bearbeitet() is false until the user types.
    alsGespeichertMarkieren();
}

bool ScintillaXmlAnsicht::bearbeitet() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

void ScintillaXmlAnsicht::alsGespeichertMarkieren()
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
}

QByteArray ScintillaXmlAnsicht::text() const
{
    const long laenge = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // SCI_GETTEXT writes a terminating NUL, hence one byte more, which the resize then drops.
    QByteArray utf8(laenge + 1, Qt::Uninitialized);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, laenge + 1, utf8.data());
    utf8.resize(laenge);
    // Mirrors setzeText: ASCII as it is, else encoded back into Windows-1252.
    return nurAscii(utf8) ? utf8 : inWin1252(QString::fromUtf8(utf8));
}

void ScintillaXmlAnsicht::setzeZeilenumbruchAnzeige(bool an)
{
    m_editor->setWrapMode(an ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void ScintillaXmlAnsicht::setzeZeilennummern(bool an)
{
    if (!an) {
        m_editor->setMarginWidth(0, 0);
        return;
    }
    const long zeilen = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    // The margin is as wide as a row of nines one longer than the line count: 1234 lines give
    // "99999".
    m_editor->setMarginWidth(0, QString(QString::number(zeilen).size() + 1, u'9'));
}

void ScintillaXmlAnsicht::drucken(const DruckZiel& ziel, const XmlDruckEinstellungen& einstellungen) const
{
    // The printer prints what an editor holds as that editor styles it: a hidden copy gets the options, so the
    // view on the page keeps its own switches.
    QsciScintilla kopie;
    kopie.setUtf8(true);
    const long laenge = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray utf8(laenge + 1, Qt::Uninitialized);
    // The same NUL-terminated copy as in text(), but kept as UTF-8 for the hidden editor.
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, laenge + 1, utf8.data());
    kopie.SendScintilla(QsciScintillaBase::SCI_SETTEXT, std::uintptr_t(0), utf8.constData());
    kopie.setTabWidth(m_editor->tabWidth());
    // The font comes from the lexer when there is one, since the lexer's font is the one the view
    // shows.
    const QFont schrift = m_editor->lexer() ? m_editor->lexer()->defaultFont() : m_editor->font();
    if (einstellungen.hervorheben) {
        auto* lexer = new QsciLexerXML(&kopie);
        lexer->setDefaultFont(schrift);
        lexer->setFont(schrift);
        kopie.setLexer(lexer);
    } else {
        kopie.setFont(schrift);
    }
    kopie.setMarginType(0, QsciScintilla::NumberMargin);
    kopie.setMarginWidth(1, 0);
    const long zeilen = kopie.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    if (einstellungen.zeilennummern)
        kopie.setMarginWidth(0, QString(QString::number(zeilen).size() + 1, u'9'));
    else
        kopie.setMarginWidth(0, 0);
    // Black text on white, whatever colours the styling uses on screen.
    kopie.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, QsciScintillaBase::SC_PRINT_COLOURONWHITE);

    QsciPrinter drucker(QPrinter::HighResolution);
    DruckAuftrag auftrag(drucker, ziel);
    drucker.setPageMargins(kXmlDruckRaender, QPageLayout::Millimeter);
    drucker.setWrapMode(einstellungen.umbruch ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    drucker.setDocName(QStringLiteral("xml-Datei"));
    QPainter maler;
    if (!maler.begin(&drucker))
        throw VeldraFehler(auftrag.fehlerText(QStringLiteral("der Druckauftrag konnte nicht begonnen werden")));
    // The editor's printer lays out and prints all the pages of the copy.
    const bool gedruckt = drucker.printRange(&kopie, maler);
    // A failed layout is aborted so that no partial job is sent.
    if (!gedruckt)
        drucker.abort();
    if (!maler.end() || !gedruckt || drucker.printerState() == QPrinter::Error)
        throw VeldraFehler(auftrag.fehlerText(QStringLiteral("der Druckauftrag konnte nicht abgeschlossen werden")));
    // Only reached when beginning, printing and ending all succeeded.
    auftrag.abschliessen(true);
}
