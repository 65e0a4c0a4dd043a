#pragma once

#include "training/event_type.h"
#include "training/shot.h"
#include "training/target_geometry.h"

#include <QList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::target::console
{

// Uniform in [0, 1).
using UniformSource = std::function<double()>;
// Completes after the pause between two simulated shots.
using PaceWait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

// Where the developer simulator takes its randomness and its pace from; tests register one that
// draws from a seed and does not wait.
struct SimulatorPace {
    UniformSource random;
    PaceWait wait;

    // The system's random generator and a timer.
    static SimulatorPace standard();
};

// Millimetres per score point the simulator places shots by.
double simulatorRingWidth(training::EventType event);

// n whole scores from the allowed ones that add up to the rounded target, in random order; none
// when the greedy split cannot reach it.
std::optional<QList<double>> planTargetScore(int n, QList<int> allowed, double target, const UniformSource& random);

// One simulated match shot whose decimal score lies in lo..hi when one of ten draws hits it.
training::Shot drawSimulatedShot(double lo, double hi, const training::TargetGeometry& geometry, double ringWidth,
    int index, const UniformSource& random);

} // namespace tarvex::target::console
