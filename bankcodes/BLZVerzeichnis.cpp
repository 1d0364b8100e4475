/*
 * Keeps a sorted copy of the fields the checks read beside the table, ordered by bank code and ID.
 * A table observer only marks the copy stale, and eintraege() rebuilds it at the next read. The
 * current lookup position is remembered as bank code and ID, so it is found again after a rebuild.
 * The loaders fill the table and the deletions list from the working directory and return the
 * messages of files that fail.
 */
#include "bankcodes/BLZVerzeichnis.h"

#include "bankcodes/BLZTabellen.h"
#include "platform/GridFuncs.h"
#include "platform/Konvertierung.h"
#include "platform/Optionen.h"
#include "platform/VeldraFehler.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

// Must match the caption built in blzInfoLaden; loeschDatum cuts the date off after these 19
// characters.
const QString kTitelPraefix = QStringLiteral("Löschungen BLZ zum ");

// Strict order by bank code, then ID: (100,5) comes before (100,7), which comes before (101,1). It
// serves both as the sort comparator and as the lower_bound predicate.
bool vor(const BLZEintrag& a, std::int32_t blz, std::int32_t id)
{
    return a.blz != blz ? a.blz < blz : a.id < id;
}

} // namespace

std::int64_t blzSchluessel(const QString& text)
{
    return zahlenSchluessel(text);
}

BLZVerzeichnis::BLZVerzeichnis() : tabelle(Tabellen::ClDataSetBLZ())
{
    tabelle.sortieren(u"BLZ");
    // Only marks the index stale; the rebuild waits for the next read, so a run of changes costs a
    // single rebuild.
    m_beobachter = tabelle.beobachterAnmelden([this](TabellenEreignis ereignis) {
        if (ereignis == TabellenEreignis::Daten)
            m_veraltet = true;
    });
    // Starts with the same two title cells that blzInfoLaden puts back when no info file is read.
    loeschungen.setzeSpalten(2);
    loeschungen.setzeZelle(0, 0, QStringLiteral("Löschungen BLZ"));
    loeschungen.setzeZelle(1, 0, QStringLiteral("Nachfolge-BLZ"));
}

BLZVerzeichnis::~BLZVerzeichnis()
{
    tabelle.beobachterAbmelden(m_beobachter);
}

QString BLZVerzeichnis::loeschDatum() const
{
    // Only a date of ten characters (dd.mm.yyyy) counts; anything else means no deletion date.
    if (loeschungenTitel.size() != kTitelPraefix.size() + 10)
        return {};
    // Only the length is checked: 19 prefix characters plus 10 give a 29-character title, and the
    // prefix itself is not compared.
    return loeschungenTitel.sliced(kTitelPraefix.size());
}

void BLZVerzeichnis::indexAufbauen() const
{
    const int fBlz = tabelle.feldNummer(u"BLZ"), fId = tabelle.feldNummer(u"ID");
    const int fKurz = tabelle.feldNummer(u"BezKurz"), fBic = tabelle.feldNummer(u"BIC");
    const int fPz = tabelle.feldNummer(u"PZKto");
    const int n = tabelle.anzahl();
    m_index.clear();
    m_index.reserve(std::size_t(n));
    for (int z = 0; z < n; ++z)
        m_index.push_back({std::int32_t(tabelle.zahlIn(z, fBlz)), std::int32_t(tabelle.zahlIn(z, fId)),
                           tabelle.textIn(z, fKurz), tabelle.textIn(z, fBic), tabelle.textIn(z, fPz)});
    std::sort(m_index.begin(), m_index.end(),
              [](const BLZEintrag& a, const BLZEintrag& b) { return vor(a, b.blz, b.id); });
    m_veraltet = false;

    if (m_index.empty()) {
        m_pos = -1;
    } else if (m_pos >= 0) {
        // The searched value is a dummy: the predicate compares each entry with the remembered
        // (m_posBlz, m_posId). If (100,7) was deleted from (100,5),(100,7),(100,9), the position
        // lands on (100,9); a remembered record past the end falls back to the last one.
        const auto stelle = std::lower_bound(m_index.begin(), m_index.end(), 0,
                                             [this](const BLZEintrag& e, int) { return vor(e, m_posBlz, m_posId); });
        m_pos = stelle == m_index.end() ? int(m_index.size()) - 1 : int(stelle - m_index.begin());
    }
}

const std::vector<BLZEintrag>& BLZVerzeichnis::eintraege() const
{
    if (m_veraltet)
        indexAufbauen();
    return m_index;
}

bool BLZVerzeichnis::nachschlagen(const QString& blz, bool tabelleMitfuehren)
{
    const std::int64_t schluessel = blzSchluessel(blz);
    const auto& index = eintraege();
    if (index.empty()) {
        m_pos = -1;
        return false;
    }
    // Compares the bank code only, so among equal codes the lowest ID is taken.
    const auto stelle = std::lower_bound(index.begin(), index.end(), schluessel,
                                         [](const BLZEintrag& e, std::int64_t s) { return e.blz < s; });
    m_pos = stelle == index.end() ? int(index.size()) - 1 : int(stelle - index.begin());
    m_posBlz = index[std::size_t(m_pos)].blz;
    m_posId = index[std::size_t(m_pos)].id;
    // The table cursor follows only when the table is sorted by BLZ alone, because only in that
    // order does the key locate a row.
    if (tabelleMitfuehren && tabelle.sortierung() == QStringList{QStringLiteral("BLZ")})
        tabelle.naechsterTreffer(schluessel);
    if (stelle == index.end() || stelle->blz != schluessel)
        return false;
    // Found only when the text is the bank code as written in decimal: "037040044" is not "37040044".
    const bool schlicht = !blz.isEmpty() && blz[0] != u'0'
        && std::all_of(blz.begin(), blz.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Plain digits without a leading zero already equal their decimal form; any other spelling is
    // compared with that form.
    return schlicht || QString::number(stelle->blz) == blz;
}

const BLZEintrag* BLZVerzeichnis::aktueller() const
{
    const auto& index = eintraege();
    if (index.empty())
        return nullptr;
    // Clamping maps the -1 held while no lookup has placed a record onto the first record.
    return &index[std::size_t(std::clamp(m_pos, 0, int(index.size()) - 1))];
}

std::vector<const BLZEintrag*> BLZVerzeichnis::gleicheBLZabAktuellem() const
{
    std::vector<const BLZEintrag*> ergebnis;
    const BLZEintrag* start = aktueller();
    if (!start)
        return ergebnis;
    const auto& index = eintraege();
    // The index is current after aktueller(), so this read does not rebuild it. The pointer's
    // offset in the vector then gives the start iterator.
    for (auto it = index.begin() + (start - index.data()); it != index.end() && it->blz == start->blz; ++it)
        ergebnis.push_back(&*it);
    return ergebnis;
}

QString BLZVerzeichnis::datensaetzeText() const
{
    return ::datensaetzeText(tabelle.anzahl());
}

BLZLadeErgebnis blzVerzeichnisLaden(BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis)
{
    BLZLadeErgebnis ergebnis;
    const QString tabellenDatei
        = dateiImArbeitsverzeichnis(arbeitsverzeichnis, QString::fromLatin1(kBLZDatenbankDatei));
    // The flag and the text are preset for failure; a missing or unreadable file leaves them as
    // they are.
    verzeichnis.geladen = false;
    ergebnis.datensaetzeText = QStringLiteral("BLZ - Datenbank nicht gefunden");
    if (QFileInfo::exists(tabellenDatei)) {
        try {
            verzeichnis.tabelle.laden(tabellenDatei);
            verzeichnis.tabelle.sortieren(u"BLZ");
            // Set only once the table is in: the checks must not run against an empty directory.
            verzeichnis.geladen = true;
            ergebnis.datensaetzeText = verzeichnis.datensaetzeText();
        } catch (const VeldraFehler& f) {
            ergebnis.fehler << f.meldung();
        }
    }

    ergebnis.fehler << blzInfoLaden(verzeichnis, arbeitsverzeichnis);
    return ergebnis;
}

QStringList blzInfoLaden(BLZVerzeichnis& verzeichnis, const QString& arbeitsverzeichnis)
{
    QStringList fehler;
    const QString infoDatei = dateiImArbeitsverzeichnis(arbeitsverzeichnis, QString::fromLatin1(kBLZInfoDatei));
    StringTabelle& liste = verzeichnis.loeschungen;
    bool infoGelesen = false;
    if (QFileInfo::exists(infoDatei)) {
        try {
            TextdateiLaden(infoDatei, u';', liste);
            verzeichnis.versionsInfo = QStringLiteral("Bankleitzahlendatenbank Stand ") + liste.zelle(1, 1);
            verzeichnis.loeschungenTitel = QStringLiteral("Löschungen BLZ zum ") + liste.zelle(1, 2);
            // Removing row 1 twice drops both caption rows, because the second row moves up after
            // the first removal.
            ZeileEntfernen(1, liste);
            ZeileEntfernen(1, liste);
            // Set last, so that a throw in any step above leaves the list to be reset to its
            // titles.
            infoGelesen = true;
        } catch (const VeldraFehler& f) {
            fehler << f.meldung();
        }
    }
    if (!infoGelesen) {
        TabelleLeeren(true, liste);
        liste.setzeSpalten(2);
        liste.setzeZelle(0, 0, QStringLiteral("Löschungen BLZ"));
        liste.setzeZelle(1, 0, QStringLiteral("Nachfolge-BLZ"));
    }
    SpaltenbreitenAnpassen(liste);
    liste.aenderungMelden();
    return fehler;
}
