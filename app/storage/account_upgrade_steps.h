#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the accounts and clubs: the account's player link, clubs, memberships,
// invites, claims and coach links. Each step is named after the version it brings the file to.
class AccountUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v60();
    void v61();
    void v62();
    void v63();
    void v64();
    void v72();
    void v74();
};

} // namespace tarvex::storage::upgrade_steps
