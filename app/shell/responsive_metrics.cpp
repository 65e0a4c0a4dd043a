/*
 * Derives paddings, font sizes and control sizes from a window size. The constructor stores the
 * size, and the form factor is worked out from it again on each query. A named size such as
 * cardPadding hands its rule to resolve(), which picks the large, desktop, landscape or standard
 * case in that order and keeps the result within that case's bounds. scaleByWidth and
 * scaleByHeight take their fraction and bounds from the caller and ignore the form factor.
 */
#include "shell/responsive_metrics.h"

#include <cmath>

namespace tarvex::shell
{

namespace
{

// Unlike std::clamp this tolerates NaN (it passes through unchanged).
double keepBetween(double value, double min, double max)
{
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

// One getter's fractions and bounds per form factor.
struct Tier {
    double fraction;
    double min;
    double max;
};
// How one size is derived. fromHeight picks the side that the fractions multiply; landscapeValue
// is a finished size, not a fraction, and applies only to landscape windows that are neither large
// nor desktop.
struct Rule {
    bool fromHeight;
    Tier large;
    Tier desktop;
    double landscapeValue;
    Tier standard;
};
constexpr bool byHeight = true;
constexpr bool byWidth = false;

// For example, a 3840x2160 window gives 2160 * 0.022 = 47.52, a 1920x1080 one 1080 * 0.018 =
// 19.44, a 1280x720 one the fixed 16, and an 800x1200 one 1200 * 0.015 = 18.
constexpr Rule cardPaddingRule { byHeight, { 0.022, 32, 56 }, { 0.018, 18, 32 }, 16, { 0.015, 12, 22 } };
constexpr Rule bodyFontSizeRule { byWidth, { 0.013, 36, 52 }, { 0.010, 18, 28 }, 16, { 0.030, 14, 20 } };
constexpr Rule titleFontSizeRule { byWidth, { 0.018, 44, 72 }, { 0.013, 24, 36 }, 20, { 0.040, 16, 26 } };
constexpr Rule squareSizeRule { byWidth, { 0.010, 24, 48 }, { 0.008, 14, 28 }, 10, { 0.025, 6, 16 } };
constexpr Rule iconSizeRule { byWidth, { 0.015, 40, 56 }, { 0.014, 24, 36 }, 20, { 0.035, 16, 28 } };
constexpr Rule captionFontSizeRule { byWidth, { 0.007, 20, 32 }, { 0.006, 12, 18 }, 10, { 0.015, 9, 14 } };
constexpr Rule largeIconSizeRule { byWidth, { 0.020, 52, 80 }, { 0.020, 32, 48 }, 26, { 0.045, 20, 36 } };
constexpr Rule spacingRule { byHeight, { 0.012, 16, 28 }, { 0.008, 8, 16 }, 8, { 0.006, 4, 12 } };
constexpr Rule pagePaddingRule { byHeight, { 0.050, 64, 128 }, { 0.035, 36, 64 }, 30, { 0.025, 24, 44 } };
constexpr Rule headlineSizeRule { byHeight, { 0.035, 48, 80 }, { 0.025, 24, 44 }, 22, { 0.020, 16, 30 } };
constexpr Rule displaySizeRule { byWidth, { 0.022, 56, 96 }, { 0.016, 28, 42 }, 24, { 0.045, 20, 32 } };
constexpr Rule titleSizeRule { byWidth, { 0.010, 28, 40 }, { 0.008, 16, 24 }, 14, { 0.025, 12, 18 } };
constexpr Rule labelSizeRule { byWidth, { 0.009, 24, 36 }, { 0.007, 14, 22 }, 12, { 0.020, 10, 16 } };
constexpr Rule spacingSizeRule { byWidth, { 0.003, 6, 12 }, { 0.002, 3, 8 }, 2, { 0.006, 1, 5 } };
constexpr Rule buttonHeightRule { byHeight, { 0.060, 80, 128 }, { 0.050, 48, 72 }, 42, { 0.045, 32, 52 } };
constexpr Rule buttonWidthRule { byWidth, { 0.100, 240, 400 }, { 0.100, 160, 260 }, 120, { 0.200, 90, 180 } };

} // namespace

// A square window does not count as landscape, so it takes the fraction of the standard tier.
ResponsiveMetrics::ResponsiveMetrics(QSizeF windowSize)
    : size(windowSize)
    , isLandscape(windowSize.width() > windowSize.height())
    , width(windowSize.width())
    , height(windowSize.height())
{
}

double ResponsiveMetrics::shortestSide() const
{
    const double w = std::abs(width);
    const double h = std::abs(height);
    // A NaN side wins so that every later comparison stays false.
    if (std::isnan(w) || std::isnan(h)) {
        return std::nan("");
    }
    // Both sides are magnitudes here, whereas the width tests below use the signed width.
    return std::min(w, h);
}

bool ResponsiveMetrics::isLargeDisplay() const
{
    // Either test is enough: 2560x1080 is large by its width, and 1440x2560 by its shortest side
    // although it is narrower than a desktop display.
    return width >= 2560 || shortestSide() >= 1440;
}

bool ResponsiveMetrics::isDesktopDisplay() const
{
    // The last test matters for a window such as 2000x1500, which has a desktop width but is large
    // by its shortest side. An upright 1080x1920 window is neither.
    return width >= 1920 && width < 2560 && !isLargeDisplay();
}

bool ResponsiveMetrics::isMediumWidth() const
{
    const double side = shortestSide();
    // Independent of the other classes: a 1920x1080 window is a desktop display and also of medium
    // width, since its shortest side is 1080.
    return side >= 600 && side < 1200;
}

// The factor moves in steps: at a height of 1080, a width of 1919 gives 0.9 and 1920 gives 1.3.
double ResponsiveMetrics::scaleFactor() const
{
    if (isLargeDisplay()) {
        return 2.5;
    }
    if (isDesktopDisplay()) {
        return 1.3;
    }
    return 0.9;
}

double ResponsiveMetrics::scaleByWidth(double fraction, double min, double max) const
{
    return keepBetween(width * fraction, min, max);
}

double ResponsiveMetrics::scaleByHeight(double fraction, double min, double max) const
{
    return keepBetween(height * fraction, min, max);
}

namespace
{

double resolve(const ResponsiveMetrics& m, const Rule& rule)
{
    const double base = rule.fromHeight ? m.height : m.width;
    if (m.isLargeDisplay()) {
        return keepBetween(base * rule.large.fraction, rule.large.min, rule.large.max);
    }
    if (m.isDesktopDisplay()) {
        return keepBetween(base * rule.desktop.fraction, rule.desktop.min, rule.desktop.max);
    }
    // The landscape value passes through the standard bounds too; those in the table above all lie
    // inside them, so they come out unchanged.
    const double value = m.isLandscape ? rule.landscapeValue : base * rule.standard.fraction;
    return keepBetween(value, rule.standard.min, rule.standard.max);
}

} // namespace

double ResponsiveMetrics::cardPadding() const
{
    return resolve(*this, cardPaddingRule);
}
double ResponsiveMetrics::bodyFontSize() const
{
    return resolve(*this, bodyFontSizeRule);
}
double ResponsiveMetrics::titleFontSize() const
{
    return resolve(*this, titleFontSizeRule);
}
double ResponsiveMetrics::squareSize() const
{
    return resolve(*this, squareSizeRule);
}
double ResponsiveMetrics::iconSize() const
{
    return resolve(*this, iconSizeRule);
}
double ResponsiveMetrics::captionFontSize() const
{
    return resolve(*this, captionFontSizeRule);
}
double ResponsiveMetrics::largeIconSize() const
{
    return resolve(*this, largeIconSizeRule);
}
double ResponsiveMetrics::spacing() const
{
    return resolve(*this, spacingRule);
}
double ResponsiveMetrics::pagePadding() const
{
    return resolve(*this, pagePaddingRule);
}
double ResponsiveMetrics::headlineSize() const
{
    return resolve(*this, headlineSizeRule);
}
double ResponsiveMetrics::displaySize() const
{
    return resolve(*this, displaySizeRule);
}
double ResponsiveMetrics::titleSize() const
{
    return resolve(*this, titleSizeRule);
}
double ResponsiveMetrics::labelSize() const
{
    return resolve(*this, labelSizeRule);
}
double ResponsiveMetrics::spacingSize() const
{
    return resolve(*this, spacingSizeRule);
}
// At 3840x2160 the share is 2160 * 0.060 = 129.6, which the upper bound brings down to 128.
double ResponsiveMetrics::buttonHeight() const
{
    return resolve(*this, buttonHeightRule);
}
// An upright 800x1280 window gives 800 * 0.200 = 160, inside the bounds of 90 and 180.
double ResponsiveMetrics::buttonWidth() const
{
    return resolve(*this, buttonWidthRule);
}

} // namespace tarvex::shell
