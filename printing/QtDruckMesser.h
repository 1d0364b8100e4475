#pragma once

#include "printing/DruckDokument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <array>

#include <memory>

// Painting works in hundredths of a millimetre, ten to the layout's unit: Qt's whole-pixel font sizes then
// hit a cell height to within a fraction of a percent.
inline constexpr int kFeinJeZehntel = 10;

// The Qt font for a layout font: the named family (fontconfig maps "Arial" and "Courier New" to their
// metric-compatible fonts), its pixel size in hundredths of a millimetre chosen so that ascent plus descent
// come out as the cell height. No hinting: widths then grow in proportion to the size, on screen as in a PDF.
// No kerning: a text of Latin letters is then exactly as wide as its characters added up, which lets
// QtDruckMesser sum widths from a table instead of shaping every cell of a large table twice.
QFont QtSchrift(const DruckSchrift& schrift);

// Measures with the fonts the painter uses.
class QtDruckMesser : public DruckMesser {
public:
    QtDruckMesser();
    ~QtDruckMesser() override;
    double breite(const QString& text, const DruckSchrift& schrift) const override;
    double oberlaenge(const DruckSchrift& schrift) const override;

private:
    struct Metrik;
    Metrik& metrik(const DruckSchrift& schrift) const;
    mutable DruckSchrift m_letzte;
    mutable Metrik* m_letzteMetrik = nullptr;
    mutable QHash<QString, std::shared_ptr<Metrik>> m_metriken;
};
