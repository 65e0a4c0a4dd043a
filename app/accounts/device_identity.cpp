/*
 * Describes this machine by id, name and platform, and builds the registry record from such
 * values.
 */
#include "accounts/device_identity.h"

#include "lane_display/lane_display_prefs.h"
#include "platform/preference_store.h"

#include <QSysInfo>

namespace tarvex::accounts
{

QString DeviceIdentity::platformName()
{
    const QString kernel = QSysInfo::kernelType();
    // QSysInfo reports kernel names in lower case; the three known ones are mapped to display
    // names.
    if (kernel == u"linux") {
        return QStringLiteral("Linux");
    }
    if (kernel == u"darwin") {
        return QStringLiteral("macOS");
    }
    if (kernel == u"winnt") {
        return QStringLiteral("Windows");
    }
    // Another kernel keeps its own name, such as "freebsd"; an empty one reads as Linux.
    return kernel.isEmpty() ? QStringLiteral("Linux") : kernel;
}

DeviceIdentity DeviceIdentity::local(PreferenceStore& preferences)
{
    return local(preferences, QSysInfo::machineHostName());
}

DeviceIdentity DeviceIdentity::local(PreferenceStore& preferences, const QString& computerName)
{
    DeviceIdentity identity;
    identity.id = lane_display::laneDisplayTabletId(preferences);
    identity.platform = platformName();
    const QString trimmed = computerName.trimmed();
    // " Desk-PC " becomes "Desk-PC", while a name of blanks alone gives way to the platform name.
    identity.name = trimmed.isEmpty() ? identity.platform : trimmed;
    return identity;
}

Json deviceRecordMap(
    const QString& deviceId, qint64 lastSeenAtMs, const QString& name, const QString& platform)
{
    return Json { { "deviceId", deviceId }, { "platform", platform }, { "name", name },
        { "lastSeenAt", lastSeenAtMs } };
}

} // namespace tarvex::accounts
