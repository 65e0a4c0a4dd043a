#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "range/controller/controller_enums.h"
#include "range/controller/lane_state.h"
#include "range/lane_tools/practice_progress_service.h"
#include "shell/range_type.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

#include <functional>

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// The controller's lane operations as the dashboard calls them: the
// acknowledged commands answer whether the lane's display acknowledged; the
// lane changes locally either way.
struct LaneCommandPort {
    std::function<QCoro::Task<bool>(int lane, training::MatchPhase phase)> startLaneWithAck;
    std::function<QCoro::Task<bool>(int lane)> stopLaneWithAck;
    std::function<QCoro::Task<bool>(int lane)> pauseLaneWithAck;
    std::function<QCoro::Task<bool>(int lane)> resumeLaneWithAck;
    std::function<QCoro::Task<bool>(int lane)> skipSightingOnLane;
    // One JSON object line straight to the lane's target, not awaited.
    std::function<bool(int lane, const Json& command)> sendToLane;
    std::function<void(int lane, const players::Player& shooter, training::EventType event, SessionType type)>
        assignShooterToLane;
};

// The port over a running controller service.
LaneCommandPort controllerLaneCommands(ControllerService& controller);

// MATCH for unlimited sessions, else SIGHTING.
training::MatchPhase startPhaseFor(SessionType type);
training::MatchMode matchModeFor(std::optional<SessionType> type);
// "Unlimited", "40-Shot", "60-Shot", "Finals".
QString sessionTypeLongLabel(SessionType type);
// "10m Range Practice 2026-12-17", or "Practice 2026-12-17" without a range.
QString practiceRangeName(std::optional<shell::RangeType> range, QDate today);

// The dashboard's session commands on one lane or on the target lanes: the
// dashboard's own part (a direct target command in practice mode, the lane's
// training record, a log line), then the controller's acknowledged command.
class LaneSessionCommands : public QObject
{
    Q_OBJECT

public:
    using NoticeAction = std::function<void(const QString& text, const QColor& colour, int durationMs)>;
    // The practice range finish: the finished lanes, best first, and their new personal records.
    using FinishAction
        = std::function<void(const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records)>;

    LaneSessionCommands(LaneManager& lanes, LaneCommandPort port, training::SessionRepository* sessions,
        QObject* parent = nullptr);

    void setCompetitionMode(std::function<bool()> competition) { m_competition = std::move(competition); }
    // The dashboard is still shown; a flow stops at the next step once it is not.
    void setShown(std::function<bool()> shown) { m_shown = std::move(shown); }
    void setNotice(NoticeAction notice) { m_notice = std::move(notice); }
    void setPracticeFinish(FinishAction finish) { m_finish = std::move(finish); }
    // Awaited by Stop All in practice mode once the lanes are stopped, before the finish.
    void setBeforePracticeFinish(std::function<QCoro::Task<>()> step) { m_beforeFinish = std::move(step); }
    // Without it the finish lists no personal records.
    void setPracticeProgress(PracticeProgressService* progress) { m_progress = progress; }
    // The competition relay clock (pause when no lane runs, resume).
    void setRelayClock(std::function<void()> pause, std::function<void()> resume);

    // Connected lanes with an address; only the selected ones when a selection exists.
    QList<LaneState> targetLanes(const QSet<int>& selected) const;
    static bool canStartLane(const LaneState& lane);

    QCoro::Task<> startSessionOnLane(int lane);
    QCoro::Task<> stopSessionOnLane(int lane);
    QCoro::Task<> pauseSessionOnLane(int lane);
    QCoro::Task<> resumeSessionOnLane(int lane);
    QCoro::Task<> skipSightingPhaseOnLane(int lane);

    QCoro::Task<> startReadyLanes(QSet<int> selected);
    QCoro::Task<> stopTargetLanes(QSet<int> selected);
    QCoro::Task<> pauseTargetLanes(QSet<int> selected);
    QCoro::Task<> resumeTargetLanes(QSet<int> selected);
    QCoro::Task<> skipSightingTargetLanes(QSet<int> selected);
    // The finished lanes of the practice range: configured, with match shots, best first.
    QList<LaneState> finishedPracticeLanes() const;
    QCoro::Task<> practiceRangeFinish();
    QCoro::Task<> saveLaneSession(LaneState state);

private:
    bool competition() const { return m_competition && m_competition(); }
    bool shown() const { return !m_shown || m_shown(); }
    void notice(const QString& text, const QColor& colour, int durationMs);
    void sendDirect(int lane, const Json& command);
    QCoro::Task<> runAll(QList<int> lanes, QCoro::Task<> (LaneSessionCommands::*operation)(int));

    LaneManager& m_lanes;
    LaneCommandPort m_port;
    QPointer<training::SessionRepository> m_sessions;
    std::function<bool()> m_competition;
    std::function<bool()> m_shown;
    NoticeAction m_notice;
    FinishAction m_finish;
    std::function<QCoro::Task<>()> m_beforeFinish;
    QPointer<PracticeProgressService> m_progress;
    // The training records the last stop completed; the personal-record check leaves them out.
    QStringList m_stoppedSessions;
    std::function<void()> m_pauseRelayClock;
    std::function<void()> m_resumeRelayClock;
};

} // namespace tarvex::range
