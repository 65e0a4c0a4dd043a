#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"

#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::modes
{

namespace
{

struct TxChallengeScreens {
    TxChallengeScreenPresenter presenter;
    TxChallengeScreenTimings timings;
};

TxChallengeScreens& txChallengeScreens()
{
    static TxChallengeScreens held;
    return held;
}

} // namespace

void registerTxChallengeServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<TXSpreadService>([&locator] {
        return std::make_shared<TXSpreadService>(
            *locator.lookup<storage::DatabaseHelper>(), ChallengeServiceKind::desktop);
    });
    locator.registerLazySingleton<TXTrainerService>([&locator] {
        return std::make_shared<TXTrainerService>(
            *locator.lookup<storage::DatabaseHelper>(), ChallengeServiceKind::desktop);
    });
}

void setTxChallengeScreenPresenter(TxChallengeScreenPresenter presenter)
{
    txChallengeScreens().presenter = std::move(presenter);
}

void setTxChallengeScreenTimings(TxChallengeScreenTimings timings)
{
    txChallengeScreens().timings = timings;
}

solo::SoloTxChallengeSteps* createTxSpreadScreenFlow(
    solo::HomeScreenController& screen, TXSpreadService* service)
{
    if (service == nullptr) {
        return nullptr;
    }
    const TxChallengeScreens& held = txChallengeScreens();
    return new TxSpreadScreenFlow(screen, *service, held.presenter, held.timings);
}

solo::SoloTxChallengeSteps* createTxTrainerScreenFlow(
    solo::HomeScreenController& screen, TXTrainerService* service)
{
    if (service == nullptr) {
        return nullptr;
    }
    const TxChallengeScreens& held = txChallengeScreens();
    return new TxTrainerScreenFlow(screen, *service, held.presenter, held.timings);
}

void resetDesktopTxChallenges()
{
    txChallengeScreens() = {};
}

} // namespace tarvex::modes
