#pragma once

#include <QByteArrayView>
#include <QMarginsF>

// How the XML view goes on paper: its own text, font and tab width; XML highlighting only for a document that
// starts with an XML declaration.
struct XmlDruckEinstellungen {
    bool hervorheben = false;
    bool zeilennummern = false; // "Zeilennummern drucken"
    bool umbruch = true; // "Zeilenumbruch"

    bool operator==(const XmlDruckEinstellungen&) const = default;
};

// Highlighting when the first line of the text, upper-cased, holds "<?XML VERSION=".
XmlDruckEinstellungen xmlDruckEinstellungenFuer(QByteArrayView text, bool zeilennummern, bool umbruch);

// Page margins in millimetres: left, top, right, bottom.
inline constexpr QMarginsF kXmlDruckRaender{25, 25, 15, 25};
