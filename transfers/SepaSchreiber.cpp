#include "transfers/SepaSchreiber.h"

#include "VeldraVersion.h"
#include "platform/Konvertierung.h"
#include "platform/Win1252.h"
#include "transfers/Feldgrenzen.h"
#include "transfers/SepaZeichen.h"
#include "transfers/TextRoutinen.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QRandomGenerator>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_set>

namespace {

// A byte buffer written through a raw pointer: the message is a few hundred bytes per transfer, and per-call
// overhead of QByteArray appends would dominate. Without a sink it grows to hold the whole message; with one it
// hands over what it holds whenever it is full, so a message of any length passes through a fixed buffer.
class Puffer {
public:
    Puffer(qsizetype groesse, const std::function<void(QByteArrayView)>* senke = nullptr)
        : m_daten(std::max<qsizetype>(groesse, 64), Qt::Uninitialized), m_senke(senke)
    {
        m_p = m_daten.data();
        m_ende = m_p + m_daten.size();
    }
    void platz(qsizetype n)
    {
        if (m_ende - m_p >= n)
            return;
        if (m_senke) {
            weitergeben();
            if (m_ende - m_p >= n)
                return;
        }
        const qsizetype benutzt = m_p - m_daten.data();
        m_daten.resize(std::max(m_daten.size() * 2, benutzt + n));
        m_p = m_daten.data() + benutzt;
        m_ende = m_daten.data() + m_daten.size();
    }
    // What the buffer holds goes to the sink.
    void weitergeben()
    {
        if (m_p != m_daten.data())
            (*m_senke)(QByteArrayView(m_daten.constData(), m_p - m_daten.data()));
        m_weitergegeben += m_p - m_daten.data();
        m_p = m_daten.data();
    }
    void bytes(QByteArrayView b)
    {
        platz(b.size());
        std::memcpy(m_p, b.data(), std::size_t(b.size()));
        m_p += b.size();
    }
    // The break that ends a line (or none) and the blanks that indent the next: a few bytes, written in place.
    void zeilenAnfang(QByteArrayView umbruch, int blanks)
    {
        platz(umbruch.size() + blanks);
        for (const char c : umbruch)
            *m_p++ = c;
        for (int i = 0; i < blanks; ++i)
            *m_p++ = ' ';
    }
    void zeichen(char c, qsizetype anzahl = 1)
    {
        platz(anzahl);
        std::memset(m_p, c, std::size_t(anzahl));
        m_p += anzahl;
    }
    // A value from the list, the originator fields or a file: "&", "<" and ">" escaped, and a control
    // character (which no XML may hold, escaped or not) as "?", so the document stays well-formed and keeps
    // its lines; the checks name such a value before anything is saved.
    void wert(QStringView t)
    {
        platz(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c == u'&' || c == u'<' || c == u'>') {
                const QByteArrayView ersatz = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : "&gt;";
                platz(ersatz.size() + (t.size() - i));
                std::memcpy(m_p, ersatz.data(), std::size_t(ersatz.size()));
                m_p += ersatz.size();
            } else {
                *m_p++ = c < 0x20 || c == 0x7F ? '?' : zeichenInWin1252(c);
            }
        }
    }
    // The bytes written so far, handed on or not.
    qint64 position() const { return m_weitergegeben + (m_p - m_daten.constData()); }
    QByteArray fertig()
    {
        m_daten.resize(m_p - m_daten.data());
        return std::move(m_daten);
    }

private:
    QByteArray m_daten;
    char* m_p;
    char* m_ende;
    const std::function<void(QByteArrayView)>* m_senke;
    qint64 m_weitergegeben = 0;
};

// The text as the file carries it (umlauts spelt out, other Latin letters as their base letters, blanks for
// the rest), straight into the output, cut to maxLaenge characters; "&" is escaped and counts as one.
void gereinigtAnhaengen(Puffer& ziel, QStringView text, qsizetype maxLaenge)
{
    qsizetype laenge = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (laenge >= maxLaenge)
            break;
        if (c == u'&') {
            ziel.bytes("&amp;");
            ++laenge;
        } else if (sepaZeichenErlaubt(c)) {
            ziel.zeichen(char(c));
            ++laenge;
        } else if (const char* ersatz = sepaZeichenErsatz(c)) {
            for (; *ersatz && laenge < maxLaenge; ++ersatz, ++laenge)
                ziel.zeichen(*ersatz);
        } else {
            ziel.zeichen(' ');
            ++laenge;
        }
    }
}

class Zeilen {
public:
    Zeilen(Puffer& puffer, ErstellteNachricht& nachricht, QByteArrayView umbruch)
        : m_puffer(puffer), m_nachricht(nachricht), m_umbruch(umbruch)
    { }

    // The record the following lines belong to (0: header, payment information and closing).
    void datensatz(int r)
    {
        // The next line starts after the break that ends this one.
        const qint64 byte = m_puffer.position() + (m_nachricht.felder.empty() ? 0 : m_umbruch.size());
        if (r > 0) {
            m_nachricht.datensatzAnfang.push_back(int(m_nachricht.felder.size()));
            m_nachricht.datensatzByte.push_back(byte);
        } else {
            m_nachricht.schluss = int(m_nachricht.felder.size());
            m_nachricht.schlussByte = byte;
        }
    }

    void zeile(int blanks, QByteArrayView text)
    {
        anfang(blanks, SepaFeld::Keins);
        m_puffer.bytes(text);
    }
    void element(int blanks, QByteArrayView auf, QByteArrayView inhalt, QByteArrayView zu)
    {
        anfang(blanks, SepaFeld::Keins);
        m_puffer.bytes(auf);
        m_puffer.bytes(inhalt);
        m_puffer.bytes(zu);
    }
    void elementText(int blanks, QByteArrayView auf, QStringView inhalt, QByteArrayView zu,
                     SepaFeld feld = SepaFeld::Keins)
    {
        anfang(blanks, feld);
        m_puffer.bytes(auf);
        m_puffer.wert(inhalt);
        m_puffer.bytes(zu);
    }
    void elementGereinigt(int blanks, QByteArrayView auf, QStringView inhalt, qsizetype maxLaenge, QByteArrayView zu,
                          SepaFeld feld)
    {
        anfang(blanks, feld);
        m_puffer.bytes(auf);
        gereinigtAnhaengen(m_puffer, inhalt, maxLaenge);
        m_puffer.bytes(zu);
    }
    void elementIbanOhneBlanks(int blanks, QStringView iban, SepaFeld feld = SepaFeld::IBAN)
    {
        anfang(blanks, feld);
        m_puffer.bytes("<IBAN>");
        QVarLengthArray<char16_t, 40> ohne;
        for (QChar c : iban)
            if (c != u' ')
                ohne.append(c.unicode());
        m_puffer.wert(QStringView(ohne.data(), ohne.size()));
        m_puffer.bytes("</IBAN>");
    }
    // The amount as the list shows it, to the cent; a cell that is no amount goes in as it stands (the checks
    // name it, and no such file is saved).
    void elementBetrag(int blanks, QStringView betrag, const std::optional<Betrag>& gelesen)
    {
        anfang(blanks, SepaFeld::Betrag);
        m_puffer.bytes(R"(<InstdAmt Ccy="EUR">)");
        if (gelesen)
            m_puffer.bytes(gelesen->alsSepaZiffern().ansicht());
        else
            m_puffer.wert(BetragMitPunkt(betrag.toString()));
        m_puffer.bytes("</InstdAmt>");
    }

private:
    void anfang(int blanks, SepaFeld feld)
    {
        m_puffer.zeilenAnfang(m_nachricht.felder.empty() ? QByteArrayView() : m_umbruch, blanks);
        m_nachricht.felder.push_back(feld);
    }
    Puffer& m_puffer;
    ErstellteNachricht& m_nachricht;
    QByteArrayView m_umbruch;
};

QByteArray laufendeNummer(int r)
{
    char ziffern[16];
    int n = 0;
    for (unsigned v = unsigned(r); v > 0 || n < 5; v /= 10)
        ziffern[n++] = char('0' + v % 10);
    QByteArray text(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        text[i] = ziffern[n - 1 - i];
    return text;
}

constexpr qsizetype kOhneGrenze = std::numeric_limits<qsizetype>::max();

// What both layouts write from.
struct Schreibdaten {
    const UeberweisungsListe& liste;
    AuftraggeberDaten& a;
    const std::vector<std::optional<Betrag>>& betraege;
    const Betrag& summe;
    QTime uhrzeit;
    const QDateTime& jetzt;
    const QByteArray& nText;
    const QString& nachrichtenId;
    const QString& kennung; // for an empty payment information ID, or one an earlier message of this run got
};

// The payment information ID of the message: the one given, unless it is empty or a stamp of this run.
void zahlungsIdSetzen(AuftraggeberDaten& a, const QString& kennung)
{
    if (a.paymentInfoId.isEmpty() || kennungVonDiesemLauf(a.paymentInfoId))
        a.paymentInfoId = kennung;
}

// The end of a transfer: the recipient's account, the purpose code and the remittance text.
void kontoUndZweckSchreiben(Zeilen& z, const StringTabelle& t, int r)
{
    using S = UeberweisungsListe;
    z.zeile(7, "<CdtrAcct>");
    z.zeile(9, "<Id>");
    z.elementIbanOhneBlanks(11, t.zelle(S::IBAN, r));
    z.zeile(9, "</Id>");
    z.zeile(7, "</CdtrAcct>");
    if (const QString& code = t.zelle(S::Code, r); !code.isEmpty()) {
        z.zeile(7, "<Purp>");
        z.elementText(9, "<Cd>", code, "</Cd>", SepaFeld::Code);
        z.zeile(7, "</Purp>");
    }
    z.zeile(7, "<RmtInf>");
    z.elementGereinigt(9, "<Ustrd>", t.zelle(S::Verwendungszweck, r), Feldgrenze::Verwendungszweck, "</Ustrd>",
                       SepaFeld::Verwendungszweck);
    z.zeile(7, "</RmtInf>");
    z.zeile(5, "</CdtTrfTxInf>");
}

// The closing lines of the message.
void schlussSchreiben(Zeilen& z)
{
    z.datensatz(0);
    z.zeile(3, "</PmtInf>");
    z.zeile(1, "</CstmrCdtTrfInitn>");
    z.zeile(0, "</Document>");
}

// What sets the two layouts apart; everything else they write alike. ISO version 09 is written in the German
// banks' subset; its indentation follows the nesting (no reader counts lines in that layout).
struct Layout {
    QByteArrayView dokument; // the Document element with the namespace of the format
    bool summeImKopf; // CtrlSum in the group header too
    bool datumMitDt; // ReqdExctnDt holds the date in a Dt element
    QByteArrayView bicAuf, bicZu; // the element of a BIC
    bool ohneBic; // IBAN-only: an empty originator BIC becomes NOTPROVIDED, a record's leaves the agent out
    int betragEinzug; // the indentation of the instructed amount
};

constexpr Layout kLayout0203{
    .dokument
    = R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.002.03" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:iso:std:iso:20022:tech:xsd:pain.001.002.03 pain.001.002.03.xsd">)",
    .summeImKopf = false,
    .datumMitDt = false,
    .bicAuf = "<BIC>",
    .bicZu = "</BIC>",
    .ohneBic = false,
    .betragEinzug = 7};
constexpr Layout kLayout09{
    .dokument
    = R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.001.09" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:iso:std:iso:20022:tech:xsd:pain.001.001.09 pain.001.001.09.xsd">)",
    .summeImKopf = true,
    .datumMitDt = true,
    .bicAuf = "<BICFI>",
    .bicZu = "</BICFI>",
    .ohneBic = true,
    .betragEinzug = 9};

void schreiben(Zeilen& z, const Schreibdaten& d, const Layout& l)
{
    AuftraggeberDaten& a = d.a;
    const StringTabelle& t = d.liste.tabelle;
    const int n = d.liste.anzahl();
    using S = UeberweisungsListe::Spalte;
    const QString summe = d.summe.alsSepaText();
    z.zeile(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    z.zeile(0, "<!--Erstellt mit VELDRA Version " VELDRA_VERSION "-->");
    z.zeile(0, l.dokument);
    z.zeile(1, "<CstmrCdtTrfInitn>");
    z.zeile(3, "<GrpHdr>");
    z.elementText(5, "<MsgId>", d.nachrichtenId, "</MsgId>");
    // The execution date must be a date (the conversion error stops here, as it always did), but the
    // creation time is the moment the message is made, with its zone.
    (void)StrToDate(a.ausfuehrungsDatum);
    z.elementText(5, "<CreDtTm>", erstellungsZeitpunkt(d.jetzt), "</CreDtTm>");
    z.element(5, "<NbOfTxs>", d.nText, "</NbOfTxs>");
    if (l.summeImKopf)
        z.elementText(5, "<CtrlSum>", summe, "</CtrlSum>");
    z.zeile(5, "<InitgPty>");
    z.zeile(7, "<Nm>VELDRA " VELDRA_VERSION "</Nm>");
    z.zeile(5, "</InitgPty>");
    z.zeile(3, "</GrpHdr>");

    z.zeile(3, "<PmtInf>");
    zahlungsIdSetzen(a, d.kennung);
    z.elementGereinigt(5, "<PmtInfId>", a.paymentInfoId, kOhneGrenze, "</PmtInfId>", SepaFeld::PaymentInfoId);
    z.zeile(5, "<PmtMtd>TRF</PmtMtd>");
    z.zeile(5, "<BtchBookg>true</BtchBookg>");
    z.element(5, "<NbOfTxs>", d.nText, "</NbOfTxs>");
    z.elementText(5, "<CtrlSum>", summe, "</CtrlSum>");
    z.zeile(5, "<PmtTpInf>");
    z.zeile(7, "<SvcLvl>");
    z.zeile(9, "<Cd>SEPA</Cd>");
    z.zeile(7, "</SvcLvl>");
    if (a.purposeText != kKeinCode) {
        z.zeile(7, "<CtgyPurp>");
        z.elementText(9, "<Cd>", a.purposeText.left(4), "</Cd>", SepaFeld::Kategorie);
        z.zeile(7, "</CtgyPurp>");
    }
    z.zeile(5, "</PmtTpInf>");
    const QString datum = DatumZeitText(3, a.ausfuehrungsDatum, d.uhrzeit);
    if (l.datumMitDt) {
        z.zeile(5, "<ReqdExctnDt>");
        z.elementText(7, "<Dt>", datum, "</Dt>", SepaFeld::Ausfuehrung);
        z.zeile(5, "</ReqdExctnDt>");
    } else {
        z.elementText(5, "<ReqdExctnDt>", datum, "</ReqdExctnDt>", SepaFeld::Ausfuehrung);
    }
    z.zeile(5, "<Dbtr>");
    z.elementGereinigt(7, "<Nm>", a.name, Feldgrenze::Name, "</Nm>", SepaFeld::Auftraggeber);
    z.zeile(5, "</Dbtr>");
    z.zeile(5, "<DbtrAcct>");
    z.zeile(7, "<Id>");
    z.elementIbanOhneBlanks(9, a.iban, SepaFeld::AuftraggeberIBAN);
    z.zeile(7, "</Id>");
    z.zeile(5, "</DbtrAcct>");
    z.zeile(5, "<DbtrAgt>");
    z.zeile(7, "<FinInstnId>");
    if (l.ohneBic && a.bic.trimmed().isEmpty()) {
        // IBAN-only: the subset names the originator's bank this way when no BIC is given.
        z.zeile(9, "<Othr>");
        z.zeile(11, "<Id>NOTPROVIDED</Id>");
        z.zeile(9, "</Othr>");
    } else {
        z.elementText(9, l.bicAuf, a.bic, l.bicZu, SepaFeld::AuftraggeberBIC);
    }
    z.zeile(7, "</FinInstnId>");
    z.zeile(5, "</DbtrAgt>");
    z.zeile(5, "<ChrgBr>SLEV</ChrgBr>");

    for (int r = 1; r <= n; ++r) {
        z.datensatz(r);
        z.zeile(5, "<CdtTrfTxInf>");
        z.zeile(7, "<PmtId>");
        z.element(9, "<EndToEndId>LfdNr-", laufendeNummer(r), "</EndToEndId>");
        z.zeile(7, "</PmtId>");
        z.zeile(7, "<Amt>");
        z.elementBetrag(l.betragEinzug, t.zelle(S::BetragSpalte, r), d.betraege[std::size_t(r)]);
        z.zeile(7, "</Amt>");
        // IBAN-only: without a BIC the creditor agent is left out, and the bank finds it from the IBAN.
        if (const QString& bic = t.zelle(S::BIC, r); !l.ohneBic || !bic.trimmed().isEmpty()) {
            z.zeile(7, "<CdtrAgt>");
            z.zeile(9, "<FinInstnId>");
            z.elementText(11, l.bicAuf, bic, l.bicZu, SepaFeld::BIC);
            z.zeile(9, "</FinInstnId>");
            z.zeile(7, "</CdtrAgt>");
        }
        z.zeile(7, "<Cdtr>");
        z.elementGereinigt(9, "<Nm>", t.zelle(S::Empfaenger, r), Feldgrenze::Name, "</Nm>", SepaFeld::Empfaenger);
        z.zeile(7, "</Cdtr>");
        kontoUndZweckSchreiben(z, t, r);
    }
    schlussSchreiben(z);
}

// The stamps this run has made: none is made twice, and a payment information ID that is one of them (the
// window keeps it in its field) is not carried into the next message.
struct Kennungen {
    std::mutex sperre;
    std::unordered_set<QString> gemacht;
};

Kennungen& kennungen()
{
    static Kennungen k;
    return k;
}

} // namespace

QString eindeutigeKennung(const QDateTime& jetzt)
{
    static constexpr char kZeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString zeit = jetzt.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    Kennungen& k = kennungen();
    const std::lock_guard<std::mutex> gesperrt(k.sperre);
    for (;;) {
        QString kennung = zeit + u'-';
        for (int i = 0; i < 6; ++i)
            kennung += QLatin1Char(kZeichen[QRandomGenerator::system()->bounded(36)]);
        if (k.gemacht.insert(kennung).second)
            return kennung;
    }
}

bool kennungVonDiesemLauf(const QString& text)
{
    Kennungen& k = kennungen();
    const std::lock_guard<std::mutex> gesperrt(k.sperre);
    return k.gemacht.contains(text);
}

QString DatumZeitText(int modus, const QString& datum, QTime uhrzeit)
{
    const QDate d = StrToDate(datum);
    const auto zwei = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QString jahr = QString::number(d.year());
    switch (modus) {
    case 1:
        return jahr + zwei(d.month()) + zwei(d.day()) + zwei(uhrzeit.hour()) + zwei(uhrzeit.minute())
            + zwei(uhrzeit.second());
    case 2:
        return jahr + u'-' + zwei(d.month()) + u'-' + zwei(d.day()) + u'T' + zwei(uhrzeit.hour()) + u':'
            + zwei(uhrzeit.minute()) + u':' + zwei(uhrzeit.second()) + QStringLiteral(".000Z");
    default: return jahr + u'-' + zwei(d.month()) + u'-' + zwei(d.day());
    }
}

QString erstellungsZeitpunkt(const QDateTime& jetzt)
{
    const QString zeit = jetzt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (jetzt.timeSpec() == Qt::UTC)
        return zeit + u'Z';
    const int versatz = jetzt.offsetFromUtc();
    const int minuten = std::abs(versatz) / 60;
    return zeit + (versatz < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minuten / 60, 2, 10, QChar(u'0')).arg(minuten % 60, 2, 10, QChar(u'0'));
}

namespace {

// The message into the buffer, its lines joined by umbruch; the buffer holds what it has not handed on when
// the writer stops with an error.
ErstellteNachricht nachrichtSchreiben(UeberweisungsListe& liste, AuftraggeberDaten& a, const QDateTime& jetzt,
                                      Puffer& puffer, QByteArrayView umbruch)
{
    const QTime uhrzeit = jetzt.time();
    const int n = liste.anzahl();
    const QByteArray nText = QByteArray::number(n);
    const StringTabelle& t = liste.tabelle;
    using S = UeberweisungsListe::Spalte;

    // The amounts first: the control sum stands before the transactions and must be their sum.
    std::vector<std::optional<Betrag>> betraege(std::size_t(n) + 1);
    Betrag summe;
    bool alleGueltig = true;
    for (int r = 1; r <= n; ++r) {
        betraege[std::size_t(r)] = Betrag::ausBetragsText(t.zelle(S::BetragSpalte, r));
        if (betraege[std::size_t(r)])
            alleGueltig &= summe.addieren(*betraege[std::size_t(r)]);
        else
            alleGueltig = false;
    }

    const QString kennung = eindeutigeKennung(jetzt);
    const QString nachrichtenId = a.nachrichtenId.isEmpty() ? QStringLiteral("MES-ID-") + kennung : a.nachrichtenId;

    ErstellteNachricht nachricht;
    nachricht.format = a.format;
    nachricht.felder.reserve(std::size_t(65 + qsizetype(n) * 27));
    nachricht.datensatzAnfang.reserve(std::size_t(n));
    nachricht.datensatzByte.reserve(std::size_t(n));
    Zeilen z(puffer, nachricht, umbruch);
    const Schreibdaten d{liste, a, betraege, summe, uhrzeit, jetzt, nText, nachrichtenId, kennung};
    schreiben(z, d, a.format == SepaFormat::Pain00100109 ? kLayout09 : kLayout0203);
    nachricht.kontrollsumme = summe;
    // The status bar shows the same figure as the control sum, once every amount is one: the same amounts,
    // summed exactly, so not summed a second time.
    if (alleGueltig)
        liste.summeUebernehmen(summe);
    return nachricht;
}

} // namespace

ErstellteNachricht ActCreateSepa(UeberweisungsListe& liste, AuftraggeberDaten& a, XmlAnsicht& ansicht,
                                 const QDateTime& jetzt)
{
    Puffer puffer(4000 + qsizetype(liste.anzahl()) * 640);
    ErstellteNachricht nachricht;
    try {
        nachricht = nachrichtSchreiben(liste, a, jetzt, puffer, "\n");
    } catch (...) {
        ansicht.setzeText(puffer.fertig());
        throw;
    }
    nachricht.text = puffer.fertig();
    ansicht.setzeText(nachricht.text);
    return nachricht;
}

ErstellteNachricht sepaNachrichtStroemen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                         QByteArrayView umbruch, const std::function<void(QByteArrayView)>& senke,
                                         const QDateTime& jetzt)
{
    Puffer puffer(1 << 20, &senke);
    ErstellteNachricht nachricht = nachrichtSchreiben(liste, auftraggeber, jetzt, puffer, umbruch);
    puffer.weitergeben();
    return nachricht;
}

SepaZeilenHerkunft ErstellteNachricht::herkunft(int zeile) const
{
    SepaZeilenHerkunft h;
    if (zeile >= 0 && std::size_t(zeile) < felder.size())
        h.feld = felder[std::size_t(zeile)];
    if (datensatzAnfang.empty() || zeile < datensatzAnfang.front() || zeile >= schluss)
        return h;
    h.datensatz
        = int(std::upper_bound(datensatzAnfang.begin(), datensatzAnfang.end(), zeile) - datensatzAnfang.begin());
    return h;
}
