#pragma once

#include "platform/json.h"
#include "target/device_capabilities.h"
#include "target/firmware_version.h"
#include "target/network_mode.h"
#include "target/target_model.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvex::target
{

// What a target says about itself in its ECHO reply. Immutable once built and
// shared by pointer between the link, its listeners and the screens.
struct DeviceInfo {
    std::optional<QString> name;
    std::optional<qint64> model;
    std::optional<qint64> productVersion;
    bool gift = false;
    std::optional<QString> owner;
    std::optional<qint64> fwBuild;
    std::optional<QString> version;
    std::optional<QString> staIp;
    std::optional<QString> ethIp;
    bool staConnected = false;
    std::optional<QString> staSsid;
    bool ctrlLocked = false;
    std::optional<double> doppler;
    std::optional<QString> serial;
    qint64 totalShots = 0;
    std::optional<double> motorSpeed;
    std::optional<qint64> motorPwm;
    std::optional<qint64> motorModel;
    std::optional<bool> ethExclusive;
    // The address the application used to reach the target, not read from the reply.
    std::optional<QString> connectionIp;
    std::optional<QString> mac;
    DeviceCapabilities capabilities;

    // Never fails: an unreadable reply (NAME, VERSION or an address of the
    // wrong kind) is logged and gives the default record with the address.
    static DeviceInfo fromEcho(const Json& reply, const std::optional<QString>& connectionIp);

    NetworkMode networkMode() const { return networkModeForIp(connectionIp); }
    bool competitionCapable() const { return mac && !mac->isEmpty(); }
    TargetModel targetModel() const { return targetModelForNumber(model); }
    std::optional<FirmwareVersion> firmwareVersion() const
    {
        return firmwareVersionOf(productVersion, version, fwBuild);
    }

    QString toString() const;
    bool operator==(const DeviceInfo&) const = default;
};

using DeviceInfoPtr = std::shared_ptr<const DeviceInfo>;

// The firmware label, else the version text as sent (even empty), else "Unknown".
QString deviceVersionLabel(const DeviceInfo& info);

// The resale notice shown next to a presented target's name.
std::optional<QString> giftNoticeOf(const DeviceInfo& info);

// The reply conversions: each gives its key's fallback for a value of the wrong kind.
namespace echo_value
{
std::optional<qint64> toInteger(const Json* value);
std::optional<double> toReal(const Json* value);
bool toStrictFlag(const Json* value);
bool toLooseFlag(const Json* value);
std::optional<QString> toLabel(const Json* value);
bool toFeatureFlag(const Json* value);
} // namespace echo_value

} // namespace tarvex::target
