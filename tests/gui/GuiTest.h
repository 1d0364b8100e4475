#pragma once

#include "bankcodes/BLZTabellen.h"
#include "platform/Tabelle.h"

#include <QObject>
#include <QtGlobal>

// A child widget (or action) by its object name; a missing one ends the test at once with its name.
template <typename T>
T* w(const QObject& eltern, const char* name)
{
    T* kind = eltern.findChild<T*>(QString::fromLatin1(name));
    if (!kind)
        qFatal("Widget %s fehlt", name);
    return kind;
}

// A bank code directory of three records in VELDRA_BLZDB.bin of the folder: Commerzbank 37040044 twice (the
// first without a BIC, so that the BIC comes from the first that has one), DKB 12030000.
inline void kleineBLZDatenbank(const QString& ordner)
{
    Tabelle t(Tabellen::ClDataSetBLZ());
    const struct {
        int blz;
        const char* name;
        const char* bic;
        const char* pz;
    } banken[] = {{37040044, "Commerzbank", "", "13"},
                  {37040044, "Commerzbank Filiale", "COBADEFFXXX", "13"},
                  {12030000, "DKB", "BYLADEM1001", "09"}};
    for (const auto& b : banken) {
        t.einfuegen();
        t.setzeGanzzahl("BLZ", b.blz);
        t.setzeText("BezKurz", QString::fromUtf8(b.name));
        t.setzeText("BIC", QString::fromLatin1(b.bic));
        t.setzeText("PZKto", QString::fromLatin1(b.pz));
        t.post();
    }
    t.speichern(ordner + "/VELDRA_BLZDB.bin");
}
