#include "target/firmware/firmware_classification.h"

namespace tarvex::target::firmware
{

FirmwareLine firmwareLineOf(const DeviceInfo& info)
{
    if (info.motorModel == std::optional<qint64>(1)) {
        return FirmwareLine::score;
    }
    if (info.mac && !info.mac->isEmpty()) {
        return FirmwareLine::pro;
    }
    if (info.motorSpeed) {
        return FirmwareLine::training;
    }
    return FirmwareLine::unknown;
}

FirmwareStatus firmwareStatusOf(
    const std::optional<FirmwareVersion>& target, const std::optional<FirmwareVersion>& image)
{
    if (!target || !image) {
        return FirmwareStatus::unknown;
    }
    if (*target == *image) {
        return FirmwareStatus::upToDate;
    }
    return target->isBefore(*image) ? FirmwareStatus::updateAvailable : FirmwareStatus::newerThanApp;
}

} // namespace tarvex::target::firmware
