/*
 * Wraps an OpenSSL digest context for SHA-256. The constructor sets the context up, hinzufuegen
 * feeds it bytes any number of times, and hexErgebnis finishes it once and returns the digest in
 * hex. A failing library call throws VeldraFehler through versagt.
 */
#include "platform/Pruefsumme.h"

#include "platform/VeldraFehler.h"

#include <openssl/evp.h>

struct Sha256::Zustand {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Zustand() { EVP_MD_CTX_free(ctx); }
};

namespace {

[[noreturn]] void versagt()
{
    // Only a broken installation of the library gets here.
    throw VeldraFehler(QStringLiteral("Die Prüfsumme (SHA-256) kann nicht berechnet werden."));
}

} // namespace

Sha256::Sha256() : m_zustand(std::make_unique<Zustand>())
{
    // EVP_MD_CTX_new can return null; that is caught here before the context is used.
    if (!m_zustand->ctx || EVP_DigestInit_ex(m_zustand->ctx, EVP_sha256(), nullptr) != 1)
        versagt();
}

Sha256::~Sha256() = default;

void Sha256::hinzufuegen(QByteArrayView daten)
{
    // Empty input is skipped without calling into the library.
    if (!daten.isEmpty() && EVP_DigestUpdate(m_zustand->ctx, daten.data(), std::size_t(daten.size())) != 1)
        versagt();
}

QByteArray Sha256::hexErgebnis()
{
    unsigned char wert[EVP_MAX_MD_SIZE];
    unsigned int laenge = 0;
    if (EVP_DigestFinal_ex(m_zustand->ctx, wert, &laenge) != 1)
        versagt();
    // SHA-256 gives 32 bytes, which toHex turns into 64 lowercase hex digits.
    return QByteArray(reinterpret_cast<const char*>(wert), int(laenge)).toHex();
}

QByteArray sha256Hex(QByteArrayView daten)
{
    Sha256 h;
    h.hinzufuegen(daten);
    return h.hexErgebnis();
}
