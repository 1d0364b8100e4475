/*
 * Scans only up to the first line feed or carriage return, so a declaration on a later line gives
 * no highlighting. The two print choices pass through unchanged.
 */
#include "printing/XmlDruck.h"

#include <QByteArray>

XmlDruckEinstellungen xmlDruckEinstellungenFuer(QByteArrayView text, bool zeilennummern, bool umbruch)
{
    qsizetype ende = 0;
    while (ende < text.size() && text[ende] != '\n' && text[ende] != '\r')
        ++ende;
    const bool xml = text.first(ende).toByteArray().toUpper().contains("<?XML VERSION=");
    return {xml, zeilennummern, umbruch};
}
