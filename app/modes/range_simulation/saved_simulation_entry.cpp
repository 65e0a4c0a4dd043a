/*
 * Turns the stored groups of simulated runs into list entries and rebuilds from an entry what a
 * resumed run needs. An entry is filled in the same order from a JSON row or from the live SQLite
 * statement: plain columns, then the start time, then the fields of the parsed snapshot. The list
 * drops groups whose snapshot cannot be resumed, while reading a single row makes no such check,
 * so hasResumableSnapshot answers that separately. From the entry, resumeLineupFor builds the
 * lanes with their targets and players, and resumeContextFor hands on the session ids.
 */
#include "modes/range_simulation/saved_simulation_entry.h"

#include "modes/range_simulation/saved_sim_groups.h"
#include "modes/range_simulation/saved_sim_past_matches.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <sqlite3.h>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

// A missing key and a JSON null both give an empty string. A value that is not a string is given
// as its JSON text, so the number 7 reads as "7" instead of throwing on the string conversion.
QString savedEntryText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

// A group's snapshot read once: none when the group cannot be resumed (no snapshot, or JSON that
// is not an object); an object otherwise, empty when the text is not JSON.
std::optional<Json> resumableState(const QByteArray& text)
{
    Json parsed = parseJson(text);
    if (parsed.is_object()) {
        return std::optional<Json>(std::move(parsed));
    }
    // Text that parses to something other than an object, such as "[1]", and blank text both mean
    // there is nothing to resume. Broken text such as "{oops" passes on to the empty object below,
    // so that group stays in the list with the entry's default values.
    if (!parsed.is_discarded() || QString::fromUtf8(text).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return Json::object();
}

// Copies the snapshot's fields into the entry. An elapsed time or status that is absent or of the
// wrong type leaves the entry's default (0 ms, "running"), which is what an empty object gives for
// both.
void readSavedState(SavedSimulationEntry& entry, const Json& state)
{
    const auto elapsed = state.find("elapsed_ms");
    if (elapsed != state.end() && elapsed->is_number()) {
        entry.elapsedMs = elapsed->get<qint64>();
    }
    const auto status = state.find("operator_status");
    if (status != state.end() && status->is_string()) {
        entry.status = QString::fromStdString(status->get<std::string>());
    }
    entry.laneAssignments = simStatePairs(state, "real_player_lane_assignments");
    entry.playerSessions = simStatePairs(state, "real_player_session_ids");
    entry.laneTargets = simStateLaneTargets(state);
}

// A text that does not parse leaves startedAt unset, and detailLine then shows "—" for it.
void readSavedStart(SavedSimulationEntry& entry, const QString& started)
{
    const QDateTime parsed = QDateTime::fromString(started, Qt::ISODateWithMs);
    if (parsed.isValid()) {
        entry.startedAt = parsed;
    }
}

// A column as the row maps give it in text: its text, or nothing for NULL.
QString savedColumnText(const storage::Database::Statement& row, int column)
{
    return row.columnType(column) == SQLITE_NULL ? QString() : row.columnText(column);
}

} // namespace

QString SavedSimulationEntry::detailLine() const
{
    const QString started = startedAt ? localTimeText(*startedAt) : QStringLiteral("—");
    // The count fills %1 first; the three texts then go into %2 to %4 in one call, so a percent
    // sign inside one of them is not taken for a place marker. A count of 1 gives "1 player", 0
    // and 2 give "0 players" and "2 players".
    return QStringLiteral("%1 player%2 • %3 elapsed • %4")
        .arg(playerCount)
        .arg(playerCount == 1 ? QString() : QStringLiteral("s"), formatMinSec(elapsedMs), started);
}

SavedSimulationEntry readSavedSimulationEntry(const Json& row)
{
    SavedSimulationEntry entry;
    entry.groupId = savedEntryText(row, "group_id");
    entry.sourceRef = savedEntryText(row, "simSourceRef");
    entry.playerCount = static_cast<int>(jsonInt(row, "playerCount", 0));
    readSavedStart(entry, savedEntryText(row, "startedAt"));
    readSavedState(entry, readSimStateJson(savedEntryText(row, "state_json")));
    return entry;
}

// Applies the same test as loadSavedSimulations, so a row passes here exactly when its snapshot
// text would keep it in that list.
bool hasResumableSnapshot(const Json& row)
{
    return resumableState(savedEntryText(row, "state_json").toUtf8()).has_value();
}

QCoro::Task<QList<SavedSimulationEntry>> loadSavedSimulations(storage::DatabaseHelper& database)
{
    storage::Database* db = co_await database.database();
    // Read straight from the statement: each snapshot is parsed once and no row map is built.
    storage::Database::Statement row = db->prepare(savedSimGroupsQuery());
    // The column positions are looked up once before the loop, as they stay the same for each row
    // of the statement.
    const int groupColumn = row.columnIndex("group_id");
    const int startColumn = row.columnIndex("startedAt");
    const int countColumn = row.columnIndex("playerCount");
    const int stateColumn = row.columnIndex("state_json");
    const int sourceColumn = row.columnIndex("simSourceRef");
    QList<SavedSimulationEntry> entries;
    while (row.step()) {
        const std::string_view stateText = row.columnView(stateColumn);
        // fromRawData wraps SQLite's own buffer without copying it. That memory holds only until
        // the statement steps on, so the text has to be parsed within this pass; the resulting
        // Json owns its data and no longer needs the buffer.
        const std::optional<Json> state = resumableState(
            QByteArray::fromRawData(stateText.data(), static_cast<qsizetype>(stateText.size())));
        if (!state) {
            continue;
        }
        // The reference points into the list and would dangle if the list grew, so the entry is
        // filled completely before the next pass appends another.
        SavedSimulationEntry& entry = entries.emplace_back();
        entry.groupId = savedColumnText(row, groupColumn);
        entry.sourceRef = savedColumnText(row, sourceColumn);
        entry.playerCount = static_cast<int>(row.columnInt64(countColumn));
        readSavedStart(entry, savedColumnText(row, startColumn));
        readSavedState(entry, *state);
    }
    co_return entries;
}

RealLaneAssignment placeholderLaneAssignment(int lane, const QString& targetName, const QDateTime& seen)
{
    RealLaneAssignment assignment;
    assignment.lane = lane;
    assignment.target.ip = QString::fromLatin1(kManualLaneAddress);
    assignment.target.port = 10901;
    assignment.target.name = targetName;
    assignment.target.lastSeen = seen;
    return assignment;
}

// Builds one lane per pair of lane text and player id. A linked target comes before a saved one,
// and the placeholder remains when neither exists.
SimulationLineup resumeLineupFor(const SavedSimulationEntry& entry, const AcademyCatalogEvent& event,
    const HistoricalField& field, const QMap<QString, players::Player>& playersById,
    const QMap<int, target::DiscoveredDevice>& linkedTargets)
{
    SimulationLineup lineup { event, field, {} };
    // A single time is taken for the whole lineup, so placeholder and saved targets carry the same
    // lastSeen.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& [laneText, playerId] : entry.laneAssignments) {
        bool ok = false;
        const int lane = laneText.toInt(&ok);
        // A lane key that is not a whole number drops that lane alone; "3" gives lane 3, while "x"
        // is passed over.
        if (!ok) {
            continue;
        }
        RealLaneAssignment assignment
            = placeholderLaneAssignment(lane, QStringLiteral("Resumed lane %1").arg(lane), now);
        if (const auto linked = linkedTargets.constFind(lane); linked != linkedTargets.constEnd()) {
            // A linked target is taken over whole, with its own lastSeen, in contrast to the saved
            // one below.
            assignment.target = *linked;
        } else if (const auto saved = entry.laneTargets.constFind(lane);
                   saved != entry.laneTargets.constEnd()) {
            // Nothing links the lane now (a new process after a crash): the lineup's own target is dialled
            // again.
            assignment.target = *saved;
            // The snapshot's target gets the present time in place of whatever lastSeen came with
            // it.
            assignment.target.lastSeen = now;
        }
        const auto player = playersById.constFind(playerId);
        // An id without a known player keeps its lane in the lineup, with the player left unset.
        if (player != playersById.constEnd()) {
            assignment.player = *player;
        }
        lineup.lanes.append(assignment);
    }
    // Sorting goes by number, so lane 2 comes before lane 10. Should two keys read as the same
    // lane, such as "2" and "02", both stay, in the order the snapshot had them.
    std::stable_sort(lineup.lanes.begin(), lineup.lanes.end(),
        [](const RealLaneAssignment& a, const RealLaneAssignment& b) { return a.lane < b.lane; });
    return lineup;
}

std::optional<SimResumeContext> resumeContextFor(const SavedSimulationEntry& entry)
{
    if (entry.playerSessions.isEmpty()) {
        debugLog("ChampionshipSimLoadScreen",
            QStringLiteral("resume: snapshot for group ") + entry.groupId
                + QStringLiteral(" has no real_player_session_ids — falling back to legacy (no continuity)"));
        return std::nullopt;
    }
    return SimResumeContext { entry.groupId, entry.playerSessions };
}

} // namespace tarvex::simulation
