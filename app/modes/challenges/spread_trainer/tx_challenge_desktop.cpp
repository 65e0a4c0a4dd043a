/*
 * Sets up the desktop side of both challenges: one registration for each service, and a factory
 * for each that joins a service to the screen's run steps. Registration has to come before the
 * services are looked up and handed to the factories.
 */
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"

#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::modes
{

void registerTxChallengeServices(shell::ServiceLocator& locator)
{
    // The database is looked up when the factory runs, not here, so it must be registered by then.
    // The locator is captured by reference and has to outlive the factory.
    locator.registerLazySingleton<TXSpreadService>([&locator] {
        return std::make_shared<TXSpreadService>(
            *locator.lookup<storage::DatabaseHelper>(), ChallengeServiceKind::desktop);
    });
    locator.registerLazySingleton<TXTrainerService>([&locator] {
        return std::make_shared<TXTrainerService>(
            *locator.lookup<storage::DatabaseHelper>(), ChallengeServiceKind::desktop);
    });
}

solo::SoloTxChallengeSteps* createTxSpreadScreenFlow(solo::HomeScreenController& screen,
    TXSpreadService* service, const TxChallengeScreenPresenter& presenter, TxChallengeScreenTimings timings)
{
    // The flow takes the service by reference, so a null pointer has to be turned away before it
    // is dereferenced; callers must expect null back.
    if (service == nullptr) {
        return nullptr;
    }
    return new TxSpreadScreenFlow(screen, *service, presenter, timings);
}

solo::SoloTxChallengeSteps* createTxTrainerScreenFlow(solo::HomeScreenController& screen,
    TXTrainerService* service, const TxChallengeScreenPresenter& presenter, TxChallengeScreenTimings timings)
{
    if (service == nullptr) {
        return nullptr;
    }
    return new TxTrainerScreenFlow(screen, *service, presenter, timings);
}

} // namespace tarvex::modes
