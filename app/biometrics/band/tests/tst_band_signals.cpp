/*
 * Tests the band's signal path from raw bytes to published values: record decoding, focus, blinks,
 * heart beats, trigger windows and battery texts. Most tests drive a whole processing chain
 * through a feed that packs generated samples into notifications and moves a clock of its own, so
 * no test waits for real time. Others call the detector or the window functions directly. Sample
 * numbers run on across the feed's calls, which keeps a generated signal continuous and lets a
 * test work out when a beat or blink is due.
 */
#include "biometrics/band/band_processing.h"
#include "biometrics/band/band_record.h"
#include "biometrics/band/blink_detector.h"
#include "biometrics/band/shot_windows.h"
#include "biometrics/band/trigger_activation.h"
#include "platform/ble/band_signal_synth.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::Json;

namespace
{

// Values beyond 16 bits stop at the limits instead of wrapping round. The high byte goes first,
// and the shift works on the unsigned form, so the sign bit is moved like any other.
void putInt16(QByteArray& out, double value)
{
    const auto v = static_cast<qint16>(std::clamp(std::lround(value), -32768L, 32767L));
    out.append(static_cast<char>((static_cast<quint16>(v) >> 8) & 0xFF));
    out.append(static_cast<char>(static_cast<quint16>(v) & 0xFF));
}

// One record is seven bytes: a lead byte, then EEG, ECG and EMG with two bytes each.
QByteArray record(double eeg, double ecg, double emg)
{
    QByteArray out(1, '\x5A');
    putInt16(out, eeg);
    putInt16(out, ecg);
    putInt16(out, emg);
    return out;
}

// A band in the test's hand: 500 samples a second, ten to a notification,
// the clock moving 20 ms per notification as it does on the radio.
struct Feed {
    qint64 clockMs = 1766000000000;
    // The clock callback keeps the address of this Feed, so a Feed has to stay where it was made;
    // a copy would go on reading the clock of the first one.
    BandProcessing processing { [this] { return clockMs; } };
    long long sample = 0;
    int stepMs = 20;

    Feed() { processing.setupBandProcessors(); }

    // Sends whole notifications only, so a length that is no multiple of ten samples is rounded
    // up: 0.25 s asks for 125 samples and sends 130. The signal gets the running sample number,
    // not one that starts again with each call.
    template <typename Signal> void run(double seconds, Signal signal)
    {
        const long long end = sample + static_cast<long long>(std::llround(seconds * 500));
        while (sample < end) {
            QByteArray notification;
            for (int i = 0; i < 10; ++i, ++sample) {
                const auto [eeg, ecg, emg] = signal(sample);
                notification.append(record(eeg, ecg, emg));
            }
            // The clock moves before the packet is handed over, since a notification arrives after
            // its samples were measured.
            clockMs += stepMs;
            processing.onBandPacket(notification);
        }
    }

    // A busy event loop: the band went on while nothing was taken, and what waited in the radio's
    // queue comes all at once.
    template <typename Signal> void queued(double seconds, Signal signal)
    {
        // The whole delay passes first, then the clock stands still while the records come, so
        // every notification of the bunch is taken at the same moment. The step goes back to 20 ms
        // for the next normal run.
        clockMs += std::llround(seconds * 1000);
        stepMs = 0;
        run(seconds, signal);
        stepMs = 20;
    }
};

// Row order is kept, so callers can check the sorting themselves. A row without `ts` throws and
// does not pass unnoticed.
QList<qint64> rowTimes(const Json& rows)
{
    QList<qint64> times;
    for (const Json& row : rows) {
        times.append(row.at("ts").get<qint64>());
    }
    return times;
}

// Fewer than two times give 0. A step backwards never counts as a gap, so the order needs a check
// of its own.
qint64 longestGap(const QList<qint64>& times)
{
    qint64 longest = 0;
    for (qsizetype i = 1; i < times.size(); ++i) {
        longest = std::max(longest, times[i] - times[i - 1]);
    }
    return longest;
}

// The member order matters: the feed unpacks a sample by position as EEG, ECG, EMG.
struct Channels {
    double eeg = 0.0;
    double ecg = 0.0;
    double emg = 0.0;
};

// An ECG made of R waves at the given times (seconds).
double ecgWithPeaks(double t, const std::vector<double>& peaks)
{
    double value = 0.0;
    for (double p : peaks) {
        // Each wave is a bell curve 3000 counts high with a width of 8 ms. Beyond eight widths, 64
        // ms from the peak, its share is practically nothing and is skipped.
        const double z = (t - p) / 0.008;
        if (std::abs(z) < 8) {
            value += 3000.0 * std::exp(-0.5 * z * z);
        }
    }
    return value;
}

// The end is left out: from 0.3 to 11.5 with period 1 gives twelve beats, the last at 11.3.
std::vector<double> beatsEvery(double from, double to, double period)
{
    std::vector<double> out;
    for (double t = from; t < to; t += period) {
        out.push_back(t);
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. Every test builds its own feed or detector, so none depends on the order they run
// in.
class tst_BandSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesBigEndianSamples_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        // The explicit length is needed because a zero byte would otherwise end the literal.
        QTest::newRow("most negative") << QByteArray("\x80\x00", 2) << -32768;
        QTest::newRow("most positive") << QByteArray("\x7F\xFF", 2) << 32767;
        QTest::newRow("minus two") << QByteArray("\xFF\xFE", 2) << -2;
    }

    void decodesBigEndianSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        // A lead byte and the same two bytes three times make up the seven bytes of a record.
        const QByteArray one = QByteArray(1, '\x01') + bytes + bytes + bytes;
        const BandRecord decoded = BandRecord::decode(one, 0);
        QCOMPARE(decoded.eeg, double(value));
        QCOMPARE(decoded.ecg, double(value));
        QCOMPARE(decoded.emg, double(value));
    }

    void framesWholeRecordsOnly_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("ten") << 70 << 10;
        QTest::newRow("two") << 14 << 2;
        // 13 bytes hold one record of seven; the six left over are not counted.
        QTest::newRow("one and six bytes") << 13 << 1;
        QTest::newRow("none") << 0 << 0;
    }

    void framesWholeRecordsOnly()
    {
        QFETCH(int, bytes);
        QFETCH(int, records);
        QCOMPARE(BandRecord::countIn(bytes), records);
    }

    void theFirstFocusComesWithSampleThreeHundred()
    {
        // A pure 20 Hz rhythm is all beta: focus near 100 from the first update on.
        Feed feed;
        // At 500 samples a second, 20 Hz takes 25 samples a cycle.
        const auto sine = [](long long n) {
            return Channels { 1000.0 * std::sin(2.0 * std::numbers::pi * 20.0 * n / 500.0), 0, 0 };
        };
        // 0.58 s is 290 samples, one notification short of the first focus update. The next 0.02 s
        // brings sample 300 and with it exactly one row.
        feed.run(0.58, sine);
        QCOMPARE(feed.processing.focus.value(), 0.0);
        QVERIFY(feed.processing.liveRows().focusRows.empty());
        feed.run(0.02, sine);
        QCOMPARE(feed.processing.liveRows().focusRows.size(), std::size_t(1));
        QVERIFY2(feed.processing.focus.value() > 95.0, qPrintable(QString::number(feed.processing.focus.value())));
        QVERIFY(feed.processing.distraction.value() < 5.0);
        QCOMPARE(feed.processing.focus.value() + feed.processing.distraction.value(), 100.0);
        feed.run(2.0, sine);
        QVERIFY(feed.processing.focus.value() > 95.0);
    }

    void silenceGivesNoFocusAndNoDistraction()
    {
        Feed feed;
        feed.run(1.0, [](long long) { return Channels {}; });
        // The first row comes at sample 300 and another every 50 samples, so 500 samples give rows
        // at 300, 350, 400, 450 and 500.
        QCOMPARE(feed.processing.liveRows().focusRows.size(), std::size_t(5));
        // Without any rhythm both values are 0; they do not add up to 100 as they do with a
        // signal.
        QCOMPARE(feed.processing.focus.value(), 0.0);
        QCOMPARE(feed.processing.distraction.value(), 0.0);
        // Zero focus still counts for the session.
        QCOMPARE(feed.processing.focusSessionMetrics.value().low, 0.0);
    }

    // The records a busy event loop took late keep the band's pace, so their rows show no gap the band
    // never had (the analyses drop every shot with a gap over a second before it); a band that went
    // quiet for longer than a queue lasts keeps its gap. Either way no row is later than the time it
    // was made, and once the band is at pace again its rows are at their processing time.
    void recordsTakenLateKeepTheBandsPace_data()
    {
        QTest::addColumn<double>("queuedSeconds");
        QTest::addColumn<double>("silentSeconds");
        QTest::addColumn<qint64>("gapFrom");
        QTest::addColumn<qint64>("gapTo");
        // The lower bound is the normal 100 ms between rows. The upper one lies far below the 1500
        // ms that would show if all queued records were stamped when they were taken.
        QTest::newRow("1.5 s queued") << 1.5 << 0.0 << qint64(100) << qint64(500);
        QTest::newRow("2.8 s queued") << 2.8 << 0.0 << qint64(100) << qint64(700);
        // Here no records exist for the pause, so the full 4000 ms has to show, plus at most one
        // row step.
        QTest::newRow("4 s silent") << 0.0 << 4.0 << qint64(4000) << qint64(4100);
    }

    void recordsTakenLateKeepTheBandsPace()
    {
        QFETCH(double, queuedSeconds);
        QFETCH(double, silentSeconds);
        QFETCH(qint64, gapFrom);
        QFETCH(qint64, gapTo);
        Feed feed;
        const auto silence = [](long long) { return Channels {}; };
        feed.run(2.0, silence);
        QCOMPARE(longestGap(rowTimes(feed.processing.liveRows().focusRows)), qint64(100));
        // The rows are gathered in three parts, and draining has to hand over each row just once.
        // One that came again would put an earlier time after a later one and fail the sorting
        // check below.
        QList<qint64> times = rowTimes(feed.processing.drainLiveRows().focusRows);
        // 2 s end at sample 1000, which is itself a row sample (300 + 14 x 50), so the last row
        // carries the current clock. The later runs end on a row sample too.
        QCOMPARE(times.last(), feed.clockMs);
        if (queuedSeconds > 0.0) {
            feed.queued(queuedSeconds, silence);
        } else {
            // Only the clock moves: the band sent nothing in this time.
            feed.clockMs += std::llround(silentSeconds * 1000);
        }
        const qint64 lateAt = feed.clockMs;
        const QList<qint64> late = rowTimes(feed.processing.drainLiveRows().focusRows);
        // Spreading late records over time must not push a row past the moment it was made.
        for (const qint64 t : late) {
            QVERIFY(t <= lateAt);
        }
        times += late;
        feed.run(3.0, silence);
        times += rowTimes(feed.processing.liveRows().focusRows);
        QCOMPARE(times.last(), feed.clockMs);
        // Checked before the gap is used, because the gap search passes over steps backwards.
        QVERIFY(std::is_sorted(times.cbegin(), times.cend()));
        const qint64 gap = longestGap(times);
        QVERIFY2(gap >= gapFrom && gap <= gapTo, qPrintable(QString::number(gap)));
    }

    void blinksCloserThanTheRefractoryCountOnce_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("blinks");
        // The two rows bracket the refractory time: a second pulse after 250 ms still belongs to
        // the first blink, one after 350 ms is a new blink.
        QTest::newRow("250 ms") << 250 << 1;
        QTest::newRow("350 ms") << 350 << 2;
    }

    void blinksCloserThanTheRefractoryCountOnce()
    {
        QFETCH(int, gapMs);
        QFETCH(int, blinks);
        BlinkDetector detector;
        qint64 t = 1000000;
        const auto feedQuiet = [&](int samples) {
            // The time moves on by 2 ms per sample, the band's pace at 500 samples a second.
            for (int i = 0; i < samples; ++i, t += 2) {
                detector.process(0.0, t);
            }
        };
        // 100 quiet values take the detector well past the 25 it needs before it reports anything.
        feedQuiet(100);
        detector.process(1.0, t);
        // Feeding a pulse does not move the time, so gapMs / 2 quiet samples of 2 ms put the
        // second pulse exactly gapMs after the first.
        feedQuiet(gapMs / 2);
        detector.process(1.0, t);
        QCOMPARE(detector.count(), blinks);
    }

    void blinksCountTheSameHoweverTheRecordsAreRead_data()
    {
        QTest::addColumn<double>("queuedSeconds");
        QTest::newRow("as they come") << 0.0;
        QTest::newRow("0.3 s queued") << 0.3;
        QTest::newRow("1 s queued") << 1.0;
        QTest::newRow("2.5 s queued") << 2.5;
        QTest::newRow("4 s queued") << 4.0;
        QTest::newRow("6 s queued") << 6.0;
    }

    void blinksCountTheSameHoweverTheRecordsAreRead()
    {
        // A busy event loop takes the band's records in bunches; the blinks are in the records all the same.
        // The band blinks every 5 s (at 2.5 s, 7.5 s, ...): 20 s of records hold four blinks.
        QFETCH(double, queuedSeconds);
        Feed feed;
        const tarvex::ble::BandSignalSynth synth;
        const auto eeg = [&](long long n) { return Channels { synth.eegAt(n), 0, 0 }; };
        constexpr long long kRecords = 20 * 500;
        if (queuedSeconds > 0.0) {
            while (feed.sample < kRecords) {
                // The last bunch is cut to what is left: with 6 s at a time the 20 s come as 6, 6,
                // 6 and 2. Each bunch is a whole number of notifications, which lets the sample
                // count end at exactly 10000.
                feed.queued(std::min(queuedSeconds, double(kRecords - feed.sample) / 500.0), eeg);
            }
        } else {
            feed.run(20.0, eeg);
        }
        QCOMPARE(feed.sample, kRecords);
        // The blinks due at 2.5, 7.5, 12.5 and 17.5 s must all be found, whatever the size of the
        // bunches.
        QCOMPARE(feed.processing.blinkCount.value(), 4);
        QCOMPARE(feed.processing.liveRows().blinkTimes.size(), std::size_t(4));
    }

    void noBlinkBeforeTwentyFiveValues()
    {
        BlinkDetector detector;
        for (int i = 0; i < 24; ++i) {
            // The 24th value is a strong pulse, yet it must not count, because the detector has
            // too few values to judge it by.
            QVERIFY(!detector.process(i == 23 ? 5.0 : 0.0, 1000 + i * 2));
        }
    }

    void aCleanSixtyBeatEcgCalibratesAfterThreeIntervals()
    {
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        const qint64 start = feed.clockMs;
        const tarvex::ble::BandSignalSynth synth;
        // Before the learning and three accepted intervals, nothing is published.
        double firstBpmAt = -1;
        // Steps of 0.1 s find the first published rate to within a tenth of a second. If none
        // comes within 20 s, the -1 stays and fails the check below.
        for (int step = 0; step < 200 && firstBpmAt < 0; ++step) {
            feed.run(0.1, [&](long long n) { return Channels { 0, synth.ecgAt(n), 0 }; });
            if (feed.processing.bpm.value() > 0) {
                firstBpmAt = double(feed.sample) / 500.0;
            }
        }
        QVERIFY2(firstBpmAt >= 5.0 && firstBpmAt < 6.5, qPrintable(QString::number(firstBpmAt)));
        QVERIFY(std::abs(feed.processing.bpm.value() - 60.0) < 0.5);
        // Six more seconds give at least six beats for the timing check and show that the rate
        // holds once it is published.
        feed.run(6.0, [&](long long n) { return Channels { 0, synth.ecgAt(n), 0 }; });
        QVERIFY(std::abs(feed.processing.bpm.value() - 60.0) < 0.5);
        QCOMPARE(feed.processing.ecgQuality.value(), 1.0);
        // Each beat is stamped at its R peak (0.3 s into every second), within one notification.
        const QList<qint64> beats = feed.processing.recentBeatTimes();
        QVERIFY(beats.size() >= 6);
        for (qint64 beat : beats) {
            // The start time was taken before the first sample, so this is the beat's place in the
            // generated signal. The allowed 0.02 s is one notification of ten samples.
            const double secondsIn = double(beat - start) / 1000.0;
            const double offset = secondsIn - std::floor(secondsIn) - 0.3;
            QVERIFY2(std::abs(offset) <= 0.02, qPrintable(QString::number(offset)));
        }
        // Each rr row holds its interval twice in ms.
        for (const Json& row : feed.processing.liveRows().rrRows) {
            // At 500 samples a second one sample lasts 2 ms: 500 samples are 1000 ms.
            QCOMPARE(row["rr_ms"].get<double>(), row["rr_samples"].get<double>() * 2.0);
        }
    }

    void anEctopicBeatLeavesTheRateAndAStepReBaselines()
    {
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        // 60 a minute; the beat due at 12.3 s comes 40 % early, the rhythm goes on at 13.3 s; from 19.3 s on 90 a minute.
        std::vector<double> peaks = beatsEvery(0.3, 11.5, 1.0);
        // The early beat makes one interval of 0.6 s and one of 1.4 s. Taken as they are, they
        // would read as 100 and about 43 beats a minute.
        peaks.push_back(11.9);
        for (double t : beatsEvery(13.3, 19.5, 1.0)) {
            peaks.push_back(t);
        }
        for (double t : beatsEvery(19.3 + 2.0 / 3.0, 30.0, 2.0 / 3.0)) {
            peaks.push_back(t);
        }
        std::sort(peaks.begin(), peaks.end());
        const auto signal = [&](long long n) { return Channels { 0, ecgWithPeaks(n / 500.0, peaks), 0 }; };
        feed.run(11.0, signal);
        QVERIFY(std::abs(feed.processing.bpm.value() - 60.0) < 0.5);
        double lowest = 1000;
        double highest = 0;
        // 80 steps of 0.1 s cover 11 s to 19 s, which holds the early beat and the long pause
        // after it. Looking at every step catches a short swing that a single check at the end
        // would miss.
        for (int i = 0; i < 80; ++i) {
            feed.run(0.1, signal);
            lowest = std::min(lowest, feed.processing.bpm.value());
            highest = std::max(highest, feed.processing.bpm.value());
        }
        QVERIFY2(lowest > 59.0 && highest < 61.0, qPrintable(QStringLiteral("%1 %2").arg(lowest).arg(highest)));
        // The first two intervals at the new rate change nothing; the third re-baselines at once.
        feed.run(1.6, signal);
        QVERIFY(std::abs(feed.processing.bpm.value() - 60.0) < 1.0);
        // The run ends at 24.6 s, after seven intervals of two thirds of a second, and 60 / (2/3)
        // is 90 a minute.
        feed.run(4.0, signal);
        QVERIFY2(std::abs(feed.processing.bpm.value() - 90.0) < 1.0, qPrintable(QString::number(feed.processing.bpm.value())));
    }

    void noiseOverTheWholeRangeGivesNoBlinkBeatOrFocus()
    {
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        tarvex::ble::BandSignalSynth synth;
        synth.heartRateBpm = 70.0;
        const auto clean = [&](long long n) { return Channels { synth.eegAt(n), synth.ecgAt(n), 0 }; };
        feed.run(8.0, clean);
        // The blinks due at 2.5 s and 7.5 s lie within the first 8 s.
        QCOMPARE(feed.processing.blinkCount.value(), 2);
        const double bpmBefore = feed.processing.bpm.value();
        QVERIFY(std::abs(bpmBefore - 70.0) < 1.0);
        // Row counts are noted before the fault, so the checks after it show that the noise added
        // no row at all.
        const std::size_t focusRowsBefore = feed.processing.liveRows().focusRows.size();
        const std::size_t rrRowsBefore = feed.processing.liveRows().rrRows.size();
        const std::size_t bpmRowsBefore = feed.processing.liveRows().bpmRows.size();
        // The fixed seed makes the noise the same on every run. The upper 16 bits of the state,
        // read as a signed number, reach over the converter's whole range, rail values included.
        quint32 seed = 99;
        const auto noise = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return double(qint16(seed >> 16));
        };
        feed.run(6.0, [&](long long) { return Channels { noise(), noise(), 0 }; });
        QVERIFY(!feed.processing.signalReadable.value());
        QCOMPARE(feed.processing.blinkCount.value(), 2);
        // The rate holds its last value through the fault; it is neither cleared nor moved.
        QCOMPARE(feed.processing.bpm.value(), bpmBefore);
        QCOMPARE(feed.processing.liveRows().focusRows.size(), focusRowsBefore);
        QCOMPARE(feed.processing.liveRows().rrRows.size(), rrRowsBefore);
        QCOMPARE(feed.processing.liveRows().bpmRows.size(), bpmRowsBefore);
        // The filters smooth the first noisy records into range: the fault shows a few records late.
        QVERIFY(feed.processing.unreadableRecords() > 6 * 500 - 20);
        // A second of clean records settles the filters; then the signal reads again, blinks count on.
        feed.run(1.0, [&](long long n) { return clean(n); });
        // 1.0 s is 500 records, exactly the number in range that the settling asks for.
        QVERIFY(feed.processing.signalReadable.value());
        // The last fault keeps the next 499 clean records unreadable, so the total stays under
        // 3500. The few noisy records let through at the start explain the margin of 20 below it.
        QVERIFY(feed.processing.unreadableRecords() > 7 * 500 - 20 && feed.processing.unreadableRecords() < 7 * 500);
        feed.run(10.0, [&](long long n) { return clean(n); });
        // The sample count ran on through the noise, so the blink due at 12.5 s fell into it and
        // is lost. The last 10 s run from 15 s to 25 s and add those at 17.5 s and 22.5 s, which
        // makes four.
        QCOMPARE(feed.processing.blinkCount.value(), 4);
        QVERIFY(feed.processing.liveRows().focusRows.size() > focusRowsBefore);
        for (const Json& row : feed.processing.liveRows().rrRows) {
            // 70 beats a minute are 60000 / 70, about 857 ms apart. An interval measured across
            // the noise would be several seconds long and fail here.
            QVERIFY2(std::abs(row["rr_ms"].get<double>() - 857.0) < 40.0, qPrintable(QString::number(row["rr_ms"].get<double>())));
        }
    }

    void aFlatEcgGivesNoBeat()
    {
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        // A real ECG shows its first rate within 6.5 s, so after 8 s a zero is a result and not
        // just too early.
        feed.run(8.0, [](long long) { return Channels {}; });
        QCOMPARE(feed.processing.bpm.value(), 0.0);
        QCOMPARE(feed.processing.ecgQuality.value(), 0.0);
        QVERIFY(feed.processing.recentBeatTimes().isEmpty());
    }

    void aClosedChannelGateLeavesItsChainAlone()
    {
        Feed feed;
        const tarvex::ble::BandSignalSynth synth;
        // Both channels carry a full signal, but neither was enabled, so nothing of it may reach
        // the displays or the rows.
        feed.run(8.0, [&](long long n) { return Channels { 0, synth.ecgAt(n), synth.emgAt(n) }; });
        QVERIFY(feed.processing.ecgDisplay().empty());
        QVERIFY(feed.processing.emgRecent().empty());
        QVERIFY(feed.processing.liveRows().bpmRows.empty());
        QVERIFY(feed.processing.liveRows().emgRows.empty());
    }

    void aBeatAtTheShotIsPhaseZeroAndOnTheBeat()
    {
        const QList<qint64> beats { 1000, 2000, 3000 };
        QCOMPARE(cardiacPhaseAt(2000, beats), std::optional<double>(0.0));
        QCOMPARE(cardiacPhaseAt(2500, beats), std::optional<double>(0.5));
        // No beat follows 3500, so there is no cycle to place it in.
        QCOMPARE(cardiacPhaseAt(3500, beats), std::nullopt);
        // 750 samples at 50 a second with the break at 500 cover 10 s before the shot and 5 s
        // after it. The shot falls on the beat at 2000, so its phase is 0.
        const EcgShotWindow window = analyzeEcgWindow(500, { 1000, 2000, 6980, 7100 }, QList<double>(750, 0.0), 2000, 50);
        QVERIFY(window.onBeat);
        // 4.98 s after the shot lies inside, 5.1 s after does not.
        QCOMPARE(window.beatsRel, QList<double>({ -1.0, 0.0, 4.98 }));
        QCOMPARE(window.beatCount, 3);
    }

    void triggerWindowsAreAnalysed_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<int>("onset");
        QTest::addColumn<double>("timeToPeakMs");
        QTest::addColumn<double>("smoothness");

        QList<double> ramp;
        for (int i = 0; i <= 10; ++i) {
            ramp << i;
        }
        for (int i = 0; i < 10; ++i) {
            ramp << 10;
        }
        // The ramp first reaches its peak of 10 at index 10. From the onset at index 4 that is six
        // steps of 20 ms, 120 ms in all.
        QTest::newRow("ramp to a plateau") << ramp << true << 4 << 120.0 << 1.0;
        // In the rows without activation, the last three columns only fill the table; the test
        // does not compare them.
        QTest::newRow("three values") << QList<double> { 0, 5, 9 } << false << -1 << 0.0 << 0.0;
        QTest::newRow("flat") << QList<double>(40, 3.0) << false << -1 << 0.0 << 0.0;
    }

    void triggerWindowsAreAnalysed()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, activated);
        QFETCH(int, onset);
        QFETCH(double, timeToPeakMs);
        QFETCH(double, smoothness);
        const TriggerActivation result = analyzeTriggerWindow(values, 15, 50.0);
        QCOMPARE(result.activated, activated);
        if (activated) {
            QCOMPARE(result.onsetIndex, std::optional<int>(onset));
            QCOMPARE(result.timeToPeakMs, std::optional<double>(timeToPeakMs));
            QCOMPARE(result.smoothness, smoothness);
            // The envelope stays on its plateau to the end, so no release can be found.
            QCOMPARE(result.releaseMs, std::nullopt);
        }
    }

    void oneActivatedWindowHasNoKnownConsistency()
    {
        QList<double> ramp;
        for (int i = 0; i <= 10; ++i) {
            ramp << i;
        }
        // The second entry is a default activation, which must not be counted. That leaves one,
        // and a single window has nothing to be consistent with.
        const TriggerSummary one = summarizeTriggerWindows({ analyzeTriggerWindow(ramp, 5, 50), TriggerActivation {} });
        QCOMPARE(one.count, 1);
        QVERIFY(!one.consistencyKnown);
        QCOMPARE(one.consistency, 0.0);
    }

    void anEmgBurstGivesItsOnsetAndTimeToPeak()
    {
        Feed feed;
        feed.processing.resetEmgChain();
        feed.processing.emgEnabled = true;
        tarvex::ble::BandSignalSynth synth;
        // The window reaches back 500 envelope values, 10 s at 50 a second. 12 s of signal fill
        // that history; with less, the break index would come out below 500.
        feed.run(12.0, [&](long long n) { return Channels { 0, 0, synth.emgAt(n) }; });
        feed.processing.openShotWindows(feed.clockMs);
        // The burst starts at the very sample the window was opened on, so its rise begins at the
        // break index. The 5 s after it supply the 250 values that complete the window.
        synth.startEmgBurst(feed.sample);
        feed.run(5.0, [&](long long n) { return Channels { 0, 0, synth.emgAt(n) }; });
        const std::optional<EmgShotWindow> window = feed.processing.lastEmgShotWindow.value();
        QVERIFY(window);
        QCOMPARE(window->breakIndex, 500);
        QCOMPARE(window->envelope.size(), 750);
        const TriggerActivation activation = analyzeTriggerWindow(window->envelope, window->breakIndex, 50);
        QVERIFY(activation.activated);
        // The burst rises over 300 ms from the break: onset just after it, the peak within the hold.
        QVERIFY2(*activation.onsetIndex >= 500 && *activation.onsetIndex <= 510, qPrintable(QString::number(*activation.onsetIndex)));
        QVERIFY(activation.timeToPeakMs && *activation.timeToPeakMs > 100 && *activation.timeToPeakMs < 900);
        // A completed window also enters the trigger summary, without a further call.
        QCOMPARE(feed.processing.triggerSummary.value().count, 1);
    }

    void everyShotGetsItsOwnWindowsInShotOrder()
    {
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        feed.processing.resetEmgChain();
        feed.processing.emgEnabled = true;
        tarvex::ble::BandSignalSynth synth;
        const auto signal = [&](long long n) { return Channels { synth.eegAt(n), synth.ecgAt(n), synth.emgAt(n) }; };
        // 20 s fill the 10 s of history of every channel, so the first shot already gets a window
        // of full length.
        feed.run(20.0, signal);
        QList<qint64> focusShots;
        QList<qint64> ecgShots;
        QList<qint64> emgShots;
        // The published value holds just the latest window. Listening collects each one as it
        // completes, which is the only way to see the order. An empty value also reaches the
        // listener and is passed over.
        feed.processing.lastFocusShotWindow.addListener([&](const std::optional<FocusShotWindow>& w) {
            if (w) {
                focusShots << w->shotTs;
                // 10 focus values a second: 100 before the shot and 50 after it, the same 10 s and
                // 5 s as in the EMG window with its 500 and 250.
                QCOMPARE(w->curve.size(), 150);
                QCOMPARE(w->breakIndex, 100);
                QCOMPARE(w->alphaCurve.size(), 150);
            }
        });
        feed.processing.lastEcgShotWindow.addListener([&](const std::optional<EcgShotWindow>& w) {
            if (w) {
                ecgShots << w->shotTs;
            }
        });
        feed.processing.lastEmgShotWindow.addListener([&](const std::optional<EmgShotWindow>& w) {
            if (w) {
                emgShots << w->shotTs;
                QCOMPARE(w->envelope.size(), 750);
                QCOMPARE(w->breakIndex, 500);
            }
        });
        QList<qint64> shots;
        // The shots come 1.5 s apart and each window stays open for 5 s, so up to four are open at
        // once. This is the case where one shared window would mix up the shots.
        for (int i = 0; i < 5; ++i) {
            shots << feed.clockMs;
            feed.processing.openShotWindows(feed.clockMs);
            feed.run(1.5, signal);
        }
        // The last shot is 1.5 s old here and its window needs 5 s, so another 6 s complete them
        // all.
        feed.run(6.0, signal);
        QCOMPARE(focusShots, shots);
        QCOMPARE(ecgShots, shots);
        QCOMPARE(emgShots, shots);
    }

    void storedWindowsSkipUnreadablePieces()
    {
        // The row has no `fs`, so the default of 50 must come out as well.
        const Json stored { { "shot_timestamp", 1766000000123 }, { "break_index", 2 }, { "envelope", "1.5,abc,2" } };
        const std::optional<EmgShotWindow> window = parseEmgShotWindow(stored);
        QVERIFY(window);
        QCOMPARE(window->envelope, QList<double>({ 1.5, 2.0 }));
        QCOMPARE(window->fs, 50.0);
        QCOMPARE(window->shotTs, qint64(1766000000123));
        QCOMPARE(parseEmgShotWindow(Json { { "envelope", "" } }), std::nullopt);
        // A text in which no piece is a number, or a row that is no object, gives no window at
        // all, not an empty one.
        QCOMPARE(parseEcgShotWindow(Json { { "samples", "x,y" } }), std::nullopt);
        QCOMPARE(parseEcgShotWindow(Json::array()), std::nullopt);
    }

    void theCommittedRecordingReadsAsAHeartbeatWithBlinksAndTriggerPulls()
    {
        QFile file(QString::fromLocal8Bit(qgetenv("TARVEX_TEST_DATA_DIR")) + QStringLiteral("/band_12s.rec"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray recording = file.readAll();
        // 12 s of 500 records with seven bytes each are 42000 bytes. A file cut short fails here
        // and not in some later check that is harder to read.
        QCOMPARE(recording.size(), 12 * 500 * 7);
        Feed feed;
        feed.processing.resetEcgChain();
        feed.processing.ecgEnabled = true;
        feed.processing.resetEmgChain();
        feed.processing.emgEnabled = true;
        // 70 bytes are ten records, one notification as the feed sends it.
        for (qsizetype at = 0; at < recording.size(); at += 70) {
            // A shot at 6 s, just after the second trigger pull began.
            if (at == 6 * 500 * 7) {
                feed.processing.openShotWindows(feed.clockMs);
            }
            feed.clockMs += 20;
            feed.processing.onBandPacket(recording.mid(at, 70));
        }
        QVERIFY2(std::abs(feed.processing.bpm.value() - 72.0) < 1.0, qPrintable(QString::number(feed.processing.bpm.value())));
        QVERIFY(feed.processing.blinkCount.value() >= 2);
        QVERIFY(feed.processing.focus.value() > 50.0);
        const std::optional<EmgShotWindow> window = feed.processing.lastEmgShotWindow.value();
        QVERIFY(window);
        // Only 6 s come before the shot, less than the 10 s a full window reaches back, so the
        // break index is taken from the window and not assumed to be 500. The 6 s after it are
        // enough to complete the window.
        QVERIFY(analyzeTriggerWindow(window->envelope, window->breakIndex, 50.0).activated);
    }

    void batteryTextsAreRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("parsed");
        QTest::newRow("85%") << QByteArray("85%") << 85;
        // Parsing keeps numbers outside 0 to 100 as they are; it reads the text and does not judge
        // the level.
        QTest::newRow("120%") << QByteArray("120%") << 120;
        QTest::newRow("-5%") << QByteArray("-5%") << -5;
        QTest::newRow("spaced") << QByteArray(" 42 % ") << 42;
        // Byte 55 is the character '7', so a single byte is read as text and gives 7, not 55.
        QTest::newRow("one digit byte") << QByteArray(1, char(55)) << 7;
        QTest::newRow("no digits") << QByteArray("abc") << -999;
        QTest::newRow("empty") << QByteArray() << -999;
    }

    void batteryTextsAreRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, parsed);
        // The table column is a plain int, so -999 stands for no value and is turned into an empty
        // optional here.
        QCOMPARE(parseBatteryText(text), parsed == -999 ? std::nullopt : std::optional<int>(parsed));
    }
};

// The test class is defined in a .cpp file, so the code moc generates for it has to be included at
// the end of the same file.
TARVEX_TEST_MAIN(tst_BandSignals)
#include "tst_band_signals.moc"
