/*
 * Builds a won run's dialog in two steps: the shared success content first, then showCombined,
 * which works on that finished content. An outcome that carries no progress gets a fresh record,
 * so the success content has one to read.
 */
#include "modes/ui/catch_me_win_dialog.h"

namespace tarvex::modes
{

CatchMeWinDialog::Content CatchMeWinDialog::contentFor(const SoloCatchMeOutcome& outcome)
{
    const CatchMeProgress after = outcome.progress.value_or(newCatchMeProgress(outcome.eventType, QString()));
    Content content
        = CatchMeResultDialog::successContent(outcome.stage, after, runOf(outcome), outcome.stageCleared, outcome.eventType);
    showCombined(content, outcome);
    return content;
}

CatchMeWinDialog::CatchMeWinDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
    : CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind::caught, contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_catch_me_win_dialog.cpp"
