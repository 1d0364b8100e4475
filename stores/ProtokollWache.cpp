#include "stores/ProtokollWache.h"

#include "platform/Dialoge.h"
#include "platform/Konvertierung.h"
#include "platform/Meldungswert.h"
#include "platform/Pruefsumme.h"
#include "platform/TextDatei.h"
#include "transfers/UeberweisungsListe.h"

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <pwd.h>
#include <unistd.h>

namespace {

// At most this many records are named per earlier file, and this many files: the note is read, not searched.
constexpr std::size_t kNamenJeDatei = 10;
constexpr std::size_t kDateienImText = 5;

// The transfers of the new message by key, for looking up the keys of many earlier files: an open-addressing
// table over the sorted (key, record) pairs, each slot holding a key and its first pair, and in front of it a
// bit per hash value that says "surely not here" for most keys of other files without touching the table.
class Nachschlagen {
public:
    using Paar = std::pair<std::uint64_t, int>;

    explicit Nachschlagen(std::vector<Paar> sortiertePaare) : m_paare(std::move(sortiertePaare))
    {
        const std::size_t n = std::max<std::size_t>(16, m_paare.size() * 2);
        m_maske = std::bit_ceil(n) - 1;
        m_plaetze.assign(m_maske + 1, Platz{});
        m_bitMaske = std::bit_ceil(n * 4) - 1;
        m_bits.assign((m_bitMaske + 1) / 64, 0);
        for (std::size_t i = 0; i < m_paare.size(); ++i) {
            const std::uint64_t s = m_paare[i].first;
            if (i > 0 && s == m_paare[i - 1].first)
                continue;
            Platz& p = m_plaetze[platz(s)];
            p.schluessel = s;
            p.erstes = int(i);
            const std::size_t bit = bitFuer(s);
            m_bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
    }

    // The records holding this key, at most anzahl of them, added to ziel.
    void datensaetzeAnfuegen(std::uint64_t schluessel, std::size_t anzahl, std::vector<int>& ziel) const
    {
        const std::size_t bit = bitFuer(schluessel);
        if (!(m_bits[bit / 64] >> (bit % 64) & 1))
            return;
        const Platz& p = m_plaetze[platz(schluessel)];
        if (p.erstes < 0)
            return;
        for (std::size_t i = std::size_t(p.erstes); i < m_paare.size() && m_paare[i].first == schluessel && anzahl > 0;
             ++i, --anzahl)
            ziel.push_back(m_paare[i].second);
    }

private:
    struct Platz {
        std::uint64_t schluessel = 0;
        int erstes = -1;
    };

    // The keys are SipHash values already: their bits are as good as any. The table takes the low ones, the
    // bits the high ones, so that the two do not fail together.
    std::size_t platz(std::uint64_t schluessel) const
    {
        std::size_t p = std::size_t(schluessel) & m_maske;
        while (m_plaetze[p].erstes >= 0 && m_plaetze[p].schluessel != schluessel)
            p = (p + 1) & m_maske;
        return p;
    }
    std::size_t bitFuer(std::uint64_t schluessel) const { return std::size_t(schluessel >> 32) & m_bitMaske; }

    std::vector<Paar> m_paare;
    std::vector<Platz> m_plaetze;
    std::size_t m_maske = 0;
    std::vector<std::uint64_t> m_bits;
    std::size_t m_bitMaske = 0;
};

QString wann(const QDateTime& zeitpunkt)
{
    return QStringLiteral("am %1 um %2")
        .arg(zeitpunkt.toString(QStringLiteral("dd.MM.yyyy")), zeitpunkt.toString(QStringLiteral("HH:mm")));
}

// The name the user gave the file, quoted as every outside value is.
QString dateiname(const QString& pfad)
{
    return wertFuerMeldung(QFileInfo(pfad).fileName());
}

} // namespace

WachBefund protokollVergleichen(const NachrichtAuszug& neu, DateiProtokoll& protokoll, const QDateTime& jetzt)
{
    WachBefund befund;
    const QDateTime seit = jetzt.addDays(-kWacheTage);
    try {
        try {
            befund.gleich = protokoll.mitFingerabdruck(fingerabdruck(neu.sortierteSchluessel()), seit);
            if (befund.gleich || neu.ueberweisungen.empty())
                return befund;
            std::vector<ProtokollEintrag> frueher = protokoll.eintraegeMitSchluesseln(seit);
            // The records behind each key are looked up only when there are earlier files to look them up for.
            if (frueher.empty())
                return befund;
            std::vector<Nachschlagen::Paar> paare;
            paare.reserve(neu.ueberweisungen.size());
            int r = 0;
            for (const NachrichtAuszug::Ueberweisung& u : neu.ueberweisungen)
                paare.emplace_back(u.schluessel, ++r);
            std::sort(paare.begin(), paare.end());
            const Nachschlagen nachschlagen(std::move(paare));
            for (ProtokollEintrag& e : frueher) {
                Ueberschneidung u;
                const std::vector<std::uint64_t>& s = e.schluessel;
                for (std::size_t i = 0; i < s.size();) {
                    std::size_t j = i + 1;
                    while (j < s.size() && s[j] == s[i])
                        ++j;
                    nachschlagen.datensaetzeAnfuegen(s[i], j - i, u.datensaetze);
                    i = j;
                }
                if (u.datensaetze.empty())
                    continue;
                std::sort(u.datensaetze.begin(), u.datensaetze.end());
                e.schluessel = {};
                u.eintrag = std::move(e);
                befund.teilweise.push_back(std::move(u));
            }
        } catch (const ProtokollBeschaedigt&) {
            // Nothing to compare with: the next entry begins a new journal, and the user hears why.
            befund.gleich.reset();
            befund.teilweise.clear();
            if (const QString hinweis = protokoll.beschaedigtesAufbewahren(jetzt); !hinweis.isEmpty())
                befund.hinweise << hinweis + QStringLiteral(" Frühere Dateien konnten nicht verglichen werden.");
        }
    } catch (const VeldraFehler& f) {
        befund.hinweise << f.meldung() + QStringLiteral("\nFrühere Dateien wurden nicht verglichen.");
    }
    return befund;
}

QString gleicheDateiText(const ProtokollEintrag& e)
{
    return QStringLiteral("Diese Überweisungen wurden bereits %1 als %2 erstellt (%3, %4).")
        .arg(wann(e.zeitpunkt), dateiname(e.datei), datensaetzeText(e.anzahl), e.summe.alsBetragsText());
}

QString ueberschneidungText(const std::vector<Ueberschneidung>& teilweise, const NachrichtAuszug& neu,
                            const UeberweisungsListe* liste)
{
    const auto benennen = [&](int r) {
        QString name;
        if (liste && r <= liste->anzahl())
            name = liste->tabelle.zelle(UeberweisungsListe::Empfaenger, r);
        else
            name = neu.name(r);
        return QStringLiteral("%1 (%2, %3)")
            .arg(r)
            .arg(wertFuerMeldung(name), neu.ueberweisungen[std::size_t(r - 1)].betrag.alsBetragsText());
    };
    QStringList absaetze;
    for (std::size_t i = 0; i < teilweise.size() && i < kDateienImText; ++i) {
        const Ueberschneidung& u = teilweise[i];
        QStringList namen;
        for (std::size_t k = 0; k < u.datensaetze.size() && k < kNamenJeDatei; ++k)
            namen << benennen(u.datensaetze[k]);
        if (u.datensaetze.size() > kNamenJeDatei)
            namen << QStringLiteral("…");
        const qsizetype n = qsizetype(u.datensaetze.size());
        absaetze << QStringLiteral("%1 %2 schon in %3 vom %4: %5")
                        .arg(datensaetzeText(n), n == 1 ? QStringLiteral("steht") : QStringLiteral("stehen"),
                             dateiname(u.eintrag.datei), u.eintrag.zeitpunkt.toString(QStringLiteral("dd.MM.yyyy")),
                             namen.join(QStringLiteral(", ")));
    }
    if (teilweise.size() > kDateienImText)
        absaetze << QStringLiteral("Weitere Datensätze stehen in %1 weiteren Dateien.")
                        .arg(teilweise.size() - kDateienImText);
    return absaetze.join(QStringLiteral("\n"));
}

QString anmeldename()
{
    // The account the program runs under, not what the environment claims.
    long groesse = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(std::size_t(groesse > 0 ? groesse : 16384));
    passwd eintrag{};
    passwd* gefunden = nullptr;
    if (getpwuid_r(geteuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 && gefunden && gefunden->pw_name)
        return QString::fromLocal8Bit(gefunden->pw_name);
    const QString umgebung = qEnvironmentVariable("USER");
    return umgebung.isEmpty() ? QString::number(geteuid()) : umgebung;
}

ProtokollEintrag protokollEintragFuer(const QString& datei, const QByteArray& inhalt, const QDateTime& jetzt)
{
    return protokollEintragMitPruefsumme(datei, nachrichtAuszugLesen(inhalt), sha256Hex(inhalt), jetzt);
}

ProtokollEintrag protokollEintragMitPruefsumme(const QString& datei, const NachrichtAuszug& a, QByteArray sha256,
                                               const QDateTime& jetzt)
{
    ProtokollEintrag e;
    e.zeitpunkt = jetzt;
    e.benutzer = anmeldename();
    e.datei = datei.isEmpty() ? QString() : QFileInfo(datei).absoluteFilePath();
    e.format = a.format;
    e.msgId = a.msgId;
    e.ausfuehrung = a.ausfuehrung;
    e.auftraggeber = a.auftraggeber;
    e.auftraggeberIban = a.auftraggeberIban;
    e.anzahl = a.anzahl;
    e.summe = a.summe;
    e.sha256 = std::move(sha256);
    e.schluessel = a.sortierteSchluessel();
    e.fingerabdruck = fingerabdruck(e.schluessel);
    return e;
}

QString dateiEintragen(const QString& arbeitsverzeichnis, const QString& datei, const QDateTime& jetzt)
{
    // The file as it lies on the disk now that it is complete: its bytes are what the entry vouches for.
    const QByteArray inhalt = dateiLesen(datei);
    DateiProtokoll protokoll(arbeitsverzeichnis);
    return protokoll.eintragen(protokollEintragFuer(datei, inhalt, jetzt));
}

QString nichtEingetragenText(const QString& datei, const QString& grund)
{
    return QStringLiteral("Die SEPA-Datei %1 wurde gespeichert, aber nicht in das Protokoll der erstellten Dateien "
                          "eingetragen; ein erneutes Erstellen derselben Überweisungen kann VELDRA deshalb nicht "
                          "erkennen.\n\n%2")
        .arg(datei, grund);
}

bool ProtokollWache::vorDemSchreiben(const QByteArray& nachricht, const UeberweisungsListe* liste, Dialoge& dialoge)
{
    DateiProtokoll protokoll(m_verzeichnis);
    const NachrichtAuszug neu = nachrichtAuszugLesen(nachricht);
    const WachBefund befund = protokollVergleichen(neu, protokoll, QDateTime::currentDateTime());
    for (const QString& hinweis : befund.hinweise)
        dialoge.information(hinweis);
    const QString trotzdem = QStringLiteral("Trotzdem erstellen?");
    if (befund.gleich)
        return dialoge.frageVorgabeNein(gleicheDateiText(*befund.gleich) + u' ' + trotzdem, kHilfeKontext);
    if (!befund.teilweise.empty())
        return dialoge.frageVorgabeNein(
            ueberschneidungText(befund.teilweise, neu, liste) + QStringLiteral("\n\n") + trotzdem, kHilfeKontext);
    return true;
}

void ProtokollWache::geschrieben(const QString& datei, Dialoge& dialoge)
{
    try {
        if (const QString hinweis = dateiEintragen(m_verzeichnis, datei); !hinweis.isEmpty())
            dialoge.information(hinweis);
    } catch (const VeldraFehler& f) {
        dialoge.fehler(nichtEingetragenText(datei, f.meldung()));
    }
}
