#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/coaching/trend_point.h"
#include "analysis/records/rag_updates.h"
#include "analysis/session_analysis.h"
#include "players/player.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::analysis
{

class AnalysisService;
class MentorixService;
class RagRepository;
class RagService;
class RagSessionSource;

// The session a match report shows, as its coach reads it.
struct ReportSession {
    // Empty when the report was opened without one.
    QString sessionId {};
    std::optional<players::Player> player {};
    QList<training::Series> series {};
    training::MatchMode matchMode = training::MatchMode::practice;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    QDateTime startTime {};
    // The event the session was shot in; none when the opener does not know it.
    std::optional<training::EventType> eventType {};
};

// Every shot of the series, in order.
QList<training::Shot> reportSessionShots(const QList<training::Series>& series);
// The best decimal total of the completed matches of the session's mode and event that started
// before it; 0 when there is none. The session itself never counts: a best is beaten by a later one.
double previousBestScore(const QList<SessionAnalysis>& analyses, const ReportSession& session);

// The player's last completed sessions with their shots, oldest first; raises when the read fails.
using RecentSessionsSource
    = std::function<QCoro::Task<QList<training::Session>>(QString playerId, int limit)>;
// The focus value per match shot (numbered from 1) of the player's headband recording that covers the
// range, in epoch milliseconds; none without such a recording.
using ReportFocusSource = std::function<QCoro::Task<std::optional<QMap<int, double>>>(
    QString playerId, qint64 fromMs, qint64 toMs)>;
// The player's analyses for all time, every mode.
using ReportAnalysesSource = std::function<QCoro::Task<QList<SessionAnalysis>>(QString playerId)>;

// What the report's coach works with; the registry's instances in the application.
struct ReportCoachParts {
    std::shared_ptr<MentorixService> coach;
    std::shared_ptr<RagRepository> repository;
    std::shared_ptr<RagSessionSource> sessions;
    std::shared_ptr<RagService> records;
    RecentSessionsSource recentSessions;
    ReportAnalysesSource analyses;
    // Empty until a headband reader provides one: the report then has no focus values.
    ReportFocusSource focus;
};

ReportCoachParts reportCoachParts(shell::ServiceLocator& locator);

// The coach context of a first-generation report: the performance records of the session's event,
// the trend points of the player's last ten completed sessions and the session's instant analysis,
// plus the headband focus per shot. Kept for as long as the report is shown, never stored. After
// close() no step of a running load has any effect.
class ReportCoachContext : public QObject
{
    Q_OBJECT

public:
    ReportCoachContext(ReportCoachParts parts, ReportSession session, QObject* parent = nullptr);
    ~ReportCoachContext() override;

    // The coach context load; failures are logged and leave the coach content out.
    QCoro::Task<> load();
    // The focus value per shot of the session's headband recording; any failure leaves it unset.
    QCoro::Task<> loadReportFocus();
    // The report is no longer shown.
    void close();

    bool isLoading() const { return m_loading; }
    const std::optional<InstantAnalysis>& analysis() const { return m_analysis; }
    const QList<TrendPoint>& trendPoints() const { return m_trendPoints; }
    const std::optional<PlayerPerformanceRag>& modeRecord() const { return m_modeRecord; }
    const std::optional<PlayerPerformanceRag>& commonRecord() const { return m_commonRecord; }
    const RagRecordList& records() const { return m_records; }
    const std::optional<QMap<int, double>>& focusValues() const { return m_focus; }
    // The event the records were read for ("airPistol10m"); empty before the load got there.
    QString eventName() const { return m_eventName; }

Q_SIGNALS:
    // The load ended or the focus values arrived: the report redraws.
    void changed();

private:
    QCoro::Task<QString> sessionEventName();
    QCoro::Task<> loadRecentTrendPoints(QString playerId);
    QCoro::Task<> loadPreviousBest(QString playerId);
    void buildAnalysisCard();

    ReportCoachParts m_parts;
    ReportSession m_session;
    bool m_closed = false;
    bool m_loading = false;
    QString m_eventName;
    std::optional<InstantAnalysis> m_analysis;
    QList<TrendPoint> m_trendPoints;
    double m_previousBest = 0.0;
    std::optional<PlayerPerformanceRag> m_modeRecord;
    std::optional<PlayerPerformanceRag> m_commonRecord;
    RagRecordList m_records;
    std::optional<QMap<int, double>> m_focus;
};

// The coach of a second-generation report: trend points from the player's analysed sessions and the
// session's instant analysis, computed on demand and cached; a none result is tried again next time.
class ReportCoachCache : public QObject
{
    Q_OBJECT

public:
    ReportCoachCache(ReportCoachParts parts, ReportSession session, QObject* parent = nullptr);
    ~ReportCoachCache() override;

    QCoro::Task<> load();
    void close();

    // The analysis as it stands now; none unless the coach is ready, there is a player and a shot.
    std::optional<InstantAnalysis> analyzeSessionWithMentorix() const;
    // What the coach tab shows: the cached analysis, computed (and kept) when there is none.
    std::optional<InstantAnalysis> coachAnalysis();
    const std::optional<InstantAnalysis>& cachedAnalysis() const { return m_cached; }
    const QList<TrendPoint>& trendPoints() const { return m_trendPoints; }
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    ReportCoachParts m_parts;
    ReportSession m_session;
    bool m_closed = false;
    QList<TrendPoint> m_trendPoints;
    bool m_haveTrendPoints = false;
    double m_previousBest = 0.0;
    std::optional<InstantAnalysis> m_cached;
};

} // namespace tarvex::analysis
