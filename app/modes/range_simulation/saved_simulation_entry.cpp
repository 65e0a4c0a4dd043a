#include "modes/range_simulation/saved_simulation_entry.h"

#include "modes/range_simulation/saved_sim_groups.h"
#include "platform/debug_log.h"

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

QString savedEntryText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

} // namespace

QString SavedSimulationEntry::detailLine() const
{
    const QString started = startedAt ? startedAt->toString(Qt::ISODateWithMs).left(20) : QStringLiteral("—");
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
    const QString started = savedEntryText(row, "startedAt");
    const QDateTime parsed = QDateTime::fromString(started, Qt::ISODateWithMs);
    if (parsed.isValid()) {
        entry.startedAt = parsed;
    }
    const Json state = readSimStateJson(savedEntryText(row, "state_json"));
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
    return entry;
}

bool hasResumableSnapshot(const Json& row)
{
    const QString text = savedEntryText(row, "state_json");
    if (text.trimmed().isEmpty()) {
        return false;
    }
    const Json parsed = parseJson(text);
    return parsed.is_discarded() || parsed.is_object();
}

QCoro::Task<QList<SavedSimulationEntry>> loadSavedSimulations(storage::DatabaseHelper& database)
{
    const QList<Json> rows = co_await listSavedSimGroups(database);
    QList<SavedSimulationEntry> entries;
    for (const Json& row : rows) {
        if (hasResumableSnapshot(row)) {
            entries.append(readSavedSimulationEntry(row));
        }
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

SimulationLineup resumeLineupFor(const SavedSimulationEntry& entry, const AcademyCatalogEvent& event,
    const HistoricalField& field, const QMap<QString, players::Player>& playersById)
{
    SimulationLineup lineup { event, field, {} };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& [laneText, playerId] : entry.laneAssignments) {
        bool ok = false;
        const int lane = laneText.toInt(&ok);
        if (!ok) {
            continue;
        }
        RealLaneAssignment assignment = placeholderLaneAssignment(lane, QStringLiteral("Resumed lane %1").arg(lane), now);
        const auto player = playersById.constFind(playerId);
        if (player != playersById.constEnd()) {
            assignment.player = *player;
        }
        lineup.lanes.append(assignment);
    }
    std::stable_sort(lineup.lanes.begin(), lineup.lanes.end(),
        [](const RealLaneAssignment& a, const RealLaneAssignment& b) { return a.lane < b.lane; });
    return lineup;
}

std::optional<SimResumeContext> resumeContextFor(const SavedSimulationEntry& entry)
{
    if (entry.playerSessions.isEmpty()) {
        debugLog("ChampionshipSimLoadScreen", QStringLiteral("resume: snapshot for group ") + entry.groupId
            + QStringLiteral(" has no real_player_session_ids — falling back to legacy (no continuity)"));
        return std::nullopt;
    }
    return SimResumeContext { entry.groupId, entry.playerSessions };
}

} // namespace tarvex::simulation
