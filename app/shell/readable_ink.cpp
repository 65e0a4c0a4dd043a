#include "shell/readable_ink.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

double faceLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The ink itself when it reads at wanted : 1 on face, else the least mix of it toward white (on a
// dark face) or black (on a light one) that does.
QColor inkReadingAt(const QColor& ink, const QColor& face, double wanted)
{
    const QColor shown = shownFace(ink, face);
    const QColor toward = faceLuminance(face) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 0; step <= 20; ++step) {
        const QColor mixed = shownFace(
            QColor::fromRgbF(toward.redF(), toward.greenF(), toward.blueF(), step / 20.0F), shown);
        if (contrastRatio(mixed, face) >= wanted) {
            return mixed;
        }
    }
    return toward;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = faceLuminance(a);
    const double lb = faceLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor shownFace(const QColor& fill, const QColor& behind)
{
    const QColor top = fill.toRgb();
    const QColor under = behind.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [alpha](double over, double below) { return over * alpha + below * (1.0 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), under.redF())),
        static_cast<float>(mix(top.greenF(), under.greenF())),
        static_cast<float>(mix(top.blueF(), under.blueF())));
}

QColor readableInkOn(const QColor& ink, const QColor& face)
{
    // A little over 4.5 : 1: a small glyph's smoothed edges read lighter than its colour.
    return inkReadingAt(ink, face, 5.0);
}

QColor readableInkOn(const QColor& ink, const QColor& face, const QFont& font)
{
    const int pixels = QFontInfo(font).pixelSize();
    const bool large = pixels >= 24 || (font.weight() >= QFont::Bold && pixels >= 19);
    // The same margin over 3 : 1 as over 4.5 : 1 for a small text.
    return large ? inkReadingAt(ink, face, 3.3) : readableInkOn(ink, face);
}

} // namespace tarvex::shell
