#pragma once

#include "modes/challenges/spread_trainer/tx_lane_challenge.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "training/event_type.h"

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
class SoloTxTrainer : public TxLaneChallenge<TXTrainerService, TXTrainerStage>
{
public:
    explicit SoloTxTrainer(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource());
    ~SoloTxTrainer() override;

    QString soloModeKey() const override { return QStringLiteral("txTrainer"); }

    static std::optional<TXTrainerStage> stageFromMetadata(const Json& metadata);

    bool tracked() const { return m_tracked; }

private:
    QCoro::Task<> shotWork(training::Shot shot) override;
    QCoro::Task<> completionWork(int streakBefore) override;
    void timeRanOut(int fired) override;
    QCoro::Task<> expiryWork(int fired, int streakBefore);
    SoloTxTrainerOutcome outcomeOfRun(SoloTxTrainerOutcomeKind kind, int streakBefore) const;
    void addLaneTotals(SoloTxTrainerOutcome& outcome) const;
    void finish(const SoloTxTrainerOutcome& outcome);
};

} // namespace tarvex::modes
