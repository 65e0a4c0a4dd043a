#pragma once

#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

// Tells a readable record from one the band cannot have measured on a head: a
// converter at its rail, or a filtered EEG or ECG value far beyond anything a
// skin contact gives (a loose electrode, a radio fault, a corrupt stream).
// After such a record the signal stays unreadable until a second of records in
// range shows the filters have settled, so nothing the chains make from the
// fault is taken for a blink, a beat or a focus value.
class SignalReadability
{
public:
    // Filtered EEG in the chain's scaled units: a blink is about 1, the blink threshold 0.12.
    static constexpr double kEegLimit = 5.0;
    // Filtered ECG in converter counts: an R wave is a few thousand.
    static constexpr double kEcgLimit = 15000.0;
    static constexpr double kRail = 32767.0;
    static constexpr int kSettleRecords = 500;

    // One record's values; the ECG ones only while its channel is on. True when it is readable.
    bool take(double eegRaw, double eegFiltered, std::optional<double> ecgRaw, std::optional<double> ecgFiltered);

    bool readable() const { return m_settle == 0; }
    // Records taken while unreadable, since the last reset.
    qint64 unreadableRecords() const { return m_unreadable; }
    void reset();

private:
    int m_settle = 0;
    qint64 m_unreadable = 0;
};

} // namespace tarvex::biometrics
