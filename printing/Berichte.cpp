/*
 * Builds the transfer list and the cover sheet ("Begleitzettel") of a UeberweisungsListe, as
 * Windows-1252 text files or as printed pages, and holds the commands that start them.
 * betraegePruefen throws VeldraFehler before any dialog, file or print job starts. The print
 * commands and the cover-sheet save run it once before asking for a target, and again inside the
 * print or save function. Printing then calls SummeBerechnen(true), lays the pages out with a
 * QtDruckMesser on the job's Seitenmass, and hands the DruckDokument to DruckAuftrag. Records are
 * numbered from 1 to anzahl(), and the amount of record d sits at index d-1 of
 * ListenBetraege.betraege.
 */
#include "printing/Berichte.h"

#include "bankcheck/IbanRechnung.h"
#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "printing/QtDruckMesser.h"
#include "transfers/AuftraggeberDaten.h"
#include "transfers/DateiFilter.h"
#include "transfers/TextRoutinen.h"
#include "transfers/UeberweisungsListe.h"

#include <cmath>

namespace {

using L = UeberweisungsListe;

const QString& zelle(const UeberweisungsListe& liste, int spalte, int datensatz)
{
    return liste.tabelle.zelle(spalte, datensatz);
}

// Only this many invalid amounts are named in the message; the others are just counted.
constexpr int kGezeigteFehler = 20;

} // namespace

// Parses every record's amount text and adds the valid amounts to the sum. All records are read
// before anything is thrown. Invalid amounts win over an overflowing sum, and wozu opens either
// message. Example: with 23 invalid amounts the message reads "…, denn 23 Beträge sind ungültig:",
// then 20 record lines, then "… und 3 weitere.".
ListenBetraege betraegePruefen(const UeberweisungsListe& liste, const QString& wozu)
{
    ListenBetraege ergebnis;
    ergebnis.betraege.reserve(std::size_t(liste.anzahl()));
    QStringList fehler;
    int anzahlFehler = 0;
    bool zuGross = false;
    for (int d = 1; d <= liste.anzahl(); ++d) {
        const QString& text = zelle(liste, L::BetragSpalte, d);
        const std::optional<Betrag> betrag = Betrag::ausBetragsText(text);
        if (!betrag) {
            if (++anzahlFehler <= kGezeigteFehler)
                fehler << QStringLiteral("Datensatz %1 (%2): %3")
                              .arg(d)
                              .arg(wertFuerMeldung(zelle(liste, L::Empfaenger, d)), betragsFehler(text));
            // An invalid amount still takes its place as a default Betrag, so index d-1 keeps
            // matching record d.
            ergebnis.betraege.push_back(Betrag());
            continue;
        }
        ergebnis.betraege.push_back(*betrag);
        // addieren is called before zuGross is read, so the sum is still built after an overflow.
        // A false result from it keeps zuGross true for good.
        zuGross = !ergebnis.summe.addieren(*betrag) || zuGross;
    }
    if (anzahlFehler > 0) {
        QString meldung = QStringLiteral("%1, denn %2:\n")
                              .arg(wozu,
                                   anzahlFehler == 1 ? QStringLiteral("ein Betrag ist ungültig")
                                                     : QStringLiteral("%1 Beträge sind ungültig").arg(anzahlFehler));
        meldung += fehler.join(u'\n');
        if (anzahlFehler > kGezeigteFehler)
            meldung += QStringLiteral("\n… und %1 weitere.").arg(anzahlFehler - kGezeigteFehler);
        throw VeldraFehler(meldung);
    }
    if (zuGross)
        throw VeldraFehler(QStringLiteral("%1, denn die Summe der Beträge ist zu groß.").arg(wozu));
    return ergebnis;
}

// Six heading lines, the sixth empty, then four lines per record: recipient; IBAN, BIC and amount;
// code and remittance text; blank. The amount is copied from its cell as text, so no
// ListenBetraege is needed.
QStringList ueberweisungslisteTextZeilen(const UeberweisungsListe& liste, const AuftraggeberDaten& a)
{
    QStringList zeilen{QStringLiteral("Sepa - Überweisungsliste - Ausführungsdatum: ") + a.ausfuehrungsDatum,
                       QStringLiteral("Auftraggeber: ") + a.name + QStringLiteral(", ") + a.ort,
                       QStringLiteral("IBAN: ") + a.iban + QStringLiteral(",  BIC: ") + a.bic,
                       QStringLiteral("Payment Information ID: ") + a.paymentInfoId,
                       QString(76, u'-'),
                       QString()};
    // Six heading lines plus four per record is the exact final count.
    zeilen.reserve(6 + 4 * liste.anzahl());
    for (int d = 1; d <= liste.anzahl(); ++d) {
        zeilen << zelle(liste, L::Empfaenger, d);
        zeilen << QStringLiteral("IBAN: ") + zelle(liste, L::IBAN, d) + QStringLiteral(", BIC: ")
                + zelle(liste, L::BIC, d) + QString(9, u' ')
                + TextAuffuellen(zelle(liste, L::BetragSpalte, d), 10, u' ', true);
        const QString& code = zelle(liste, L::Code, d);
        // A code, when present, comes before the remittance text with one blank between them.
        zeilen << (code.isEmpty() ? QString() : code + u' ') + zelle(liste, L::Verwendungszweck, d);
        zeilen << QString();
    }
    return zeilen;
}

// The cover sheet as fixed-width lines. The spacer lines hold a single blank rather than nothing.
QStringList begleitzettelZeilen(int anzahl, Betrag summe, const AuftraggeberDaten& a, const QDate& heute)
{
    // Labels indented by nine blanks and padded to 32 characters: the values start in column 33.
    const auto feld = [](const char* beschriftung, const QString& wert) {
        // leftJustified pads but never cuts. Example: "Datum:" gives 9 + 6 = 15 characters plus 17
        // blanks, so its value starts at column 33.
        return (QString(9, u' ') + QString::fromUtf8(beschriftung)).leftJustified(32, u' ') + wert;
    };
    const QString leer = QStringLiteral(" ");
    const QString linie = QString(9, u' ') + QString(69, u'-');
    QString ortZeile;
    if (a.ort.isEmpty()) {
        ortZeile = feld("Datum:", QString());
    } else {
        // Example: ort "Bonn" gives 9 blanks and "Bonn, den ", 19 characters, padded to 32. The
        // step below then adds 46 dots to reach 78. A place name long enough to pass 78 characters
        // gets no dots.
        ortZeile = (QString(9, u' ') + a.ort + QStringLiteral(", den ")).leftJustified(32, u' ');
    }
    if (ortZeile.size() < 78)
        ortZeile += QString(78 - ortZeile.size(), u'.');

    QStringList z;
    z << leer << leer << leer << QStringLiteral("         Sepa - Begleitzettel") << leer
      << QStringLiteral("         Gutschriften");
    z << leer << leer << leer << leer;
    z << feld("Payment-Information:", a.paymentInfoId) << leer;
    z << feld("Erstellungsdatum:", heute.toString(QStringLiteral("dd.MM.yyyy"))) << leer;
    z << linie << leer;
    z << feld("Anzahl Überweisungen:", QString::number(anzahl)) << leer;
    z << feld("Summe Beträge in Euro:", summe.alsBetragsText()) << leer;
    z << feld("Ausführungstermin:", a.ausfuehrungsDatum) << leer;
    z << linie << leer;
    z << feld("Auftraggeber-Name:", a.name) << leer;
    z << feld("Auftraggeber-BIC:", a.bic) << leer;
    z << feld("Auftraggeber-IBAN:", IBANFormatieren(a.iban, true));
    z << leer << leer << leer << leer;
    z << ortZeile;
    z << leer << leer << leer << leer;
    z << feld("Unterschrift:", QString(46, u'.'));
    return z;
}

namespace {

// Places the lines of the report and keeps the two counters that break its pages: the space left S, which the
// report has always counted, and the position y, which must stay on the printable area.
class BerichtSeiten {
public:
    // m_P is a page's starting space: page height minus 140 minus six lines. With height 1000 and
    // L 20 that is 740. The page number's right edge is the width of two 32-letter strings and a
    // sample amount, plus 60, capped at the page width. The first page opens here and carries no
    // number.
    BerichtSeiten(const Seitenmass& seite, const DruckMesser& messer)
        : m_messer(messer), L(kBerichtSchrift.hoehe), m_unten(seite.hoehe - kOben)
    {
        m_P = seite.hoehe - 140 - 6 * L;
        m_S = m_P;
        const double wA = messer.breite(QStringLiteral("EUR 5.333.444,00"), kBerichtSchrift);
        const double wN = messer.breite(QString(32, u'A'), kBerichtSchrift);
        m_xSeite = std::min(int(std::lround(2 * wN + wA)) + 60, seite.breite);
        m_seiten.emplace_back();
    }

    int y() const { return m_y; }

    // A new page when the next line would leave the printable area; a page holding nothing yet takes it anyway.
    void platzFuerZeile()
    {
        if (m_y + L > m_unten && m_zeilenAufSeite > 0)
            neueSeite();
    }

    void text(int x, const QString& text, Ausrichtung ausrichtung = Ausrichtung::Links,
              const DruckSchrift& schrift = kBerichtSchrift)
    {
        // A smaller font keeps the baseline of the line.
        const int y = m_y + int(std::lround(m_messer.oberlaenge(kBerichtSchrift) - m_messer.oberlaenge(schrift)));
        m_seiten.back().texte.push_back({x, y, text, schrift, ausrichtung, std::nullopt});
        // This counts texts, not lines; only whether it is zero matters.
        ++m_zeilenAufSeite;
    }

    // zeilen moves the position, while platz is taken from S. The two differ where a blank line is
    // passed without being counted, as in vor(2, 1).
    void vor(int zeilen, int platz)
    {
        m_y += zeilen * L;
        m_S -= platz * L;
    }

    // The report's own check: fewer than 14 lines of space left start a new page.
    void pruefen()
    {
        // Example: with L 20, an S of 279 gives 279 - 280 < 0, so a new page starts.
        if (m_S - 14 * L < 0)
            neueSeite();
    }

    // Moves the pages out, so this is called once, after the last line.
    std::vector<DruckSeite> seiten() { return std::move(m_seiten); }

private:
    static constexpr int kOben = 70;

    // Later pages start two lines short of m_P, and their first line holds the page number. The
    // number is the page count including the new page, so the first break writes "Seite 2". The
    // number does not count as a placed text.
    void neueSeite()
    {
        m_seiten.emplace_back();
        m_y = kOben;
        m_S = m_P - 2 * L;
        m_seiten.back().texte.push_back({m_xSeite, m_y, QStringLiteral("Seite %1").arg(m_seiten.size()),
                                         kBerichtSchrift, Ausrichtung::Rechts, std::nullopt});
        m_y = kOben + L;
        m_zeilenAufSeite = 0;
    }

    const DruckMesser& m_messer;
    const int L;
    const int m_unten;
    int m_P = 0;
    int m_S = 0;
    int m_y = kOben;
    int m_xSeite = 0;
    int m_zeilenAufSeite = 0;
    std::vector<DruckSeite> m_seiten;
};

} // namespace

// The columns come from the widths of sample strings. Example: with wI 600, wB 250 and wA 400, x2
// = 140 + 600 + 120 = 860, xEur = 860 + 250 + 180 = 1290, and xBetrag = 1690. betraege must come
// from betraegePruefen on this same list.
DruckDokument ueberweisungslisteLayout(const UeberweisungsListe& liste, const AuftraggeberDaten& a,
                                       const ListenBetraege& betraege, const Seitenmass& seite,
                                       const DruckMesser& messer)
{
    constexpr int x = 140;
    const DruckSchrift& schrift = kBerichtSchrift;
    const auto breite = [&](const QString& t) { return messer.breite(t, schrift); };
    const int wI = int(std::lround(breite(QStringLiteral("IBAN: 0000000000000000000000"))));
    const int wB = int(std::lround(breite(QStringLiteral("BIC: 00000000"))));
    const int wA = int(std::lround(breite(QStringLiteral("EUR 5.333.444,00"))));
    const int x2 = x + wI + 120;
    const int xEur = x2 + wB + 180;
    const int xBetrag = xEur + wA; // the right edge of amounts and total
    // Free text wraps at a right margin as wide as the left one.
    const int zeilenBreite = std::max(seite.breite - 2 * x, 100);
    // An amount may fill the sample's width less the "EUR " before it.
    const double betragsPlatz = wA - breite(QStringLiteral("EUR "));

    BerichtSeiten s(seite, messer);
    const auto umbrochen = [&](const QString& text) { return textUmbrechen(text, zeilenBreite, schrift, messer); };

    // Heading block.
    const QStringList kopf{QStringLiteral("Sepa - Überweisungsliste - Ausführungsdatum: ") + a.ausfuehrungsDatum,
                           QStringLiteral("Auftraggeber: ") + a.name + QStringLiteral(", ") + a.ort,
                           QStringLiteral("IBAN: ") + IBANFormatieren(a.iban, true) + QStringLiteral(",  BIC: ")
                               + a.bic,
                           QStringLiteral("Payment Information ID: ") + a.paymentInfoId};
    // Heading pieces only keep to the printable area; the report's 14-line check starts with the
    // records.
    for (const QString& zeile : kopf)
        for (const QString& stueck : umbrochen(zeile)) {
            s.platzFuerZeile();
            s.text(x, stueck);
            s.vor(1, 1);
        }
    const QString regel(122, u'-');
    s.platzFuerZeile();
    // The rule is shrunk to the text width instead of being wrapped.
    s.text(x, regel, Ausrichtung::Links, schriftEinpassen(regel, zeilenBreite, schrift, messer));
    s.vor(1, 1);
    s.vor(1, 1); // the empty sixth line

    for (int d = 1; d <= liste.anzahl(); ++d) {
        // Line 1: the recipient.
        for (const QString& stueck : umbrochen(zelle(liste, L::Empfaenger, d))) {
            s.platzFuerZeile();
            s.text(x, stueck);
            s.vor(1, 1);
            s.pruefen();
        }
        // Line 2: IBAN, BIC, "EUR" and the amount. An IBAN too long for its place takes a line of its own
        // rather than shrinking out of sight.
        const QString iban = QStringLiteral("IBAN: ") + zelle(liste, L::IBAN, d);
        // The IBAN gets the space up to 30 units before the BIC column.
        const DruckSchrift ibanSchrift = schriftEinpassen(iban, x2 - 30 - x, schrift, messer);
        // The IBAN moves to its own line when its fitted font is below four fifths of the report
        // font. Example: at height 50, a fitted 39 gives 195 < 200, so it moves; a fitted 40 gives
        // 200 and stays on the line.
        const bool ibanAllein = ibanSchrift.hoehe * 5 < schrift.hoehe * 4;
        if (ibanAllein) {
            for (const QString& stueck : umbrochen(iban)) {
                s.platzFuerZeile();
                s.text(x, stueck);
                s.vor(1, 1);
                s.pruefen();
            }
        }
        s.platzFuerZeile();
        if (!ibanAllein)
            s.text(x, iban, Ausrichtung::Links, ibanSchrift);
        const QString bic = QStringLiteral("BIC: ") + zelle(liste, L::BIC, d);
        s.text(x2, bic, Ausrichtung::Links, schriftEinpassen(bic, xEur - 30 - x2, schrift, messer));
        s.text(xEur, QStringLiteral("EUR"));
        // Record d reads index d-1, which betraegePruefen filled for every record.
        const QString betrag = betraege.betraege[std::size_t(d - 1)].alsBetragsText();
        s.text(xBetrag, betrag, Ausrichtung::Rechts, schriftEinpassen(betrag, betragsPlatz, schrift, messer));
        s.vor(1, 1);
        s.pruefen();
        // Line 3: the remittance text, then a blank line that the space counter does not count.
        const QStringList zweck = umbrochen(zelle(liste, L::Verwendungszweck, d));
        // The last piece does not advance the position; the vor(2, 1) below then passes it and the
        // blank line while counting only one line.
        for (qsizetype i = 0; i < zweck.size(); ++i) {
            s.platzFuerZeile();
            s.text(x, zweck[i]);
            if (i + 1 < zweck.size()) {
                s.vor(1, 1);
                s.pruefen();
            }
        }
        s.pruefen();
        s.vor(2, 1);
        s.pruefen();
    }

    // The total, under the amounts.
    s.platzFuerZeile();
    s.text(x, QStringLiteral("Summe:"));
    const QString summe = betraege.summe.alsBetragsText();
    // The total is fitted into the space between the end of "Summe: " and the right edge of the
    // amounts.
    s.text(xBetrag, summe, Ausrichtung::Rechts,
           schriftEinpassen(summe, xBetrag - x - breite(QStringLiteral("Summe: ")), schrift, messer));
    return DruckDokument::ausSeiten(QStringLiteral("Sepa - Überweisungsliste"), false, s.seiten());
}

// Lines are set 60 units apart whatever the font height. A line wider than the sheet keeps its
// first 32 characters, the label column, and its remaining text is wrapped into pieces that each
// start in column 33. Example: a long signature line keeps "Unterschrift:" and its padding, then
// continues its dots below in the value column.
DruckDokument begleitzettelLayout(const QStringList& zeilen, const Seitenmass& seite, const DruckMesser& messer)
{
    constexpr int x = 20, oben = 20, abstand = 60, wertSpalte = 32;
    const DruckSchrift& schrift = kBegleitzettelSchrift;
    const int breite = std::max(seite.breite - 2 * x, 100);
    std::vector<DruckSeite> seiten(1);
    int y = oben;
    const auto setze = [&](const QString& text) {
        // On paper too short for the sheet the lines go on on a further page instead of off the sheet.
        if (y + schrift.hoehe > seite.hoehe && !seiten.back().texte.empty()) {
            seiten.emplace_back();
            y = oben;
        }
        seiten.back().texte.push_back({x, y, text, schrift, Ausrichtung::Links, std::nullopt});
        y += abstand;
    };
    for (const QString& zeile : zeilen) {
        if (messer.breite(zeile, schrift) <= breite) {
            setze(zeile);
            continue;
        }
        // The value goes on below itself, in the value column.
        const QString einzug(wertSpalte, u' ');
        const QStringList stuecke
            = textUmbrechen(zeile.mid(wertSpalte), breite - messer.breite(einzug, schrift), schrift, messer);
        for (qsizetype i = 0; i < stuecke.size(); ++i)
            setze((i == 0 ? zeile.left(wertSpalte) : einzug) + stuecke[i]);
    }
    return DruckDokument::ausSeiten(QStringLiteral("Sepa - Begleitzettel"), false, std::move(seiten));
}

// Checks the amounts again, so this works without the command before it. The status-bar total is
// updated only after the check passes. Returns what DruckAuftrag::drucken returns.
bool ueberweisungslisteDrucken(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const DruckZiel& ziel,
                               const DruckFortschritt& fortschritt)
{
    const ListenBetraege betraege = betraegePruefen(liste, QStringLiteral("Die Überweisungsliste wird nicht gedruckt"));
    liste.SummeBerechnen(true); // the status bar shows the total printed
    DruckAuftrag auftrag(ziel);
    const QtDruckMesser messer;
    return auftrag.drucken(ueberweisungslisteLayout(liste, auftraggeber, betraege, auftrag.seitenmass(false), messer),
                           fortschritt);
}

bool begleitzettelDrucken(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const DruckZiel& ziel,
                          const QDate& heute, const DruckFortschritt& fortschritt)
{
    const ListenBetraege betraege = betraegePruefen(liste, QStringLiteral("Der Begleitzettel wird nicht gedruckt"));
    liste.SummeBerechnen(true);
    const QStringList zeilen = begleitzettelZeilen(liste.anzahl(), betraege.summe, auftraggeber, heute);
    DruckAuftrag auftrag(ziel);
    const QtDruckMesser messer;
    return auftrag.drucken(begleitzettelLayout(zeilen, auftrag.seitenmass(false), messer), fortschritt);
}

// Without an amount check: the text lines copy the cells as they stand.
void ueberweisungslisteSpeichern(const UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                                 const QString& pfad)
{
    dateiSchreiben(pfad, zeilenAlsWin1252(ueberweisungslisteTextZeilen(liste, auftraggeber)));
}

// The total is shown only after the check passes, and before the file is written.
void begleitzettelSpeichern(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& pfad,
                            const QDate& heute)
{
    const ListenBetraege betraege = betraegePruefen(liste, QStringLiteral("Der Begleitzettel wird nicht gespeichert"));
    liste.SummeBerechnen(true);
    dateiSchreiben(pfad, zeilenAlsWin1252(begleitzettelZeilen(liste.anzahl(), betraege.summe, auftraggeber, heute)));
}

// The check's result is not used here: its only effect is to throw. Without a chosen target
// nothing is printed.
void ActUebListeDruck(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& drucker,
                      Dialoge& dialoge, const DruckFortschritt& fortschritt)
{
    // Bad amounts are named before a file is asked for.
    betraegePruefen(liste, QStringLiteral("Die Überweisungsliste wird nicht gedruckt"));
    if (const auto ziel = druckZielWaehlen(drucker, QStringLiteral("Überweisungsliste.pdf"), dialoge))
        ueberweisungslisteDrucken(liste, auftraggeber, *ziel, fortschritt);
}

void ActBeglZettelDruck(UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber, const QString& drucker,
                        Dialoge& dialoge, const QDate& heute, const DruckFortschritt& fortschritt)
{
    betraegePruefen(liste, QStringLiteral("Der Begleitzettel wird nicht gedruckt"));
    if (const auto ziel = druckZielWaehlen(drucker, QStringLiteral("Begleitzettel.pdf"), dialoge))
        begleitzettelDrucken(liste, auftraggeber, *ziel, heute, fortschritt);
}

// Only the cover sheet needs valid amounts, so only it is checked before the dialog.
void PopBegleitSaveClick(Bericht bericht, UeberweisungsListe& liste, const AuftraggeberDaten& auftraggeber,
                         Dialoge& dialoge, const QDate& heute)
{
    const bool zettel = bericht == Bericht::Begleitzettel;
    if (zettel)
        betraegePruefen(liste, QStringLiteral("Der Begleitzettel wird nicht gespeichert"));
    const auto datei = dialoge.dateiSpeichern(
        {zettel ? QStringLiteral("Begleitzettel speichern") : QStringLiteral("Überweisungsliste speichern"),
         kSpeichernFilter,
         3,
         QStringLiteral("txt"),
         {}});
    // A cancelled dialog and an empty path both end the command without writing anything.
    if (!datei || datei->isEmpty())
        return;
    if (zettel)
        begleitzettelSpeichern(liste, auftraggeber, *datei, heute);
    else
        ueberweisungslisteSpeichern(liste, auftraggeber, *datei);
}
