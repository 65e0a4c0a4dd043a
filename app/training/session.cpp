/*
 * Converts a session to its stored map and its transfer map, and reads one back from a row. The
 * transfer map is the stored map with more keys, so a key added to toMap appears in both. Reading
 * is lenient for scores, counts, flags and enums, which fall back to defaults, and strict for the
 * ids and times, where a bad value raises RecordError.
 */
#include "training/session.h"

#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "training/event_rules.h"
#include "training/record_error.h"
#include "training/record_values.h"
#include "training/stored_names.h"

namespace tarvex::training
{

namespace
{


// A missing key arrives here as null and throws like any other value that is not text. The message
// carries the key and the value found.
QDateTime requiredTime(const Json& value, const char* key)
{
    if (value.is_string()) {
        if (const auto time = parseIsoDateTime(QString::fromStdString(value.get<std::string>()))) {
            return *time;
        }
    }
    throw RecordError(
        QStringLiteral("%1 is not an ISO-8601 date-time: %2").arg(QLatin1String(key), textOf(value)));
}

// Keeps two defaults apart: a null or absent value gives the caller's missing, while a value of
// another kind than text gives the enum's own fallback.
template <typename E> E enumOf(const Json& row, const char* key, E missing)
{
    const Json& value = member(row, key);
    if (value.is_null()) {
        return missing;
    }
    return value.is_string() ? fromStoredName<E>(QString::fromStdString(value.get<std::string>()))
                             : StoredNames<E>::fallback;
}

} // namespace

Json Session::toMap() const
{
    Json map = Json::object();
    map["id"] = id;
    map["playerId"] = playerId;
    map["matchType"] = toStoredName(matchType);
    map["targetType"] = toStoredName(targetType);
    map["status"] = status;
    map["totalScore"] = totalScore;
    map["totalDecimalScore"] = totalDecimalScore;
    map["startTime"] = isoJson(startTime);
    map["lastUpdated"] = isoJson(lastUpdated);
    // Milliseconds are dropped: 90,500 ms is written as 90 and read back as 90,000 ms.
    map["duration"] = wholeSeconds(duration);
    map["includedPrepTime"] = includedPrepTime ? 1 : 0;
    map["includedSightingTime"] = includedSightingTime ? 1 : 0;
    map["currentPhase"] = toStoredName(currentPhase);
    map["remainingTime"] = wholeSeconds(remainingTime);
    map["shotsRemaining"] = shotsRemaining;
    map["isPaused"] = isPaused ? 1 : 0;
    map["resumePoint"] = nullptr;
    return map;
}

Json Session::toTransferMap() const
{
    Json map = toMap();
    map["eventType"] = eventNameForTargetType(targetType);
    // The same number as "totalDecimalScore", under a second key.
    map["decimalTotalScore"] = totalDecimalScore;
    Json list = Json::array();
    for (const Series& one : series) {
        list.push_back(one.toTransferMap(matchType, id));
    }
    map["series"] = std::move(list);
    return map;
}

Session Session::fromMap(const Json& row, QList<Series> series)
{
    // Checked first so that the texts are built only when they will be printed.
    if (debugLogEnabled()) {
        debugPrint(QStringLiteral("Creating Session from map:"));
        debugPrint(QStringLiteral("ID: ") + textOf(member(row, "id")));
        debugPrint(QStringLiteral("Match Type: ") + textOf(member(row, "matchType")));
    }
    // Counted up front so that the catch block does not depend on the list, which is moved from at
    // the end of the try block.
    const qsizetype seriesCount = series.size();
    try {
        // Named so that no fresh UUID is drawn and the clock is not read for a record read from a row.
        Session session { .id = {}, .lastUpdated = QDateTime() };
        session.id = requiredText(row, "id");
        session.playerId = requiredText(row, "playerId");

        const Json& matchType = member(row, "matchType");
        // The text is kept next to the mode read from it. For a missing value or one that is not
        // text, storedMatchType stays empty.
        if (matchType.is_string()) {
            const QString text = QString::fromStdString(matchType.get<std::string>());
            session.matchType = fromStoredName<MatchMode>(text);
            session.storedMatchType = text;
        } else {
            session.matchType = StoredNames<MatchMode>::fallback;
        }
        session.targetType = enumOf(row, "targetType", TargetType::airPistol);

        const Json& status = member(row, "status");
        // Any text is taken as it stands, not just the two status constants; a missing value or
        // another kind counts as in progress.
        session.status = status.is_string() ? QString::fromStdString(status.get<std::string>())
                                            : QString(kSessionInProgress);

        // A missing or unreadable score reads as 0.0, and a number held as text is accepted.
        session.totalScore = toReal(member(row, "totalScore"));
        session.totalDecimalScore = toReal(member(row, "totalDecimalScore"));

        // Must be read before lastUpdated, which may take its value from here.
        session.startTime = requiredTime(member(row, "startTime"), "startTime");
        // Only a null or missing value falls back to the start time; text that cannot be read
        // throws.
        const Json& lastUpdated = member(row, "lastUpdated");
        session.lastUpdated
            = lastUpdated.is_null() ? session.startTime : requiredTime(lastUpdated, "lastUpdated");

        // The row holds seconds, which convert to the milliseconds of the field without loss; a
        // missing value gives 0.
        session.duration = std::chrono::seconds(toInteger(member(row, "duration")));
        session.remainingTime = std::chrono::seconds(toInteger(member(row, "remainingTime")));
        session.shotsRemaining = static_cast<int>(toInteger(member(row, "shotsRemaining")));
        session.currentPhase = enumOf(row, "currentPhase", MatchPhase::preparation);

        session.isPaused = isIntegerOne(member(row, "isPaused"));
        session.includedPrepTime = isIntegerOne(member(row, "includedPrepTime"));
        session.includedSightingTime = isIntegerOne(member(row, "includedSightingTime"));
        const Json& event = member(row, "eventType");
        if (event.is_string()) {
            // A later save of a read session keeps the event it was shot in.
            session.eventType = tryFromStoredName<EventType>(QString::fromStdString(event.get<std::string>()));
        }
        session.series = std::move(series);
        return session;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error creating Session from map: ") + QString::fromUtf8(e.what()));
        debugPrint(QStringLiteral("Map contents: ") + jsonText(row));
        debugPrint(QStringLiteral("Series count: ") + QString::number(seriesCount));
        // Passes on the same exception, so a RecordError reaches the caller with its type and
        // message intact.
        throw;
    }
}

QString Session::toString() const
{
    // realText keeps the point on whole scores, so 571 shows as 571.0.
    return QStringLiteral("Session(id: ") + id + QStringLiteral(", player: ") + playerId
        + QStringLiteral(", type: ") + toStoredName(matchType) + QStringLiteral(", score: ")
        + realText(totalDecimalScore) + QLatin1Char(')');
}

} // namespace tarvex::training
