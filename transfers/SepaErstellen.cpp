#include "transfers/SepaErstellen.h"

#include "transfers/BankKalender.h"
#include "transfers/DateiFilter.h"
#include "transfers/Duplikate.h"
#include "transfers/SchemaAutomat.h"
#include "transfers/SepaDateiWache.h"
#include "transfers/SepaSchema.h"
#include "transfers/SepaSchreiber.h"

#include "platform/TextDatei.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// The findings of the rules and those of the schema, sorted by record: the schema has the last word; what it
// finds beyond the rules is added, each field named once. The fields named so far are kept in a set: a list
// where every record has a finding is merged in linear time.
QList<SepaBefund> zusammenfuehren(QList<SepaBefund> befunde, QList<SepaBefund> schema)
{
    const auto schluessel = [](const SepaBefund& b) { return (quint64(quint32(b.datensatz)) << 8) | quint64(b.feld); };
    std::unordered_set<quint64> genannt;
    genannt.reserve(std::size_t(befunde.size()));
    for (const SepaBefund& b : befunde)
        genannt.insert(schluessel(b));
    for (SepaBefund& b : schema)
        if (genannt.insert(schluessel(b)).second)
            befunde.append(std::move(b));
    std::stable_sort(befunde.begin(), befunde.end(),
                     [](const SepaBefund& x, const SepaBefund& y) { return x.datensatz < y.datensatz; });
    return befunde;
}

// The temporary file, written through a descriptor of its own; what fails names the target.
class Zwischenschreiber {
public:
    explicit Zwischenschreiber(ZwischenDatei& datei) : m_datei(datei)
    {
        m_fd = ::open(QFile::encodeName(datei.pfad()).constData(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw datei.nichtGeschrieben(systemGrund(errno));
    }
    ~Zwischenschreiber()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Zwischenschreiber(const Zwischenschreiber&) = delete;
    Zwischenschreiber& operator=(const Zwischenschreiber&) = delete;

    void schreiben(QByteArrayView bytes)
    {
        const char* p = bytes.data();
        qsizetype rest = bytes.size();
        while (rest > 0) {
            const ssize_t n = ::write(m_fd, p, std::size_t(rest));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw m_datei.nichtGeschrieben(systemGrund(errno));
            p += n;
            rest -= n;
            m_geschrieben += n;
        }
        // The disk starts on what is written while the rest is still being made, so that the flush before the
        // file takes its name waits for the last pieces only. A hint: the flush itself still makes it durable.
        constexpr qint64 kAbschnitt = qint64(8) << 20;
        if (m_geschrieben - m_angestossen >= kAbschnitt) {
            ::sync_file_range(m_fd, m_angestossen, m_geschrieben - m_angestossen, SYNC_FILE_RANGE_WRITE);
            m_angestossen = m_geschrieben;
        }
    }
    void schliessen()
    {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            throw m_datei.nichtGeschrieben(systemGrund(errno));
    }

private:
    ZwischenDatei& m_datei;
    int m_fd = -1;
    qint64 m_geschrieben = 0;
    qint64 m_angestossen = 0; // written back from here on not yet asked for
};

} // namespace

QList<SepaBefund> sepaErstellenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                          XmlAnsicht& ansicht, SepaBankAuskunft* bank, const QDateTime& jetzt)
{
    const ErstellteNachricht nachricht = ActCreateSepa(liste, auftraggeber, ansicht, jetzt);
    QList<SepaBefund> befunde = sepaBefunde(liste, auftraggeber, bank);
    return zusammenfuehren(std::move(befunde), schemaPruefen(nachricht, liste));
}

SepaDateiErgebnis sepaDateiSchreibenUndPruefen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber,
                                               SepaBankAuskunft* bank, const QString& ziel,
                                               const SepaDateiWacheFunktion& wache, const QDateTime& jetzt)
{
    ZwischenDatei datei(ziel);
    Zwischenschreiber schreiber(datei);
    // Into the file as it is made: the message is never whole in memory. The quick schema check reads the
    // same bytes on their way into the file.
    SchemaStromPruefung schnell(auftraggeber.format);
    const ErstellteNachricht nachricht = sepaNachrichtStroemen(
        liste, auftraggeber, "\r\n",
        [&](QByteArrayView teil) {
            schreiber.schreiben(teil);
            schnell.hinzufuegen(teil);
        },
        jetzt);
    schreiber.schliessen();

    // The finished file, opened once: for libxml2 when the quick check was not sure, and for the guard.
    const int fd = ::open(QFile::encodeName(datei.pfad()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw datei.nichtGeschrieben(systemGrund(errno));
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        throw datei.nichtGeschrieben(systemGrund(errno));
    SepaDateiErgebnis ergebnis;
    // A message the quick check did not take is read back from the file for libxml2, which names what is wrong.
    ergebnis.befunde = zusammenfuehren(sepaBefunde(liste, auftraggeber, bank),
                                       schnell.sicherGueltig() ? QList<SepaBefund>()
                                                               : schemaPruefen(nachricht, liste, fd, info.st_size));
    if (!ergebnis.befunde.isEmpty())
        return ergebnis; // the temporary file goes with datei
    if (wache) {
        // The guard reads the finished file as it will stand under its name.
        void* abbild = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (abbild == MAP_FAILED)
            throw datei.nichtGeschrieben(systemGrund(errno));
        struct Freigeben {
            void* p;
            std::size_t n;
            ~Freigeben() { ::munmap(p, n); }
        } freigeben{abbild, std::size_t(info.st_size)};
        // What the guard has read behind it leaves the program's memory (a megabyte kept back for the transfer it
        // is in): a file of a million transfers is never resident in memory as a whole.
        const std::size_t seite = std::size_t(sysconf(_SC_PAGESIZE));
        std::size_t freigegeben = 0;
        const auto gelesen = [&](qsizetype bis) {
            const std::size_t frei
                = bis > (qsizetype(1) << 20) ? std::size_t(bis - (qsizetype(1) << 20)) / seite * seite : 0;
            if (frei > freigegeben) {
                ::madvise(static_cast<char*>(abbild) + freigegeben, frei - freigegeben, MADV_DONTNEED);
                freigegeben = frei;
            }
        };
        if (!wache(QByteArray::fromRawData(static_cast<const char*>(abbild), qsizetype(info.st_size)), gelesen))
            return ergebnis;
    }
    datei.uebernehmen();
    ergebnis.geschrieben = true;
    return ergebnis;
}

QString sepaNichtGespeichertText(const QList<SepaBefund>& befunde)
{
    return QStringLiteral("Die SEPA-Datei wurde nicht gespeichert, denn die Bank würde sie ablehnen (%1 Fehler):\n\n")
               .arg(befunde.size())
        + befundeText(befunde);
}

QString sepaDateiErstellen(UeberweisungsListe& liste, AuftraggeberDaten& auftraggeber, XmlAnsicht& ansicht,
                           Dialoge& dialoge, QString& letzterDateiname, const std::function<void()>& seiteZeigen,
                           SepaBankAuskunft* bank, const QDateTime& jetzt, SepaDateiWache* wache)
{
    if (liste.istLeer()) {
        dialoge.fehler(QStringLiteral("Keine Empfängerdaten vorhanden"));
        return {};
    }
    // Named before the file is written: a date the bank cannot execute (the next working day offered; No keeps
    // the date), and the same payment twice (No writes nothing).
    if (const auto befund = ausfuehrungsdatumPruefen(auftraggeber.ausfuehrungsDatum, jetzt.date());
        befund && dialoge.frage(befund->frage()))
        auftraggeber.ausfuehrungsDatum = befund->vorschlag.toString(QStringLiteral("dd.MM.yyyy"));
    if (const auto gruppen = duplikateFinden(liste); !gruppen.empty() && !dialoge.frage(duplikateFrage(gruppen)))
        return {};
    // Never filled silently: the user is asked, and the list shows what was filled.
    if (bank) {
        if (const int ohneBic = bicsErgaenzbar(liste, *bank); ohneBic > 0 && dialoge.frage(bicsErgaenzenFrage(ohneBic)))
            bicsErgaenzen(liste, *bank);
    }
    const QList<SepaBefund> befunde = sepaErstellenUndPruefen(liste, auftraggeber, ansicht, bank, jetzt);
    if (!befunde.isEmpty()) {
        dialoge.fehler(sepaNichtGespeichertText(befunde));
        return {};
    }
    if (seiteZeigen)
        seiteZeigen();
    if (wache && !wache->vorDemSchreiben(ansicht.text(), &liste, dialoge))
        return {};
    const auto datei = dialoge.dateiSpeichern(
        {QStringLiteral("Sepa-Datei speichern"), kSpeichernFilter, 1, QStringLiteral("xml"), letzterDateiname});
    if (!datei)
        return {};
    letzterDateiname = *datei;
    ansicht.dateiSpeichern(*datei);
    liste.setzeGeaendert(false);
    if (wache)
        wache->geschrieben(*datei, dialoge);
    return *datei;
}
