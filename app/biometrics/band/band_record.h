#pragma once

#include <QByteArray>

#include <optional>

namespace tarvex::biometrics
{

// One 7-byte sample record of the headband: byte 0 is not read; EEG, ECG and
// EMG follow as big-endian signed 16-bit values at offsets 1, 3 and 5.
struct BandRecord {
    static constexpr int kSize = 7;

    double eeg = 0.0;
    double ecg = 0.0;
    double emg = 0.0;

    // Whole records in a notification of n bytes; trailing bytes are ignored.
    static int countIn(qsizetype n) { return static_cast<int>(n / kSize); }
    // The record at offset; the caller keeps offset + 7 within the bytes.
    static BandRecord decode(const QByteArray& bytes, int offset);
    static qint16 int16At(const QByteArray& bytes, int offset);
};

// The band's battery text ("85%"): the integer before the first "%", as sent (not clamped); none when unreadable.
std::optional<int> parseBatteryText(const QByteArray& value);

} // namespace tarvex::biometrics
