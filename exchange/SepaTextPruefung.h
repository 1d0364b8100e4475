#pragma once

#include "transfers/SepaPruefung.h"

#include <QByteArrayView>
#include <QList>

// A SEPA message from the XML view, checked as the file the bank will get before it is saved: the view can be
// edited, and an edited amount must not leave a file whose control sum disagrees with its transfers.

// Whether the text is a credit-transfer message (pain.001) at all; the view also shows logs and other files.
bool istUeberweisungsNachricht(QByteArrayView text);

// Every reason for the bank to refuse the message: the schema of its format (pain.001.002.03 or
// pain.001.001.09, by its namespace), NbOfTxs and CtrlSum of the group header and of each payment block against
// the transfers they hold, and the rules "Sepa-Datei erstellen" applies to each transfer and to the originator
// data (bank may be null). Empty when the bank would take it.
QList<SepaBefund> sepaTextPruefen(QByteArrayView text, SepaBankAuskunft* bank);
