/*
 * Derives a theme's colour roles from one seed by fixing hue and saturation per palette and
 * varying only the lightness. fromSeed() builds six palettes, then picks a light or dark tone for
 * each role; the shadow is black in both themes.
 */
#include "shell/ui/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

struct TonalPalette {
    double hue;
    double saturation;

    QColor tone(int t) const
    {
        // Whole 8-bit channels, as the colours are also written into style sheets.
        return QColor(QColor::fromHslF(float(hue), float(saturation), float(t / 100.0)).rgb());
    }
};

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor& seed, bool dark)
{
    const QColor hsl = seed.toHsl();
    // A grey seed has no hue and Qt reports -1; it becomes 0, and the zero saturation leaves the
    // seed-based palettes grey.
    const double hue = std::max(0.0, double(hsl.hslHueF()));
    const double saturation = std::clamp(double(hsl.hslSaturationF()), 0.0, 1.0);
    const TonalPalette primary { hue, std::min(saturation, 1.0) };
    const TonalPalette secondary { hue, saturation * 0.22 };
    // Shifts the hue by 60 degrees and wraps at 1: 0.9 becomes 1.067 and then 0.067.
    const TonalPalette tertiary { std::fmod(hue + 60.0 / 360.0, 1.0), saturation * 0.35 };
    const TonalPalette neutral { hue, saturation * 0.06 };
    const TonalPalette neutralVariant { hue, saturation * 0.14 };
    // Fixed hue and saturation, so errors look alike whatever the seed.
    const TonalPalette errorTones { 25.0 / 360.0, 0.75 };

    ColorScheme s;
    s.dark = dark;
    // Tones are lightness percentages: primary takes 40 in light and 80 in dark, while onPrimary
    // takes 100 and 20.
    const auto pick = [dark](const TonalPalette& p, int lightTone, int darkTone) {
        return p.tone(dark ? darkTone : lightTone);
    };
    s.primary = pick(primary, 40, 80);
    s.onPrimary = pick(primary, 100, 20);
    s.primaryContainer = pick(primary, 90, 30);
    s.onPrimaryContainer = pick(primary, 10, 90);
    s.secondary = pick(secondary, 40, 80);
    s.onSecondary = pick(secondary, 100, 20);
    s.secondaryContainer = pick(secondary, 90, 30);
    s.onSecondaryContainer = pick(secondary, 10, 90);
    s.tertiary = pick(tertiary, 40, 80);
    s.onTertiary = pick(tertiary, 100, 20);
    s.error = pick(errorTones, 40, 80);
    s.onError = pick(errorTones, 100, 20);
    s.surface = pick(neutral, 98, 6);
    s.onSurface = pick(neutral, 10, 90);
    s.surfaceVariant = pick(neutralVariant, 90, 30);
    s.onSurfaceVariant = pick(neutralVariant, 30, 80);
    s.outline = pick(neutralVariant, 50, 60);
    s.outlineVariant = pick(neutralVariant, 80, 30);
    s.shadow = QColor(0, 0, 0);
    return s;
}

} // namespace tarvex::shell
