#pragma once

#include "training/shot.h"

#include <QObject>

#include <QList>

#include <functional>
#include <optional>

namespace tarvex::solo
{

class HomeScreenController;

// One screen's Vidovu Rizod, supplied by the modes through the slot below and owned by the
// screen's controller: its start, the start of match time, every match shot, the end and its timers.
class SoloShadowMatchSteps : public QObject
{
public:
    using QObject::QObject;

    virtual void init() = 0;
    virtual void onFiringStart() = 0;
    virtual void onShot(const training::Shot& shot) = 0;
    virtual void complete() = 0;
    virtual void cancelTimers() = 0;
    // The opponent's revealed shots per series that the target views draw over the shooter's;
    // none while no race runs.
    virtual std::optional<QList<QList<training::Shot>>> opponentShotsBySeries() const { return std::nullopt; }
};

using ShadowMatchStepsFactory = std::function<SoloShadowMatchSteps*(HomeScreenController&)>;
// The modes put theirs in when the application starts; unset, the race does not run.
void setShadowMatchStepsFactory(ShadowMatchStepsFactory factory);
const ShadowMatchStepsFactory& shadowMatchStepsFactory();

} // namespace tarvex::solo
