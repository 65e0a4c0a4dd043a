#pragma once

#include "training/shot.h"

#include <QObject>

#include <optional>

#include <QCoroTask>

namespace tarvex::solo
{

// One screen's Zirav Ov run, supplied by the modes through the engines slot and owned by the
// screen's controller: its start, the virtual playback, every match shot, the shooter's START and
// the end of the match.
class SoloCatchMeSteps : public QObject
{
public:
    using QObject::QObject;

    virtual void init() = 0;
    virtual void startPlayback() = 0;
    virtual QCoro::Task<> onShot(training::Shot shot, bool isVirtual) = 0;
    virtual void startShooting() = 0;
    virtual QCoro::Task<> complete() = 0;
    // The average still needed per remaining shot of the run the service holds; none without one.
    virtual std::optional<double> requiredAverage() const { return std::nullopt; }
};

} // namespace tarvex::solo
