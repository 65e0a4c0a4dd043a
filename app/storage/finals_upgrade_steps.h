#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the finals: the finals, their entries and shots. Each step is named after the
// version it brings the file to.
class FinalsUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v55();
    void v58();
    void v59();
};

} // namespace tarvex::storage::upgrade_steps
