/*
 * Records whether a target model supports an event and words the refusal shown to the user. The
 * factory asks the target model functions for the verdict and fills in the result, and the message
 * is built later from that result alone.
 */
#include "target/device_validation_result.h"

namespace tarvex::target
{

DeviceValidationResult DeviceValidationResult::of(TargetModel model, training::EventType event)
{
    DeviceValidationResult result;
    result.model = model;
    result.event = event;
    result.compatible = targetSupportsEvent(model, event);
    // A suggestion is looked up only after a refusal, so suggestedEvent stays empty on a
    // compatible result. toString leaves it out.
    if (!result.compatible) {
        result.suggestedEvent = suggestedEventFor(model, event);
    }
    return result;
}

QString DeviceValidationResult::toString() const
{
    return QStringLiteral("DeviceValidationResult(model: ") + targetModelDisplayName(model)
        + QStringLiteral(", event: ") + training::valueName(event) + QStringLiteral(", compatible: ")
        + (compatible ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

QString validationMessage(const DeviceValidationResult& result)
{
    if (result.compatible) {
        return {};
    }
    return QStringLiteral("This ") + targetModelDisplayName(result.model)
        + QStringLiteral(" target does not support ") + incompatibleEventLongName(result.event)
        + QStringLiteral(". Please select a compatible event or connect to a different target.");
}

} // namespace tarvex::target
