/*
 * Reads and writes the connection settings in the preference store, with a default for the port,
 * address and LED brightness. One mode is also held in memory for the whole process, and only the
 * functions with Global in their name touch it.
 */
#include "target/connection_preferences.h"

#include "platform/link_defaults.h"
#include "platform/preference_store.h"
#include "training/stored_names.h"

namespace tarvex::target::connection_preferences
{

namespace
{

constexpr int kDefaultPort = 10901;
constexpr int kDefaultLedBrightness = 75;
const QString kDefaultAddress = QString::fromLatin1(kTargetAccessPointAddress);

// Direct until loadConnectionModeGlobal or setConnectionModeGlobal has run.
NetworkMode& globalMode()
{
    static NetworkMode mode = NetworkMode::direct;
    return mode;
}

} // namespace

NetworkMode modeFromText(const QString& text)
{
    if (text == QLatin1String("lan")) {
        return NetworkMode::lan;
    }
    if (text == QLatin1String("range") || text == QLatin1String("sta")) {
        return NetworkMode::range;
    }
    return NetworkMode::direct;
}

NetworkMode loadConnectionMode(const PreferenceStore& store)
{
    return modeFromText(store.getString(QString::fromLatin1(kModeKey)));
}

int loadConnectionPort(const PreferenceStore& store)
{
    return store.getInt(QString::fromLatin1(kPortKey), kDefaultPort);
}

QString loadConnectionIp(const PreferenceStore& store)
{
    return store.getString(QString::fromLatin1(kAddressKey), kDefaultAddress);
}

int loadLedBrightness(const PreferenceStore& store)
{
    return store.getInt(QString::fromLatin1(kLedBrightnessKey), kDefaultLedBrightness);
}

void saveConnectionMode(PreferenceStore& store, NetworkMode mode)
{
    // The written name has to be one that modeFromText reads back, or the next load falls to
    // direct.
    store.setString(QString::fromLatin1(kModeKey), training::valueName(mode));
}

NetworkMode loadConnectionModeGlobal(const PreferenceStore& store)
{
    globalMode() = loadConnectionMode(store);
    return globalMode();
}

NetworkMode connectionModeGlobal()
{
    return globalMode();
}

void setConnectionModeGlobal(PreferenceStore& store, NetworkMode mode)
{
    // Memory and store change together, so connectionModeGlobal gives the new mode without another
    // read.
    globalMode() = mode;
    saveConnectionMode(store, mode);
}

} // namespace tarvex::target::connection_preferences
