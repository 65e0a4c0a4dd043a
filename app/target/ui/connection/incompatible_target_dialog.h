#pragma once

#include "target/device_info.h"
#include "training/event_type.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::target
{

class DeviceDetection;

enum class IncompatibleTargetChoice { changeEvent, disconnect };

// "Incompatible Target": what the target is, why it cannot score the event, the events it can
// score (a tap on one, or "Use" with the suggested one, chooses change event) and "Disconnect".
// A tap outside does not close it. The detection, when given, keeps the validation it shows.
QCoro::Task<std::optional<IncompatibleTargetChoice>> showIncompatibleTargetDialog(
    QWidget* context, DeviceInfo info, training::EventType event, DeviceDetection* detection);

} // namespace tarvex::target
