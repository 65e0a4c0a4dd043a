/*
 * Translates the outcome of a run into the key, headline, coloured rows and advice of its result
 * dialog. The constructor picks the key by outcome kind and passes it to the base with the rows
 * from contentFor(), so nothing is kept here afterwards. The advice line and its sign are free
 * functions sharing one set of shot bands. The desktop dialog reuses the key, the advice and
 * several of the row lists, and edits some rows by index, so the order of rows matters outside
 * this code too.
 */
#include "modes/ui/tx_trainer_result_dialog.h"

#include <cmath>

namespace tarvex::modes
{

namespace
{

const QColor kTrainerRed(0xF8, 0x51, 0x49);
const QColor kTrainerGreen(0x3F, 0xB9, 0x50);
const QColor kTrainerBlue(0x58, 0xA6, 0xFF);
const QColor kTrainerOrange(0xFF, 0x6B, 0x35);
const QColor kTrainerAmber(0xF0, 0xB4, 0x29);
const QColor kTrainerPurple(0xA3, 0x71, 0xF7);
const QColor kTrainerText(0xF0, 0xF6, 0xFC);
const QColor kTrainerGrey(0x8B, 0x94, 0x9E);

// No default case, so a compiler can warn when a new stage lacks a quote; a value outside the
// enumerators ends in an empty string.
QString trainerStageQuote(TXTrainerStage stage)
{
    switch (stage) {
    case TXTrainerStage::beginner:
        return QStringLiteral("Every champion was once a beginner who refused to give up.");
    case TXTrainerStage::amateur:
        return QStringLiteral("Consistency is the mother of mastery.");
    case TXTrainerStage::pro:
        return QStringLiteral("Excellence is not a skill, it's an attitude.");
    case TXTrainerStage::champion:
        return QStringLiteral("Champions are made when nobody is watching.");
    }
    return {};
}

// Rounds to the nearest whole number, halves away from zero, so 571.5 is printed as 572 and no
// decimals appear.
QString wholeText(double value)
{
    return QString::number(static_cast<qint64>(std::llround(value)));
}

} // namespace

// The bands are tested in rising order, so each test needs just its upper bound: shot 9 is still
// early, 10 starts the next band, 30 and 50 the two after it. A shot number of 0 or less lands in
// the first band, which is why the desktop hint replaces 0 before calling.
QString trainerAdviceLine(int failedShot, int expected)
{
    if (failedShot <= 1) {
        return QStringLiteral("First shot failed - Stay focused from the start!");
    }
    if (failedShot < 10) {
        return QStringLiteral("Failed early - Focus on your fundamentals!");
    }
    if (failedShot < 30) {
        return QStringLiteral("Good start! Keep building consistency!");
    }
    if (failedShot < 50) {
        // The failing shot itself is not counted: a miss on shot 32 gives 31 perfect shots.
        return QStringLiteral("So close! You had %1 perfect shots!").arg(failedShot - 1);
    }
    // Here too the failing shot is left out, so shot 55 of 60 reads 54/60.
    return QStringLiteral("Almost there! %1/%2 perfect - Don't give up!").arg(failedShot - 1).arg(expected);
}

// Its limits of 1, 10, 30 and 50 mirror trainerAdviceLine(). Moving a limit in one function alone
// would put a sign beside the wrong sentence.
shell::KitIcon trainerAdviceSign(int failedShot)
{
    if (failedShot <= 1) {
        return shell::KitIcon::targetCross;
    }
    if (failedShot < 10) {
        return shell::KitIcon::dumbbell;
    }
    if (failedShot < 30) {
        return shell::KitIcon::flame;
    }
    return failedShot < 50 ? shell::KitIcon::stars : shell::KitIcon::star;
}

// The desktop dialog takes its key from here as well, so a renamed key changes both dialogs.
QString TxTrainerResultDialog::keyFor(SoloTxTrainerOutcomeKind kind)
{
    switch (kind) {
    case SoloTxTrainerOutcomeKind::shotFailed:
        return QStringLiteral("solo_tx_trainer_game_over_dialog");
    case SoloTxTrainerOutcomeKind::championTotalFail:
        return QStringLiteral("solo_tx_trainer_total_low_dialog");
    case SoloTxTrainerOutcomeKind::timerExpired:
        return QStringLiteral("solo_tx_trainer_timer_expired_dialog");
    case SoloTxTrainerOutcomeKind::win:
        return QStringLiteral("solo_tx_trainer_win_dialog");
    case SoloTxTrainerOutcomeKind::notRecorded:
        return QStringLiteral("solo_tx_trainer_not_recorded_dialog");
    }
    return {};
}

ChallengeResultDialog::Content TxTrainerResultDialog::contentFor(const SoloTxTrainerOutcome& outcome)
{
    const QString stage = challengeStageLabel(outcome.stage);
    const QString streakReset = QStringLiteral("\u21BB Streak Reset: %1 \u2192 0").arg(outcome.streakBefore);
    // An outcome without a positive limit is counted against the standard run length, which keeps
    // the unfired count and the advice from using a zero total.
    const int limit = outcome.shotLimit > 0 ? outcome.shotLimit : TXTrainerSession::kShotsPerRun;
    switch (outcome.kind) {
    case SoloTxTrainerOutcomeKind::shotFailed: {
        // A missing shot number becomes 0, which the text shows as "Shot #0" and the advice treats
        // as a first-shot failure.
        const int shot = outcome.totalShots.value_or(0);
        return {
            shell::KitIcon::close, QStringLiteral("GAME OVER"), kTrainerRed,
            { { QStringLiteral("Shot #%1 failed to meet %2 requirement").arg(shot).arg(stage), {},
                  kTrainerText },
                { QStringLiteral("Your Shot:"),
                    outcome.score ? QString::number(*outcome.score, 'f', 1) : QStringLiteral("-"),
                    kTrainerRed },
                { QStringLiteral("Required:"),
                    outcome.threshold ? QStringLiteral("\u2265") + QString::number(*outcome.threshold, 'f', 1)
                                      : QStringLiteral("-"),
                    kTrainerGreen },
                { streakReset, {}, kTrainerOrange, true },
                { trainerAdviceLine(shot, limit), {}, kTrainerGrey, false, true, trainerAdviceSign(shot) } }
        };
    }
    case SoloTxTrainerOutcomeKind::championTotalFail: {
        // Without criteria the total falls back to whole rings out of 600 and the required value
        // to a dash, so the optional is never read while empty.
        const bool decimal = outcome.criteria && outcome.criteria->decimalScoring;
        const QString total = decimal
            ? QString::number(outcome.decimalTotal.value_or(0.0), 'f', 1) + QStringLiteral("/654.0")
            : wholeText(outcome.integerTotal.value_or(0.0)) + QStringLiteral("/600");
        return { shell::KitIcon::trendingDown, QStringLiteral("TOTAL TOO LOW"), kTrainerRed,
            { { QStringLiteral(
                    "All 60 shots met the per-shot minimum, but total score fell short of Champion "
                    "requirement."),
                  {}, kTrainerText },
                { QStringLiteral("Your Total:"), total, kTrainerRed },
                { QStringLiteral("Required:"),
                    outcome.criteria
                        ? QStringLiteral("\u2265") + outcome.criteria->formatValue(outcome.criteria->minTotal)
                        : QStringLiteral("-"),
                    kTrainerGreen },
                { streakReset, {}, kTrainerOrange, true },
                { QStringLiteral(
                      "No red dots  -  your consistency is there! Now push the total higher. Champions are "
                      "made in the margins."),
                    {}, kTrainerGrey, false, true } } };
    }
    // The desktop dialog recolours the fifth and sixth of these six rows by index; adding or
    // moving a row means adapting it there. With a limit of 60 and 45 shots fired, the list shows
    // 45/60 and 15 unfired.
    case SoloTxTrainerOutcomeKind::timerExpired:
        return { shell::KitIcon::timer, QStringLiteral("Time Expired"), kTrainerText,
            { { QStringLiteral("Session Failed"), {}, kTrainerRed },
                { QStringLiteral("Timer expired with unfired shots:"), {}, kTrainerGrey },
                { QStringLiteral("\u2022 Shots fired: %1/%2").arg(outcome.shotsFired).arg(limit), {},
                    kTrainerText },
                { QStringLiteral("\u2022 Unfired shots: %1").arg(limit - outcome.shotsFired), {},
                    kTrainerText },
                { QStringLiteral("Your streak has been reset to 0"), {}, kTrainerOrange, true, false,
                    shell::KitIcon::warning },
                { QStringLiteral("You must complete all shots within the time limit."), {}, kTrainerText,
                    false, true } } };
    case SoloTxTrainerOutcomeKind::win: {
        const bool champion = outcome.stage == TXTrainerStage::champion;
        const int required = challengeRequiredWins(outcome.stage);
        // A cleared stage shows its full count without reading the progress: with three wins
        // required the row reads 3/3. Otherwise the current streak is shown, or 0 when the outcome
        // carries no progress.
        const int shownStreak
            = outcome.stageCleared ? required : (outcome.progress ? outcome.progress->currentStreak : 0);
        const std::optional<TXTrainerStage> next = challengeNextStage(outcome.stage);
        // The target is the following stage. The champion stage, or one with no successor, points
        // to "Olympic" instead, so next is not dereferenced when empty.
        const QString target = champion || !next ? QStringLiteral("Olympic") : challengeStageLabel(*next);
        // The event decides the scale here, not the criteria as for a low total: 10 m air rifle is
        // shown in decimals out of 60 x 10.9 = 654.0, other events in whole rings out of 600.
        const QString score = outcome.eventType == training::EventType::airRifle10m
            ? QString::number(outcome.decimalTotal.value_or(0.0), 'f', 1) + QStringLiteral("/654.0")
            : wholeText(outcome.integerTotal.value_or(0.0)) + QStringLiteral("/600");
        // A cleared stage takes the headline before the champion test, so a champion win that
        // clears the stage reads "LEVEL COMPLETE!" while keeping the champion's star and purple.
        Content content { champion ? shell::KitIcon::star : shell::KitIcon::check,
            outcome.stageCleared
                ? QStringLiteral("LEVEL COMPLETE!")
                : (champion ? QStringLiteral("CHAMPION WIN!") : QStringLiteral("PERFECT MATCH!")),
            champion ? kTrainerPurple : kTrainerGreen,
            { { QStringLiteral("All 60 shots met %1 requirement (\u2265%2)")
                      .arg(stage, QString::number(shotMinimumFor(outcome.eventType, outcome.stage), 'f', 1)),
                  {}, kTrainerText },
                { QStringLiteral("Score:"), score, kTrainerGreen },
                { QStringLiteral("\u2197 Streak: %1/%2 \u2192 %3").arg(shownStreak).arg(required).arg(target),
                    {}, kTrainerBlue, true } } };
        // This row goes in before the quote and so gets index 3, where the desktop dialog replaces
        // it. A cleared stage without a successor gets no such row.
        if (outcome.stageCleared && next) {
            content.rows.append({ QStringLiteral("%1 UNLOCKED! %2 wins with \u2265%3")
                                      .arg(challengeStageLabel(*next).toUpper())
                                      .arg(challengeRequiredWins(*next))
                                      .arg(QString::number(shotMinimumFor(outcome.eventType, *next), 'f', 1)),
                {}, kTrainerAmber, true, false, shell::KitIcon::unlock });
        }
        // The quote is for the stage just shot, not the one unlocked, and closes the list with or
        // without an unlock row.
        content.rows.append({ trainerStageQuote(outcome.stage), {}, kTrainerGrey, false, true });
        return content;
    }
    // The wording states that every shot passed, so it fits a full run whose progress failed to
    // save. The desktop dialog writes its own rows for this kind.
    case SoloTxTrainerOutcomeKind::notRecorded:
        return { shell::KitIcon::save, QStringLiteral("NOT RECORDED"), kTrainerOrange,
            { { QStringLiteral(
                    "All 60 shots met the %1 requirement, but your progression could not be saved.")
                      .arg(stage),
                  {}, kTrainerText },
                { QStringLiteral("\u2139 Your shots and your session are saved as normal."), {},
                    kTrainerBlue },
                { QStringLiteral("Streak unchanged at %1 \u2014 this run does not count either way.")
                        .arg(outcome.streakBefore),
                    {}, kTrainerOrange, false, false, shell::KitIcon::pause },
                { QStringLiteral("Nothing wrong with your shooting. Check your storage and shoot it again."),
                    {}, kTrainerGrey, false, true } } };
    }
    return {};
}

// Both helpers are static, so they can run here while the base's arguments are being prepared.
TxTrainerResultDialog::TxTrainerResultDialog(const SoloTxTrainerOutcome& outcome, QWidget* parent)
    : ChallengeResultDialog(
        keyFor(outcome.kind), QStringLiteral("solo_tx_trainer"), contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_tx_trainer_result_dialog.cpp"
