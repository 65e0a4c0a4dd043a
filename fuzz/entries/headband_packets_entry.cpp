/*
 * Drives the headband code with arbitrary bytes and checks that no value it gives is infinite or
 * not a number. headbandPackets takes the first byte modulo 3 to choose between live
 * notifications, the battery text and stored window rows. The live path runs on a simulated clock,
 * so its timing depends on the input alone and not on the speed of the machine. The stored path
 * accepts refusal by the parsers, but not an empty or non-finite window.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "biometrics/band/band_processing.h"
#include "biometrics/band/band_record.h"
#include "biometrics/band/shot_windows.h"

#include <cmath>

namespace tarvex::fuzz
{

namespace
{

void promiseFinite(double value, const char* what)
{
    promise(std::isfinite(value), what);
}

// The bytes as notifications of the data characteristic, through all three chains.
void packets(QByteArrayView input)
{
    // The clock is captured by reference, so each step below is seen by the processing at once; it
    // is declared first so that it outlives the object that reads it.
    qint64 clock = 1766000000000;
    biometrics::BandProcessing processing([&clock] { return clock; });
    processing.setupBandProcessors();
    processing.resetEcgChain();
    // Both chains are switched on after their reset, so that every notification goes through them
    // and not only through the focus chain.
    processing.ecgEnabled = true;
    processing.resetEmgChain();
    processing.emgEnabled = true;
    processing.openShotWindows(clock);
    // Each notification's length is its first byte, so odd lengths and stray bytes come too.
    qsizetype at = 0;
    while (at < input.size()) {
        const auto length = static_cast<qsizetype>(static_cast<quint8>(input[at]));
        ++at;
        // The length is cut to what is left: the bytes 03 aa bb cc 05 dd give one notification of
        // three bytes and one of a single byte, not five. A length of 0 gives an empty
        // notification, and the loop still ends because the length byte itself was passed.
        const QByteArray notification(input.data() + at, std::min(length, input.size() - at));
        at += notification.size();
        // A short input goes round many times, so the chains pass their learning and windows complete.
        for (int round = 0; round < 40; ++round) {
            processing.onBandPacket(notification);
            // Forty rounds of 20 ms move the clock by 800 ms for each notification.
            clock += 20;
        }
    }
    // The values are read once, after the last notification, so a bad value that later packets
    // replaced is not noticed; the focus rows below are checked one by one.
    promiseFinite(processing.focus.value(), "focus is not a number");
    promiseFinite(processing.distraction.value(), "distraction is not a number");
    promiseFinite(processing.alpha.value(), "alpha is not a number");
    promiseFinite(processing.bpm.value(), "the heart rate is not a number");
    promiseFinite(processing.ecgQuality.value(), "the ECG quality is not a number");
    promiseFinite(processing.emgEnvelope.value(), "the EMG envelope is not a number");
    promiseFinite(processing.emgQuality.value(), "the EMG quality is not a number");
    const biometrics::FocusSessionMetrics session = processing.focusSessionMetrics.value();
    promiseFinite(session.avg, "the focus average is not a number");
    promiseFinite(session.stability, "the focus stability is not a number");
    const biometrics::HeartSessionStats heart = processing.heartStats.value();
    promiseFinite(heart.avgBpm, "the mean heart rate is not a number");
    promiseFinite(heart.hrvMs, "the heart rate variability is not a number");
    const biometrics::TriggerSummary trigger = processing.triggerSummary.value();
    promiseFinite(trigger.meanSmoothness, "the trigger smoothness is not a number");
    promiseFinite(trigger.consistency, "the trigger consistency is not a number");
    for (const Json& row : processing.liveRows().focusRows) {
        promiseFinite(row["focus"].get<double>(), "a focus row is not a number");
    }
}

// The stored window rows, read from JSON text.
void storedWindows(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    // With false as the last argument the parser does not throw on bad JSON but returns a
    // discarded value, which the next test turns into a quiet end.
    const Json stored = Json::parse(text->toStdString(), nullptr, false);
    if (stored.is_discarded()) {
        return;
    }
    // The same value is offered to both window parsers, and each may decline it. A window that is
    // read must hold at least one sample, and the rate is checked as well as the samples.
    if (const auto ecg = biometrics::parseEcgShotWindow(stored)) {
        promise(!ecg->samples.isEmpty(), "an ECG window without samples was read");
        for (double v : ecg->samples) {
            promiseFinite(v, "an ECG window value is not a number");
        }
        promiseFinite(ecg->fs, "an ECG window rate is not a number");
    }
    if (const auto emg = biometrics::parseEmgShotWindow(stored)) {
        promise(!emg->envelope.isEmpty(), "an EMG window without values was read");
        for (double v : emg->envelope) {
            promiseFinite(v, "an EMG window value is not a number");
        }
        promiseFinite(emg->fs, "an EMG window rate is not a number");
    }
}

} // namespace

void headbandPackets(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    // The first byte chooses what the rest is.
    const QByteArrayView rest = input.sliced(1);
    switch (static_cast<quint8>(input[0]) % 3) {
    case 0:
        packets(rest);
        break;
    case 1: {
        // The level itself is not judged; this case only shows that any bytes can be parsed
        // without a crash or an exception.
        const std::optional<int> level = biometrics::parseBatteryText(rest.toByteArray());
        (void)level;
        break;
    }
    // Reached when the remainder is 2, so a first byte of 5 leads here while 3 gives packets and 4
    // the battery text.
    default:
        storedWindows(rest);
        break;
    }
}

} // namespace tarvex::fuzz
