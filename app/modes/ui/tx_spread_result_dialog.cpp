/*
 * Turns a finished spread run into the icon, title and rows of a result dialog. The outcome kind
 * selects both the dialog key and the content, and the functions doing so are static, so the
 * desktop dialog can use them without creating this one. Nothing here changes progress: streaks,
 * thresholds and stage completion are read from the outcome, and ladder rules supply the required
 * wins and the next stage.
 */
#include "modes/ui/tx_spread_result_dialog.h"

namespace tarvex::modes
{

namespace
{

const QColor kSpreadRed(0xF8, 0x51, 0x49);
const QColor kSpreadGreen(0x3F, 0xB9, 0x50);
const QColor kSpreadBlue(0x58, 0xA6, 0xFF);
const QColor kSpreadOrange(0xFF, 0x6B, 0x35);
const QColor kSpreadAmber(0xF0, 0xB4, 0x29);
const QColor kSpreadPurple(0xA3, 0x71, 0xF7);
const QColor kSpreadText(0xF0, 0xF6, 0xFC);
const QColor kSpreadGrey(0x8B, 0x94, 0x9E);

QString spreadStageQuote(TXSpreadStage stage)
{
    // There is no default case, so a compiler can warn when a stage is added; a value outside the
    // enum falls through to an empty quote.
    switch (stage) {
    case TXSpreadStage::beginner:
        return QStringLiteral("Tight groups come from repeating the same process, not chasing the center.");
    case TXSpreadStage::amateur:
        return QStringLiteral("A shooter who groups tight just needs a sight adjustment to score high.");
    case TXSpreadStage::pro:
        return QStringLiteral("Consistency separates the good from the great.");
    case TXSpreadStage::champion:
        return QStringLiteral("When every shot follows the same path, you have mastered your craft.");
    }
    return {};
}

} // namespace

// Picks the closing line by how far the run got: 9 shots gives the early advice, 10 to 29 the
// middle one, and 30 or more the "So close!" line with the count.
QString spreadAdviceLine(int shotsProcessed)
{
    if (shotsProcessed < 10) {
        return QStringLiteral("Control your group from the first shots!");
    }
    if (shotsProcessed > 29) {
        return QStringLiteral("So close! %1/60 shots clean!").arg(shotsProcessed);
    }
    return QStringLiteral("Good start! Tighten your group!");
}

// Each kind has its own key, which the constructors hand to the base dialog. Other code may look
// dialogs up by these strings, so treat them as fixed names.
QString TxSpreadResultDialog::keyFor(SoloTxSpreadOutcomeKind kind)
{
    switch (kind) {
    case SoloTxSpreadOutcomeKind::spreadExceeded:
        return QStringLiteral("solo_tx_spread_game_over_dialog");
    case SoloTxSpreadOutcomeKind::timerExpired:
        return QStringLiteral("solo_tx_spread_timer_expired_dialog");
    case SoloTxSpreadOutcomeKind::win:
        return QStringLiteral("solo_tx_spread_win_dialog");
    case SoloTxSpreadOutcomeKind::notRecorded:
        return QStringLiteral("solo_tx_spread_not_recorded_dialog");
    }
    return {};
}

ChallengeResultDialog::Content TxSpreadResultDialog::contentFor(const SoloTxSpreadOutcome& outcome)
{
    const QString threshold = challengeMeasureText(outcome.threshold) + QStringLiteral("mm");
    // Used by the two failing kinds only. It shows the streak from before the run, so 4 reads "4 →
    // 0".
    const QString streakReset = QStringLiteral("\u21BB Streak Reset: %1 \u2192 0").arg(outcome.streakBefore);
    switch (outcome.kind) {
    case SoloTxSpreadOutcomeKind::spreadExceeded:
        // The series index counts from zero and is raised by one for display, while the shot
        // number is shown as stored: index 2 and shot 27 read "Series 3, Shot 27".
        return { shell::KitIcon::close, QStringLiteral("GAME OVER"), kSpreadRed,
            { { QStringLiteral("Spread exceeded threshold at Series %1, Shot %2")
                      .arg(outcome.failedSeriesIndex.value_or(0) + 1)
                      .arg(outcome.failedAtShot.value_or(0)),
                  {}, kSpreadText },
                { QStringLiteral("Spread:"),
                    QString::number(outcome.spread.value_or(0.0), 'f', 1) + QStringLiteral("mm"),
                    kSpreadRed },
                { QStringLiteral("Threshold:"), threshold, kSpreadBlue },
                { streakReset, {}, kSpreadOrange, true },
                { spreadAdviceLine(outcome.shotsProcessed.value_or(0)), {}, kSpreadGrey, false, true } } };
    case SoloTxSpreadOutcomeKind::timerExpired: {
        // The run's own total wins over the session constant. With a total of 60 and 42 shots
        // fired, the rows read "42/60" and 18 unfired.
        const int total = outcome.totalShots.value_or(TXSpreadSession::kShotsPerRun);
        return { shell::KitIcon::timer, QStringLiteral("Time Expired"), kSpreadText,
            { { QStringLiteral("Session Failed"), {}, kSpreadRed },
                { QStringLiteral("Timer expired with unfired shots:"), {}, kSpreadGrey },
                { QStringLiteral("\u2022 Shots fired: %1/%2").arg(outcome.shotsFired).arg(total), {},
                    kSpreadText },
                { QStringLiteral("\u2022 Unfired shots: %1").arg(total - outcome.shotsFired), {},
                    kSpreadText },
                { streakReset, {}, kSpreadOrange, true },
                { QStringLiteral("You must complete all 60 shots within the time limit."), {}, kSpreadText,
                    false, true } } };
    }
    case SoloTxSpreadOutcomeKind::win: {
        const bool champion = outcome.stage == TXSpreadStage::champion;
        const int required = challengeRequiredWins(outcome.stage);
        // A completed stage shows the full count without consulting the progress record: with 5
        // required wins it reads "5/5". Otherwise the record's current streak is shown, or 0 when
        // the outcome carries no record.
        const int shownStreak
            = outcome.stageCompleted ? required : (outcome.progress ? outcome.progress->currentStreak : 0);
        const std::optional<TXSpreadStage> next = challengeNextStage(outcome.stage);
        // The streak row names what the wins lead to: the next stage's label, or the final title
        // for Champion and wherever no next stage exists.
        const QString target
            = champion || !next ? QStringLiteral("Olympic Grouper") : challengeStageLabel(*next);
        // Completion takes precedence in the title, so a Champion run that completes the stage
        // reads "LEVEL COMPLETE!". The star and purple depend on the stage alone and stay in both
        // cases.
        Content content { champion ? shell::KitIcon::star : shell::KitIcon::check,
            outcome.stageCompleted
                ? QStringLiteral("LEVEL COMPLETE!")
                : (champion ? QStringLiteral("CHAMPION WIN!") : QStringLiteral("MATCH PASSED!")),
            champion ? kSpreadPurple : kSpreadGreen,
            { { QStringLiteral("All 6 series stayed under %1 spread!").arg(threshold), {}, kSpreadText },
                { QStringLiteral("Max Spread:"), QStringLiteral("\u2264") + threshold, kSpreadGreen },
                { QStringLiteral("\u2197 Streak: %1/%2 \u2192 %3").arg(shownStreak).arg(required).arg(target),
                    {}, kSpreadBlue, true } } };
        // Added only when this win finished the stage and another one follows. The limit shown is
        // the next stage's for the same event, not the threshold of the run just shot.
        if (outcome.stageCompleted && next) {
            content.rows.append(
                { QStringLiteral("%1 UNLOCKED! %2 wins with \u2264%3mm")
                        .arg(challengeStageLabel(*next))
                        .arg(challengeRequiredWins(*next))
                        .arg(challengeMeasureText(spreadThresholdTable(outcome.eventType, *next))),
                    {}, kSpreadAmber, true, false, shell::KitIcon::unlock });
        }
        // Appended after the optional unlock row so that the quote closes the list.
        content.rows.append({ spreadStageQuote(outcome.stage), {}, kSpreadGrey, false, true });
        return content;
    }
    // This wording fits a full run whose progression could not be stored. The streak is quoted
    // from before the run because the result was not counted.
    case SoloTxSpreadOutcomeKind::notRecorded:
        return { shell::KitIcon::save, QStringLiteral("NOT RECORDED"), kSpreadOrange,
            { { QStringLiteral("All 60 shots stayed inside %1, but your progression could not be saved.")
                      .arg(threshold),
                  {}, kSpreadText },
                { QStringLiteral("\u2139 Your shots and your session are saved as normal."), {},
                    kSpreadBlue },
                { QStringLiteral("Streak unchanged at %1 \u2014 this run does not count either way.")
                        .arg(outcome.streakBefore),
                    {}, kSpreadOrange, false, false, shell::KitIcon::pause },
                { QStringLiteral("Nothing wrong with your grouping. Check your storage and shoot it again."),
                    {}, kSpreadGrey, false, true } } };
    }
    return {};
}

TxSpreadResultDialog::TxSpreadResultDialog(const SoloTxSpreadOutcome& outcome, QWidget* parent)
    : ChallengeResultDialog(
        keyFor(outcome.kind), QStringLiteral("solo_tx_spread"), contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_tx_spread_result_dialog.cpp"
