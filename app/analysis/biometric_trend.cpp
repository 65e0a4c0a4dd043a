#include "analysis/biometric_trend.h"

#include "analysis/biometric_sources.h"
#include "platform/debug_log.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace tarvex::analysis
{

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

QCoro::Task<BiometricTrend> loadBiometricTrend(QList<SessionAnalysis> analyses, QString playerId,
    training::EventType event, SessionLookup readSession, std::shared_ptr<BiometricSources> sources)
{
    BiometricTrend trend;
    if (analyses.isEmpty()) {
        co_return trend;
    }
    try {
        const BiometricSources::Pair pair = BiometricSources::forPlayerOf(sources, playerId);
        // Sessions of one recording share a row, dated by the earliest of them.
        QStringList keys;
        QHash<QString, qint64> startOf;
        QHash<QString, QString> keyOfSession;
        for (const SessionAnalysis& analysis : std::as_const(analyses)) {
            const QString key
                = (co_await pair.focus->recordingKeyFor(analysis.sessionId)).value_or(analysis.sessionId);
            keyOfSession.insert(analysis.sessionId, key);
            const qint64 startMs = analysis.startTime.toMSecsSinceEpoch();
            if (!startOf.contains(key)) {
                keys.append(key);
                startOf.insert(key, startMs);
            } else {
                startOf[key] = std::min(startOf[key], startMs);
            }
        }
        QList<BiometricTrendPoint> rows;
        for (const QString& key : std::as_const(keys)) {
            BiometricTrendPoint row;
            row.sessionStart = startOf.value(key) / 1000;
            if (const std::optional<Json> summary = co_await pair.reader->focusSummary(key)) {
                if (summary->is_object() && summary->contains("avg_focus") && (*summary)["avg_focus"].is_number()) {
                    row.avgFocus = (*summary)["avg_focus"].get<double>();
                }
            }
            if (const std::optional<HeartSummary> heart = co_await pair.reader->heartSummary(key)) {
                if (heart->beatCount >= 1) {
                    row.heartRateBpm = heart->meanBpm;
                }
                if (heart->hrvAvailable) {
                    row.hrvMs = heart->hrvMs;
                }
            }
            if (const std::optional<TriggerSummary> trigger = co_await pair.reader->triggerSummary(key)) {
                if (trigger->valid) {
                    // In percent, as every other place shows the session's consistency: the share
                    // itself, with no decimal places, read 0 or 1.
                    row.triggerConsistency = trigger->consistency * 100.0;
                }
            }
            rows.append(row);
        }
        trend.rows = rows;
        if (!hasBiometricContent(rows)) {
            co_return trend;
        }
        const SessionAnalysis newest = *std::max_element(analyses.cbegin(), analyses.cend(),
            [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime < b.startTime; });
        const std::optional<training::Session> session = readSession ? co_await readSession(newest.sessionId)
                                                                      : std::optional<training::Session> {};
        if (!session) {
            co_return trend;
        }
        QList<ShotTimeScore> shots;
        for (const training::Series& series : session->series) {
            for (const training::Shot& shot : series.shots) {
                shots.append({ shot.timestamp.toMSecsSinceEpoch(), shot.decimalScore });
            }
        }
        if (shots.isEmpty()) {
            co_return trend;
        }
        const bool rifle = event == training::EventType::airRifle10m || event == training::EventType::rifleProne50m
            || event == training::EventType::rifle3P50m;
        trend.bundle
            = co_await pair.reader->verdictBundle(rifle, keyOfSession.value(newest.sessionId), shots);
        trend.dateLabel = QLocale(QLocale::English).toString(newest.startTime.date(), QStringLiteral("MMM d"));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Biometrics load error: %1").arg(QString::fromUtf8(error.what())));
        co_return BiometricTrend {};
    }
    co_return trend;
}

} // namespace tarvex::analysis
