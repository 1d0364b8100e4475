#pragma once

// Hand-worked cases for the check methods: each row names the rule's branch and the arithmetic behind the
// expected verdict, so a failing row points at the branch.

#include "digitor/Digitor.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

struct Fall {
    const char* methode;
    const char* konto;
    bool gueltig;
    const char* warum;
};

struct FallMitBlz {
    const char* methode;
    const char* konto;
    const char* blz;
    bool gueltig;
    const char* warum;
};

inline void PruefeFaelle(std::span<const Fall> faelle)
{
    for (const Fall& f : faelle)
        EXPECT_EQ(digitor::KtoNrPruefen(f.konto, "", f.methode), f.gueltig)
            << "method " << f.methode << ", account " << f.konto << ": " << f.warum;
}

inline void PruefeFaelle(std::span<const FallMitBlz> faelle)
{
    for (const FallMitBlz& f : faelle)
        EXPECT_EQ(digitor::KtoNrPruefen(f.konto, f.blz, f.methode), f.gueltig)
            << "method " << f.methode << ", account " << f.konto << ", bank code \"" << f.blz << "\": " << f.warum;
}
