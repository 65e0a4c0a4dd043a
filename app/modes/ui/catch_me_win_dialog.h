#pragma once

#include "modes/ui/catch_me_lane_outcome_dialog.h"

namespace tarvex::modes
{

// A won lane Zirav Ov run: the desktop success content with the lane's combined score.
class CatchMeWinDialog : public CatchMeLaneOutcomeDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloCatchMeOutcome& outcome);

    explicit CatchMeWinDialog(const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
