#pragma once

#include <emmintrin.h>

// The first byte from p on that is not XML white space (blank, tab, line feed, carriage return), or ende if
// there is none. Sixteen bytes at a time: most of a SEPA message between its tags is indentation.
inline const char* leerraumUeberspringen(const char* p, const char* ende)
{
    const __m128i leer = _mm_set1_epi8(' '), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                  tab = _mm_set1_epi8('\t');
    while (ende - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, leer), _mm_cmpeq_epi8(b, lf)),
                                        _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, tab)));
        const int anders = ~_mm_movemask_epi8(ws) & 0xFFFF;
        if (anders)
            return p + __builtin_ctz(unsigned(anders));
        p += 16;
    }
    while (p < ende && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    return p;
}
