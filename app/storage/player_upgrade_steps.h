#pragma once

#include "storage/upgrade_step_kit.h"

#include <QStringList>

namespace tarvex::storage::upgrade_steps
{

// The steps that migrate the players: their PINs, photos, events, preferences and profile fields,
// the built-in players and the performance table. Each step is named after the version it brings the file
// to.
class PlayerUpgradeSteps : public UpgradeStepKit
{
public:
    using UpgradeStepKit::UpgradeStepKit;

    void v2();
    void v3();
    void v7();
    void v8();
    void v10();
    void v26();
    void v47();
    void v48();
    void v49();
    void v66();
    void v67();
    void v69();
    void v73();
    void v77();

private:
    void backfillPlayerEvents(const QStringList& playerColumns);
};

} // namespace tarvex::storage::upgrade_steps
