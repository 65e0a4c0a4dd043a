#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/mode_work_queue.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/mode_timers.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The one result of a lane VE Divodavodo run, published as JSON with fixed keys.
struct SoloTxTrainerOutcome {
    SoloTxTrainerOutcomeKind kind = SoloTxTrainerOutcomeKind::notRecorded;
    TXTrainerStage stage = TXTrainerStage::beginner;
    training::EventType eventType = training::EventType::airPistol10m;
    int streakBefore = 0;
    std::optional<TXTrainerProgress> progress;
    std::optional<int> totalShots;
    std::optional<double> score;
    std::optional<double> threshold;
    std::optional<ChampionCriteria> criteria;
    std::optional<double> integerTotal;
    std::optional<double> decimalTotal;
    int shotsFired = 0;
    int shotLimit = 0;
    bool stageCleared = false;
    std::optional<TXTrainerCertificate> certificate;

    Json toJson() const;
    static SoloTxTrainerOutcome fromJson(const Json& json);
};

// VE Divodavodo on a lane: the lane's own service judges every match shot, the first RED ends the
// run, and the run ends in one published outcome. Service calls run in a serial queue.
class SoloTxTrainer : public lane_display::LaneModeAdapter
{
public:
    explicit SoloTxTrainer(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource());
    ~SoloTxTrainer() override;

    QString soloModeKey() const override { return QStringLiteral("txTrainer"); }
    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    void start(const lane_display::SoloModeStartContext& context) override;
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_outcome }; }

    static std::optional<TXTrainerStage> stageFromMetadata(const Json& metadata);

    lane_display::ModeResultNotifier& outcome() { return m_outcome; }
    TXTrainerService& service() { return *m_service; }
    std::optional<TXTrainerStage> currentStage() const;
    bool tracked() const { return m_tracked; }
    bool finished() const { return m_finished; }

private:
    QCoro::Task<> startWork(QString playerId);
    QCoro::Task<> shotWork(training::Shot shot);
    QCoro::Task<> completionWork(int streakBefore);
    QCoro::Task<> expiryWork(int fired, int streakBefore);
    void onWatchTick();
    int streakNow() const;
    SoloTxTrainerOutcome outcomeOfRun(SoloTxTrainerOutcomeKind kind, int streakBefore) const;
    void addLaneTotals(SoloTxTrainerOutcome& outcome) const;
    void finish(const SoloTxTrainerOutcome& outcome);

    std::unique_ptr<TXTrainerService> m_service;
    ModeTimerSource& m_timers;
    lane_display::SoloModeHost* m_host = nullptr;
    lane_display::ModeResultNotifier m_outcome;
    training::EventType m_eventType = training::EventType::airPistol10m;
    int m_shotLimit = TXTrainerSession::kShotsPerRun;
    std::optional<TXTrainerStage> m_stage;
    bool m_tracked = false;
    bool m_finished = false;
    bool m_disposed = false;
    std::unique_ptr<ModeTimer> m_watchTimer;
    ModeWorkQueue m_queue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvex::modes
