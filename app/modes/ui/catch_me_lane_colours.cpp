#include "modes/ui/catch_me_lane_colours.h"

namespace tarvex::modes
{

QColor catchMeLaneStageColour(CatchMeStage stage)
{
    switch (stage) {
    case CatchMeStage::beginner:
        return QColor(0x3F, 0xB9, 0x50);
    case CatchMeStage::amateur:
        return QColor(0xFF, 0x6B, 0x35);
    case CatchMeStage::pro:
        return QColor(0x58, 0xA6, 0xFF);
    case CatchMeStage::champion:
        return QColor(0xA3, 0x71, 0xF7);
    }
    return kCatchMeLaneGrey;
}

QColor catchMeLanePaceColour(CatchMePace pace)
{
    switch (pace) {
    case CatchMePace::green:
        return catchMeLaneStageColour(CatchMeStage::beginner);
    case CatchMePace::amber:
        return kCatchMeLaneAmber;
    case CatchMePace::red:
        break;
    }
    return kCatchMeLaneRed;
}

} // namespace tarvex::modes
