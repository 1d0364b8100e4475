#pragma once

#include "exchange/CsvDatei.h"

#include <QByteArrayView>
#include <QString>

// The bank collective list ("Banksammelliste") a payroll program saves as fixed-column Windows-1252 text:
// the company line (" PR "), its bank line four lines below, then per payment a name line, a bank line and
// an amount line after a separator ("-------"); a page break repeats the heading and a "Name1" column header;
// the list ends at "*** Summe ***".
struct ProviaListe {
    CsvListe liste;  // as the CSV open takes it over (csvListeUebernehmen); no heading row
    QString firmenId, firmenName, iban, bic; // the originator
};

// Whether the bytes look like such a list: a line holding " PR " and, after it, a separator line.
bool istProviaListe(QByteArrayView bytes);

// Reads and checks the whole list without touching any transfer list. Throws VeldraFehler naming the file
// when it has no company line ("… ist keine Provia-Banksammelliste"), and naming every record whose payment key
// is no number or whose amount is no amount (the first 20 and their number): then nothing is taken.
ProviaListe proviaLesen(QByteArrayView bytes, const QString& dateiName);
