#pragma once

#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/challenge_session_record.h"
#include "modes/challenges/trainer_certificate.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::modes
{

enum class SoloTxTrainerOutcomeKind { shotFailed, championTotalFail, timerExpired, win, notRecorded };

using TXTrainerProgress = ChallengeProgress<TXTrainerStage>;

// Id: player, "_", the event's "EventType." text form, no suffix.
TXTrainerProgress newTrainerProgress(training::EventType event, const QString& playerId);
QString trainerProgressText(const TXTrainerProgress& progress);

// The lowest decimal score that counts as GREEN on the event at the stage.
double shotMinimumFor(training::EventType event, TXTrainerStage stage);

// What the champion stage demands besides every shot reaching its minimum.
struct ChampionCriteria {
    double minPerShot = 0.0;
    double minTotal = 0.0;
    int shotCount = 60;
    bool decimalScoring = false;

    // A criteria value as the scoring shows it: one decimal under decimal scoring, none otherwise.
    QString formatValue(double value) const;
    QString toString() const;
    bool operator==(const ChampionCriteria&) const = default;
};

// None below the champion stage.
std::optional<ChampionCriteria> championCriteriaFor(TXTrainerStage stage, training::EventType event);

// One VO Rerurav run: every shot judged GREEN or RED against the stage's minimum.
struct TXTrainerSession : ChallengeSessionRecord<TXTrainerStage> {
    int successfulShots = 0;
    int failedShots = 0;
    QList<bool> shotResults;
    QDateTime endTime;
    bool isPracticeMode = false;
    std::optional<Json> metadata;

    double decimalTotal() const;
    // The whole parts of the decimal scores, summed.
    double integerTotal() const;

    Json toMap() const;
    // Throws training::RecordError when a required column is missing or of the wrong type; damaged
    // list pieces read as 0.0 and false.
    static TXTrainerSession fromMap(const Json& row);
    QString toString() const;
    bool operator==(const TXTrainerSession&) const = default;
};

TXTrainerSession createTrainerSession(training::EventType event, const QString& playerId,
    const QString& trainingSessionId, TXTrainerStage stage);

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::SoloTxTrainerOutcomeKind> {
    static constexpr std::string_view prefix { "SoloTxTrainerOutcomeKind" };
    static constexpr std::array<std::string_view, 5> names { "shotFailed", "championTotalFail",
        "timerExpired", "win", "notRecorded" };
    static constexpr tarvex::modes::SoloTxTrainerOutcomeKind fallback
        = tarvex::modes::SoloTxTrainerOutcomeKind::notRecorded;
};
