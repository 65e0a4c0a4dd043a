#include "solo/views/solo_mode_cards.h"

namespace tarvex::solo
{

namespace
{

SoloModeCardFactory& trackerCardSlot()
{
    static SoloModeCardFactory factory;
    return factory;
}

} // namespace

void setCatchMeTrackerCardFactory(SoloModeCardFactory factory)
{
    trackerCardSlot() = std::move(factory);
}

const SoloModeCardFactory& catchMeTrackerCardFactory()
{
    return trackerCardSlot();
}

} // namespace tarvex::solo
