#pragma once

#include "exchange/CsvDatei.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

// The bank collective list ("Banksammelliste") a payroll program saves as fixed-column Windows-1252 text:
// the company line (" PR "), its bank line four lines below, then per payment a name line, a bank line and
// an amount line after a separator ("-------"); a page break repeats the heading and a "Name1" column header;
// the list ends at "*** Summe ***".
struct ProviaListe {
    CsvListe liste; // as the CSV open takes it over (csvListeUebernehmen); no heading row
    QString firmenId, firmenName, iban, bic; // the originator
};

// The company line's data, the originator of the list.
struct ProviaFirma {
    QString firmenId, firmenName, iban, bic;
};
// One payment as the list would hold it, with the reasons it cannot be taken (payment key no number, amount
// no amount).
struct ProviaDatensatz {
    qsizetype zeile = 0; // the file line of its amount (from 1)
    QString name1; // the first name field, which messages name
    QStringList zellen; // seven cells; the amount as amount text when it is one
    std::vector<ZellGrund> gruende;
};
// Every payment of the list, one by one, refusing none, so that a check can name each; returns the company.
// Throws VeldraFehler for a file without company line.
ProviaFirma proviaDatensaetze(QByteArrayView bytes, const QString& dateiName,
                              const std::function<void(ProviaDatensatz&)>& jeDatensatz);

// Whether the bytes look like such a list: a line holding " PR " and, after it, a separator line.
bool istProviaListe(QByteArrayView bytes);

// Reads and checks the whole list without touching any transfer list. Throws VeldraFehler naming the file
// when it has no company line ("… ist keine Provia-Banksammelliste"), and naming every record whose payment key
// is no number or whose amount is no amount (the first 20 and their number): then nothing is taken.
ProviaListe proviaLesen(QByteArrayView bytes, const QString& dateiName);
