#include "players/built_in_players.h"

namespace tarvex::players
{

using training::EventType;

const QMap<QString, BuiltInAthlete>& builtInAthletes()
{
    static const QMap<QString, BuiltInAthlete> athletes {
        { QString(kGuestPlayerId),
            BuiltInAthlete { QString(kGuestPlayerId), QStringLiteral("Guest"), true, EventType::airRifle10m,
                { EventType::airPistol10m } } },
    };
    return athletes;
}

const QList<QString>& retiredBuiltInPlayerIds()
{
    static const QList<QString> ids {
        QStringLiteral("builtin-m-aldo"),
        QStringLiteral("builtin-m-bruno"),
        QStringLiteral("builtin-m-caspar"),
        QStringLiteral("builtin-m-dario"),
        QStringLiteral("builtin-m-emil"),
        QStringLiteral("builtin-w-alba"),
        QStringLiteral("builtin-w-bria"),
        QStringLiteral("builtin-w-cora"),
        QStringLiteral("builtin-w-dalia"),
        QStringLiteral("builtin-w-elin"),
    };
    return ids;
}

bool isBuiltInPlayerId(const QString& id)
{
    return builtInAthletes().contains(id) || retiredBuiltInPlayerIds().contains(id);
}

Player guestPlayer(const QString& pin, const QDateTime& createdAt)
{
    const BuiltInAthlete& guest = builtInAthletes().value(kGuestPlayerId);
    Player player {
        .id = guest.id,
        .name = guest.name,
        .age = 25,
        .isAirPistol = false,
        .isMale = guest.isMale,
        .lastActive = createdAt,
        .createdAt = createdAt,
        .pin = pin,
        .eventType = guest.primaryEvent,
        .additionalEventTypes = guest.furtherEvents,
    };
    player.hardwarePreferences.clear();
    player.profileVersion = 1;
    return player;
}

} // namespace tarvex::players
