#pragma once

#include "biometrics/band/biquad.h"
#include "biometrics/band/r_peak_detector.h"

#include <deque>
#include <optional>

namespace tarvex::biometrics
{

// One accepted beat: the sample index of its R peak and the samples since the previous detector peak.
struct RPeak {
    int sampleTime = 0;
    double rrSamples = 0.0;
};

// What one ECG sample gave.
struct EcgSample {
    double filtered = 0.0;
    bool beatAccepted = false;
    double bpm = 0.0;
    double quality = 0.0;
};

// The ECG filters (0.5 Hz high-pass, mains notch, 30 Hz low-pass), the R-peak
// detector and the plausibility layer over it: a beat interval outside 273 to
// 2000 ms (220 to 30 beats a minute) is dropped, the rate is calibrated from three agreeing intervals and
// a jump of more than 30 % is taken only after three agreeing intervals confirm it.
class EcgProcessor
{
public:
    static constexpr int kMaxBeats = 20000;
    // 220 beats a minute; a shorter interval is no heart's.
    static constexpr double kShortestRrMs = 60000.0 / 220.0;
    static constexpr double kLongestRrMs = 2000.0;

    EcgProcessor();

    EcgSample step(double raw);
    // The same step in two halves, so a caller can judge the filtered value before a beat is taken from it.
    double filter(double raw);
    // An unreadable value still drives the detector, but no beat is taken from it and the next interval
    // starts afresh.
    EcgSample detect(double filtered, bool readable);
    void reset();

    const std::deque<RPeak>& beats() const { return m_beats; }
    int acceptedBeatCount() const { return m_acceptedBeats; }
    double bpm() const { return m_bpm; }
    double quality() const { return m_detector.quality(); }
    // The sample index the next step() takes.
    int sampleIndex() const { return m_detector.sampleIndex(); }
    // RMSSD over the newest 60 beats in ms; 0 with fewer than 5.
    double rmssdMs() const;

private:
    bool acceptBeat(int index);
    static bool stable(const std::deque<double>& run);
    static double mean(const std::deque<double>& values);

    Biquad m_highPass;
    Biquad m_notch1;
    Biquad m_notch2;
    Biquad m_lowPass;
    RPeakDetector m_detector;
    std::optional<int> m_lastDetectorPeak;
    std::deque<double> m_rrMs;
    std::deque<double> m_calibration;
    std::deque<double> m_confirmation;
    int m_acceptedBeats = 0;
    double m_bpm = 0.0;
    bool m_calibrated = false;
    std::deque<RPeak> m_beats;
};

} // namespace tarvex::biometrics
