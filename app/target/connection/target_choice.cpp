#include "target/connection/target_choice.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tarvex::target
{

namespace
{

int laneFromAddress(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return 0;
    }
    const int n = parts[3].toInt();
    if (parts[0] == QLatin1String("10") && parts[1] == QLatin1String("109")
        && parts[2] == QLatin1String("109")) {
        return n < 100 ? n : n - 100;
    }
    if (parts[0] == QLatin1String("192") && parts[1] == QLatin1String("168")) {
        return n >= 100 && n <= 250 ? n - 100 : n;
    }
    return n;
}

} // namespace

int parseLaneNumber(const DiscoveredDevice& device)
{
    static const QRegularExpression laneWord(
        QStringLiteral("LANE\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    if (device.name) {
        if (const QRegularExpressionMatch match = laneWord.match(*device.name); match.hasMatch()) {
            return match.captured(1).toInt();
        }
        if (const QRegularExpressionMatch match = digits.match(*device.name); match.hasMatch()) {
            return match.captured(1).toInt();
        }
    }
    return laneFromAddress(device.ip);
}

QString laneTileTitle(const DiscoveredDevice& device)
{
    return QStringLiteral("LANE ")
        + QStringLiteral("%1").arg(parseLaneNumber(device), 2, 10, QLatin1Char('0'));
}

std::optional<DiscoveredDevice> pickAutoConnectTarget(
    const QList<DiscoveredDevice>& found, const std::optional<DisplayTarget>& saved)
{
    // A tablet that has a target of its own never takes another one only because it answered
    // alone: on a shared network that lone answer may be the next lane's target.
    if (saved) {
        const auto it = std::find_if(found.begin(), found.end(),
            [&](const DiscoveredDevice& device) { return device.ip == saved->address; });
        if (it != found.end()) {
            return *it;
        }
        return std::nullopt;
    }
    if (found.size() == 1) {
        return found.first();
    }
    return std::nullopt;
}

} // namespace tarvex::target
