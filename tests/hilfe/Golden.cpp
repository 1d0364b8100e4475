/*
 * Compares produced bytes with a stored golden file, or rewrites that file when VELDRA_GOLDEN_NEU
 * is set.
 */
#include "tests/hilfe/Golden.h"

#include "platform/TextDatei.h"

#include <gtest/gtest.h>

namespace testhilfe {

void vergleicheMitGolden(const QByteArray& ist, const QString& ordner, const QString& name)
{
    const QString pfad = ordner + u'/' + name;
    if (qEnvironmentVariableIsSet("VELDRA_GOLDEN_NEU")) {
        dateiSchreiben(pfad, ist);
        // The rewrite still fails the test, so a regenerated file is not accepted unnoticed.
        ADD_FAILURE() << name.toStdString() << " neu geschrieben – Änderung lesen";
        return;
    }
    EXPECT_EQ(ist.toStdString(), dateiLesen(pfad).toStdString()) << name.toStdString();
}

} // namespace testhilfe
