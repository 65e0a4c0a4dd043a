/*
 * Loads one biometric recording into a shared state, alternating awaited reads with calculations
 * on what has arrived. Awaited reads are followed by a stillShown check, so a load whose view has
 * gone ends early with the state partly filled. Later steps build on earlier ones: blink times
 * need to know whether a blink log exists, shot scores need the score display, and the shot tables
 * and curve windows need the finished shot list. An exception ends the load and is kept in the
 * state, except in the film step, which has its own handler.
 */
#include "biometrics/data/velorin_analysis_load.h"

#include "biometrics/analysis/series_windows.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/focus_history.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/match_mode.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tarvex::biometrics
{

namespace
{

// A missing or non-numeric timestamp gives no value, leaving the caller to skip the row or fall
// back to 0. The number is read as a double, so whole and fractional forms are both accepted, and
// the fraction is cut off: 1234.9 becomes 1234.
std::optional<qint64> loadRowTime(const Json& row)
{
    const Json* value = jsonMember(row, "timestamp");
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return static_cast<qint64>(value->get<double>());
}

// Keeps an absent or non-numeric member distinct from a real 0, so that callers can drop the row
// or choose their own fallback.
std::optional<double> loadRowNumber(const Json& row, const char* key)
{
    const Json* value = jsonMember(row, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

// The window of every shot over pairs sorted once by time: each shot looks only at its own slice.
QList<CurveAroundShot> ghostWindows(QList<TimeValue> pairs, const QList<AnalysisShot>& shots)
{
    // The binary searches below depend on this order. The stable sort keeps samples with equal
    // times in their incoming order, and pairs is a by-value parameter, so the caller's list keeps
    // its own order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const TimeValue& a, const TimeValue& b) { return a.timeMs < b.timeMs; });
    QList<CurveAroundShot> ghosts;
    for (const AnalysisShot& shot : shots) {
        // The slice runs from 10 s before the shot to 5 s after it, both ends included: a shot at
        // 60000 takes samples from 50000 to 65000.
        const auto first = std::lower_bound(pairs.cbegin(), pairs.cend(), shot.timeMs - 10000,
            [](const TimeValue& pair, qint64 time) { return pair.timeMs < time; });
        const auto last = std::upper_bound(first, pairs.cend(), shot.timeMs + 5000,
            [](qint64 time, const TimeValue& pair) { return time < pair.timeMs; });
        // A shot without a curve adds nothing, so the result can be shorter than the shot list and
        // its positions must not be used as shot indexes.
        if (std::optional<CurveAroundShot> curve = focusCurveAroundShot(QList<TimeValue>(first, last), shot.timeMs)) {
            ghosts.append(std::move(*curve));
        }
    }
    return ghosts;
}

// An unknown player or an unset event counts as not rifle, as does any event other than the three
// compared here.
bool loadIsRifle(const std::optional<players::Player>& player)
{
    if (!player || !player->eventType) {
        return false;
    }
    using training::EventType;
    const EventType event = *player->eventType;
    return event == EventType::airRifle10m || event == EventType::rifleProne50m || event == EventType::rifle3P50m;
}

std::optional<training::MatchMode> sessionMatchMode(storage::Database& db, const QString& sessionId)
{
    const Json value = db.queryValue(QStringLiteral("SELECT matchType FROM sessions WHERE id = ?"), { Json(sessionId) });
    // Anything but a string leaves the mode unset, and the score display is then chosen from the
    // player's event alone.
    if (!value.is_string()) {
        return std::nullopt;
    }
    return training::matchModeFromName(QString::fromStdString(value.get<std::string>()));
}

} // namespace

// One kind of data is enough: at least one beat, at least one trigger shot, or a focus summary.
// Statistics that exist but hold zero beats and zero trigger shots count as nothing, so with no
// focus summary the answer is false.
bool hasShareableData(const ReleasePatterns& patterns)
{
    if (patterns.heartStatistics && patterns.heartStatistics->beatCount >= 1) {
        return true;
    }
    const bool noTrigger = !patterns.triggerSummary || patterns.triggerSummary->count == 0;
    return !(noTrigger && !patterns.focusSummary);
}

// An early return because the view has gone leaves error empty, just like a complete load, so the
// caller cannot tell the two apart from the state alone. The state is co-owned through the shared
// pointer, so it stays alive while the load is suspended.
QCoro::Task<> loadAnalysis(
    VelorinAnalysisInput input, std::shared_ptr<VelorinAnalysisState> state, std::function<bool()> stillShown)
{
    // Both references point into input, which is taken by value and so lives in the coroutine
    // frame across the awaits. The reader must not be null, as it is dereferenced before the try
    // block.
    BiometricDataReader& reader = *input.reader;
    const QString& id = input.biometricSessionId;
    try {
        state->focusRows = co_await reader.playerFocusRows(id);
        if (!stillShown()) {
            co_return;
        }
        state->focusAtShot = co_await reader.focusAtShots(id);
        if (!stillShown()) {
            co_return;
        }
        state->coverage = co_await reader.signalCoverage(id);
        if (!stillShown()) {
            co_return;
        }
        const QList<Json> firstBeats = co_await reader.playerRpeaks(id);
        if (!stillShown()) {
            co_return;
        }
        state->beatIntervals = cleanRrIntervals(firstBeats);
        state->sessionMeanHeartRate = meanHeartRate(state->beatIntervals);
        for (const RrInterval& beat : std::as_const(state->beatIntervals)) {
            // A minute has 60000 ms, so an interval of 750 ms becomes 80 bpm, placed at the time
            // of its beat.
            state->heartRatePoints.append({ beat.timeMs, 60000.0 / beat.rrMs });
        }
        for (const Json& row : co_await reader.playerEmgSamples(id)) {
            if (const std::optional<double> envelope = loadRowNumber(row, "envelope")) {
                // A sample without an envelope is skipped, whereas one with an envelope but no
                // readable time is kept at time 0.
                state->emgEnvelope.append({ loadRowTime(row).value_or(0), *envelope });
            }
        }
        if (!stillShown()) {
            co_return;
        }
        // Without a player the history count stays at 0.
        if (input.player) {
            state->historySessionCount = static_cast<int>((co_await loadFocusHistory(input.helper, input.player->id)).size());
            if (!stillShown()) {
                co_return;
            }
        }
        const QList<SeriesWindow> windows = buildSeriesWindows(input.series);
        for (const Json& row : std::as_const(state->focusRows)) {
            const std::optional<double> focus = loadRowNumber(row, "focus");
            // A row without a focus number is left out of the series samples but remains in
            // focusRows, which the flag-based blinks and the shot tables read in full.
            if (!focus) {
                continue;
            }
            const qint64 time = loadRowTime(row).value_or(0);
            // The window containing the time decides the series. A missing alpha is stored as 0.0,
            // so it can no longer be told from a measured zero.
            state->focusBySeries[seriesIdForTime(windows, time)].append(
                { time, *focus, jsonInt(row, "blink_detected") == 1, loadRowNumber(row, "alpha").value_or(0.0) });
        }
        const QMap<qint64, double> focusByTime = state->focusAtShot;
        // The lambda holds its own copy of the map, so it does not depend on the state. QMap
        // shares its data implicitly, which keeps that copy cheap.
        const FocusAtShot focusOfShot = [focusByTime](const training::Shot& shot) { return focusAtShot(shot, focusByTime); };
        state->sessionFocus = summarizeSessionFocus(input.series, focusOfShot, state->focusBySeries);

        state->hasBlinkEvents = co_await reader.hasPlayerBlinkEvents(id);
        if (!stillShown()) {
            co_return;
        }
        // With a blink log the logged events are used; otherwise the times are derived from the
        // flags in the focus rows. The same hasBlinkEvents value later marks the count as exact or
        // approximate, so it must match the source chosen here.
        if (!state->hasBlinkEvents) {
            state->blinkTimes = blinkTimesFromFlags(state->focusRows);
        } else {
            for (const Json& row : co_await reader.playerBlinkEvents(id)) {
                if (const std::optional<qint64> time = loadRowTime(row)) {
                    state->blinkTimes.append(*time);
                }
            }
            if (!stillShown()) {
                co_return;
            }
        }
        // The count is taken from the collected times, so logged events without a readable time
        // are not counted.
        state->blinkCount = static_cast<int>(state->blinkTimes.size());

        // The heart summary, the elevation table and the heartbeat timing table all use this one
        // read, so they describe the same beats.
        const QList<Json> beatRows = co_await reader.playerRpeaks(id);
        if (!stillShown()) {
            co_return;
        }
        state->hrvStats = summarizeHeartRate(beatRows);
        state->heartRateSamples = heartRatePointsFrom(co_await reader.playerHeartRows(id));
        if (!stillShown()) {
            co_return;
        }
        state->heartInsights = buildHeartRateInsights(state->heartRateSamples, state->hrvStats);

        std::optional<training::MatchMode> mode;
        // A QPointer turns null when its object is destroyed, so this test also covers a helper
        // that went away during an earlier await. The mode then stays unset.
        if (input.helper) {
            mode = sessionMatchMode(*co_await input.helper->database(), input.sessionId);
            if (!stillShown()) {
                co_return;
            }
        }
        // This has to be settled before the shot loop, which picks each shot's displayed score
        // from it.
        state->scoreDisplay
            = scoringKindFor(input.player ? input.player->eventType : std::optional<training::EventType> {}, mode);

        QList<ReleaseShot> releaseShots;
        QList<NumberedScores> numbered;
        for (const training::Series& series : std::as_const(input.series)) {
            for (const training::Shot& shot : series.shots) {
                AnalysisShot measure;
                // Numbering starts at 1 and runs on across series: after a first series of 10
                // shots, the second begins at 11.
                measure.shotNumber = static_cast<int>(state->shots.size()) + 1;
                measure.timeMs = shot.timestamp.toMSecsSinceEpoch();
                measure.scores = { double(shot.score), shot.decimalScore };
                measure.score = state->scoreDisplay.usesDecimalScores ? shot.decimalScore : double(shot.score);
                state->shots.append(measure);
                // The release patterns get the decimal score whatever the display uses, while
                // measure.score follows the display.
                releaseShots.append({ measure.timeMs, shot.decimalScore });
                numbered.append({ measure.shotNumber, measure.scores });
            }
        }
        state->focusConsistencyTable = analyseFocusDeviation(state->focusRows, state->shots);
        state->recoveryTable = analyseRecovery(state->focusRows, state->shots);
        state->heartRateElevationTable = analyseHeartElevation(beatRows, state->shots);
        state->releaseVsHeartbeatTable = analyseHeartbeatTiming(beatRows, state->shots);
        state->blinkTimingTable = analyseBlinkTiming(state->blinkTimes, state->hasBlinkEvents, state->focusRows, state->shots);
        // Works on a copy, so the state keeps its own table even when no shot could be analysed.
        // The combined table then receives no elevation analysis instead of an empty one; the
        // heartbeat timing below is treated alike when both of its shot lists are empty.
        std::optional<HeartElevationAnalysis> elevation = state->heartRateElevationTable;
        if (elevation && elevation->analysedCount == 0) {
            elevation.reset();
        }
        std::optional<HeartbeatTimingAnalysis> heartbeat = state->releaseVsHeartbeatTable;
        if (heartbeat && heartbeat->duringBeatShots.isEmpty() && heartbeat->betweenBeatsShots.isEmpty()) {
            heartbeat.reset();
        }
        state->everyShotRows = buildShotMeasureTable(state->blinkTimingTable, heartbeat, state->focusConsistencyTable,
            elevation, state->recoveryTable, numbered);

        state->releasePatterns = co_await loadReleasePatterns(reader, loadIsRifle(input.player), id, releaseShots);
        if (!stillShown()) {
            co_return;
        }
        for (const Json& row : co_await reader.playerShotEmgWindows(id)) {
            // Rows that do not parse into a window are dropped, so there may be fewer windows than
            // shots.
            if (std::optional<EmgShotWindow> window = parseEmgShotWindow(row)) {
                state->triggerWindows.append(std::move(*window));
            }
        }
        if (!stillShown()) {
            co_return;
        }

        if (input.player && input.player->eventType) {
            // A failure in the film step is printed and goes no further: state->error stays unset
            // and the curve windows below are still built.
            try {
                FilmRequest request;
                request.event = *input.player->eventType;
                request.shooterName = input.player->name.isEmpty() ? QStringLiteral("Shooter") : input.player->name;
                request.series = input.series;
                // This is the id of the biometric recording, not input.sessionId, which names the
                // training session.
                request.sessionId = id;
                for (const training::Series& series : std::as_const(input.series)) {
                    // The totals add up the figures stored on each series and are not recomputed
                    // from its shots.
                    request.totalScore += series.totalScore;
                    request.totalDecimalScore += series.decimalTotalScore;
                }
                request.showDecimal = state->scoreDisplay.usesDecimalScores;
                BiometricDataReader filmReader(input.helper, input.player->id);
                FilmData film = co_await assembleFilmBiometrics(filmReader, std::move(request));
                if (!stillShown()) {
                    co_return;
                }
                using training::EventType;
                // Film data for other events is assembled but not kept, which leaves filmData and
                // filmFrames empty.
                if (film.event == EventType::airPistol10m || film.event == EventType::airRifle10m) {
                    // The frames must be built before the next line, because the move hands the
                    // film's contents over to the state.
                    state->filmFrames = buildShotFrameList(film.shots(), true);
                    state->filmData = std::move(film);
                }
            } catch (const std::exception& error) {
                debugPrint(QStringLiteral("Velorin: film data unavailable: ") + QString::fromUtf8(error.what()));
            }
        }

        // Flattening the series lets a window reach across the border between two series. The
        // pairs arrive grouped by series rather than in time order, and ghostWindows sorts them.
        QList<TimeValue> focusPairs;
        for (const QList<FocusSample>& samples : std::as_const(state->focusBySeries)) {
            for (const FocusSample& sample : samples) {
                focusPairs.append({ sample.timeMs, sample.focus });
            }
        }
        QList<TimeValue> heartPairs;
        for (const HeartRatePoint& point : std::as_const(state->heartRateSamples)) {
            heartPairs.append({ point.timeMs, point.bpm });
        }
        state->focusGhosts = ghostWindows(std::move(focusPairs), state->shots);
        state->heartGhosts = ghostWindows(std::move(heartPairs), state->shots);
    } catch (const std::exception& error) {
        // Whatever was stored before the exception stays in the state beside the message.
        state->error = QString::fromUtf8(error.what());
        debugPrint(QStringLiteral("❌ Velorin Analysis: Error loading data: ") + *state->error);
    }
}

} // namespace tarvex::biometrics
