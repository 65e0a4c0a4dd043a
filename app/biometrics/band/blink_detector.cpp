/*
 * Finds blinks by comparing a value with the mean of a sliding window that already includes it,
 * then spaces them by position in the stream. process and observe advance the same counter, so the
 * spacing holds across both.
 */
#include "biometrics/band/blink_detector.h"

#include <cmath>

namespace tarvex::biometrics
{

void BlinkDetector::observe(double value)
{
    ++m_seen;
    m_values.push_back(value);
    if (static_cast<int>(m_values.size()) > kWindow) {
        m_values.pop_front();
    }
}

// History is one blink deep: a second call in a row leaves no last blink, and a third changes
// nothing.
void BlinkDetector::revokeLast()
{
    if (!m_lastBlinkAt) {
        return;
    }
    m_lastBlinkMs = m_previousBlinkMs;
    m_previousBlinkMs = 0;
    m_lastBlinkAt = m_previousBlinkAt;
    m_previousBlinkAt.reset();
    m_count = m_count > 0 ? m_count - 1 : 0;
}

bool BlinkDetector::process(double value, qint64 nowMs)
{
    observe(value);
    if (static_cast<int>(m_values.size()) < kMinimumValues) {
        return false;
    }
    // Summed afresh: a running sum would drift over an hour of samples.
    double sum = 0.0;
    for (double v : m_values) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(m_values.size());
    // Written as a negation so that NaN counts as no blink.
    if (!(std::abs(value - mean) > kThreshold)) {
        return false;
    }
    // After a blink at position 1000, position 1151 is the first that can count.
    if (m_lastBlinkAt && m_seen - *m_lastBlinkAt <= kRefractoryValues) {
        return false;
    }
    m_previousBlinkAt = m_lastBlinkAt;
    m_lastBlinkAt = m_seen;
    m_previousBlinkMs = m_lastBlinkMs;
    m_lastBlinkMs = nowMs;
    ++m_count;
    return true;
}

} // namespace tarvex::biometrics
