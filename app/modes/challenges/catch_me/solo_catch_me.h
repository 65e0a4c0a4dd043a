#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/mode_timers.h"
#include "modes/mode_work_queue.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

enum class SoloCatchMePlaybackState { waiting, playing, challengeSet, shooting };
enum class SoloCatchMeOutcomeKind { caught, notCaught, timerExpired, notRecorded };

struct SoloCatchMePlayback {
    SoloCatchMePlaybackState state = SoloCatchMePlaybackState::waiting;
    int played = 0;
    int total = 0;

    QString toString() const;
    bool operator==(const SoloCatchMePlayback&) const = default;
};

// The one result of a lane run, published as JSON with fixed keys so that the dialogs read it back.
struct SoloCatchMeOutcome {
    SoloCatchMeOutcomeKind kind = SoloCatchMeOutcomeKind::notRecorded;
    CatchMeStage stage = CatchMeStage::beginner;
    training::EventType eventType = training::EventType::airPistol10m;
    int streakBefore = 0;
    double target = 0.0;
    double total = 0.0;
    int virtualShotCount = 0;
    int totalShots = 0;
    bool gameOver = false;
    std::optional<CatchMeProgress> progress;
    bool stageCleared = false;
    std::optional<TXTrainerCertificate> certificate;
    int shotsFired = 0;
    int shotLimit = 0;

    Json toJson() const;
    static SoloCatchMeOutcome fromJson(const Json& json);
};

// Zirav Ov on a lane: the ghost's shots played onto the lane under a held clock, then the
// shooter's turn, every shot checked by the lane's own service, and one published outcome.
// Every service call runs in a serial queue on the event loop; the timers only enqueue.
class SoloCatchMe : public lane_display::LaneModeAdapter
{
public:
    // Seconds 0..20 added to the 50 s of lane clock that a ghost shot uses up.
    using BurnDraw = std::function<int()>;
    using ShotSound = std::function<void(const QString& weapon)>;

    SoloCatchMe(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource(),
        CatchMeRandomSource random = unseededCatchMeRandom(), BurnDraw burn = {}, ShotSound sound = {});
    ~SoloCatchMe() override;

    QString soloModeKey() const override { return QStringLiteral("catchMe"); }
    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    void start(const lane_display::SoloModeStartContext& context) override;
    bool drivesTarget() const override;
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_outcome }; }

    // START of the Challenge Set overlay: the shooter's turn.
    void beginShooting();

    const SoloCatchMePlayback& playback() const { return m_playback; }
    lane_display::ModeResultNotifier& outcome() { return m_outcome; }
    CatchMeService& service() { return *m_service; }
    std::optional<CatchMeStage> stage() const { return m_stage; }
    bool ready() const { return m_ready; }
    bool finished() const { return m_finished; }
    const QList<training::Shot>& ghostShots() const { return m_ghostShots; }
    // What the lane handed the run when its session started.
    const lane_display::SoloModeStartContext& startContext() const { return m_startContext; }

private:
    void enqueueWork(std::function<QCoro::Task<>()> work);
    QCoro::Task<> startWork(QString playerId);
    QCoro::Task<> beginWork();
    QCoro::Task<> ghostWork(int index);
    QCoro::Task<> shotWork(training::Shot shot);
    QCoro::Task<> expiryWork(int fired, int streakBefore);
    QCoro::Task<> finishRun(int streakBefore);
    void schedulePlayback();
    void onWatchTick();
    void onPlaybackTick();
    void finishPlayback();
    void advanceClock();
    void setPlayback(SoloCatchMePlayback playback);
    int streakNow() const;
    SoloCatchMeOutcome notRecordedOutcome(int streakBefore) const;
    // The outcome's figures from the run (zeros without one), the stage and event falling back to
    // the session's.
    SoloCatchMeOutcome outcomeOfRun(
        SoloCatchMeOutcomeKind kind, const std::optional<CatchMeSession>& run, int streakBefore) const;
    void publish(const SoloCatchMeOutcome& outcome);
    void cancelTimers();
    qint64 nowMs() const;

    std::unique_ptr<CatchMeService> m_service;
    ModeTimerSource& m_timers;
    BurnDraw m_burn;
    ShotSound m_sound;
    lane_display::SoloModeHost* m_host = nullptr;
    SoloCatchMePlayback m_playback;
    lane_display::ModeResultNotifier m_outcome;
    bool m_disposed = false;
    bool m_ready = false;
    std::optional<CatchMeStage> m_stage;
    QList<training::Shot> m_ghostShots;
    lane_display::SoloModeStartContext m_startContext;
    training::EventType m_eventType = training::EventType::airPistol10m;
    int m_shotLimit = CatchMeSession::kShotsPerRun;
    bool m_finished = false;
    bool m_playbackScheduled = false;
    bool m_reachedAnnounced = false;
    training::MatchPhase m_lastPhase = training::MatchPhase::preparation;
    std::unique_ptr<ModeTimer> m_watchTimer;
    std::unique_ptr<ModeTimer> m_playbackTimer;
    ModeWorkQueue m_work;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The lane run the views show: none once the adapter is disposed.
std::optional<CatchMeSession> activeRunOf(SoloCatchMe& adapter);

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::SoloCatchMePlaybackState> {
    static constexpr std::string_view prefix { "SoloCatchMePlaybackState" };
    static constexpr std::array<std::string_view, 4> names { "waiting", "playing", "challengeSet", "shooting" };
    static constexpr tarvex::modes::SoloCatchMePlaybackState fallback
        = tarvex::modes::SoloCatchMePlaybackState::waiting;
};

template <> struct tarvex::training::StoredNames<tarvex::modes::SoloCatchMeOutcomeKind> {
    static constexpr std::string_view prefix { "SoloCatchMeOutcomeKind" };
    static constexpr std::array<std::string_view, 4> names { "caught", "notCaught", "timerExpired", "notRecorded" };
    static constexpr tarvex::modes::SoloCatchMeOutcomeKind fallback
        = tarvex::modes::SoloCatchMeOutcomeKind::notRecorded;
};
