#include "digitor/KtoNrPruef.h"

extern "C" __attribute__((visibility("default"))) std::uint8_t KtoNrPruef(const unsigned char*, const unsigned char*,
                                                                       const unsigned char*)
{
    return 0;
}
