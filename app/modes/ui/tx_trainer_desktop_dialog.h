#pragma once

#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/ui/challenge_result_dialog.h"

#include <optional>

namespace tarvex::modes
{

// The last line of a desktop VE Divodavodo game over, by the failing shot's number and the shot
// count; a run that never started (shot 0) counts as an early failure.
QString challengerFailureHint(int failedShot, int shotCount);
// The kit's sign before that hint.
shell::KitIcon challengerFailureSign(int failedShot);

// What the desktop dialogs take from the shooting screen beside the run's end.
struct TxTrainerDesktopView {
    bool decimalScoring = true;
    int shotCount = TXTrainerSession::kShotsPerRun;
    // The screen's selected stage; a run that never started may have none.
    std::optional<TXTrainerStage> selectedStage;
};

// A desktop VE Divodavodo result over the solo screen: the pass, TOTAL TOO LOW, GAME OVER, Time
// Expired or NOT RECORDED, with the one button that leads back out of the shooting screen.
class TxTrainerDesktopDialog : public ChallengeResultDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloTxTrainerOutcome& outcome, const TxTrainerDesktopView& view);
    // "Return to Academy" after a time expiry, otherwise "Back to Academy".
    static QString buttonTextFor(SoloTxTrainerOutcomeKind kind);

    TxTrainerDesktopDialog(
        const SoloTxTrainerOutcome& outcome, const TxTrainerDesktopView& view, QWidget* parent = nullptr);

    SoloTxTrainerOutcomeKind kind() const { return m_kind; }

private:
    SoloTxTrainerOutcomeKind m_kind;
};

} // namespace tarvex::modes
