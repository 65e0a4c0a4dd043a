#include "target/connection/display_target.h"

#include "platform/preference_store.h"
#include "target/connection/connection_labels.h"

namespace tarvex::target
{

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
