#pragma once

#include <array>
#include <optional>

namespace tarvex::biometrics
{

// An adaptive QRS detector for 500 samples a second: a derivative, its
// squared moving integral over 160 ms, signal and noise levels learnt over the
// first 2 s, a refractory period, a T-wave check, search-back for a missed
// beat and a decay of the levels after a long pause. Indices count samples
// since the last reset.
class RPeakDetector
{
public:
    static constexpr int kIntegration = 80;
    static constexpr int kRefractory = 100;
    static constexpr int kLearning = 1000;
    static constexpr int kSearchBefore = 88;
    static constexpr int kSearchAfter = 12;
    static constexpr int kTWaveFrom = 100;
    static constexpr int kTWaveTo = 180;
    static constexpr int kDecayPeriod = 250;
    static constexpr int kDecayPause = 500;
    static constexpr int kHistory = 960;
    static constexpr double kInitialRrAverage = 500.0;

    // One sample; the (refined) index of an R peak reported on this sample, if any.
    std::optional<int> step(double x);

    // The index of the sample the next step() takes.
    int sampleIndex() const { return m_n; }
    double quality() const;

private:
    struct HistoryEntry {
        double value = 0.0;
        double slope = 0.0;
        int index = -1;
    };

    std::optional<int> peakRule(double v, int i);
    std::optional<int> searchBack();
    void decayThresholds();
    bool candidatePasses(int i) const;
    void updateThresholds();
    void addRr(double rr);
    double largestSlopeNear(int i) const;
    std::optional<int> refine(int i) const;
    void recordQualityInterval(int i);
    std::optional<int> reportPeak(int i);

    int m_n = 0;
    std::array<double, 5> m_values {};
    std::array<double, kIntegration> m_squares {};
    int m_squarePos = 0;
    double m_squareSum = 0.0;
    double m_y2 = 0.0;
    double m_y1 = 0.0;
    double m_y0 = 0.0;
    int m_y1Index = 0;
    std::array<HistoryEntry, kHistory> m_history {};
    int m_historyPos = 0;
    int m_historyCount = 0;
    double m_spk = 0.0;
    double m_npk = 0.0;
    double m_threshold1 = 0.0;
    double m_threshold2 = 0.0;
    int m_lastPeak = 0;
    double m_lastPeakSlope = 0.0;
    std::array<double, 8> m_rr {};
    int m_rrPos = 0;
    int m_rrCount = 0;
    double m_rrAverage = kInitialRrAverage;
    double m_candidateValue = 0.0;
    int m_candidateIndex = 0;
    int m_learningCount = 0;
    double m_learningSum = 0.0;
    double m_learningMax = 0.0;
    double m_noiseFloor = 0.0;
    bool m_noiseFloorSet = false;
    int m_lastDecay = 0;
    std::array<double, 8> m_quality {};
    int m_qualityPos = 0;
    int m_qualityCount = 0;
    std::optional<int> m_previousRecorded;
};

} // namespace tarvex::biometrics
