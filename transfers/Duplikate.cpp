#include "transfers/Duplikate.h"

#include "platform/Betrag.h"
#include "platform/Meldungswert.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

char16_t gross(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// Two hashes of the same values under different seeds: independent enough that equal pairs mean equal values.
constexpr std::size_t kSaat1 = 0x9e3779b97f4a7c15ull, kSaat2 = 0xc2b2ae3d27d4eb4full;

} // namespace

QString DuplikatGruppe::text() const
{
    // A group of thousands names its first ten: one line, not a page of numbers.
    constexpr std::size_t kGezeigt = 10;
    QString nummern;
    const std::size_t gezeigt = std::min(datensaetze.size(), kGezeigt);
    for (std::size_t i = 0; i < gezeigt; ++i) {
        if (i > 0)
            nummern += i + 1 == datensaetze.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
        nummern += QString::number(datensaetze[i]);
    }
    if (datensaetze.size() > gezeigt)
        nummern += QStringLiteral(" und %1 weitere").arg(datensaetze.size() - gezeigt);
    return QStringLiteral("Datensätze %1 sind gleich (%2, %3).")
        .arg(nummern, wertFuerMeldung(empfaenger), wertFuerMeldung(betrag));
}

void DuplikatSammler::hinzufuegen(int nr, QStringView empfaenger, QStringView iban, QStringView betrag,
                                  QStringView zweck)
{
    // The IBAN without blanks and in capitals; a German one fits the buffer, anything longer goes through a copy.
    char16_t puffer[40];
    qsizetype n = 0;
    bool passt = true;
    for (QChar c : iban) {
        if (c == u' ')
            continue;
        if (n == qsizetype(std::size(puffer))) {
            passt = false;
            break;
        }
        puffer[n++] = gross(c.unicode());
    }
    QString lang;
    if (!passt)
        lang = iban.toString().remove(u' ').toUpper();
    const QStringView ibanNorm = passt ? QStringView(puffer, n) : QStringView(lang);
    const std::optional<Betrag> wert = Betrag::ausBetragsText(betrag);
    const QStringView betragRoh = wert ? QStringView() : betrag.trimmed();
    const qint64 zehntausendstel = wert ? wert->zehntausendstel() : 0;
    zweck = zweck.trimmed();

    Eintrag e;
    e.h1 = qHashMulti(kSaat1, ibanNorm, wert.has_value(), zehntausendstel, betragRoh, zweck);
    e.h2 = qHashMulti(kSaat2, ibanNorm, wert.has_value(), zehntausendstel, betragRoh, zweck);
    e.nr = nr;
    e.betrag = zehntausendstel;
    e.text = m_texte.size();
    e.istBetrag = wert.has_value();
    for (const QStringView t : {empfaenger, betragRoh})
        if (!t.isEmpty())
            m_texte.append(t.utf16(), std::size_t(t.size()));
    e.nameLaenge = std::uint32_t(empfaenger.size());
    e.betragLaenge = std::uint32_t(betragRoh.size());
    m_eintraege.push_back(e);
}

std::vector<DuplikatGruppe> DuplikatSammler::gruppen()
{
    std::sort(m_eintraege.begin(), m_eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        return a.h1 != b.h1 ? a.h1 < b.h1 : a.h2 != b.h2 ? a.h2 < b.h2 : a.nr < b.nr;
    });
    std::vector<DuplikatGruppe> ergebnis;
    for (std::size_t von = 0; von < m_eintraege.size();) {
        std::size_t bis = von + 1;
        while (bis < m_eintraege.size() && m_eintraege[bis].h1 == m_eintraege[von].h1
               && m_eintraege[bis].h2 == m_eintraege[von].h2)
            ++bis;
        if (bis - von > 1) {
            const Eintrag& erster = m_eintraege[von];
            DuplikatGruppe g;
            for (std::size_t i = von; i < bis; ++i)
                g.datensaetze.push_back(m_eintraege[i].nr);
            g.empfaenger
                = QString(reinterpret_cast<const QChar*>(m_texte.data() + erster.text), qsizetype(erster.nameLaenge));
            g.betrag = !erster.istBetrag
                ? QString(reinterpret_cast<const QChar*>(m_texte.data() + erster.text + erster.nameLaenge),
                          qsizetype(erster.betragLaenge))
                : Betrag::ausZehntausendsteln(erster.betrag).alsBetragsText();
            ergebnis.push_back(std::move(g));
        }
        von = bis;
    }
    std::sort(ergebnis.begin(), ergebnis.end(), [](const DuplikatGruppe& a, const DuplikatGruppe& b) {
        return a.datensaetze.front() < b.datensaetze.front();
    });
    return ergebnis;
}

std::vector<DuplikatGruppe> duplikateFinden(const UeberweisungsListe& liste)
{
    const StringTabelle& t = liste.tabelle;
    using S = UeberweisungsListe::Spalte;
    DuplikatSammler sammler;
    for (int r = 1; r <= liste.anzahl(); ++r)
        sammler.hinzufuegen(r, t.zelle(S::Empfaenger, r), t.zelle(S::IBAN, r), t.zelle(S::BetragSpalte, r),
                            t.zelle(S::Verwendungszweck, r));
    return sammler.gruppen();
}

QString duplikateFrage(const std::vector<DuplikatGruppe>& gruppen)
{
    constexpr std::size_t hoechstens = 20;
    QStringList zeilen;
    for (std::size_t i = 0; i < gruppen.size() && i < hoechstens; ++i)
        zeilen.append(gruppen[i].text());
    if (gruppen.size() > hoechstens)
        zeilen.append(QStringLiteral("… und %1 weitere").arg(gruppen.size() - hoechstens));
    return zeilen.join(u'\n') + (gruppen.size() == 1 ? QStringLiteral(" ") : QStringLiteral("\n"))
        + QStringLiteral("Trotzdem erstellen?");
}
