#pragma once

#include "shell/ui/cubic.h"

#include <QObject>

namespace tarvex::shell
{

class AnimationClock;
class FrameTicker;

// A value that eases to each new target over a fixed duration, starting from
// wherever it is (hover scales, fades).
class AnimatedValue : public QObject
{
    Q_OBJECT

public:
    AnimatedValue(
        FrameTicker* ticker, qint64 durationMs, Cubic curve, double initial, QObject* parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_to; }
    void setTarget(double target);
    // Jumps to a value without animating.
    void jumpTo(double value);

Q_SIGNALS:
    void valueChanged(double value);

private:
    void follow(double progress);

    AnimationClock* m_clock;
    Cubic m_curve;
    double m_from;
    double m_to;
    double m_value;
};

} // namespace tarvex::shell
