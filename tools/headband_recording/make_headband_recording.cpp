// Writes a recording of the simulated band: the synthetic EEG, ECG and EMG as
// 7-byte records, 500 a second, with a trigger pull every few seconds. The
// simulated band replays such a file (TARVEX_HEADBAND=simulated:<file>).
//
//   ninja make_headband_recording && ./tools/make_headband_recording out.rec [seconds]

#include "platform/ble/band_signal_synth.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_headband_recording FILE [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 12;
    if (seconds <= 0) {
        std::fprintf(stderr, "make_headband_recording: SECONDS must be a positive whole number\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "make_headband_recording: cannot write %s\n", argv[1]);
        return 1;
    }
    tarvex::ble::BandSignalSynth synth;
    synth.heartRateBpm = 72.0;
    const int records = seconds * tarvex::ble::BandSignalSynth::kRate;
    for (int n = 0; n < records; ++n) {
        if (n % (tarvex::ble::BandSignalSynth::kRate * 4) == tarvex::ble::BandSignalSynth::kRate * 2) {
            synth.startEmgBurst();
        }
        file.write(synth.nextRecord());
    }
    return file.error() == QFile::NoError ? 0 : 1;
}
