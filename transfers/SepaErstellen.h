#pragma once

#include "platform/Dialoge.h"
#include "platform/XmlAnsicht.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/SepaPruefung.h"
#include "transfers/UeberweisungsListe.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class SepaDateiWache;

// The commands that make a SEPA file: they sit above the writer (ActCreateSepa) and the checker (sepaBefunde,
// schemaPruefen), which know nothing of each other.

// ActCreateSepa, then every reason for the bank to refuse the message: the rules for records and originator
// (bank may be null) and the validation against the bank's schema. Empty when the view holds a message the bank
// takes.
QList<SepaBefund> sepaErstellenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                          XmlAnsicht& ansicht, SepaBankAuskunft* bank,
                                          const QDateTime& jetzt = QDateTime::currentDateTime());

struct SepaDateiErgebnis {
    QList<SepaBefund> befunde; // why the bank would refuse it; then nothing was written
    bool geschrieben = false; // the file stands under its name
};

// The same for a file without the view (veldra-cli): the message goes straight into a temporary file beside
// ziel as it is made; the quick schema check reads the bytes on their way into the file, and a message it
// does not take is read back from the file for libxml2's validation (a long list in two halves on two cores).
// Only a message that the rules and the schema take in full is shown to wache (may be empty), as the
// finished file's bytes (lines ending in CR LF, mapped from the file); once wache agrees, the file takes its
// name. wache may call its second argument with a byte offset once it has read the bytes before it: they then
// no longer count in the program's memory (read again, they come back from the file). The list is not
// touched after wache is asked: wache may release what it no longer needs of it. With findings, or when wache
// says no, nothing is left behind and the file at ziel stays as it was. Throws VeldraFehler (the writer's
// conversion error, a file that cannot be written) and leaves nothing behind then either.
using SepaDateiWacheFunktion
    = std::function<bool(const QByteArray& datei, const std::function<void(qsizetype bis)>& gelesen)>;
SepaDateiErgebnis sepaDateiSchreibenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                               SepaBankAuskunft* bank, const QString& ziel,
                                               const SepaDateiWacheFunktion& wache,
                                               const QDateTime& jetzt = QDateTime::currentDateTime());

// "Sepa-Datei erstellen": asks about an execution date the bank cannot execute (Yes moves it to the next bank
// working day in auftraggeber) and about doubled payments (No ends the command), checks the list, offers to fill missing BICs from the bank code directory, writes the
// message and checks it; with findings shows them and saves nothing (the view keeps the message). Otherwise
// shows the page (seiteZeigen), asks for the file and saves the view; the list then counts as unchanged.
// letzterDateiname is proposed and updated. A guard (may be null) is asked before the file is chosen and told
// once it is written. Returns the file written, or empty.
QString sepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           SepaBankAuskunft* bank = nullptr, const QDateTime& jetzt = QDateTime::currentDateTime(),
                           SepaDateiWache* wache = nullptr);

// The message box text of a refused file: the findings, the first 20 and how many more.
QString sepaNichtGespeichertText(const QList<SepaBefund>& befunde);
