/*
 * Picks two whole-number weights for a window size and cuts widths by them: at 57 to 42, a width
 * of 990 gives the target 570.
 */
#include "solo/views/solo_body_split.h"

namespace tarvex::solo
{

int BodySplit::targetWidth(int width) const
{
    const int total = target + side;
    // Multiplied before dividing, because target / total alone truncates to 0 whenever side is
    // positive.
    return total > 0 ? width * target / total : width;
}

BodySplit bodySplitFor(QSizeF window)
{
    const bool landscape = window.width() > window.height();
    double share = landscape ? 0.65 : 0.58;
    if (window.width() < 600) {
        share = 0.5;
    } else if (window.width() < 800) {
        share = 0.55;
    }
    return { static_cast<int>(100.0 * share), static_cast<int>(100.0 * (1.0 - share)) };
}

} // namespace tarvex::solo
