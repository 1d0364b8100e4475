#pragma once

#include <QByteArray>
#include <QString>

namespace testhilfe {

// Golden files are compared whole, byte for byte. VELDRA_GOLDEN_NEU=1 writes them anew, and the test fails,
// so that a regeneration never passes unread.
void vergleicheMitGolden(const QByteArray& ist, const QString& ordner, const QString& name);

} // namespace testhilfe
