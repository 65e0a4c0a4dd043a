#pragma once

#include "training/shot.h"

#include <QList>

namespace tarvex::target
{

// A shot-table panel the target display can bring up to date in place when the shots on show
// change, instead of building a new one.
class TargetDisplayPanel
{
public:
    virtual ~TargetDisplayPanel() = default;

    // Shows shots; false when the panel cannot follow the change in place (it is then rebuilt).
    virtual bool showShots(const QList<training::Shot>& shots) = 0;
};

} // namespace tarvex::target
