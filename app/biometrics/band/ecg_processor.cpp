/*
 * Chains four filter sections, the R-peak detector and an interval check that decides which
 * detected peaks count as beats. step runs filter and detect back to back; a caller using the
 * halves calls each once per sample, in that order, because both advance their own state. Accepted
 * beats update the rate and the beat list, from which the variability is computed.
 */
#include "biometrics/band/ecg_processor.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

void keepNewestEcg(std::deque<double>& values, std::size_t count)
{
    while (values.size() > count) {
        values.pop_front();
    }
}

} // namespace

EcgProcessor::EcgProcessor()
{
    // Default sections pass the signal through unchanged; the coefficients are set only in reset.
    reset();
}

void EcgProcessor::reset()
{
    m_highPass = { -1.99111429, 0.9911536, 0.99556697, -1.99113394, 0.99556697 };
    m_notch1 = mainsNotchSection1();
    m_notch2 = mainsNotchSection2();
    m_lowPass = { -1.47548044, 0.58691951, 0.02785977, 0.05571953, 0.02785977 };
    // A new detector counts samples from 0 again, so the last peak and the beats, which hold its
    // indices, go with it.
    m_detector = RPeakDetector();
    m_lastDetectorPeak.reset();
    m_rrMs.clear();
    m_calibration.clear();
    m_confirmation.clear();
    m_acceptedBeats = 0;
    m_bpm = 0.0;
    m_calibrated = false;
    m_beats.clear();
}

EcgSample EcgProcessor::step(double raw)
{
    return detect(filter(raw), true);
}

double EcgProcessor::filter(double raw)
{
    const double high = m_highPass.step(raw);
    const double notched = m_notch2.step(m_notch1.step(high));
    return m_lowPass.step(notched);
}

EcgSample EcgProcessor::detect(double filtered, bool readable)
{
    EcgSample sample;
    sample.filtered = filtered;
    const std::optional<int> peak = m_detector.step(sample.filtered);
    if (!readable) {
        // Forgetting the last peak keeps an interval from spanning the unreadable stretch; the
        // next readable peak only sets a new starting point.
        m_lastDetectorPeak.reset();
    } else if (peak) {
        sample.beatAccepted = acceptBeat(*peak);
    }
    sample.bpm = m_bpm;
    sample.quality = m_detector.quality();
    return sample;
}

double EcgProcessor::mean(const std::deque<double>& values)
{
    if (values.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

bool EcgProcessor::stable(const std::deque<double>& run)
{
    if (run.size() < 2) {
        return false;
    }
    const auto [low, high] = std::minmax_element(run.begin(), run.end());
    // The spread is relative to the shortest interval: 800, 850 and 900 ms give 100 / 800 = 0.125
    // and agree, while 800, 850 and 930 give 0.1625 and do not.
    return *low > 0.0 && (*high - *low) / *low <= 0.15;
}

bool EcgProcessor::acceptBeat(int index)
{
    const std::optional<int> previous = m_lastDetectorPeak;
    // Stored before the checks, so even a peak whose interval is refused starts the next interval.
    m_lastDetectorPeak = index;
    if (!previous) {
        return false;
    }
    const double rrSamples = index - *previous;
    const double rrMs = rrSamples / 500.0 * 1000.0;
    if (rrMs < kShortestRrMs || rrMs > kLongestRrMs) {
        return false;
    }
    const auto append = [this, index, rrSamples] {
        m_beats.push_back({ index, rrSamples });
        if (static_cast<int>(m_beats.size()) > kMaxBeats) {
            m_beats.pop_front();
        }
    };
    if (!m_calibrated) {
        m_calibration.push_back(rrMs);
        keepNewestEcg(m_calibration, 3);
        if (m_calibration.size() == 3 && stable(m_calibration)) {
            m_rrMs = m_calibration;
            m_bpm = 60000.0 / mean(m_rrMs);
            m_calibrated = true;
            // The count takes in the two intervals held back so far, but the beat list gains only
            // the current beat, so the two can differ.
            m_acceptedBeats += 3;
            append();
            return true;
        }
        return false;
    }
    const double m = mean(m_rrMs);
    // With a mean of 800 ms, an interval of 1000 passes, while 1100 is 300 away, beyond the 240
    // allowed, and waits for confirmation.
    if (m > 0.0 && std::abs(rrMs - m) > 0.3 * m) {
        m_confirmation.push_back(rrMs);
        keepNewestEcg(m_confirmation, 3);
        if (m_confirmation.size() == 3 && stable(m_confirmation)) {
            m_rrMs = m_confirmation;
            m_bpm = 60000.0 / mean(m_rrMs);
            m_acceptedBeats += 3;
            m_confirmation.clear();
            append();
            return true;
        }
        return false;
    }
    // An ordinary interval breaks the run, so scattered outliers cannot add up to a confirmed
    // change of rate.
    m_confirmation.clear();
    m_rrMs.push_back(rrMs);
    keepNewestEcg(m_rrMs, 8);
    m_bpm = 60000.0 / mean(m_rrMs);
    m_acceptedBeats += 1;
    append();
    return true;
}

double EcgProcessor::rmssdMs() const
{
    // The newest 60 beats with an interval, oldest first.
    std::vector<double> rr;
    for (auto it = m_beats.rbegin(); it != m_beats.rend() && rr.size() < 60; ++it) {
        if (it->rrSamples > 0.0) {
            rr.push_back(it->rrSamples * 2.0);
        }
    }
    if (rr.size() < 5) {
        return 0.0;
    }
    std::reverse(rr.begin(), rr.end());
    double squares = 0.0;
    for (std::size_t k = 1; k < rr.size(); ++k) {
        const double diff = rr[k] - rr[k - 1];
        squares += diff * diff;
    }
    // Intervals of 800, 810, 790, 800 and 800 ms differ by 10, -20, 10 and 0; the squares sum to
    // 600, and the root of 600 / 4 is about 12.2 ms.
    return std::sqrt(squares / static_cast<double>(rr.size() - 1));
}

} // namespace tarvex::biometrics
