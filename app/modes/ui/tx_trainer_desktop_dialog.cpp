/*
 * Turns a finished run into the text, colours and button of the desktop result dialog.
 * contentFor() writes the game over and the unsaved run itself, and for the other outcomes takes
 * the rows of TxTrainerResultDialog::contentFor(), passing the low total through as it is and
 * patching the expiry and the win by row index. Those patches depend on the row order built there,
 * so the two functions have to change together. The constructor passes the finished content to the
 * base, then adjusts the close button.
 */
#include "modes/ui/tx_trainer_desktop_dialog.h"

#include "modes/ui/tx_trainer_result_dialog.h"

#include <QPushButton>

#include <cmath>

namespace tarvex::modes
{

namespace
{

const QColor kDesktopTrainerRed(0xF8, 0x51, 0x49);
const QColor kDesktopTrainerGreen(0x3F, 0xB9, 0x50);
const QColor kDesktopTrainerBlue(0x58, 0xA6, 0xFF);
const QColor kDesktopTrainerOrange(0xFF, 0x6B, 0x35);
const QColor kDesktopTrainerAmber(0xF0, 0xB4, 0x29);
const QColor kDesktopTrainerText(0xF0, 0xF6, 0xFC);
const QColor kDesktopTrainerGrey(0x8B, 0x94, 0x9E);

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString challengerFailureHint(int failedShot, int shotCount)
{
    // Shot 0 is a run that never started: told as an early failure, not as the first shot.
    return trainerAdviceLine(failedShot < 1 ? 2 : failedShot, shotCount);
}

// Uses the same replacement of shot 0 by 2 as challengerFailureHint(), so the sign and the
// sentence come from the same band. Passing 0 straight on would give the first-shot sign instead.
shell::KitIcon challengerFailureSign(int failedShot)
{
    return trainerAdviceSign(failedShot < 1 ? 2 : failedShot);
}

QString TxTrainerDesktopDialog::buttonTextFor(SoloTxTrainerOutcomeKind kind)
{
    return kind == SoloTxTrainerOutcomeKind::timerExpired ? QStringLiteral("Return to Academy")
                                                          : QStringLiteral("Back to Academy");
}

// Static because the constructor calls it while preparing the base's arguments, before any member
// exists. It therefore works from the outcome and the view alone.
ChallengeResultDialog::Content TxTrainerDesktopDialog::contentFor(
    const SoloTxTrainerOutcome& outcome, const TxTrainerDesktopView& view)
{
    // A view without a positive count falls back to the standard run length, so the totals and the
    // "of N" texts below never work with zero or less.
    const int shotCount = view.shotCount > 0 ? view.shotCount : TXTrainerSession::kShotsPerRun;
    const QString streakReset = QStringLiteral("\u21BB Streak Reset: %1 \u2192 0").arg(outcome.streakBefore);
    switch (outcome.kind) {
    case SoloTxTrainerOutcomeKind::shotFailed: {
        const int shot = outcome.totalShots.value_or(0);
        // The stage name comes from the screen's selection, not from outcome.stage, and is left
        // empty when nothing is selected.
        const QString stage = view.selectedStage ? challengeStageLabel(*view.selectedStage) : QString();
        return { shell::KitIcon::close, QStringLiteral("GAME OVER"), kDesktopTrainerRed,
            { { QStringLiteral("Shot #%1 failed to meet %2 requirement").arg(shot).arg(stage), {},
                  kDesktopTrainerText },
                { QStringLiteral("Your Shot:"),
                    outcome.score ? oneDecimal(*outcome.score) : QStringLiteral("-"), kDesktopTrainerRed },
                { QStringLiteral("Required:"),
                    outcome.threshold ? QStringLiteral("\u2265") + oneDecimal(*outcome.threshold)
                                      : QStringLiteral("-"),
                    kDesktopTrainerGreen },
                { streakReset, {}, kDesktopTrainerOrange, true },
                { challengerFailureHint(shot, shotCount), {}, kDesktopTrainerGrey, false, true,
                    challengerFailureSign(shot) } } };
    }
    case SoloTxTrainerOutcomeKind::timerExpired: {
        // The outcome is const, so a copy carries the filled-in limit. It has to be set before the
        // rows are built, because the fired and unfired counts are formatted there: with no limit
        // in the outcome, a view of 40 and 12 shots fired, the rows read 12/40 and 28 unfired.
        SoloTxTrainerOutcome expired = outcome;
        expired.shotLimit = outcome.shotLimit > 0 ? outcome.shotLimit : shotCount;
        Content content = TxTrainerResultDialog::contentFor(expired);
        // The desktop tells the reset as a red warning panel under the same words.
        if (content.rows.size() == 6) {
            // Row 4 is the streak reset and row 5 the closing sentence in the six rows built for
            // an expiry. The size test keeps both indexes in range.
            content.rows[4].colour = kDesktopTrainerRed;
            content.rows[5].colour = kDesktopTrainerGrey;
        }
        return content;
    }
    case SoloTxTrainerOutcomeKind::win: {
        Content content = TxTrainerResultDialog::contentFor(outcome);
        const QString minimum = oneDecimal(shotMinimumFor(outcome.eventType, outcome.stage));
        // Row 0 is rewritten because the shared wording has a fixed 60, while this screen has its
        // own shot count.
        content.rows[0].text = QStringLiteral("All %1 shots met %2 requirement (\u2265%3)")
                                   .arg(shotCount)
                                   .arg(challengeStageLabel(outcome.stage), minimum);
        // The view's scoring mode picks the scale here, whereas the shared dialog goes by the
        // event. With 60 shots the maximum is 60 x 10.9 = 654.0 in decimals or 60 x 10 = 600 in
        // whole rings. A missing total is shown as zero.
        content.rows[1].value = view.decimalScoring
            ? oneDecimal(outcome.decimalTotal.value_or(0.0)) + QStringLiteral("/") + oneDecimal(shotCount * 10.9)
            : QString::number(static_cast<qint64>(std::llround(outcome.integerTotal.value_or(0.0))))
                + QStringLiteral("/") + QString::number(shotCount * 10);
        const std::optional<TXTrainerStage> next = challengeNextStage(outcome.stage);
        // A cleared stage with a successor gives five rows: requirement, score, streak, unlock,
        // quote. More than four rows therefore means that index 3 is the unlock row and not the
        // quote, which sits at 3 when nothing was unlocked.
        if (outcome.stageCleared && next && content.rows.size() > 4) {
            // The desktop names the unlocked stage as it is written elsewhere, not in capitals.
            content.rows[3] = { QStringLiteral("%1 UNLOCKED! %2 wins with \u2265%3")
                                    .arg(challengeStageLabel(*next))
                                    .arg(challengeRequiredWins(*next))
                                    .arg(oneDecimal(shotMinimumFor(outcome.eventType, *next))),
                {}, kDesktopTrainerAmber, true, false, shell::KitIcon::unlock };
        }
        return content;
    }
    case SoloTxTrainerOutcomeKind::championTotalFail:
        return TxTrainerResultDialog::contentFor(outcome);
    // Leaves the switch for the content below instead of using the shared rows, since those say
    // that all 60 shots met the requirement.
    case SoloTxTrainerOutcomeKind::notRecorded:
        break;
    }
    // Storage failed somewhere in the run, which may have ended early: nothing here claims how it went.
    return { shell::KitIcon::save, QStringLiteral("NOT RECORDED"), kDesktopTrainerOrange,
        { { QStringLiteral("This run could not be saved, so it does not count either way."), {},
              kDesktopTrainerText },
            { QStringLiteral("\u2139 Your shots and your session are saved as normal."), {},
                kDesktopTrainerBlue, true },
            { QStringLiteral("Streak unchanged at %1.").arg(outcome.streakBefore), {}, kDesktopTrainerOrange,
                true, false, shell::KitIcon::pause },
            { QStringLiteral("Nothing wrong with your shooting. Check your storage and shoot it again."), {},
                kDesktopTrainerGrey, false, true } } };
}

TxTrainerDesktopDialog::TxTrainerDesktopDialog(
    const SoloTxTrainerOutcome& outcome, const TxTrainerDesktopView& view, QWidget* parent)
    : ChallengeResultDialog(TxTrainerResultDialog::keyFor(outcome.kind), QStringLiteral("solo_tx_trainer"),
        contentFor(outcome, view), parent)
    , m_kind(outcome.kind)
{
    // The button is looked up by object name, built on the same "solo_tx_trainer" prefix that went
    // to the base. A changed prefix would make the lookup return null and the expiry styling would
    // be skipped.
    if (auto* button = findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_dialog_close"))) {
        if (outcome.kind == SoloTxTrainerOutcomeKind::timerExpired) {
            button->setStyleSheet(QStringLiteral("background: #30363D; color: white; font-weight: bold;"));
        }
    }
    leadBackToAcademy(buttonTextFor(outcome.kind));
}

} // namespace tarvex::modes

#include "moc_tx_trainer_desktop_dialog.cpp"
