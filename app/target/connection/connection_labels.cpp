/*
 * Turns addresses, times, network modes and target models into the short texts and colours of the
 * connection screens, and checks typed IPv4 addresses. The functions keep no state; lastSeenLabel
 * even takes the current time from its caller. The switches over enums have no default branch, so
 * a compiler can warn when an enumerator is not handled, and a value outside the enum reaches the
 * return after the switch.
 */
#include "target/connection/connection_labels.h"

#include "target/discovered_device.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::target
{

QString targetAddressLabel(const QString& address)
{
    return laneLabelForIp(address);
}

bool isValidIpv4(const QString& text)
{
    // Empty parts are kept by split, so "1..2.3" also yields four parts and is refused only by the
    // empty check in the loop.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    for (const QString& part : parts) {
        // toInt would take a sign or surrounding blanks.
        if (part.isEmpty()
            || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            return false;
        }
        bool ok = false;
        const int value = part.toInt(&ok);
        // With digits alone left, toInt fails only on overflow. "007" passes as 7, "256" does not.
        if (!ok || value > 255) {
            return false;
        }
    }
    return true;
}

QString lastSeenLabel(const std::optional<QDateTime>& lastConnected, const QDateTime& now)
{
    if (!lastConnected || !lastConnected->isValid()) {
        return QStringLiteral("Never");
    }
    // Negative when the stored time lies after now, for instance after a clock change; that also
    // reads as "Just now".
    const qint64 seconds = lastConnected->secsTo(now);
    if (seconds < 60) {
        return QStringLiteral("Just now");
    }
    // Each division rounds down, so 119 seconds show as "1m ago" and 47 hours as "1d ago". From
    // seven full days on the date is shown.
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    const qint64 days = hours / 24;
    if (days < 7) {
        return QString::number(days) + QStringLiteral("d ago");
    }
    // The day is taken in the stored time's own time zone, with no conversion to that of now.
    const QDate date = lastConnected->date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

quint32 networkModeColor(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::lan:
        return 0x8B5CF6;
    case NetworkMode::range:
        return 0x10B981;
    case NetworkMode::direct:
        return 0x3B82F6;
    }
    return kUnknownModeColor;
}

QString targetModelWord(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy:
    case TargetModel::model1:
        return QStringLiteral("10m");
    case TargetModel::model2:
        return QStringLiteral("Pro");
    case TargetModel::model3:
        return QStringLiteral("Rifle");
    case TargetModel::score:
        return QStringLiteral("Score");
    }
    return {};
}

QString connectionModeTitle(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct:
        return QStringLiteral("Direct WiFi Connection");
    case NetworkMode::range:
        return QStringLiteral("Range Network");
    case NetworkMode::lan:
        return QStringLiteral("Ethernet/LAN");
    }
    return {};
}

QString connectionModeExplanation(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct:
        return QStringLiteral("Connect tablet to target's WiFi hotspot (TX10.9-LANE###)");
    case NetworkMode::range:
        return QStringLiteral("Target and tablet on same club/range WiFi network");
    case NetworkMode::lan:
        return QStringLiteral("Target connected via Ethernet cable to competition network");
    }
    return {};
}

QString connectionModeLogLine(NetworkMode mode)
{
    return QStringLiteral("Connection mode: ") + networkModeLabel(mode) + QStringLiteral(" — ")
        + connectionModeTitle(mode);
}

} // namespace tarvex::target
