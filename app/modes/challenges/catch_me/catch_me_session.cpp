/*
 * Does the arithmetic of a single run, rates its pace and turns it into a database row or log
 * text. Totals are recomputed from the score lists and the shot counter when asked for, so
 * changing those is enough to keep them current. The ghost's shots are taken to be the first ones
 * of the run, and the split between ghost and player points rests on that order.
 */
#include "modes/challenges/catch_me/catch_me_session.h"

#include "training/record_values.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarvex::modes
{

namespace
{

QString joinedScores(const QList<double>& scores)
{
    QStringList texts;
    texts.reserve(scores.size());
    for (double score : scores) {
        texts.append(training::realText(score));
    }
    return texts.join(QLatin1Char(','));
}

QString catchMeBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

double CatchMeSession::shooterTotal() const
{
    return std::accumulate(shotScores.begin(), shotScores.end(), 0.0);
}

// As the ghost shoots first, the shot counter also tells how far it got: with 10 ghost shots, a
// counter of 4 gives 4 and a counter of 25 gives 10.
int CatchMeSession::playedVirtualCount() const
{
    return std::clamp(totalShots, 0, virtualShotCount);
}

double CatchMeSession::virtualTotal() const
{
    // Also limited by the list itself, so a virtualShotCount larger than the number of stored
    // scores cannot read past the end.
    const int played = std::min<int>(playedVirtualCount(), static_cast<int>(virtualShotScores.size()));
    return std::accumulate(virtualShotScores.begin(), virtualShotScores.begin() + played, 0.0);
}

// Includes ghost shots not yet played, unlike virtualTotal().
double CatchMeSession::allVirtualTotal() const
{
    return std::accumulate(virtualShotScores.begin(), virtualShotScores.end(), 0.0);
}

// Spreads the missing points over the shots left: 600 - 570 with 3 left gives 10.0. It is zero
// with no shots left or no deficit, and it is not capped at the best possible score.
double CatchMeSession::requiredAverage() const
{
    const int left = shotsLeft();
    if (left <= 0) {
        return 0.0;
    }
    const double deficit = targetScore - currentTotal();
    return deficit > 0.0 ? deficit / left : 0.0;
}

double CatchMeSession::shooterAverage() const
{
    return shooterShots > 0 ? shooterTotal() / shooterShots : 0.0;
}

double CatchMeSession::progressFraction() const
{
    // Guards the division; a run without a positive target shows no progress.
    if (targetScore <= 0.0) {
        return 0.0;
    }
    return std::clamp(currentTotal() / targetScore, 0.0, 1.0);
}

// A reached target is tested first and wins over game over. Otherwise the needed average is
// compared with the best score of the event.
CatchMePace paceOf(const CatchMeSession& run)
{
    if (run.isTargetReached) {
        return CatchMePace::green;
    }
    if (run.isGameOver) {
        return CatchMePace::red;
    }
    const double top = run.eventType == training::EventType::airRifle10m ? 10.9 : 10.0;
    const double need = run.requiredAverage();
    // The limits are 9.265 and 10.355 for rifle, 8.5 and 9.5 for pistol. A value exactly on a
    // limit gets the better colour.
    if (need <= 0.85 * top) {
        return CatchMePace::green;
    }
    return need <= 0.95 * top ? CatchMePace::amber : CatchMePace::red;
}

QString CatchMeSession::formatScore(double value) const
{
    if (eventType == training::EventType::airRifle10m) {
        return QString::number(value, 'f', 1);
    }
    // Drops the fraction without rounding, so 571.9 is shown as 571.
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

Json CatchMeSession::toMap() const
{
    // The points are packed into one JSON text so that they fit a single column; the scores are
    // stored as comma-separated text.
    Json coordinates = Json::array();
    for (const QPointF& point : virtualShotCoordinates) {
        coordinates.push_back(Json { { "x", point.x() }, { "y", point.y() } });
    }
    Json row = Json::object();
    row["id"] = id;
    row["playerId"] = playerId;
    row["sessionId"] = sessionId;
    row["eventType"] = training::toStoredName(eventType);
    row["stage"] = training::valueName(stage);
    row["isSuccess"] = isSuccess ? 1 : 0;
    row["totalShots"] = totalShots;
    row["shooterShots"] = shooterShots;
    row["virtualShotCount"] = virtualShotCount;
    row["targetScore"] = targetScore;
    // A derived value, stored as it stands at the moment of saving.
    row["currentTotal"] = currentTotal();
    row["shotScores"] = joinedScores(shotScores);
    row["virtualShotScores"] = joinedScores(virtualShotScores);
    row["virtualShotCoordinates"] = QString::fromStdString(coordinates.dump());
    row["isGameOver"] = isGameOver ? 1 : 0;
    row["isTargetReached"] = isTargetReached ? 1 : 0;
    row["startTime"] = training::isoText(startTime);
    row["endTime"] = training::isoJson(endTime);
    row["duration"] = training::wholeSeconds(duration);
    row["failureReason"] = failureReason ? Json(*failureReason) : Json(nullptr);
    row["metadata"] = "{}";
    return row;
}

QString CatchMeSession::toString() const
{
    return QStringLiteral("CatchMeSession(stage: %1, total: %2/%3, shots: %4/60, success: %5)")
        .arg(stageDisplayName(stage), formatScore(currentTotal()), formatScore(targetScore))
        .arg(totalShots)
        .arg(catchMeBoolText(isSuccess));
}

// Only builds the run in memory; the caller stores it. The ghost count is taken from the scores,
// so the coordinates should have the same length and order.
CatchMeSession createCatchMeSession(training::EventType event, const QString& playerId,
    const QString& trainingSessionId, CatchMeStage stage, const QList<QPointF>& coordinates,
    double targetScore, const QList<double>& virtualScores)
{
    CatchMeSession run;
    run.begin(event, playerId, trainingSessionId, stage, QStringLiteral("_catch_me"));
    run.virtualShotCount = static_cast<int>(virtualScores.size());
    run.targetScore = targetScore;
    run.virtualShotScores = virtualScores;
    run.virtualShotCoordinates = coordinates;
    return run;
}

QString CatchMeShotResult::toString() const
{
    return QStringLiteral(
        "CatchMeShotResult(score: %1, total: %2/%3, remaining: %4, needAvg: %5, gameOver: %6, reached: %7)")
        .arg(score)
        .arg(total)
        .arg(target)
        .arg(remaining)
        .arg(QString::number(needAvg, 'f', 2), catchMeBoolText(gameOver), catchMeBoolText(reached));
}

} // namespace tarvex::modes
