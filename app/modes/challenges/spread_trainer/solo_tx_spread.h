#pragma once

#include "modes/challenges/spread_trainer/tx_lane_adapter.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "training/event_type.h"

#include <memory>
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
class SoloTxSpread : public TxLaneAdapter
{
public:
    explicit SoloTxSpread(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource());
    ~SoloTxSpread() override;

    QString soloModeKey() const override { return QStringLiteral("txSpread"); }
    void start(const lane_display::SoloModeStartContext& context) override;

    static std::optional<TXSpreadStage> stageFromMetadata(const Json& metadata);

    TXSpreadService& service() { return *m_service; }
    std::optional<TXSpreadStage> currentStage() const;
    bool ready() const { return m_tracked; }

private:
    QCoro::Task<> startWork(QString playerId) override;
    QCoro::Task<> shotWork(training::Shot shot) override;
    QCoro::Task<> completionWork(int streakBefore) override;
    void timeRanOut(int fired) override;
    void disposeRun() override;
    QCoro::Task<> expiryWork(int fired, int streakBefore, double threshold);
    int streakNow() const;
    SoloTxSpreadOutcome outcomeOfRun(SoloTxSpreadOutcomeKind kind, int streakBefore) const;
    void finish(const SoloTxSpreadOutcome& outcome);

    std::unique_ptr<TXSpreadService> m_service;
    std::optional<TXSpreadStage> m_stage;
};

} // namespace tarvex::modes
