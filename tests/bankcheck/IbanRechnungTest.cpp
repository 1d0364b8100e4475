#include "bankcheck/IbanRechnung.h"

#include "BankTestDaten.h"
#include "digitor/DigitorQt.h"
#include "platform/VeldraFehler.h"

#include <random>

namespace {

// The check digits the slow way: the whole number at once.
QString referenz(const QString& ziffern)
{
    unsigned __int128 n = 0;
    for (QChar c : ziffern)
        n = n * 10 + unsigned(c.unicode() - u'0');
    const int r = 98 - int(n % 97);
    return QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
}
QString referenzPruefziffer(const QString& blz, const QString& konto10)
{
    return referenz(blz + konto10 + "131400");
}

QString konvertierungsFehler(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VeldraFehler& e) {
        return e.meldung();
    }
    return QStringLiteral("kein Fehler");
}

} // namespace

TEST(TextAuffuellen, FuelltVorneOderHintenUndKuerztNie)
{
    EXPECT_EQ(TextAuffuellen("12345", 10, u'0', true), "0000012345");
    EXPECT_EQ(TextAuffuellen("12345", 10, u'0', false), "1234500000");
    EXPECT_EQ(TextAuffuellen("1234567890", 10, u'0', true), "1234567890");
    EXPECT_EQ(TextAuffuellen("12345678901", 10, u'0', true), "12345678901");
    EXPECT_EQ(TextAuffuellen("", 3, u' ', false), "   ");
    EXPECT_EQ(TextAuffuellen("ab", 0, u'x', true), "ab");
}

TEST(IBANPruefziffer, GleichDerGrosszahlRechnung)
{
    EXPECT_EQ(IBANPruefziffer("37040044", "532013000"), "89");
    EXPECT_EQ(IBANPruefziffer("10010010", "2"), "09"); // below ten with its leading zero

    std::mt19937_64 zufall(4711);
    std::uniform_int_distribution<long long> blz(0, 99999999), stellen(0, 10);
    for (int i = 0; i < 100000; ++i) {
        const QString b = QStringLiteral("%1").arg(blz(zufall), 8, 10, QLatin1Char('0'));
        // Account numbers of every length, also all zeros and all nines, which push the running value up.
        const int n = int(stellen(zufall));
        QString k;
        for (int s = 0; s < n; ++s)
            k += QChar(u'0' + int(i % 7 == 0 ? 9 : zufall() % 10));
        ASSERT_EQ(IBANPruefziffer(b, k), referenzPruefziffer(b, TextAuffuellen(k, 10, u'0', true)))
            << b.toStdString() << " " << k.toStdString();
    }
}

TEST(IBANPruefziffer, KurzeLangeUndFalscheStuecke)
{
    // A short bank code gives a shorter number; digits past the 24th are not used.
    EXPECT_EQ(IBANPruefziffer("370400", "0000000000"), referenz("3704000000000000131400"));
    EXPECT_EQ(IBANPruefziffer("37040044", "05320130009"), referenz("370400440532013000913140"));

    struct Fall {
        const char* blz;
        const char* konto;
        const char* meldung;
    } faelle[] = {
        {"3704004A", "532013000", "'59A' ist kein gültiger Integerwert"}, // the running value, then the bad character
        {"A7040044", "532013000", "'A7' ist kein gültiger Integerwert"}, // the first piece
        {"37040044", "53201300X", "'21X' ist kein gültiger Integerwert"},
        {"3704 044", "532013000", "'18 ' ist kein gültiger Integerwert"},
        {"37040044", "-53201300", "'23-' ist kein gültiger Integerwert"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(konvertierungsFehler([&] { IBANPruefziffer(f.blz, f.konto); }), f.meldung) << f.blz << " " << f.konto;
}

class IBANausBLZ : public MitVerzeichnis { };

TEST_F(IBANausBLZ, InstitutsregelnDerReiheNach)
{
    struct Fall {
        const char* blz;
        const char* konto;
        const char* iban;
    } faelle[] = {
        {"37040044", "532013000", "DE89370400440532013000"}, // no rule
        {"10010010", "2", "DE09100100100000000002"},
        {"10040000", "1234567", "DE68100400000123456700"}, // fourth digit 4: two places left
        {"10080000", "1234567", ""}, // fourth digit 8 likewise (checked below)
        {"10040000", "12345678",
         "DE"
         "xx"
         "10040000"
         "0012345678"}, // eight digits: no "000" in front
        {"35020030", "1234567890", "DE83360200301234567890"}, // bank code taken over
        {"36220030", "1234567890", "DE83360200301234567890"},
        {"36520030", "1234567890", "DE83360200301234567890"},
        {"25050299", "1234567890", "DE54250501801234567890"},
        {"51210800", "1230456789", "DE22512108000123456789"}, // fourth digit 0 moves to the front
        {"51210800", "1234567890",
         "DE"
         "xx"
         "51210800"
         "1234567890"},
        {"62220000", "1", "DE96500604000000011404"}, // always the same IBAN
        {"62220000", "999999", "DE96500604000000011404"},
    };
    for (const Fall& f : faelle) {
        QString erwartet = f.iban;
        if (erwartet.isEmpty())
            erwartet = "DE" + IBANPruefziffer("10080000", "0123456700") + "100800000123456700";
        if (erwartet.mid(2, 2) == "xx")
            erwartet.replace(2, 2, IBANPruefziffer(erwartet.mid(4, 8), erwartet.mid(12)));
        EXPECT_EQ(IBANausBLZKto(f.blz, f.konto, verzeichnis), erwartet) << f.blz << " " << f.konto;
    }
}

TEST_F(IBANausBLZ, VierteZifferSiebenNurMitBestandenerPruefung)
{
    laden(bbZeile("10070000", "Siebener", "SIEBDEFFXXX", "00"));
    // Accounts whose shifted form passes method 00, and ones whose shifted form fails it.
    QString besteht, faellt;
    for (int k = 1000000; (besteht.isEmpty() || faellt.isEmpty()) && k < 1000100; ++k) {
        const QString verschoben = "0" + QString::number(k) + "00";
        (digitor::KtoNrPruefen(verschoben, "10070000", "00") ? besteht : faellt) = QString::number(k);
    }
    ASSERT_FALSE(besteht.isEmpty());
    ASSERT_FALSE(faellt.isEmpty());
    EXPECT_EQ(IBANausBLZKto("10070000", besteht, verzeichnis).mid(12), "0" + besteht + "00");
    EXPECT_EQ(IBANausBLZKto("10070000", faellt, verzeichnis).mid(12), "000" + faellt);
    EXPECT_EQ(verzeichnis.aktueller()->blz, 10070000); // left on the bank's record for the BIC
    // Without a directory the check gets no method, fails, and the account stays as padded.
    BLZVerzeichnis leer;
    EXPECT_EQ(IBANausBLZKto("10070000", besteht, leer).mid(12), "000" + besteht);
    // Eight digits or more: nothing to shift, no check.
    EXPECT_EQ(IBANausBLZKto("10070000", "12345678", verzeichnis).mid(12), "0012345678");
    // A bank code the directory does not know: the neighbour's method decides nothing.
    EXPECT_EQ(IBANausBLZKto("10070001", besteht, verzeichnis).mid(12), "000" + besteht);
}

TEST_F(IBANausBLZ, KnopfBildetIBANundBICausDemAktuellenSatz)
{
    // The first record of the bank code carries no BIC, the second one does.
    laden(bbZeile("10000000", "A", "AAAADEFFXXX") + "\r\n" + bbZeile("37040044", "Filiale", "") + "\r\n"
          + bbZeile("37040044", "Zentrale", "COBADEFFXXX") + "\r\n" + bbZeile("50000000", "Ohne", "") + "\r\n"
          + bbZeile("60000000", "Nächste", "NEXTDEFFXXX"));
    std::optional<IBANbildenErgebnis> e;

    ASSERT_TRUE(verzeichnis.nachschlagen("37040044"));
    e = BtnIBANbildenClick("37040044", "532013000", verzeichnis, dialoge);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->iban, "DE89370400440532013000");
    EXPECT_EQ(e->bic, "COBADEFFXXX");

    // No record of the bank code has a BIC: the field keeps its text, the next bank code's BIC is not taken.
    ASSERT_TRUE(verzeichnis.nachschlagen("50000000"));
    e = BtnIBANbildenClick("50000000", "1", verzeichnis, dialoge);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->bic.has_value());

    // A bank code the directory does not know never gets the BIC of the record the lookup landed on.
    verzeichnis.nachschlagen("37040045");
    e = BtnIBANbildenClick("37040045", "532013000", verzeichnis, dialoge);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->bic.has_value());

    // Missing input: the message with its help context and nothing else.
    for (auto [blz, konto] : {std::pair{"", "1"}, std::pair{"37040044", ""}}) {
        dialoge.leeren();
        EXPECT_FALSE(BtnIBANbildenClick(blz, konto, verzeichnis, dialoge));
        ASSERT_EQ(dialoge.protokoll().size(), 1u);
        EXPECT_EQ(dialoge.protokoll()[0].text, "BLZ und/oder Kto.Nr. fehlt");
        EXPECT_EQ(dialoge.protokoll()[0].hilfeKontext, 6001);
    }
    // A short bank code is taken as typed.
    EXPECT_TRUE(BtnIBANbildenClick("3704", "1", verzeichnis, dialoge));
    EXPECT_THROW(BtnIBANbildenClick("3704004X", "1", verzeichnis, dialoge), VeldraFehler);
}
