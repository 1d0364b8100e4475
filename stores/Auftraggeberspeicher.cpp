/*
 * Turns originator data from the input form or from a CSV file into records of the originator
 * table, and turns the current record back into form data. Every record goes through speichern,
 * and each path first checks the texts against the store widths with passtNicht, so nothing longer
 * than a field is ever written or cut. The CSV import reads and checks the whole file before the
 * table is touched: any bad line throws, and then no record is added.
 */
#include "stores/Auftraggeberspeicher.h"

#include "common/NurZiffern.h"
#include "exchange/CsvLeser.h"
#include "platform/Konvertierung.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "transfers/DateiFilter.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/TextRoutinen.h"

namespace {

// Store field widths. kIban is a maximum for the form and an exact length for CSV lines.
constexpr int kName = Feldgrenze::Name, kOrt = Feldgrenze::Ort, kIban = Feldgrenze::IBANGespeichert,
              kBic = Feldgrenze::BIC, kGlaeubigerId = Feldgrenze::GlaeubigerId;
// Only this many error lines are listed; the rest are only counted.
constexpr int kGezeigt = 20;

// Adds one new record per call. The fields are set between einfuegen and post. The ID is written
// as given: a blank ID in the form becomes 0.
void speichern(Tabelle& auftr, const AuftraggeberZeile& a)
{
    auftr.einfuegen();
    auftr.setzeGanzzahl(u"ID", a.id);
    auftr.setzeText(u"Name", a.name);
    auftr.setzeText(u"Ort", a.ort);
    auftr.setzeText(u"IBAN", a.iban);
    auftr.setzeText(u"BIC", a.bic);
    auftr.setzeText(u"GlaubID", a.glaeubigerId);
    auftr.post();
}

// The first reason the texts do not fit the store, or empty.
QString passtNicht(const AuftraggeberZeile& a)
{
    const auto zuLang = [](const QString& was, const QString& text, int hoechstens) {
        return QStringLiteral("%1 %2 hat %3 Zeichen, gespeichert werden höchstens %4")
            .arg(was, text)
            .arg(text.size())
            .arg(hoechstens);
    };
    // The checks run in this order and the first one that fails is the only one reported, so a
    // name and a place that are both too long name only the name.
    if (a.name.size() > kName)
        return zuLang(QStringLiteral("Der Name"), a.name, kName);
    if (a.ort.size() > kOrt)
        return zuLang(QStringLiteral("Der Ort"), a.ort, kOrt);
    if (a.iban.size() > kIban)
        return zuLang(QStringLiteral("Die IBAN"), a.iban, kIban);
    if (a.bic.size() > kBic)
        return zuLang(QStringLiteral("Die BIC"), a.bic, kBic);
    if (a.glaeubigerId.size() > kGlaeubigerId)
        return zuLang(QStringLiteral("Die Gläubiger-ID"), a.glaeubigerId, kGlaeubigerId);
    return {};
}

} // namespace

bool BtnAuftrSpeichClick(const AuftraggeberDaten& a, Tabelle& auftr, Dialoge& dialoge)
{
    int kontext = 0;
    // The first empty field in this order decides the help context. With both the name and the
    // IBAN empty, the context is 1053.
    if (a.iban.isEmpty())
        kontext = 1053;
    else if (a.bic.isEmpty())
        kontext = 1052;
    else if (a.ort.isEmpty())
        kontext = 1051;
    else if (a.name.isEmpty())
        kontext = 1050;
    if (kontext != 0) {
        dialoge.fehler(QStringLiteral("Auftraggeberdaten sind unvollständig"), kontext);
        return false;
    }
    AuftraggeberZeile z;
    // An ID that is blank or only whitespace becomes 0. Any other text goes to StrToInt.
    z.id = a.id.trimmed().isEmpty() ? 0 : StrToInt(a.id);
    z.name = a.name;
    z.ort = a.ort;
    // The IBAN is normalised before passtNicht measures it, so the limit applies to the stored
    // text, not to what was typed.
    z.iban = IBANFormatieren(a.iban, false);
    z.bic = a.bic;
    z.glaeubigerId = a.glaeubigerId;
    if (const QString grund = passtNicht(z); !grund.isEmpty()) {
        dialoge.fehler(grund + QStringLiteral(". Nichts wurde gespeichert."));
        return false;
    }
    speichern(auftr, z);
    return true;
}

std::optional<AuftraggeberDaten> PopAuftrUseClick(const Tabelle& auftr, const AuftraggeberDaten& bisher)
{
    // Without a record, or with no current row, the form is left as it is.
    if (auftr.anzahl() == 0 || auftr.aktuelleZeile() < 0)
        return std::nullopt;
    // Starting from bisher keeps the fields of AuftraggeberDaten that the store does not hold.
    AuftraggeberDaten a = bisher;
    a.id = QString::number(auftr.ganzzahl(u"ID"));
    a.name = auftr.text(u"Name");
    a.ort = auftr.text(u"Ort");
    a.iban = auftr.text(u"IBAN");
    a.bic = auftr.text(u"BIC");
    a.glaeubigerId = auftr.text(u"GlaubID");
    return a;
}

std::vector<AuftraggeberZeile> auftraggeberCsvLesen(QByteArrayView inhalt, const QString& dateiName)
{
    std::vector<AuftraggeberZeile> zeilen;
    QStringList fehler;
    int anzahlFehler = 0;
    // The CSV reader of the transfer lists: quoted fields, UTF-8 or Windows-1252, blank lines skipped. The last
    // field needs no closing ";".
    csvDatensaetzeLesen(inhalt, dateiName, [&](const CsvDatensatz& d) {
        // Every error is counted, but only the first kGezeigt get a text. With 25 bad lines, 20
        // are listed, followed by "… und 5 weitere".
        const auto melden = [&](const QString& text) {
            if (++anzahlFehler <= kGezeigt)
                fehler << QStringLiteral("Zeile %1: %2").arg(d.zeile).arg(text);
        };
        AuftraggeberZeile a;
        const QString id = d.zelle(0).trimmed().toString();
        // At most nine digits, so toInt cannot overflow: 999.999.999 is below 2.147.483.647.
        if (!NurZiffern(id) || id.size() > 9) {
            melden(QStringLiteral("ID %1 ist nicht numerisch").arg(id));
            return;
        }
        a.id = id.toInt();
        a.name = d.zelle(1).toString();
        a.ort = d.zelle(2).toString();
        // Blanks are removed before the exact length test. The message still shows the cell as it
        // was written.
        a.iban = IBANFormatieren(d.zelle(3), false);
        a.bic = d.zelle(4).trimmed().toString();
        a.glaeubigerId = d.zelle(5).trimmed().toString();
        if (a.iban.size() != kIban) {
            melden(QStringLiteral("Die IBAN %1 ist nicht %2-stellig").arg(d.zelle(3)).arg(kIban));
            return;
        }
        if (a.bic.size() > kBic) {
            melden(QStringLiteral("Die BIC %1 ist zu lang").arg(a.bic));
            return;
        }
        if (a.glaeubigerId.size() > kGlaeubigerId) {
            melden(QStringLiteral("Die Gläubiger-ID %1 ist zu lang (höchstens %2 Zeichen)")
                       .arg(a.glaeubigerId)
                       .arg(kGlaeubigerId));
            return;
        }
        // This catches the remaining limits, the name and the place.
        if (const QString grund = passtNicht(a); !grund.isEmpty()) {
            melden(grund);
            return;
        }
        // Good lines are gathered, but they are all dropped if any other line fails.
        zeilen.push_back(std::move(a));
    });
    if (anzahlFehler > 0) {
        QString meldung = QStringLiteral("Die Datei %1 wurde nicht importiert, kein Auftraggeber wurde übernommen:\n")
                              .arg(dateiName)
            + fehler.join(u'\n');
        if (anzahlFehler > kGezeigt)
            meldung += QStringLiteral("\n… und %1 weitere").arg(anzahlFehler - kGezeigt);
        throw VeldraFehler(meldung);
    }
    return zeilen;
}

int auftraggeberCsvImportieren(Tabelle& auftr, Dialoge& dialoge)
{
    const auto datei = dialoge.dateiOeffnen(
        {QStringLiteral("csv - Datei importieren"), kOeffnenFilter, 2, QStringLiteral("csv"), {}});
    if (!datei)
        return 0;
    // A throw from the reader leaves before the table is touched.
    const std::vector<AuftraggeberZeile> zeilen = auftraggeberCsvLesen(dateiLesen(*datei), *datei);
    if (zeilen.empty()) {
        dialoge.information(QStringLiteral("Die Datei %1 enthält keine Auftraggeber.").arg(*datei));
        return 0;
    }
    // All records are inserted inside one stapelBeginnen/stapelBeenden bracket.
    auftr.stapelBeginnen();
    for (const AuftraggeberZeile& a : zeilen)
        speichern(auftr, a);
    auftr.stapelBeenden();
    dialoge.information(zeilen.size() == 1 ? QStringLiteral("1 Auftraggeber wurde importiert.")
                                           : QStringLiteral("%1 Auftraggeber wurden importiert.").arg(zeilen.size()));
    return int(zeilen.size());
}
