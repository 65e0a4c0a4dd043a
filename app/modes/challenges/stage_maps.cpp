/*
 * Converts the four-stage maps of a progress record between JSON text and arrays indexed by stage
 * position. For reading, objectFromColumn turns the column into a JSON object or a sign that there
 * is none, then a parser walks kStageKeys and fills the slot of the same index. The writers walk
 * the same list, which keeps both directions in agreement. A value of the wrong type discards the
 * whole map rather than leaving it half read.
 */
#include "modes/challenges/stage_maps.h"

#include "training/record_values.h"

namespace tarvex::modes
{

namespace
{

// The index is the position used in StageCounts and StageDates, and the spelling is what stored
// maps are searched for, so a reordered or renamed entry would misread existing records.
constexpr std::array<const char*, 4> kStageKeys { "beginner", "amateur", "pro", "champion" };

std::optional<Json> objectFromColumn(const Json& column)
{
    if (!column.is_string() || column.get<std::string>().empty()) {
        return std::nullopt;
    }
    // The false argument turns parse exceptions off: bad text comes back as a discarded value,
    // tested next.
    Json decoded = Json::parse(column.get<std::string>(), nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) {
        return Json();
    }
    return decoded;
}

StageDates emptyDateMap(bool fillBeginner)
{
    StageDates dates {};
    if (fillBeginner) {
        dates[0] = QDateTime::currentDateTime();
    }
    return dates;
}

} // namespace

QString stageKeyAt(std::size_t position)
{
    return QString::fromLatin1(kStageKeys.at(position));
}

StageCounts parseStageCountMap(const Json& column)
{
    StageCounts counts {};
    const std::optional<Json> object = objectFromColumn(column);
    if (!object || !object->is_object()) {
        return counts;
    }
    for (std::size_t i = 0; i < kStageKeys.size(); ++i) {
        const Json& value = training::member(*object, kStageKeys[i]);
        if (value.is_null()) {
            continue;
        }
        // {"beginner":2,"pro":1} gives 2, 0, 1, 0, but {"beginner":2,"pro":1.5} gives four zeros,
        // dropping the 2 already read.
        if (!value.is_number_integer()) {
            return StageCounts {};
        }
        counts[i] = value.get<int>();
    }
    return counts;
}

StageDates parseStageDateMap(const Json& column, bool fillBeginner)
{
    const std::optional<Json> object = objectFromColumn(column);
    if (!object || !object->is_object()) {
        return emptyDateMap(fillBeginner);
    }
    StageDates dates {};
    for (std::size_t i = 0; i < kStageKeys.size(); ++i) {
        const Json& value = training::member(*object, kStageKeys[i]);
        if (value.is_null()) {
            continue;
        }
        if (!value.is_string()) {
            return emptyDateMap(fillBeginner);
        }
        dates[i] = training::parseIsoDateTime(value.get<QString>());
        if (!dates[i]) {
            return emptyDateMap(fillBeginner);
        }
    }
    // A stored beginner date is kept; the other three stages are not filled in.
    if (fillBeginner && !dates[0]) {
        dates[0] = QDateTime::currentDateTime();
    }
    return dates;
}

QString stageCountMapToJson(const StageCounts& counts)
{
    Json object = Json::object();
    for (std::size_t i = 0; i < kStageKeys.size(); ++i) {
        object[kStageKeys[i]] = counts[i];
    }
    return QString::fromStdString(object.dump());
}

QString stageDateMapToJson(const StageDates& dates)
{
    Json object = Json::object();
    for (std::size_t i = 0; i < kStageKeys.size(); ++i) {
        object[kStageKeys[i]] = training::isoJson(dates[i]);
    }
    return QString::fromStdString(object.dump());
}

std::optional<QDateTime> parseOptionalDate(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    const QString text = training::textOf(value).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return training::parseIsoDateTime(text);
}

} // namespace tarvex::modes
