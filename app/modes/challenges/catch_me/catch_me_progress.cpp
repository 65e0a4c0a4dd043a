#include "modes/challenges/catch_me/catch_me_progress.h"

#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::modes
{

namespace
{

int requiredCount(const Json& row, const char* key)
{
    const Json& value = training::member(row, key);
    if (!value.is_number_integer()) {
        throw training::RecordError(QStringLiteral("%1 is not an integer").arg(QLatin1String(key)));
    }
    return value.get<int>();
}

QDateTime requiredDate(const Json& row, const char* key)
{
    const std::optional<QDateTime> date = training::parseIsoDateTime(training::requiredText(row, key));
    if (!date) {
        throw training::RecordError(QStringLiteral("%1 is not a date").arg(QLatin1String(key)));
    }
    return *date;
}

} // namespace

Json CatchMeProgress::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["playerId"] = playerId;
    row["eventType"] = training::toStoredName(eventType);
    row["currentStage"] = training::valueName(currentStage);
    row["currentStreak"] = currentStreak;
    row["totalSessions"] = totalSessions;
    row["totalWins"] = totalWins;
    row["totalLosses"] = totalLosses;
    row["lastPlayed"] = training::isoText(lastPlayed);
    row["createdAt"] = training::isoText(createdAt);
    row["updatedAt"] = training::isoText(updatedAt);
    row["stageWins"] = stageCountMapToJson(stageWins);
    row["stageUnlockDates"] = stageDateMapToJson(stageUnlockDates);
    row["bestStreakPerStage"] = stageCountMapToJson(bestStreakPerStage);
    row["bestStreakDates"] = stageDateMapToJson(bestStreakDates);
    return row;
}

CatchMeProgress CatchMeProgress::fromMap(const Json& row)
{
    CatchMeProgress progress;
    progress.id = training::requiredText(row, "id");
    progress.playerId = training::requiredText(row, "playerId");
    progress.eventType = training::fromStoredName<training::EventType>(
        training::textOf(training::member(row, "eventType")));
    progress.currentStage = training::tryFromValueName<CatchMeStage>(
        training::textOf(training::member(row, "currentStage")))
                                .value_or(CatchMeStage::beginner);
    progress.currentStreak = requiredCount(row, "currentStreak");
    progress.totalSessions = requiredCount(row, "totalSessions");
    progress.totalWins = requiredCount(row, "totalWins");
    progress.totalLosses = requiredCount(row, "totalLosses");
    progress.lastPlayed = requiredDate(row, "lastPlayed");
    progress.createdAt = requiredDate(row, "createdAt");
    progress.updatedAt = requiredDate(row, "updatedAt");
    progress.stageWins = parseStageCountMap(training::member(row, "stageWins"));
    progress.stageUnlockDates = parseStageDateMap(training::member(row, "stageUnlockDates"), true);
    progress.bestStreakPerStage = parseStageCountMap(training::member(row, "bestStreakPerStage"));
    progress.bestStreakDates = parseStageDateMap(training::member(row, "bestStreakDates"), false);
    return progress;
}

QString CatchMeProgress::toString() const
{
    return QStringLiteral("CatchMeProgress(id: %1, stage: %2, streak: %3, wins: %4/%5)")
        .arg(id, training::toStoredName(currentStage))
        .arg(currentStreak)
        .arg(totalWins)
        .arg(totalSessions);
}

CatchMeProgress newCatchMeProgress(training::EventType event, const QString& playerId)
{
    const QDateTime now = QDateTime::currentDateTime();
    CatchMeProgress progress;
    progress.id = playerId + QLatin1Char('_') + training::toStoredName(event) + QStringLiteral("_catchme");
    progress.playerId = playerId;
    progress.eventType = event;
    progress.lastPlayed = now;
    progress.createdAt = now;
    progress.updatedAt = now;
    progress.stageUnlockDates[0] = now;
    return progress;
}

} // namespace tarvex::modes
