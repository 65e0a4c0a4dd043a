#pragma once

#include "target/ui/faces/target_painter.h"

namespace tarvex::target
{

// The placeholder of a lane without a 10 m event: the air pistol face on the
// left half, the air rifle face at twice its size on the right, no shots.
class SplitTargetFacePainter final : public TargetPainter
{
public:
    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;
};

} // namespace tarvex::target
