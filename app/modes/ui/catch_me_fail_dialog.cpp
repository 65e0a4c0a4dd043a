/*
 * Builds the content of a lost run's dialog from the shared fail content, with the lane's combined
 * score written over it. The content function is static, so it can run before the base class is
 * constructed.
 */
#include "modes/ui/catch_me_fail_dialog.h"

namespace tarvex::modes
{

CatchMeFailDialog::Content CatchMeFailDialog::contentFor(const SoloCatchMeOutcome& outcome)
{
    Content content = CatchMeResultDialog::failContent(outcome.streakBefore, runOf(outcome));
    showCombined(content, outcome);
    if (outcome.gameOver) {
        // Index 2 makes this the third row, so at least two rows must already be there.
        content.rows.insert(2,
            ResultIconRow(shell::KitIcon::error, QColor(0xF8, 0x51, 0x49),
                QStringLiteral("Game Over: Mathematically eliminated after %1 shots")
                    .arg(outcome.totalShots)));
    }
    return content;
}

CatchMeFailDialog::CatchMeFailDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
    : CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind::notCaught, contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_catch_me_fail_dialog.cpp"
