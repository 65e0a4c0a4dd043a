#pragma once

#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/ui/challenge_result_dialog.h"

namespace tarvex::modes
{

// A desktop DI Vedevu result over the solo screen: GAME OVER, the pass or NOT RECORDED, with the one
// "Back to Academy" button that leads back out of the shooting screen.
class TxSpreadDesktopDialog : public ChallengeResultDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloTxSpreadOutcome& outcome);

    explicit TxSpreadDesktopDialog(const SoloTxSpreadOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
