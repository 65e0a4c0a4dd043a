#pragma once

#include "modes/challenges/run_ladder_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"
#include "modes/challenges/trainer_certificate.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The judgement of one shot. A shot the service could not process has no score: the desktop ends
// the run on it, the lane ends it as not recorded.
struct TXTrainerShotResult {
    bool passed = false;
    bool gameOver = false;
    bool showGameOverDialog = false;
    std::optional<QString> message;
    std::optional<double> score;
    std::optional<double> threshold;

    bool processed() const { return score.has_value(); }
};

// Runs VO Rerurav for one player and event at a time: the ladder, every shot GREEN or RED against
// the stage's minimum, the champion total, the end of the run and its certificates.
class TXTrainerService : public RunLadderService<TXTrainerSession, TXTrainerStage>
{
    Q_OBJECT

public:
    TXTrainerService(storage::DatabaseHelper& database, ChallengeServiceKind kind, QObject* parent = nullptr);
    ~TXTrainerService() override;

    // Loads or creates the ladder only: a run becomes active through startSession or through
    // restoreUnfinishedSession of its own training session, never because it is the newest.
    QCoro::Task<bool> initialize(QString playerId, training::EventType event);
    QCoro::Task<bool> startSession(QString trainingSessionId, TXTrainerStage stage);
    QCoro::Task<TXTrainerShotResult> processShot(training::Shot shot);
    QCoro::Task<ChallengeCompletion> completeSession();
    QCoro::Task<std::optional<TXTrainerCertificate>> issueTrainerCertificate(TXTrainerSession run,
        TXTrainerProgress progressAfter, std::optional<QString> playerPhotoPath = std::nullopt);
    // Makes the run of this training session the active run again and loads its ladder.
    QCoro::Task<> restoreUnfinishedSession(QString trainingSessionId);
    // A run whose time ran out: a loss on the ladder, the run row left unfinished. Throws when the
    // loss could not be written, so the caller can try again.
    QCoro::Task<> recordTimerExpiry();
    void clearTrainerSession();
    QCoro::Task<QList<TXTrainerCertificate>> getCertificates();

    // GREEN (true) or RED for the series grid of a VE Divodavodo run; false when the switch is off
    // or no stage is named. An unknown stage name counts as beginner, a missing event as 10 m air
    // pistol.
    static bool scoreBinaryShot(
        bool enabled, const QString& stageName, std::optional<training::EventType> event, double score);

private:
    QCoro::Task<> endSession(bool isSuccess, QString reason);
};

} // namespace tarvex::modes
