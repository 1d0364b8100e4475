#pragma once

#include "printing/DruckDokument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <memory>

// Painting works in hundredths of a millimetre, ten to the layout's unit: Qt's whole-pixel font sizes then
// hit a cell height to within a fraction of a percent.
inline constexpr int kFeinJeZehntel = 10;

// The Qt font for a layout font: the named family (fontconfig maps "Arial" and "Courier New" to their
// metric-compatible fonts), its pixel size in hundredths of a millimetre chosen so that ascent plus descent
// come out as the cell height. No hinting: widths then grow in proportion to the size, on screen as in a PDF.
QFont QtSchrift(const DruckSchrift& schrift);

// Measures with the fonts the painter uses.
class QtDruckMesser : public DruckMesser {
public:
    double breite(const QString& text, const DruckSchrift& schrift) const override;
    double oberlaenge(const DruckSchrift& schrift) const override;

private:
    const QFontMetricsF& metrik(const DruckSchrift& schrift) const;
    mutable DruckSchrift m_letzte;
    mutable const QFontMetricsF* m_letzteMetrik = nullptr;
    mutable QHash<QString, std::shared_ptr<QFontMetricsF>> m_metriken;
};
