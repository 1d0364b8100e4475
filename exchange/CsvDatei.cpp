#include "exchange/CsvDatei.h"

#include "exchange/CsvLeser.h"
#include "platform/GridFuncs.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"
#include "transfers/DateiFilter.h"
#include "transfers/TextRoutinen.h"

namespace {

constexpr int kGezeigteFehler = 20;

bool mussInAnfuehrungszeichen(QStringView zelle)
{
    for (QChar c : zelle)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

void zelleAnhaengen(QString& text, const QString& zelle)
{
    if (!mussInAnfuehrungszeichen(zelle)) {
        text += zelle;
        return;
    }
    text += u'"';
    for (QChar c : zelle) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
}

// The row's fields: the list's columns (seven for a list built here), and any cell written beyond them, so
// that a list opened from a file is saved with everything it holds and opens again as it was.
qsizetype felderDerZeile(const StringTabelle& t, int zeile)
{
    const QStringList& zellen = t.zeile(zeile);
    qsizetype n = zellen.size();
    while (n > 0 && zellen[n - 1].isEmpty())
        --n;
    return std::max<qsizetype>({t.spalten(), n, 1});
}

struct BetragsFehlerListe {
    int anzahl = 0;
    QStringList gezeigt;
};

// The amount of a record as amount text, or empty after reporting it.
std::optional<QString> betragPruefen(const CsvDatensatz& d, BetragsFehlerListe& fehler)
{
    QString meldung;
    if (const auto betrag = csvBetrag(d, fehler.anzahl < kGezeigteFehler ? &meldung : nullptr))
        return betrag->alsBetragsText();
    if (++fehler.anzahl <= kGezeigteFehler)
        fehler.gezeigt << meldung;
    return std::nullopt;
}

QStringList alsListe(const CsvDatensatz& d)
{
    QStringList zellen;
    zellen.reserve(d.anzahl());
    for (QStringView z : d.zellen)
        zellen.append(z.toString());
    return zellen;
}

// A record as the list keeps it: the amount as the checked amount text, the IBAN in groups (as the list shows
// every IBAN); each cell made once.
QStringList alsDatensatzListe(const CsvDatensatz& d, QString betrag)
{
    using L = UeberweisungsListe;
    QStringList zellen;
    zellen.reserve(d.anzahl());
    for (qsizetype s = 0; s < d.anzahl(); ++s) {
        const QStringView z = d.zellen[std::size_t(s)];
        if (s == L::BetragSpalte)
            zellen.append(std::move(betrag));
        else if (s == L::IBAN)
            zellen.append(IBANFormatieren(z, true));
        else
            zellen.append(z.toString());
    }
    return zellen;
}

CsvDatensatz alsDatensatz(const QStringList& zellen, std::vector<QStringView>& ansichten)
{
    ansichten.assign(zellen.begin(), zellen.end());
    CsvDatensatz d;
    d.zellen = ansichten;
    return d;
}

} // namespace

namespace {

// The file in Windows-1252 straight from the cells, or nothing when a character does not fit the code page.
std::optional<QByteArray> csvInWin1252(const StringTabelle& t)
{
    QByteArray bytes;
    qsizetype n = 0;
    // Room for a cell whose every character is a quote, plus its two quotes and the separator.
    const auto platz = [&](qsizetype mehr) {
        if (bytes.size() < n + mehr)
            bytes.resize(std::max(bytes.size() * 2, n + mehr));
    };
    bytes.resize(qsizetype(t.zeilen()) * 120);
    for (int z = 0; z < t.zeilen(); ++z) {
        const qsizetype felder = felderDerZeile(t, z);
        for (qsizetype s = 0; s < felder; ++s) {
            const QString& zelle = t.zelle(int(s), z);
            platz(2 * zelle.size() + 5);
            char* p = bytes.data() + n;
            if (s > 0)
                *p++ = ';';
            // Most cells are ASCII with nothing to quote: narrowed in one pass without a branch per character.
            const char16_t* c16 = reinterpret_cast<const char16_t*>(zelle.utf16());
            const qsizetype laenge = zelle.size();
            bool einfach = true;
            for (qsizetype i = 0; i < laenge; ++i)
                einfach &= c16[i] < 0x80 && c16[i] != u';' && c16[i] != u'"' && c16[i] != u'\r' && c16[i] != u'\n';
            if (einfach) {
                for (qsizetype i = 0; i < laenge; ++i)
                    p[i] = char(c16[i]);
                n = p + laenge - bytes.data();
                continue;
            }
            const bool quote = mussInAnfuehrungszeichen(zelle);
            if (quote)
                *p++ = '"';
            for (QChar qc : zelle) {
                const char16_t c = qc.unicode();
                const char b = c < 0x80 ? char(c) : zeichenInWin1252(c);
                if (b == '?' && c != u'?')
                    return std::nullopt;
                if (c == u'"')
                    *p++ = '"';
                *p++ = b;
            }
            if (quote)
                *p++ = '"';
            n = p - bytes.data();
        }
        platz(2);
        bytes[n++] = '\r';
        bytes[n++] = '\n';
    }
    bytes.truncate(n);
    return bytes;
}

} // namespace

QByteArray csvInhalt(const UeberweisungsListe& liste)
{
    const StringTabelle& t = liste.tabelle;
    // Windows-1252 as always, unless a character does not fit or the bytes would be read back as UTF-8
    // (a list holding "Ã¼" or starting with "ï»¿"): then UTF-8 with byte-order mark.
    if (auto bytes = csvInWin1252(t);
        bytes && !bytes->startsWith("\xEF\xBB\xBF") && csvKodierung(*bytes, QString()) == CsvKodierung::Win1252)
        return *bytes;
    QString text;
    text.reserve(qsizetype(t.zeilen()) * 100);
    for (int z = 0; z < t.zeilen(); ++z) {
        const qsizetype felder = felderDerZeile(t, z);
        for (qsizetype s = 0; s < felder; ++s) {
            if (s > 0)
                text += u';';
            zelleAnhaengen(text, t.zelle(int(s), z));
        }
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ActSpeicherCSV(UeberweisungsListe& liste, Dialoge& dialoge, QString& letzterDateiname)
{
    if (liste.istLeer()) {
        dialoge.information(QStringLiteral("Es gibt nichts zu speichern"));
        return {};
    }
    const QByteArray inhalt = csvInhalt(liste);
    const auto datei = dialoge.dateiSpeichern({QStringLiteral("Überweisungsdaten als csv-Datei speichern"),
                                               kSpeichernFilter, 2, QStringLiteral("csv"), letzterDateiname});
    if (!datei)
        return {};
    letzterDateiname = *datei;
    dateiSchreiben(*datei, inhalt);
    liste.setzeGeaendert(false);
    return *datei;
}

void ibansNormalisieren(UeberweisungsListe& liste)
{
    // The placeholder row of an empty list would become a record of five blanks.
    if (liste.istLeer())
        return;
    StringTabelle& t = liste.tabelle;
    for (int z = 1; z < t.zeilen(); ++z)
        if (const QString& iban = t.zelle(UeberweisungsListe::IBAN, z); !ibanGruppiert(iban))
            t.setzeZelle(UeberweisungsListe::IBAN, z, IBANFormatieren(iban, true));
    // Grouped IBANs are five characters longer than those the widths were fitted to.
    SpaltenbreitenAnpassen(t);
}

namespace {

// lesen(jeDatensatz) runs the reader over the file.
template <typename Leser>
CsvListe listeLesen(const QString& dateiName, Leser lesen)
{
    CsvListe gelesen;
    gelesen.dateiName = dateiName;
    BetragsFehlerListe fehler;
    lesen([&](const CsvDatensatz& d) {
        if (d.nummer == 0) {
            gelesen.erste = alsListe(d);
            gelesen.ersteIstDatensatz = ersteZeileIstDatensatz(d);
            if (gelesen.ersteIstDatensatz)
                betragPruefen(d, fehler);
            return;
        }
        const auto betrag = betragPruefen(d, fehler);
        if (!betrag || fehler.anzahl > 0)
            return; // refused in any case: no need to keep what follows
        // The amount as the list writes it, so that every reader downstream sees the value that was checked.
        gelesen.datensaetze.push_back(alsDatensatzListe(d, *betrag));
    });
    if (gelesen.erste.isEmpty())
        throw VeldraFehler(QStringLiteral("Die Datei %1 ist leer.").arg(dateiName));
    if (fehler.anzahl > 0) {
        QString meldung
            = QStringLiteral("Die Datei %1 wurde nicht geöffnet: %2 ohne gültigen Betrag.")
                  .arg(dateiName,
                       fehler.anzahl == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(fehler.anzahl));
        for (const QString& zeile : fehler.gezeigt)
            meldung += u'\n' + zeile;
        if (fehler.anzahl > kGezeigteFehler)
            meldung += QStringLiteral("\n… und %1 weitere.").arg(fehler.anzahl - kGezeigteFehler);
        throw VeldraFehler(meldung);
    }
    return gelesen;
}

} // namespace

CsvListe csvListeLesen(QByteArrayView bytes, const QString& dateiName)
{
    return listeLesen(dateiName, [&](const auto& jeDatensatz) { csvDatensaetzeLesen(bytes, dateiName, jeDatensatz); });
}

CsvListe csvListeLesen(const QString& pfad)
{
    return listeLesen(pfad, [&](const auto& jeDatensatz) { csvDateiLesen(pfad, jeDatensatz); });
}

void csvListeUebernehmen(UeberweisungsListe& liste, CsvListe gelesen, bool ersteAlsDatensatz)
{
    using L = UeberweisungsListe;
    int spalten = int(gelesen.erste.size());
    QStringList kopf;
    if (ersteAlsDatensatz) {
        // Checked while reading when it holds data; any other first record stops here.
        gelesen.erste[L::BetragSpalte] = betragAusText(gelesen.erste.value(L::BetragSpalte)).alsBetragsText();
        kopf = L::ueberschriften();
        spalten = std::max(spalten, L::kSpalten);
    } else {
        kopf = std::move(gelesen.erste);
    }

    // The total first: a list whose sum leaves the range is refused before anything changes.
    Betrag summe;
    auto addieren = [&](const QStringList& zellen) {
        if (!summe.addieren(*Betrag::ausBetragsText(zellen[L::BetragSpalte])))
            throw VeldraFehler(QStringLiteral("Die Summe der Beträge ist zu groß."));
    };
    if (ersteAlsDatensatz)
        addieren(gelesen.erste);
    for (const QStringList& d : gelesen.datensaetze)
        addieren(d);

    StringTabelle& t = liste.tabelle;
    const int datensaetze = int(gelesen.datensaetze.size()) + (ersteAlsDatensatz ? 1 : 0);
    TabelleLeeren(true, t);
    t.setzeZeilen(1 + std::max(datensaetze, 1)); // an empty list keeps its placeholder row
    t.setzeSpalten(spalten);
    t.setzeZeile(0, std::move(kopf));
    int z = 1;
    if (ersteAlsDatensatz)
        t.setzeZeile(z++, std::move(gelesen.erste));
    for (QStringList& d : gelesen.datensaetze)
        t.setzeZeile(z++, std::move(d));
    liste.zeigeAnzahl();
    liste.summeUebernehmen(summe); // summed exactly above, from the same cells
    liste.setzeGeaendert(false);
    // The list no longer comes from the SEPA file that status field 3 named.
    liste.setzeStatusFeld(3, QString());
    ibansNormalisieren(liste);
    if (liste.istLeer())
        SpaltenbreitenAnpassen(t);
}

QString ersteZeileFrage(const CsvListe& gelesen)
{
    std::vector<QStringView> ansichten;
    return QStringLiteral("Die erste Zeile der Datei %1 sieht nicht wie eine Überschrift aus, sondern wie ein "
                          "Datensatz: %2.\n\nAls Datensatz übernehmen?\nJa: Die Zeile wird ein Datensatz, die Liste "
                          "erhält die üblichen Spaltenüberschriften.\nNein: Die Zeile wird die Überschrift der Liste.")
        .arg(gelesen.dateiName, datensatzBeschreibung(alsDatensatz(gelesen.erste, ansichten)));
}

QString ersteZeileHinweis(const CsvListe& gelesen)
{
    std::vector<QStringView> ansichten;
    return ersteZeileHinweis(gelesen.dateiName, alsDatensatz(gelesen.erste, ansichten));
}

QString csvLaden(UeberweisungsListe& liste, const QString& pfad)
{
    CsvListe gelesen = csvListeLesen(pfad);
    const bool ersteAlsDatensatz = gelesen.ersteIstDatensatz;
    const QString hinweis = ersteAlsDatensatz ? ersteZeileHinweis(gelesen) : QString();
    csvListeUebernehmen(liste, std::move(gelesen), ersteAlsDatensatz);
    return hinweis;
}

QString PopSCVoeffnen(UeberweisungsListe& liste, Dialoge& dialoge)
{
    if (!aenderungenVerwerfen(liste, dialoge))
        return {};
    const auto datei
        = dialoge.dateiOeffnen({QStringLiteral("csv-Datei öffnen"), kOeffnenFilter, 2, QStringLiteral("csv"), {}});
    if (!datei) {
        ibansNormalisieren(liste);
        return {};
    }
    // Read and checked whole before the list is touched: a refused file leaves it as it was.
    CsvListe gelesen = csvListeLesen(*datei);
    const bool ersteAlsDatensatz = gelesen.ersteIstDatensatz && dialoge.frage(ersteZeileFrage(gelesen));
    csvListeUebernehmen(liste, std::move(gelesen), ersteAlsDatensatz);
    return *datei;
}
