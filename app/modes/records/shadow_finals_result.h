#pragma once

#include "modes/historical/historical_records.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QString>

// The finished results the mode pages hand to the result documents; below both, so that the
// documents never link the modes.
namespace tarvex::mode_records
{

// The nine stages of the 24-shot final: two series of five, then seven pairs.
inline constexpr int kShadowStageSizes[] = { 5, 5, 2, 2, 2, 2, 2, 2, 2 };
inline constexpr int kShadowStageCount = 9;
inline constexpr int kShadowFinalShots = 24;

// The 0-based stage of a 1-based shot number; -1 outside 1..24.
int stageIndexOfShot(int shotNumber);
// The 1-based position of the shot in its stage; 0 outside 1..24.
int shotInStage(int shotNumber);
// "Series 1", "Series 2", "Elim S3".."Elim S7", "Bronze S8", "Gold S9".
QString stageLabel(int stageIndex);

struct ShadowFinalsStageResult {
    int stageIndex = 0;
    int shotCount = 0;
    double userScore = 0.0;
    double opponentScore = 0.0;

    bool operator==(const ShadowFinalsStageResult&) const = default;
};

// {"stageIndex", "shotCount", "userScore", "opponentScore"} in this order.
Json shadowStageResultToMap(const ShadowFinalsStageResult& stage);
// The stored JSON text of the nine stages.
QString shadowStageResultsJson(const QList<ShadowFinalsStageResult>& stages);
// The stages of a stored JSON text; none when it does not parse as a list of stage maps.
std::optional<QList<ShadowFinalsStageResult>> shadowStageResultsFromJson(const QString& text);

struct ShadowFinalsResult {
    bool isWin = false;
    bool isTied = false;
    double userTotal = 0.0;
    double opponentTotal = 0.0;
    double margin = 0.0;
    double closestMargin = 0.0;
    int closestMarginShot = 0;
    historical::HistoricalAthleteEntry opponent;
    QString tier;
    training::EventType event = training::EventType::airPistol10m;
    QString title;
    QString userName;
    QString userNation;
    QList<ShadowFinalsStageResult> stageResults;
    QList<QList<training::Shot>> userStageShots;
    QList<QList<training::Shot>> opponentStageShots;

    // "WIN", "TIE" or "LOSS".
    QString outcomeWord() const;
    // The whole result, shots included, as a published mode result carries it; reads back equal
    // but for the shots' clock times.
    Json toJson() const;
    // None when the map is no such result.
    static std::optional<ShadowFinalsResult> fromJson(const Json& map);
};

} // namespace tarvex::mode_records
