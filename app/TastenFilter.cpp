/*
 * Filters key presses for text fields. Characters outside an allowed set are swallowed, and "è" or
 * "é" is swallowed with an "e" inserted in its place. Enter, control characters, Ctrl shortcuts
 * and keys without exactly one character of text reach the field unchanged.
 */
#include "app/TastenFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

bool TextTastenFilter::erlaubt(QChar qc)
{
    const char16_t c = qc.unicode();
    return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
           || (c >= 91 && c <= 96) || QStringView(u"()+,-./:?ÄÖÜäöüß").contains(qc);
}

bool TextTastenFilter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::KeyPress)
        return QObject::eventFilter(objekt, ereignis);
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)
        return false; // the field's own Enter handling decides; nothing is inserted either way
    const QString text = taste->text();
    // Keys whose text is not a single character, such as dead keys or composed input, are also let
    // through without any check.
    if (text.size() != 1 || taste->modifiers().testFlag(Qt::ControlModifier) || text[0].unicode() < 32 || text[0].unicode() == 127)
        return false; // navigation, backspace and shortcuts
    if (text[0] == u'è' || text[0] == u'é') {
        // In a widget that is not a QLineEdit the accented letter is still swallowed, but nothing
        // is inserted in its place.
        if (auto* feld = qobject_cast<QLineEdit*>(objekt))
            feld->insert(QStringLiteral("e"));
        return true;
    }
    // Returning true consumes the event, so a character that is not allowed never reaches the
    // widget.
    return !erlaubt(text[0]);
}
