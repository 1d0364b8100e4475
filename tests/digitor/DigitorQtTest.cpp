// The QString form of the caller header.

#include "digitor/DigitorQt.h"

#include <gtest/gtest.h>

TEST(DigitorQt, QStringArgumente)
{
    EXPECT_TRUE(digitor::KtoNrPruefen(QStringLiteral("9290701"), QString(), QStringLiteral("00")));
    EXPECT_FALSE(digitor::KtoNrPruefen(QStringLiteral("9290702"), QString(), QStringLiteral("00")));
    EXPECT_TRUE(digitor::KtoNrPruefen(QStringLiteral("43001500"), QStringLiteral("13051172"), QStringLiteral("52")));
    // Characters outside Latin-1 are no digits and no code letters.
    EXPECT_FALSE(digitor::KtoNrPruefen(QStringLiteral("929070\u0661"), QString(), QStringLiteral("00")));
    EXPECT_FALSE(digitor::KtoNrPruefen(QStringLiteral("9290701"), QString(), QStringLiteral("\uFF10\uFF10")));
}
