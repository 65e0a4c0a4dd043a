/*
 * Holds the rules and the stored form of a run: minimum scores by event and stage, the champion
 * criteria, the two ways of totalling shots, and the conversion to and from a database row.
 * createTrainerSession starts a run, shots are then added to its lists, toMap turns it into a row
 * and fromMap rebuilds it. The two conversions must change together, since they share key names
 * and text formats. Reading is strict about ids, counts and dates, but replaces or drops damaged
 * stages, scores and metadata.
 */
#include "modes/challenges/spread_trainer/tx_trainer_session.h"

#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "training/record_error.h"
#include "training/record_values.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <numeric>

namespace tarvex::modes
{

namespace
{

using training::EventType;

// Throws for null, text, booleans and fractional numbers; even 1.0 is rejected, because JSON holds
// it as a floating-point value.
int trainerRequiredInteger(const Json& row, const char* key)
{
    const Json& value = training::member(row, key);
    if (!value.is_number_integer()) {
        throw training::RecordError(QStringLiteral("%1 is not an integer").arg(QLatin1String(key)));
    }
    return value.get<int>();
}

// Null and other non-text values become an empty string, so a caller that must tell null from
// empty text has to check the field itself.
QString trainerOptionalText(const Json& row, const char* key)
{
    const Json& value = training::member(row, key);
    return value.is_string() ? value.get<QString>() : QString();
}

} // namespace

// The id is built from player and event alone, so the same pair gives the same id again and each
// event has its own ladder.
TXTrainerProgress newTrainerProgress(training::EventType event, const QString& playerId)
{
    return newChallengeProgress<TXTrainerStage>(
        playerId + QStringLiteral("_EventType.") + training::valueName(event), event, playerId);
}

QString trainerProgressText(const TXTrainerProgress& progress)
{
    return progress.describe(QStringLiteral("TXTrainerProgress"),
        QStringLiteral("EventType.") + training::valueName(progress.eventType));
}

// The stage's numeric value is the index into the column, so reordering the enum would change the
// minimums. A value past the fourth entry makes at() throw.
double shotMinimumFor(training::EventType event, TXTrainerStage stage)
{
    // These values serve air pistol and both 50 m rifle events. An event without a case below
    // would silently get them too.
    std::array<double, 4> column { 7.0, 8.0, 9.0, 9.0 };
    switch (event) {
    case EventType::airPistol10m:
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        break;
    case EventType::airRifle10m:
        column = { 8.0, 9.0, 10.0, 10.0 };
        break;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
        column = { 6.0, 7.0, 8.0, 8.0 };
        break;
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        column = { 5.0, 6.0, 7.0, 7.0 };
        break;
    }
    return column.at(static_cast<std::size_t>(stage));
}

// Integer totals arrive as doubles and are shown without a fraction, so 585.0 becomes "585".
QString ChampionCriteria::formatValue(double value) const
{
    return decimalScoring ? QString::number(value, 'f', 1)
                          : QString::number(static_cast<qint64>(std::llround(value)));
}

QString ChampionCriteria::toString() const
{
    // The average is worked out over a fixed 60 shots: 585 gives 9.75 and 632 gives 10.53.
    return QStringLiteral("ChampionCriteria(minPerShot: %1, minTotal: %2, requiredAvg: %3, scoring: %4)")
        .arg(training::realText(minPerShot), training::realText(minTotal),
            QString::number(minTotal / 60.0, 'f', 2),
            decimalScoring ? QStringLiteral("decimal") : QStringLiteral("integer"));
}

// An empty answer tells callers that no total has to be reached.
std::optional<ChampionCriteria> championCriteriaFor(TXTrainerStage stage, training::EventType event)
{
    if (stage != TXTrainerStage::champion) {
        return std::nullopt;
    }
    // In each entry the first value is the per-shot minimum, the second the total, and the last
    // says whether the total uses decimals. Over 60 shots the total asks for more than GREEN shots
    // only in air pistol (585 against 60 × 9 = 540) and air rifle (632 against 600); elsewhere it
    // equals 60 times the minimum.
    switch (event) {
    case EventType::airPistol10m:
        return ChampionCriteria { 9.0, 585.0, 60, false };
    case EventType::airRifle10m:
        return ChampionCriteria { 10.0, 632.0, 60, true };
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
        return ChampionCriteria { 8.0, 480.0, 60, false };
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return ChampionCriteria { 7.0, 420.0, 60, false };
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return ChampionCriteria { 9.0, 540.0, 60, true };
    }
    return std::nullopt;
}

double TXTrainerSession::decimalTotal() const
{
    // The start value must be 0.0: with a plain 0 the sum would be an int and lose its decimals at
    // every step.
    return std::accumulate(shotScores.begin(), shotScores.end(), 0.0);
}

// Rounds down shot by shot, not at the end: 9.9 and 9.9 make 18, not 19.
double TXTrainerSession::integerTotal() const
{
    double total = 0.0;
    for (double score : shotScores) {
        total += std::floor(score);
    }
    return total;
}

Json TXTrainerSession::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["playerId"] = playerId;
    row["sessionId"] = sessionId;
    row["eventType"] = training::toStoredName(eventType);
    row["stage"] = training::valueName(stage);
    row["isSuccess"] = isSuccess ? 1 : 0;
    row["totalShots"] = totalShots;
    row["successfulShots"] = successfulShots;
    row["failedShots"] = failedShots;
    row["shotScores"] = oneDecimalList(shotScores);
    // Stored next to the scores, so loading a run restores each verdict without judging the shot
    // again.
    row["shotResults"] = trueFalseList(shotResults);
    row["startTime"] = training::isoText(startTime);
    row["endTime"] = training::isoText(endTime);
    row["duration"] = training::wholeSeconds(duration);
    row["isPracticeMode"] = isPracticeMode ? 1 : 0;
    row["failureReason"] = failureReason ? Json(*failureReason) : Json();
    // Missing, empty or non-object metadata is stored as an empty object, which fromMap reads back
    // as no metadata.
    row["metadata"]
        = metadata && metadata->is_object() && !metadata->empty() ? metadata->dump() : std::string("{}");
    return row;
}

TXTrainerSession TXTrainerSession::fromMap(const Json& row)
{
    TXTrainerSession run;
    run.id = training::requiredText(row, "id");
    run.playerId = training::requiredText(row, "playerId");
    run.sessionId = training::requiredText(row, "sessionId");
    run.eventType = training::fromStoredName<training::EventType>(trainerOptionalText(row, "eventType"));
    // An unknown stage name loads as beginner and does not reject the row.
    run.stage = training::tryFromValueName<TXTrainerStage>(trainerOptionalText(row, "stage"))
                    .value_or(TXTrainerStage::beginner);
    run.isSuccess = trainerRequiredInteger(row, "isSuccess") == 1;
    run.totalShots = trainerRequiredInteger(row, "totalShots");
    run.successfulShots = trainerRequiredInteger(row, "successfulShots");
    run.failedShots = trainerRequiredInteger(row, "failedShots");
    run.isPracticeMode = training::isIntegerOne(training::member(row, "isPracticeMode"));
    const QString scores = trainerOptionalText(row, "shotScores");
    // Splitting an empty text still yields one piece, which would give a run without shots a score
    // of 0.0.
    if (!scores.isEmpty()) {
        for (const QString& piece : scores.split(QLatin1Char(','))) {
            bool ok = false;
            const double value = piece.trimmed().toDouble(&ok);
            // An unreadable piece becomes 0.0 and is not skipped, so scores stay aligned with
            // shotResults: "9.5,x,10.1" loads as 9.5, 0.0, 10.1.
            run.shotScores.append(ok && std::isfinite(value) ? value : 0.0);
        }
    }
    const QString results = trainerOptionalText(row, "shotResults");
    if (!results.isEmpty()) {
        for (const QString& piece : results.split(QLatin1Char(','))) {
            // Case and surrounding spaces are ignored; anything other than "true" counts as RED.
            run.shotResults.append(piece.trimmed().toLower() == QLatin1String("true"));
        }
    }
    const std::optional<QDateTime> start
        = training::parseIsoDateTime(training::requiredText(row, "startTime"));
    if (!start) {
        throw training::RecordError(QStringLiteral("startTime is not a date"));
    }
    run.startTime = *start;
    const Json& end = training::member(row, "endTime");
    // Null means no end was stored, and the start time stands in, as in a new run. Text that is
    // present but not a date throws.
    if (end.is_null()) {
        run.endTime = run.startTime;
    } else {
        const std::optional<QDateTime> parsed
            = training::parseIsoDateTime(training::requiredText(row, "endTime"));
        if (!parsed) {
            throw training::RecordError(QStringLiteral("endTime is not a date"));
        }
        run.endTime = *parsed;
    }
    run.duration = std::chrono::seconds(trainerRequiredInteger(row, "duration"));
    const QString reason = trainerOptionalText(row, "failureReason");
    // Checked on the raw field, because the helper returns empty text for null as well; a null
    // reason must stay unset.
    if (training::member(row, "failureReason").is_string()) {
        run.failureReason = reason;
    }
    const QString metadata = trainerOptionalText(row, "metadata");
    if (!metadata.isEmpty()) {
        // With exceptions switched off, broken text yields a discarded value that is not an
        // object, so bad metadata is dropped and the run still loads.
        const Json decoded = Json::parse(metadata.toStdString(), nullptr, false);
        if (decoded.is_object() && !decoded.empty()) {
            run.metadata = decoded;
        }
    }
    return run;
}

QString TXTrainerSession::toString() const
{
    return QStringLiteral(
        "TXTrainerSession(id: %1, stage: %2, isSuccess: %3, totalShots: %4, successfulShots: %5)")
        .arg(id, training::toStoredName(stage), isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(totalShots)
        .arg(successfulShots);
}

TXTrainerSession createTrainerSession(training::EventType event, const QString& playerId,
    const QString& trainingSessionId, TXTrainerStage stage)
{
    TXTrainerSession run;
    run.begin(event, playerId, trainingSessionId, stage, QStringLiteral("_tx_trainer"));
    // Set after begin so that it copies the run's start time; toMap writes endTime for unfinished
    // runs too.
    run.endTime = run.startTime;
    return run;
}

} // namespace tarvex::modes
