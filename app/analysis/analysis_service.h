#pragma once

#include "analysis/session_analysis.h"
#include "platform/json.h"
#include "training/session.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::analysis
{

// Turns a player's stored sessions into per-session statistics. The service registry makes a new one
// for every lookup; it keeps nothing between calls.
class AnalysisService
{
public:
    // All sessions of the player with their series and shots, newest first, in one read.
    using SessionSource = std::function<QCoro::Task<QList<training::Session>>(QString playerId)>;
    // The headband rows attributed to a session, ordered by time; may raise.
    using FocusRowSource = std::function<QCoro::Task<QList<Json>>(QString sessionId)>;
    using Clock = std::function<QDateTime()>;

    explicit AnalysisService(SessionSource sessions, FocusRowSource focusRows = {}, Clock now = {});

    // Oldest first; sessions without a counted shot are left out. Both period bounds are inclusive;
    // a custom end keeps its whole day. With an event, the sessions stored with another event are left
    // out (a row that names none stays).
    QCoro::Task<QList<SessionAnalysis>> loadSessionAnalyses(QString playerId, AnalysisPeriod period,
        std::optional<QDateTime> customStart = std::nullopt, std::optional<QDate> customEnd = std::nullopt,
        AnalysisModeFilter modeFilter = AnalysisModeFilter::all,
        std::optional<training::EventType> event = std::nullopt);
    QCoro::Task<SessionAnalysis> analyzeSession(training::Session session);
    // Never raises: a failure is logged and gives no rows.
    QCoro::Task<QList<FocusPoint>> focusRowsForSession(QString sessionId);

private:
    SessionSource m_sessions;
    FocusRowSource m_focusRows;
    Clock m_now;
};

} // namespace tarvex::analysis
