/*
 * Reads one session's headband rows through the reader and turns them into summaries and per-shot
 * insights. The reads are awaited one after another; what follows works on the local row lists
 * without suspending. Trigger windows and sorted blink and beat times are prepared first, then
 * looked up for each shot to fill the samples from which the insights are built.
 */
#include "biometrics/data/release_patterns.h"

#include "biometrics/band/shot_windows.h"
#include "biometrics/data/biometric_data_reader.h"

#include <algorithm>

namespace tarvex::biometrics
{

namespace
{

// Rows without a numeric `timestamp` carry no time and are left out.
QList<qint64> sortedRowTimes(const QList<Json>& rows)
{
    QList<qint64> times;
    times.reserve(rows.size());
    for (const Json& row : rows) {
        const Json* time = jsonMember(row, "timestamp");
        if (time != nullptr && time->is_number()) {
            times.append(time->get<qint64>());
        }
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

// The id and the shots are taken by value so that they live in the coroutine's frame across the
// awaits; the reader is only referenced and must outlive the task.
QCoro::Task<ReleasePatterns> loadReleasePatterns(
    BiometricDataReader& reader, bool rifle, QString sessionId, QList<ReleaseShot> shots)
{
    ReleasePatterns patterns;
    patterns.focusSummary = co_await reader.sessionFocusSummary(sessionId);
    const QList<Json> beatRows = co_await reader.playerRpeaks(sessionId);
    // The heart-rate rows are read in the same order as everywhere else; the patterns need only the beats.
    co_await reader.playerHeartRows(sessionId);
    const QList<Json> emgRows = co_await reader.playerShotEmgWindows(sessionId);
    const QList<Json> blinkRows = co_await reader.playerBlinkEvents(sessionId);
    const bool hasBlinkEvents = co_await reader.hasPlayerBlinkEvents(sessionId);

    QList<EmgShotWindow> windows;
    QList<TriggerActivation> activations;
    for (const Json& row : emgRows) {
        // A row that does not parse adds to neither list. The window is analysed before it is
        // moved from.
        if (std::optional<EmgShotWindow> window = parseEmgShotWindow(row)) {
            activations.append(analyzeTriggerWindow(window->envelope, window->breakIndex, window->fs));
            windows.append(std::move(*window));
        }
    }
    if (!windows.isEmpty()) {
        patterns.triggerSummary = summarizeTriggerWindows(activations);
    }
    if (!beatRows.isEmpty()) {
        const HeartRateSummary heart = summarizeHeartRate(beatRows);
        if (heart.beatCount >= 1) {
            patterns.heartStatistics = heart;
        }
    }
    // Sorted once, so each shot finds its blink and its beats by binary search.
    const QList<qint64> blinkTimes = sortedRowTimes(blinkRows);
    const QList<qint64> beatTimes = sortedRowTimes(beatRows);
    QList<ShotReleaseSample> samples;
    for (const ReleaseShot& shot : std::as_const(shots)) {
        ShotReleaseSample sample;
        sample.score = shot.score;
        // The entry before the first later blink is the latest one at or before the shot: blinks
        // at 1000 and 1800 with a shot at 1500 give 500 ms. With no earlier blink the field keeps
        // its default.
        const auto afterBlink = std::upper_bound(blinkTimes.cbegin(), blinkTimes.cend(), shot.timeMs);
        if (afterBlink != blinkTimes.cbegin()) {
            sample.msSinceBlink = static_cast<double>(shot.timeMs - *(afterBlink - 1));
        }
        const auto nextBeat = std::upper_bound(beatTimes.cbegin(), beatTimes.cend(), shot.timeMs);
        // The phase needs a beat on both sides, so a shot before the first beat, or at or after
        // the last, is left without one.
        if (nextBeat != beatTimes.cbegin() && nextBeat != beatTimes.cend()) {
            sample.cardiacPhase = cardiacPhaseAt(shot.timeMs, QList<qint64> { *(nextBeat - 1), *nextBeat });
        }
        sample.triggerSmoothness = triggerSmoothnessAtShot(windows, shot.timeMs);
        samples.append(sample);
    }
    patterns.insights = buildShotReleaseInsights(samples, hasBlinkEvents, rifle);
    co_return patterns;
}

} // namespace tarvex::biometrics
