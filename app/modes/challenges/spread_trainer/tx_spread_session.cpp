/*
 * Creates the ladder record and the run record of the spread challenge and turns both into text or
 * a database row. A run gets its threshold from the table at creation and carries it from then on,
 * so toMap writes the value held by the run and does no new lookup. The two list helpers flatten
 * the per-series and per-shot lists into single text columns for that row.
 */
#include "modes/challenges/spread_trainer/tx_spread_session.h"

#include "training/record_values.h"

#include <QStringList>

#include <array>

namespace tarvex::modes
{

TXSpreadProgress newSpreadProgress(training::EventType event, const QString& playerId)
{
    // The id joins player and event, so one player has a separate ladder for each event: player
    // "p7" gives "p7_", the event's stored name, then "_spread".
    return newChallengeProgress<TXSpreadStage>(
        playerId + QLatin1Char('_') + training::toStoredName(event) + QStringLiteral("_spread"), event,
        playerId);
}

QString spreadProgressText(const TXSpreadProgress& progress)
{
    return progress.describe(QStringLiteral("TXSpreadProgress"), training::toStoredName(progress.eventType));
}

double spreadThresholdTable(training::EventType event, TXSpreadStage stage)
{
    // The columns follow the order of TXSpreadStage, so reordering the enum would shift the
    // limits. Amateur is index 1: 10.0 on air rifle, 45.0 on any other event.
    static constexpr std::array<double, 4> rifle { 15.0, 10.0, 3.5, 2.2 };
    static constexpr std::array<double, 4> pistol { 60.0, 45.0, 30.0, 20.0 };
    const auto index = static_cast<std::size_t>(stage);
    // at() throws std::out_of_range for a stage value outside the four columns.
    return event == training::EventType::airRifle10m ? rifle.at(index) : pistol.at(index);
}

QString oneDecimalList(const QList<double>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (double value : values) {
        // Rounds to one decimal, so 12.34 is stored as "12.3". The decimal sign is a point in
        // every locale, which keeps the joining comma unambiguous.
        texts.append(QString::number(value, 'f', 1));
    }
    return texts.join(QLatin1Char(','));
}

QString trueFalseList(const QList<bool>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (bool value : values) {
        texts.append(value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return texts.join(QLatin1Char(','));
}

Json TXSpreadSession::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["sessionId"] = sessionId;
    row["playerId"] = playerId;
    row["eventType"] = training::toStoredName(eventType);
    row["stage"] = training::valueName(stage);
    row["isSuccess"] = isSuccess ? 1 : 0;
    row["totalShots"] = totalShots;
    row["seriesPassed"] = seriesPassed;
    row["seriesFailed"] = seriesFailed;
    row["seriesSpreads"] = oneDecimalList(seriesSpreads);
    row["seriesResults"] = trueFalseList(seriesResults);
    row["shotScores"] = oneDecimalList(shotScores);
    row["spreadThreshold"] = spreadThreshold;
    row["startTime"] = training::isoText(startTime);
    row["endTime"] = training::isoJson(endTime);
    row["duration"] = training::wholeSeconds(duration);
    // An unset value is written as null, which keeps "no failed series" apart from a failure in
    // series 0.
    row["failedSeriesIndex"] = failedSeriesIndex ? Json(*failedSeriesIndex) : Json();
    row["failedAtShot"] = failedAtShot ? Json(*failedAtShot) : Json();
    row["failureReason"] = failureReason ? Json(*failureReason) : Json();
    row["metadata"] = "{}";
    return row;
}

QString TXSpreadSession::toString() const
{
    return QStringLiteral(
        "TXSpreadSession(id: %1, stage: %2, isSuccess: %3, totalShots: %4, seriesPassed: %5, "
        "seriesFailed: %6)")
        .arg(id, training::toStoredName(stage), isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(totalShots)
        .arg(seriesPassed)
        .arg(seriesFailed);
}

TXSpreadSession createSpreadSession(
    training::EventType event, const QString& playerId, const QString& trainingSessionId, TXSpreadStage stage)
{
    TXSpreadSession run;
    run.begin(event, playerId, trainingSessionId, stage, QStringLiteral("_tx_spread"));
    run.spreadThreshold = spreadThresholdTable(event, stage);
    return run;
}

} // namespace tarvex::modes
