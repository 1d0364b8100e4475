#pragma once

#include <cstdint>

extern "C" std::uint8_t KtoNrPruef(const unsigned char* kontoNr, const unsigned char* blz,
                                   const unsigned char* pzMethode);
