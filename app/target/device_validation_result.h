#pragma once

#include "target/target_model.h"
#include "training/event_type.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// Whether a target model can score an event, with a better event when it cannot.
struct DeviceValidationResult {
    TargetModel model = TargetModel::legacy;
    training::EventType event = training::EventType::airPistol10m;
    bool compatible = true;
    std::optional<training::EventType> suggestedEvent;

    static DeviceValidationResult of(TargetModel model, training::EventType event);

    QString toString() const;
    bool operator==(const DeviceValidationResult&) const = default;
};

// Empty when compatible; otherwise the sentence the incompatible-target dialog shows.
QString validationMessage(const DeviceValidationResult& result);

} // namespace tarvex::target
