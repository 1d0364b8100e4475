#pragma once

class Dialoge;
class QByteArray;
class QString;
class UeberweisungsListe;

// Stands guard over the files "Sepa-Datei erstellen" writes: asked once the message is made and the bank would
// take it, before a file is chosen; told once the file is complete on the disk. The journal of the working
// directory is one (it lives above this folder, hence the interface).
class SepaDateiWache {
public:
    virtual ~SepaDateiWache() = default;
    // The message as the view holds it (Windows-1252, lines joined by "\n"); the list it was made from, to name
    // payees as the list shows them, or null for a message edited by hand. False: no file is written.
    virtual bool vorDemSchreiben(const QByteArray& nachricht, const UeberweisungsListe* liste, Dialoge& dialoge) = 0;
    // The file is complete; what goes wrong from here is told, and the file stays.
    virtual void geschrieben(const QString& datei, Dialoge& dialoge) = 0;
};
