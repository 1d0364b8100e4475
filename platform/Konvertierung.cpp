/*
 * Turns user text into whole numbers, amounts and dates, and throws VeldraFehler with a German
 * message when the text is no value. The message quotes the text through wertFuerMeldung. Counts
 * are formatted with thousands points.
 */
#include "platform/Konvertierung.h"

#include "platform/Meldungswert.h"

#include <QRegularExpression>

int StrToInt(const QString& text)
{
    bool ok = false;
    // Blanks at both ends are removed first, and a value outside the int range also fails.
    const int wert = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw VeldraFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wertFuerMeldung(text)));
    return wert;
}

Betrag StrToBetrag(const QString& text)
{
    if (const auto betrag = Betrag::lesen(text))
        return *betrag;
    throw VeldraFehler(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(wertFuerMeldung(text)));
}

QString betragsFehler(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Betrag (deutsche Schreibweise, z. B. 1.234,56)")
        .arg(wertFuerMeldung(text));
}

Betrag betragsText(const QString& text)
{
    if (const auto betrag = Betrag::ausBetragsText(text))
        return *betrag;
    throw VeldraFehler(betragsFehler(text));
}

QDate StrToDate(const QString& text)
{
    static const QRegularExpression muster(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,4})\\s*$"));
    const auto treffer = muster.match(text);
    if (treffer.hasMatch()) {
        int jahr = treffer.captured(3).toInt();
        // One or two year digits add 2000, so "5.3.24" gives 5 March 2024; three or four digits
        // stand as written.
        if (treffer.capturedLength(3) <= 2)
            jahr += 2000; // a two-digit year is taken as this century
        const QDate datum(jahr, treffer.captured(2).toInt(), treffer.captured(1).toInt());
        // QDate rejects a day that the month lacks, so "31.02.2024" throws.
        if (datum.isValid())
            return datum;
    }
    throw VeldraFehler(QStringLiteral("'%1' ist kein gültiges Datum").arg(wertFuerMeldung(text)));
}

QString anzahlText(qint64 anzahl)
{
    QString ziffern = QString::number(anzahl < 0 ? -anzahl : anzahl);
    // Points go in from the right, so each insert leaves the lower positions in place: "1234567"
    // gets one at 4, then one at 1, giving "1.234.567".
    for (qsizetype i = ziffern.size() - 3; i > 0; i -= 3)
        ziffern.insert(i, u'.');
    return anzahl < 0 ? u'-' + ziffern : ziffern;
}

QString datensaetzeText(qint64 anzahl)
{
    return anzahlText(anzahl) + (anzahl == 1 ? QStringLiteral(" Datensatz") : QStringLiteral(" Datensätze"));
}
