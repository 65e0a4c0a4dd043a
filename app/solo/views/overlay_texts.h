#pragma once

#include "training/event_type.h"

#include <QString>

namespace tarvex::solo
{

// The texts of the challenge and completion overlays.

// "587/600" with integer scores, "612.4/654.0" with decimal ones.
QString matchCompleteScoreText(
    bool decimalScoring, double totalScore, double totalDecimalScore, int shotCount);
// "Continue to Certificate (12)" while counting, plain at 0.
QString certificateButtonLabel(int secondsLeft);
// "Results in 17 seconds"
QString completionCountdownText(int seconds);
// "RECORD SHOTS IN 3"
QString recordCountdownText(int seconds);
// "Shot 3 of 8"
QString challengeSetupShotText(int virtualShotNumber, int virtualShotCount);
// "51.3 / 612.0" for 10 m air rifle, whole numbers (truncated) for the others: "75 / 566".
QString challengeSetTotalsText(double virtualTotal, double targetTotal, training::EventType event);
// The shots left of a 60-shot Zirav Ov after its virtual ones.
int catchUpShots(int virtualShots);
// "52 shots to catch up"
QString catchUpText(int shots);
// "Your turn! Fire 52 shots to catch up."
QString challengeStartLogLine(int shots);

} // namespace tarvex::solo
