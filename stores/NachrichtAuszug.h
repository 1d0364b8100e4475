#pragma once

#include "platform/Betrag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the journal of SEPA files takes from a credit-transfer message as it was written: the message's ID,
// format, execution date, originator, count and control sum, and for every transfer a key of what the bank
// pays out: the creditor's IBAN, the amount to the cent and the remittance text, each exactly as the file
// carries it. Read from the message itself rather than from the list, so that it says what the file says.
struct NachrichtAuszug {
    struct Ueberweisung {
        std::uint64_t schluessel = 0;
        Betrag betrag;
        qsizetype nameAnfang = 0; // the creditor's name within text
        qsizetype nameLaenge = 0;
    };

    QByteArray text; // the message (shared, not copied): the names are read from it when asked for
    QString format; // "pain.001.002.03" or "pain.001.001.09", from the namespace
    QString msgId;
    QString ausfuehrung; // dd.MM.yyyy
    QString auftraggeber;
    QString auftraggeberIban;
    int anzahl = 0; // NbOfTxs as the file states it (else the transfers found)
    Betrag summe; // CtrlSum as the file states it (else the sum of the amounts found)
    std::vector<Ueberweisung> ueberweisungen; // in the order of the file: transfer r at r - 1

    // The creditor's name of transfer r (from 1), as the file carries it.
    QString name(int r) const;
    // The keys in ascending order: equal lists of transfers give equal sequences, whatever their order.
    // Sorted when first asked for and kept: the guard's fingerprint and the journal's entry take the same.
    const std::vector<std::uint64_t>& sortierteSchluessel() const;

private:
    mutable std::optional<std::vector<std::uint64_t>> m_sortiert;
};

// Reads a message written by this program (both formats, any layout of the lines). A text that holds no
// transfer gives an extract without transfers. gelesen, when given, hears every few megabytes how far the reading
// has come (a byte offset, rising): what the reader still needs of the bytes before it lies within the transfer
// being read, and the header, which it may read once more at the end.
NachrichtAuszug nachrichtAuszugLesen(const QByteArray& text, const std::function<void(qsizetype bis)>& gelesen = {});

// The key of one transfer: SipHash-2-4 under a fixed key over IBAN, amount in cents and remittance text.
// Stored in the journal, so it must never change.
std::uint64_t ueberweisungsSchluessel(QByteArrayView iban, std::int64_t cent, QByteArrayView verwendungszweck);

// The fingerprint of a list of transfers: SHA-256 (hex) over the sorted keys. The same for the same
// transfers in any order; different when one payee, amount or text differs.
QByteArray fingerabdruck(const std::vector<std::uint64_t>& sortierteSchluessel);

// SipHash-2-4 (Aumasson and Bernstein), 64-bit result.
std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, QByteArrayView daten);
