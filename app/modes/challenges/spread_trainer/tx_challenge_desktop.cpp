#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"

#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

#include <memory>

namespace tarvex::modes
{

namespace
{

struct DesktopTxChallenges {
    std::shared_ptr<storage::DatabaseHelper> database;
    std::unique_ptr<TXSpreadService> spread;
    std::unique_ptr<TXTrainerService> trainer;
    TxChallengeScreenPresenter presenter;
    TxChallengeScreenTimings timings;
};

DesktopTxChallenges& desktopTxChallenges()
{
    static DesktopTxChallenges held;
    return held;
}

// A new database (a test's fresh home) gets its own services; the old ones go with its rows.
DesktopTxChallenges& currentTxChallenges()
{
    DesktopTxChallenges& held = desktopTxChallenges();
    std::shared_ptr<storage::DatabaseHelper> database
        = shell::lookupIfRegistered<storage::DatabaseHelper>(shell::ServiceLocator::instance());
    if (database != held.database) {
        held.spread.reset();
        held.trainer.reset();
        held.database = database;
        if (database) {
            held.spread = std::make_unique<TXSpreadService>(*database, ChallengeServiceKind::desktop);
            held.trainer = std::make_unique<TXTrainerService>(*database, ChallengeServiceKind::desktop);
        }
    }
    return held;
}

} // namespace

TXSpreadService* desktopTxSpreadService()
{
    return currentTxChallenges().spread.get();
}

TXTrainerService* desktopTxTrainerService()
{
    return currentTxChallenges().trainer.get();
}

void setTxChallengeScreenPresenter(TxChallengeScreenPresenter presenter)
{
    desktopTxChallenges().presenter = std::move(presenter);
}

void setTxChallengeScreenTimings(TxChallengeScreenTimings timings)
{
    desktopTxChallenges().timings = timings;
}

solo::SoloTxChallengeSteps* createTxSpreadScreenFlow(solo::HomeScreenController& screen)
{
    DesktopTxChallenges& held = currentTxChallenges();
    if (!held.spread) {
        return nullptr;
    }
    return new TxSpreadScreenFlow(screen, *held.spread, held.presenter, held.timings);
}

solo::SoloTxChallengeSteps* createTxTrainerScreenFlow(solo::HomeScreenController& screen)
{
    DesktopTxChallenges& held = currentTxChallenges();
    if (!held.trainer) {
        return nullptr;
    }
    return new TxTrainerScreenFlow(screen, *held.trainer, held.presenter, held.timings);
}

void resetDesktopTxChallenges()
{
    DesktopTxChallenges& held = desktopTxChallenges();
    held.spread.reset();
    held.trainer.reset();
    held.database.reset();
    held.presenter = {};
    held.timings = {};
}

} // namespace tarvex::modes
