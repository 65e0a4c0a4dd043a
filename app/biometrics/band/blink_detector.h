#pragma once

#include <QtGlobal>

#include <deque>

namespace tarvex::biometrics
{

// A blink is a filtered EEG value far from the mean of the last 50, at least
// 300 ms after the previous blink.
class BlinkDetector
{
public:
    static constexpr int kWindow = 50;
    static constexpr int kMinimumValues = 25;
    static constexpr double kThreshold = 0.12;
    static constexpr qint64 kRefractoryMs = 300;

    // True when this value is a blink (the count and the blink time then moved).
    bool process(double value, qint64 nowMs);
    // Keeps a value for the mean without looking for a blink in it.
    void observe(double value);
    // Takes back the last blink: it was part of a fault.
    void revokeLast();

    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    qint64 lastBlinkMs() const { return m_lastBlinkMs; }

private:
    std::deque<double> m_values;
    qint64 m_lastBlinkMs = 0;
    qint64 m_previousBlinkMs = 0;
    int m_count = 0;
};

} // namespace tarvex::biometrics
