#pragma once

#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"

#include <chrono>
#include <functional>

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
// screens. The dialog's close resets the run.
struct TxChallengeScreenPresenter {
    std::function<void(solo::HomeScreenController&, const SoloTxSpreadOutcome&)> showSpread;
    std::function<void(solo::HomeScreenController&, const SoloTxTrainerOutcome&)> showTrainer;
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

// The desktop's one service of each challenge, kept over the registered database; null while no
// database is registered.
TXSpreadService* desktopTxSpreadService();
TXTrainerService* desktopTxTrainerService();
void setTxChallengeScreenPresenter(TxChallengeScreenPresenter presenter);
void setTxChallengeScreenTimings(TxChallengeScreenTimings timings);
solo::SoloTxChallengeSteps* createTxSpreadScreenFlow(solo::HomeScreenController& screen);
solo::SoloTxChallengeSteps* createTxTrainerScreenFlow(solo::HomeScreenController& screen);
// Drops the services, the presenter and the timings.
void resetDesktopTxChallenges();

} // namespace tarvex::modes
