#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/stage_maps.h"
#include "platform/json.h"
#include "training/event_type.h"

#include <QDateTime>
#include <QString>

namespace tarvex::modes
{

// A player's Zirav Ov ladder on one event.
struct CatchMeProgress {
    QString id;
    QString playerId;
    training::EventType eventType = training::EventType::airPistol10m;
    CatchMeStage currentStage = CatchMeStage::beginner;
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

    int stageWinsFor(CatchMeStage stage) const { return stageWins.at(static_cast<std::size_t>(stage)); }
    int bestStreakFor(CatchMeStage stage) const
    {
        return bestStreakPerStage.at(static_cast<std::size_t>(stage));
    }
    bool isStageUnlocked(CatchMeStage stage) const
    {
        return stageUnlockDates.at(static_cast<std::size_t>(stage)).has_value();
    }

    Json toMap() const;
    // Throws training::RecordError when a text, counter or date column is unreadable; the four maps
    // and the two names read tolerantly.
    static CatchMeProgress fromMap(const Json& row);
    QString toString() const;

    bool operator==(const CatchMeProgress&) const = default;
};

CatchMeProgress newCatchMeProgress(training::EventType event, const QString& playerId);

} // namespace tarvex::modes
