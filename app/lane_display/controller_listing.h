#pragma once

#include "lane_display/ld_discovery.h"
#include "platform/link_defaults.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::lane_display
{

// One controller card of the picker.
struct ControllerListing {
    QString name = QStringLiteral("Range Controller");
    QString host;
    int port = kDisplayLinkPort;
    QString hostName;
    QString activity;
    int laneCount = 0;

    bool operator==(const ControllerListing&) const = default;
};

// The session id of the discovery answer is not a listing's business.
ControllerListing listingFromDiscovered(const LdDiscoveredController& controller);
QList<ControllerListing> listingsFromDiscovered(const QList<LdDiscoveredController>& controllers);

// "ws://" + host + ":" + port.
QString controllerWsAddress(const ControllerListing& listing);

// A typed controller address as "ws://<a.b.c.d>:<port>" (11090 when none is typed); none when the
// text is not four numbers 0 to 255 with an optional port 1 to 65535. Nothing is dialled.
std::optional<QString> parseControllerAddress(const QString& text);

// The last-used host first, then by name (plain, case-sensitive).
QList<ControllerListing> sortedListings(
    QList<ControllerListing> listings, const std::optional<QString>& lastUsedHost);
// host:port, then "<n> lanes", the host name and the activity where present, joined by "  ·  ".
QString listingDetailLine(const ControllerListing& listing);

// The controller picked in the connection settings sheet.
struct ControllerChoice {
    QString label;
    QString address;
    QString host;

    bool operator==(const ControllerChoice&) const = default;
};

ControllerChoice choiceFromListing(const ControllerListing& listing);
// A typed (already accepted) address: its host is both label and host.
ControllerChoice choiceFromAddress(const QString& address);
// The sheet's lane field: a whole number after trimming, else none.
std::optional<int> laneFromField(const QString& text);

// One entry of the lane picker's lane statuses.
struct LaneStatusEntry {
    int lane = 0;

    bool operator==(const LaneStatusEntry&) const = default;
};

inline constexpr int kRangeLaneCount = 150;

// Lanes 1 to laneCount in order; a lane named by the statuses takes its (last) entry.
QList<LaneStatusEntry> allLanesView(const QList<LaneStatusEntry>& statuses, int laneCount = kRangeLaneCount);
// The typed lane number when it is a whole number from 1 to laneCount.
std::optional<int> parseLaneEntry(const QString& text, int laneCount = kRangeLaneCount);

} // namespace tarvex::lane_display
