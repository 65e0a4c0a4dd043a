/*
 * Keeps one replaceable factory for each of three widgets, so that the solo screen can show them
 * without knowing the code that builds them.
 */
#include "solo/views/solo_mode_cards.h"

namespace tarvex::solo
{

namespace
{

// A static inside a function is built at its first use, so a factory can be set during start-up
// whatever the order of initialisation.
SoloModeCardFactory& trackerCardSlot()
{
    static SoloModeCardFactory factory;
    return factory;
}

SoloModeCardFactory& challengerBadgeSlot()
{
    static SoloModeCardFactory factory;
    return factory;
}

SoloModeCardFactory& shadowRaceCardSlot()
{
    static SoloModeCardFactory factory;
    return factory;
}

} // namespace

void setCatchMeTrackerCardFactory(SoloModeCardFactory factory)
{
    trackerCardSlot() = std::move(factory);
}

// Empty until a factory is set, so test it before calling.
const SoloModeCardFactory& catchMeTrackerCardFactory()
{
    return trackerCardSlot();
}

void setTxChallengerBadgeFactory(SoloModeCardFactory factory)
{
    challengerBadgeSlot() = std::move(factory);
}

const SoloModeCardFactory& txChallengerBadgeFactory()
{
    return challengerBadgeSlot();
}

void setShadowRaceCardFactory(SoloModeCardFactory factory)
{
    shadowRaceCardSlot() = std::move(factory);
}

const SoloModeCardFactory& shadowRaceCardFactory()
{
    return shadowRaceCardSlot();
}

} // namespace tarvex::solo
