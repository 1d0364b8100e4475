#include "cli/Befehle.h"
#include "cli/Befehlsgrenze.h"

#include "exchange/CsvDatei.h"
#include "exchange/ExcelDatei.h"
#include "exchange/SepaImport.h"
#include "platform/TextDatei.h"
#include "platform/VeldraFehler.h"
#include "platform/Win1252.h"

#include <QFile>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace {

// The list as csvInhalt writes it, made a few thousand records at a time into the temporary file beside the
// target while the SEPA file is read: Windows-1252 as long as every character fits, and when one does not,
// the file so far is rewritten as UTF-8 with byte-order mark, which csvInhalt would have chosen for the whole.
// (Its other reason for UTF-8, bytes that would read back as UTF-8, cannot arise: the heading's "ä" is none.)
// Nothing is thrown while the SEPA file is read; what went wrong waits for abschliessen.
class CsvStrom final : public SepaZeilenAbnehmer {
public:
    explicit CsvStrom(const QString& ziel) : m_ziel(ziel)
    {
        try {
            m_fd = anlegen(ziel, m_datei);
        } catch (...) {
            m_fehler = std::current_exception();
        }
        m_stueck.reserve(kStueck);
    }
    ~CsvStrom() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void zeile(QStringList& zellen) noexcept override
    {
        m_stueck.push_back(std::move(zellen));
        if (m_stueck.size() == kStueck)
            stueckSchreiben();
    }

    void vonVorn() noexcept override
    {
        m_stueck.clear();
        m_utf8 = false;
        m_kopf = true;
        if (!m_fehler && (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0))
            fehlerMerken();
    }

    // The records left, then the file in place of the target; throws what went wrong on the way. A list
    // without records is written as csvInhalt writes it, with its blank row.
    void abschliessen(const UeberweisungsListe& liste)
    {
        stueckSchreiben();
        if (m_kopf)
            schreiben(csvInhalt(liste));
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        ::close(std::exchange(m_fd, -1));
        m_datei->uebernehmen();
    }

private:
    static constexpr std::size_t kStueck = 4096;

    // A temporary file beside the target, and a descriptor to write it through.
    static int anlegen(const QString& ziel, std::unique_ptr<ZwischenDatei>& datei)
    {
        datei = std::make_unique<ZwischenDatei>(ziel);
        const int fd = ::open(QFile::encodeName(datei->pfad()).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            throw datei->nichtGeschrieben(systemGrund(errno));
        return fd;
    }

    void stueckSchreiben() noexcept
    {
        if (m_stueck.empty() || m_fehler) {
            m_stueck.clear();
            return;
        }
        try {
            UeberweisungsListe teil;
            teil.ueberschriftenSetzen();
            teil.tabelle.setzeZeilen(1 + int(m_stueck.size()));
            for (std::size_t i = 0; i < m_stueck.size(); ++i)
                teil.tabelle.setzeZeile(1 + int(i), std::move(m_stueck[i]));
            m_stueck.clear();
            QByteArray bytes = csvInhalt(teil);
            const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
            if (utf8 && !m_utf8)
                alsUtf8Neu();
            if (m_utf8)
                bytes = utf8 ? bytes.sliced(3) : ausWin1252(bytes).toUtf8();
            // Each piece begins with the heading; the file holds it once.
            if (m_kopf && m_utf8)
                schreiben("\xEF\xBB\xBF");
            schreiben(m_kopf ? QByteArrayView(bytes) : QByteArrayView(bytes).sliced(bytes.indexOf('\n') + 1));
            m_kopf = false;
        } catch (...) {
            m_fehler = std::current_exception();
        }
    }

    // What is written so far, from Windows-1252 into UTF-8 with byte-order mark: into a new temporary file, a
    // piece at a time (each byte is a character of its own), so that memory stays small here too.
    void alsUtf8Neu()
    {
        m_utf8 = true;
        if (m_fehler || m_kopf)
            return;
        std::unique_ptr<ZwischenDatei> neu;
        const int alt = std::exchange(m_fd, anlegen(m_ziel, neu));
        std::swap(m_datei, neu);
        schreiben("\xEF\xBB\xBF");
        QByteArray stueck(1 << 20, Qt::Uninitialized);
        for (off_t pos = 0; !m_fehler;) {
            const ssize_t n = ::pread(alt, stueck.data(), std::size_t(stueck.size()), pos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fehlerMerken();
            if (n <= 0)
                break;
            schreiben(ausWin1252(QByteArrayView(stueck.constData(), n)).toUtf8());
            pos += n;
        }
        ::close(alt);
    }

    void schreiben(QByteArrayView bytes) noexcept
    {
        while (!m_fehler && !bytes.isEmpty()) {
            const ssize_t n = ::write(m_fd, bytes.data(), std::size_t(std::min<qsizetype>(bytes.size(), 1 << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fehlerMerken();
            bytes = bytes.sliced(n);
        }
    }

    void fehlerMerken() noexcept
    {
        const int nummer = errno;
        try {
            throw m_datei->nichtGeschrieben(systemGrund(nummer));
        } catch (...) {
            m_fehler = std::current_exception();
        }
    }

    QString m_ziel;
    std::unique_ptr<ZwischenDatei> m_datei;
    int m_fd = -1;
    std::exception_ptr m_fehler;
    std::vector<QStringList> m_stueck;
    bool m_utf8 = false;
    bool m_kopf = true; // nothing written yet
};

} // namespace

int befehlLesen(const std::vector<std::string>& argumente, std::ostream& aus, std::ostream& fehler)
{
    QString datei, ziel;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (a == "-o" && i + 1 < argumente.size())
            ziel = QString::fromStdString(argumente[++i]);
        else if (datei.isEmpty() && !a.starts_with("-"))
            datei = QString::fromStdString(a);
        else {
            fehler << "Unbekanntes oder unvollständiges Argument: " << a << "\n"
                   << "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n";
            return 1;
        }
    }
    if (datei.isEmpty()) {
        fehler << "Aufruf: veldra-cli lesen DATEI.xml [-o LISTE.csv|LISTE.xlsx]\n";
        return 1;
    }
    // Only what the name says is written: a list under any other name would be a CSV file in disguise.
    const bool alsMappe = ziel.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    if (!ziel.isEmpty() && !alsMappe && !ziel.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        fehler << "Die Liste wird nur als csv-Datei (.csv) oder Excel-Arbeitsmappe (.xlsx) gespeichert, nicht als "
               << ziel.toStdString() << ". Es wurde nichts gelesen und nichts geschrieben.\n";
        return 1;
    }

    return befehlAusfuehren(datei, fehler, [&]() -> int {
        UeberweisungsListe liste;
        liste.ueberschriftenSetzen();
        AuftraggeberDaten auftraggeber;
        // Read in pieces without a view: nobody looks at the file here. A CSV list, or none, is written while
        // the file is read, and nothing of the file is held: the temporary file beside the target only takes
        // its place once the file has been read and accepted.
        std::optional<CsvStrom> csv;
        std::optional<SepaLeseErgebnis> gelesen;
        if (!alsMappe) {
            struct Nirgends final : SepaZeilenAbnehmer {
                void zeile(QStringList&) noexcept override { }
                void vonVorn() noexcept override { }
            } nirgends;
            if (!ziel.isEmpty())
                csv.emplace(ziel);
            gelesen = sepaDateiWeitergeben(datei, liste, auftraggeber,
                                           csv ? static_cast<SepaZeilenAbnehmer&>(*csv) : nirgends);
        }
        if (!gelesen) {
            // A workbook is made from the list; so is a file whose count comes after its transactions.
            csv.reset();
            gelesen = sepaDateiLesen(datei, ImportModus::Ersetzen, liste, auftraggeber);
        }
        const SepaLeseErgebnis& e = *gelesen;
        // A file that does not hold what it announces is an error here: a script cannot read a message box.
        if (const QStringList m = e.anzahlMeldungen(datei); !m.isEmpty()) {
            fehler << m.join(u'\n').toStdString() << "\n";
            return 1;
        }
        if (!e.auftraggeberHinweis.isEmpty())
            fehler << e.auftraggeberHinweis.toStdString() << "\n";
        if (csv)
            csv->abschliessen(liste);
        else if (alsMappe)
            listeAlsArbeitsmappe(liste, ziel);
        else if (!ziel.isEmpty())
            dateiSchreiben(ziel, csvInhalt(liste));
        auto zeile = [&](const char* name, const QString& wert) { aus << name << ": " << wert.toStdString() << "\n"; };
        zeile("Auftraggeber", auftraggeber.name);
        zeile("IBAN", auftraggeber.iban);
        zeile("BIC", auftraggeber.bic);
        zeile("Payment-Information-ID", auftraggeber.paymentInfoId);
        zeile("Ausführungsdatum", auftraggeber.ausfuehrungsDatum);
        zeile("Verwendungszweck", auftraggeber.purposeText);
        aus << liste.statusFeld(0).toStdString() << "\n" << liste.statusFeld(1).toStdString() << "\n";
        // Status field 3 reads "Die importierte Datei wurde erstellt von: NAME" itself.
        aus << (liste.statusFeld(3).isEmpty() ? kErstelltVon : liste.statusFeld(3)).toStdString() << "\n";
        if (!e.kontrollsummeStimmt()) {
            fehler << e.kontrollsummenMeldungen().join(u'\n').toStdString() << "\n";
            return 2;
        }
        return 0;
    });
}
