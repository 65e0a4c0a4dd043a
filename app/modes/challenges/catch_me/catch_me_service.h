#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/catch_me/catch_me_session.h"
#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/run_ladder_service.h"
#include "modes/challenges/trainer_certificate.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <random>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

struct CatchMeServiceStatus {
    bool initialized = false;
    QString message = QStringLiteral("Not initialized");

    QString toString() const;
    bool operator==(const CatchMeServiceStatus&) const = default;
};

// The ghost's shots of one run, in playing order.
struct VirtualShotSet {
    QList<double> scores;
    QList<QPointF> coordinates;
};

// How the end of a run went: the run's own result, or a save that could not be verified.
using CatchMeCompletion = ChallengeCompletion;

// Where the service's log lines go; a lane instance also keeps the last completed run.
using CatchMeServiceKind = ChallengeServiceKind;

// A fresh generator for each draw sequence (a count, a set of ghost shots).
using CatchMeRandomSource = std::function<std::mt19937_64()>;
CatchMeRandomSource unseededCatchMeRandom();

// Runs Zirav Ov for one player and event at a time: the ladder record, the ghost's shots and the
// target, every shot's elimination check, and the end of the run with its certificates. The ladder's
// store, signals and the run's end are the ones the stage challenges share.
class CatchMeService : public RunLadderService<CatchMeSession, CatchMeStage>
{
    Q_OBJECT

public:
    CatchMeService(storage::DatabaseHelper& database, CatchMeServiceKind kind,
        CatchMeRandomSource random = unseededCatchMeRandom(), QObject* parent = nullptr);
    ~CatchMeService() override;

    const CatchMeServiceStatus& status() const { return m_status; }
    const QList<training::Shot>& virtualShots() const { return m_virtualShots; }
    const std::optional<CatchMeSession>& lastCompletedSession() const { return m_lastCompletedSession; }

    QCoro::Task<bool> initializeForPlayer(QString playerId, training::EventType event);
    // The ghost's shot records, or none when the run did not start.
    QCoro::Task<std::optional<QList<training::Shot>>> startSession(QString trainingSessionId, CatchMeStage stage);
    QCoro::Task<CatchMeShotResult> processShot(training::Shot shot, bool isVirtual = false);
    QCoro::Task<CatchMeCompletion> completeSession();
    QCoro::Task<std::optional<TXTrainerCertificate>> issueCatchMeCertificate(
        CatchMeSession run, CatchMeProgress progressAfter, std::optional<QString> playerPhotoPath = std::nullopt);
    // A lane run whose time ran out: a loss on the ladder, the run row left as it is.
    QCoro::Task<> recordTimerExpiry();
    void dispose();

    int virtualShotCountFor(CatchMeStage stage);
    VirtualShotSet generateVirtualShots(training::EventType event, CatchMeStage stage, int count, double target);
    // The ghost's shot as it is fired now: its position and scores, a match shot at index (from 0).
    static training::Shot playedVirtualShot(const training::Shot& ghost, int index);
    static QList<training::Shot> buildVirtualShotRecords(
        const QList<double>& scores, const QList<QPointF>& coordinates, training::EventType event);

private:
    QCoro::Task<> endSession(bool isSuccess, QString reason);
    void setStatus(bool initialized, const QString& message);

    CatchMeRandomSource m_random;
    CatchMeServiceStatus m_status;
    QList<training::Shot> m_virtualShots;
    std::optional<CatchMeSession> m_lastCompletedSession;
};

} // namespace tarvex::modes
