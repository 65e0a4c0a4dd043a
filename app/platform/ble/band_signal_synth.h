#pragma once

#include <QByteArray>

namespace tarvex::ble
{

// Synthetic headband signals at 500 samples a second: an EEG rhythm with a
// blink spike every few seconds, an ECG beat at a chosen rate, and EMG noise
// with trigger bursts on request. Deterministic, so a run can be replayed.
class BandSignalSynth
{
public:
    static constexpr int kRate = 500;

    double heartRateBpm = 60.0;
    int blinkEveryMs = 5000;

    // One 7-byte record of the next sample.
    QByteArray nextRecord();
    // A trigger pull starting at the given sample (the next one by default).
    void startEmgBurst(long long atSample = -1) { m_burstStart = atSample >= 0 ? atSample : m_sample; }

    double eegAt(long long sample) const;
    double ecgAt(long long sample) const;
    double emgAt(long long sample) const;

private:
    long long m_sample = 0;
    long long m_burstStart = -1;
};

} // namespace tarvex::ble
