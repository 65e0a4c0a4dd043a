/*
 * Converts a player to its stored row and back, and works out which events a player shoots.
 * fromMap goes column by column through small typed readers that give none for null and raise
 * RecordError for a value of another kind; its catch logs the row and passes the error on. toMap
 * writes the shapes those readers accept, so a change to a column's form has to be made on both
 * sides. `events` and `selectedEventType` take no part in the row, so the event functions at the
 * end see them only once someone has filled them in after reading.
 */
#include "players/player.h"

#include "platform/debug_log.h"
#include "training/record_error.h"
#include "training/record_values.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::players
{

namespace
{

using training::EventType;
using training::member;
using training::RecordError;

// The event for a row that names none: the flag gives air pistol when set and air rifle otherwise.
EventType legacyEvent(bool isAirPistol)
{
    return isAirPistol ? EventType::airPistol10m : EventType::airRifle10m;
}

// Names the key and the JSON kind but not the value, so a PIN stored as a number does not reach
// the log through the error text.
[[noreturn]] void wrongKind(const char* key, const Json& value)
{
    throw RecordError(QStringLiteral("%1 holds %2, not the expected kind")
                          .arg(QLatin1String(key), QString::fromLatin1(value.type_name())));
}

// Null is a normal "not given"; a number or an object is an error, not converted to text, and
// fails the whole row in fromMap.
std::optional<QString> optionalText(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        wrongKind(key, value);
    }
    return QString::fromStdString(value.get<std::string>());
}

std::optional<double> optionalNumber(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        wrongKind(key, value);
    }
    return value.get<double>();
}

// Two checks raise the same error: the value is not a number at all, or it is one that tryInteger
// cannot give as a whole number. A JSON boolean fails the first.
std::optional<qint64> optionalInteger(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        wrongKind(key, value);
    }
    const auto whole = training::tryInteger(value);
    if (!whole) {
        wrongKind(key, value);
    }
    return whole;
}

// An unusable date does not cost the player: null, empty and unparsable text all become the
// current time, and only the unparsable one is logged. A date column that is not text has already
// raised in optionalText.
QDateTime tolerantDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return QDateTime::currentDateTime();
    }
    if (const auto parsed = training::parseIsoDateTime(*text)) {
        return *parsed;
    }
    debugPrint(QStringLiteral("Error parsing date: ") + *text);
    return QDateTime::currentDateTime();
}

// Reads what joinEvents writes, with some tolerance: names are trimmed and a repeated event keeps
// its first place. "airPistol10m, airRifle10m,airPistol10m" gives airPistol10m, then airRifle10m.
QList<EventType> parseEventList(const QString& text)
{
    QList<EventType> events;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString name = part.trimmed();
        // Splitting an empty text still yields one empty part, so this check is what turns an
        // empty column into an empty list.
        if (name.isEmpty()) {
            continue;
        }
        const EventType event = training::fromStoredName<EventType>(name);
        if (!events.contains(event)) {
            events.append(event);
        }
    }
    return events;
}

QString joinEvents(const QList<EventType>& events)
{
    QStringList names;
    for (EventType event : events) {
        names.append(training::toStoredName(event));
    }
    return names.join(QLatin1Char(','));
}

// Keeps none and empty apart: none is written as null, a present but empty text as "".
Json optionalJson(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The envelope columns are kept verbatim; a value stored as something other
// than text is kept as its JSON text, which the envelope decoding judges.
QString envelopeText(const Json& value)
{
    // Null becomes empty here and toMap writes empty back as null, so an unset column survives a
    // read and a write unchanged.
    if (value.is_null()) {
        return {};
    }
    return training::textOf(value);
}

// An `isMale` member decides before `gender`, which is the only one of the two toMap writes. With
// neither, the player is male. A `gender` text other than the two spellings below reads as female,
// and one that is not text goes by isIntegerOne.
bool readIsMale(const Json& row)
{
    if (training::hasMember(row, "isMale")) {
        return training::isIntegerOne(member(row, "isMale"));
    }
    if (!training::hasMember(row, "gender")) {
        return true;
    }
    const Json& gender = member(row, "gender");
    if (gender.is_string()) {
        const std::string text = gender.get<std::string>();
        return text == "male" || text == "Male";
    }
    return training::isIntegerOne(gender);
}

// More lenient than optionalText: a value that is not text is logged and dropped, so the player
// still loads, with empty hardware preferences that toMap writes as null.
QString readHardwareColumn(const Json& value)
{
    if (value.is_null()) {
        return {};
    }
    if (!value.is_string()) {
        debugPrint(QStringLiteral("Error parsing hardware preferences: ") + QStringLiteral("not a text but ")
            + QString::fromLatin1(value.type_name()));
        return {};
    }
    return QString::fromStdString(value.get<std::string>());
}

// Only the LED and paper values differ between events; the other four start the same for every
// player.
Json hardwareObject(int led, int paperTime)
{
    Json object = Json::object();
    object["ledBrightness"] = led;
    object["paperTime"] = paperTime;
    object["stepTime"] = 15;
    object["stepCount"] = 1;
    object["paperEco"] = 0;
    object["useBirchPaper"] = false;
    return object;
}

} // namespace

// There is no default case, so a compiler that checks enum switches can point out an event added
// later. Until it gets a case, such an event takes the values after the switch.
Json newPlayerHardwarePreferences(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return hardwareObject(75, 200);
    case EventType::airRifle10m:
        return hardwareObject(75, 100);
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return hardwareObject(0, 200);
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        // These events leave the switch and take LED 0 and paper time 500 below.
        break;
    }
    return hardwareObject(0, 500);
}

// Builds the row from the fields alone, apart from `updatedAt`, which is read from the clock here;
// two calls on an unchanged player can therefore differ in that column.
Json Player::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["name"] = name;
    row["age"] = age;
    // Flags go out as 1 or 0 because fromMap reads them with optionalInteger, which refuses a JSON
    // boolean.
    row["isAirPistol"] = isAirPistol ? 1 : 0;
    row["eventType"] = eventType ? Json(training::toStoredName(*eventType)) : Json(nullptr);
    // Without additional events this is an empty text, not null; parseEventList reads either as an
    // empty list.
    row["additionalEventTypes"] = joinEvents(additionalEventTypes);
    row["gender"] = isMale ? "male" : "female";
    row["photoPath"] = optionalJson(photoPath);
    row["avatarId"] = optionalJson(avatarId);
    row["lastActive"] = training::isoJson(lastActive);
    row["createdAt"] = training::isoJson(createdAt);
    row["updatedAt"] = training::isoText(QDateTime::currentDateTime());
    row["totalSessions"] = totalSessions;
    row["bestScore"] = bestScore;
    row["averageScore"] = averageScore;
    row["totalTrainingTime"] = totalTrainingTime;
    row["pin"] = pin;
    row["trainingPreferences"] = trainingPreferences.isEmpty() ? Json(nullptr) : Json(trainingPreferences);
    row["announcementPreferences"]
        = announcementPreferences.isEmpty() ? Json(nullptr) : Json(announcementPreferences);
    row["hardwarePreferences"] = hardwarePreferences.isEmpty() ? Json(nullptr) : Json(hardwarePreferences);
    row["isRightHanded"] = isRightHanded ? 1 : 0;
    row["undo_system_enabled"] = undo_system_enabled ? 1 : 0;
    row["undo_system_enabled_date"] = training::epochMsJson(undo_system_enabled_date);
    row["undo_system_reason"] = optionalJson(undo_system_reason);
    // The date is stored as midnight of that day; fromMap takes only the date back.
    row["dob"] = dob ? Json(training::isoText(QDateTime(*dob, QTime(0, 0)))) : Json(nullptr);
    row["mobile"] = optionalJson(mobile);
    row["email"] = optionalJson(email);
    row["club"] = optionalJson(club);
    row["district"] = optionalJson(district);
    row["state"] = optionalJson(state);
    row["country"] = optionalJson(country);
    row["coachName"] = optionalJson(coachName);
    row["profileVersion"] = profileVersion;
    return row;
}

Player Player::fromMap(const Json& row)
{
    debugPrint(QStringLiteral("Parsing player data: ") + training::textOf(member(row, "name")));
    try {
        if (!row.is_object()) {
            throw RecordError(QStringLiteral("player row is not a map"));
        }
        // Named so that reading a row draws no fresh id.
        Player player { .id = {} };
        player.isMale = readIsMale(row);
        player.trainingPreferences = envelopeText(member(row, "trainingPreferences"));
        player.announcementPreferences = envelopeText(member(row, "announcementPreferences"));
        // Replaces the default object a Player is built with, so a null column ends up empty and
        // not as the settings of some event.
        player.hardwarePreferences = readHardwareColumn(member(row, "hardwarePreferences"));

        // A PIN has to be present before a row is accepted, which is why readablePlayerObject puts
        // a placeholder into a file's player object that lacks one before it calls fromMap.
        const std::optional<QString> pin = optionalText(row, "pin");
        if (!pin || pin->isEmpty()) {
            throw RecordError(QStringLiteral("PIN is mandatory for all players"));
        }
        player.pin = *pin;

        // Comparing the optional itself makes null count as "not 1", so a missing flag reads as
        // false and leads to air rifle below.
        player.isAirPistol = optionalInteger(row, "isAirPistol") == 1;
        const std::optional<QString> eventName = optionalText(row, "eventType");
        player.eventType = eventName ? training::tryFromStoredName<EventType>(*eventName) : std::nullopt;
        // A missing or unrecognised event name falls back to the legacy flag, so a player that
        // comes out of fromMap has its `eventType` set.
        if (!player.eventType) {
            player.eventType = legacyEvent(player.isAirPistol);
        }
        player.additionalEventTypes
            = parseEventList(optionalText(row, "additionalEventTypes").value_or(QString()));

        const std::optional<QString> id = optionalText(row, "id");
        const std::optional<QString> name = optionalText(row, "name");
        // Only null fails here; an empty text passes, and decodePlayerBundle tests the id of an
        // imported player again on its own.
        if (!id || !name) {
            throw RecordError(QStringLiteral("a player needs a text id and name"));
        }
        player.id = *id;
        player.name = *name;
        const std::optional<qint64> age = optionalInteger(row, "age");
        // Both bounds count as valid: 8 and 100 are kept, while 7, 101 and null become 25. The
        // range test comes before the cast, so a huge number is never narrowed to int.
        player.age = age && *age >= 8 && *age <= 100 ? static_cast<int>(*age) : 25;

        player.photoPath = optionalText(row, "photoPath");
        player.avatarId = optionalText(row, "avatarId");
        // Rows without a `lastActive` member use the time of their last write; if that is null as
        // well, tolerantDate gives the current time.
        player.lastActive = tolerantDate(
            optionalText(row, training::hasMember(row, "lastActive") ? "lastActive" : "updatedAt"));
        player.createdAt = tolerantDate(optionalText(row, "createdAt"));

        player.totalSessions = static_cast<int>(optionalInteger(row, "totalSessions").value_or(0));
        player.totalTrainingTime = static_cast<int>(optionalInteger(row, "totalTrainingTime").value_or(0));
        player.bestScore = optionalNumber(row, "bestScore").value_or(0.0);
        player.averageScore = optionalNumber(row, "averageScore").value_or(0.0);
        // Null differs from 0, so a missing value means right-handed and only a stored 0 means
        // left-handed. The next flag works the other way: it needs a stored 1, and null leaves it
        // off.
        player.isRightHanded = optionalInteger(row, "isRightHanded") != 0;
        player.undo_system_enabled = optionalInteger(row, "undo_system_enabled") == 1;
        if (const auto ms = optionalInteger(row, "undo_system_enabled_date")) {
            player.undo_system_enabled_date = training::dateTimeFromEpochMs(*ms);
        }
        player.undo_system_reason = optionalText(row, "undo_system_reason");
        if (const auto dob = optionalText(row, "dob")) {
            player.dob = training::parseIsoDate(*dob);
        }
        player.mobile = optionalText(row, "mobile");
        player.email = optionalText(row, "email");
        player.club = optionalText(row, "club");
        player.district = optionalText(row, "district");
        player.state = optionalText(row, "state");
        player.country = optionalText(row, "country");
        player.coachName = optionalText(row, "coachName");
        player.profileVersion = static_cast<int>(optionalInteger(row, "profileVersion").value_or(0));
        return player;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error in Player.fromMap: ") + QString::fromUtf8(e.what()));
        debugPrint(QStringLiteral("Stack trace: ") + QString::fromLatin1(Q_FUNC_INFO));
        // The row goes into the log only through maskedPin. The bare throw then passes on the same
        // exception; decodePlayerBundle does not catch it, so an unreadable player object ends the
        // import of its file.
        debugPrint(QStringLiteral("Problematic data: ") + jsonText(maskedPin(row)));
        throw;
    }
}

// Relies on `events` being sorted by last use, as it simply takes the first. Straight after
// fromMap both the choice and `events` are empty, so the stored event answers; decodeEvents
// depends on that when a file lists no events.
EventType primaryEventType(const Player& player)
{
    if (player.selectedEventType) {
        return *player.selectedEventType;
    }
    if (!player.events.isEmpty()) {
        return player.events.first().eventType;
    }
    return player.eventType.value_or(legacyEvent(player.isAirPistol));
}

// Order matters: the stored event leads. Stored airPistol10m, used airRifle10m and airPistol10m,
// additional freePistol50m give airPistol10m, airRifle10m, freePistol50m.
QList<EventType> playerEventTypes(const Player& player)
{
    QList<EventType> events;
    const auto add = [&events](EventType event) {
        if (!events.contains(event)) {
            events.append(event);
        }
    };
    if (player.eventType) {
        add(*player.eventType);
    }
    for (const PlayerEvent& event : player.events) {
        add(event.eventType);
    }
    for (EventType event : player.additionalEventTypes) {
        add(event);
    }
    return events;
}

// Unlike playerEventTypes, additional events count only while `events` is empty. In the example
// there, freePistol50m would be left out, since two used events exist.
QList<EventType> storedEventTypes(const Player& player)
{
    QList<EventType> events;
    const auto add = [&events](EventType event) {
        if (!events.contains(event)) {
            events.append(event);
        }
    };
    if (player.eventType) {
        add(*player.eventType);
    }
    if (!player.events.isEmpty()) {
        for (const PlayerEvent& event : player.events) {
            add(event.eventType);
        }
    } else {
        for (EventType event : player.additionalEventTypes) {
            add(event);
        }
    }
    return events;
}

// Asks the wider list, so an additional event counts before it was ever used. The legacy flag is
// not consulted: a player without any listed event plays at no distance.
bool playsAtDistance(const Player& player, int metres)
{
    const QList<EventType> events = playerEventTypes(player);
    return std::any_of(events.cbegin(), events.cend(),
        [metres](EventType event) { return training::eventDistanceMetres(event) == metres; });
}

// Works on its own copy, so the caller's row keeps its PIN. The mask has a fixed length and does
// not show how long the PIN is; a row without a PIN gains none, and a value that is not an object
// comes back as it was.
Json maskedPin(Json row)
{
    if (row.is_object() && row.contains("pin")) {
        row["pin"] = "****";
    }
    return row;
}

} // namespace tarvex::players
