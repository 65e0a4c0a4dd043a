#pragma once

#include "modes/historical/historical_records.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::mode_records
{

using SeriesShots = QList<QList<training::Shot>>;

// One finished Vidovu Rizod: the two totals, the verdict flags (both may be set: a win by less than
// 0.01 is also a tie), the series of both sides and what the host added about the shooter.
struct ShadowMatchResult {
    bool userWon = false;
    bool isTied = false;
    double userTotal = 0.0;
    double opponentTotal = 0.0;
    historical::HistoricalAthleteEntry opponent;
    QList<double> userSeries;
    QList<double> opponentSeries;
    double closestMargin = 0.0;
    int closestMarginShot = 0;
    int totalShots = 0;
    bool isIntegerScoring = false;
    QString userName = QStringLiteral("YOU");
    QString userNation;
    int userInnerTens = 0;
    QString eventName;
    training::EventType eventType = training::EventType::airPistol10m;
    std::optional<SeriesShots> userShotsBySeries;
    std::optional<SeriesShots> opponentShotsBySeries;

    // The absolute difference of the totals.
    double margin() const;
    // No decimals with integer scoring, one otherwise; halves away from zero.
    QString formatScore(double value) const;
    // The opponent's series as shot: with decimal scoring, each series the sum of the opponent's
    // recorded shots in it when the entry holds them, else the entry's whole-number series total.
    QList<double> opponentSeriesTotals() const;
    // "WIN", "TIE" or "LOSS": the win is tested first.
    QString outcomeWord() const;

    bool operator==(const ShadowMatchResult&) const = default;
};

// The stored detail map, keys in their fixed order.
Json shadowMatchDetailMap(const ShadowMatchResult& result);
// Strict: a missing required key or a wrong type throws std::runtime_error.
ShadowMatchResult shadowMatchResultFromDetail(const Json& map);

} // namespace tarvex::mode_records
