#pragma once

#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/challenge_result_dialog.h"

#include <QString>

#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::modes
{

// A lane Zirav Ov outcome on the shared dark result frame, closed only by CLOSE. Each outcome kind
// has its own dialog; pickCatchMeDialog makes the one of the outcome's kind.
class CatchMeLaneOutcomeDialog : public ChallengeResultDialog
{
    Q_OBJECT

public:
    // The dialog's key for the outcome's kind.
    static QString keyFor(SoloCatchMeOutcomeKind kind);

protected:
    CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind kind, Content content, QWidget* parent);

    // The outcome's figures as the run record the desktop dialog contents read.
    static CatchMeSession runOf(const SoloCatchMeOutcome& outcome);
    // Puts the lane's own combined score and target, in the event's scoring, on the "Combined:" row.
    static void showCombined(Content& content, const SoloCatchMeOutcome& outcome);
};

std::unique_ptr<CatchMeLaneOutcomeDialog> pickCatchMeDialog(
    const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);

// Puts the lane's Zirav Ov result presentation among the lane's mode views; an Olympic
// certificate's share sheet is the locator's when the result is shown.
void installCatchMeLaneOutcomePresenter(shell::ServiceLocator& locator, lane_display::LaneModeViews& views);

} // namespace tarvex::modes
