#pragma once

#include "shell/ui/door_illustration.h"

#include <optional>

namespace tarvex::shell
{

// The athlete door: one large target taking ten shots in a 14-second cycle.
// For the launch sequence it can grow to the centre, show an impact there
// and zoom into the hole until the canvas is black.
class AthleteDoorIllustration : public DoorIllustration
{
public:
    struct Inputs {
        double phase = 0.0;
        QColor accent;
        std::optional<QColor> background;
        double grow = 0.0;
        double impact = -1.0;
        double reveal = 0.0;
    };

    explicit AthleteDoorIllustration(Inputs inputs);
    AthleteDoorIllustration(double phase, QColor accent);

    const Inputs& inputs() const { return m_in; }

    void paint(QPainter& painter, const QSizeF& size) const override;
    bool shouldRepaint(const DoorIllustration& previous) const override;

    // Shot positions on the aiming disk, in disk radii from its centre.
    static const QList<QPointF>& shotPositions();

private:
    Inputs m_in;
};

} // namespace tarvex::shell
