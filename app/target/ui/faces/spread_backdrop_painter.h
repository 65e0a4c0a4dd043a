#pragma once

#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/target_painter.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::target
{

// The spread challenge is drawn on the 10 m faces' scales: the air rifle's
// for the air rifle, the air pistol's for every other event.
TargetFace spreadFace(training::EventType event);
double spreadScale(training::EventType event, double viewWidth, double zoom);

// The lower layer of the spread view: an ivory face with the black aiming
// mark alone (no ring lines) and the numbered shots, the last one green.
class SpreadBackdropPainter final : public TargetPainter
{
public:
    SpreadBackdropPainter(training::EventType event, QList<training::Shot> shots, double zoom,
        int shotNumberOffset = 0, bool paperTint = true);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

private:
    training::EventType m_event;
    QList<training::Shot> m_shots;
    double m_zoom;
    int m_shotNumberOffset;
    bool m_paperTint;
};

} // namespace tarvex::target
