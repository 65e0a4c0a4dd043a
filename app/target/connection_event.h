#pragma once

#include "platform/json.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::target
{

enum class ConnectionEventType { disconnected, reconnected };

// One drop or return of a lane's target link.
struct ConnectionEvent {
    int laneNumber = 0;
    ConnectionEventType eventType = ConnectionEventType::disconnected;
    QDateTime timestamp;
    // Drops only: the lane's last reported signal strength.
    std::optional<int> rssiDbm;
    std::optional<QString> reason;
    // Returns only.
    std::optional<std::chrono::milliseconds> downtime;
    std::optional<int> shotsRecovered;
    // Drops only.
    std::optional<bool> sessionActive;
    std::optional<QString> competitionId;
    std::optional<QString> relayId;

    // The `connection_events` row without its id, columns in table order.
    Json toMap() const;
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::ConnectionEventType> {
    static constexpr std::string_view prefix { "ConnectionEventType" };
    static constexpr std::array<std::string_view, 2> names { "disconnected", "reconnected" };
    static constexpr tarvex::target::ConnectionEventType fallback
        = tarvex::target::ConnectionEventType::disconnected;
};
