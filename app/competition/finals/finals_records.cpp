/*
 * Builds the records of a final and converts them to and from JSON maps. Each reader pulls its
 * keys through the small typed helpers, which raise RecordError at the first value they cannot
 * accept, so a caller gets a complete record or an exception. The writers store flags as 1 or 0
 * and most missing values as explicit nulls, which the readers turn back into empty optionals. The
 * row forms for the database are the map forms plus the target's shot number.
 */
#include "competition/finals/finals_records.h"

#include "training/record_error.h"
#include "training/record_values.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace tarvex::finals
{

namespace
{

using training::RecordError;

// Being noreturn, it lets the helpers below use a value right after their check and lets
// finalsOptionalInt64 end without a return.
[[noreturn]] void finalsRowFails(const char* key, const char* what)
{
    throw RecordError(QStringLiteral("%1 %2").arg(QString::fromLatin1(key), QString::fromLatin1(what)));
}

// Null for a missing or null key.
const Json* finalsField(const Json& map, const char* key)
{
    // A lookup in an array or a plain value would just find nothing, so a row of the wrong kind
    // would pass for one with missing keys.
    if (!map.is_object()) {
        throw RecordError(QStringLiteral("a finals row must be an object"));
    }
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// For required text: a null value fails just as a missing key does, while an empty string is
// accepted.
QString finalsText(const Json& map, const char* key)
{
    const Json* value = finalsField(map, key);
    if (value == nullptr) {
        finalsRowFails(key, "is missing");
    }
    if (!value->is_string()) {
        finalsRowFails(key, "is not text");
    }
    return value->get<QString>();
}

// Optional covers absence only: a number under the key still raises instead of reading as none.
std::optional<QString> finalsOptionalText(const Json& map, const char* key)
{
    const Json* value = finalsField(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        finalsRowFails(key, "is not text");
    }
    return value->get<QString>();
}

// Integers, or reals holding a whole number.
std::optional<qint64> finalsOptionalInt64(const Json& map, const char* key)
{
    const Json* value = finalsField(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Asked before the general integer test, which is true for unsigned values as well; there a
    // value above the signed maximum, such as 9223372036854775808, would wrap to a negative number
    // instead of being refused.
    if (value->is_number_unsigned()) {
        const auto raw = value->get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            finalsRowFails(key, "is out of range");
        }
        return static_cast<qint64>(raw);
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // Below 9.0e15 a double still holds every whole number exactly, so the cast loses nothing:
        // 12.0 reads as 12, while 12.5, infinity and NaN fall through to the failure.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15) {
            return static_cast<qint64>(number);
        }
    }
    finalsRowFails(key, "is not an integer");
}

// Narrows the 64-bit result with a range check, so 2147483648 raises rather than turning negative
// in the cast.
std::optional<int> finalsOptionalInt(const Json& map, const char* key)
{
    const std::optional<qint64> value = finalsOptionalInt64(map, key);
    if (value && (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())) {
        finalsRowFails(key, "is out of range");
    }
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// Zero is a valid value here; only an absent or null key counts as missing.
int finalsInt(const Json& map, const char* key)
{
    const std::optional<int> value = finalsOptionalInt(map, key);
    if (!value) {
        finalsRowFails(key, "is missing");
    }
    return *value;
}

// Accepts JSON integers too, so a score stored as 600 reads as 600.0.
std::optional<double> finalsOptionalReal(const Json& map, const char* key)
{
    const Json* value = finalsField(map, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        finalsRowFails(key, "is not a number");
    }
    return value->get<double>();
}

double finalsReal(const Json& map, const char* key)
{
    const std::optional<double> value = finalsOptionalReal(map, key);
    if (!value) {
        finalsRowFails(key, "is missing");
    }
    return *value;
}

// Present, and set only by the integer 1.
bool finalsRequiredFlag(const Json& map, const char* key)
{
    // Tests for the key itself rather than going through finalsField, so a null value passes as
    // present and is then judged by isIntegerOne.
    if (!map.is_object() || !map.contains(key)) {
        finalsRowFails(key, "is missing");
    }
    return training::isIntegerOne(map.at(key));
}

// Unlike the other readers, a missing or non-text value raises nothing here: fromStored gets an
// empty text and decides which member results.
template <typename E> E finalsEnum(const Json& map, const char* key)
{
    const Json* value = finalsField(map, key);
    return fromStored<E>(value != nullptr && value->is_string() ? value->get<QString>() : QString());
}

// Reads milliseconds since the epoch; none for an absent key, and a non-integer value raises.
std::optional<QDateTime> finalsTime(const Json& map, const char* key)
{
    const std::optional<qint64> ms = finalsOptionalInt64(map, key);
    return ms ? training::dateTimeFromEpochMs(*ms) : std::nullopt;
}

// Writes an explicit null instead of leaving the key out, so an update with the whole map also
// clears a column whose value is gone.
template <typename T> Json finalsOptional(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

// Only builds the record in memory, in status setup and unlocked; it still has to be stored.
Final newFinal(const QString& competitionId, const QString& weapon)
{
    Final final;
    final.id = training::newRandomId();
    final.competitionId = competitionId;
    final.weapon = weapon;
    return final;
}

// finalsId ties the entry to its final. Lane and start rank stay 0 until the caller sets them.
FinalsEntry newFinalsEntry(const QString& finalsId, const QString& name, QualSource source)
{
    FinalsEntry entry;
    entry.id = training::newRandomId();
    entry.finalsId = finalsId;
    entry.name = name;
    entry.qualSource = source;
    return entry;
}

// Holds every column, so writing it over an existing row replaces the snapshot, the winner and the
// lock as well. A key added here needs its counterpart in finalFromMap, or the value is lost on
// reading.
Json finalToMap(const Final& final)
{
    return Json { { "id", final.id }, { "competitionId", final.competitionId }, { "weapon", final.weapon },
        { "mode", storedName(final.mode) }, { "announcementStyle", storedName(final.announcementStyle) },
        { "status", storedName(final.status) }, { "startedAt", training::epochMsJson(final.startedAt) },
        { "completedAt", training::epochMsJson(final.completedAt) },
        { "winnerLane", finalsOptional(final.winnerLane) },
        { "winnerName", finalsOptional(final.winnerName) }, { "snapshot", finalsOptional(final.snapshot) },
        { "isLocked", final.isLocked ? 1 : 0 } };
}

// Id, competition id and weapon are required; times, winner and snapshot may be absent. The weapon
// is taken as plain text and not checked against the event types here.
Final finalFromMap(const Json& map)
{
    Final final;
    final.id = finalsText(map, "id");
    final.competitionId = finalsText(map, "competitionId");
    final.weapon = finalsText(map, "weapon");
    final.mode = finalsEnum<FinalsMode>(map, "mode");
    final.announcementStyle = finalsEnum<AnnouncementStyle>(map, "announcementStyle");
    final.status = finalsEnum<FinalsStatus>(map, "status");
    final.startedAt = finalsTime(map, "startedAt");
    final.completedAt = finalsTime(map, "completedAt");
    final.winnerLane = finalsOptionalInt(map, "winnerLane");
    final.winnerName = finalsOptionalText(map, "winnerName");
    final.snapshot = finalsOptionalText(map, "snapshot");
    final.isLocked = training::isIntegerOne(training::member(map, "isLocked"));
    return final;
}

Json finalsEntryToMap(const FinalsEntry& entry)
{
    return Json { { "id", entry.id }, { "finalsId", entry.finalsId },
        { "playerId", finalsOptional(entry.playerId) }, { "name", entry.name },
        { "bib", finalsOptional(entry.bib) }, { "club", finalsOptional(entry.club) },
        { "qualScore", entry.qualScore }, { "qualSource", storedName(entry.qualSource) },
        { "startRank", entry.startRank }, { "lane", entry.lane },
        { "liveStatus", storedName(entry.liveStatus) }, { "finalRank", finalsOptional(entry.finalRank) },
        { "finalTotal", finalsOptional(entry.finalTotal) } };
}

// Ids, name, qualification score, start rank and lane are required, and a row without one of them
// raises. The bib, club, player id and final result may be absent, as they are for a finalist
// still shooting.
FinalsEntry finalsEntryFromMap(const Json& map)
{
    FinalsEntry entry;
    entry.id = finalsText(map, "id");
    entry.finalsId = finalsText(map, "finalsId");
    entry.playerId = finalsOptionalText(map, "playerId");
    entry.name = finalsText(map, "name");
    entry.bib = finalsOptionalInt(map, "bib");
    entry.club = finalsOptionalText(map, "club");
    entry.qualScore = finalsReal(map, "qualScore");
    entry.qualSource = finalsEnum<QualSource>(map, "qualSource");
    entry.startRank = finalsInt(map, "startRank");
    entry.lane = finalsInt(map, "lane");
    entry.liveStatus = finalsEnum<LiveStatus>(map, "liveStatus");
    entry.finalRank = finalsOptionalInt(map, "finalRank");
    entry.finalTotal = finalsOptionalReal(map, "finalTotal");
    return entry;
}

Json finalsShotToMap(const FinalsShot& shot)
{
    Json map = Json::object();
    // A shot not yet stored has no id, so its map has no such key; the insert in the repository
    // returns a number for the new row.
    if (shot.id) {
        map["id"] = *shot.id;
    }
    map["finalsId"] = shot.finalsId;
    map["entryId"] = shot.entryId;
    map["shotNo"] = shot.shotNo;
    map["stage"] = shot.stage;
    map["decimalScore"] = shot.decimalScore;
    map["x"] = finalsOptional(shot.x);
    map["y"] = finalsOptional(shot.y);
    map["isShootOff"] = shot.isShootOff ? 1 : 0;
    map["flagged"] = shot.flagged ? 1 : 0;
    map["firedAt"] = shot.firedAt;
    map["afterShot"] = finalsOptional(shot.afterShot);
    map["soRound"] = finalsOptional(shot.soRound);
    return map;
}

// Does not look for the target's number, so a shot read from a file has none; finalsShotFromRow
// adds it for database rows.
FinalsShot finalsShotFromMap(const Json& map)
{
    FinalsShot shot;
    shot.id = finalsOptionalInt64(map, "id");
    shot.finalsId = finalsText(map, "finalsId");
    shot.entryId = finalsText(map, "entryId");
    shot.shotNo = finalsInt(map, "shotNo");
    shot.stage = finalsText(map, "stage");
    shot.decimalScore = finalsReal(map, "decimalScore");
    shot.x = finalsOptionalReal(map, "x");
    shot.y = finalsOptionalReal(map, "y");
    shot.isShootOff = finalsRequiredFlag(map, "isShootOff");
    shot.flagged = finalsRequiredFlag(map, "flagged");
    // Read as 64 bits, since the int reader would refuse anything above 2147483647, which epoch
    // milliseconds passed long ago.
    const std::optional<qint64> firedAt = finalsOptionalInt64(map, "firedAt");
    if (!firedAt) {
        finalsRowFails("firedAt", "is missing");
    }
    shot.firedAt = *firedAt;
    shot.afterShot = finalsOptionalInt(map, "afterShot");
    shot.soRound = finalsOptionalInt(map, "soRound");
    return shot;
}

Json finalsShotToRow(const FinalsShot& shot)
{
    Json row = finalsShotToMap(shot);
    row["targetN"] = finalsOptional(shot.targetN);
    return row;
}

// Starts from the file form, so both readers share one set of rules for the common keys.
FinalsShot finalsShotFromRow(const Json& row)
{
    FinalsShot shot = finalsShotFromMap(row);
    shot.targetN = finalsOptionalInt(row, "targetN");
    return shot;
}

// Equality compares every field while the hash uses the id alone. Equal records have equal ids and
// so equal hashes, as a hash container needs, but two differing copies of one final count as two
// separate keys.
size_t qHash(const Final& final, size_t seed)
{
    return ::qHash(final.id, seed);
}

// Follows the same rule as for a final: the id gives the hash, the full comparison decides
// equality.
size_t qHash(const FinalsEntry& entry, size_t seed)
{
    return ::qHash(entry.id, seed);
}

} // namespace tarvex::finals
