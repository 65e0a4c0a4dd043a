#pragma once

#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/challenge_session_record.h"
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

enum class TXSpreadStage { beginner, amateur, pro, champion };
enum class SoloTxSpreadOutcomeKind { spreadExceeded, timerExpired, win, notRecorded };

using TXSpreadProgress = ChallengeProgress<TXSpreadStage>;

// Id: player, "_", event name, "_spread".
TXSpreadProgress newSpreadProgress(training::EventType event, const QString& playerId);
QString spreadProgressText(const TXSpreadProgress& progress);

// The widest group, in millimetres, a stage allows on the event: the rifle column for 10 m air
// rifle, the pistol column for every other event.
double spreadThresholdTable(training::EventType event, TXSpreadStage stage);

// One DI Vedevu run of 60 shots in six series of ten.
struct TXSpreadSession : ChallengeSessionRecord<TXSpreadStage> {
    static constexpr int kShotsPerSeries = 10;

    int seriesPassed = 0;
    int seriesFailed = 0;
    QList<double> seriesSpreads;
    QList<bool> seriesResults;
    double spreadThreshold = 0.0;
    std::optional<QDateTime> endTime;
    std::optional<int> failedSeriesIndex;
    std::optional<int> failedAtShot;

    // The twenty columns of tx_spread_sessions, in order.
    Json toMap() const;
    QString toString() const;
    bool operator==(const TXSpreadSession&) const = default;
};

// A new run of the training session at the stage, its threshold fixed from the table.
TXSpreadSession createSpreadSession(training::EventType event, const QString& playerId,
    const QString& trainingSessionId, TXSpreadStage stage);

// Each value with one decimal, joined by "," ("12.3,9.0"); empty text for no values.
QString oneDecimalList(const QList<double>& values);
QString trueFalseList(const QList<bool>& values);

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::TXSpreadStage> {
    static constexpr std::string_view prefix { "TXSpreadStage" };
    static constexpr std::array<std::string_view, 4> names { "beginner", "amateur", "pro", "champion" };
    static constexpr tarvex::modes::TXSpreadStage fallback = tarvex::modes::TXSpreadStage::beginner;
};

template <> struct tarvex::training::StoredNames<tarvex::modes::SoloTxSpreadOutcomeKind> {
    static constexpr std::string_view prefix { "SoloTxSpreadOutcomeKind" };
    static constexpr std::array<std::string_view, 4> names { "spreadExceeded", "timerExpired", "win",
        "notRecorded" };
    static constexpr tarvex::modes::SoloTxSpreadOutcomeKind fallback
        = tarvex::modes::SoloTxSpreadOutcomeKind::notRecorded;
};
