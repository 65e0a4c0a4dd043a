/*
 * Holds the fixed tables that tie a target model to its name, colour and events, and an event to
 * its kind and dialog name. supportedEventsOf() is the base: the support check and the suggestion
 * both read its list, so a change there changes both. The functions keep no state.
 */
#include "target/target_model.h"

namespace tarvex::target
{

using training::EventType;

TargetModel targetModelForNumber(std::optional<qint64> modelNumber)
{
    // Tested first because reading an empty optional is undefined.
    if (!modelNumber) {
        return TargetModel::legacy;
    }
    switch (*modelNumber) {
    case 1:
        return TargetModel::model1;
    case 2:
        return TargetModel::model2;
    case 3:
        return TargetModel::model3;
    case 4:
        return TargetModel::score;
    default:
        return TargetModel::legacy;
    }
}

QString targetModelDisplayName(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy:
        return QStringLiteral("Heritage (10m)");
    case TargetModel::model1:
        return QStringLiteral("10m Air");
    case TargetModel::model2:
        return QStringLiteral("Linden Dual (25m+50m)");
    case TargetModel::model3:
        return QStringLiteral("50m Rifle");
    case TargetModel::score:
        return QStringLiteral("Birch Score");
    }
    return {};
}

quint32 targetModelColor(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy:
        return 0x9E9E9E;
    case TargetModel::model1:
        return 0x2196F3;
    case TargetModel::model2:
        return 0x4CAF50;
    case TargetModel::model3:
        return 0x9C27B0;
    case TargetModel::score:
        return 0x009688;
    }
    // Only a value outside the enum gets here; it is given the legacy grey.
    return 0x9E9E9E;
}

// The order of each list matters, because suggestedEventFor() takes the first entry of the wanted
// kind. On model2 a pistol request yields sportsPistol25m and a rifle request rifleProne50m.
QList<EventType> supportedEventsOf(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy:
    case TargetModel::model1:
    case TargetModel::score:
        return { EventType::airPistol10m, EventType::airRifle10m };
    case TargetModel::model2:
        return { EventType::sportsPistol25m, EventType::standardPistol25m, EventType::centreFire25m,
            EventType::rapidFire25m, EventType::freePistol50m, EventType::rifleProne50m,
            EventType::rifle3P50m };
    case TargetModel::model3:
        return { EventType::rifleProne50m, EventType::rifle3P50m };
    }
    return {};
}

bool targetSupportsEvent(TargetModel model, EventType event)
{
    return supportedEventsOf(model).contains(event);
}

bool isPistolEvent(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return true;
    case EventType::airRifle10m:
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return false;
    }
    return false;
}

// The request itself is not looked for, only its kind: freePistol50m on model2 gives
// sportsPistol25m although the model supports it. A caller that wants to keep a supported event
// has to ask targetSupportsEvent() first.
std::optional<EventType> suggestedEventFor(TargetModel model, EventType requested)
{
    const QList<EventType> supported = supportedEventsOf(model);
    // first() below needs a list with at least one entry; the list is empty only for a model
    // outside the enum.
    if (supported.isEmpty()) {
        return std::nullopt;
    }
    const bool pistol = isPistolEvent(requested);
    for (EventType event : supported) {
        if (isPistolEvent(event) == pistol) {
            return event;
        }
    }
    // No event of the same kind: airPistol10m on model3, which lists rifle events only, ends here
    // with rifleProne50m.
    return supported.first();
}

QString incompatibleEventLongName(EventType event)
{
    if (event == EventType::rifle3P50m) {
        return QStringLiteral("50m Rifle 3-Position");
    }
    // Names other than the three-position rifle's are kept in one place, so the two forms cannot
    // drift apart.
    return incompatibleEventShortName(event);
}

QString incompatibleEventShortName(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return QStringLiteral("10m Air Pistol");
    case EventType::airRifle10m:
        return QStringLiteral("10m Air Rifle");
    case EventType::sportsPistol25m:
        return QStringLiteral("25m Sports Pistol");
    case EventType::standardPistol25m:
        return QStringLiteral("25m Standard Pistol");
    case EventType::centreFire25m:
        return QStringLiteral("25m Centre Fire");
    case EventType::rapidFire25m:
        return QStringLiteral("25m Rapid Fire");
    case EventType::rifleProne50m:
        return QStringLiteral("50m Rifle Prone");
    case EventType::rifle3P50m:
        return QStringLiteral("50m Rifle 3P");
    case EventType::freePistol50m:
        return QStringLiteral("50m Free Pistol");
    }
    return {};
}

} // namespace tarvex::target
