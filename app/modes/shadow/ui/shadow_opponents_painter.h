#pragma once

#include "target/ui/faces/target_painter.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::shadow
{

// The opponent's last two shots over the face, at the face's own scale: numbered blue discs, the
// newest swelling and brightening with the pulse (0 to 1). Nothing for an empty list.
class ShadowOpponentsPainter final : public target::TargetPainter
{
public:
    ShadowOpponentsPainter(training::EventType event, QList<training::Shot> shots, double pulse);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const target::TargetPainter& previous) const override;

    training::EventType event() const { return m_event; }
    const QList<training::Shot>& shots() const { return m_shots; }
    double pulse() const { return m_pulse; }

private:
    training::EventType m_event;
    QList<training::Shot> m_shots;
    double m_pulse;
};

} // namespace tarvex::shadow
