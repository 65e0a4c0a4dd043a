#pragma once

#include "modes/challenges/spread_trainer/tx_lane_challenge.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "training/event_type.h"

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The one result of a lane DI Vedevu run, published as JSON with fixed keys so that the dialogs
// read it back.
struct SoloTxSpreadOutcome {
    SoloTxSpreadOutcomeKind kind = SoloTxSpreadOutcomeKind::notRecorded;
    TXSpreadStage stage = TXSpreadStage::beginner;
    training::EventType eventType = training::EventType::airPistol10m;
    int streakBefore = 0;
    double threshold = 0.0;
    std::optional<TXSpreadProgress> progress;
    std::optional<int> failedSeriesIndex;
    std::optional<int> failedAtShot;
    std::optional<double> spread;
    int shotsFired = 0;
    std::optional<int> totalShots;
    std::optional<int> shotsProcessed;
    bool stageCompleted = false;
    std::optional<TXTrainerCertificate> certificate;

    Json toJson() const;
    static SoloTxSpreadOutcome fromJson(const Json& json);
};

// DI Vedevu on a lane: the lane's own service measures every match shot, and the run ends in one
// published outcome (a breach, the time running out, the last shot, or a run that could not be
// recorded). Service calls run in a serial queue; the watch timer and the shot hook only enqueue.
class SoloTxSpread : public TxLaneChallenge<TXSpreadService, TXSpreadStage>
{
public:
    explicit SoloTxSpread(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource());
    ~SoloTxSpread() override;

    QString soloModeKey() const override { return QStringLiteral("txSpread"); }

    static std::optional<TXSpreadStage> stageFromMetadata(const Json& metadata);

    bool ready() const { return m_tracked; }

private:
    QCoro::Task<> shotWork(training::Shot shot) override;
    QCoro::Task<> completionWork(int streakBefore) override;
    void timeRanOut(int fired) override;
    QCoro::Task<> expiryWork(int fired, int streakBefore, double threshold);
    SoloTxSpreadOutcome outcomeOfRun(SoloTxSpreadOutcomeKind kind, int streakBefore) const;
    void finish(const SoloTxSpreadOutcome& outcome);
};

} // namespace tarvex::modes
