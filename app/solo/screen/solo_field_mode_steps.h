#pragma once

#include "training/shot.h"

#include <QObject>

#include <functional>

namespace tarvex::solo
{

class HomeScreenController;

// One screen's field-ranking modes (TX Finals, Zive Da, Championship Sim), supplied by the modes
// through `SoloModeEngines` and owned by the screen's controller.
class SoloFieldModeSteps : public QObject
{
public:
    using QObject::QObject;

    virtual void initTxFinals() = 0;
    virtual void onTxFinalsShot(const training::Shot& shot) = 0;
    virtual void completeTxFinals() = 0;
    virtual void initRankMe() = 0;
    virtual void completeRankMe() = 0;
    virtual void initChampSim() = 0;
    virtual void completeChampSim() = 0;
};

using FieldModeStepsFactory = std::function<SoloFieldModeSteps*(HomeScreenController&)>;

} // namespace tarvex::solo
