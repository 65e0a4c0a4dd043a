#pragma once

#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::biometrics
{

// The opponent's last two shots of the series over the shooter's own face in the shadow modes,
// landing where the face draws shots.
class OpponentShotMarksPainter
{
public:
    OpponentShotMarksPainter(training::EventType event, QList<training::Shot> shots, double pulse);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const OpponentShotMarksPainter& previous) const;

private:
    training::EventType m_event;
    QList<training::Shot> m_shots;
    double m_pulse;
};

} // namespace tarvex::biometrics
