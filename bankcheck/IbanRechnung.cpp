#include "bankcheck/IbanRechnung.h"

#include "digitor/DigitorQt.h"
#include "platform/Meldungswert.h"
#include "platform/VeldraFehler.h"

#include <QVarLengthArray>

namespace {

[[noreturn]] void keineZahl(const QString& stueck)
{
    throw VeldraFehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(wertFuerMeldung(stueck)));
}

int ziffer(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

// The first piece of the computation, two or three characters, as a number.
int stueckWert(QStringView stueck)
{
    int wert = 0;
    for (QChar c : stueck) {
        const int z = ziffer(c);
        if (z < 0)
            keineZahl(stueck.toString());
        wert = wert * 10 + z;
    }
    if (stueck.isEmpty())
        keineZahl({});
    return wert;
}

} // namespace

QString TextAuffuellen(const QString& text, quint8 laenge, QChar fuellung, bool links)
{
    if (text.size() >= laenge)
        return text;
    const QString fuell(laenge - text.size(), fuellung);
    return links ? fuell + text : text + fuell;
}

QString IBANPruefziffer(const QString& blz, const QString& kontoNr)
{
    // S = bank code + account number padded to ten + "131400", of which the first 24 characters count;
    // gathered on the stack, since the entry and list checks call this for every IBAN.
    QVarLengthArray<QChar, 32> s;
    for (QChar c : blz)
        s.append(c);
    for (qsizetype i = kontoNr.size(); i < 10; ++i)
        s.append(u'0');
    for (QChar c : kontoNr)
        s.append(c);
    for (char c : {'1', '3', '1', '4', '0', '0'})
        s.append(QChar(c));
    const QStringView sicht(s.constData(), s.size());

    const int ende = std::min<int>(24, int(s.size()));
    int v = stueckWert(sicht.first(std::min<qsizetype>(2, s.size())));
    int p; // 0-based position of the next character
    if (v > 97) {
        p = 2;
    } else {
        v = stueckWert(sicht.first(std::min<qsizetype>(3, s.size())));
        p = 3;
    }
    for (; p < ende; ++p) {
        if (v > 97)
            v %= 97;
        const int z = ziffer(s[p]);
        if (z < 0)
            keineZahl(QString::number(v) + s[p]);
        v = v * 10 + z;
    }
    v %= 97;
    const int r = 98 - v;
    const QChar ziffern[2] = {QChar(u'0' + r / 10), QChar(u'0' + r % 10)};
    return QString(ziffern, 2);
}

QString IBANausBLZKto(const QString& blzEingabe, const QString& kontoNr, BLZVerzeichnis& verzeichnis)
{
    QString b = blzEingabe;
    QString k = TextAuffuellen(kontoNr, 10, u'0', true);
    const QChar vierte = blzEingabe.size() >= 4 ? blzEingabe[3] : QChar();

    // Institutions whose account numbers are kept two places further left in the IBAN.
    if (vierte == u'7' && k.startsWith(u"000")) {
        const QString verschoben = k.sliced(2) + QStringLiteral("00");
        // Only the bank's own check method may decide; a neighbouring bank code's would be a guess.
        const bool bekannt = verzeichnis.nachschlagen(blzEingabe, true);
        const BLZEintrag* satz = verzeichnis.aktueller();
        const QString methode = bekannt && satz ? satz->pzKto : QString();
        if ((bekannt || !verzeichnis.geladen) && digitor::KtoNrPruefen(verschoben, blzEingabe, methode))
            k = verschoben;
    }
    if ((vierte == u'4' || vierte == u'8') && k.startsWith(u"000"))
        k = k.sliced(2) + QStringLiteral("00");
    if (b == u"35020030" || b == u"36220030" || b == u"36520030")
        b = QStringLiteral("36020030");
    if (b == u"25050299")
        b = QStringLiteral("25050180");
    if (b == u"51210800" && k.size() >= 4 && k[3] == u'0')
        k = QStringLiteral("0") + k.first(3) + k.sliced(4);

    const QString iban = QStringLiteral("DE") + IBANPruefziffer(b, k) + b + k;
    if (b == u"62220000")
        return QStringLiteral("DE96500604000000011404");
    return iban;
}

std::optional<IBANbildenErgebnis> BtnIBANbildenClick(const QString& blz, const QString& kontoNr,
                                                     BLZVerzeichnis& verzeichnis, Dialoge& dialoge)
{
    if (blz.isEmpty() || kontoNr.isEmpty()) {
        dialoge.fehler(QStringLiteral("BLZ und/oder Kto.Nr. fehlt"), 6001);
        return std::nullopt;
    }
    IBANbildenErgebnis ergebnis;
    ergebnis.iban = IBANausBLZKto(blz, kontoNr, verzeichnis);
    // The BIC comes from where the bank code field's Enter or the rule above left the directory, and only
    // when that is the bank code typed: an unknown one never gets a neighbour's BIC.
    const BLZEintrag* aktuell = verzeichnis.aktueller();
    if (!aktuell || QString::number(aktuell->blz) != blz)
        return ergebnis;
    for (const BLZEintrag* satz : verzeichnis.gleicheBLZabAktuellem()) {
        if (!satz->bic.isEmpty()) {
            ergebnis.bic = satz->bic;
            break;
        }
    }
    return ergebnis;
}
