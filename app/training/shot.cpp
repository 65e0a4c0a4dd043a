/*
 * Converts a shot to the JSON forms used for messages, stored lists, transfer and table rows, and
 * reads stored maps back. The forms differ in key names and in how they write times and booleans,
 * so writer and reader must be changed as a pair. toMap() is the base: toStoredListMap() extends
 * it and appendMapText() repeats it as text. On the way in, errors thrown by the field readers all
 * end in fromMap(), which logs them and returns the fallback shot.
 */
#include "training/shot.h"

#include "platform/debug_log.h"
#include "platform/json_member_text.h"
#include "storage/placeholder_shot.h"
#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::training
{

namespace
{

// An unset value becomes an explicit null, so the key is present whether or not the shot has the
// value. nullableText() does the same for text.
Json nullableReal(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json nullableText(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// An integer outside the date range throws, which costs the whole shot in fromMap(). Text is
// milder: it is tried as an ISO time, then as milliseconds, and if neither works the current time
// is used. A fractional number or a null also gives the current time.
QDateTime readTimestamp(const Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        if (const auto time = dateTimeFromEpochMs(value.get<qint64>())) {
            return *time;
        }
        throw RecordError(QStringLiteral("timestamp out of range: ") + textOf(value));
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (const auto parsed = parseIsoDateTime(text)) {
            return *parsed;
        }
        bool ok = false;
        const qint64 ms = text.trimmed().toLongLong(&ok);
        if (ok) {
            if (const auto time = dateTimeFromEpochMs(ms)) {
                return *time;
            }
        }
    }
    return QDateTime::currentDateTime();
}

int readWhole(const Json& value)
{
    return static_cast<int>(toInteger(value, 0));
}

} // namespace

// isInnerTen and was_undone go out as 0 or 1, but miss as a JSON boolean, and fromMap() reads them
// accordingly. A member added here must also be added to appendMapText(), at the same place.
Json Shot::toMap() const
{
    Json map = Json::object();
    map["x"] = x;
    map["y"] = y;
    map["score"] = score;
    map["decimalScore"] = decimalScore;
    map["isInnerTen"] = isInnerTen ? 1 : 0;
    map["timestamp"] = timestamp.toMSecsSinceEpoch();
    map["type"] = toStoredName(type);
    map["index"] = index;
    map["radius"] = radius;
    map["angle"] = angle;
    map["miss"] = miss;
    map["was_undone"] = wasUndone ? 1 : 0;
    map["undo_timestamp"] = epochMsJson(undoTimestamp);
    map["undo_reason"] = nullableText(undoReason);
    map["original_score"] = nullableReal(originalScore);
    return map;
}

void Shot::appendMapText(std::string& out) const
{
    // The keys in toMap()'s order, each value written as the tree writes it.
    appendJsonMember(out, R"({"x":)", x);
    appendJsonMember(out, R"(,"y":)", y);
    appendJsonMember(out, R"(,"score":)", score);
    appendJsonMember(out, R"(,"decimalScore":)", decimalScore);
    appendJsonMember(out, R"(,"isInnerTen":)", isInnerTen ? 1 : 0);
    appendJsonMember(out, R"(,"timestamp":)", timestamp.toMSecsSinceEpoch());
    appendJsonMember(out, R"(,"type":)", toStoredName(type));
    appendJsonMember(out, R"(,"index":)", index);
    appendJsonMember(out, R"(,"radius":)", radius);
    appendJsonMember(out, R"(,"angle":)", angle);
    appendJsonMember(out, R"(,"miss":)", miss);
    appendJsonMember(out, R"(,"was_undone":)", wasUndone ? 1 : 0);
    appendJsonMember(out, R"(,"undo_timestamp":)", epochMsJson(undoTimestamp));
    appendJsonMember(out, R"(,"undo_reason":)", nullableText(undoReason));
    appendJsonMember(out, R"(,"original_score":)", nullableReal(originalScore));
    out += '}';
}

// Needed for a round trip, since fromMap() looks for these two extra names. Read back from toMap()
// alone, a shot of another type would come out as a match shot.
Json Shot::toStoredListMap() const
{
    Json map = toMap();
    map["shotType"] = toStoredName(type);
    map["shotIndex"] = index;
    return map;
}

// Here the timestamp is ISO text and isInnerTen a real boolean, unlike toMap(). Radius, angle,
// miss and the undo fields are left out.
Json Shot::toTransferMap() const
{
    Json map = Json::object();
    map["x"] = x;
    map["y"] = y;
    map["score"] = score;
    map["decimalScore"] = decimalScore;
    map["timestamp"] = isoJson(timestamp);
    map["isInnerTen"] = isInnerTen;
    map["type"] = toStoredName(type);
    map["index"] = index;
    // Fixed values, not the shot's own focusLevel and eyeBlinkDetected. They keep both keys
    // present.
    map["focusLevel"] = nullptr;
    map["eyeBlinkDetected"] = false;
    return map;
}

// Booleans are stored as 0 or 1 and times as epoch milliseconds. Type, radius, angle and miss have
// no column here, so they cannot be restored from the row alone.
Json Shot::toRow(const QString& seriesId) const
{
    Json row = Json::object();
    row["seriesId"] = seriesId;
    row["x"] = x;
    row["y"] = y;
    row["score"] = score;
    row["decimalScore"] = decimalScore;
    row["isInnerTen"] = isInnerTen ? 1 : 0;
    row["timestamp"] = timestamp.toMSecsSinceEpoch();
    row["shotIndex"] = index;
    row["was_undone"] = wasUndone ? 1 : 0;
    row["undo_timestamp"] = epochMsJson(undoTimestamp);
    row["undo_reason"] = nullableText(undoReason);
    row["original_score"] = nullableReal(originalScore);
    return row;
}

// The timestamp is taken anew for each object, so two fallback shots made at different moments do
// not compare equal.
Shot Shot::fallback()
{
    return Shot {};
}

// Reading is all or nothing: if one field throws, those already read are dropped too, and the
// caller gets a fallback shot instead of a half-filled one.
Shot Shot::fromMap(const Json& map)
{
    try {
        if (!map.is_object()) {
            throw RecordError(QStringLiteral("not a map"));
        }
        Shot shot;
        shot.x = toReal(member(map, "x"));
        shot.y = toReal(member(map, "y"));
        shot.score = readWhole(member(map, "score"));
        shot.decimalScore = toReal(member(map, "decimalScore"));
        shot.isInnerTen = isIntegerOne(member(map, "isInnerTen"));
        shot.timestamp = readTimestamp(member(map, "timestamp"));

        const Json& type = member(map, "shotType");
        shot.type = type.is_string()
            ? fromStoredName<ShotType>(QString::fromStdString(type.get<std::string>()))
            : ShotType::match;
        shot.index = readWhole(member(map, "shotIndex"));
        shot.radius = toReal(member(map, "radius"));
        shot.angle = toReal(member(map, "angle"));
        const Json& miss = member(map, "miss");
        // Accepts the boolean that toMap() writes as well as an integer 1.
        shot.miss = isIntegerOne(miss) || (miss.is_boolean() && miss.get<bool>());
        shot.wasUndone = isIntegerOne(member(map, "was_undone"));

        const Json& undoTime = member(map, "undo_timestamp");
        // Gentler than the main timestamp: a value that is no integer, or one out of range, leaves
        // the undo time unset and keeps the shot.
        if (undoTime.is_number_integer() || undoTime.is_number_unsigned()) {
            shot.undoTimestamp = dateTimeFromEpochMs(undoTime.get<qint64>());
        }
        const Json& reason = member(map, "undo_reason");
        if (!reason.is_null()) {
            shot.undoReason = textOf(reason);
        }
        const Json& original = member(map, "original_score");
        // Null stays unset, so an original score of 0 remains distinct from none recorded.
        if (!original.is_null()) {
            shot.originalScore = toReal(original);
        }
        return shot;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error creating Shot from map: ") + QString::fromUtf8(e.what()));
        // The fallback keeps nothing of the input, so the log is where the unreadable values can
        // still be found.
        debugPrint(QStringLiteral("Map contents: ") + jsonText(map));
        return fallback();
    }
}

// The undo reason is the only mark, and an unset reason never matches. The mark lasts through the
// forms that carry undo_reason, which toTransferMap() does not.
bool Shot::isPlaceholder() const
{
    return undoReason == QLatin1String(storage::kPlaceholderShotReason);
}

QString Shot::ignoredLine(const QString& why) const
{
    // arg() applies to the literal only, before why is joined on, so a percent sign in why is left
    // as it is. Passing the three values in one call also keeps them from being scanned for
    // markers.
    return why
        + QStringLiteral(" (shot at %1, position %2, %3)")
              .arg(timestamp.toString(Qt::ISODateWithMs), realText(x), realText(y));
}

} // namespace tarvex::training
