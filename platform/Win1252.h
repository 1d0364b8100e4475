#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, exactly: the five bytes the code page leaves undefined map to the C1 controls of the same
// number, so every byte survives a round trip.
QString ausWin1252(QByteArrayView bytes);

// One UTF-16 code unit in Windows-1252; "?" outside the code page.
char zeichenInWin1252(char16_t c) noexcept;

// Characters outside the code page become "?".
QByteArray inWin1252(QStringView text);

// True when every byte is below 128 (then the bytes are also their own UTF-8).
bool nurAscii(QByteArrayView bytes) noexcept;
