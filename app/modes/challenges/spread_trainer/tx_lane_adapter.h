#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/lane_run_start.h"
#include "modes/challenges/trainer_certificate.h"
#include "modes/mode_timers.h"
#include "modes/mode_work_queue.h"
#include "platform/debug_log.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"
#include "training/stored_names.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvex::modes
{

// The stage a launch names under `key`: a stage's value name, else its stored name; none otherwise.
template <typename Stage> std::optional<Stage> laneStageFromMetadata(const Json& metadata, const char* key)
{
    const QString text = jsonString(metadata, key);
    if (const auto stage = training::tryFromValueName<Stage>(text)) {
        return stage;
    }
    return training::tryFromStoredName<Stage>(text);
}

// The ladder a published outcome carries under "progress"; none when it is missing or unreadable.
template <typename Stage> std::optional<ChallengeProgress<Stage>> outcomeProgressOf(const Json& json)
{
    if (const Json* progress = jsonMember(json, "progress"); progress && progress->is_object()) {
        try {
            return ChallengeProgress<Stage>::fromMap(*progress);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The certificate a published outcome carries under "certificate"; none when it is missing or
// unreadable.
std::optional<TXTrainerCertificate> outcomeCertificateOf(const Json& json);

// What the two stage challenges share on a lane: a serial work queue that every service call runs
// in, a one-second watch for the end of the lane's time, guest sessions that are not tracked, and
// a single finish that announces a line, publishes the outcome and finishes the host's session.
// The watch timer and the shot hook only enqueue.
class TxLaneAdapter : public lane_display::LaneModeAdapter
{
public:
    ~TxLaneAdapter() override;

    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_outcome }; }

    lane_display::ModeResultNotifier& outcome() { return m_outcome; }
    bool finished() const { return m_finished; }

protected:
    // `tag` prefixes the adapter's log lines.
    TxLaneAdapter(const char* tag, ModeTimerSource& timers);

    // Takes the launch's event and shot count; a guest is logged and left untracked, a player's
    // start work is queued and the watch begins.
    void beginRun(const lane_display::SoloModeStartContext& context, int shotLimit);
    // Called first by a subclass's destructor, before its service goes, so that no work of the
    // adapter runs on once it is gone.
    void retire();
    void log(const QString& text) const;
    // The start work: the ladder loaded, the lane's recorded session awaited, the run started in
    // the service at the stage; the adapter is tracked when the service started it.
    template <typename Service, typename Stage>
    QCoro::Task<> startTrackedRun(Service& service, std::optional<Stage>& stage, QString playerId,
        QCoro::Task<bool> (Service::*startRun)(QString, Stage));
    // After a shot the run counted: the lane redraws while shots remain, else the run completes.
    QCoro::Task<> continueAfterShot(int processed, int streakBefore);
    // Once only: the line announced (when there is one), the outcome published, the session ended.
    void publish(const QString& line, const Json& outcome);

    virtual QCoro::Task<> startWork(QString playerId) = 0;
    virtual QCoro::Task<> shotWork(training::Shot shot) = 0;
    virtual QCoro::Task<> completionWork(int streakBefore) = 0;
    // The lane's time ran out with `fired` match shots: queues the expiry work.
    virtual void timeRanOut(int fired) = 0;
    // The service's run dropped when the lane drops the adapter.
    virtual void disposeRun() = 0;

    ModeTimerSource& m_timers;
    lane_display::SoloModeHost* m_host = nullptr;
    lane_display::ModeResultNotifier m_outcome;
    training::EventType m_eventType = training::EventType::airPistol10m;
    int m_shotLimit = 0;
    bool m_tracked = false;
    bool m_finished = false;
    bool m_disposed = false;
    std::unique_ptr<ModeTimer> m_watchTimer;
    ModeWorkQueue m_queue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    void onWatchTick();

    const char* m_tag;
};

template <typename Service, typename Stage>
QCoro::Task<> TxLaneAdapter::startTrackedRun(Service& service, std::optional<Stage>& stage, QString playerId,
    QCoro::Task<bool> (Service::*startRun)(QString, Stage))
{
    const std::shared_ptr<bool> alive = m_alive;
    const char* const tag = m_tag;
    const std::optional<QString> sessionId = co_await prepareLaneChallengeRun(
        service.initialize(playerId, m_eventType), service, stage, m_host,
        [this, alive] { return !*alive || m_disposed; }, [tag](const QString& text) { debugLog(tag, text); });
    if (!sessionId) {
        co_return;
    }
    const bool started = co_await (service.*startRun)(*sessionId, *stage);
    if (!*alive || m_disposed) {
        co_return;
    }
    m_tracked = started;
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

} // namespace tarvex::modes
