#pragma once

#include "training/shot.h"

#include <QColor>
#include <QList>

#include <optional>

namespace tarvex::target
{

// What the 10 m overlay faces draw besides face and shots: ring visibility,
// the group target, the opponent's last shots and one marker colour.
struct TenMetreOverlayOptions {
    bool showRings = true;
    // Only its presence counts: with it, the threshold circle follows the group.
    std::optional<double> groupSize {};
    // Without it there is no group target at all.
    std::optional<double> thresholdDiameter {};
    // The threshold circle's centre while the group is empty.
    std::optional<double> centreX {};
    std::optional<double> centreY {};
    // Absent: the painter's own shots form the group.
    std::optional<QList<training::Shot>> groupShots {};
    std::optional<QList<training::Shot>> opponentShots {};
    // Pulse of the newest opponent shot, 0 to 1.
    double opponentEmphasis = 1.0;
    std::optional<QColor> markerColour {};

    bool operator==(const TenMetreOverlayOptions& other) const = default;
};

} // namespace tarvex::target
