#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

namespace tarvex::biometrics
{

// A blink is a filtered EEG value far from the mean of the last 50, more than
// 300 ms after the previous blink.
class BlinkDetector
{
public:
    static constexpr int kWindow = 50;
    static constexpr int kMinimumValues = 25;
    static constexpr double kThreshold = 0.12;
    static constexpr qint64 kRefractoryMs = 300;
    // The 300 ms are the band's own, counted in its records (one every 2 ms), not on the clock: a busy event
    // loop takes records in bunches and stamps them closer together or further apart than the band took
    // them, and one blink would count twice, or two as one.
    static constexpr qint64 kRefractoryValues = kRefractoryMs / 2;

    // True when this value is a blink (the count and the blink time then moved); nowMs is the blink's time.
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
    // Every value seen, observed or looked at; the blinks' positions among them.
    qint64 m_seen = 0;
    std::optional<qint64> m_lastBlinkAt;
    std::optional<qint64> m_previousBlinkAt;
    qint64 m_lastBlinkMs = 0;
    qint64 m_previousBlinkMs = 0;
    int m_count = 0;
};

} // namespace tarvex::biometrics
