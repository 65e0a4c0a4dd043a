/*
 * Holds a single factory for the whole program, created empty on first use, replaced by the setter
 * and read by reference.
 */
#include "solo/screen/solo_field_mode_steps.h"

namespace tarvex::solo
{

namespace
{

FieldModeStepsFactory& fieldModeStepsSlot()
{
    static FieldModeStepsFactory factory;
    return factory;
}

} // namespace

void setFieldModeStepsFactory(FieldModeStepsFactory factory)
{
    fieldModeStepsSlot() = std::move(factory);
}

const FieldModeStepsFactory& fieldModeStepsFactory()
{
    return fieldModeStepsSlot();
}

} // namespace tarvex::solo
