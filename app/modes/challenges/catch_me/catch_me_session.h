#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/challenge_session_record.h"
#include "platform/json.h"
#include "training/event_type.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::modes
{

// One Zirav Ov run: the ghost's virtual shots, then the shooter's, 60 in all.
struct CatchMeSession : ChallengeSessionRecord<CatchMeStage> {
    int shooterShots = 0;
    int virtualShotCount = 0;
    double targetScore = 0.0;
    QList<double> virtualShotScores;
    QList<QPointF> virtualShotCoordinates;
    bool isGameOver = false;
    bool isTargetReached = false;
    std::optional<QDateTime> endTime;

    double shooterTotal() const;
    // Virtual shots are played before the shooter's first, so the first totalShots of them count.
    int playedVirtualCount() const;
    double virtualTotal() const;
    double currentTotal() const { return virtualTotal() + shooterTotal(); }
    double allVirtualTotal() const;
    // One decimal on air rifle, a truncated whole number elsewhere.
    QString formatScore(double value) const;

    // The figures the run's views show: the mean still needed per shot left (0 once reached or
    // with no shot left), the shooter's own mean, the combined total's share of the target (0..1)
    // and the shots left of the 60.
    double requiredAverage() const;
    double shooterAverage() const;
    double progressFraction() const;
    int shotsLeft() const { return kShotsPerRun - totalShots; }

    Json toMap() const;
    QString toString() const;
};

CatchMeSession createCatchMeSession(training::EventType event, const QString& playerId,
    const QString& trainingSessionId, CatchMeStage stage, const QList<QPointF>& coordinates,
    double targetScore, const QList<double>& virtualScores);

// How the run's pace reads: the required mean against the event's top shot.
enum class CatchMePace { green, amber, red };
CatchMePace paceOf(const CatchMeSession& run);

// What one processed shot gives.
struct CatchMeShotResult {
    double score = 0.0;
    double total = 0.0;
    double target = 0.0;
    double needAvg = 0.0;
    int remaining = 0;
    bool gameOver = false;
    bool reached = false;
    bool isOver = false;

    // A shot that was not processed; told apart by a target of 0 and no remaining shots.
    static CatchMeShotResult failure() { return { 0, 0, 0, 0, 0, true, false, true }; }
    bool isFailure() const { return target == 0.0 && remaining == 0; }
    QString toString() const;
};

} // namespace tarvex::modes
