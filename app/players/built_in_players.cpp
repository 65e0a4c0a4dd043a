#include "players/built_in_players.h"

namespace tarvex::players
{

using training::EventType;

namespace
{

QList<EventType> eventsNamed(const QStringList& names)
{
    QList<EventType> events;
    for (const QString& name : names) {
        events.append(training::fromStoredName<EventType>(name));
    }
    return events;
}

} // namespace

const QMap<QString, BuiltInAthlete>& builtInAthletes()
{
    // The data lives with the seed row in storage, so the row and the record cannot drift apart.
    static const QMap<QString, BuiltInAthlete> athletes {
        { QString(kGuestPlayerId),
            BuiltInAthlete { QString(kGuestPlayerId), QString::fromLatin1(storage::kGuestPlayerName),
                storage::kGuestPlayerIsMale,
                training::fromStoredName<EventType>(QString::fromLatin1(storage::kGuestPrimaryEvent)),
                eventsNamed(storage::guestFurtherEvents()) } },
    };
    return athletes;
}

const QList<QString>& retiredBuiltInPlayerIds()
{
    return storage::retiredBuiltInPlayerIds();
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
        .age = storage::kGuestPlayerAge,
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
