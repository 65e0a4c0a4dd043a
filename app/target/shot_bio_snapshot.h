#pragma once

#include <QList>

#include <optional>

namespace tarvex::target
{

// The headband readings around one shot ("bioShot"): the values at the shot
// and the curves leading up to it, on a 0 to 100 scale.
struct ShotBioSnapshot {
    int shot = 0;
    std::optional<int> focusAtShot {};
    std::optional<int> blinkMsBefore {};
    std::optional<int> bpmAtShot {};
    std::optional<bool> emgOk {};
    QList<int> focusCurve;
    std::optional<QList<int>> heartCurve {};
    std::optional<QList<double>> triggerCurve {};

    bool operator==(const ShotBioSnapshot& other) const = default;
};

} // namespace tarvex::target
