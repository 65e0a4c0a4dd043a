/*
 * Gathers what a session report shows from the coach: the player's records, recent trend points,
 * the best earlier score and the instant analysis. ReportCoachContext loads the full set in steps,
 * while ReportCoachCache loads the history alone and keeps the analysis it computes. Their loaders
 * are coroutines that can resume after the object is closed or destroyed, so they check a QPointer
 * and m_closed after waiting, before they store results. Failures are mostly logged and leave
 * their part of the report empty. The changed signal tells the view to read again.
 */
#include "analysis/report_coach.h"

#include "analysis/analysis_service.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "analysis/report_statistics.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/service_locator.h"
#include "training/session_repository.h"
#include "training/stored_names.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tarvex::analysis
{

namespace
{

// One hour, added after the last shot when focus values are requested.
constexpr qint64 kFocusWindowAfterLastShotMs = 3'600'000;

void coachLine(const QString& line)
{
    debugPrint(line);
}

// The shared pointer is taken by value so that the coroutine itself keeps the repository alive
// until the read ends; a reference could dangle while it waits. readAllAnalyses does the same with
// its service.
QCoro::Task<QList<training::Session>> readRecentSessions(
    std::shared_ptr<training::SessionRepository> repository, QString playerId, int limit)
{
    co_return co_await repository->reader().getRecentCompletedSessions(std::move(playerId), limit);
}

QCoro::Task<QList<SessionAnalysis>> readAllAnalyses(
    std::shared_ptr<AnalysisService> service, QString playerId)
{
    co_return co_await service->loadSessionAnalyses(std::move(playerId), AnalysisPeriod::allTime);
}

// The player's stored best already holds the session once it completed, so the coach is handed the
// best of the sessions before it.
std::optional<InstantAnalysis> instantAnalysisOf(const MentorixService& coach, const ReportSession& session,
    const std::optional<QList<TrendPoint>>& points, double previousBest)
{
    const QList<training::Shot> shots = reportSessionShots(session.series);
    // No analysis without a ready coach, a known player and at least one shot. Below, empty points
    // mean that the history was not loaded, which differs from a loaded but empty list.
    if (!coach.isReady() || !session.player || shots.isEmpty()) {
        return std::nullopt;
    }
    return coach.buildInstantAnalysis(*session.player, shots, session.series, points, previousBest,
        session.player->averageScore, session.totalDecimalScore, session.totalScore);
}

} // namespace

QList<training::Shot> reportSessionShots(const QList<training::Series>& series)
{
    QList<training::Shot> shots;
    for (const training::Series& one : series) {
        shots.append(one.shots);
    }
    return shots;
}

// Compares like with like: completed sessions of the same match mode, other than this one. The
// result is 0.0 when none qualifies.
double previousBestScore(const QList<SessionAnalysis>& analyses, const ReportSession& session)
{
    double best = 0.0;
    for (const SessionAnalysis& earlier : analyses) {
        if (earlier.sessionId == session.sessionId || earlier.status != AnalysisSessionStatus::completed
            || earlier.matchType != session.matchMode) {
            continue;
        }
        // A session starting at the same moment is not earlier and is skipped. Without a valid
        // start time of its own, the session is compared with the others whatever their date.
        if (session.startTime.isValid() && !(earlier.startTime < session.startTime)) {
            continue;
        }
        // An event unknown on either side does not rule a session out.
        if (session.eventType && earlier.eventType && *earlier.eventType != *session.eventType) {
            continue;
        }
        best = std::max(best, earlier.totalDecimalScore);
    }
    return best;
}

ReportCoachParts reportCoachParts(shell::ServiceLocator& locator)
{
    ReportCoachParts parts;
    parts.coach = locator.lookup<MentorixService>();
    parts.repository = locator.lookup<RagRepository>();
    parts.sessions = locator.lookup<RagSessionSource>();
    parts.records = locator.lookup<RagService>();
    auto repository = locator.lookup<training::SessionRepository>();
    // The lambda is no coroutine itself; it hands its captured pointer to one as an argument. The
    // running read therefore does not depend on the lambda staying alive.
    parts.recentSessions = [repository](QString playerId, int limit) {
        return readRecentSessions(repository, std::move(playerId), limit);
    };
    auto analyses = locator.lookup<AnalysisService>();
    parts.analyses = [analyses](QString playerId) { return readAllAnalyses(analyses, std::move(playerId)); };
    return parts;
}

ReportCoachContext::ReportCoachContext(ReportCoachParts parts, ReportSession session, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_session(std::move(session))
{
}

ReportCoachContext::~ReportCoachContext()
{
    m_closed = true;
}

// Work in progress is not cancelled; it stops at its next check and its result is dropped.
void ReportCoachContext::close()
{
    m_closed = true;
}

// Needs a player in the session, which load() checks before the call.
QCoro::Task<QString> ReportCoachContext::sessionEventName()
{
    // The session's own event first, as the records were booked when it completed.
    QPointer<ReportCoachContext> self(this);
    std::optional<training::EventType> event;
    if (!m_session.sessionId.isEmpty() && m_parts.sessions) {
        const std::optional<Json> row = co_await m_parts.sessions->loadSession(m_session.sessionId);
        if (!self) {
            co_return QString();
        }
        if (row) {
            event = sessionOwnEvent(*row);
        }
    }
    // The argument of value_or is evaluated even when the event is known, so the player is read in
    // either case.
    co_return training::valueName(event.value_or(players::primaryEventType(*m_session.player)));
}

// Errors end here, so load() goes on to the previous best and the card without trend points.
QCoro::Task<> ReportCoachContext::loadRecentTrendPoints(QString playerId)
{
    QPointer<ReportCoachContext> self(this);
    try {
        if (!m_parts.recentSessions) {
            co_return;
        }
        const QList<training::Session> sessions = co_await m_parts.recentSessions(playerId, kTrendPointLimit);
        if (!self || m_closed) {
            co_return;
        }
        QList<TrendPoint> points;
        for (const training::Session& session : sessions) {
            points.append(trendPointFromSession(session));
        }
        m_trendPoints = std::move(points);
    } catch (...) {
        coachLine(QStringLiteral("Mentorix: Failed to load recent sessions  -  ")
            + errorText(std::current_exception()));
    }
}

QCoro::Task<> ReportCoachContext::loadPreviousBest(QString playerId)
{
    QPointer<ReportCoachContext> self(this);
    try {
        if (!m_parts.analyses) {
            co_return;
        }
        const QList<SessionAnalysis> analyses = co_await m_parts.analyses(playerId);
        if (!self || m_closed) {
            co_return;
        }
        m_previousBest = previousBestScore(analyses, m_session);
    } catch (...) {
        // Without the history the card claims no new best.
        coachLine(QStringLiteral("Mentorix: Failed to load recent sessions  -  ")
            + errorText(std::current_exception()));
    }
}

// The steps build on one another: the event name selects the records, a migration has to finish
// before they are loaded, and the card needs the trend points and the previous best.
QCoro::Task<> ReportCoachContext::load()
{
    QPointer<ReportCoachContext> self(this);
    // The pointer is tested first, because m_closed cannot be read once the object is destroyed.
    const auto gone = [&self] { return !self || self->m_closed; };
    m_loading = true;
    try {
        co_await m_parts.coach->initMentorixService();
        if (gone()) {
            co_return;
        }
        if (m_session.player) {
            const QString playerId = m_session.player->id;
            const QString event = co_await sessionEventName();
            if (gone()) {
                co_return;
            }
            m_eventName = event;
            RagMigration migration(*m_parts.repository, *m_parts.sessions, *m_parts.records);
            const bool migrate = co_await migration.needsMigration(playerId, event);
            if (gone()) {
                co_return;
            }
            if (migrate) {
                co_await migration.migratePlayer(playerId, event);
                if (gone()) {
                    co_return;
                }
            }
            co_await m_parts.records->loadForPlayer(playerId, event);
            if (gone()) {
                co_return;
            }
            co_await loadRecentTrendPoints(playerId);
            if (gone()) {
                co_return;
            }
            co_await loadPreviousBest(playerId);
            if (gone()) {
                co_return;
            }
            m_modeRecord = m_parts.records->recordFor(training::valueName(m_session.matchMode));
            m_commonRecord = m_parts.records->recordFor(QString::fromLatin1(kCommonMode));
            m_records = m_parts.records->records();
        }
        // Runs without a player too; instantAnalysisOf then yields none.
        buildAnalysisCard();
    } catch (...) {
        if (gone()) {
            co_return;
        }
        coachLine(QStringLiteral("Mentorix: init failed  -  ") + errorText(std::current_exception()));
    }
    if (gone()) {
        co_return;
    }
    // Reached after a logged failure as well, so the view does not stay in its loading state.
    m_loading = false;
    Q_EMIT changed();
}

void ReportCoachContext::buildAnalysisCard()
{
    try {
        m_analysis = instantAnalysisOf(*m_parts.coach, m_session, m_trendPoints, m_previousBest);
    } catch (...) {
        // Clears any earlier card, so a failed build does not leave old figures on show.
        m_analysis.reset();
        coachLine(QStringLiteral("Mentorix: Error building analysis card  -  ")
            + errorText(std::current_exception()));
    }
}

// Asks for the focus values over the time of the session. Without a timed match shot, a player or
// a focus source there is nothing to ask for.
QCoro::Task<> ReportCoachContext::loadReportFocus()
{
    QPointer<ReportCoachContext> self(this);
    try {
        QList<qint64> times;
        for (const training::Series& series : m_session.series) {
            for (const training::Shot& shot : series.shots) {
                if (shot.type == training::ShotType::match && shot.timestamp.isValid()) {
                    times.append(shot.timestamp.toMSecsSinceEpoch());
                }
            }
        }
        if (times.isEmpty() || !m_session.player || !m_parts.focus) {
            co_return;
        }
        const qint64 last = *std::max_element(times.cbegin(), times.cend());
        // The window opens at the session start, or at the earliest match shot when that is
        // unknown. A start at 10:00 and a last shot at 10:50 give 10:00 to 11:50.
        const qint64 from = m_session.startTime.isValid() ? m_session.startTime.toMSecsSinceEpoch()
                                                          : *std::min_element(times.cbegin(), times.cend());
        const std::optional<QMap<int, double>> focus
            = co_await m_parts.focus(m_session.player->id, from, last + kFocusWindowAfterLastShotMs);
        // No answer or an empty one keeps the present values and sends no signal.
        if (!self || m_closed || !focus || focus->isEmpty()) {
            co_return;
        }
        m_focus = *focus;
        Q_EMIT changed();
    } catch (...) {
        // The report simply shows no focus values.
    }
}

ReportCoachCache::ReportCoachCache(ReportCoachParts parts, ReportSession session, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_session(std::move(session))
{
}

ReportCoachCache::~ReportCoachCache()
{
    m_closed = true;
}

void ReportCoachCache::close()
{
    m_closed = true;
}

// A failed coach start is logged but does not stop the history from loading; the analysis checks
// later whether the coach is ready.
QCoro::Task<> ReportCoachCache::load()
{
    QPointer<ReportCoachCache> self(this);
    const auto gone = [&self] { return !self || self->m_closed; };
    try {
        co_await m_parts.coach->initMentorixService();
    } catch (...) {
        if (gone()) {
            co_return;
        }
        coachLine(QStringLiteral("Mentorix: initialize failed  -  ") + errorText(std::current_exception()));
    }
    if (gone()) {
        co_return;
    }
    if (m_session.player && m_parts.analyses) {
        try {
            const QList<SessionAnalysis> analyses = co_await m_parts.analyses(m_session.player->id);
            if (gone()) {
                co_return;
            }
            m_trendPoints = trendPointsFromAnalyses(analyses);
            m_haveTrendPoints = true;
            m_previousBest = previousBestScore(analyses, m_session);
            // An analysis requested while the history was loading lacks the trend points and the
            // previous best, so it is dropped and computed anew.
            m_cached.reset();
        } catch (...) {
            if (gone()) {
                co_return;
            }
            coachLine(QStringLiteral("Mentorix: Failed to load recent sessions  -  ")
                + errorText(std::current_exception()));
        }
    }
    if (gone()) {
        co_return;
    }
    // Fills the cache before the signal, so that listeners find the result ready.
    coachAnalysis();
    Q_EMIT changed();
}

std::optional<InstantAnalysis> ReportCoachCache::analyzeSessionWithMentorix() const
{
    try {
        // The flag keeps a history that was not loaded apart from one that was loaded and is
        // empty.
        return instantAnalysisOf(*m_parts.coach, m_session,
            m_haveTrendPoints ? std::optional<QList<TrendPoint>>(m_trendPoints) : std::nullopt, m_previousBest);
    } catch (...) {
        coachLine(QStringLiteral("Mentorix: analysis failed  -  ") + errorText(std::current_exception()));
        return std::nullopt;
    }
}

std::optional<InstantAnalysis> ReportCoachCache::coachAnalysis()
{
    // An empty result does not count as cached, so a later call tries again, for instance once the
    // coach is ready.
    if (!m_cached) {
        m_cached = analyzeSessionWithMentorix();
    }
    return m_cached;
}

} // namespace tarvex::analysis

#include "moc_report_coach.cpp"
