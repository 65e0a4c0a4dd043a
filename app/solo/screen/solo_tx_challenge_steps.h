#pragma once

#include "training/shot.h"

#include <QObject>

#include <QCoroTask>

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
};

} // namespace tarvex::solo
