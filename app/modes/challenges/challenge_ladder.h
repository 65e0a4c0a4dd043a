#pragma once

#include "modes/challenges/stage_maps.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/record_values.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The stage ladder that the stage challenges share: a per-player, per-event progress record over
// four stages, its row form, and the rule that moves it after a run.
namespace tarvex::modes
{

// Where a challenge service's lines go: the developer log on the desktop, the tagged debug print on
// a lane; a lane instance publishes a new ladder only after it was read back.
enum class ChallengeServiceKind { desktop, lane };

// How the end of a run went: the run's own result, or an end that could not be written and
// verified, which is never shown as a result.
enum class ChallengeCompletion { success, failure, notRecorded };

void challengeLog(ChallengeServiceKind kind, const char* tag, const QString& line);

QString challengeStageLabelAt(std::size_t position);
int challengeRequiredWinsAt(std::size_t position);

template <typename Stage> QString challengeStageLabel(Stage stage)
{
    return challengeStageLabelAt(static_cast<std::size_t>(stage));
}

// Consecutive wins that complete the stage: 1, 3, 5, 10.
template <typename Stage> int challengeRequiredWins(Stage stage)
{
    return challengeRequiredWinsAt(static_cast<std::size_t>(stage));
}

template <typename Stage> std::optional<Stage> challengeNextStage(Stage stage)
{
    const auto position = static_cast<std::size_t>(stage);
    if (position + 1 >= 4) {
        return std::nullopt;
    }
    return static_cast<Stage>(position + 1);
}

// A stage from its bare name, letter case ignored when asked.
template <typename Stage>
std::optional<Stage> challengeStageNamed(const QString& name, bool ignoreCase = false)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const auto stage = static_cast<Stage>(i);
        if (QString::compare(
                training::valueName(stage), name, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive)
            == 0) {
            return stage;
        }
    }
    return std::nullopt;
}

namespace ladder_detail
{
int requiredCount(const Json& row, const char* key);
QDateTime requiredDate(const Json& row, const char* key);
QString winPercentageText(int wins, int sessions);
} // namespace ladder_detail

template <typename Stage> struct ChallengeProgress {
    QString id;
    QString playerId;
    training::EventType eventType = training::EventType::airPistol10m;
    Stage currentStage = Stage::beginner;
    int currentStreak = 0;
    int totalSessions = 0;
    int totalWins = 0;
    int totalLosses = 0;
    QDateTime lastPlayed;
    QDateTime createdAt;
    QDateTime updatedAt;
    StageCounts stageWins {};
    StageDates stageUnlockDates {};
    StageCounts bestStreakPerStage {};
    StageDates bestStreakDates {};

    int stageWinsFor(Stage stage) const { return stageWins.at(static_cast<std::size_t>(stage)); }
    int bestStreakFor(Stage stage) const { return bestStreakPerStage.at(static_cast<std::size_t>(stage)); }
    bool isStageUnlocked(Stage stage) const
    {
        return stageUnlockDates.at(static_cast<std::size_t>(stage)).has_value();
    }

    Json toMap() const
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
        row["stageWins"] = stageCountMapToJson(stageWins);
        row["stageUnlockDates"] = stageDateMapToJson(stageUnlockDates);
        row["lastPlayed"] = training::isoText(lastPlayed);
        row["createdAt"] = training::isoText(createdAt);
        row["updatedAt"] = training::isoText(updatedAt);
        row["bestStreakPerStage"] = stageCountMapToJson(bestStreakPerStage);
        row["bestStreakDates"] = stageDateMapToJson(bestStreakDates);
        return row;
    }

    // Throws training::RecordError when a text, counter or date column is unreadable; the four maps
    // and the two names read tolerantly.
    static ChallengeProgress fromMap(const Json& row)
    {
        ChallengeProgress progress;
        progress.id = training::requiredText(row, "id");
        progress.playerId = training::requiredText(row, "playerId");
        progress.eventType = training::fromStoredName<training::EventType>(
            training::textOf(training::member(row, "eventType")));
        progress.currentStage
            = training::tryFromValueName<Stage>(training::textOf(training::member(row, "currentStage")))
                  .value_or(Stage::beginner);
        progress.currentStreak = ladder_detail::requiredCount(row, "currentStreak");
        progress.totalSessions = ladder_detail::requiredCount(row, "totalSessions");
        progress.totalWins = ladder_detail::requiredCount(row, "totalWins");
        progress.totalLosses = ladder_detail::requiredCount(row, "totalLosses");
        progress.lastPlayed = ladder_detail::requiredDate(row, "lastPlayed");
        progress.createdAt = ladder_detail::requiredDate(row, "createdAt");
        progress.updatedAt = ladder_detail::requiredDate(row, "updatedAt");
        progress.stageWins = parseStageCountMap(training::member(row, "stageWins"));
        progress.stageUnlockDates = parseStageDateMap(training::member(row, "stageUnlockDates"), true);
        progress.bestStreakPerStage = parseStageCountMap(training::member(row, "bestStreakPerStage"));
        progress.bestStreakDates = parseStageDateMap(training::member(row, "bestStreakDates"), false);
        return progress;
    }

    // "<Name>(id: …, playerId: …, eventType: …, currentStage: …, currentStreak: n, totalSessions: n,
    // winPercentage: 37.5%)".
    QString describe(const QString& name, const QString& eventText) const
    {
        return QStringLiteral("%1(id: %2, playerId: %3, eventType: %4, currentStage: %5, currentStreak: %6, "
                              "totalSessions: %7, winPercentage: %8%)")
            .arg(name, id, playerId, eventText, training::toStoredName(currentStage))
            .arg(currentStreak)
            .arg(totalSessions)
            .arg(ladder_detail::winPercentageText(totalWins, totalSessions));
    }

    bool operator==(const ChallengeProgress&) const = default;
};

// A new ladder at beginner, every count 0, beginner unlocked now.
template <typename Stage>
ChallengeProgress<Stage> newChallengeProgress(
    const QString& id, training::EventType event, const QString& playerId)
{
    const QDateTime now = QDateTime::currentDateTime();
    ChallengeProgress<Stage> progress;
    progress.id = id;
    progress.playerId = playerId;
    progress.eventType = event;
    progress.lastPlayed = now;
    progress.createdAt = now;
    progress.updatedAt = now;
    progress.stageUnlockDates[0] = now;
    return progress;
}

// What the end of one run did to a ladder.
template <typename Stage> struct LadderMove {
    ChallengeProgress<Stage> next;
    int streak = 0;
    // The stage's best before, when this run beat it.
    std::optional<int> beatBest;
    std::optional<Stage> advancedTo;
};

// A win adds to the stage's wins and the streak, and advances the player when the streak reaches
// the stage's requirement at the current stage; a loss resets the streak. Both count a session and
// refresh the last-played time.
template <typename Stage>
LadderMove<Stage> moveLadder(
    const ChallengeProgress<Stage>& before, Stage stage, bool isSuccess, const QDateTime& now)
{
    LadderMove<Stage> move;
    move.next = before;
    ChallengeProgress<Stage>& next = move.next;
    next.totalSessions += 1;
    next.lastPlayed = now;
    next.updatedAt = now;
    if (!isSuccess) {
        next.currentStreak = 0;
        next.totalLosses += 1;
        return move;
    }
    const auto index = static_cast<std::size_t>(stage);
    move.streak = before.currentStreak + 1;
    next.stageWins[index] += 1;
    next.totalWins += 1;
    if (before.bestStreakFor(stage) < move.streak) {
        move.beatBest = before.bestStreakFor(stage);
        next.bestStreakPerStage[index] = move.streak;
        next.bestStreakDates[index] = now;
    }
    const std::optional<Stage> following = challengeNextStage(stage);
    if (move.streak >= challengeRequiredWins(stage) && stage == before.currentStage && following) {
        next.stageUnlockDates[static_cast<std::size_t>(*following)] = now;
        next.currentStage = *following;
        next.currentStreak = 0;
        move.advancedTo = following;
    } else {
        next.currentStreak = move.streak;
    }
    return move;
}

// The read-back check's items ("streak: saved=2, expected=3"); empty when the row holds what was
// written.
template <typename Stage>
QStringList ladderDifferences(const ChallengeProgress<Stage>& saved, const ChallengeProgress<Stage>& expected)
{
    QStringList differences;
    const auto compare = [&differences](const char* name, const QString& stored, const QString& wanted) {
        if (stored != wanted) {
            differences.append(
                QStringLiteral("%1: saved=%2, expected=%3").arg(QLatin1String(name), stored, wanted));
        }
    };
    compare("stage", training::valueName(saved.currentStage), training::valueName(expected.currentStage));
    compare("streak", QString::number(saved.currentStreak), QString::number(expected.currentStreak));
    compare("totalWins", QString::number(saved.totalWins), QString::number(expected.totalWins));
    compare("totalLosses", QString::number(saved.totalLosses), QString::number(expected.totalLosses));
    return differences;
}

// "2.2" for a value that is not whole, "45" for one that is: thresholds shown to the shooter keep
// the decimal that the rule uses.
QString challengeMeasureText(double value);

} // namespace tarvex::modes
