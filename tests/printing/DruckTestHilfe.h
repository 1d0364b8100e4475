/*
 * Shared helpers for the printing tests: they build transfer lists and a fixed client record, turn
 * a DruckDokument layout into text for golden-file comparison, and check a layout for legibility.
 * `liste` and `kurzeListe` both set the headings before appending any record. `beschreiben` writes
 * a header line and then every page's elements, one per line. `pruefeLesbar` uses `feld` to turn
 * each text into a box sized by the given DruckMesser, then tests every box of a page against the
 * page bounds and against all boxes placed before it.
 */
#pragma once

#include "platform/TextDatei.h"
#include "printing/DruckDokument.h"
#include "tests/hilfe/Golden.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/UeberweisungsListe.h"

#include <QString>
#include <gtest/gtest.h>

namespace drucktest {

// Measures are in tenths of a millimetre, width before height, so 2000 x 2870 is 200 x 287 mm.
inline constexpr Seitenmass kA4{2000, 2870}; // A4 less 5 mm all round
inline constexpr Seitenmass kA3{2870, 4100};

// Each string list becomes one record, fields in the order the tests use: recipient, IBAN, BIC,
// amount, a "0" field, code, remittance text.
inline UeberweisungsListe liste(const std::vector<QStringList>& datensaetze)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (const QStringList& d : datensaetze)
        l.anhaengen(d);
    return l;
}

// n records with short texts, each its number in the recipient.
inline UeberweisungsListe kurzeListe(int n)
{
    UeberweisungsListe l;
    l.ueberschriftenSetzen();
    for (int i = 1; i <= n; ++i)
        l.anhaengen({QStringLiteral("Empfänger %1").arg(i), QStringLiteral("DE89370400440532013000"),
                     QStringLiteral("COBADEFFXXX"), QStringLiteral("10,00"), QStringLiteral("0"), QString(),
                     QStringLiteral("Lohn %1").arg(i)});
    return l;
}

inline AuftraggeberDaten auftraggeber()
{
    AuftraggeberDaten a;
    a.name = QStringLiteral("Stadtwerke Kiel GmbH");
    a.ort = QStringLiteral("Kiel");
    a.iban = QStringLiteral("DE02 1203 0000 0000 2020 51"); // typed in groups
    a.bic = QStringLiteral("BYLADEM1001");
    a.paymentInfoId = QStringLiteral("LOHN-2024-01");
    a.ausfuehrungsDatum = QStringLiteral("31.01.2024");
    return a;
}

// Every page of a layout, one element a line.
inline QByteArray beschreiben(const DruckDokument& d)
{
    // The two-argument arg fills %1 and %2 together, then the page count fills %3, e.g. "Liste,
    // quer, 3 Seiten".
    QString s = QStringLiteral("%1, %2, %3 Seiten\n")
                    .arg(d.auftragsName, d.querformat ? QStringLiteral("quer") : QStringLiteral("hoch"))
                    .arg(d.seitenAnzahl);
    for (int i = 0; i < d.seitenAnzahl; ++i)
        s += QStringLiteral("--- Seite %1\n").arg(i + 1) + seiteBeschreiben(d.seite(i)).join(u'\n') + u'\n';
    // UTF-8 bytes, so umlauts compare byte for byte with the golden file.
    return s.toUtf8();
}

// The printouts' golden files lie in tests/data/druck.
inline void vergleicheMitGolden(const QByteArray& ist, const QString& name)
{
    // VELDRA_TESTDATEN is a string literal that is pasted onto "/druck" at compile time.
    testhilfe::vergleicheMitGolden(ist, QStringLiteral(VELDRA_TESTDATEN "/druck"), name);
}

struct Feld {
    double links, rechts, oben, unten;
};

inline Feld feld(const DruckText& t, const DruckMesser& messer)
{
    const double b = messer.breite(t.text, t.schrift);
    // x is the anchor point: the left edge for Links, the right edge for Rechts, the centre
    // otherwise; e.g. x 500 with width 120 gives 380..500 for Rechts and 440..560 for Mitte.
    const double l = t.ausrichtung == Ausrichtung::Links ? t.x
        : t.ausrichtung == Ausrichtung::Rechts           ? t.x - b
                                                         : t.x - b / 2;
    // The box runs downward from y by the font height.
    return {l, l + b, double(t.y), double(t.y + t.schrift.hoehe)};
}

// Nothing leaves the printable area and no two texts of a page lie over each other (a text clipped to its cell
// counts as its cell).
inline void pruefeLesbar(const DruckDokument& d, const Seitenmass& m, const DruckMesser& messer)
{
    for (int s = 0; s < d.seitenAnzahl; ++s) {
        const DruckSeite seite = d.seite(s);
        std::vector<Feld> felder;
        for (const DruckText& t : seite.texte) {
            // Blank texts draw nothing, so they are neither bounds-checked nor counted as
            // overlapping.
            if (t.text.trimmed().isEmpty())
                continue;
            Feld f = feld(t, messer);
            // Clipping narrows the box only sideways; the right edge is x + width because
            // QRect::right() stops one unit short.
            if (t.ausschnitt) {
                f.links = std::max(f.links, double(t.ausschnitt->left()));
                f.rechts = std::min(f.rechts, double(t.ausschnitt->x() + t.ausschnitt->width()));
            }
            // The 0.01 tolerance absorbs rounding in measured widths; the vertical bounds are
            // exact.
            EXPECT_TRUE(f.links >= 0 && f.rechts <= m.breite + 0.01 && f.oben >= 0 && f.unten <= m.hoehe)
                << "Seite " << s + 1 << ": '" << t.text.toStdString() << "' außerhalb der Seite";
            for (std::size_t i = 0; i < felder.size(); ++i) {
                const Feld& g = felder[i];
                // An overlap must exceed 1 unit vertically and 0.01 horizontally, so texts in
                // adjacent slots or cells that merely touch do not fail.
                if (f.oben < g.unten - 1 && g.oben < f.unten - 1 && f.links < g.rechts - 0.01
                    && g.links < f.rechts - 0.01)
                    ADD_FAILURE() << "Seite " << s + 1 << ": '" << t.text.toStdString()
                                  << "' überdeckt einen anderen Text";
            }
            felder.push_back(f);
        }
    }
}

} // namespace drucktest
