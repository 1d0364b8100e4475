#pragma once

#include <QObject>

// The text key filter of the entry and originator fields: only what a SEPA file can carry gets typed.
// Enter is swallowed; "è" and "é" are entered as "e". Editing shortcuts (copy, paste, undo) pass.
class TextTastenFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static bool erlaubt(QChar c);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};
