#include "target/discovery_announce.h"

#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "target/network_mode.h"

#include <QDateTime>
#include <QStringList>

#include <exception>

namespace tarvex::target
{

namespace
{

const QString kAnnounceTextPrefix = QStringLiteral("TARVEX_ANNOUNCE:");
constexpr int kAnnounceFieldCount = 8;
constexpr int kAnnounceDefaultPort = 10901;

// The scan's log: the announce is read as part of it.
void announceLog(const QString& text)
{
    debugLog("NetworkScan", text);
}

bool linkStateOn(const QString& field)
{
    const QString state = field.trimmed().toUpper();
    return state == QLatin1String("GREEN") || state == QLatin1String("AMBER") || state == QLatin1String("1");
}

std::optional<qint64> announceVersionCode(const QString& field)
{
    QString text = field.trimmed();
    if (text.startsWith(QLatin1Char('V')) || text.startsWith(QLatin1Char('v'))) {
        text.remove(0, 1);
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 3) {
        return std::nullopt;
    }
    const auto part = [&parts](int index) {
        bool ok = false;
        const qint64 value = parts[index].toLongLong(&ok);
        return ok ? value : 0;
    };
    return part(0) * 100 + part(1) * 10 + part(2);
}

} // namespace

bool isDiscoveryAnnounce(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() <= kAnnounceFieldCount - 1) {
        return false;
    }
    bool ok = false;
    const int port = fields[3].trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

std::optional<DiscoveredDevice> parseDiscoveryAnnounce(const QString& senderAddress, const QString& text)
{
    try {
        QString body = text;
        if (body.startsWith(kAnnounceTextPrefix)) {
            body.remove(0, kAnnounceTextPrefix.size());
        }
        QStringList fields = body.split(QLatin1Char(','));
        if (fields.size() < kAnnounceFieldCount) {
            return std::nullopt;
        }
        for (QString& field : fields) {
            field = field.trimmed();
        }
        bool ok = false;
        int port = fields[3].toInt(&ok);
        if (!ok) {
            port = kAnnounceDefaultPort;
        }
        qint64 totalShots = fields[5].toLongLong(&ok);
        if (!ok) {
            totalShots = 0;
        }
        const bool wifiOn = linkStateOn(fields[6]);
        const bool lanOn = linkStateOn(fields[7]);
        const NetworkMode mode = networkModeForIp(senderAddress);

        announceLog(QStringLiteral("Parsed device: ") + fields[0] + QStringLiteral(", STA:") + fields[1]
            + QStringLiteral(", ETH:") + fields[2] + QStringLiteral(", WiFi:") + boolText(wifiOn)
            + QStringLiteral(", LAN:") + boolText(lanOn) + QStringLiteral(", Mode:")
            + networkModeLabel(mode));

        DiscoveredDevice device;
        device.ip = senderAddress;
        device.port = port;
        device.name = fields[0];
        device.mode = mode;
        device.versionCode = announceVersionCode(fields[4]);
        if (wifiOn) {
            device.staIp = fields[1];
        }
        if (lanOn) {
            device.ethIp = fields[2];
        }
        device.lastSeen = QDateTime::currentDateTime();
        device.raw = Json { { "NAME", fields[0] }, { "STA_IP", fields[1] }, { "ETH_IP", fields[2] },
            { "PORT", port }, { "VERSION", fields[4] }, { "TOTAL_SHOTS", totalShots },
            { "WIFI_STATE", wifiOn }, { "LAN_STATE", lanOn } };
        return device;
    } catch (...) {
        announceLog(
            QStringLiteral("Error parsing discovery response: ") + errorText(std::current_exception()));
        return std::nullopt;
    }
}

} // namespace tarvex::target
