/*
 * Saves and reads the target the lane tablet dials directly, and works out the endpoint for direct
 * mode. Automatic reconnection exists twice: as a stored preference and as a process-wide
 * variable. Saving a target turns both on, loadAutoReconnect copies the stored value into the
 * variable, and setAutoReconnectEnabled changes the variable alone.
 */
#include "target/connection/display_target.h"

#include "platform/preference_store.h"
#include "target/connection/connection_labels.h"

namespace tarvex::target
{

namespace
{

bool& autoReconnectSwitch()
{
    // Created on first use and returned by reference, so the functions below read and assign the
    // same variable.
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
    // Nothing is stored, so a later loadAutoReconnect brings the saved value back.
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

QString loadAccessPointAddress(const PreferenceStore& preferences)
{
    // Trimmed first because isValidIpv4 refuses blanks, and a stray one would discard a good
    // setting.
    const QString stored = preferences.getString(QString::fromLatin1(display_target_keys::accessPoint)).trimmed();
    return isValidIpv4(stored) ? stored : QString::fromLatin1(kDirectApAddress);
}

DisplayTarget directApEndpoint(const std::optional<DisplayTarget>& target, const QString& accessPoint)
{
    // A target on this network keeps its own port and lane name; otherwise both are the defaults
    // below.
    if (target && isAccessPointNetwork(target->address, accessPoint)) {
        return *target;
    }
    return DisplayTarget { accessPoint, kDirectApPort, QStringLiteral("Direct AP") };
}

bool isAccessPointNetwork(const QString& address, const QString& accessPoint)
{
    const qsizetype lastDot = accessPoint.lastIndexOf(QLatin1Char('.'));
    // Without a dot the prefix would be empty, and every address starts with an empty text.
    if (lastDot <= 0) {
        return false;
    }
    // The prefix keeps its dot, so one ending in "4." does not match a third octet of 40.
    return address.startsWith(accessPoint.left(lastDot + 1));
}

} // namespace tarvex::target
