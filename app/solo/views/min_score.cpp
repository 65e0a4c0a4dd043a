/*
 * Finds the lowest allowed shot score in two steps: the event gives the beginner's value, and the
 * stage adds 0, 1 or 2 to it. minScoreText() only formats a minimum it is handed.
 */
#include "solo/views/min_score.h"

namespace tarvex::solo
{

using training::EventType;

double minScoreFor(EventType event, TXTrainerStage stage)
{
    double beginner = 7.0;
    switch (event) {
    case EventType::airPistol10m:
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        beginner = 7.0;
        break;
    case EventType::airRifle10m:
        beginner = 8.0;
        break;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
        beginner = 6.0;
        break;
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        beginner = 5.0;
        break;
    }
    // Champion shares the minimum of pro: air rifle goes 8.0, 9.0, 10.0, 10.0 through the stages,
    // rapid fire 5.0, 6.0, 7.0, 7.0.
    switch (stage) {
    case TXTrainerStage::beginner:
        return beginner;
    case TXTrainerStage::amateur:
        return beginner + 1.0;
    case TXTrainerStage::pro:
    case TXTrainerStage::champion:
        return beginner + 2.0;
    }
    return beginner;
}

QString minScoreText(EventType event, double minimum)
{
    if (event == EventType::airRifle10m) {
        return QString::number(minimum, 'f', 1);
    }
    // The cast cuts the fraction off and does not round: 7.9 would read "7".
    return QString::number(static_cast<qint64>(minimum));
}

} // namespace tarvex::solo
