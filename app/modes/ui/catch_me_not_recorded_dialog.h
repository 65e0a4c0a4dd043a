#pragma once

#include "modes/ui/catch_me_lane_outcome_dialog.h"

namespace tarvex::modes
{

// A lane Zirav Ov run whose end could not be saved and checked: it counts neither way.
class CatchMeNotRecordedDialog : public CatchMeLaneOutcomeDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloCatchMeOutcome& outcome);

    explicit CatchMeNotRecordedDialog(const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
