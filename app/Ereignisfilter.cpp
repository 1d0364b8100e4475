/*
 * Implements the two application-wide filters. MausradFilter swallows every wheel turn over a
 * widget and sends one Up or Down key press instead. HilfeTastenFilter catches F1 and opens the
 * help context stored on the widget or its nearest ancestor.
 */
#include "app/Ereignisfilter.h"

#include "platform/Dialoge.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

bool MausradFilter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::Wheel || !objekt->isWidgetType())
        return false;
    const auto* rad = static_cast<QWheelEvent*>(ereignis);
    // A turn towards the user gives Down, away from the user Up. A purely horizontal turn, with a
    // y of 0, also counts as Down.
    const int taste = rad->angleDelta().y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
    // A wheel over a grid's viewport goes to the grid itself, as the key would.
    QObject* ziel = objekt;
    if (auto* w = static_cast<QWidget*>(objekt);
        w->parentWidget() && qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
        ziel = w->parentWidget();
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &druck);
    // The wheel event is always consumed, so no widget scrolls by the wheel itself.
    return true;
}

bool HilfeTastenFilter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(ereignis)->key() != Qt::Key_F1)
        return false;
    // The search runs from the focused object up through its parents; the first "hilfeKontext"
    // property found wins.
    for (QObject* o = objekt; o; o = o->parent())
        if (const QVariant kontext = o->property("hilfeKontext"); kontext.isValid()) {
            m_dialoge.hilfe(kontext.toInt());
            return true;
        }
    // F1 with no context anywhere up the chain passes on unhandled.
    return false;
}
