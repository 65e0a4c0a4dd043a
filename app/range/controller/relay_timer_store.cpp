/*
 * Saves the running relay's lane clocks as database rows and puts them back on the lanes after a
 * stop. A save turns lane state into rows; a restore reads the active relay's rows, adds the time
 * since the save for lanes that were running, and hands them to the lane manager. Rows hold
 * milliseconds while lane state counts in microseconds, so both directions convert by 1000. Both
 * await the database, so they check that the store still exists before touching its members again.
 */
#include "range/controller/relay_timer_store.h"

#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/lane_manager.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QDateTime>

namespace tarvex::range
{

namespace
{

constexpr const char* kTimerStoreTable = "relay_timer_state";

// A missing key, a null or a non-number reads as no value, so the nulls that toMap writes for
// empty start times come back empty instead of as 0.
std::optional<qint64> optionalMs(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

qint64 msOr0(const Json& map, const char* key)
{
    return optionalMs(map, key).value_or(0);
}

} // namespace

Json RelayTimerRow::toMap() const
{
    // The pause flag goes out as 1 or 0 because fromMap takes only a number there; a JSON boolean
    // would read back as not paused.
    return Json { { "laneNumber", laneNumber }, { "relayId", relayId },
        { "phase", training::valueName(phase) }, { "phaseElapsedMs", phaseElapsedMs },
        { "isPaused", isPaused ? 1 : 0 }, { "matchStartMs", matchStartMs ? Json(*matchStartMs) : Json() },
        { "sighterStartMs", sighterStartMs ? Json(*sighterStartMs) : Json() }, { "savedAt", savedAt } };
}

RelayTimerRow RelayTimerRow::fromMap(const Json& map)
{
    RelayTimerRow row;
    row.laneNumber = static_cast<int>(msOr0(map, "laneNumber"));
    row.relayId = map.value("relayId", QString());
    row.phase = training::tryFromValueName<training::MatchPhase>(map.value("phase", QString()))
                    .value_or(training::MatchPhase::match);
    row.phaseElapsedMs = msOr0(map, "phaseElapsedMs");
    row.isPaused = msOr0(map, "isPaused") == 1;
    row.matchStartMs = optionalMs(map, "matchStartMs");
    row.sighterStartMs = optionalMs(map, "sighterStartMs");
    row.savedAt = msOr0(map, "savedAt");
    return row;
}

RelayTimerStore::RelayTimerStore(LaneManager& lanes, const CompetitionContext& competition,
    storage::DatabaseHelper* database, std::function<qint64()> clockMs, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_competition(competition)
    , m_database(database)
    , m_clockMs(std::move(clockMs))
{
}

bool RelayTimerStore::relayActive() const
{
    return m_competition.active && m_competition.relay.has_value();
}

qint64 RelayTimerStore::nowMs() const
{
    return m_clockMs ? m_clockMs() : QDateTime::currentMSecsSinceEpoch();
}

QCoro::Task<> RelayTimerStore::saveRelayTimers()
{
    if (!relayActive() || !m_database) {
        co_return;
    }
    QPointer<RelayTimerStore> self(this);
    try {
        storage::Database* db = co_await m_database->database();
        // The relay can end or the store can be destroyed during the wait, so both are checked
        // again before the context is read.
        if (!self || db == nullptr || !relayActive()) {
            co_return;
        }
        const QString relayId = m_competition.relay->id;
        // Both clocks are read once before the loop, so the rows of one save describe the same
        // instant across lanes.
        const qint64 nowUs = nowMicros();
        const qint64 savedAt = nowMs();
        for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
            const LaneState* lane = m_lanes.lanePointer(assignment.laneNumber);
            if (lane == nullptr || !lane->isSessionActive) {
                continue;
            }
            RelayTimerRow row;
            row.laneNumber = assignment.laneNumber;
            row.relayId = relayId;
            row.phase = lane->phase;
            row.phaseElapsedMs = lane->elapsedTime(nowUs) / 1000;
            row.isPaused = lane->isPaused;
            // At most one start time is set, chosen by phase; a lane in another phase, or with no
            // started timer, stores both as null.
            if (lane->timerStartedAt && lane->phase == training::MatchPhase::match) {
                row.matchStartMs = *lane->timerStartedAt / 1000;
            } else if (lane->timerStartedAt && lane->phase == training::MatchPhase::sighting) {
                row.sighterStartMs = *lane->timerStartedAt / 1000;
            }
            row.savedAt = savedAt;
            db->insert(QString::fromLatin1(kTimerStoreTable), row.toMap(), storage::ConflictAction::Replace);
        }
    } catch (const std::exception& e) {
        debugLog("TimerSave", QStringLiteral("Error (ignored): ") + errorText(e));
    }
}

// The id is taken by value so that it outlives the suspension at the database wait. Errors are not
// caught here but reach the awaiting caller, as restoreRelayTimers expects.
QCoro::Task<QList<RelayTimerRow>> RelayTimerStore::rowsForRelay(QString relayId)
{
    QList<RelayTimerRow> rows;
    if (!m_database) {
        co_return rows;
    }
    storage::Database* db = co_await m_database->database();
    if (db == nullptr) {
        co_return rows;
    }
    for (const Json& map : db->query(QString::fromLatin1(kTimerStoreTable), QStringLiteral("relayId = ?"),
             { Json(relayId) }, QStringLiteral("laneNumber"))) {
        rows.append(RelayTimerRow::fromMap(map));
    }
    co_return rows;
}

QCoro::Task<QList<RelayTimerRow>> RelayTimerStore::restoreRelayTimers()
{
    QList<RelayTimerRow> restored;
    if (!relayActive()) {
        co_return restored;
    }
    QPointer<RelayTimerStore> self(this);
    try {
        const QList<RelayTimerRow> rows = co_await rowsForRelay(m_competition.relay->id);
        if (!self) {
            co_return restored;
        }
        const qint64 now = nowMs();
        for (RelayTimerRow row : rows) {
            // A running lane ran on while the controller was down.
            if (!row.isPaused) {
                // For example, 60000 ms saved at 1000000 and restored at 1045000 gives 105000 ms,
                // which reaches the lane as 105000000 microseconds. The difference holds only if
                // savedAt and now come from the same clock, hence nowMs in both places.
                row.phaseElapsedMs += now - row.savedAt;
            }
            m_lanes.restoreLaneTimer(row.laneNumber, row.phaseElapsedMs * 1000, row.phase, row.isPaused);
            debugLog("TimerRestore",
                QStringLiteral("Lane %1: %2, %3s elapsed, paused=%4")
                    .arg(row.laneNumber)
                    .arg(training::valueName(row.phase))
                    .arg(row.phaseElapsedMs / 1000)
                    .arg(boolText(row.isPaused)));
            restored.append(row);
        }
    } catch (const std::exception& e) {
        // Lanes handled before the error keep their restored timers, and their rows are still
        // returned.
        debugLog("TimerRestore", QStringLiteral("Error (ignored): ") + errorText(e));
    }
    co_return restored;
}

QCoro::Task<> RelayTimerStore::deleteRelayRows(QString relayId)
{
    if (!m_database) {
        co_return;
    }
    storage::Database* db = co_await m_database->database();
    if (db != nullptr) {
        db->remove(QString::fromLatin1(kTimerStoreTable), QStringLiteral("relayId = ?"), { Json(relayId) });
    }
}

} // namespace tarvex::range

#include "moc_relay_timer_store.cpp"
