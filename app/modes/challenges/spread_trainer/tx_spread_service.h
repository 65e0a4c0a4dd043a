#pragma once

#include "modes/challenges/run_ladder_service.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/trainer_certificate.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The answer of the per-shot check; the failure value has shotInSeries 0.
struct TXSpreadShotResult {
    double spread = 0.0;
    bool exceeded = false;
    int seriesIndex = 0;
    int shotInSeries = 0;
    bool seriesComplete = false;
    std::optional<bool> seriesRecorded;
    double threshold = 0.0;
    bool gameOver = false;

    bool isFailure() const { return shotInSeries == 0; }
    static TXSpreadShotResult failure() { return {}; }
};

// Runs DI Vedevu for one player and event at a time: the ladder record, the cumulative group of the
// run measured after every match shot against the stage's threshold, the series bookkeeping, the
// end of the run and its certificates.
class TXSpreadService : public RunLadderService<TXSpreadSession, TXSpreadStage>
{
    Q_OBJECT

public:
    TXSpreadService(storage::DatabaseHelper& database, ChallengeServiceKind kind, QObject* parent = nullptr);
    ~TXSpreadService() override;

    const QList<training::Shot>& allShots() const { return m_allShots; }
    QList<training::Shot> seriesShots(int seriesIndex) const { return m_seriesShots.value(seriesIndex); }

    QCoro::Task<bool> initialize(QString playerId, training::EventType event);
    QCoro::Task<bool> startSpreadSession(QString trainingSessionId, TXSpreadStage stage);
    QCoro::Task<TXSpreadShotResult> processShot(training::Shot shot);
    // Only for a clean run of all its shots; notRecorded when the end could not be written and
    // verified.
    QCoro::Task<ChallengeCompletion> completeSession();
    QCoro::Task<std::optional<TXTrainerCertificate>> issueSpreadCertificate(TXSpreadSession run,
        TXSpreadProgress progressAfter, std::optional<QString> playerPhotoPath = std::nullopt);
    // A lane run whose time ran out: a loss on the ladder, the run row left as it is; a failed
    // write is logged and the ladder stays.
    QCoro::Task<> recordTimerExpiry();
    void resetSession();
    // The run's threshold, else the table's for the ladder's event and current stage; none without
    // a ladder.
    std::optional<double> spreadThresholdFor() const;

private:
    QCoro::Task<> processSpreadSeries(int seriesIndex, double seriesSpread);
    QCoro::Task<> endSession(bool isSuccess, QString reason);

    QMap<int, QList<training::Shot>> m_seriesShots;
    QList<training::Shot> m_allShots;
};

} // namespace tarvex::modes
