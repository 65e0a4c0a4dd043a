#pragma once

#include <QObject>
#include <QPointer>

namespace tarvex::shell
{

class FrameTicker;

// A value from 0 to 1 that runs over a fixed duration on a view's ticker:
// forward or back once, repeating from 0 without end, or forward and back
// without end. A view owns its clocks, so they go with it.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    AnimationClock(FrameTicker* ticker, qint64 durationMs, QObject* parent = nullptr);
    ~AnimationClock() override;

    double value() const { return m_value; }
    qint64 durationMs() const { return m_durationMs; }
    bool isAnimating() const { return m_mode != Mode::idle; }

    // Runs from the given value (or the current one) to 1.
    void forward(double from);
    void forward();
    // Runs from the current value back to 0.
    void reverse();
    // Runs from 0 (or the given value) to 1 and starts again, until stopped.
    void repeat();
    void repeat(double from);
    // Runs from the current value to 1, back to 0 and so on, until stopped;
    // one duration each way.
    void repeatReversing();
    // Stops where it is.
    void stop();
    // Stops and goes back to 0.
    void reset();
    void setValue(double value);

Q_SIGNALS:
    void valueChanged(double value);
    void completed();

private:
    enum class Mode { idle, forward, reverse, repeat, repeatReversing };
    void start(Mode mode, double from);
    void onTick(qint64 now);

    QPointer<FrameTicker> m_ticker;
    qint64 m_durationMs;
    double m_value = 0.0;
    double m_startValue = 0.0;
    qint64 m_startMs = 0;
    Mode m_mode = Mode::idle;
};

} // namespace tarvex::shell
