#pragma once

#include "players/player.h"
#include "storage/built_in_players.h"
#include "training/event_type.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tarvex::players
{

// A profile the program knows without a database row.
struct BuiltInAthlete {
    QString id {};
    QString name {};
    bool isMale = true;
    training::EventType primaryEvent = training::EventType::airRifle10m;
    QList<training::EventType> furtherEvents {};

    bool operator==(const BuiltInAthlete& other) const = default;
};

inline constexpr QLatin1String kGuestPlayerId { storage::kGuestPlayerId,
    sizeof(storage::kGuestPlayerId) - 1 };

// The built-in athletes by id: the guest.
const QMap<QString, BuiltInAthlete>& builtInAthletes();
// Ids of built-in profiles that no longer exist but are still recognised.
const QList<QString>& retiredBuiltInPlayerIds();
bool isBuiltInPlayerId(const QString& id);

// The guest as the database holds it; the PIN is the guest PIN setting's
// (the storage settings), never built in here. The preference columns are left
// empty (fresh).
Player guestPlayer(const QString& pin, const QDateTime& createdAt = QDateTime::currentDateTime());

} // namespace tarvex::players
