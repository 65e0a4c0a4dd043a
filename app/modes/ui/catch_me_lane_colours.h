#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_session.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include <QColor>

namespace tarvex::modes
{

// The lane display's Zirav Ov colours: each stage's own, and the pace of a run in green, amber
// (an unlock, or a pace that needs more) and red (failure).
QColor catchMeLaneStageColour(CatchMeStage stage);
QColor catchMeLanePaceColour(CatchMePace pace);

inline const QColor kCatchMeLaneNearWhite { 0xF0, 0xF6, 0xFC };
inline const QColor& kCatchMeLaneGrey = historical::kLaneGrey;
inline const QColor& kCatchMeLaneRed = historical::kLaneError;
inline const QColor& kCatchMeLaneAmber = historical::kLaneAmber;
inline const QColor& kCatchMeLaneOrange = historical::kLaneOrange;

} // namespace tarvex::modes
