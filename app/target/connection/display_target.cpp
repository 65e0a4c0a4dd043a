#include "target/connection/display_target.h"

#include "platform/preference_store.h"
#include "target/connection/connection_labels.h"

namespace tarvex::target
{

namespace
{

bool& autoReconnectSwitch()
{
    static bool enabled = true;
    return enabled;
}

} // namespace

void saveDisplayTarget(
    PreferenceStore& preferences, const QString& address, const QString& laneName, int laneNumber, int port)
{
    preferences.setString(QString::fromLatin1(display_target_keys::ip), address);
    preferences.setInt(QString::fromLatin1(display_target_keys::port), port);
    preferences.setInt(QString::fromLatin1(display_target_keys::laneNumber), laneNumber);
    preferences.setString(QString::fromLatin1(display_target_keys::laneName), laneName);
    preferences.setBool(QString::fromLatin1(display_target_keys::autoReconnect), true);
    autoReconnectSwitch() = true;
}

bool loadAutoReconnect(const PreferenceStore& preferences)
{
    const bool enabled = preferences.getBool(QString::fromLatin1(display_target_keys::autoReconnect), true);
    autoReconnectSwitch() = enabled;
    return enabled;
}

bool autoReconnectEnabled()
{
    return autoReconnectSwitch();
}

void setAutoReconnectEnabled(bool enabled)
{
    autoReconnectSwitch() = enabled;
}

std::optional<DisplayTarget> loadSavedDisplayTarget(const PreferenceStore& preferences)
{
    const QString address = preferences.getString(QString::fromLatin1(display_target_keys::ip));
    if (address.isEmpty() || !preferences.getBool(QString::fromLatin1(display_target_keys::autoReconnect))) {
        return std::nullopt;
    }
    return DisplayTarget { address,
        preferences.getInt(QString::fromLatin1(display_target_keys::port), kDirectApPort),
        preferences.getString(QString::fromLatin1(display_target_keys::laneName)) };
}

DisplayTarget directApEndpoint(const std::optional<DisplayTarget>& target)
{
    if (target && isAccessPointNetwork(target->address)) {
        return *target;
    }
    return DisplayTarget { QString::fromLatin1(kDirectApAddress), kDirectApPort,
        QStringLiteral("Direct AP") };
}

bool isAccessPointNetwork(const QString& address)
{
    return address.startsWith(QLatin1String("192.168.109."));
}

} // namespace tarvex::target
