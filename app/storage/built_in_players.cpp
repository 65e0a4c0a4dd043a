/*
 * Supplies the built-in guest athlete and the ids of retired built-in ones. Seeding turns the
 * constants of the header into one players row and, if the events table exists, one row for each
 * event. Inserts skip rows already present, so seeding can be repeated. The id lists are
 * function-local statics, built on first use and returned by reference.
 */
#include "storage/built_in_players.h"

#include "storage/database.h"
#include "storage/time_text.h"

namespace tarvex::storage
{

namespace
{

// The char pointers are not owned; they point at constants that live as long as the program.
struct BuiltInPlayer {
    const char* id;
    const char* name;
    int age;
    const char* gender;
    const char* mainEvent;
    QStringList additionalEvents;
};

// Calling an empty std::function throws, so a missing provider is turned into JSON null here.
Json blobOrNull(const std::function<QString()>& provider)
{
    if (!provider) {
        return nullptr;
    }
    return provider();
}

} // namespace

const QStringList& guestFurtherEvents()
{
    static const QStringList events { QStringLiteral("airPistol10m") };
    return events;
}

const QStringList& retiredBuiltInPlayerIds()
{
    static const QStringList ids {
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

void seedBuiltInPlayers(Database& db, const QString& guestPin, const PreferenceDefaults& defaults)
{
    // Taken once, so all timestamps of one seeding are equal.
    const QString now = localIsoNow();
    const Json training = blobOrNull(defaults.trainingPreferences);
    const Json announcement = blobOrNull(defaults.announcementPreferences);
    // Checked once before the loop; without the table only the players row is written.
    const bool hasEvents = db.tableExists(QStringLiteral("player_events"));

    const BuiltInPlayer guest { kGuestPlayerId, kGuestPlayerName, kGuestPlayerAge,
        kGuestPlayerIsMale ? "male" : "female", kGuestPrimaryEvent, guestFurtherEvents() };
    for (const BuiltInPlayer& player : { guest }) {
        Json row = Json::object();
        row["id"] = player.id;
        row["name"] = player.name;
        row["age"] = player.age;
        row["isAirPistol"] = 0;
        row["eventType"] = player.mainEvent;
        // Comma-joined without the main event: for the guest this is "airPistol10m".
        row["additionalEventTypes"] = player.additionalEvents.join(QLatin1Char(','));
        row["gender"] = player.gender;
        row["createdAt"] = now;
        row["updatedAt"] = now;
        row["lastActive"] = now;
        row["totalSessions"] = 0;
        row["bestScore"] = 0;
        row["totalTrainingTime"] = 0;
        row["averageScore"] = 0.0;
        row["pin"] = guestPin;
        row["trainingPreferences"] = training;
        row["announcementPreferences"] = announcement;
        row["profileVersion"] = 1;
        row["isBuiltIn"] = 1;
        // An ignored insert does not end the pass: the event rows below are still tried, so a
        // missing one is added even for a guest already present.
        db.insert(QStringLiteral("players"), row, ConflictAction::Ignore);

        if (!hasEvents) {
            continue;
        }
        // The main event must stay first, because position 0 decides isPrimary: airRifle10m gets 1
        // and airPistol10m gets 0.
        QStringList events { QString::fromLatin1(player.mainEvent) };
        events.append(player.additionalEvents);
        for (qsizetype i = 0; i < events.size(); ++i) {
            Json event = Json::object();
            event["playerId"] = player.id;
            event["eventType"] = events[i];
            event["isPrimary"] = i == 0 ? 1 : 0;
            event["bestScore"] = 0.0;
            event["avgScore"] = 0.0;
            event["totalSessions"] = 0;
            event["addedAt"] = now;
            db.insert(QStringLiteral("player_events"), event, ConflictAction::Ignore);
        }
    }
}

} // namespace tarvex::storage
