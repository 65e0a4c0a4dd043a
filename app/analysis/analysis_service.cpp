/*
 * Loads a player's sessions through the injected source, filters them by period, mode and event,
 * sorts them by time and turns them one by one into analyses. Each analysis first fetches the
 * session's focus rows, then passes both to the free function that computes the figures. Loading
 * reads members after it has suspended, so the service must stay alive until the returned task
 * finishes.
 */
#include "analysis/analysis_service.h"

#include "analysis/session_statistics.h"
#include "platform/debug_log.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tarvex::analysis
{

// Without a clock the system's local time is used. Either source may be empty: no session source
// gives no analyses, no focus source gives no points.
AnalysisService::AnalysisService(SessionSource sessions, FocusRowSource focusRows, Clock now)
    : m_sessions(std::move(sessions))
    , m_focusRows(std::move(focusRows))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

QCoro::Task<QList<SessionAnalysis>> AnalysisService::loadSessionAnalyses(QString playerId, AnalysisPeriod period,
    std::optional<QDateTime> customStart, std::optional<QDate> customEnd, AnalysisModeFilter modeFilter,
    std::optional<training::EventType> event)
{
    QList<training::Session> sessions = m_sessions ? co_await m_sessions(playerId) : QList<training::Session> {};
    std::optional<QDateTime> lower;
    std::optional<QDateTime> upper;
    switch (period) {
    case AnalysisPeriod::days7:
        lower = m_now().addMSecs(-7LL * 24 * 3600 * 1000);
        break;
    case AnalysisPeriod::days30:
        // 30 days are 2,592,000,000 ms, more than a 32-bit int holds, so the product is computed
        // as long long. The bound is counted back from this moment, not from midnight.
        lower = m_now().addMSecs(-30LL * 24 * 3600 * 1000);
        break;
    case AnalysisPeriod::allTime:
        break;
    case AnalysisPeriod::custom:
        lower = customStart;
        if (customEnd) {
            // The last millisecond of the day in local time: an end of 5 March keeps a session
            // started at 18:00 on that day.
            upper = QDateTime(*customEnd, QTime(23, 59, 59, 999));
        }
        break;
    }
    QList<training::Session> kept;
    for (training::Session& session : sessions) {
        if (sessionShotCount(session) == 0) {
            continue;
        }
        if ((lower && session.startTime < *lower) || (upper && session.startTime > *upper)) {
            continue;
        }
        if (modeFilter != AnalysisModeFilter::all && modeFilterOf(session.matchType) != modeFilter) {
            continue;
        }
        if (event && session.eventType && *session.eventType != *event) {
            continue;
        }
        kept.append(std::move(session));
    }
    std::stable_sort(kept.begin(), kept.end(),
        [](const training::Session& a, const training::Session& b) { return a.startTime < b.startTime; });
    QList<SessionAnalysis> analyses;
    analyses.reserve(kept.size());
    for (training::Session& session : kept) {
        analyses.append(co_await analyzeSession(std::move(session)));
    }
    co_return analyses;
}

QCoro::Task<SessionAnalysis> AnalysisService::analyzeSession(training::Session session)
{
    const QList<FocusPoint> rows = co_await focusRowsForSession(session.id);
    // The qualified name picks the free function; unqualified, it would find this member.
    co_return analysis::analyzeSession(session, rows);
}

QCoro::Task<QList<FocusPoint>> AnalysisService::focusRowsForSession(QString sessionId)
{
    QList<FocusPoint> points;
    if (!m_focusRows) {
        co_return points;
    }
    try {
        const QList<Json> rows = co_await m_focusRows(sessionId);
        for (const Json& row : rows) {
            // Rows are checked before conversion, so that a malformed one is skipped and does not
            // end the whole read.
            if (!row.is_object()) {
                continue;
            }
            const auto timestamp = row.find("timestamp");
            const auto focus = row.find("focus");
            if (timestamp == row.end() || focus == row.end() || !timestamp->is_number() || !focus->is_number()) {
                continue;
            }
            const double ms = timestamp->get<double>();
            const double value = focus->get<double>();
            // NaN and infinity must go before the cast to an integer, which is undefined for them.
            // A finite time of 1500.9 becomes 1500.
            if (!std::isfinite(ms) || !std::isfinite(value)) {
                continue;
            }
            points.append(FocusPoint { static_cast<qint64>(std::trunc(ms)), value });
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("AnalysisService: focus rows unavailable for %1 - %2")
                       .arg(sessionId, QString::fromUtf8(error.what())));
        // A failure partway also drops the points already converted.
        points.clear();
    }
    co_return points;
}

} // namespace tarvex::analysis
