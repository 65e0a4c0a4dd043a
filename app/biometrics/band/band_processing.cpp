/*
 * Splits each band packet into records and runs every record, in order, through time stamping,
 * filtering, the readability check and then the EEG, ECG and EMG steps. Those steps publish
 * observable values, fill the windows opened around a shot and append rows that wait in m_rows
 * until they are drained. The time in m_recordMs is set once per record and shared by all three
 * steps, so their rows line up. Records have no effect until setupBandProcessors has created the
 * EEG chain and the blink detector.
 */
#include "biometrics/band/band_processing.h"

#include "biometrics/band/band_record.h"
#include "platform/debug_log.h"

#include <QDateTime>

#include <cmath>
#include <exception>
#include <limits>

namespace tarvex::biometrics
{

namespace
{

template <typename T> void keepNewest(std::deque<T>& values, std::size_t count)
{
    while (values.size() > count) {
        values.pop_front();
    }
}

// Copies the last count values, oldest first: of 30 values with count 20 it skips 10. A shorter
// deque is copied whole.
template <typename T> QList<T> newest(const std::deque<T>& values, std::size_t count)
{
    const std::size_t first = values.size() > count ? values.size() - count : 0;
    return QList<T>(values.begin() + static_cast<std::ptrdiff_t>(first), values.end());
}

} // namespace

bool LiveRows::empty() const
{
    return focusRows.empty() && blinkTimes.empty() && rrRows.empty() && bpmRows.empty() && emgRows.empty();
}

BandProcessing::BandProcessing(Clock nowMs)
    : m_now(std::move(nowMs))
{
    // Infinity lets the first accepted heart rate become the minimum; a start of 0 would never be
    // replaced.
    m_heartMin = std::numeric_limits<double>::infinity();
}

qint64 BandProcessing::now() const
{
    // Without a clock function the system time is used.
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

qint64 BandProcessing::takeRecordTime()
{
    const auto processed = static_cast<double>(now());
    double at = processed;
    if (m_recordClock) {
        const double next = *m_recordClock + kRecordMs;
        const double lag = processed - next;
        // With the last record at 1000 and processing at 1502, next is 1002 and the lag 500, so
        // the record gets 1003. A lag of zero or less, or above 3000, falls through to the
        // processing time.
        if (lag > 0.0 && lag <= kLongestBacklogMs) {
            at = next + lag * kLagPull;
        }
    }
    // The fraction is kept here and only the returned time is floored; otherwise pulls smaller
    // than a millisecond would be lost at each record.
    m_recordClock = at;
    return static_cast<qint64>(std::floor(at));
}

void BandProcessing::setupBandProcessors()
{
    // With no previous record, the first one after a connect takes its processing time instead of
    // continuing the old link's clock.
    m_recordClock.reset();
    m_eeg = std::make_unique<EegChain>();
    m_blink = std::make_unique<BlinkDetector>();
    m_readability.reset();
    m_lastBlinkSample.reset();
    changeValue(signalReadable, true);
}

void BandProcessing::onBandPacket(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return;
    }
    // The copy shares the bytes and keeps them alive through the loop, whatever listeners do to
    // the caller's array meanwhile.
    const QByteArray copy = bytes;
    const int records = BandRecord::countIn(copy.size());
    // An exception ends the packet: records already processed keep their effect, the rest of the
    // packet is skipped and the next packet starts normally.
    try {
        for (int r = 0; r < records; ++r) {
            processRecord(copy, r * BandRecord::kSize);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Velorin: Data processing error: ") + QString::fromUtf8(error.what()));
    }
}

void BandProcessing::processRecord(const QByteArray& bytes, int offset)
{
    const BandRecord record = BandRecord::decode(bytes, offset);
    if (!m_eeg || !m_blink) {
        return;
    }
    m_recordMs = takeRecordTime();
    const double eeg = m_eeg->filter(record.eeg);
    std::optional<double> ecg;
    // With ECG off, the filter does not advance and readability is judged without ECG values.
    if (ecgEnabled) {
        ecg = m_ecg.filter(record.ecg);
    }
    const bool wasReadable = m_readability.readable();
    const bool readable = m_readability.take(
        record.eeg, eeg, ecgEnabled ? std::optional<double>(record.ecg) : std::nullopt, ecg);
    // Only the change to unreadable triggers this. It must run before processEegSample, which
    // would count the current record and lengthen the distance to the last blink by one.
    if (wasReadable && !readable) {
        signalTurnedUnreadable();
    }
    changeValue(signalReadable, readable);
    processEegSample(eeg, readable);
    if (ecg) {
        processEcgSample(*ecg, readable);
    }
    if (emgEnabled) {
        processEmgSample(record.emg, readable);
    }
}

void BandProcessing::processEegSample(double e, bool readable)
{
    const qint64 t = m_recordMs;
    ++m_eegSamples;
    // Unreadable samples still reach the detector, but through observe, so they cannot count as a
    // blink here.
    if (!readable) {
        m_blink->observe(e);
    } else if (m_blink->process(e, t)) {
        m_lastBlinkSample = m_eegSamples;
        onBlink(t);
    }
    // The ring keeps every value, so the first focus after a fault is made from the settled signal alone.
    if (const std::optional<FocusMetrics> metrics = m_eeg->append(e); metrics && readable) {
        onFocus(*metrics);
    }
}

void BandProcessing::signalTurnedUnreadable()
{
    // A fault shows only once a value leaves the range; the few records before it that made a blink
    // belong to the same fault.
    if (!m_lastBlinkSample || m_eegSamples - *m_lastBlinkSample > kFaultLeadSamples) {
        return;
    }
    // Taken before the blink is revoked, because this time identifies the entries to remove below.
    const qint64 blinkMs = m_blink->lastBlinkMs();
    m_blink->revokeLast();
    m_lastBlinkSample.reset();
    changeValue(blinkCount, m_blink->count());
    // The list or the rows may have been emptied since the blink, so the last entry goes only if
    // its time matches.
    if (!m_recentBlinks.empty() && m_recentBlinks.back() == blinkMs) {
        m_recentBlinks.pop_back();
    }
    if (!m_rows.blinkTimes.empty() && m_rows.blinkTimes.back() == Json(blinkMs)) {
        m_rows.blinkTimes.erase(m_rows.blinkTimes.end() - 1);
    }
}

void BandProcessing::onBlink(qint64 nowMs)
{
    changeValue(blinkCount, m_blink->count());
    m_recentBlinks.push_back(nowMs);
    keepNewest(m_recentBlinks, 20);
    m_rows.blinkTimes.push_back(nowMs);
    while (m_rows.blinkTimes.size() > kBlinkCap) {
        m_rows.blinkTimes.erase(m_rows.blinkTimes.begin());
    }
}

bool BandProcessing::blinkWithin(qint64 ms) const
{
    return blinkWithin(ms, now());
}

bool BandProcessing::blinkWithin(qint64 ms, qint64 at) const
{
    // A last blink time of 0 means that no blink has been seen.
    if (!m_blink || m_blink->lastBlinkMs() == 0) {
        return false;
    }
    return at - m_blink->lastBlinkMs() <= ms;
}

void BandProcessing::onFocus(const FocusMetrics& metrics)
{
    changeValue(focus, metrics.focus);
    changeValue(distraction, metrics.distraction);
    changeValue(alpha, metrics.alpha);

    // Alpha first: the focus window of a shot takes the alpha window that completed with it.
    const QList<RecordedWindow> alphaDone = m_alphaWindows.recorderAdd(metrics.alpha);
    const QList<RecordedWindow> focusDone = m_focusWindows.recorderAdd(metrics.focus);
    for (const RecordedWindow& window : focusDone) {
        // Zeros of the same length stand in when no alpha window with this shot time and size
        // completed in the same call.
        QList<double> alphaValues(window.values.size(), 0.0);
        for (const RecordedWindow& a : alphaDone) {
            if (a.shotTimeMs == window.shotTimeMs && a.values.size() == window.values.size()) {
                alphaValues = a.values;
            }
        }
        lastFocusShotWindow.set(buildFocusShotWindow(
            alphaValues, newest(m_recentBlinks, 20), window.breakIndex, window.values, window.shotTimeMs));
    }
    m_alphaWindows.takeRecordedWindow();

    updateFocusSession(metrics.focus);
    // Lowers a raised alert once focus reaches 40 or while alerts are suppressed; this step never
    // raises one.
    if ((metrics.focus >= 40.0 || m_alertSuppressed) && lowFocusAlert.value()) {
        lowFocusAlert.set(false);
    }
    Json row = Json::object();
    row["ts"] = m_recordMs;
    row["focus"] = metrics.focus;
    row["distraction"] = metrics.distraction;
    // Blinks carry record times, so they are compared with this record's time. Using the
    // processing time would miss blinks whenever records come late from a queue.
    row["blink_detected"] = blinkWithin(100, m_recordMs) ? 1 : 0;
    row["delta"] = metrics.delta;
    row["theta"] = metrics.theta;
    row["alpha"] = metrics.alpha;
    row["beta"] = metrics.beta;
    row["gamma"] = metrics.gamma;
    pushRow(m_rows.focusRows, std::move(row), kRowCap);
}

void BandProcessing::updateFocusSession(double f)
{
    // A rejected value leaves the extremes, the mean, the history and the published metrics as
    // they were.
    if (!std::isfinite(f) || f < 0.0) {
        return;
    }
    m_high = std::max(m_high, f);
    m_low = std::min(m_low, f);
    // Read before the new value is added, so stability stays 0 for the first ten values and is
    // computed from the eleventh on.
    const bool enoughBefore = m_focusHistory.size() >= 10;
    m_focusHistory.push_back(f);
    double sum = 0.0;
    for (double v : m_focusHistory) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(m_focusHistory.size());
    double stability = 0.0;
    if (enoughBefore) {
        double squares = 0.0;
        for (double v : m_focusHistory) {
            squares += (v - mean) * (v - mean);
        }
        const double sd = std::sqrt(squares / static_cast<double>(m_focusHistory.size()));
        // An even focus gives 100, and a standard deviation of 15 gives 100 / e, about 36.8.
        stability = std::clamp(100.0 * std::exp(-sd / 15.0), 0.0, 100.0);
    }
    if (f >= 70.0) {
        // An update counts as a tenth of a second. Ten additions of 0.1 end just below 1.0, which
        // would floor to 0 without the small addition further down.
        m_highFocusSeconds += 0.1;
    }
    FocusSessionMetrics metrics;
    metrics.high = m_high;
    metrics.low = m_low;
    metrics.avg = mean;
    metrics.stability = stability;
    // Rounded away from the binary fraction before flooring: ten updates are one second.
    metrics.highFocusSeconds = static_cast<int>(std::floor(m_highFocusSeconds + 1e-9));
    metrics.blinks = m_blink ? m_blink->count() : 0;
    // Both times come from now(), not from the record clock. The duration is 0 until
    // resetFocusSession has set a start, and part seconds are dropped.
    metrics.durationSeconds = m_sessionStart ? static_cast<int>((now() - *m_sessionStart) / 1000) : 0;
    changeValue(focusSessionMetrics, metrics);
}

void BandProcessing::processEcgSample(double filtered, bool readable)
{
    // Detection and the display also run on unreadable records, so sample indexes keep pace with
    // the records; the detector is told the state.
    const EcgSample sample = m_ecg.detect(filtered, readable);
    m_ecgDisplay.push_back(sample.filtered);
    keepNewest(m_ecgDisplay, 1000);
    ++m_ecgDisplayRevision;
    if (sample.beatAccepted && !m_ecg.beats().empty()) {
        const RPeak& beat = m_ecg.beats().back();
        // The beat is known 100 to 200 ms after its R peak: stamp the peak's own time.
        const int samplesSince = (m_ecg.sampleIndex() - 1) - beat.sampleTime;
        const qint64 beatTime = m_recordMs - static_cast<qint64>(samplesSince) * 2;
        Json row = Json::object();
        row["ts"] = beatTime;
        row["sample_time"] = beat.sampleTime;
        row["rr_samples"] = beat.rrSamples;
        // At 500 samples per second, 400 samples between beats are 800 ms.
        row["rr_ms"] = beat.rrSamples / 500.0 * 1000.0;
        pushRow(m_rows.rrRows, std::move(row), kRowCap);
        m_beatTimes.push_back(beatTime);
        keepNewest(m_beatTimes, 60);
    }
    ++m_ecgSamples;
    // Every tenth sample goes to the recorder, which turns 500 Hz into the 50 Hz passed to the
    // analysis. Changing one requires changing the other.
    if (m_ecgSamples % 10 == 0) {
        for (const RecordedWindow& window : m_ecgWindows.recorderAdd(sample.filtered)) {
            lastEcgShotWindow.set(analyzeEcgWindow(
                window.breakIndex, newest(m_beatTimes, 60), window.values, window.shotTimeMs, 50.0));
        }
    }
    // Every 50 records are 100 ms, so 600 rows hold about a minute of readable signal.
    if (m_ecgSamples % 50 == 0 && readable) {
        changeValue(bpm, sample.bpm);
        changeValue(ecgQuality, sample.quality);
        Json row = Json::object();
        row["ts"] = m_recordMs;
        row["bpm"] = sample.bpm;
        row["quality"] = sample.quality;
        pushRow(m_rows.bpmRows, std::move(row), kRowCap);
        // Weak or missing rates are still published and stored above, but they stay out of the
        // session's average, minimum and maximum.
        if (sample.bpm > 0.0 && sample.quality > 0.4) {
            ++m_heartReadings;
            m_heartSum += sample.bpm;
            m_heartMin = std::min(m_heartMin, sample.bpm);
            m_heartMax = std::max(m_heartMax, sample.bpm);
            HeartSessionStats stats;
            stats.readings = m_heartReadings;
            stats.avgBpm = m_heartSum / m_heartReadings;
            stats.minBpm = m_heartMin;
            stats.maxBpm = m_heartMax;
            stats.hrvMs = m_ecg.rmssdMs();
            // True from the 120th accepted beat on.
            stats.hrvReady = m_ecg.acceptedBeatCount() > 119;
            changeValue(heartStats, stats);
        }
    }
}

void BandProcessing::processEmgSample(double x, bool readable)
{
    const EmgSample sample = m_emg.step(x);
    ++m_emgDecimation;
    // The envelope is computed for every record but kept at 50 Hz, so the 900 history values cover
    // 18 s.
    if (m_emgDecimation % 10 == 0) {
        m_emgHistory.push_back(sample.envelope);
        keepNewest(m_emgHistory, 900);
        m_emgRecent.push_back(sample.envelope);
        keepNewest(m_emgRecent, 150);
        ++m_emgRecentRevision;
        QList<OpenEmgWindow> done;
        for (auto it = m_openEmg.begin(); it != m_openEmg.end();) {
            it->window.envelope.append(sample.envelope);
            // Finished windows are moved out first and completed after the loop. Completing one
            // notifies listeners, and a listener that opened another window would otherwise
            // invalidate the iterator.
            if (--it->remaining <= 0) {
                done.append(std::move(*it));
                it = m_openEmg.erase(it);
            } else {
                ++it;
            }
        }
        for (OpenEmgWindow& open : done) {
            completeEmgWindow(std::move(open));
        }
    }
    ++m_emgPublish;
    // An unreadable stretch publishes and stores nothing, as the heart does: the trigger track shows
    // a gap there, not the stretch's noise.
    if (m_emgPublish % 50 == 0 && readable) {
        changeValue(emgEnvelope, sample.envelope);
        changeValue(emgQuality, sample.quality);
        Json row = Json::object();
        row["ts"] = m_recordMs;
        row["envelope"] = sample.envelope;
        row["quality"] = sample.quality;
        pushRow(m_rows.emgRows, std::move(row), kRowCap);
    }
}

void BandProcessing::completeEmgWindow(OpenEmgWindow&& open)
{
    const EmgShotWindow window = open.window;
    lastEmgShotWindow.set(window);
    // The summary covers all windows since the last EMG reset, so the new one is appended before
    // it is made.
    m_triggers.append(analyzeTriggerWindow(window.envelope, window.breakIndex, 50.0));
    changeValue(triggerSummary, summarizeTriggerWindows(m_triggers));
}

void BandProcessing::openShotWindows(qint64 shotTimeMs)
{
    if (emgEnabled) {
        OpenEmgWindow open;
        open.window.shotTs = shotTimeMs;
        open.window.fs = 50.0;
        // Up to 500 values (10 s) precede the shot and 250 (5 s) follow. With only 120 stored,
        // breakIndex is 120, the place of the first value after the shot, and the finished window
        // holds 370.
        open.window.envelope = newest(m_emgHistory, 500);
        open.window.breakIndex = static_cast<int>(open.window.envelope.size());
        open.remaining = 250;
        m_openEmg.append(std::move(open));
    }
    if (ecgEnabled) {
        m_ecgWindows.openRecorderWindow(shotTimeMs);
    }
    // Focus and alpha windows are opened with the same shot time, by which onFocus pairs them.
    m_focusWindows.openRecorderWindow(shotTimeMs);
    m_alphaWindows.openRecorderWindow(shotTimeMs);
    if (shotCallback) {
        shotCallback(shotTimeMs);
    }
}

void BandProcessing::resetEcgChain()
{
    m_ecg.reset();
    m_ecgDisplay.clear();
    // Clearing changes the trace too, so the revision rises and a panel redraws it empty.
    ++m_ecgDisplayRevision;
    m_ecgSamples = 0;
    m_heartReadings = 0;
    m_heartSum = 0.0;
    m_heartMin = std::numeric_limits<double>::infinity();
    m_heartMax = 0.0;
    changeValue(heartStats, HeartSessionStats {});
    m_beatTimes.clear();
    changeValue(lastEcgShotWindow, std::optional<EcgShotWindow> {});
    m_ecgWindows.reset();
}

void BandProcessing::resetEmgChain()
{
    m_emg.reset();
    m_emgHistory.clear();
    m_emgRecent.clear();
    ++m_emgRecentRevision;
    m_emgDecimation = 0;
    m_emgPublish = 0;
    // Windows still waiting for values are dropped without a result.
    m_openEmg.clear();
    m_triggers.clear();
    changeValue(triggerSummary, TriggerSummary {});
}

void BandProcessing::clearRecorders()
{
    m_ecgWindows.reset();
    m_focusWindows.reset();
    m_alphaWindows.reset();
}

void BandProcessing::linkEnded(bool emptyRows)
{
    m_recordClock.reset();
    ecgEnabled = false;
    emgEnabled = false;
    m_openEmg.clear();
    clearRecorders();
    // Kept rows can still be drained after the link has ended.
    if (emptyRows) {
        m_rows = LiveRows {};
    }
}

void BandProcessing::resetFocusSession()
{
    m_focusHistory.clear();
    // Starting at 0 and 100 lets the first percentage set both extremes.
    m_high = 0.0;
    m_low = 100.0;
    m_highFocusSeconds = 0.0;
    m_sessionStart = now();
    changeValue(blinkCount, 0);
    changeValue(alpha, 0.0);
    if (m_blink) {
        // The detector's count is cleared along with the published one, or the next blink would
        // bring the old total back.
        m_blink->setCount(0);
    }
    changeValue(focusSessionMetrics, FocusSessionMetrics {});
    m_recentBlinks.clear();
    changeValue(lastFocusShotWindow, std::optional<FocusShotWindow> {});
    clearRecorders();
    m_beatTimes.clear();
    changeValue(lastEcgShotWindow, std::optional<EcgShotWindow> {});
    // Rows not yet drained are discarded, so a caller that needs them drains before the reset.
    m_rows = LiveRows {};
}

void BandProcessing::setFocusAlertSuppressed(bool suppressed)
{
    const bool turnedOn = suppressed && !m_alertSuppressed;
    m_alertSuppressed = suppressed;
    // Takes a raised alert down at once instead of waiting for the next focus value.
    if (turnedOn && lowFocusAlert.value()) {
        lowFocusAlert.set(false);
    }
}

LiveRows BandProcessing::drainLiveRows()
{
    // Hands the rows over and leaves fresh empty arrays, so a row is drained only once.
    return std::exchange(m_rows, LiveRows {});
}

void BandProcessing::pushRow(Json& buffer, Json row, int cap)
{
    buffer.push_back(std::move(row));
    // At a cap of 600, the 601st row pushes out the oldest.
    while (buffer.size() > static_cast<std::size_t>(cap)) {
        buffer.erase(buffer.begin());
    }
}

} // namespace tarvex::biometrics
