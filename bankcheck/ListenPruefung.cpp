#include "bankcheck/ListenPruefung.h"

#include "bankcheck/IbanRechnung.h"
#include "digitor/Digitor.h"
#include "platform/Meldungswert.h"
#include "transfers/IbanFormat.h"

#include <algorithm>

namespace {

char16_t gross(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// Same text, letters compared by their capitals (the BIC of the list against the directory's).
bool gleichOhneGross(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (gross(a[i].unicode()) != gross(b[i].unicode()))
            return false;
    return true;
}

} // namespace

const BLZEintrag* ListenPruefung::erster(const char16_t* blz) const
{
    std::int32_t wert = 0;
    for (int i = 0; i < 8; ++i)
        wert = wert * 10 + (blz[i] - u'0');
    const std::vector<BLZEintrag>& e = m_verzeichnis.eintraege();
    const auto it
        = std::lower_bound(e.begin(), e.end(), wert, [](const BLZEintrag& a, std::int32_t b) { return a.blz < b; });
    return it != e.end() && it->blz == wert ? &*it : nullptr;
}

int ListenPruefung::pruefen(int nr, const DatensatzSicht& satz, const std::function<void(const QString&)>& zeile,
                            const std::vector<ZellGrund>& gelesen)
{
    int anzahl = 0;
    const auto melden = [&](const QString& text) {
        SepaBefund b;
        b.datensatz = nr;
        b.empfaenger = satz.empfaenger.toString();
        b.text = text;
        zeile(b.zeile());
        ++anzahl;
    };
    using L = UeberweisungsListe;
    bool spalteGemeldet[L::kSpalten] = {};
    for (const ZellGrund& g : gelesen) {
        melden(g.text);
        if (g.spalte >= 0 && g.spalte < L::kSpalten)
            spalteGemeldet[g.spalte] = true;
    }
    const auto feldGemeldet = [&](SepaFeld feld) {
        switch (feld) {
        case SepaFeld::Empfaenger: return spalteGemeldet[L::Empfaenger];
        case SepaFeld::IBAN: return spalteGemeldet[L::IBAN];
        case SepaFeld::BIC: return spalteGemeldet[L::BIC];
        case SepaFeld::Betrag: return spalteGemeldet[L::BetragSpalte];
        case SepaFeld::Code: return spalteGemeldet[L::Code];
        case SepaFeld::Verwendungszweck: return spalteGemeldet[L::Verwendungszweck];
        default: return false;
        }
    };

    // The IBAN without its blanks, in a buffer of its own: no heap work for the common case.
    char16_t i[40];
    int n = 0;
    bool zuLang = false;
    qsizetype ohneBlanks = 0;
    for (QChar c : satz.iban) {
        if (c == u' ')
            continue;
        ++ohneBlanks;
        if (n < int(std::size(i)))
            i[n++] = c.unicode();
        else
            zuLang = true;
    }
    const QStringView iban(i, n);
    // A message shows the first characters only: the buffer holds more than that.
    const auto ibanText = [&] { return wertFuerMeldung(iban.toString() + (zuLang ? QStringLiteral("…") : QString())); };

    // As the bank checks a German IBAN: the country, then check digits computed from the bank code and account
    // number when those places hold digits (for any country, so that a German account under a wrong country
    // code is recognised), then the bank data.
    bool bankPruefbar = false;
    if (spalteGemeldet[L::IBAN]) {
        // named while reading
    } else if (n == 0) {
        melden(QStringLiteral("IBAN fehlt"));
    } else if (!(n >= 2 && gross(i[0]) == u'D' && gross(i[1]) == u'E') && ibanFormPruefen(iban) == IbanBefund::Ok) {
        // A good IBAN of another country of the SEPA area: the bank takes it as it is, and the directory knows
        // German banks only.
    } else {
        const bool deutsch = n >= 2 && gross(i[0]) == u'D' && gross(i[1]) == u'E';
        if (!deutsch)
            melden(QStringLiteral("IBAN %1 falsch - die ersten beiden Stellen müssen DE lauten").arg(ibanText()));
        bool ziffern = n == 22;
        for (int k = 2; k < 22 && ziffern; ++k)
            ziffern = asciiZiffer(i[k]);
        if (deutsch && n != 22) {
            melden(QStringLiteral("IBAN %1 hat %2 statt 22 Stellen").arg(ibanText()).arg(ohneBlanks));
        } else if (deutsch && !ziffern) {
            melden(QStringLiteral("IBAN %1 falsch - nach DE dürfen nur Ziffern folgen").arg(ibanText()));
        } else if (ziffern) {
            // MOD 97 over a German IBAN comes out at 1 exactly when its check digits are the computed ones; only a
            // wrong one needs the computed digits for the message.
            if (!deutsch || ibanFormPruefen(iban) != IbanBefund::Ok) {
                const QString p = IBANPruefziffer(iban.sliced(4, 8).toString(), iban.sliced(12, 10).toString());
                if (p != iban.sliced(2, 2))
                    melden(QStringLiteral("IBAN %1 falsch - die Prüfziffer %2 ist falsch - korrekt ist %3")
                               .arg(wertFuerMeldung(satz.iban), iban.sliced(2, 2), p));
            }
            bankPruefbar = true;
        }
    }

    // What the writer would refuse besides the IBAN's check digits and bank code, which are named above.
    bool bicBrauchbar = true;
    datensatzPruefen(
        satz, nullptr,
        [&](SepaFeld feld, const QString& text) {
            if (feldGemeldet(feld) || (feld == SepaFeld::IBAN && !text.contains(QStringLiteral("Kleinbuchstaben"))))
                return;
            if (feld == SepaFeld::BIC)
                bicBrauchbar = false;
            melden(text);
        },
        m_format);
    // Without a BIC (where the format allows none) there is nothing to match against the bank code.
    if (satz.bic.trimmed().isEmpty())
        bicBrauchbar = false;

    if (bankPruefbar && m_verzeichnis.geladen) {
        const BLZEintrag* bank = erster(i + 4);
        if (!bank) {
            melden(QStringLiteral("BLZ %1 - die BLZ ist nicht in der Bankleitzahlen-Datenbank").arg(iban.sliced(4, 8)));
        } else {
            char konto[10], blz[8], methode[2] = {};
            for (int k = 0; k < 10; ++k)
                konto[k] = char(i[12 + k]);
            for (int k = 0; k < 8; ++k)
                blz[k] = char(i[4 + k]);
            const qsizetype mLaenge = std::min<qsizetype>(2, bank->pzKto.size());
            for (qsizetype k = 0; k < mLaenge; ++k)
                methode[k] = char(bank->pzKto[k].unicode());
            if (!digitor::KtoNrPruefen({konto, 10}, {blz, 8}, {methode, std::size_t(mLaenge)}))
                melden(
                    QStringLiteral("Kto.Nr. %1 - die Kontonummer ist wahrscheinlich falsch").arg(iban.sliced(12, 10)));
        }
        if (bicBrauchbar) {
            bool passt = false;
            const std::vector<BLZEintrag>& alle = m_verzeichnis.eintraege();
            if (bank)
                for (auto it = alle.begin() + (bank - alle.data()); it != alle.end() && it->blz == bank->blz && !passt;
                     ++it)
                    passt = gleichOhneGross(satz.bic, it->bic);
            if (!passt)
                melden(QStringLiteral("BIC %1 passt nicht zur Bankleitzahl %2")
                           .arg(wertFuerMeldung(satz.bic), iban.sliced(4, 8)));
        }
    }
    return anzahl;
}
