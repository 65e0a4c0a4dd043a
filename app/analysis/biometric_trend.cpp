/*
 * Groups sessions by headband recording, reads one row of averages per recording and adds
 * shot-release verdicts for a recent session. Both loaders take the same path: get the player's
 * pair of sources, group, read the rows, stop if they hold nothing to show, then read a full
 * session for its shots and ask the reader for verdicts. They differ in which sessions count and
 * in how the judged session is chosen. The pair lives in the loader's own frame, which keeps both
 * sources alive for the helpers that take them by reference.
 */
#include "analysis/biometric_trend.h"

#include "analysis/biometric_sources.h"
#include "platform/debug_log.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace tarvex::analysis
{

namespace
{

bool isRifle(training::EventType event)
{
    return event == training::EventType::airRifle10m || event == training::EventType::rifleProne50m
        || event == training::EventType::rifle3P50m;
}

// One recording's averages, dated by the earliest session of it.
QCoro::Task<BiometricTrendPoint> trendRow(BiometricDataReader& reader, QString key, qint64 startMs)
{
    BiometricTrendPoint row;
    // Integer division drops the fraction: 1999 ms becomes second 1.
    row.sessionStart = startMs / 1000;
    if (const std::optional<Json> summary = co_await reader.focusSummary(key)) {
        if (summary->is_object() && summary->contains("avg_focus") && (*summary)["avg_focus"].is_number()) {
            row.avgFocus = (*summary)["avg_focus"].get<double>();
        }
    }
    if (const std::optional<HeartSummary> heart = co_await reader.heartSummary(key)) {
        // A summary without a beat leaves the rate unset instead of showing its default of 0.
        if (heart->beatCount >= 1) {
            row.heartRateBpm = heart->meanBpm;
        }
        if (heart->hrvAvailable) {
            row.hrvMs = heart->hrvMs;
        }
    }
    if (const std::optional<TriggerSummary> trigger = co_await reader.triggerSummary(key)) {
        if (trigger->valid) {
            // In percent, as every other place shows the session's consistency: the share
            // itself, with no decimal places, read 0 or 1.
            row.triggerConsistency = trigger->consistency * 100.0;
        }
    }
    co_return row;
}

// Sessions of one recording share a row, dated by the earliest of them. A session without a
// recording of its own is its own key, or left out when only recorded sessions count.
struct RecordingGroups {
    // Holds the keys in the order their first session was listed, since a QHash has no fixed
    // order; the rows follow this order.
    QStringList keys;
    QHash<QString, qint64> startOf;
    // Leads from a session back to its recording's key, which the verdict read needs.
    QHash<QString, QString> keyOfSession;
};

QCoro::Task<RecordingGroups> groupByRecording(
    const QList<SessionAnalysis>& analyses, BiometricFocusSource& focus, bool recordedOnly)
{
    // Example: sessions A at 5000 ms and B at 3000 ms both belong to recording R. A adds R with
    // 5000, B lowers it to 3000, and both session ids map to R, so one row comes out for the two.
    RecordingGroups groups;
    for (const SessionAnalysis& analysis : analyses) {
        std::optional<QString> key = co_await focus.recordingKeyFor(analysis.sessionId);
        if (!key && recordedOnly) {
            continue;
        }
        // With recordedOnly unset, the session id stands in as the key, so each analysis has an
        // entry in keyOfSession and a row, even if the reader finds nothing for it.
        const QString shared = key.value_or(analysis.sessionId);
        groups.keyOfSession.insert(analysis.sessionId, shared);
        const qint64 startMs = analysis.startTime.toMSecsSinceEpoch();
        if (!groups.startOf.contains(shared)) {
            groups.keys.append(shared);
            groups.startOf.insert(shared, startMs);
        } else {
            groups.startOf[shared] = std::min(groups.startOf[shared], startMs);
        }
    }
    co_return groups;
}

QCoro::Task<QList<BiometricTrendPoint>> trendRows(BiometricDataReader& reader, const RecordingGroups& groups)
{
    QList<BiometricTrendPoint> rows;
    for (const QString& key : groups.keys) {
        rows.append(co_await trendRow(reader, key, groups.startOf.value(key)));
    }
    co_return rows;
}

QList<ShotTimeScore> matchShotsOf(const training::Session& session)
{
    // A session whose series hold no shots gives an empty list, which both loaders treat as
    // nothing to judge.
    QList<ShotTimeScore> shots;
    for (const training::Series& series : session.series) {
        for (const training::Shot& shot : series.shots) {
            shots.append({ shot.timestamp.toMSecsSinceEpoch(), shot.decimalScore });
        }
    }
    return shots;
}

} // namespace

std::optional<double> trendValue(const BiometricTrendPoint& row, BiometricTrendSeries series)
{
    switch (series) {
    case BiometricTrendSeries::focus:
        return row.avgFocus;
    case BiometricTrendSeries::bpm:
        return row.heartRateBpm;
    case BiometricTrendSeries::hrv:
        return row.hrvMs;
    case BiometricTrendSeries::emgConsistency:
        return row.triggerConsistency;
    }
    return std::nullopt;
}

bool bundleHasData(const BiometricVerdictBundle& bundle)
{
    if (bundle.heart && bundle.heart->beatCount >= 1) {
        return true;
    }
    // A trigger summary with no readings counts as missing, while a focus summary counts by its
    // mere presence, whatever it contains.
    const bool noTrigger = !bundle.trigger || bundle.trigger->readingCount <= 0;
    return !(noTrigger && !bundle.focusSummary);
}

bool hasBiometricContent(const QList<BiometricTrendPoint>& rows, const std::optional<BiometricVerdictBundle>& bundle)
{
    const bool anyRow = std::any_of(rows.cbegin(), rows.cend(), [](const BiometricTrendPoint& row) {
        return row.avgFocus || row.heartRateBpm || row.triggerConsistency;
    });
    if (anyRow) {
        return true;
    }
    return bundle && bundleHasData(*bundle);
}

QStringList verdictTexts(const std::optional<BiometricVerdictBundle>& bundle)
{
    QStringList texts;
    if (bundle) {
        for (const ShotReleaseVerdict& verdict : bundle->verdicts) {
            texts.append(verdict.sentence);
        }
    }
    return texts;
}

QCoro::Task<BiometricTrend> loadBiometricTrend(QList<SessionAnalysis> analyses, QString playerId,
    training::EventType event, SessionLookup readSession, std::shared_ptr<BiometricSources> sources)
{
    BiometricTrend trend;
    if (analyses.isEmpty()) {
        co_return trend;
    }
    try {
        const BiometricSources::Pair pair = BiometricSources::forPlayerOf(sources, playerId);
        const RecordingGroups groups = co_await groupByRecording(analyses, *pair.focus, false);
        const QList<BiometricTrendPoint> rows = co_await trendRows(*pair.reader, groups);
        // Set before the checks below, so that an early return still hands out the rows.
        trend.rows = rows;
        // Called without a bundle, so the rows alone decide; when they hold nothing, the session
        // is not read at all.
        if (!hasBiometricContent(rows)) {
            co_return trend;
        }
        // Only this one session is tried: if it cannot be read or has no shots, there are no
        // verdicts, and older sessions are not looked at. Of several with the same start, the
        // first listed wins.
        const SessionAnalysis newest = *std::max_element(analyses.cbegin(), analyses.cend(),
            [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime < b.startTime; });
        const std::optional<training::Session> session = readSession ? co_await readSession(newest.sessionId)
                                                                      : std::optional<training::Session> {};
        if (!session) {
            co_return trend;
        }
        const QList<ShotTimeScore> shots = matchShotsOf(*session);
        if (shots.isEmpty()) {
            co_return trend;
        }
        trend.bundle = co_await pair.reader->verdictBundle(
            isRifle(event), groups.keyOfSession.value(newest.sessionId), shots);
        // The fixed English locale gives the same form, such as Mar 5, whatever the system
        // language.
        trend.dateLabel = QLocale(QLocale::English).toString(newest.startTime.date(), QStringLiteral("MMM d"));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Biometrics load error: %1").arg(QString::fromUtf8(error.what())));
        // Returns a fresh value, since trend may already hold rows when a later read fails.
        co_return BiometricTrend {};
    }
    co_return trend;
}

QCoro::Task<PlayerBiometrics> loadPlayerBiometrics(QList<SessionAnalysis> analyses, QString playerId,
    training::EventType event, SessionLookup readSession, std::shared_ptr<BiometricSources> sources)
{
    PlayerBiometrics loaded;
    if (analyses.isEmpty()) {
        co_return loaded;
    }
    try {
        const BiometricSources::Pair pair = BiometricSources::forPlayerOf(sources, playerId);
        // Only sessions the headband recorded count here.
        const RecordingGroups groups = co_await groupByRecording(analyses, *pair.focus, true);
        if (groups.keys.isEmpty()) {
            co_return loaded;
        }
        loaded.rows = co_await trendRows(*pair.reader, groups);
        for (const QString& key : std::as_const(groups.keys)) {
            // Stored events give the count for a recording. Without them its summary's figure is
            // added and the whole total is marked inexact: 40 events in one recording and a
            // summary of 25 in another add 65 with exact false.
            if (co_await pair.reader->hasBlinkEvents(key)) {
                loaded.blinks.total += co_await pair.reader->blinkEventCount(key);
                continue;
            }
            loaded.blinks.exact = false;
            const std::optional<Json> summary = co_await pair.reader->focusSummary(key);
            if (summary && summary->is_object() && summary->contains("total_blinks")
                && summary->at("total_blinks").is_number()) {
                loaded.blinks.total += static_cast<int>(summary->at("total_blinks").get<double>());
            }
        }
        // The blinks counted so far are still returned; only the search for verdicts is skipped.
        if (!hasBiometricContent(loaded.rows)) {
            co_return loaded;
        }
        // The verdicts are the newest recorded session's that has shots to judge.
        QList<SessionAnalysis> newestFirst = analyses;
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
            [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime > b.startTime; });
        for (const SessionAnalysis& analysis : std::as_const(newestFirst)) {
            // Unrecorded sessions have no entry in the map. Without a lookup each session is
            // skipped and the bundle stays empty.
            if (!groups.keyOfSession.contains(analysis.sessionId) || !readSession) {
                continue;
            }
            const std::optional<training::Session> session = co_await readSession(analysis.sessionId);
            if (!session) {
                continue;
            }
            const QList<ShotTimeScore> shots = matchShotsOf(*session);
            if (shots.isEmpty()) {
                continue;
            }
            loaded.bundle = co_await pair.reader->verdictBundle(
                isRifle(event), groups.keyOfSession.value(analysis.sessionId), shots);
            // The first session with shots ends the search, even if the reader returned no
            // verdicts for it.
            break;
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Analysis dashboard: biometrics load failed - %1")
                       .arg(QString::fromUtf8(error.what())));
        co_return PlayerBiometrics {};
    }
    co_return loaded;
}

} // namespace tarvex::analysis
