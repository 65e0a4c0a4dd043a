#pragma once

#include <QColor>

#include <algorithm>

namespace tarvex::shell
{

// The colour with another alpha, kept within 0..255.
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

// A ratio held within 0..1, for animation phases.
inline double unit(double ratio)
{
    return std::clamp(ratio, 0.0, 1.0);
}

} // namespace tarvex::shell
