#pragma once

#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::solo
{
class HomeScreenController;
class SoloTxChallengeSteps;
} // namespace tarvex::solo

namespace tarvex::modes
{

class TXSpreadService;
class TXTrainerService;

// How a finished desktop run is told: the result dialogs (given the run's end in the lane outcome's
// shape, so both screens show the same texts) and the certificate page, supplied by the modes'
// screens. The dialog's close resets the run on the service given.
struct TxChallengeScreenPresenter {
    std::function<void(solo::HomeScreenController&, const SoloTxSpreadOutcome&, TXSpreadService&)> showSpread;
    std::function<void(solo::HomeScreenController&, const SoloTxTrainerOutcome&, TXTrainerService&)>
        showTrainer;
    // The challenge's module key ("spread" or "challenger") names the page its close leads to.
    std::function<void(solo::HomeScreenController&, const TXTrainerCertificate&, const QString& moduleKey)>
        openCertificate;
};

// Waits of the desktop steps; tests shorten them.
struct TxChallengeScreenTimings {
    std::chrono::milliseconds shotInitLimit { 5000 };
    std::chrono::milliseconds spreadGameOverDelay { 200 };
    std::chrono::milliseconds trainerGameOverDelay { 100 };
};

// The desktop's one service of each challenge, which the registry keeps over its database.
void registerTxChallengeServices(shell::ServiceLocator& locator);
// A run's steps for the solo screen on the service, told through the presenter and waiting as the
// timings say; null without a service.
solo::SoloTxChallengeSteps* createTxSpreadScreenFlow(solo::HomeScreenController& screen,
    TXSpreadService* service, const TxChallengeScreenPresenter& presenter, TxChallengeScreenTimings timings);
solo::SoloTxChallengeSteps* createTxTrainerScreenFlow(solo::HomeScreenController& screen,
    TXTrainerService* service, const TxChallengeScreenPresenter& presenter, TxChallengeScreenTimings timings);

} // namespace tarvex::modes
