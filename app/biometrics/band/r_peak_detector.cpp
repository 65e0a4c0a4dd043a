/*
 * Detects R peaks in a filtered ECG stream, one sample per step call. Each sample updates a slope,
 * a moving energy integral and a value history; local maxima of the integral are accepted as beats
 * or counted as noise, and a remembered candidate can be taken later if a beat seems overdue.
 * These decisions move the signal and noise levels behind the two thresholds. In m_lastPeak and
 * m_candidateIndex, 0 means none.
 */
#include "biometrics/band/r_peak_detector.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

std::optional<int> RPeakDetector::step(double x)
{
    // The five newest filtered values, newest last.
    std::rotate(m_values.begin(), m_values.begin() + 1, m_values.end());
    m_values[4] = x;
    // A rising signal gives a negative value, which does no harm: only the square and the absolute
    // value are used.
    const double d = (2.0 * m_values[1] + m_values[2] - m_values[3] - 2.0 * m_values[4]) / 8.0;
    m_squareSum += d * d - m_squares[m_squarePos];
    m_squares[m_squarePos] = d * d;
    m_squarePos = (m_squarePos + 1) % kIntegration;
    const double y = m_squareSum / kIntegration;

    m_history[m_historyPos] = { x, std::abs(d), m_n };
    m_historyPos = (m_historyPos + 1) % kHistory;
    m_historyCount = std::min(m_historyCount + 1, kHistory);

    m_y2 = m_y1;
    m_y1 = m_y0;
    m_y1Index = m_n - 1;
    m_y0 = y;

    if (m_n >= kLearning) {
        if (!m_noiseFloorSet) {
            m_noiseFloor = y;
            m_noiseFloorSet = true;
        }
        if (y < m_threshold1) {
            m_noiseFloor = 0.99 * m_noiseFloor + 0.01 * y;
        }
        decayThresholds();
    }

    std::optional<int> peak;
    // A maximum shows only once the next value is in, so the middle of three integrals is tested.
    // On a plateau its first sample wins.
    if (m_n >= 2 && m_y1 > m_y2 && m_y1 >= m_y0) {
        peak = peakRule(m_y1, m_y1Index);
    }
    // This cannot replace a peak just accepted above, since the gap to that one is a single
    // sample.
    if (const std::optional<int> found = searchBack()) {
        peak = found;
    }

    // Runs at the end of sample 999, so the learnt thresholds are ready for sample 1000.
    if (m_n == kLearning - 1 && m_learningCount > 0) {
        m_spk = m_learningMax;
        m_npk = m_learningSum / m_learningCount;
        updateThresholds();
    }
    ++m_n;
    return peak;
}

std::optional<int> RPeakDetector::peakRule(double v, int i)
{
    if (m_n < kLearning) {
        ++m_learningCount;
        m_learningSum += v;
        m_learningMax = std::max(m_learningMax, v);
        return std::nullopt;
    }
    if (v >= m_threshold1 && candidatePasses(i)) {
        // The first beat has no predecessor, so the initial average stands in for its interval.
        const double rr = m_lastPeak != 0 ? double(i - m_lastPeak) : m_rrAverage;
        m_lastPeak = i;
        addRr(rr);
        m_lastPeakSlope = largestSlopeNear(i);
        m_spk = 0.125 * v + 0.875 * m_spk;
        updateThresholds();
        // An older candidate's value would keep later, weaker maxima from being remembered.
        m_candidateValue = 0.0;
        m_candidateIndex = 0;
        return reportPeak(i);
    }
    m_npk = 0.125 * v + 0.875 * m_npk;
    updateThresholds();
    // Maxima refused for their timing or slope also land here, not just those below the first
    // threshold.
    if (v > m_threshold2 && v > m_candidateValue) {
        m_candidateValue = v;
        m_candidateIndex = i;
    }
    return std::nullopt;
}

// The refined index goes to the caller and the quality intervals; m_lastPeak stays on the
// integral's maximum, so the detector's own gaps share one reference.
std::optional<int> RPeakDetector::reportPeak(int i)
{
    const int index = refine(i).value_or(i);
    recordQualityInterval(index);
    return index;
}

std::optional<int> RPeakDetector::searchBack()
{
    // With the initial average of 500, the search starts once the gap exceeds 830 samples.
    if (m_n < kLearning || m_lastPeak == 0 || m_n - m_lastPeak <= 1.66 * m_rrAverage) {
        return std::nullopt;
    }
    if (m_candidateIndex != 0 && m_candidateValue >= m_threshold2 && candidatePasses(m_candidateIndex)) {
        const int i = m_candidateIndex;
        // The interval must be taken before m_lastPeak moves.
        addRr(double(i - m_lastPeak));
        m_lastPeak = i;
        m_lastPeakSlope = largestSlopeNear(i);
        m_spk = 0.125 * m_candidateValue + 0.875 * m_spk;
        updateThresholds();
        m_candidateValue = 0.0;
        m_candidateIndex = 0;
        return reportPeak(i);
    }
    m_candidateValue = 0.0;
    m_candidateIndex = 0;
    // Repeats on each overdue sample without a usable candidate, so the thresholds sink until a
    // weaker beat can pass.
    m_npk *= 0.95;
    updateThresholds();
    return std::nullopt;
}

void RPeakDetector::decayThresholds()
{
    if (m_lastPeak == 0) {
        return;
    }
    // An average of 400 samples gives a pause of 600; one of 300 would give 450 and is raised to
    // 500.
    const int pause = std::max(static_cast<int>(std::floor(1.5 * m_rrAverage)), kDecayPause);
    if (m_n - m_lastPeak > pause && m_n - m_lastDecay >= kDecayPeriod) {
        m_lastDecay = m_n;
        m_spk *= 0.5;
        m_npk = std::max(0.9 * m_npk + 0.1 * m_noiseFloor, 1e-12);
        // Keeps the signal level from falling below the noise level, which would put the first
        // threshold under the noise.
        if (m_spk < m_npk) {
            m_spk = m_npk;
        }
        updateThresholds();
        m_candidateValue = 0.0;
        m_candidateIndex = 0;
    }
}

bool RPeakDetector::candidatePasses(int i) const
{
    if (m_lastPeak == 0) {
        return true;
    }
    const int gap = i - m_lastPeak;
    if (gap < kRefractory) {
        return false;
    }
    // A maximum 200 to 360 ms after a beat may be its T wave, so it needs at least half that
    // beat's slope.
    if (gap >= kTWaveFrom && gap <= kTWaveTo) {
        const double slope = largestSlopeNear(i);
        if (m_lastPeakSlope > 0.0 && slope < 0.5 * m_lastPeakSlope) {
            return false;
        }
    }
    if (m_rrCount <= 1) {
        return true;
    }
    return gap >= 0.3 * m_rrAverage;
}

void RPeakDetector::updateThresholds()
{
    // With noise at 2 and signal at 10, the thresholds are 4 and 1.6.
    m_threshold1 = m_npk + 0.25 * (m_spk - m_npk);
    m_threshold2 = 0.4 * m_threshold1;
}

void RPeakDetector::addRr(double rr)
{
    m_rr[m_rrPos] = rr;
    m_rrPos = (m_rrPos + 1) % static_cast<int>(m_rr.size());
    m_rrCount = std::min(m_rrCount + 1, static_cast<int>(m_rr.size()));
    double sum = 0.0;
    // The ring fills from slot 0, so the first m_rrCount slots are the valid ones even before it
    // is full.
    for (int k = 0; k < m_rrCount; ++k) {
        sum += m_rr[k];
    }
    m_rrAverage = sum / m_rrCount;
}

double RPeakDetector::largestSlopeNear(int i) const
{
    double largest = 0.0;
    for (int k = 0; k < m_historyCount; ++k) {
        // Walks from newest to oldest, which lets the loop stop at the first entry before the
        // window; adding kHistory keeps the remainder from going negative.
        const HistoryEntry& entry = m_history[(m_historyPos - 1 - k + kHistory) % kHistory];
        if (entry.index > i + 2) {
            continue;
        }
        if (entry.index < i - 2) {
            break;
        }
        largest = std::max(largest, entry.slope);
    }
    return largest;
}

std::optional<int> RPeakDetector::refine(int i) const
{
    std::optional<int> best;
    double bestValue = 0.0;
    double bestSlope = 0.0;
    for (int k = 0; k < m_historyCount; ++k) {
        const HistoryEntry& entry = m_history[(m_historyPos - 1 - k + kHistory) % kHistory];
        // The integral trails the signal by up to its 80-sample length, so the window reaches much
        // further back than ahead.
        if (entry.index > i + kSearchAfter) {
            continue;
        }
        if (entry.index < i - kSearchBefore) {
            break;
        }
        // Newest first: a later (older) entry wins only when strictly better.
        if (!best || entry.value > bestValue || (entry.value == bestValue && entry.slope > bestSlope)) {
            best = entry.index;
            bestValue = entry.value;
            bestSlope = entry.slope;
        }
    }
    return best;
}

void RPeakDetector::recordQualityInterval(int i)
{
    if (m_previousRecorded) {
        const int rr = i - *m_previousRecorded;
        if (rr >= 10 && rr <= 1500) {
            m_quality[m_qualityPos] = rr;
            m_qualityPos = (m_qualityPos + 1) % static_cast<int>(m_quality.size());
            m_qualityCount = std::min(m_qualityCount + 1, static_cast<int>(m_quality.size()));
        }
    }
    // Moves on even when the interval was out of range, so one gap does not spoil the next
    // interval.
    m_previousRecorded = i;
}

double RPeakDetector::quality() const
{
    if (m_qualityCount <= 3) {
        return 0.0;
    }
    double sum = 0.0;
    for (int k = 0; k < m_qualityCount; ++k) {
        sum += m_quality[k];
    }
    const double mean = sum / m_qualityCount;
    if (mean <= 0.0) {
        return 0.0;
    }
    double squares = 0.0;
    for (int k = 0; k < m_qualityCount; ++k) {
        squares += (m_quality[k] - mean) * (m_quality[k] - mean);
    }
    const double cv = std::sqrt(squares / m_qualityCount) / mean;
    if (cv <= 0.1) {
        return 1.0;
    }
    if (cv >= 0.5) {
        return 0.0;
    }
    // Intervals of 280, 520, 280 and 520 have mean 400 and deviation 120, so cv is 0.3 and the
    // quality 0.5.
    return 1.0 - (cv - 0.1) / 0.4;
}

} // namespace tarvex::biometrics
