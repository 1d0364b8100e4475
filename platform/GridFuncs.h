#pragma once

#include "platform/StringTabelle.h"

#include <QString>

// Routines on any string table.

// Fits every column to its widest text (plus grid line and margin); columns of texts 5 pixels wide or less keep their width.
void SpaltenbreitenAnpassen(StringTabelle& tabelle);

// Empties every row (withHeading) or every row below the heading, then two rows and five columns.
void TabelleLeeren(bool mitUeberschrift, StringTabelle& tabelle);

// The delimited-text reader: one line per row, cut at every delimiter (no quoting); the first line
// decides the column count. Throws VeldraFehler for an unreadable or an empty file (the table then stays).
void TextdateiLaden(const QString& dateiName, QChar trenner, StringTabelle& tabelle);
// The same on bytes already read.
void textLaden(QByteArrayView inhalt, QChar trenner, StringTabelle& tabelle, const QString& dateiName);

// Removes one row; the rows below move up whole. A table keeps at least two rows.
void ZeileEntfernen(int zeile, StringTabelle& tabelle);
