/*
 * Picks lane colours for a run's stage and pace. Neither switch has a default, so a value outside
 * the enumerators reaches the return after it: grey for a stage, red for a pace.
 */
#include "modes/ui/catch_me_lane_colours.h"

namespace tarvex::modes
{

QColor catchMeLaneStageColour(CatchMeStage stage)
{
    switch (stage) {
    case CatchMeStage::beginner:
        return historical::kLaneGreen;
    case CatchMeStage::amateur:
        return historical::kLaneOrange;
    case CatchMeStage::pro:
        return historical::kLaneBlue;
    case CatchMeStage::champion:
        return historical::kLanePurple;
    }
    return kCatchMeLaneGrey;
}

QColor catchMeLanePaceColour(CatchMePace pace)
{
    switch (pace) {
    case CatchMePace::green:
        return historical::kLaneGreen;
    case CatchMePace::amber:
        return kCatchMeLaneAmber;
    case CatchMePace::red:
        // Red shares the fallback return below.
        break;
    }
    return kCatchMeLaneRed;
}

} // namespace tarvex::modes
