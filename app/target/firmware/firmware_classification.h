#pragma once

#include "target/device_info.h"
#include "target/firmware_version.h"

#include <optional>

namespace tarvex::target::firmware
{

// Which firmware line a target runs, judged from its ECHO fields.
enum class FirmwareLine { training, pro, score, unknown };

// How a target's version compares with the image the application carries.
enum class FirmwareStatus { upToDate, updateAvailable, newerThanApp, unknown };

FirmwareLine firmwareLineOf(const DeviceInfo& info);
FirmwareStatus firmwareStatusOf(
    const std::optional<FirmwareVersion>& target, const std::optional<FirmwareVersion>& image);

} // namespace tarvex::target::firmware
