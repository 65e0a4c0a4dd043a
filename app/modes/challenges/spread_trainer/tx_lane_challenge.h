#pragma once

#include "modes/challenges/spread_trainer/tx_lane_adapter.h"

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// One stage challenge on a lane over its own lane service: the stage the launch names, the run
// started in the service at that stage, the streak before each step and the outcome's common
// fields. The subclass judges shots and ends the run.
template <typename Service, typename Stage> class TxLaneChallenge : public TxLaneAdapter
{
public:
    Service& service() { return *m_service; }
    std::optional<Stage> currentStage() const
    {
        if (m_service->activeSession()) {
            return m_service->activeSession()->stage;
        }
        return m_stage;
    }

    void start(const lane_display::SoloModeStartContext& context) override
    {
        m_stage = laneStageFromMetadata<Stage>(context.metadata, m_stageKey);
        beginRun(context, m_shotsPerRun);
    }

protected:
    // How the challenge is driven through its service: the launch's stage key, the run's shot
    // count, the call that starts a run and the one that drops it.
    struct Drive {
        const char* tag;
        const char* stageKey;
        int shotsPerRun;
        QCoro::Task<bool> (Service::*startRun)(QString, Stage);
        void (Service::*dropRun)();
    };

    TxLaneChallenge(Drive drive, storage::DatabaseHelper& database, ModeTimerSource& timers)
        : TxLaneAdapter(drive.tag, timers)
        , m_service(std::make_unique<Service>(database, ChallengeServiceKind::lane))
        , m_stageKey(drive.stageKey)
        , m_shotsPerRun(drive.shotsPerRun)
        , m_startRun(drive.startRun)
        , m_dropRun(drive.dropRun)
    {
    }

    QCoro::Task<> startWork(QString playerId) override
    {
        return startTrackedRun(*m_service, m_stage, playerId, m_startRun);
    }
    void disposeRun() override { ((*m_service).*m_dropRun)(); }

    int streakNow() const { return m_service->progress() ? m_service->progress()->currentStreak : 0; }

    // An outcome with the run's stage and event (else the launch's), the streak before and the
    // ladder now.
    template <typename Outcome> Outcome outcomeBase(decltype(Outcome::kind) kind, int streakBefore) const
    {
        const auto& run = m_service->activeSession();
        Outcome outcome;
        outcome.kind = kind;
        outcome.stage = run ? run->stage : m_stage.value_or(Stage::beginner);
        outcome.eventType = run ? run->eventType : m_eventType;
        outcome.streakBefore = streakBefore;
        outcome.progress = m_service->progress();
        return outcome;
    }

    // The loss of a run whose time ran out, written; false when the run ended or the adapter went
    // meanwhile. A failed write throws.
    QCoro::Task<bool> expiryRecorded()
    {
        if (m_finished || m_disposed) {
            co_return false;
        }
        const std::shared_ptr<bool> alive = m_alive;
        co_await m_service->recordTimerExpiry();
        co_return *alive && !m_finished && !m_disposed;
    }

    std::unique_ptr<Service> m_service;
    std::optional<Stage> m_stage;

private:
    const char* m_stageKey;
    int m_shotsPerRun;
    QCoro::Task<bool> (Service::*m_startRun)(QString, Stage);
    void (Service::*m_dropRun)();
};

} // namespace tarvex::modes
