#pragma once

#include "training/event_type.h"
#include "training/shot.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

namespace tarvex::solo
{

// One screen's DI Vedevu or VE Divodavodo run, supplied by the modes through the engines slot and
// owned by the screen's controller: its start, every match shot and the end of the match.
class SoloTxChallengeSteps : public QObject
{
public:
    using QObject::QObject;

    virtual void init() = 0;
    virtual QCoro::Task<> onShot(training::Shot shot) = 0;
    // The VE Divodavodo end of the match; DI Vedevu ends on its own shots.
    virtual QCoro::Task<> complete() { co_return; }

    // The DI Vedevu run as the screen's group readouts see it: its shots and its threshold.
    struct SpreadState {
        QList<training::Shot> shots;
        std::optional<double> threshold;
    };
    // None outside a DI Vedevu run.
    virtual std::optional<SpreadState> spreadState() const { return std::nullopt; }

    // The VE Divodavodo run's per-shot minimum for the score panel, with the champion total at the
    // champion stage.
    struct TrainerMinimum {
        training::EventType event = training::EventType::airRifle10m;
        double minimum = 0.0;
        std::optional<double> championTotal;
    };
    // None while the service holds no VE Divodavodo run.
    virtual std::optional<TrainerMinimum> trainerMinimum() const { return std::nullopt; }
};

} // namespace tarvex::solo
