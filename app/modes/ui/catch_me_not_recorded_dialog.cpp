/*
 * Words the lane's not-recorded dialog with the desktop dialog's content; of the outcome, the text
 * uses only the streak from before the run.
 */
#include "modes/ui/catch_me_not_recorded_dialog.h"

namespace tarvex::modes
{

CatchMeNotRecordedDialog::Content CatchMeNotRecordedDialog::contentFor(const SoloCatchMeOutcome& outcome)
{
    return CatchMeResultDialog::notRecordedContent(outcome.streakBefore);
}

CatchMeNotRecordedDialog::CatchMeNotRecordedDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
    : CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind::notRecorded, contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_catch_me_not_recorded_dialog.cpp"
