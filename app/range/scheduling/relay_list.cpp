/*
 * Turns the repository's JSON rows into typed relay rows and holds them as one list, with totals
 * computed from it on request. A load fetches the combined group, then the rows, replaces both
 * members together and emits changed(). Deleting and locking write through the repository and then
 * reload, so the list shows what is stored instead of being patched in place. These methods are
 * coroutines: after waiting they test a QPointer to the list before touching members, because the
 * object may have been destroyed meanwhile.
 */
#include "range/scheduling/relay_list.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// Accepts a count or flag stored either as a number or as text, so 3 and "3" both give 3. A
// missing key, null, a boolean or text that is no number gives 0.
int intOfRow(const Json& row, const char* key)
{
    const Json value = row.value(key, Json());
    if (value.is_number()) {
        return value.get<int>();
    }
    if (value.is_string()) {
        return value.get<QString>().toInt();
    }
    return 0;
}

} // namespace

// A text field of another type becomes an empty string instead of making the conversion throw. The
// two flags are set only by exactly 1, as number or text.
RelayListRow RelayListRow::fromRow(const Json& row)
{
    RelayListRow item;
    item.id = row.value("id", Json()).is_string() ? row["id"].get<QString>() : QString();
    item.relayNumber = intOfRow(row, "relayNumber");
    const Json status = row.value("status", Json());
    item.status
        = status.is_string() ? competition::enumFromName<competition::RelayStatus>(status.get<QString>()) : competition::RelayStatus::pending;
    item.targetCount = intOfRow(row, "targetCount");
    item.isLocked = intOfRow(row, "isLocked") == 1;
    item.relayGroupId
        = row.value("relayGroupId", Json()).is_string() ? row["relayGroupId"].get<QString>() : QString();
    item.isCombined = intOfRow(row, "isCombined") == 1;
    item.laneCount = intOfRow(row, "laneCount");
    const Json weapons = row.value("weapons", Json());
    if (weapons.is_string()) {
        // Parts reach the name lookup untrimmed; empty ones, as left by a trailing comma, are
        // skipped before it.
        for (const QString& part : weapons.get<QString>().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto type = training::tryFromValueName<training::EventType>(part);
            if (type && !item.weapons.contains(*type)) {
                item.weapons.append(*type);
            }
        }
    }
    return item;
}

// The lock, the combined flag, the lane count and the weapons are not carried over, so code that
// needs them must keep the row.
competition::Relay RelayListRow::relay() const
{
    competition::Relay relay;
    relay.id = id;
    relay.relayGroupId = relayGroupId;
    relay.relayNumber = relayNumber;
    relay.targetCount = targetCount;
    relay.status = status;
    return relay;
}

RelayList::RelayList(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_competition(std::move(competition))
{
}

int RelayList::assignedCount() const
{
    int total = 0;
    for (const RelayListRow& row : m_rows) {
        total += row.laneCount;
    }
    return total;
}

int RelayList::liveCount() const
{
    return static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(),
        [](const RelayListRow& row) { return row.status == competition::RelayStatus::active; }));
}

// Continues from the highest number, not from the count, so gaps are not filled: combined relays
// 1, 2 and 5 give 6, and none at all gives 1. It sees only the rows of the last load.
int RelayList::nextCombinedRelayNumber() const
{
    int highest = 0;
    for (const RelayListRow& row : m_rows) {
        if (row.isCombined) {
            highest = std::max(highest, row.relayNumber);
        }
    }
    return highest + 1;
}

QCoro::Task<> RelayList::loadRelayList()
{
    QPointer<RelayList> self(this);
    if (!m_repository) {
        co_return;
    }
    std::optional<competition::RelayGroup> combined;
    try {
        // A failure here is logged and the relays are still loaded; combinedGroup() is then empty,
        // even if an earlier load had found one.
        combined = co_await m_repository->getOrCreateCombinedGroup(m_competition.id);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[RelayList] No combined group: ") + QString::fromUtf8(e.what()));
    }
    if (!self || !m_repository) {
        co_return;
    }
    const QList<Json> rows = co_await m_repository->getAllRelaysForCompetition(m_competition.id);
    if (!self) {
        co_return;
    }
    // Members change only after the last wait, so a reader never meets new rows beside an old
    // combined group.
    m_combinedGroup = combined;
    m_rows.clear();
    for (const Json& row : rows) {
        m_rows.append(RelayListRow::fromRow(row));
    }
    m_loading = false;
    Q_EMIT changed();
}

// The row is taken by value because the reload clears m_rows, and a reference to one of its
// elements would dangle in the messages built afterwards. A blank reason deletes nothing and gives
// an empty notice.
QCoro::Task<ScheduleNotice> RelayList::deleteRelayWithReason(RelayListRow row, QString reason)
{
    QPointer<RelayList> self(this);
    const QString written = reason.trimmed();
    if (!m_repository || written.isEmpty()) {
        co_return {};
    }
    // Logged before the attempt, so the reason is on record even when the deletion is refused. The
    // id and the reason go in through one arg() call, which keeps a "%3" inside the id from being
    // replaced.
    debugPrint(QStringLiteral("[RelayDelete] Relay %1 (%2) deleted. Reason: %3")
                   .arg(row.relayNumber)
                   .arg(row.id, written));
    bool deleted = false;
    try {
        deleted = co_await m_repository->deleteRelay(row.id);
    } catch (const competition::RelaysLockedException& locked) {
        co_return ScheduleNotice { locked.message(), ScheduleNotice::Tone::error };
    }
    if (!self) {
        co_return {};
    }
    co_await loadRelayList();
    // Reported after the reload, so the list is current even when nothing was deleted. From here
    // on only the coroutine's own copies are used, as the list may have gone during the reload.
    if (!deleted) {
        co_return ScheduleNotice { QStringLiteral("Relay %1 could not be deleted").arg(row.relayNumber),
            ScheduleNotice::Tone::error };
    }
    co_return {};
}

QCoro::Task<ScheduleNotice> RelayList::setRelayLock(RelayListRow row, bool locked)
{
    QPointer<RelayList> self(this);
    if (!m_repository) {
        co_return {};
    }
    try {
        co_await m_repository->setRelayLocked(row.id, locked);
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the notice names the relay, and the loaded rows
        // stay as they were.
        debugPrint(QStringLiteral("[RelayList] Lock failed: ") + QString::fromUtf8(e.what()));
        co_return ScheduleNotice { QStringLiteral("Relay %1 could not be changed").arg(row.relayNumber),
            ScheduleNotice::Tone::error };
    }
    if (!self) {
        co_return {};
    }
    co_await loadRelayList();
    if (locked) {
        co_return ScheduleNotice {
            QStringLiteral("Relay %1 locked — protected from deletion").arg(row.relayNumber),
            ScheduleNotice::Tone::success
        };
    }
    co_return ScheduleNotice { QStringLiteral("Relay %1 unlocked").arg(row.relayNumber),
        ScheduleNotice::Tone::neutral };
}

} // namespace tarvex::range::contest

#include "moc_relay_list.cpp"
