#pragma once

#include "competition/finals/finals_enums.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvex::finals
{

// The value the finals engine works on. Plain data: the engine builds a new value for every change.

struct FinalsLaneShot {
    double s = 0.0;
    // Millimetres from the centre; 0.0 for a DNF filler.
    double x = 0.0;
    double y = 0.0;
    // A DNF filler of score 0.0.
    bool d = false;

    bool operator==(const FinalsLaneShot&) const = default;
};

struct FinalsLaneState {
    int lane = 0;
    QString name;
    int startRank = 0;
    double cumulative = 0.0;
    // Counting shots in firing order, DNF fillers included.
    QList<FinalsLaneShot> shots;
    bool eliminated = false;
    std::optional<int> finalRank;

    bool operator==(const FinalsLaneState&) const = default;
};

struct ShootOffShot {
    double s = 0.0;
    // None for the 0.0 given to a lane that did not fire in time.
    std::optional<double> x;
    std::optional<double> y;

    bool operator==(const ShootOffShot&) const = default;
};

struct ShootOffState {
    QList<int> tiedLanes;
    // The current round's shots by lane, in the order they were recorded (gold goes to the first).
    QList<std::pair<int, ShootOffShot>> shots;
    int round = 1;

    const ShootOffShot* shotOf(int lane) const;
    bool operator==(const ShootOffState& other) const;
};

struct FinalsEngineState {
    FinalsStage stage = FinalsStage::setup;
    std::optional<FinalsStage> pausedFrom;
    bool isPaused = false;
    // The fewest counting shots among the finalists still in.
    int shotNumber = 0;
    std::optional<int> pendingEliminationAfter;
    // Every finalist in start order, eliminated ones included.
    QList<FinalsLaneState> entries;
    std::optional<ShootOffState> shootOff;
    QList<int> armedLanes;
    FinalsMode mode = FinalsMode::roAssist;
    bool sightingClosed = false;
    std::optional<QList<int>> pausedArmedLanes;

    // The first entry on the lane, or null.
    const FinalsLaneState* entryOnLane(int lane) const;
    bool operator==(const FinalsEngineState& other) const;
};

// Scores are summed and compared in whole tenths: doubles summed in another order differ in the last
// bit, which an exact tie test would take for a difference.
qint64 scoreTenths(double score);
qint64 totalTenths(const QList<FinalsLaneShot>& shots);
double cumulativeOf(const QList<FinalsLaneShot>& shots);

} // namespace tarvex::finals
