#pragma once

#include "modes/ui/catch_me_lane_outcome_dialog.h"

namespace tarvex::modes
{

// A lane Zirav Ov run whose match time ran out with shots still to fire.
class CatchMeTimeExpiredDialog : public CatchMeLaneOutcomeDialog
{
    Q_OBJECT

public:
    static Content contentFor(const SoloCatchMeOutcome& outcome);

    explicit CatchMeTimeExpiredDialog(const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);
};

} // namespace tarvex::modes
