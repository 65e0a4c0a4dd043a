/*
 * Builds the record of a target from the address that answered and its ECHO reply, and derives the
 * labels, lane number and key by which it is shown and told apart. An unreadable reply gives no
 * device at all, rather than a default record. The name comes from the reply when sent, otherwise
 * from the address, and the lane number is taken from that display name first. The address helpers
 * are free functions, so they also work without a device.
 */
#include "target/discovered_device.h"

#include "platform/link_defaults.h"
#include "target/target_message_log.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvex::target
{

namespace
{

constexpr int kTargetPort = 10901;
// The result of laneNumber when neither the display name nor the address gives a number.
constexpr int kNoLane = 999;

// Present and not null, the value must be text; nullopt in `ok` means it was not.
std::optional<QString> textMember(const Json& object, const char* key, bool& ok)
{
    const Json* value = jsonMember(object, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        // The flag is only ever lowered here, so one flag can run through several calls and still
        // show that one of them failed.
        ok = false;
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// Only the JSON number 1 (or 1.0) counts; true and the text "1" do not.
bool isNumberOne(const Json* value)
{
    return value != nullptr && value->is_number() && value->get<double>() == 1.0;
}

// Takes whole numbers or decimal text, such as 12 or " 12 "; a fraction or other text gives
// nothing.
std::optional<qint64> versionCodeOf(const Json* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer() || value->is_number_unsigned()) {
        return value->get<qint64>();
    }
    if (value->is_string()) {
        bool ok = false;
        const qint64 code = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DiscoveredDevice> DiscoveredDevice::fromEcho(const QString& address, const Json& reply)
{
    if (!reply.is_object()) {
        return std::nullopt;
    }
    bool readable = true;
    DiscoveredDevice device;
    device.ip = address;
    device.port = kTargetPort;
    device.name = textMember(reply, "NAME", readable);
    const std::optional<QString> staIp = textMember(reply, "STA_IP", readable);
    const std::optional<QString> ethIp = textMember(reply, "ETH_IP", readable);
    // Checked after all the text reads, so one wrong kind among NAME, STA_IP and ETH_IP rejects
    // the reply, even for an address that would not have been kept.
    if (!readable) {
        return std::nullopt;
    }
    // Without MODEL the default model stays; a MODEL that is not a whole number is looked up as
    // "no number".
    if (const Json* model = jsonMember(reply, "MODEL"); model != nullptr) {
        const bool integer = model->is_number_integer() || model->is_number_unsigned();
        device.model
            = targetModelForNumber(integer ? std::optional<qint64>(model->get<qint64>()) : std::nullopt);
    }
    device.mode = networkModeForIp(address);
    device.versionCode = versionCodeOf(jsonMember(reply, "TX_VERSION"));
    // An address is kept only while its link is reported up, so a STA_IP sent along with
    // STA_CONNECTED 0 is dropped.
    if (isNumberOne(jsonMember(reply, "STA_CONNECTED"))) {
        device.staIp = staIp;
    }
    if (isNumberOne(jsonMember(reply, "ETH_LINK"))) {
        device.ethIp = ethIp;
    }
    device.lastSeen = QDateTime::currentDateTime();
    device.raw = reply;
    return device;
}

QString DiscoveredDevice::displayName() const
{
    return name ? *name : laneLabelForIp(ip);
}

int DiscoveredDevice::laneNumber() const
{
    // Takes the first run of digits in the display name: "Lane007" gives 7 and "Stand 12 B3" gives
    // 12. The expression is static so that it is compiled once.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(displayName());
    bool ok = false;
    if (match.hasMatch()) {
        const int lane = match.captured().toInt(&ok);
        // A run of digits too long for an int fails here and falls through to the address.
        if (ok) {
            return lane;
        }
    }
    // Used for a name without digits: "Left" at an address ending in 42 gives 42.
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() == 4) {
        const int last = parts.last().toInt(&ok);
        if (ok) {
            return last;
        }
    }
    return kNoLane;
}

QString DiscoveredDevice::key() const
{
    return hostPortLabel(ip, port);
}

QString DiscoveredDevice::toString() const
{
    return QStringLiteral("DiscoveredDevice(") + displayName() + QStringLiteral(" @ ") + ip + QLatin1Char(':')
        + QString::number(port) + QLatin1Char(')');
}

// lastSeen and raw are left out, so a repeated reply with the same details does not count as a
// change.
bool DiscoveredDevice::sameDataAs(const DiscoveredDevice& other) const
{
    return ip == other.ip && port == other.port && name == other.name && model == other.model
        && mode == other.mode && versionCode == other.versionCode && staIp == other.staIp
        && ethIp == other.ethIp;
}

QString hostPortLabel(const QString& address, int port)
{
    // The usual port is left out, so the key of a device built by fromEcho is its plain address.
    if (port == kTargetPort) {
        return address;
    }
    return address + QLatin1Char(':') + QString::number(port);
}

QString laneLabelForIp(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return address;
    }
    // Tested before the lane ranges, so the access point gets its own label whatever its last part
    // is.
    if (address == QLatin1String(kTargetAccessPointAddress)) {
        return QStringLiteral("Direct AP");
    }
    bool ok = false;
    int n = parts[3].toInt(&ok);
    if (!ok) {
        // Zero lies outside both lane ranges, so an unreadable last part returns the address
        // unchanged.
        n = 0;
    }
    const bool lanNetwork = parts[0] == QLatin1String("10") && parts[1] == QLatin1String("109")
        && parts[2] == QLatin1String("109") && n >= 100 && n <= 200;
    const bool rangeNetwork
        = parts[0] == QLatin1String("192") && parts[1] == QLatin1String("168") && n >= 100 && n <= 250;
    if (lanNetwork || rangeNetwork) {
        // Lanes count from 100 and are padded to three digits: a last part of 107 gives "Lane007",
        // and 100 gives "Lane000".
        return QStringLiteral("Lane") + QStringLiteral("%1").arg(n - 100, 3, 10, QLatin1Char('0'));
    }
    return address;
}

QString maskIpAddresses(const QString& text)
{
    return TargetMessageLog::maskAddresses(text);
}

std::optional<QString> targetAltLabel(const DiscoveredDevice& device)
{
    // The STA address is preferred over the ETH one; the address already in use is skipped, since
    // it would tell the user nothing new.
    for (const std::optional<QString>& address : { device.staIp, device.ethIp }) {
        if (address && !address->isEmpty() && *address != device.ip) {
            return address;
        }
    }
    return std::nullopt;
}

} // namespace tarvex::target
