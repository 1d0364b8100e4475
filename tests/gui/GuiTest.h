#pragma once

#include <QObject>
#include <QtGlobal>

// A child widget (or action) by its object name; a missing one ends the test at once with its name.
template <typename T> T* w(const QObject& eltern, const char* name)
{
    T* kind = eltern.findChild<T*>(QString::fromLatin1(name));
    if (!kind)
        qFatal("Widget %s fehlt", name);
    return kind;
}
