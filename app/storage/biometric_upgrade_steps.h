#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the biometric records: focus and blink columns on shots, the shot and
// session timelines, and the headband sample tables. Each step is named after the version it brings the file
// to.
class BiometricUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v17();
    void v18();
    void v20();
    void v21();
    void v65();
    void v68();
};

} // namespace tarvex::storage::upgrade_steps
