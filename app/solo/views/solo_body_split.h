#pragma once

#include <QSizeF>

namespace tarvex::solo
{

// How the solo screen's body shares its width between the target pane (left) and the side column
// (right): whole-number weights.
struct BodySplit {
    int target = 65;
    int side = 35;

    // The target pane's part of a width.
    int targetWidth(int width) const;

    bool operator==(const BodySplit&) const = default;
};

// The target's share d is 0.5 below 600 wide, 0.55 below 800, else 0.65 in landscape and 0.58
// upright; the weights are the whole parts of 100 d and 100 (1 - d) in double precision, so that
// 0.58 gives 57 and 42.
BodySplit bodySplitFor(QSizeF window);

} // namespace tarvex::solo
