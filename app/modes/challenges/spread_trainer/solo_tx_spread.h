#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/mode_work_queue.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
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
class SoloTxSpread : public lane_display::LaneModeAdapter
{
public:
    explicit SoloTxSpread(storage::DatabaseHelper& database, ModeTimerSource& timers = loopTimerSource());
    ~SoloTxSpread() override;

    QString soloModeKey() const override { return QStringLiteral("txSpread"); }
    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    void start(const lane_display::SoloModeStartContext& context) override;
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_outcome }; }

    static std::optional<TXSpreadStage> stageFromMetadata(const Json& metadata);

    lane_display::ModeResultNotifier& outcome() { return m_outcome; }
    TXSpreadService& service() { return *m_service; }
    std::optional<TXSpreadStage> currentStage() const;
    bool ready() const { return m_ready; }
    bool finished() const { return m_finished; }

private:
    QCoro::Task<> startWork(QString playerId);
    QCoro::Task<> shotWork(training::Shot shot);
    QCoro::Task<> completionWork(int streakBefore);
    QCoro::Task<> expiryWork(int fired, int streakBefore, double threshold);
    void onWatchTick();
    int streakNow() const;
    SoloTxSpreadOutcome outcomeOfRun(SoloTxSpreadOutcomeKind kind, int streakBefore) const;
    void finish(const SoloTxSpreadOutcome& outcome);

    std::unique_ptr<TXSpreadService> m_service;
    ModeTimerSource& m_timers;
    lane_display::SoloModeHost* m_host = nullptr;
    lane_display::ModeResultNotifier m_outcome;
    training::EventType m_eventType = training::EventType::airPistol10m;
    int m_shotLimit = TXSpreadSession::kShotsPerRun;
    std::optional<TXSpreadStage> m_stage;
    bool m_ready = false;
    bool m_finished = false;
    bool m_disposed = false;
    std::unique_ptr<ModeTimer> m_watchTimer;
    ModeWorkQueue m_queue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvex::modes
