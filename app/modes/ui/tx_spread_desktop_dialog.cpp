/*
 * Presents a spread outcome on the desktop, reusing the texts of TxSpreadResultDialog except for a
 * run that was not recorded. That case gets its own wording, because the shared text says all 60
 * shots stayed inside the threshold, which is not known here.
 */
#include "modes/ui/tx_spread_desktop_dialog.h"

#include "modes/ui/tx_spread_result_dialog.h"

#include <QPushButton>

namespace tarvex::modes
{

ChallengeResultDialog::Content TxSpreadDesktopDialog::contentFor(const SoloTxSpreadOutcome& outcome)
{
    if (outcome.kind != SoloTxSpreadOutcomeKind::notRecorded) {
        return TxSpreadResultDialog::contentFor(outcome);
    }
    // A run whose shot or end could not be stored may have ended anywhere: nothing here claims how.
    const QColor orange(0xFF, 0x6B, 0x35);
    return { shell::KitIcon::save, QStringLiteral("NOT RECORDED"), orange,
        { { QStringLiteral("This run could not be saved, so it does not count either way."), {},
              QColor(0xF0, 0xF6, 0xFC) },
            { QStringLiteral("\u2139 Your shots and your session are saved as normal."), {},
                QColor(0x58, 0xA6, 0xFF), true },
            { QStringLiteral("Streak unchanged at %1.").arg(outcome.streakBefore), {}, orange, true, false,
                shell::KitIcon::pause },
            { QStringLiteral("Nothing wrong with your grouping. Check your storage and shoot it again."), {},
                QColor(0x8B, 0x94, 0x9E), false, true } } };
}

// Key and content come from static functions, so they can be computed before the base class is
// constructed. The dialog key is the shared one even where the content differs.
TxSpreadDesktopDialog::TxSpreadDesktopDialog(const SoloTxSpreadOutcome& outcome, QWidget* parent)
    : ChallengeResultDialog(
        TxSpreadResultDialog::keyFor(outcome.kind), QStringLiteral("solo_tx_spread"), contentFor(outcome), parent)
{
    leadBackToAcademy(QStringLiteral("Back to Academy"));
}

} // namespace tarvex::modes

#include "moc_tx_spread_desktop_dialog.cpp"
