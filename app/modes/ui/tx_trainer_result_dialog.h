#pragma once

#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/ui/challenge_result_dialog.h"

namespace tarvex::modes
{

// The advice under a VE Divodavodo game over, by the failed shot's number and the shots expected.
QString trainerAdviceLine(int failedShot, int expected);
// The kit's painted sign the line leads with: a target, a dumbbell, a flame, stars, a star.
shell::KitIcon trainerAdviceSign(int failedShot);

// The result of one VE Divodavodo run: GAME OVER, TOTAL TOO LOW, Time Expired, the pass or NOT
// RECORDED.
class TxTrainerResultDialog : public ChallengeResultDialog
{
    Q_OBJECT

public:
    static QString keyFor(SoloTxTrainerOutcomeKind kind);
    static Content contentFor(const SoloTxTrainerOutcome& outcome);

    explicit TxTrainerResultDialog(const SoloTxTrainerOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
