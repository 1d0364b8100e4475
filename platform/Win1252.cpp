/*
 * Converts between Windows-1252 bytes and UTF-16 text, one byte per code unit. Values below 0x80
 * and from 0xA0 to 0xFF map to themselves. The 32 positions from 0x80 to 0x9F go through k80bis9F:
 * decoding indexes it directly, and encoding searches it, so each table entry comes back as the
 * byte it came from.
 */
#include "platform/Win1252.h"

#include <array>

namespace {

// 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> k80bis9F
    = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char zeichenInWin1252(char16_t c) noexcept
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // A linear search of the 32 entries. A code unit the table does not hold becomes '?', and so
    // does each half of a surrogate pair.
    for (int i = 0; i < 32; ++i)
        if (k80bis9F[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

QString ausWin1252(QByteArrayView bytes)
{
    // One byte always gives one code unit, so the text is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* ziel = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        ziel[i] = (b >= 0x80 && b <= 0x9F) ? k80bis9F[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray inWin1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* ziel = bytes.data();
    const char16_t* quelle = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        ziel[i] = zeichenInWin1252(quelle[i]);
    return bytes;
}

bool nurAscii(QByteArrayView bytes) noexcept
{
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}
