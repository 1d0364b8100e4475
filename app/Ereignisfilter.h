#pragma once

#include <QObject>

class Dialoge;

// Filters the window installs on the whole application, so that every widget behaves alike.

// Every mouse-wheel turn becomes one Up or Down key for the widget under the pointer: one notch moves the
// current row of a grid or the cursor of the XML view by one line.
class MausradFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

// F1 in any field opens the help topic of the field, or of its nearest parent that names one (the line edit
// inside a combo box): the property "hilfeKontext".
class HilfeTastenFilter : public QObject {
public:
    HilfeTastenFilter(Dialoge& dialoge, QObject* eltern) : QObject(eltern), m_dialoge(dialoge) { }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    Dialoge& m_dialoge;
};
