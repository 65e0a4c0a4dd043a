#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the competitions: their events, players, relay groups and relays, lane
// assignments and competition shots. Each step is named after the version it brings the file to.
class CompetitionUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v27();
    void v28();
    void v29();
    void v30();
    void v31();
    void v32();
    void v33();
    void v34();
    void v35();
    void v36();
    void v40();
    void v41();
    void v43();
    void v52();
    void v53();
    void v56();
    void v57();
    void v78();

private:
    void backfillAssignmentEventTypes();
};

} // namespace tarvex::storage::upgrade_steps
