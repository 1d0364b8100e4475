#pragma once

// QString form of KtoNrPruefen for the program's Qt code. Header-only, so Digitor itself needs no Qt.

#include "digitor/Digitor.h"

#include <QByteArray>
#include <QString>

namespace digitor {

// Characters outside Latin-1 become "?", which no account number, bank code or method code contains.
inline bool KtoNrPruefen(const QString& kontoNr, const QString& blz, const QString& pzMethode)
{
    const QByteArray konto = kontoNr.toLatin1();
    const QByteArray bank = blz.toLatin1();
    const QByteArray methode = pzMethode.toLatin1();
    return KtoNrPruefen(std::string_view(konto.constData(), static_cast<std::size_t>(konto.size())),
                        std::string_view(bank.constData(), static_cast<std::size_t>(bank.size())),
                        std::string_view(methode.constData(), static_cast<std::size_t>(methode.size())));
}

} // namespace digitor
