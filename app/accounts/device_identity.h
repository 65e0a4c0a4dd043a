#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::accounts
{

// This machine as the account's device registry knows it.
struct DeviceIdentity {
    QString id;
    QString name;
    QString platform;

    // The running system's name as the platform reports it ("Linux").
    static QString platformName();
    // The installation id the lane display link keeps, the computer name (the platform name when
    // the name is empty) and the platform.
    static DeviceIdentity local(PreferenceStore& preferences);
    static DeviceIdentity local(PreferenceStore& preferences, const QString& computerName);
};

// deviceId, platform, name and lastSeenAt of one device document.
Json deviceRecordMap(const QString& deviceId, qint64 lastSeenAtMs, const QString& name,
    const QString& platform = DeviceIdentity::platformName());

} // namespace tarvex::accounts
