/*
 * Judges each record against the limits and keeps a countdown that delays the return to readable
 * after a fault.
 */
#include "biometrics/band/signal_readability.h"

#include <cmath>

namespace tarvex::biometrics
{

namespace
{

bool outOfRange(double raw, double filtered, double limit)
{
    // NaN compares false with any limit, so it needs its own check.
    return !std::isfinite(filtered) || std::abs(raw) >= SignalReadability::kRail || std::abs(filtered) > limit;
}

} // namespace

bool SignalReadability::take(
    double eegRaw, double eegFiltered, std::optional<double> ecgRaw, std::optional<double> ecgFiltered)
{
    bool fault = outOfRange(eegRaw, eegFiltered, kEegLimit);
    if (ecgRaw && ecgFiltered) {
        fault = fault || outOfRange(*ecgRaw, *ecgFiltered, kEcgLimit);
    }
    if (fault) {
        // Each fault restarts the count: the faulty record and the next 499 in range are refused,
        // the 500th reads again.
        m_settle = kSettleRecords;
    } else if (m_settle > 0) {
        --m_settle;
    }
    if (m_settle > 0) {
        ++m_unreadable;
        return false;
    }
    return true;
}

void SignalReadability::reset()
{
    m_settle = 0;
    m_unreadable = 0;
}

} // namespace tarvex::biometrics
