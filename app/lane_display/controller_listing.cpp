/*
 * Turns discovery answers and typed text into the values the controller and lane pickers work
 * with, using free functions that keep no state. Discovered controllers become listings, which can
 * be sorted, described in one line or made into a choice with a WebSocket address. Typed text goes
 * through parsers that give an empty optional for anything they do not accept. Addresses are read
 * more strictly than lane numbers: digits alone, where a lane number may carry a sign.
 */
#include "lane_display/controller_listing.h"

#include "lane_display/lane_display_prefs.h"
#include "lane_display/ld_discovery.h"
#include "platform/link_defaults.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

constexpr int kDefaultControllerPort = kDisplayLinkPort;

// Decimal digits only (no sign, no blanks) making a number from low to high.
std::optional<int> digitsIn(const QString& text, int low, int high)
{
    // Five digits are enough for 65535 and keep toInt() from overflowing. Leading zeros count
    // towards the length: "00080" gives 80, "000080" gives none. Comparing with '0' to '9' also
    // turns away the digits of other scripts, which QChar::isDigit() would let in.
    if (text.isEmpty() || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const int value = text.toInt();
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A whole number from low to high.
std::optional<int> wholeNumberIn(const QString& text, int low, int high)
{
    bool ok = false;
    // toInt() takes a leading sign, so "+7" gives 7. Text that is no number, or one too large for
    // an int, clears ok.
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ControllerListing listingFromDiscovered(const LdDiscoveredController& controller)
{
    return ControllerListing { .name = controller.controllerName,
        .host = controller.ip,
        .port = controller.wsPort,
        .hostName = controller.hostName,
        .activity = controller.activity,
        .laneCount = controller.laneCount };
}

QList<ControllerListing> listingsFromDiscovered(const QList<LdDiscoveredController>& controllers)
{
    QList<ControllerListing> listings;
    listings.reserve(controllers.size());
    for (const LdDiscoveredController& controller : controllers) {
        listings.append(listingFromDiscovered(controller));
    }
    return listings;
}

QString controllerWsAddress(const ControllerListing& listing)
{
    return QStringLiteral("ws://%1:%2").arg(listing.host).arg(listing.port);
}

std::optional<QString> parseControllerAddress(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    if (rest.startsWith(QStringLiteral("ws://"))) {
        rest = rest.mid(5);
    }
    const QStringList parts = rest.split(QLatin1Char(':'));
    if (parts.size() > 2) {
        return std::nullopt;
    }
    int port = kDefaultControllerPort;
    if (parts.size() == 2) {
        // A colon with nothing after it leaves an empty second part, which digitsIn() refuses, so
        // it does not fall back to the default port.
        const std::optional<int> typedPort = digitsIn(parts[1], 1, 65535);
        if (!typedPort) {
            return std::nullopt;
        }
        port = *typedPort;
    }
    const QString& host = parts[0];
    const QStringList octets = host.split(QLatin1Char('.'));
    // split() keeps empty parts, so two dots in a row can still make four octets; the empty one
    // then fails in digitsIn(). Host names are refused here as well.
    if (octets.size() != 4) {
        return std::nullopt;
    }
    for (const QString& octet : octets) {
        if (!digitsIn(octet, 0, 255)) {
            return std::nullopt;
        }
    }
    // The host goes in as typed, so an octet "010" keeps its zero, while the port is written from
    // its number: "0080" becomes 80.
    return QStringLiteral("ws://%1:%2").arg(host).arg(port);
}

QList<ControllerListing> sortedListings(
    QList<ControllerListing> listings, const std::optional<QString>& lastUsedHost)
{
    // Two listings on the last-used host both go to the front and are ordered by name between
    // themselves. The sort is stable, so listings of the same name keep the order they came in.
    std::stable_sort(listings.begin(), listings.end(),
        [&lastUsedHost](const ControllerListing& a, const ControllerListing& b) {
            const bool aLast = lastUsedHost && a.host == *lastUsedHost;
            const bool bLast = lastUsedHost && b.host == *lastUsedHost;
            if (aLast != bLast) {
                return aLast;
            }
            return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
        });
    return listings;
}

QString listingDetailLine(const ControllerListing& listing)
{
    QStringList parts { QStringLiteral("%1:%2").arg(listing.host).arg(listing.port) };
    if (listing.laneCount >= 1) {
        parts << (listing.laneCount == 1 ? QStringLiteral("1 lane")
                                         : QStringLiteral("%1 lanes").arg(listing.laneCount));
    }
    if (!listing.hostName.isEmpty()) {
        parts << listing.hostName;
    }
    if (!listing.activity.isEmpty()) {
        parts << listing.activity;
    }
    return parts.join(QStringLiteral("  ·  "));
}

ControllerChoice choiceFromListing(const ControllerListing& listing)
{
    return ControllerChoice {
        .label = listing.name, .address = controllerWsAddress(listing), .host = listing.host
    };
}

ControllerChoice choiceFromAddress(const QString& address)
{
    const QString host = controllerHostOf(address);
    return ControllerChoice { .label = host, .address = address, .host = host };
}

std::optional<int> laneFromField(const QString& text)
{
    bool ok = false;
    // No range is checked here: "-3" gives -3. parseLaneEntry() is the one that holds a number to
    // the lane count.
    const int lane = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return lane;
}

QList<LaneStatusEntry> allLanesView(const QList<LaneStatusEntry>& statuses, int laneCount)
{
    QList<LaneStatusEntry> lanes;
    lanes.reserve(laneCount);
    // Puts lane n at index n - 1, which the loop below relies on.
    for (int lane = 1; lane <= laneCount; ++lane) {
        lanes.append(LaneStatusEntry { .lane = lane });
    }
    for (const LaneStatusEntry& entry : statuses) {
        // Keeps the index inside the list: with 150 lanes an entry for lane 150 goes to index 149,
        // and one for lane 0 or 151 is dropped.
        if (entry.lane >= 1 && entry.lane <= laneCount) {
            lanes[entry.lane - 1] = entry;
        }
    }
    return lanes;
}

std::optional<int> parseLaneEntry(const QString& text, int laneCount)
{
    return wholeNumberIn(text.trimmed(), 1, laneCount);
}

} // namespace tarvex::lane_display
