/*
 * Keeps one program-wide factory for the finals race in a function-local static, empty until set;
 * setting it again replaces the earlier one.
 */
#include "solo/screen/solo_shadow_finals_steps.h"

namespace tarvex::solo
{

namespace
{

ShadowFinalsStepsFactory& shadowFinalsStepsSlot()
{
    static ShadowFinalsStepsFactory factory;
    return factory;
}

} // namespace

void setShadowFinalsStepsFactory(ShadowFinalsStepsFactory factory)
{
    shadowFinalsStepsSlot() = std::move(factory);
}

const ShadowFinalsStepsFactory& shadowFinalsStepsFactory()
{
    return shadowFinalsStepsSlot();
}

} // namespace tarvex::solo
