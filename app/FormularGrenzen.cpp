/*
 * Applies the table's length limits to every listed field found by object name in the given form;
 * names the form lacks are skipped.
 */
#include "app/FormularGrenzen.h"

#include <QLineEdit>

void formularGrenzenSetzen(QWidget& form)
{
    for (const FormularFeld& f : kFormularFelder)
        if (auto* feld = form.findChild<QLineEdit*>(QLatin1String(f.objektName)))
            feld->setMaxLength(f.grenze);
}
