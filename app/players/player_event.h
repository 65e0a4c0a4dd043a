#pragma once

#include "platform/json.h"
#include "training/event_type.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace tarvex::players
{

// One discipline a player takes part in (a `player_events` row) with its
// statistics from the player's completed sessions.
struct PlayerEvent {
    std::optional<qint64> id {};
    QString playerId {};
    training::EventType eventType = training::EventType::airPistol10m;
    bool isPrimary = false;
    double bestScore = 0.0;
    double avgScore = 0.0;
    int totalSessions = 0;
    QDateTime addedAt = QDateTime::currentDateTime();
    std::optional<QDateTime> lastUsedAt {};

    // The row; `id` only when set (the table counts it otherwise).
    Json toMap() const;
    // Tolerant reader of a row; raises RecordError only for a player id that is not text.
    static PlayerEvent fromMap(const Json& row);

    // "PlayerEvent(playerId: …, event: 10m Air Pistol, sessions: 3)"
    QString toString() const;

    bool operator==(const PlayerEvent& other) const
    {
        return playerId == other.playerId && eventType == other.eventType;
    }
};

inline size_t qHash(const PlayerEvent& event, size_t seed = 0)
{
    return qHashMulti(seed, event.playerId, static_cast<int>(event.eventType));
}

} // namespace tarvex::players
