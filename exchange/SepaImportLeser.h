#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading a SEPA credit-transfer file (pain.001) into plain values, before anything on screen is touched.

// The three layouts the import tells apart by the file's lines. They are read alike (by element path);
// the layout still decides a few outcomes: see sepaUebernehmen.
enum class SepaLayout { Zeilen, EineZeile, Container };

// The recognition test: the upper-cased first line contains "<?XML VERSION=".
bool istSepaDatei(QByteArrayView bytes);

// Exactly one line (a final line break makes a second, empty one): single-line; "CONTAINER" in one of the
// first five lines: container; otherwise one element per line.
SepaLayout sepaLayout(QByteArrayView bytes);

struct SepaTransaktion {
    // Element texts as they stand; an element that is missing gives an empty text.
    QString betrag; // Amt/InstdAmt
    QString bic;    // CdtrAgt/FinInstnId/BIC
    QString name;   // Cdtr/Nm
    QString iban;   // CdtrAcct/Id/IBAN
    QString code;   // Purp/Cd
    QString zweck;  // RmtInf/Ustrd (the first, should there be several)
};

struct SepaDokument {
    SepaLayout layout = SepaLayout::Zeilen;
    std::optional<QString> ersteller; // GrpHdr/InitgPty/Nm
    QString anzahl;                   // GrpHdr/NbOfTxs
    std::optional<QString> kopfKontrollsumme; // GrpHdr/CtrlSum

    int zahlungsbloecke = 0;          // PmtInf elements
    // Control sums of the payment blocks; complete only when every block carries one.
    QStringList blockKontrollsummen;
    bool jederBlockMitSumme = true;

    // The originator fields: those of the last payment block, empty where it lacks the element.
    QString paymentInfoId;            // PmtInf/PmtInfId
    std::optional<QString> kategorie; // PmtInf/PmtTpInf/CtgyPurp/Cd
    QString ausfuehrung;              // PmtInf/ReqdExctnDt
    QString auftraggeber;             // PmtInf/Dbtr/Nm
    QString iban;                     // PmtInf/DbtrAcct/Id/IBAN
    QString bic;                      // PmtInf/DbtrAgt/FinInstnId/BIC

    std::vector<SepaTransaktion> transaktionen; // every CdtTrfTxInf of every block, in file order
};

// Parses the file with an XML reader that honours the declared encoding; a file declared (or taken as)
// UTF-8 whose bytes are no UTF-8 is read as Windows-1252, the way this program's own files were written.
// Only the first credit-transfer message counts (a container may hold more).
// Throws VeldraFehler naming the file: not well-formed (with line and column), no credit-transfer message.
// schnell: try the quick reader first (the full reader decides whatever it does not take on); tests compare.
SepaDokument sepaDokumentLesen(QByteArrayView bytes, const QString& dateiName, bool schnell = true);
