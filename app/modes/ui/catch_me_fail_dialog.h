#pragma once

#include "modes/ui/catch_me_lane_outcome_dialog.h"

namespace tarvex::modes
{

// A lost lane Zirav Ov run, with the elimination line when the target went out of reach.
class CatchMeFailDialog : public CatchMeLaneOutcomeDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloCatchMeOutcome& outcome);

    explicit CatchMeFailDialog(const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
