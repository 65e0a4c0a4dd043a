/*
 * Computes synthetic EEG, ECG and EMG values from formulas over the sample index, without random
 * input, so equal settings and index give equal values. nextRecord packs one value of each into a
 * record and advances the index.
 */
#include "platform/ble/band_signal_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::ble
{

namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void putInt16(QByteArray& out, double value)
{
    // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping. The high byte goes
    // first: 300 is sent as 0x01 0x2C.
    const auto v = static_cast<qint16>(std::clamp(std::lround(value), -32768L, 32767L));
    out.append(static_cast<char>((static_cast<quint16>(v) >> 8) & 0xFF));
    out.append(static_cast<char>(static_cast<quint16>(v) & 0xFF));
}

double gaussian(double t, double centre, double sigma)
{
    const double z = (t - centre) / sigma;
    return std::exp(-0.5 * z * z);
}

} // namespace

double BandSignalSynth::eegAt(long long sample) const
{
    const double t = double(sample) / kRate;
    double value = 150.0 * std::sin(kTwoPi * 20.0 * t) + 40.0 * std::sin(kTwoPi * 10.0 * t);
    if (blinkEveryMs > 0) {
        const long long period = static_cast<long long>(blinkEveryMs) * kRate / 1000;
        const long long phase = sample % period;
        const long long start = period / 2;
        // A blink lasts 0.15 s from the middle of each period. Its half sine starts at zero, so it
        // joins the baseline without a jump.
        const long long length = kRate * 15 / 100;
        if (phase >= start && phase < start + length) {
            value += 2200.0 * std::sin(std::numbers::pi * double(phase - start) / double(length));
        }
    }
    return value;
}

double BandSignalSynth::ecgAt(long long sample) const
{
    // Keeps the division below from seeing zero; a rate of zero or less gives a flat line.
    if (heartRateBpm <= 0.0) {
        return 0.0;
    }
    const double t = double(sample) / kRate;
    const double period = 60.0 / heartRateBpm;
    // Time within the current beat: at 75 bpm a cycle is 0.8 s, so t = 2.0 gives 0.4.
    const double phase = std::fmod(t, period);
    // An R wave 0.3 s into each cycle, a T wave 0.25 s after it.
    return 3000.0 * gaussian(phase, 0.3, 0.008) + 450.0 * gaussian(phase, 0.55, 0.04)
        - 300.0 * gaussian(phase, 0.285, 0.006);
}

double BandSignalSynth::emgAt(long long sample) const
{
    const double t = double(sample) / kRate;
    // A little deterministic noise on top of the mains-free baseline.
    double value = 6.0 * std::sin(kTwoPi * 123.0 * t + 0.7) + 4.0 * std::sin(kTwoPi * 91.0 * t);
    // A negative start means no burst. Otherwise the level rises over 0.3 s, holds until 0.8 s and
    // is back at zero from 1.1 s; at 0.95 s it is 0.5.
    if (m_burstStart >= 0 && sample >= m_burstStart) {
        const double since = double(sample - m_burstStart) / kRate;
        double level = 0.0;
        if (since < 0.3) {
            level = since / 0.3;
        } else if (since < 0.8) {
            level = 1.0;
        } else if (since < 1.1) {
            level = (1.1 - since) / 0.3;
        }
        value += level * (1200.0 * std::sin(kTwoPi * 110.0 * t) + 500.0 * std::sin(kTwoPi * 97.0 * t));
    }
    return value;
}

QByteArray BandSignalSynth::nextRecord()
{
    QByteArray record;
    record.reserve(7);
    // The low eight bits of the index serve as a counter that goes from 255 back to 0. With three
    // two-byte values after it the record is 7 bytes, and the index moves on only once all three
    // are computed.
    record.append(static_cast<char>(m_sample & 0xFF));
    putInt16(record, eegAt(m_sample));
    putInt16(record, ecgAt(m_sample));
    putInt16(record, emgAt(m_sample));
    ++m_sample;
    return record;
}

} // namespace tarvex::ble
