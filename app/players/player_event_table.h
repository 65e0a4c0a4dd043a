#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "players/player_event.h"
#include "storage/database.h"
#include "training/event_type.h"

#include <QList>
#include <QString>

#include <optional>

// The `player_events` rows of a player: reading order, keeping them in step with the player's
// events, and the statistics a new row starts with.
namespace tarvex::players
{

// Used events first, most recently used first; then the never-used ones, newest added first.
inline constexpr char kPlayerEventOrder[] = "lastUsedAt IS NULL, lastUsedAt DESC, addedAt DESC";

// The events of the list other than the player's primary one, as `additionalEventTypes` stores them.
QString additionalEventsText(const Player& player, const QList<training::EventType>& events);

// The player's rows in reading order. Errors pass to the caller.
QList<PlayerEvent> readPlayerEvents(storage::Database& db, const QString& playerId);

// Adds a row (with fresh statistics) for each wanted event that has none and deletes the rows of
// events no longer wanted. Rows that stay are not touched, their primary mark included. Errors
// pass to the caller; rows already written stay.
void syncPlayerEvents(storage::Database& db, const QString& playerId,
    const QList<training::EventType>& wanted, std::optional<training::EventType> primary);

// The player's completed sessions of the event (by bare value name): "bestScore", "avgScore" (one
// decimal), "totalSessions" and "lastUsedAt" (the latest start, or null). A session that holds
// recovery placeholder shots counts with the total of its real shots only. Never throws: a failure
// gives the zero statistics.
Json refreshPlayerEventStats(storage::Database& db, const QString& playerId, const QString& eventName);

} // namespace tarvex::players
