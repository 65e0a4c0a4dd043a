#pragma once

#include "platform/ble/band_signal_synth.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <functional>

// A recording in the band's own record format, written by the test and replayed by the simulated band
// that the deployment setting names, for the tests that start from the start screen.
namespace tarvex::test
{

struct RecordedBand {
    // The synthetic signals, 500 records a second, at the given heart rate.
    explicit RecordedBand(double heartRateBpm = 70.0) { synth.heartRateBpm = heartRateBpm; }

    ~RecordedBand() { qputenv("TARVEX_HEADBAND", "simulated"); }

    void addSeconds(double seconds)
    {
        const auto records = static_cast<qsizetype>(seconds * ble::BandSignalSynth::kRate);
        for (qsizetype n = 0; n < records; ++n) {
            bytes.append(synth.nextRecord());
        }
    }

    // Records made by hand: EEG, ECG and EMG counts of record n.
    void addRecords(qsizetype count, const std::function<void(qsizetype n, qint16& eeg, qint16& ecg, qint16& emg)>& make)
    {
        for (qsizetype n = 0; n < count; ++n) {
            qint16 eeg = 0;
            qint16 ecg = 0;
            qint16 emg = 0;
            make(n, eeg, ecg, emg);
            bytes.append(char(n & 0xFF));
            for (const qint16 value : { eeg, ecg, emg }) {
                bytes.append(char((quint16(value) >> 8) & 0xFF));
                bytes.append(char(quint16(value) & 0xFF));
            }
        }
    }

    double seconds() const { return double(bytes.size() / 7) / ble::BandSignalSynth::kRate; }

    // Writes the file and names it in the deployment setting; call before the application starts.
    bool install()
    {
        path = dir.filePath(QStringLiteral("band.rec"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            return false;
        }
        file.close();
        qputenv("TARVEX_HEADBAND", QByteArray("simulated:") + path.toLocal8Bit());
        return true;
    }

    ble::BandSignalSynth synth;
    QByteArray bytes;
    QTemporaryDir dir;
    QString path;
};

} // namespace tarvex::test
