/*
 * Builds a resume record from a JSON row or map without letting one bad value spoil the rest.
 * fromMap passes each key to a helper for its kind of value; the helper answers an empty optional
 * when the value is unusable, and fromMap then supplies a default where the field is not optional
 * itself.
 */
#include "training/session_metadata.h"

#include "training/record_values.h"

namespace tarvex::training
{

namespace
{

std::optional<QString> optionalText(const Json& map, const char* key)
{
    const Json& value = member(map, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    return textOf(value);
}

// A number kept as text is not converted: 21 and 21.5 give a value, "21.5" in quotes leaves the
// field empty.
std::optional<double> optionalReal(const Json& map, const char* key)
{
    const Json& value = member(map, key);
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

std::optional<int> optionalWhole(const Json& map, const char* key)
{
    const auto whole = tryInteger(member(map, key));
    return whole ? std::optional<int>(static_cast<int>(*whole)) : std::nullopt;
}

// Takes an object as it is and decodes a text. The text {"a":1} gives an object, while [1] or text
// that does not parse gives nothing, because the decoded value is tested again.
std::optional<Json> objectField(const Json& map, const char* key)
{
    const Json& value = member(map, key);
    if (value.is_object()) {
        return value;
    }
    if (value.is_string()) {
        Json decoded = parseJson(QString::fromStdString(value.get<std::string>()));
        if (decoded.is_object()) {
            return decoded;
        }
    }
    return std::nullopt;
}

// A missing or unreadable time becomes the moment of the call, so reading the same bare map twice
// gives different times.
QDateTime timeOr(const Json& map, const char* key)
{
    const Json& value = member(map, key);
    if (value.is_string()) {
        if (const auto time = parseIsoDateTime(QString::fromStdString(value.get<std::string>()))) {
            return *time;
        }
    }
    return QDateTime::currentDateTime();
}

QString shown(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("null"));
}

} // namespace

SessionMetadata SessionMetadata::fromMap(const Json& map)
{
    SessionMetadata metadata;
    metadata.id = optionalText(map, "id").value_or(QString());
    metadata.sessionId = optionalText(map, "sessionId").value_or(QString());
    metadata.notes = optionalText(map, "notes");
    metadata.location = optionalText(map, "location");
    metadata.weatherConditions = optionalText(map, "weatherConditions");
    metadata.temperature = optionalReal(map, "temperature");
    metadata.humidity = optionalReal(map, "humidity");
    metadata.coachName = optionalText(map, "coachName");
    metadata.customFields = objectField(map, "customFields");
    metadata.createdAt = timeOr(map, "createdAt");
    metadata.updatedAt = timeOr(map, "updatedAt");
    metadata.seriesCompleted = optionalWhole(map, "seriesCompleted").value_or(0);
    metadata.shotsFired = optionalWhole(map, "shotsFired").value_or(0);
    metadata.timeElapsed = optionalWhole(map, "timeElapsed").value_or(0);
    // Stays empty when nothing is stored, unlike the counts above, so a reader can tell "no time
    // stored" from zero seconds left.
    metadata.timeRemaining = optionalWhole(map, "timeRemaining");
    metadata.targetSettings = optionalText(map, "targetSettings");
    metadata.lastSavedPosition = optionalWhole(map, "lastSavedPosition");
    metadata.finalsState = objectField(map, "finals_state");
    metadata.timerState = objectField(map, "timerState");
    return metadata;
}

QString SessionMetadata::toString() const
{
    return QStringLiteral("SessionMetadata(sessionId: ") + sessionId + QStringLiteral(", location: ")
        + shown(location) + QStringLiteral(", notes: ") + shown(notes) + QStringLiteral(", shots: ")
        + QString::number(shotsFired) + QLatin1Char(')');
}

} // namespace tarvex::training
