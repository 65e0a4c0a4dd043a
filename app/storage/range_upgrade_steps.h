#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the range's operation records: saved devices, the relay timer, corrections
// and transfers, connection events, shooter movements, lane displays and zero reviews. Each step is named
// after the version it brings the file to.
class RangeUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v24();
    void v25();
    void v37();
    void v38();
    void v39();
    void v42();
    void v45();
    void v46();
    void v54();
};

} // namespace tarvex::storage::upgrade_steps
