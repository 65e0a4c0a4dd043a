/*
 * Packs a competition document into compressed bytes, unpacks such bytes under size limits, and
 * turns the decoded document into an import plan. Data flows from decodeCompetitionFile to one of
 * the two plan functions, which share planImport and differ in whether ids are minted or kept.
 * Nothing is stored here: the result is a plan, or an exception that refuses the whole file.
 * Records are read parents first, because each step fills the table of old and new ids that the
 * steps after it use to resolve their references.
 */
#include "competition/exchange/competition_file.h"

#include "competition/competition_documents.h"
#include "competition/competition_publishing.h"

#include "platform/gzip.h"
#include "training/record_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace tarvex::competition
{

namespace
{

// Being noreturn, it can end a branch of a function that has a value to return, as readAt and
// oldTextId rely on.
[[noreturn]] void fileFails(const QString& message)
{
    throw CompetitionFileError(message);
}

// The index counts from zero as in the file, so the fourth shot is named shots[3].
QString placeOf(const char* array, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(QLatin1String(array)).arg(index);
}

// A missing key or null reads as no records; anything but an array of objects is refused.
QList<Json> recordsOf(const Json& document, const char* key)
{
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return {};
    }
    if (!it->is_array()) {
        fileFails(QStringLiteral("%1 is not an array").arg(QLatin1String(key)));
    }
    QList<Json> records;
    records.reserve(qsizetype(it->size()));
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_object()) {
            fileFails(placeOf(key, qsizetype(i)) + QStringLiteral(" is not an object"));
        }
        records.append((*it)[i]);
    }
    return records;
}

// The record read, with the place of the record in front of the reader's complaint.
template <typename Read> auto readAt(const char* array, qsizetype index, Read read)
{
    // Only a RecordError gets the place put in front; anything else the reader throws passes
    // through unchanged.
    try {
        return read();
    } catch (const training::RecordError& e) {
        fileFails(placeOf(array, index) + QLatin1Char(' ') + e.message());
    }
}

// Asks for text and nothing more: an empty string passes, while null or a number is refused.
QString oldTextId(const Json& record, const char* key, const char* array, qsizetype index)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) {
        fileFails(
            placeOf(array, index) + QStringLiteral(" %1 is missing or not text").arg(QLatin1String(key)));
    }
    return it->get<QString>();
}

// The new id for an old reference; a reference the file does not hold aborts the import.
QString remapped(const QHash<QString, QString>& ids, const Json& record, const char* key, const char* array,
    qsizetype index)
{
    // Reads the reference from the record itself, so it has to run before that key is overwritten.
    // With minted ids, a second call for the same key would look up the new id and abort.
    const QString old = oldTextId(record, key, array, index);
    const auto it = ids.constFind(old);
    if (it == ids.constEnd()) {
        fileFails(placeOf(array, index)
            + QStringLiteral(" %1 names no record of the file: %2").arg(QLatin1String(key), old));
    }
    return *it;
}

// Nothing is a valid answer: an assignment without an id is still imported, but no shot can then
// refer to it.
std::optional<qint64> oldRowId(const Json& record, const char* array, qsizetype index)
{
    const auto it = record.find("id");
    if (it == record.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number_integer()) {
        fileFails(placeOf(array, index) + QStringLiteral(" id is not an integer"));
    }
    // Read as qint64, an unsigned value above the maximum would wrap: 9223372036854775808 would
    // turn into the lowest negative number and could pass for a real id.
    if (it->is_number_unsigned()
        && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
        fileFails(placeOf(array, index) + QStringLiteral(" id is out of range"));
    }
    return it->get<qint64>();
}

// The keys whose other types abort the import, however the record reader would read them.
void requireInteger(const Json& record, const char* key, bool nullable, const char* array, qsizetype index)
{
    // Nullable admits both a missing key and an explicit null. Otherwise 0 and 1 pass, while true,
    // "1" and 1.0 are refused, since none of them is stored as an integer.
    const auto it = record.find(key);
    if (it == record.end()) {
        if (nullable) {
            return;
        }
        fileFails(placeOf(array, index) + QStringLiteral(" %1 is missing").arg(QLatin1String(key)));
    }
    if ((nullable && it->is_null()) || it->is_number_integer()) {
        return;
    }
    fileFails(placeOf(array, index) + QStringLiteral(" %1 is not an integer").arg(QLatin1String(key)));
}

} // namespace

// The ending is for the person choosing a file; the import goes by exportType inside the document.
QString competitionFileName(const QString& competitionName, bool full)
{
    return plainFileStem(competitionName)
        + (full ? QStringLiteral("_full.txc") : QStringLiteral("_template.txc"));
}

QByteArray encodeCompetitionFile(const Json& document)
{
    // The view below only borrows these bytes, so the text has to stay alive until the compression
    // returns.
    const std::string text = document.dump();
    return gzipCompress(QByteArrayView(text.data(), qsizetype(text.size())));
}

// Limits the unpacked size in proportion to the packed size, with a floor for small files and a
// fixed ceiling. If the ceiling were 1000, the ratio 10 and the floor 50, then 3 bytes would allow
// 50, 20 bytes 200 and 200 bytes 1000.
qsizetype competitionFileInflateBound(qsizetype compressedBytes)
{
    // Comparing with the quotient first means the product is formed only where it cannot exceed
    // the ceiling, so it cannot overflow.
    const qsizetype byRatio = compressedBytes > kCompetitionFileMaxBytes / kCompetitionFileMaxRatio
        ? kCompetitionFileMaxBytes
        : compressedBytes * kCompetitionFileMaxRatio;
    return std::min(kCompetitionFileMaxBytes, std::max(kCompetitionFileRatioFreeBytes, byRatio));
}

// The steps build on each other: inflate within the bound, check the encoding, parse within
// limits, then insist on an object at the top. Refusals at each of them reach the caller as a
// CompetitionFileError.
Json decodeCompetitionFile(QByteArrayView bytes)
{
    QByteArray text;
    try {
        text = gunzip(bytes, competitionFileInflateBound(bytes.size()));
    } catch (const GzipError& e) {
        fileFails(QString::fromUtf8(e.what()));
    }
    // In slices: the text decoded whole would take twice its size again.
    QStringDecoder strict(QStringConverter::Utf8);
    // One slice is 1048576 bytes. The same decoder serves all slices and remembers a character
    // begun at the end of one, so a two-byte letter split across the border is not an error.
    constexpr qsizetype kSlice = qsizetype(1) << 20;
    for (qsizetype at = 0; at < text.size() && !strict.hasError(); at += kSlice) {
        const QString slice
            = strict.decode(QByteArrayView(text).sliced(at, std::min(kSlice, text.size() - at)));
        Q_UNUSED(slice);
    }
    // After the last slice an empty view must decode to nothing; output at this point refuses the
    // file just as an earlier error does.
    if (strict.hasError() || (!text.isEmpty() && !QString(strict.decode(QByteArrayView())).isEmpty())) {
        fileFails(QStringLiteral("The file is not valid UTF-8"));
    }
    Json document;
    try {
        // The size of the text does not limit the memory of the parsed tree: in a long array of
        // zeros each value takes two bytes of text but a whole Json in memory. Hence the separate
        // limits on values, string length, members and tree size.
        document = parseJsonWithinBoundsOrThrow(text.constBegin(), text.constEnd(),
            JsonBounds { .maxValues = kCompetitionFileMaxValues,
                .maxStringBytes = kCompetitionFileMaxStringBytes,
                .maxMembers = kCompetitionFileMaxMembers,
                .maxTreeBytes = kCompetitionFileMaxTreeBytes },
            JsonRefusalWords { .subject = QStringLiteral("The file"),
                .beyondValues = QStringLiteral(", more than any competition has"),
                .beyondDepth = QStringLiteral(", deeper than any competition file"),
                .beyondText = QStringLiteral(", longer than any of a competition"),
                .beyondMembers = QStringLiteral(", more than any of a competition file"),
                .beyondTreeBytes = QStringLiteral(", more than any competition has") });
    } catch (const std::runtime_error& e) {
        fileFails(QString::fromStdString(e.what()));
    }
    if (!document.is_object()) {
        fileFails(QStringLiteral("The file does not hold a JSON object"));
    }
    return document;
}

namespace
{

// With keepIds the competition and its records stay under the ids of the file, and mintId may be
// empty. Without it they get fresh ids, so mintId has to give a different one at each call. The
// first bad record throws, and no partial plan gets out.
CompetitionImportPlan planImport(const Json& document, QString competitionId,
    const std::function<QString()>& mintId, const QString& logoFolder, bool keepIds)
{
    if (!document.is_object()) {
        fileFails(QStringLiteral("The file does not hold a JSON object"));
    }
    const auto version = document.find("version");
    // A file without a version, or with a null one, counts as version 0 and is accepted.
    qint64 versionNumber = 0;
    if (version != document.end() && !version->is_null()) {
        if (!version->is_number_integer()) {
            fileFails(QStringLiteral("version is not an integer"));
        }
        // Clamping keeps a huge version huge: 18446744073709551615 becomes the largest qint64 and
        // is refused as too new, where a plain conversion would give -1 and let it through.
        versionNumber = version->is_number_unsigned() ? qint64(std::min<std::uint64_t>(
                            version->get<std::uint64_t>(), std::uint64_t(std::numeric_limits<qint64>::max())))
                                                      : version->get<qint64>();
    }
    if (versionNumber > CompetitionFileVersionError::kSupported) {
        throw CompetitionFileVersionError(versionNumber);
    }

    CompetitionImportPlan plan;
    const auto exportType = document.find("exportType");
    // A kept import is not treated as a template whatever the file says, so its shots and scores
    // are retained.
    plan.isTemplate = !keepIds && exportType != document.end() && exportType->is_string()
        && exportType->get<std::string>() == "template";

    const auto header = document.find("competition");
    if (header == document.end() || !header->is_object()) {
        fileFails(QStringLiteral("competition is missing or not an object"));
    }
    Json competition = *header;
    if (keepIds) {
        // The file's own id takes the place of the parameter, which the keeping caller passes
        // empty.
        competitionId = oldTextId(competition, "id", "competition", 0);
        if (competitionId.isEmpty()) {
            fileFails(QStringLiteral("competition id is empty"));
        }
    }
    // A kept file's own id: its targets and its drive's rows name it.
    const auto newId = [&](const QString& old) { return keepIds ? old : mintId(); };
    // Id and status are overwritten before the record is read, so the status in the file has no
    // effect: a kept competition becomes active, a new one created.
    competition["id"] = competitionId;
    competition["status"]
        = training::valueName(keepIds ? CompetitionStatus::active : CompetitionStatus::created);
    try {
        plan.competition = competitionFromMap(competition);
    } catch (const training::RecordError& e) {
        fileFails(QStringLiteral("competition ") + e.message());
    }
    plan.competition.logoPath = logoInsideFolder(plan.competition.logoPath, logoFolder);

    const QList<Json> events = recordsOf(document, "events");
    const QList<Json> players = recordsOf(document, "players");
    const QList<Json> registrations = recordsOf(document, "registrations");
    const QList<Json> groups = recordsOf(document, "relayGroups");
    const QList<Json> relays = recordsOf(document, "relays");
    const QList<Json> assignments = recordsOf(document, "assignments");
    // A template's shots are not even looked at, so a malformed shots array does not stop its
    // import.
    const QList<Json> shots = plan.isTemplate ? QList<Json>() : recordsOf(document, "shots");
    // A kept import restores the range, not the finals.
    const QList<Json> finals = keepIds ? QList<Json>() : recordsOf(document, "finals");
    const QList<Json> finalsEntries = keepIds ? QList<Json>() : recordsOf(document, "finalsEntries");
    const QList<Json> finalsShots = keepIds ? QList<Json>() : recordsOf(document, "finalsShots");

    // Maps the id in the file to the id in the plan; on a kept import both are the same, which
    // lets the later lookups work alike in both modes. The new id is taken from the record as
    // read.
    QHash<QString, QString> eventIds;
    for (qsizetype i = 0; i < events.size(); ++i) {
        Json record = events.at(i);
        const QString old = oldTextId(record, "id", "events", i);
        record["id"] = newId(old);
        record["competitionId"] = competitionId;
        plan.events.append(readAt("events", i, [&] { return compEventFromMap(record); }));
        eventIds.insert(old, plan.events.last().id);
    }
    QHash<QString, QString> playerIds;
    for (qsizetype i = 0; i < players.size(); ++i) {
        Json record = players.at(i);
        const QString old = oldTextId(record, "id", "players", i);
        record["id"] = newId(old);
        record["competitionId"] = competitionId;
        plan.players.append(readAt("players", i, [&] { return compPlayerFromMap(record); }));
        playerIds.insert(old, plan.players.last().id);
    }
    for (qsizetype i = 0; i < registrations.size(); ++i) {
        Json record = registrations.at(i);
        // Nothing in the plan refers to a registration by its id, so the old one is dropped
        // without being noted in a table.
        if (!keepIds) {
            record.erase("id");
        }
        record["competitionId"] = competitionId;
        record["compEventId"] = remapped(eventIds, record, "compEventId", "registrations", i);
        record["playerId"] = remapped(playerIds, record, "playerId", "registrations", i);
        plan.registrations.append(readAt("registrations", i, [&] { return registrationFromMap(record); }));
    }
    QHash<QString, QString> groupIds;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        Json record = groups.at(i);
        const QString old = oldTextId(record, "id", "relayGroups", i);
        record["id"] = newId(old);
        record["competitionId"] = competitionId;
        plan.relayGroups.append(readAt("relayGroups", i, [&] { return relayGroupFromMap(record); }));
        groupIds.insert(old, plan.relayGroups.last().id);
    }
    QHash<QString, QString> relayIds;
    for (qsizetype i = 0; i < relays.size(); ++i) {
        Json record = relays.at(i);
        const QString old = oldTextId(record, "id", "relays", i);
        record["id"] = newId(old);
        // The parent may stand under relayGroupId or, when that is missing or null, under
        // compEventId, and its value may name a group or an event. Groups are tried first. A relay
        // with a null relayGroupId and a compEventId of "e1", where no group has that id, gets the
        // new id of event e1 as its relayGroupId.
        const auto group = record.find("relayGroupId");
        const char* groupKey = group != record.end() && !group->is_null() ? "relayGroupId" : "compEventId";
        const QString oldGroup = oldTextId(record, groupKey, "relays", i);
        if (groupIds.contains(oldGroup)) {
            record["relayGroupId"] = groupIds.value(oldGroup);
        } else if (eventIds.contains(oldGroup)) {
            record["relayGroupId"] = eventIds.value(oldGroup);
        } else {
            fileFails(placeOf("relays", i)
                + QStringLiteral(" %1 names no record of the file: %2")
                      .arg(QLatin1String(groupKey), oldGroup));
        }
        // Holds for a full import too: the relay starts over as pending, even though its
        // assignments and shots come along.
        if (!keepIds) {
            record["status"] = training::valueName(RelayStatus::pending);
            record["startedAt"] = nullptr;
            record["completedAt"] = nullptr;
        }
        plan.relays.append(readAt("relays", i, [&] { return relayFromMap(record); }));
        relayIds.insert(old, plan.relays.last().id);
    }
    QSet<qint64> assignmentIds;
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        Json record = assignments.at(i);
        // Read before the id is erased, because it is the only link between this assignment and
        // its shots.
        const std::optional<qint64> old = oldRowId(record, "assignments", i);
        if (!keepIds) {
            record.erase("id");
        }
        record["relayId"] = remapped(relayIds, record, "relayId", "assignments", i);
        record["playerId"] = remapped(playerIds, record, "playerId", "assignments", i);
        Assignment assignment = readAt("assignments", i, [&] { return assignmentFromMap(record); });
        // The reset follows the reading, so a score the reader refuses still aborts the import of
        // a template.
        if (plan.isTemplate) {
            assignment.status = AssignmentStatus::assigned;
            assignment.totalScore = 0.0;
            assignment.totalDecimalScore = 0.0;
            assignment.innerTens = 0;
            assignment.shotsFired = 0;
            assignment.completedAt = std::nullopt;
        }
        // The old row id travels beside the assignment because the shots in the plan keep the
        // file's assignmentId; whoever stores the plan needs the pair to connect them.
        plan.assignments.append({ old, assignment });
        if (old) {
            assignmentIds.insert(*old);
        }
    }
    for (qsizetype i = 0; i < shots.size(); ++i) {
        Json record = shots.at(i);
        // Dropped on a kept import as well, unlike the id of an assignment.
        record.erase("id");
        CompShot shot = readAt("shots", i, [&] { return compShotFromMap(record); });
        // With assignments 7 and 9 in the file, a shot that names 8 aborts the import.
        if (!assignmentIds.contains(shot.assignmentId)) {
            fileFails(placeOf("shots", i)
                + QStringLiteral(" assignmentId names no record of the file: %1").arg(shot.assignmentId));
        }
        plan.shots.append(shot);
    }
    // On a kept import the three finals lists are empty, so the loops from here on do nothing.
    QHash<QString, QString> finalIds;
    for (qsizetype i = 0; i < finals.size(); ++i) {
        Json record = finals.at(i);
        const QString old = oldTextId(record, "id", "finals", i);
        requireInteger(record, "isLocked", true, "finals", i);
        record["id"] = newId(old);
        record["competitionId"] = competitionId;
        finals::Final final = readAt("finals", i, [&] { return finals::finalFromMap(record); });
        // A final caught in mid-run goes back to setup and loses its snapshot; other states are
        // taken over as read.
        if (final.status == finals::FinalsStatus::running || final.status == finals::FinalsStatus::paused) {
            final.status = finals::FinalsStatus::setup;
            final.snapshot = std::nullopt;
        }
        plan.finals.append(final);
        finalIds.insert(old, final.id);
    }
    QHash<QString, QString> entryIds;
    for (qsizetype i = 0; i < finalsEntries.size(); ++i) {
        Json record = finalsEntries.at(i);
        const QString old = oldTextId(record, "id", "finalsEntries", i);
        record["id"] = newId(old);
        record["finalsId"] = remapped(finalIds, record, "finalsId", "finalsEntries", i);
        // An entry may do without a player, but a player it does name has to be in the file.
        const auto player = record.find("playerId");
        if (player != record.end() && !player->is_null()) {
            record["playerId"] = remapped(playerIds, record, "playerId", "finalsEntries", i);
        }
        plan.finalsEntries.append(
            readAt("finalsEntries", i, [&] { return finals::finalsEntryFromMap(record); }));
        entryIds.insert(old, plan.finalsEntries.last().id);
    }
    for (qsizetype i = 0; i < finalsShots.size(); ++i) {
        Json record = finalsShots.at(i);
        record.erase("id");
        // Unlike isLocked on a final, both flags have to be present and may not be null.
        requireInteger(record, "isShootOff", false, "finalsShots", i);
        requireInteger(record, "flagged", false, "finalsShots", i);
        record["finalsId"] = remapped(finalIds, record, "finalsId", "finalsShots", i);
        record["entryId"] = remapped(entryIds, record, "entryId", "finalsShots", i);
        plan.finalsShots.append(readAt("finalsShots", i, [&] { return finals::finalsShotFromMap(record); }));
    }
    return plan;
}

} // namespace

// Plans a new competition under the given id. newId is called once for each event, player, relay
// group, relay, final and finals entry.
CompetitionImportPlan planCompetitionImport(const Json& document, const QString& competitionId,
    const std::function<QString()>& newId, const QString& logoFolder)
{
    return planImport(document, competitionId, newId, logoFolder, false);
}

CompetitionImportPlan planCompetitionImportKeepingIds(const Json& document, const QString& logoFolder)
{
    // The empty function is not called: with ids kept, the helper inside planImport returns the
    // old id before it would reach mintId.
    return planImport(document, QString(), {}, logoFolder, true);
}

} // namespace tarvex::competition
