#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// SHA-256 through libcrypto, which uses the processor's SHA instructions: ten times Qt's own on a payment file of
// tens of megabytes, and the journal hashes every file it enters.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void hinzufuegen(QByteArrayView daten);
    // The digest as 64 lowercase hex digits; the object is used up.
    QByteArray hexErgebnis();

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_zustand;
};

// The SHA-256 of daten as 64 lowercase hex digits.
QByteArray sha256Hex(QByteArrayView daten);
