#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the trainer's and the solo Academy's tables: progress, sessions,
// certificates and personal bests. Each step is named after the version it brings the file to.
class TrainerUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v11();
    void v12();
    void v13();
    void v14();
    void v15();
    void v19();
    void v70();
    void v76();
};

} // namespace tarvex::storage::upgrade_steps
