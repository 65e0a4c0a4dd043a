#pragma once

#include "audio/crowd_fx.h"
#include "competition/finals/announcer.h"
#include "modes/range_simulation/academy_finals_lane_bridge.h"
#include "modes/range_simulation/finals_clock.h"
#include "modes/range_simulation/finals_ghost_replayer.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "modes/range_simulation/records/tx_finals_clock_view.h"
#include "modes/range_simulation/records/tx_finals_lineup.h"
#include "modes/range_simulation/tx_finals_persistence_service.h"
#include "modes/range_simulation/tx_finals_standings.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::audio
{
class BreakMusicPlayer;
class CrowdFx;
} // namespace tarvex::audio
namespace tarvex::finals
{
class Announcer;
}

namespace tarvex::simulation
{

// An eight-seat final on the range: the real shooters on their lanes against the best historical
// finalists replayed as ghost lanes, run by the 34-step clock. It takes the shots, runs the
// eliminations, ties and holds, speaks the range officer's lines and pushes the TVs and the real
// lanes' displays through the callbacks the live screen gives.
class AcademyFinalsSessionService : public QObject
{
    Q_OBJECT

public:
    // Where the final is shown; none given (no controller) means nothing is pushed.
    struct Outputs {
        // The "finals_data" payload, in the board's key order.
        std::function<void(const Json& payload)> tvState;
        // (lane, remaining seconds or −1, label, whether the target's relay gets a copy).
        std::function<void(int lane, int remaining, const QString& label, bool relay)> laneTimer;
        std::function<void(int lane, const Json& payload)> laneStandings;
        // The lanes' live and last-shot biometric maps; a lane without data is left out.
        std::function<QHash<int, Json>()> liveBio;
        std::function<QHash<int, Json>()> shotBio;
    };
    // What the engine uses when the range has it.
    struct Services {
        finals::Announcer* announcer = nullptr;
        range::ControllerService* controller = nullptr;
        audio::BreakMusicPlayer* music = nullptr;
        audio::CrowdFx* crowd = nullptr;
        AcademyFinalsLaneBridge::ShotSound shotSound;
        // The range's default shooter PIN, carried by the ghost players.
        QString ghostPin;
    };

    AcademyFinalsSessionService(range::LaneManager& lanes, TxFinalsLineup lineup, SimTickSource& ticks,
        Services services, Outputs outputs, QString subtitle, int championHoldSeconds, QObject* parent = nullptr);
    ~AcademyFinalsSessionService() override;

    // "competition · city, country · date · event · sub-event", the empty parts left out.
    static QString subtitleOf(const AcademyCatalogEvent& event);

    // Seats the finalists (once); throws std::runtime_error with the reason.
    void startFinalsEngine();
    QCoro::Task<> connectFinalsRealLanes();
    // "Introducing the finalists." and the clock's start.
    void startFinalsClock();
    // Seating, the real targets, the saved rows, then the clock; each step only while the engine is
    // still there. The seating failure's text, or empty once the clock runs.
    QCoro::Task<QString> startFinal(TxFinalsPersistenceService* persistence);
    // The saved rows that follow reshoots and corrections.
    void setPersistence(TxFinalsPersistenceService* rows) { m_rows = rows; }

    // The operator's HOLD.
    void setPaused(bool paused);
    // Windows wait for CONFIRM after they close; turning it off leaves a pending review pending.
    void setWindowReview(bool on) { m_reviewOn = on; }
    void confirmWindow();
    // Throws as the standings do, changing nothing.
    TxFinalsEliminationResult resolveShootOffForLane(int loserLane);
    void acknowledgeRealElimination(int lane);
    void withdrawAcknowledgement(int lane) { m_acknowledged.remove(lane); }
    // End Now: the rest decided at once. False (nothing changed) while a real shoot-off is pending.
    bool fastForwardFinal();
    void extendHeldWindow(int seconds);
    void closeHeldWindow();
    // Reshoot: the lane's last shot is voided everywhere. False, changing nothing, when refused.
    bool voidLastShot(int lane);
    // Jury correction of the lane's last shot; false, changing nothing, when refused.
    bool correctLastShot(int lane, double score);
    // Disposal: the aborted push and the wiped lane displays unless complete, then the lanes go.
    void dispose();

    WindowShotCount currentWindowShotCount() const;
    QString commandLine() const;

    const QList<TxFinalsStanding>& standings() const { return m_standingsList; }
    const std::optional<TxFinalsEliminationResult>& lastElimination() const { return m_lastElimination; }
    const QList<int>& tieLanes() const { return m_tieLanes; }
    bool isWindowHeld() const { return m_windowHeld; }
    std::optional<int> pendingReviewShot() const { return m_pendingReviewShot; }
    const TxFinalsClockView& clockView() const { return m_clockView; }
    const QList<int>& realLanes() const { return m_realLanes; }
    bool isComplete() const { return m_complete; }
    bool isPaused() const { return m_paused; }
    bool isTiePending() const { return m_tiePending; }
    bool isReviewPending() const { return m_reviewPending; }
    bool isSeated() const { return m_seated; }
    bool isDisposed() const { return m_disposed; }
    const TxFinalsLineup& lineup() const { return m_lineup; }
    const QString& subtitle() const { return m_subtitle; }
    FinalsClock& clock() { return *m_clock; }
    FinalsGhostReplayer* replayer() const { return m_replayer.get(); }
    const TxFinalsStandings& rules() const { return m_standings; }
    range::LaneManager& lanes() const { return m_lanes; }

Q_SIGNALS:
    void standingsChanged();
    void clockViewChanged();
    void lastEliminationChanged();
    void tieLanesChanged();
    void windowHeldChanged();
    void reviewChanged();
    void completed();
    // A real lane's shot kept but not counted, with the reason.
    void shotNotCounted(int lane, const QString& reason);

private:
    std::optional<QString> uncountedReason(int lane) const;
    FinalsClock::Callbacks clockCallbacks();
    void onClockState(const AcademyFinalsClockState& state);
    void onSightingOpened();
    void onWindowStart(AcademyFinalsWindow window, int shotNumber);
    void onWindowStop(AcademyFinalsWindow window);
    void onTimeExpired();
    void finalCheck();
    void scheduleWindowCheck();
    void checkWindowComplete();
    void afterWindowClosed(int shotNumber, bool sighting);
    void processEliminations(int shotNumber);
    void holdOrRelease();
    void finishFinal();
    void publishStandings();
    void setWindowHeld(bool held);
    void pushTvState(bool complete = false, bool aborted = false);
    void pushLdStandings();
    void pushLdTimer();
    void pushLdWipe();
    range::ShotList matchShotsOf(int lane) const;
    bool ownsLane(int lane) const;

    range::LaneManager& m_lanes;
    TxFinalsLineup m_lineup;
    SimTickSource& m_ticks;
    QPointer<finals::Announcer> m_announcer;
    QPointer<range::ControllerService> m_controller;
    QPointer<audio::BreakMusicPlayer> m_music;
    QPointer<audio::CrowdFx> m_crowd;
    QPointer<TxFinalsPersistenceService> m_rows;
    Outputs m_outputs;
    QString m_subtitle;
    int m_holdSeconds = 6;

    TxFinalsStandings m_standings;
    std::unique_ptr<FinalsClock> m_clock;
    std::unique_ptr<AcademyFinalsLaneBridge> m_bridge;
    std::unique_ptr<FinalsGhostReplayer> m_replayer;

    QList<TxFinalsStanding> m_standingsList;
    std::optional<TxFinalsEliminationResult> m_lastElimination;
    QList<int> m_tieLanes;
    TxFinalsClockView m_clockView;
    std::optional<int> m_pendingReviewShot;
    QList<int> m_realLanes;
    QSet<int> m_acknowledged;
    // The match shots a lane may hold so far: the shot number of the last window opened.
    std::size_t m_shotQuota = 0;

    bool m_windowHeld = false;
    bool m_reviewOn = false;
    bool m_paused = false;
    bool m_matchEntered = false;
    bool m_reviewPending = false;
    bool m_tiePending = false;
    bool m_complete = false;
    bool m_seated = false;
    bool m_checkScheduled = false;
    bool m_disposed = false;

    // The last lane messages sent, so unchanged ones are not sent again.
    QString m_lastLdStandings;
    int m_lastTimerRemaining = -1;
    QString m_lastTimerLabel;
    bool m_timerClosed = true;
};

} // namespace tarvex::simulation
