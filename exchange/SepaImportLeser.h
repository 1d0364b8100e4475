#pragma once

#include "exchange/SepaVorpruefung.h"
#include "transfers/UeberweisungsListe.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading a SEPA credit-transfer file (pain.001) into plain values, before anything on screen is touched.

// The recognition test: the upper-cased first line contains "<?XML VERSION=".
bool istSepaDatei(QByteArrayView bytes);

// Exactly one line (a final line break makes a second, empty one): single-line; "CONTAINER" in one of the
// first five lines: container; otherwise one element per line.
SepaLayout sepaLayout(QByteArrayView bytes);

// A transaction, read straight into the shape of a row of the transfer list, so that placing it moves it
// whole: the element texts as they stand, in the list's columns. An element that is missing gives an empty
// text; the ID column stays empty. Equal texts share their storage.
struct SepaTransaktion {
    QStringList zellen = QStringList(UeberweisungsListe::kSpalten);
    QString waehrung; // the Ccy of Amt/InstdAmt; the list takes euros only

    const QString& name() const { return zellen[UeberweisungsListe::Empfaenger]; } // Cdtr/Nm
    const QString& iban() const { return zellen[UeberweisungsListe::IBAN]; } // CdtrAcct/Id/IBAN
    const QString& bic() const { return zellen[UeberweisungsListe::BIC]; } // CdtrAgt/FinInstnId/BIC
    const QString& betrag() const { return zellen[UeberweisungsListe::BetragSpalte]; } // Amt/InstdAmt, as in the file
    const QString& code() const { return zellen[UeberweisungsListe::Code]; } // Purp/Cd
    const QString& zweck() const { return zellen[UeberweisungsListe::Verwendungszweck]; } // RmtInf/Ustrd (the first)
};

// A payment block (PmtInf): the originator data.
struct SepaZahlungsblock {
    QString paymentInfoId; // PmtInfId
    std::optional<QString> kontrollsumme; // CtrlSum
    std::optional<QString> kategorie; // PmtTpInf/CtgyPurp/Cd
    QString ausfuehrung; // ReqdExctnDt
    QString auftraggeber; // Dbtr/Nm
    QString iban; // DbtrAcct/Id/IBAN
    QString bic; // DbtrAgt/FinInstnId/BIC
    std::optional<QString> anzahl; // NbOfTxs
    qsizetype transaktionen = 0; // the CdtTrfTxInf it holds
};

// One credit-transfer message (CstmrCdtTrfInitn); a container may hold several.
struct SepaNachricht {
    std::optional<QString> ersteller; // GrpHdr/InitgPty/Nm
    QString anzahl; // GrpHdr/NbOfTxs
    std::optional<QString> kopfKontrollsumme; // GrpHdr/CtrlSum
    std::vector<SepaZahlungsblock> bloecke;
    std::vector<SepaTransaktion> transaktionen; // every CdtTrfTxInf of every block, in file order
    bool anzahlGelesen = false; // anzahl has been read (a stream learns it before the transactions, or too late)
    qint64 weitergegeben = 0; // the transactions handed to a SepaTransaktionsAbnehmer instead of kept
};

struct SepaDokument {
    SepaLayout layout = SepaLayout::Zeilen;
    std::vector<SepaNachricht> nachrichten; // every message of the file, in file order; never empty
};

// Parses the file in pieces: the common well-formed file by the program's own reader, anything else with
// libxml2 (SAX2, pushed in pieces), which decides wherever the two could differ. The declared encoding is honoured: decoded here,
// Windows-1252 by the program's own table, and a byte the encoding does not know refuses the file. A file
// declared (or taken as) UTF-8 whose bytes are no UTF-8 is read as Windows-1252, the way this program's own
// files were written. Every credit-transfer message of the file is read. A DOCTYPE is refused (nothing is
// ever loaded, no entity defined); values are the element texts, child elements' text included.
// Throws VeldraFehler naming the file: not well-formed (with line and column), incomplete, a DOCTYPE, an
// encoding that cannot be read or a byte it does not know, a container without its "HashAlgorithm" line,
// no credit-transfer message.
// The pieces the bytes are read in and handed to the checks and to libxml2.
inline constexpr qsizetype kSepaStueck = 64 * 1024;

// Who reads the XML: the program's own reader for the common well-formed file (UTF-8 or Windows-1252), which
// leaves everything else to libxml2 (the file is then read again from its start), or libxml2 alone. Both give
// the same result; the fuzz target holds them to it.
enum class SepaXmlLeser { Schnellweg, NurLibxml2 };

// stueck: the size of the pieces (whether a file is read and what is read from it do not depend on it; tests
// and the fuzz target vary it).
SepaDokument sepaDokumentLesen(QByteArrayView bytes, const QString& dateiName, qsizetype stueck = kSepaStueck,
                               SepaXmlLeser xmlLeser = SepaXmlLeser::Schnellweg);

// The same straight from the file, read in pieces and never held whole (veldra-cli): first the recognition
// test, which throws "<datei> ist keine Sepa-Datei"; an unreadable file throws its message too.
SepaDokument sepaDokumentAusDatei(const QString& pfad);

// Takes each transaction as soon as its element ends, in place of SepaNachricht::transaktionen (which then
// stays empty and SepaNachricht::weitergegeben counts them): a file of a million transactions is never held.
// Called from inside the XML reader, so nothing may be thrown: what goes wrong is kept and said afterwards.
class SepaTransaktionsAbnehmer {
public:
    virtual ~SepaTransaktionsAbnehmer() = default;
    // nachricht: the message as read so far (its header, its blocks up to the one holding tx); nr: its place in
    // the file, from 0.
    virtual void transaktion(std::size_t nr, const SepaNachricht& nachricht, SepaTransaktion& tx) noexcept = 0;
    // The reading starts again from the first byte, in another encoding: forget every transaction so far.
    virtual void vonVorn() noexcept = 0;
};

// sepaDokumentAusDatei with each transaction handed to abnehmer.
SepaDokument sepaDokumentAusDatei(const QString& pfad, SepaTransaktionsAbnehmer& abnehmer);

// " ist keine Sepa-Datei", after a file's name.
extern const QString kKeineSepaDatei;
