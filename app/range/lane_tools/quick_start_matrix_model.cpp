/*
 * Keeps the matrix as a list of lane numbers in display order and a hash of rows by lane number.
 * The constructor fills both with the same lanes and nothing later adds or removes one; setters
 * and loads change rows in place. Counts run over the hash, where order does not matter, while
 * templateEntries and starts walk the list to give a stable order. The result of starts is meant
 * for startLanesFromMatrix, which assigns the lanes and then starts them.
 */
#include "range/lane_tools/quick_start_matrix_model.h"

#include "range/lanes/range_type_events.h"
#include "training/stored_names.h"

#include <algorithm>
#include <vector>

namespace tarvex::range
{

namespace
{

// Lookup table for the two loads; if an id occurs twice, the last player wins.
QHash<QString, players::Player> playersById(const QList<players::Player>& players)
{
    QHash<QString, players::Player> index;
    index.reserve(players.size());
    for (const players::Player& player : players) {
        index.insert(player.id, player);
    }
    return index;
}

} // namespace

QuickStartMatrixModel::QuickStartMatrixModel(shell::RangeType range, const QList<LaneState>& lanes)
    : m_range(range)
{
    for (const LaneState& lane : lanes) {
        const int number = static_cast<int>(lane.lane);
        // The first state for a lane number wins. Skipping repeats keeps m_order free of
        // duplicates and in step with m_rows.
        if (m_rows.contains(number)) {
            continue;
        }
        QuickStartRow row;
        if (lane.shooter) {
            row.player = *lane.shooter;
        }
        row.event = lane.eventType;
        row.sessionType = lane.sessionType.value_or(SessionType::unlimited);
        m_order.append(number);
        m_rows.insert(number, std::move(row));
    }
}

const QuickStartRow& QuickStartMatrixModel::row(int lane) const
{
    // Stands in for an unknown lane. It is static because the method returns a reference, which
    // must outlive the call.
    static const QuickStartRow empty;
    const auto it = m_rows.constFind(lane);
    return it == m_rows.constEnd() ? empty : *it;
}

int QuickStartMatrixModel::readyCount() const
{
    return static_cast<int>(std::count_if(
        m_rows.cbegin(), m_rows.cend(), [](const QuickStartRow& row) { return row.isReady(); }));
}

QSet<QString> QuickStartMatrixModel::duplicatedPlayerIds() const
{
    QHash<QString, int> counts;
    QSet<QString> duplicated;
    for (const QuickStartRow& row : m_rows) {
        // The count passes 2 once per id, so for players A, B, A, A the id is inserted at the
        // second A and not again at the third. Rows without a player are not counted.
        if (row.player && ++counts[row.player->id] == 2) {
            duplicated.insert(row.player->id);
        }
    }
    return duplicated;
}

void QuickStartMatrixModel::setPlayer(int lane, std::optional<players::Player> player)
{
    // The check is needed in this and the other setters because operator[] would create a row for
    // an unknown lane, and that row would be in m_rows but not in m_order.
    if (m_rows.contains(lane)) {
        m_rows[lane].player = std::move(player);
    }
}

void QuickStartMatrixModel::setEvent(int lane, std::optional<training::EventType> event)
{
    if (m_rows.contains(lane)) {
        m_rows[lane].event = event;
    }
}

void QuickStartMatrixModel::setSessionType(int lane, SessionType type)
{
    if (m_rows.contains(lane)) {
        m_rows[lane].sessionType = type;
    }
}

void QuickStartMatrixModel::clearRow(int lane)
{
    if (m_rows.contains(lane)) {
        m_rows[lane] = QuickStartRow {};
    }
}

void QuickStartMatrixModel::loadSquad(const QStringList& memberIds, const QList<players::Player>& players)
{
    const QHash<QString, players::Player> index = playersById(players);
    const QList<training::EventType> events = eventsForRangeType(m_range);
    const std::optional<training::EventType> defaultEvent
        = events.isEmpty() ? std::nullopt : std::optional(events.first());
    // Sorts a copy, so the display order stays. With lanes shown as 5, 3, 4 and members A and B, A
    // goes to lane 3, B to lane 4, and lane 5 is untouched.
    QList<int> lanes = m_order;
    std::sort(lanes.begin(), lanes.end());
    for (qsizetype j = 0; j < lanes.size() && j < memberIds.size(); ++j) {
        const auto player = index.constFind(memberIds.at(j));
        // An unknown member still uses up its lane: for A, X, C on lanes 1, 2, 3 with X unknown, C
        // lands on lane 3, not 2.
        if (player == index.constEnd()) {
            continue;
        }
        QuickStartRow& row = m_rows[lanes.at(j)];
        row.player = *player;
        // An event already chosen is kept, and the session type is not touched.
        if (!row.event) {
            row.event = defaultEvent;
        }
    }
}

void QuickStartMatrixModel::loadTemplate(const PracticeTemplate& saved, const QList<players::Player>& players)
{
    QHash<int, TemplateLaneEntry> entries;
    for (const TemplateLaneEntry& entry : saved.lanes) {
        // If a template names a lane twice, the later entry replaces the earlier one.
        entries.insert(entry.laneNumber, entry);
    }
    const QHash<QString, players::Player> index = playersById(players);
    for (int lane : m_order) {
        const auto entry = entries.constFind(lane);
        if (entry == entries.constEnd()) {
            continue;
        }
        QuickStartRow& row = m_rows[lane];
        // Absent and unknown differ: an entry without a playerId keeps the row's player, while an
        // id not found among the players clears it. Event names follow the same rule; an unknown
        // session type becomes unlimited.
        if (entry->playerId) {
            const auto player = index.constFind(*entry->playerId);
            row.player = player == index.constEnd() ? std::nullopt : std::optional(*player);
        }
        if (entry->eventTypeName) {
            row.event = training::tryFromValueName<training::EventType>(*entry->eventTypeName);
        }
        if (entry->sessionTypeName) {
            row.sessionType = training::tryFromValueName<SessionType>(*entry->sessionTypeName)
                                  .value_or(SessionType::unlimited);
        }
    }
}

QList<TemplateLaneEntry> QuickStartMatrixModel::templateEntries() const
{
    QList<TemplateLaneEntry> entries;
    entries.reserve(m_order.size());
    for (int lane : m_order) {
        // In a const method, QHash's operator[] returns a copy, which the const reference keeps
        // alive for this pass of the loop.
        const QuickStartRow& current = m_rows[lane];
        TemplateLaneEntry entry;
        entry.laneNumber = lane;
        if (current.player) {
            entry.playerId = current.player->id;
        }
        if (current.event) {
            entry.eventTypeName = training::valueName(*current.event);
        }
        // Written for each row, so loading these entries also resets the session type, whereas an
        // empty player or event leaves the target row's value alone.
        entry.sessionTypeName = training::valueName(current.sessionType);
        entries.append(std::move(entry));
    }
    return entries;
}

MatrixStarts QuickStartMatrixModel::starts() const
{
    MatrixStarts out;
    for (int lane : m_order) {
        const QuickStartRow& current = m_rows[lane];
        if (current.isReady()) {
            out.append({ lane, LaneStartConfig { *current.player, *current.event, current.sessionType } });
        }
    }
    return out;
}

QString matrixStartNotice(int laneCount)
{
    return QStringLiteral("Started %1 lane(s) from matrix").arg(laneCount);
}

QCoro::Task<int> startLanesFromMatrix(MatrixStarts starts, QuickStartLaneSteps steps)
{
    if (starts.isEmpty()) {
        co_return 0;
    }
    // Assignment finishes for the whole list before the first start, so no lane starts while
    // another still lacks its configuration. A step without a function is skipped.
    if (steps.assign) {
        for (const auto& [lane, config] : starts) {
            steps.assign(lane, config);
        }
    }
    if (steps.start) {
        // A QCoro task runs as soon as it is called, up to its first suspension. Collecting the
        // tasks first gets the lanes going together; awaiting inside this loop would start them
        // one after another. Tasks can be moved but not copied, hence std::vector.
        std::vector<QCoro::Task<bool>> running;
        running.reserve(static_cast<size_t>(starts.size()));
        for (const auto& [lane, config] : starts) {
            running.push_back(steps.start(lane, quickStartPhase(config.sessionType)));
        }
        for (QCoro::Task<bool>& start : running) {
            co_await start;
        }
    }
    co_return static_cast<int>(starts.size());
}

} // namespace tarvex::range
