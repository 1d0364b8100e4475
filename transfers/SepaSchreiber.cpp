#include "transfers/SepaSchreiber.h"

#include "platform/Konvertierung.h"
#include "platform/Win1252.h"
#include "transfers/TextRoutinen.h"
#include "transfers/VerwendungszweckCodes.h"

#include <QVarLengthArray>
#include <cstring>

namespace {

bool erlaubtAscii(char16_t c)
{
    return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
           || (c >= 91 && c <= 96) || c == u'(' || c == u')' || c == u'+' || c == u',' || c == u'-' || c == u'.'
           || c == u'/' || c == u':' || c == u'?';
}

const char* umlautErsatz(char16_t c)
{
    switch (c) {
    case u'Ä': return "AE";
    case u'Ö': return "OE";
    case u'Ü': return "UE";
    case u'ä': return "ae";
    case u'ö': return "oe";
    case u'ü': return "ue";
    case u'ß': return "ss";
    default: return nullptr;
    }
}

// A growing byte buffer written through a raw pointer: the message is a few hundred bytes per transfer,
// and per-call overhead of QByteArray appends would dominate.
class Puffer {
public:
    explicit Puffer(qsizetype groesse) : m_daten(std::max<qsizetype>(groesse, 64), Qt::Uninitialized)
    {
        m_p = m_daten.data();
        m_ende = m_p + m_daten.size();
    }
    void platz(qsizetype n)
    {
        if (m_ende - m_p >= n)
            return;
        const qsizetype benutzt = m_p - m_daten.data();
        m_daten.resize(std::max(m_daten.size() * 2, benutzt + n));
        m_p = m_daten.data() + benutzt;
        m_ende = m_daten.data() + m_daten.size();
    }
    void bytes(QByteArrayView b)
    {
        platz(b.size());
        std::memcpy(m_p, b.data(), std::size_t(b.size()));
        m_p += b.size();
    }
    void zeichen(char c, qsizetype anzahl = 1)
    {
        platz(anzahl);
        std::memset(m_p, c, std::size_t(anzahl));
        m_p += anzahl;
    }
    void text(QStringView t)
    {
        platz(t.size());
        for (QChar c : t)
            *m_p++ = zeichenInWin1252(c.unicode());
    }
    bool leer() const { return m_p == m_daten.data(); }
    QByteArray fertig()
    {
        m_daten.resize(m_p - m_daten.data());
        return std::move(m_daten);
    }

private:
    QByteArray m_daten;
    char* m_p;
    char* m_ende;
};

// Both cleaning steps in one pass, straight into the output, cut to maxLaenge characters.
void gereinigtAnhaengen(Puffer& ziel, QStringView text, qsizetype maxLaenge)
{
    qsizetype laenge = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (laenge >= maxLaenge)
            break;
        if (erlaubtAscii(c)) {
            ziel.zeichen(char(c));
            ++laenge;
        } else if (const char* ersatz = umlautErsatz(c)) {
            ziel.zeichen(ersatz[0]);
            if (++laenge < maxLaenge) {
                ziel.zeichen(ersatz[1]);
                ++laenge;
            }
        } else {
            ziel.zeichen((c == u'è' || c == u'é') ? 'e' : ' ');
            ++laenge;
        }
    }
}

// BetragMitPunkt straight into the output.
void betragMitPunktAnhaengen(Puffer& ziel, QStringView betrag)
{
    QVarLengthArray<char16_t, 64> t;
    int punkteEntfernt = 0;
    for (QChar c : betrag) {
        if (c == u'.' && punkteEntfernt < 2) {
            ++punkteEntfernt;
            continue;
        }
        t.append(c.unicode());
    }
    qsizetype punkt = -1;
    bool kommaErsetzt = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u',' && !kommaErsetzt) {
            t[i] = u'.';
            kommaErsetzt = true;
        }
        if (t[i] == u'.' && punkt < 0)
            punkt = i;
    }
    ziel.text(QStringView(t.data(), t.size()));
    if (punkt < 0)
        ziel.bytes(".00");
    else if (t.size() - punkt - 1 == 1)
        ziel.zeichen('0');
}

class Zeilen {
public:
    explicit Zeilen(Puffer& puffer) : m_puffer(puffer) {}

    void zeile(int blanks, QByteArrayView text)
    {
        anfang(blanks);
        m_puffer.bytes(text);
    }
    void element(int blanks, QByteArrayView auf, QByteArrayView inhalt, QByteArrayView zu)
    {
        anfang(blanks);
        m_puffer.bytes(auf);
        m_puffer.bytes(inhalt);
        m_puffer.bytes(zu);
    }
    void elementText(int blanks, QByteArrayView auf, QStringView inhalt, QByteArrayView zu)
    {
        anfang(blanks);
        m_puffer.bytes(auf);
        m_puffer.text(inhalt);
        m_puffer.bytes(zu);
    }
    void elementGereinigt(int blanks, QByteArrayView auf, QStringView inhalt, qsizetype maxLaenge, QByteArrayView zu)
    {
        anfang(blanks);
        m_puffer.bytes(auf);
        gereinigtAnhaengen(m_puffer, inhalt, maxLaenge);
        m_puffer.bytes(zu);
    }
    void elementIbanOhneBlanks(int blanks, QStringView iban)
    {
        anfang(blanks);
        m_puffer.bytes("<IBAN>");
        for (QChar c : iban)
            if (c != u' ')
                m_puffer.zeichen(zeichenInWin1252(c.unicode()));
        m_puffer.bytes("</IBAN>");
    }
    void elementBetrag(int blanks, QStringView betrag)
    {
        anfang(blanks);
        m_puffer.bytes(R"(<InstdAmt Ccy="EUR">)");
        betragMitPunktAnhaengen(m_puffer, betrag);
        m_puffer.bytes("</InstdAmt>");
    }

private:
    void anfang(int blanks)
    {
        if (!m_puffer.leer())
            m_puffer.zeichen('\n');
        m_puffer.zeichen(' ', blanks);
    }
    Puffer& m_puffer;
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

} // namespace

QString DatumZeitText(int modus, const QString& datum, QTime uhrzeit)
{
    const QDate d = StrToDate(datum);
    const auto zwei = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QString jahr = QString::number(d.year());
    switch (modus) {
    case 1:
        return jahr + zwei(d.month()) + zwei(d.day()) + zwei(uhrzeit.hour()) + zwei(uhrzeit.minute()) + zwei(uhrzeit.second());
    case 2:
        return jahr + u'-' + zwei(d.month()) + u'-' + zwei(d.day()) + u'T' + zwei(uhrzeit.hour()) + u':'
               + zwei(uhrzeit.minute()) + u':' + zwei(uhrzeit.second()) + QStringLiteral(".000Z");
    default:
        return jahr + u'-' + zwei(d.month()) + u'-' + zwei(d.day());
    }
}

QString SepaZeichenFiltern(QStringView text)
{
    QString ergebnis(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (erlaubtAscii(c) || umlautErsatz(c))
            ergebnis[i] = QChar(c);
        else
            ergebnis[i] = (c == u'è' || c == u'é') ? QChar(u'e') : QChar(u' ');
    }
    return ergebnis;
}

QString UmlauteErsetzen(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (const char* ersatz = umlautErsatz(c))
            ergebnis += QLatin1StringView(ersatz, 2);
        else if (c < 196)
            ergebnis += qc;
    }
    return ergebnis;
}

void ActCreateSepa(UeberweisungsListe& liste, AuftraggeberDaten& a, XmlAnsicht& ansicht, const QDateTime& jetzt)
{
    const QString heute = jetzt.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QTime uhrzeit = jetzt.time();
    const int n = liste.anzahl();
    const QByteArray nText = QByteArray::number(n);

    Puffer puffer(4000 + qsizetype(n) * 640);
    Zeilen z(puffer);
    try {
        z.zeile(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
        z.zeile(0, "<!--Erstellt mit VELDRA Version 1.0.1.0-->");
        z.zeile(0, R"(<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.002.03" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:iso:std:iso:20022:tech:xsd:pain.001.002.03 pain.001.002.03.xsd">)");
        z.zeile(1, "<CstmrCdtTrfInitn>");
        z.zeile(3, "<GrpHdr>");
        z.elementText(5, "<MsgId>MES-ID-", DatumZeitText(1, heute, uhrzeit), "</MsgId>");
        z.elementText(5, "<CreDtTm>", DatumZeitText(2, a.ausfuehrungsDatum, uhrzeit), "</CreDtTm>");
        z.element(5, "<NbOfTxs>", nText, "</NbOfTxs>");
        z.zeile(5, "<InitgPty>");
        z.zeile(7, "<Nm>VELDRA 1.0.1.0</Nm>");
        z.zeile(5, "</InitgPty>");
        z.zeile(3, "</GrpHdr>");

        z.zeile(3, "<PmtInf>");
        if (a.paymentInfoId.isEmpty())
            a.paymentInfoId = DatumZeitText(1, heute, uhrzeit);
        z.elementGereinigt(5, "<PmtInfId>", a.paymentInfoId, kOhneGrenze, "</PmtInfId>");
        z.zeile(5, "<PmtMtd>TRF</PmtMtd>");
        z.zeile(5, "<BtchBookg>true</BtchBookg>");
        z.element(5, "<NbOfTxs>", nText, "</NbOfTxs>");
        z.elementText(5, "<CtrlSum>", liste.SummeBerechnen(false), "</CtrlSum>");
        z.zeile(5, "<PmtTpInf>");
        z.zeile(7, "<SvcLvl>");
        z.zeile(9, "<Cd>SEPA</Cd>");
        z.zeile(7, "</SvcLvl>");
        if (a.purposeText != kKeinCode) {
            z.zeile(7, "<CtgyPurp>");
            z.elementText(9, "<Cd>", a.purposeText.left(4), "</Cd>");
            z.zeile(7, "</CtgyPurp>");
        }
        z.zeile(5, "</PmtTpInf>");
        z.elementText(5, "<ReqdExctnDt>", DatumZeitText(3, a.ausfuehrungsDatum, uhrzeit), "</ReqdExctnDt>");
        z.zeile(5, "<Dbtr>");
        z.elementGereinigt(7, "<Nm>", a.name, 70, "</Nm>");
        z.zeile(5, "</Dbtr>");
        z.zeile(5, "<DbtrAcct>");
        z.zeile(7, "<Id>");
        z.elementText(9, "<IBAN>", a.iban, "</IBAN>");
        z.zeile(7, "</Id>");
        z.zeile(5, "</DbtrAcct>");
        z.zeile(5, "<DbtrAgt>");
        z.zeile(7, "<FinInstnId>");
        z.elementText(9, "<BIC>", a.bic, "</BIC>");
        z.zeile(7, "</FinInstnId>");
        z.zeile(5, "</DbtrAgt>");
        z.zeile(5, "<ChrgBr>SLEV</ChrgBr>");

        const StringTabelle& t = liste.tabelle;
        using S = UeberweisungsListe::Spalte;
        for (int r = 1; r <= n; ++r) {
            z.zeile(5, "<CdtTrfTxInf>");
            z.zeile(7, "<PmtId>");
            z.element(9, "<EndToEndId>LfdNr-", laufendeNummer(r), "</EndToEndId>");
            z.zeile(7, "</PmtId>");
            z.zeile(7, "<Amt>");
            z.elementBetrag(7, t.zelle(S::BetragSpalte, r));
            z.zeile(7, "</Amt>");
            z.zeile(7, "<CdtrAgt>");
            z.zeile(9, "<FinInstnId>");
            z.elementText(11, "<BIC>", t.zelle(S::BIC, r), "</BIC>");
            z.zeile(9, "</FinInstnId>");
            z.zeile(7, "</CdtrAgt>");
            z.zeile(7, "<Cdtr>");
            z.elementGereinigt(9, "<Nm>", t.zelle(S::Empfaenger, r), 70, "</Nm>");
            z.zeile(7, "</Cdtr>");
            z.zeile(7, "<CdtrAcct>");
            z.zeile(9, "<Id>");
            z.elementIbanOhneBlanks(11, t.zelle(S::IBAN, r));
            z.zeile(9, "</Id>");
            z.zeile(7, "</CdtrAcct>");
            const QString& code = t.zelle(S::Code, r);
            if (!code.isEmpty()) {
                z.zeile(7, "<Purp>");
                z.elementText(9, "<Cd>", code, "</Cd>");
                z.zeile(7, "</Purp>");
            }
            z.zeile(7, "<RmtInf>");
            z.elementGereinigt(9, "<Ustrd>", t.zelle(S::Verwendungszweck, r), 140, "</Ustrd>");
            z.zeile(7, "</RmtInf>");
            z.zeile(5, "</CdtTrfTxInf>");
        }
        z.zeile(3, "</PmtInf>");
        z.zeile(1, "</CstmrCdtTrfInitn>");
        z.zeile(0, "</Document>");
    } catch (...) {
        ansicht.setzeText(puffer.fertig());
        throw;
    }
    ansicht.setzeText(puffer.fertig());
}

QString SepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           const QDateTime& jetzt)
{
    if (liste.istLeer()) {
        dialoge.fehler(QStringLiteral("Keine Empfängerdaten vorhanden"));
        return {};
    }
    ActCreateSepa(liste, auftraggeber, ansicht, jetzt);
    if (seiteZeigen)
        seiteZeigen();
    const auto datei = dialoge.dateiSpeichern(
        {QStringLiteral("Sepa-Datei speichern"), kSpeichernFilter, 1, QStringLiteral("xml"), letzterDateiname});
    if (!datei)
        return {};
    letzterDateiname = *datei;
    ansicht.dateiSpeichern(*datei);
    return *datei;
}
