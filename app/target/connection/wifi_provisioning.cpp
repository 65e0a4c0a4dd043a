#include "target/connection/wifi_provisioning.h"

#include "platform/json.h"

namespace tarvex::target
{

namespace
{

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString oneMember(const char* key, const Json& value)
{
    Json object = Json::object();
    object[key] = value;
    return jsonText(object);
}

} // namespace

TargetWifiState targetWifiStateOf(const DeviceInfo* info)
{
    TargetWifiState state;
    if (info == nullptr || !info->staSsid || info->staSsid->trimmed().isEmpty()) {
        return state;
    }
    state.ssid = *info->staSsid;
    state.status = info->staConnected ? TargetWifiStatus::connected : TargetWifiStatus::savedNotConnected;
    return state;
}

QString targetWifiLine(const TargetWifiState& state)
{
    return state.ssid ? QStringLiteral("Target Wi-Fi: ") + *state.ssid
                      : QStringLiteral("Target Wi-Fi: not set");
}

QString staWifiConfigCommand(const QString& ssid, const QString& password)
{
    Json command = Json::object();
    command["STA_SSID"] = ssid;
    command["STA_PWD"] = password;
    command["STA_REBOOT"] = 1;
    return jsonText(command);
}

QStringList targetWifiCommands(const QString& ssid, const QString& password, bool rebootCapable)
{
    if (rebootCapable) {
        return { oneMember("STA_SSID", ssid), oneMember("STA_PWD", password), oneMember("STA_SAVE", 1),
            oneMember("STA_REBOOT", 1) };
    }
    return { oneMember("WIFI_SSID", ssid), oneMember("WIFI_PWD", password) };
}

QString targetWifiSentLogLine(const QString& ssid, bool rebootCapable)
{
    return (rebootCapable ? QStringLiteral("WiFi sent to ESP32 target — rebooting to join ")
                          : QStringLiteral("WiFi saved to Arduino target — power-cycle it to join "))
        + quoted(ssid) + QLatin1Char('.');
}

QString targetJoiningWifiText(const QString& ssid, bool rebootCapable)
{
    return QStringLiteral("The target is ")
        + (rebootCapable ? QStringLiteral("rebooting") : QStringLiteral("saving WiFi (power-cycle it now)"))
        + QStringLiteral(" and will join ") + quoted(ssid)
        + QStringLiteral(".\n\nNow connect this tablet to ") + quoted(ssid)
        + QStringLiteral(", then it will appear in Range mode automatically.");
}

QString targetWifiSetupIntro(bool rebootCapable)
{
    return QStringLiteral(
               "Send your router's WiFi to the target so it can join the network. The target will ")
        + (rebootCapable ? QStringLiteral("reboot") : QStringLiteral("need a power-cycle"))
        + QStringLiteral(" to apply.");
}

} // namespace tarvex::target
