#pragma once

#include "platform/json.h"
#include "target/relay_message.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// The data of SESSION_CONFIG (and of the lane displays' lane_config): who shoots
// which event in which session.
struct SessionConfigMessage {
    struct Shooter {
        QString id;
        QString name = QStringLiteral("Unknown");
        std::optional<QString> club;
        std::optional<QString> district;
        std::optional<QString> state;
        std::optional<QString> category;
        std::optional<QString> bibNumber;
    };
    struct Event {
        QString type = QStringLiteral("airRifle10m");
        QString name = QStringLiteral("10m Air Rifle");
        int distance = 10;
        QString targetType = QStringLiteral("airRifle");
    };
    struct Session {
        QString type = QStringLiteral("match60");
        QString name = QStringLiteral("60 Shot Match");
        int totalShots = 60;
        int shotsPerSeries = 10;
        int sightingDuration = 900;
        int matchDuration = 4500;
    };

    Shooter shooter;
    Event event;
    Session session;
    bool isCompetition = false;
    std::optional<QString> competitionName;
    std::optional<int> relayNumber;
    bool isNationalRules = false;
    bool useDecimalScoringForAR = false;

    // Keys in the protocol's order; optional keys only when present.
    Json toData() const;
    RelayMessage toRelayMessage(int lane) const;
};

// Only a SESSION_CONFIG message gives a reading; a broken one is logged.
// competitionName and relayNumber are not kept.
std::optional<SessionConfigMessage> parseSessionConfig(const RelayMessage& message);

} // namespace tarvex::target
