// Writes a transfer list as "csv-Datei öffnen" reads it: N records with real bank codes of the Bundesbank
// file (check method 09, so every account number passes), valid IBANs and BICs, umlauts in the names, amounts
// in German notation. Every hundredth IBAN carries wrong check digits when --fehler is given; with --ohne-zweck
// no record has a remittance text, so that each one is a finding of the SEPA check.
//   listen_erzeugen N DATEI.csv [--fehler | --ohne-zweck]
#include "bankcheck/IbanRechnung.h"
#include "platform/TextDatei.h"
#include "platform/Win1252.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: listen_erzeugen N DATEI.csv [--fehler | --ohne-zweck]\n");
        return 1;
    }
    const int n = std::atoi(argv[1]);
    const bool fehler = argc > 3 && std::strcmp(argv[3], "--fehler") == 0;
    const bool ohneZweck = argc > 3 && std::strcmp(argv[3], "--ohne-zweck") == 0;
    const struct {
        const char* blz;
        const char* bic;
    } banken[] = {
        {"10000000", "MARKDEF1100"}, {"10010123", "QNTODEB2XXX"}, {"10010178", "REVODEB2XXX"},
        {"10010200", "TRZODEB2XXX"}, {"10010300", "KLRNDEBEXXX"},
    };
    const char* namen[] = {"Müller, Hans", "Schmidt & Partner", "Özdemir, Ayşe", "Weiß, Jürgen", "Rentenkasse Süd"};
    QByteArray csv = inWin1252(QStringLiteral("Empfänger;IBAN;BIC;Betrag;ID;Verw.-Code;Verwendungszweck\r\n"));
    csv.reserve(qsizetype(n) * 110);
    for (int i = 1; i <= n; ++i) {
        const auto& b = banken[i % 5];
        const QString konto = QString::number(1000000 + i * 7).rightJustified(10, u'0');
        QString pruef = IBANPruefziffer(QString::fromLatin1(b.blz), konto);
        if (fehler && i % 100 == 0)
            pruef = pruef == u"02" ? QStringLiteral("03") : QStringLiteral("02");
        const QString iban = QStringLiteral("DE") + pruef + QString::fromLatin1(b.blz) + konto;
        const QString zweck
            = ohneZweck ? QString() : QStringLiteral("Gehalt %1 Personalnummer %2").arg(i % 12 + 1).arg(i);
        const QString zeile = QStringLiteral("%1 %2;%3;%4;%5.%6,%7;%8;%9;%10\r\n")
                                  .arg(QString::fromUtf8(namen[i % 5]))
                                  .arg(i)
                                  .arg(iban)
                                  .arg(QLatin1String(b.bic))
                                  .arg(i % 9 + 1)
                                  .arg(i % 1000, 3, 10, QChar(u'0'))
                                  .arg(i % 100, 2, 10, QChar(u'0'))
                                  .arg(i % 7)
                                  .arg(i % 3 ? QString() : QStringLiteral("SALA"))
                                  .arg(zweck);
        csv += inWin1252(zeile);
    }
    dateiSchreiben(QString::fromLocal8Bit(argv[2]), csv);
    return 0;
}
