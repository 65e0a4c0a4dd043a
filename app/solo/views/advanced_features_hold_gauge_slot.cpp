/*
 * Keeps one factory for the whole process in a function-local static, created empty on first use,
 * so the setter can run at any point during start-up.
 */
#include "solo/views/advanced_features_hold_gauge_slot.h"

namespace tarvex::solo
{

namespace
{

AdvancedFeaturesGaugeFactory& advancedFeaturesGaugeSlot()
{
    static AdvancedFeaturesGaugeFactory factory;
    return factory;
}

} // namespace

void setAdvancedFeaturesGaugeFactory(AdvancedFeaturesGaugeFactory factory)
{
    advancedFeaturesGaugeSlot() = std::move(factory);
}

const AdvancedFeaturesGaugeFactory& advancedFeaturesGaugeFactory()
{
    return advancedFeaturesGaugeSlot();
}

} // namespace tarvex::solo
