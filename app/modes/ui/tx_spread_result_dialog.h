#pragma once

#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/ui/challenge_result_dialog.h"

namespace tarvex::modes
{

// The advice under a DI Vedevu game over, by the shots the run had processed.
QString spreadAdviceLine(int shotsProcessed);

// The result of one DI Vedevu run: GAME OVER, Time Expired, the pass or NOT RECORDED.
class TxSpreadResultDialog : public ChallengeResultDialog
{
    Q_OBJECT

public:
    static QString keyFor(SoloTxSpreadOutcomeKind kind);
    static Content contentFor(const SoloTxSpreadOutcome& outcome);

    explicit TxSpreadResultDialog(const SoloTxSpreadOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
