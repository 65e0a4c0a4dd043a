/*
 * Turns a finished run's JSON result into the dialog for its outcome kind. The installed presenter
 * parses the result, takes the shooter's name from the adapter, and hands the shared result
 * presentation a factory for the dialog. Dialog contents are written against a run record, so
 * helpers here copy the outcome into one and then correct the combined row.
 */
#include "modes/ui/catch_me_lane_outcome_dialog.h"

#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "modes/ui/catch_me_fail_dialog.h"
#include "modes/ui/catch_me_not_recorded_dialog.h"
#include "modes/ui/catch_me_time_expired_dialog.h"
#include "modes/ui/catch_me_win_dialog.h"
#include "shell/system_actions.h"

namespace tarvex::modes
{

QString CatchMeLaneOutcomeDialog::keyFor(SoloCatchMeOutcomeKind kind)
{
    switch (kind) {
    case SoloCatchMeOutcomeKind::caught:
        return QStringLiteral("solo_catch_me_win_dialog");
    case SoloCatchMeOutcomeKind::notCaught:
        return QStringLiteral("solo_catch_me_fail_dialog");
    case SoloCatchMeOutcomeKind::timerExpired:
        return QStringLiteral("solo_catch_me_timer_expired_dialog");
    case SoloCatchMeOutcomeKind::notRecorded:
        return QStringLiteral("solo_catch_me_not_recorded_dialog");
    }
    return {};
}

CatchMeLaneOutcomeDialog::CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind kind, Content content, QWidget* parent)
    : ChallengeResultDialog(keyFor(kind), QStringLiteral("solo_catch_me"), std::move(content), parent)
{
}

// Fields not set here keep their defaults. The outcome's total is not carried over, which is why
// showCombined has to write that row afterwards.
CatchMeSession CatchMeLaneOutcomeDialog::runOf(const SoloCatchMeOutcome& outcome)
{
    CatchMeSession run;
    run.eventType = outcome.eventType;
    run.stage = outcome.stage;
    run.targetScore = outcome.target;
    run.totalShots = outcome.totalShots;
    run.virtualShotCount = outcome.virtualShotCount;
    run.isGameOver = outcome.gameOver;
    return run;
}

void CatchMeLaneOutcomeDialog::showCombined(Content& content, const SoloCatchMeOutcome& outcome)
{
    // Air rifle keeps one decimal, so 612.34 shows as 612.3. Other events drop the fraction
    // without rounding, so 571.9 would show as 571.
    const auto score = [&outcome](double value) {
        return outcome.eventType == training::EventType::airRifle10m ? QString::number(value, 'f', 1)
                                                                      : QString::number(static_cast<qint64>(value));
    };
    for (Row& row : content.rows) {
        // The row is found by its exact text. If the label is worded differently, no row matches
        // and the content stays as it was.
        if (row.text == QStringLiteral("Combined:")) {
            row = ResultValueRow(row.text, score(outcome.total) + QStringLiteral(" / ") + score(outcome.target), row.colour);
        }
    }
}

std::unique_ptr<CatchMeLaneOutcomeDialog> pickCatchMeDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
{
    switch (outcome.kind) {
    case SoloCatchMeOutcomeKind::caught:
        return std::make_unique<CatchMeWinDialog>(outcome, parent);
    case SoloCatchMeOutcomeKind::notCaught:
        return std::make_unique<CatchMeFailDialog>(outcome, parent);
    case SoloCatchMeOutcomeKind::timerExpired:
        return std::make_unique<CatchMeTimeExpiredDialog>(outcome, parent);
    case SoloCatchMeOutcomeKind::notRecorded:
        // Leaves the switch so that a value outside the enumerators also ends in the not-recorded
        // dialog.
        break;
    }
    return std::make_unique<CatchMeNotRecordedDialog>(outcome, parent);
}

namespace
{

QCoro::Task<> presentCatchMeOutcome(QWidget* screen, lane_display::LaneModeAdapter* adapter, Json result,
    std::shared_ptr<shell::SystemActions> actions)
{
    // Lives in the coroutine's frame until the presentation completes, so the dialog factory below
    // can capture it by reference.
    const SoloCatchMeOutcome outcome = SoloCatchMeOutcome::fromJson(result);
    // The Zirav Ov certificate names its shooter.
    std::optional<QString> shooter;
    // The cast gives null for a null adapter or another mode's adapter, and the name then stays
    // unset. It is read before the wait, so the adapter is not needed afterwards.
    if (const auto* run = dynamic_cast<const SoloCatchMe*>(adapter)) {
        shooter = run->startContext().shooterName;
    }
    // Only a caught run with the Olympic completion certificate passes one on; other certificates
    // are left out of the presentation.
    const bool olympic = outcome.kind == SoloCatchMeOutcomeKind::caught && outcome.certificate
        && outcome.certificate->certificateType == TXTrainerCertificateType::catchMeOlympicCompletion;
    const std::optional<TXTrainerCertificate> earned = olympic ? outcome.certificate : std::nullopt;
    // The release call gives up the unique_ptr's ownership, so the presentation receives a plain
    // pointer to the new dialog.
    co_await presentChallengeResult(
        screen, earned, [&outcome](QWidget* parent) { return pickCatchMeDialog(outcome, parent).release(); },
        shooter, std::move(actions));
}

} // namespace

void installCatchMeLaneOutcomePresenter(shell::ServiceLocator& locator, lane_display::LaneModeViews& views)
{
    // The locator is captured by reference and used at each presentation, so it must outlive the
    // views' presenter.
    views.setPresenter(QStringLiteral("catchMe"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter* adapter, int, Json result) {
            return presentCatchMeOutcome(
                screen, adapter, std::move(result), shell::registeredSystemActions(locator));
        });
}

} // namespace tarvex::modes

#include "moc_catch_me_lane_outcome_dialog.cpp"
