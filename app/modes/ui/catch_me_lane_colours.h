#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_session.h"

#include <QColor>

namespace tarvex::modes
{

// The lane display's Zirav Ov colours: each stage's own, and the pace of a run in green, amber
// (an unlock, or a pace that needs more) and red (failure).
QColor catchMeLaneStageColour(CatchMeStage stage);
QColor catchMeLanePaceColour(CatchMePace pace);

inline const QColor kCatchMeLaneNearWhite { 0xF0, 0xF6, 0xFC };
inline const QColor kCatchMeLaneGrey { 0x8B, 0x94, 0x9E };
inline const QColor kCatchMeLaneRed { 0xF8, 0x51, 0x49 };
inline const QColor kCatchMeLaneAmber { 0xD2, 0x99, 0x22 };
inline const QColor kCatchMeLaneOrange { 0xFF, 0x6B, 0x35 };

} // namespace tarvex::modes
