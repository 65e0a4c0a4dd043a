/*
 * Keeps one program-wide factory for the match race in a function-local static, empty until set;
 * setting it again replaces the earlier one.
 */
#include "solo/screen/solo_shadow_match_steps.h"

namespace tarvex::solo
{

namespace
{

ShadowMatchStepsFactory& shadowMatchStepsSlot()
{
    static ShadowMatchStepsFactory factory;
    return factory;
}

} // namespace

void setShadowMatchStepsFactory(ShadowMatchStepsFactory factory)
{
    shadowMatchStepsSlot() = std::move(factory);
}

const ShadowMatchStepsFactory& shadowMatchStepsFactory()
{
    return shadowMatchStepsSlot();
}

} // namespace tarvex::solo
