#pragma once

#include <QString>

namespace tarvex::shadow
{

class ShadowFinals;
class ShadowMatch;

// What a race gap bar shows of a running race: both totals, the status and the share of half the
// track the bar fills from the centre towards the leader.
struct RaceGap {
    enum class Status { level, ahead, behind };

    double userTotal = 0.0;
    double opponentTotal = 0.0;
    int decimals = 1;
    Status status = Status::level;
    double fill = 0.0;

    QString userText() const;
    QString opponentText() const;
    // "= TIED", "▲ 2 ahead", "▼ 7.5 behind".
    QString statusText() const;
};

// Rizuro Vorize: level below 0.05, one decimal, full at 5 points.
RaceGap shadowFinalsGap(const ShadowFinals& race);
// Vidovu Rizod: level only at exactly 0, whole numbers for the air pistol, full at 20 points.
RaceGap shadowMatchGap(const ShadowMatch& race);
RaceGap shadowMatchGap(double userTotal, double opponentTotal, bool integerScoring);
RaceGap shadowFinalsGap(double userTotal, double opponentTotal);

// The value with the decimals, halves away from zero.
QString roundedText(double value, int decimals);

} // namespace tarvex::shadow
