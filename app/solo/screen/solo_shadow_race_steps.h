#pragma once

#include "training/shot.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tarvex::solo
{

// What the screen's target views read of either shadow race: the opponent's shots over the shooter's.
class SoloShadowRaceSteps : public QObject
{
public:
    using QObject::QObject;

    // The opponent's revealed shots per series that the target views draw over the shooter's;
    // none while no race runs.
    virtual std::optional<QList<QList<training::Shot>>> opponentShotsBySeries() const { return std::nullopt; }
};

} // namespace tarvex::solo
