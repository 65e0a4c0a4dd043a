#pragma once

#include "storage/upgrade_step_kit.h"

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the training records: sessions, series, shots and the session metadata. Each step is
// named after the version it brings the file to.
class SessionUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v4();
    void v5();
    void v6();
    void v9();
    void v16();
    void v22();
    void v23();
    void v44();
    void v50();
    void v51();
    void v71();
    void v75();
    void v79();
    void v80();

private:
    void removeStandIns(const QList<Json>& sessions);
};

} // namespace tarvex::storage::upgrade_steps
