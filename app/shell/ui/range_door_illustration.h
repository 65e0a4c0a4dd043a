#pragma once

#include "shell/ui/door_illustration.h"

#include <array>

namespace tarvex::shell
{

// The range door: five smaller targets side by side, each shot at its own
// irregular rhythm.
class RangeDoorIllustration : public DoorIllustration
{
public:
    static constexpr int kLanes = 5;
    static constexpr int kShotsPerLane = 11;
    using ShotTimes = std::array<std::array<double, kShotsPerLane>, kLanes>;

    RangeDoorIllustration(double phase, QColor accent);

    double phase() const { return m_phase; }
    QColor accent() const { return m_accent; }

    void paint(QPainter& painter, const QSizeF& size) const override;
    bool shouldRepaint(const DoorIllustration& previous) const override;

    // When each lane's shots fall, in seconds of the cycle; computed once.
    static const ShotTimes& shotTimes();
    static const QList<QPointF>& lanePositions(int lane);

private:
    double m_phase;
    QColor m_accent;
};

} // namespace tarvex::shell
