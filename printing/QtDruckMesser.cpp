/*
 * Turns layout fonts into Qt fonts sized so that ascent plus descent equals the cell height, and
 * measures text widths with them. QtSchrift combines grundSchrift's settings with zellAnteil's
 * ratio per family and weight. The measurer keeps one Metrik per name, height and weight, and
 * fills in each character's advance on its first use.
 */
#include "printing/QtDruckMesser.h"

#include <cmath>

namespace {

QFont grundSchrift(const DruckSchrift& schrift)
{
    QFont f(schrift.name);
    f.setBold(schrift.fett);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferMatch));
    return f;
}

// Ascent plus descent per pixel of size, per family and weight: measured once at a large size.
double zellAnteil(const DruckSchrift& schrift)
{
    // The key is family and weight only, because without hinting the ratio holds at every size.
    // The cache is function-static, so every caller shares it.
    static QHash<QString, double> anteile;
    const QString schluessel = schrift.name + (schrift.fett ? QStringLiteral("/fett") : QString());
    if (const auto it = anteile.constFind(schluessel); it != anteile.cend())
        return *it;
    QFont f = grundSchrift(schrift);
    f.setPixelSize(1000);
    const QFontMetricsF m(f);
    // A font that reports no ascent or descent falls back to a ratio of 1.
    const double anteil = m.ascent() + m.descent() > 0 ? (m.ascent() + m.descent()) / 1000.0 : 1.0;
    anteile.insert(schluessel, anteil);
    return anteil;
}

} // namespace

QFont QtSchrift(const DruckSchrift& schrift)
{
    QFont f = grundSchrift(schrift);
    // Example: a cell height of 40 tenths is 400 hundredths. With a ratio of 1.15, 400 / 1.15 =
    // 347.8, which rounds to pixel size 348.
    f.setPixelSize(std::max(1, int(std::lround(schrift.hoehe * kFeinJeZehntel / zellAnteil(schrift)))));
    return f;
}

// Characters below U+0300 (Latin, no combining marks) are set one after the other; their advances are kept.
struct QtDruckMesser::Metrik {
    // An advance of -1 means not measured yet.
    explicit Metrik(const QFont& f) : metrik(f) { vorschub.fill(-1); }
    QFontMetricsF metrik;
    std::array<double, 0x300> vorschub;
};

QtDruckMesser::QtDruckMesser() = default;
QtDruckMesser::~QtDruckMesser() = default;

QtDruckMesser::Metrik& QtDruckMesser::metrik(const DruckSchrift& schrift) const
{
    // Most calls in a row ask for the same font.
    if (m_letzteMetrik && schrift == m_letzte)
        return *m_letzteMetrik;
    // The height is part of the key because the Metrik's font has a fixed pixel size.
    // m_letzteMetrik stays valid as the hash grows, since the hash holds shared pointers and the
    // Metrik itself never moves.
    const QString schluessel = QStringLiteral("%1/%2/%3").arg(schrift.name).arg(schrift.hoehe).arg(schrift.fett);
    auto it = m_metriken.find(schluessel);
    if (it == m_metriken.end())
        it = m_metriken.insert(schluessel, std::make_shared<Metrik>(QtSchrift(schrift)));
    m_letzte = schrift;
    m_letzteMetrik = it->get();
    return *m_letzteMetrik;
}

double QtDruckMesser::breite(const QString& text, const DruckSchrift& schrift) const
{
    Metrik& m = metrik(schrift);
    double summe = 0;
    for (const QChar c : text) {
        // One character at or past U+0300 sends the whole text to Qt's own measuring instead of
        // the table.
        if (c.unicode() >= m.vorschub.size())
            return m.metrik.horizontalAdvance(text) / kFeinJeZehntel;
        double& v = m.vorschub[c.unicode()];
        if (v < 0)
            v = m.metrik.horizontalAdvance(c);
        summe += v;
    }
    return summe / kFeinJeZehntel;
}

double QtDruckMesser::oberlaenge(const DruckSchrift& schrift) const
{
    return metrik(schrift).metrik.ascent() / kFeinJeZehntel;
}
