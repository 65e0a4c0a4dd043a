#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/retry_wait.h"
#include "training/session.h"
#include "training/session_completed_hook.h"
#include "training/session_reader.h"
#include "training/session_save_request.h"
#include "training/shot.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::training
{

class SessionPlayerAccess;
class SessionStore;

// The training-records service: saves finished range sessions, runs recorded lane sessions (lane 0
// is the lane display's solo recording) and answers the session queries. Nothing here raises; a
// failure is logged with the tag [SessionRepository] and answered with none, false or an empty list.
//
// The lane registries (session, current series, event and mode per lane number) live in memory for
// the life of the repository: startLaneSession and registerExistingLaneSession fill a lane,
// saveLaneShot reads it, finishLaneSession and clearLane empty it.
class SessionRepository : public QObject
{
    Q_OBJECT

public:
    // sessionCompleted is read each time a session completes; accountSync is empty while account
    // sync is not registered.
    SessionRepository(SessionStore& store, SessionPlayerAccess& players,
        SessionCompletedHookSource sessionCompleted = {}, AccountSyncRequest accountSync = {},
        QObject* parent = nullptr);
    ~SessionRepository() override;

    // Replaces the pauses between shot insert attempts (tests).
    void setRetryWait(RetryWait wait);

    // A finished range session: its new id, or none when there were no shots or the save failed.
    QCoro::Task<std::optional<QString>> saveSession(SessionSaveRequest request);

    // Opens a lane session with one empty series and registers the lane. None on failure, with the
    // registries unchanged. simSourceRef may be any value; null stands for none.
    QCoro::Task<std::optional<QString>> startLaneSession(EventType event, int lane, MatchMode mode,
        QString playerId, Json simSourceRef = nullptr, bool isSimulation = false);
    // Marks a simulated session (or one with a source reference); writes nothing otherwise.
    QCoro::Task<> stampAcademyIdentity(bool isSimulation, QString sessionId, Json simSourceRef);
    // Takes up an interrupted lane session again: its last series receives the shots (a first series
    // is made when it has none). False when the lane is already active or on failure.
    QCoro::Task<bool> registerExistingLaneSession(int lane, EventType event, QString sessionId);
    // Stores one shot of the lane's session in its current series. Busy and locked databases are
    // retried up to four attempts (10, 30 and 100 ms apart).
    QCoro::Task<bool> saveLaneShot(bool isSighting, int lane, Shot shot, int shotIndex);
    // Splits the lane's shots into series of its event (finals windows in the finals modes), marks
    // the session complete with the given totals, counts it for the player and empties the lane.
    QCoro::Task<> finishLaneSession(int lane, int totalScore, double decimalTotal);
    void clearLane(int lane);

    // How an abandoned lane session was closed: deleted without a real shot, else completed with the
    // totals of its stored match shots (recovery placeholders never count).
    struct AbandonedClose {
        bool deleted = false;
        int shots = 0;
        int totalScore = 0;
        double decimalTotal = 0.0;
    };
    // Closes the lane's session as an abandoned recording is closed, and empties the lane.
    QCoro::Task<AbandonedClose> closeAbandonedLaneSession(int lane);
    // Lane sessions are written down in the ledger while they are open, so a run that stops
    // without closing them (a crash, a power loss) leaves a note for the next start; without a
    // ledger they live in memory only.
    void setOpenSessionLedger(std::shared_ptr<PreferenceStore> ledger);
    // Every session the ledger names that an earlier run left in progress, closed as abandoned; the
    // number closed. Run once at start, before this run opens lane sessions of its own.
    QCoro::Task<int> closeLaneSessionsLeftOpen();

    // The player's totals after a completed session: one more session, best and average recomputed.
    QCoro::Task<> updatePlayerStats(QString playerId);
    // Neither waits for what it starts.
    void notifySessionCompleted(const QString& sessionId, const QString& playerId);
    void requestAccountSync(const QString& sessionId, const QString& playerId);

    QCoro::Task<bool> deleteSession(QString sessionId);

    QCoro::Task<QList<Session>> getSessionsForPlayer(QString playerId);
    QCoro::Task<int> getSessionCount(QString playerId);
    QCoro::Task<std::optional<Session>> getSession(QString sessionId);
    // Newest first, at most 500; each filter only when given. Start times compare as ISO text.
    QCoro::Task<QList<Session>> searchSessions(std::optional<QString> playerId = std::nullopt,
        std::optional<EventType> eventType = std::nullopt, std::optional<QDateTime> from = std::nullopt,
        std::optional<QDateTime> to = std::nullopt, std::optional<double> minDecimalTotal = std::nullopt);

    bool hasActiveSession(int lane) const { return m_laneSessions.contains(lane); }
    std::optional<QString> laneSessionId(int lane) const;
    std::optional<QString> laneSeriesId(int lane) const;
    std::optional<EventType> laneEventType(int lane) const;
    std::optional<MatchMode> laneMatchMode(int lane) const;

    SessionReader& reader() { return m_reader; }

private:
    SessionStore& m_store;
    SessionPlayerAccess& m_players;
    SessionReader m_reader;
    SessionCompletedHookSource m_sessionCompleted;
    AccountSyncRequest m_accountSync;
    RetryWait m_wait;

    QHash<int, QString> m_laneSessions;
    QHash<int, QString> m_laneSeries;
    QHash<int, EventType> m_laneEvents;
    QHash<int, MatchMode> m_laneModes;
    // The index the lane's next stored match (first) and sighting (second) shot takes: a shot kept
    // but not counted takes one too, so no two stored shots share an index.
    QHash<int, std::pair<int, int>> m_laneNextShotIndex;
    std::shared_ptr<PreferenceStore> m_ledger;

    void writeLedger();
};

} // namespace tarvex::training
