/*
 * Keeps an editable board of days and slots in memory and writes it to the repository as relays
 * with their assignments. A slot stores no number or start time of its own; both follow from its
 * place on the board and the settings. Edits change only the board and emit changed, while saving,
 * auto-filling or applying a plan writes the relays and then reloads the board from what was
 * stored. Coroutines check the planner and the repository again after awaits, since either may
 * have gone while they were suspended.
 */
#include "range/scheduling/day_planner.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>

namespace tarvex::range::contest
{

namespace
{

constexpr std::array<const char*, 12> kPlannerMonths
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
constexpr std::array<const char*, 7> kPlannerWeekdays = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };

QString plannerMonth(const QDate& date)
{
    // An invalid QDate has month 0, and the clamp keeps the index inside the table; such a date
    // reads as Jan.
    return QString::fromLatin1(kPlannerMonths[static_cast<size_t>(std::clamp(date.month(), 1, 12) - 1)]);
}

// Names a relay by group and number, for example "abc#3", so that its players can be found again
// after its id has gone.
QString carryKey(const QString& relayGroupId, int relayNumber)
{
    return relayGroupId + QLatin1Char('#') + QString::number(relayNumber);
}

// True for relays that a rebuild must leave alone: any that is no longer pending, and a pending
// one that is locked.
bool keepsItsPlayers(const competition::Relay& relay)
{
    return relay.status != competition::RelayStatus::pending || relay.isLocked;
}

QDateTime dateOfDay(const competition::Competition& competition, int dayNumber)
{
    // Day numbers start at 1, so day 1 is the start date itself and day 3 falls two days later.
    return competition.startDate.addDays(dayNumber - 1);
}

} // namespace

// Lists each team once, in order. The district stands for the team and the club is used only when
// no district is set; a district of "Unknown" therefore leaves the player out even with a club.
// The set removes duplicates but has no order, hence the sort, which is case-sensitive.
QStringList teamNames(const QList<competition::CompPlayer>& players)
{
    QSet<QString> names;
    for (const competition::CompPlayer& player : players) {
        if (const std::optional<QString> name = player.district ? player.district : player.club) {
            if (*name != QStringLiteral("Unknown")) {
                names.insert(*name);
            }
        }
    }
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString scheduleDayLabel(const ScheduleDay& day)
{
    const QDate date = day.date.date();
    return QStringLiteral("Day %1 - %2 %3 %4")
        .arg(day.dayNumber)
        .arg(date.day())
        .arg(plannerMonth(date))
        .arg(date.year());
}

QString plannerDayLabel(const QDateTime& dateTime)
{
    // Built from the fixed English names and not the system locale, so a label reads like "5 Mar,
    // Wed" on every machine.
    const QDate date = dateTime.date();
    return QStringLiteral("%1 %2, %3")
        .arg(date.day())
        .arg(plannerMonth(date),
            QString::fromLatin1(
                kPlannerWeekdays[static_cast<size_t>(std::clamp(date.dayOfWeek(), 1, 7) - 1)]));
}

// Turns the board into the rows that are published, one per day even when the day has no relays.
// Slots without a stored relay or a group are passed over. A relay whose group is not in the list
// is kept, with empty group and event names.
QList<Json> plannerScheduleRows(const QList<ScheduleDay>& days, const QList<competition::RelayGroup>& groups)
{
    QHash<QString, competition::RelayGroup> byId;
    for (const competition::RelayGroup& group : groups) {
        byId.insert(group.id, group);
    }
    QList<Json> rows;
    for (const ScheduleDay& day : days) {
        Json relays = Json::array();
        for (const ScheduleSlot& slot : day.slotList) {
            if (!slot.relay || !slot.relayGroupId) {
                continue;
            }
            const auto group = byId.constFind(*slot.relayGroupId);
            const bool known = group != byId.constEnd();
            // An event type name that cannot be read falls back to airRifle10m, so one odd group
            // does not stop the whole schedule.
            const training::EventType type = known
                ? training::tryFromValueName<training::EventType>(group->eventType)
                      .value_or(training::EventType::airRifle10m)
                : training::EventType::airRifle10m;
            relays.push_back(Json {
                { "relayGroupName", known ? competition::relayGroupDisplayName(*group) : QString() },
                { "relayNumber", slot.relay->relayNumber },
                { "relayId", slot.relay->id },
                { "scheduledTime", slot.relay->scheduledTime.value_or(QString()) },
                { "eventDisplayName", known ? competition::eventTypeDisplayName(type) : QString() },
                { "laneCount", slot.relay->targetCount },
                { "status", training::valueName(slot.relay->status) },
            });
        }
        rows.append(Json { { "dayNumber", day.dayNumber }, { "label", scheduleDayLabel(day) },
            { "relays", std::move(relays) } });
    }
    return rows;
}

DayPlanner::DayPlanner(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_competition(std::move(competition))
{
}

// Numbers and times are worked out from the settings on demand, so changed is all it takes for the
// board to show new ones.
void DayPlanner::setSettings(const Settings& settings)
{
    m_settings = settings;
    Q_EMIT changed();
}

void DayPlanner::addDay()
{
    // Counts on from the last day and not from the list's size: after days 1 and 3 comes day 4,
    // dated from the start of the competition.
    const int number = m_days.isEmpty() ? 1 : m_days.last().dayNumber + 1;
    m_days.append(ScheduleDay { number, dateOfDay(m_competition, number), {} });
    Q_EMIT changed();
}

void DayPlanner::addSlots(int dayIndex, int count)
{
    // An index out of range or a count below 1 is ignored, and no signal is sent.
    if (dayIndex < 0 || dayIndex >= m_days.size() || count < 1) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        m_days[dayIndex].slotList.append(ScheduleSlot {});
    }
    Q_EMIT changed();
}

void DayPlanner::removeSlot(int dayIndex, int slotIndex)
{
    if (dayIndex < 0 || dayIndex >= m_days.size() || slotIndex < 0
        || slotIndex >= m_days[dayIndex].slotList.size()) {
        return;
    }
    // Later slots move up and so take new numbers and times. The repository is not touched here; a
    // stored relay is dealt with at the next rebuild.
    m_days[dayIndex].slotList.removeAt(slotIndex);
    Q_EMIT changed();
}

// Passing no group empties the slot, which then takes no number in a rebuild. A relay already in
// the slot stays attached; if its group no longer matches, slotIsSaved() turns false and a rebuild
// does not keep that relay for the slot.
void DayPlanner::setSlotGroup(int dayIndex, int slotIndex, std::optional<QString> relayGroupId)
{
    if (dayIndex < 0 || dayIndex >= m_days.size() || slotIndex < 0
        || slotIndex >= m_days[dayIndex].slotList.size()) {
        return;
    }
    m_days[dayIndex].slotList[slotIndex].relayGroupId = std::move(relayGroupId);
    Q_EMIT changed();
}

int DayPlanner::relayNumberAt(int dayIndex, int slotIndex) const
{
    return plannerRelayNumber(m_days, m_settings.continuousNumbering, dayIndex, slotIndex);
}

QString DayPlanner::slotTimeAt(int dayIndex, int slotIndex) const
{
    return boardSlotTime(plannerTimeIndex(m_days, m_settings.continuousNumbering, dayIndex, slotIndex));
}

// Takes the time index directly, so rebuildSchedule(), which counts its own indexes, gets its
// times from the same rule as the board.
QString DayPlanner::boardSlotTime(int timeIndex) const
{
    return plannerSlotTime(m_settings.firstRelayTime, m_settings.changeoverMinutes, timeIndex);
}

// Tells whether the stored relay still matches what the board would write: same group, number, day
// and time. Moving a slot or changing the settings can therefore make it unsaved without the slot
// itself being edited. A missing time counts as an empty text.
bool DayPlanner::slotIsSaved(int dayIndex, int slotIndex) const
{
    if (dayIndex < 0 || dayIndex >= m_days.size() || slotIndex < 0
        || slotIndex >= m_days[dayIndex].slotList.size()) {
        return false;
    }
    const ScheduleDay& day = m_days[dayIndex];
    const ScheduleSlot& slot = day.slotList[slotIndex];
    if (!slot.relay || !slot.relayGroupId || slot.relay->relayGroupId != *slot.relayGroupId) {
        return false;
    }
    return slot.relay->relayNumber == relayNumberAt(dayIndex, slotIndex)
        && slot.relay->scheduledDay == std::optional<int>(day.dayNumber)
        && slot.relay->scheduledTime.value_or(QString()) == slotTimeAt(dayIndex, slotIndex);
}

QHash<QString, int> DayPlanner::uncoveredPlayers() const
{
    return uncoveredPlayersByGroup(m_days, m_relayGroups, m_playerCounts, m_settings.lanesPerRelay);
}

int DayPlanner::totalPlayers() const
{
    int total = 0;
    for (const competition::RelayGroup& group : m_relayGroups) {
        // A group without an entry counts as 0.
        total += m_playerCounts.value(group.id);
    }
    return total;
}

// Reads groups, counts and board from the repository and replaces what is in memory, including
// slots not yet saved. changed is sent twice, once to show the loading state and once with the new
// board.
QCoro::Task<> DayPlanner::reloadDayPlanner()
{
    QPointer<DayPlanner> self(this);
    m_loading = true;
    Q_EMIT changed();
    if (!m_repository) {
        co_return;
    }
    QList<competition::RelayGroup> groups = co_await m_repository->getRelayGroups(m_competition.id);
    if (!self || !m_repository) {
        co_return;
    }
    QHash<QString, int> players = co_await m_repository->getPlayerCountsByGroup(m_competition.id);
    if (!self || !m_repository) {
        co_return;
    }
    QHash<QString, int> assigned = co_await m_repository->getAssignedCountsByGroup(m_competition.id);
    if (!self) {
        co_return;
    }
    // Stored together after the last of the three reads, so no half-updated mix is seen, and
    // before loadScheduleBoard(), which walks m_relayGroups.
    m_relayGroups = std::move(groups);
    m_playerCounts = std::move(players);
    m_assignedCounts = std::move(assigned);
    QList<ScheduleDay> days = co_await loadScheduleBoard();
    if (!self) {
        co_return;
    }
    // With no relays stored yet, the board starts with the competition's own days and no slots.
    if (days.isEmpty()) {
        for (const competition::CompetitionDay& day : competition::competitionDays(m_competition)) {
            days.append(ScheduleDay { day.dayNumber, day.date, {} });
        }
    }
    m_days = std::move(days);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<QList<ScheduleDay>> DayPlanner::loadScheduleBoard()
{
    QPointer<DayPlanner> self(this);
    if (!m_repository) {
        co_return {};
    }
    const QList<competition::RelayEntry> entries = co_await m_repository->getRelaysWithAssignmentCounts(m_competition.id);
    if (!self) {
        co_return {};
    }
    // Group by group in the loaded order, each group's relays by number, then per day by number.
    QHash<QString, QList<competition::RelayEntry>> byGroup;
    for (const competition::RelayEntry& entry : entries) {
        byGroup[entry.group.id].append(entry);
    }
    // A QMap, so the days come out in ascending number however the relays arrive.
    QMap<int, ScheduleDay> days;
    for (const competition::RelayGroup& group : m_relayGroups) {
        for (const competition::RelayEntry& entry : byGroup.value(group.id)) {
            // A relay that was never given a day is shown on day 1.
            const int number = entry.relay.scheduledDay.value_or(1);
            auto day = days.find(number);
            if (day == days.end()) {
                day = days.insert(number, ScheduleDay { number, dateOfDay(m_competition, number), {} });
            }
            day->slotList.append(ScheduleSlot { entry.relay, group.id, entry.assignmentCount });
        }
    }
    QList<ScheduleDay> board;
    for (ScheduleDay& day : days) {
        // Each slot here was made from a relay, so the comparison can read it directly. The stable
        // sort keeps the group order where two groups share a number.
        std::stable_sort(
            day.slotList.begin(), day.slotList.end(), [](const ScheduleSlot& a, const ScheduleSlot& b) {
                return a.relay->relayNumber < b.relay->relayNumber;
            });
        board.append(std::move(day));
    }
    co_return board;
}

// Counts the relays, and the players seated in them, that a rebuild is free to change; locked,
// running and finished ones are left out.
QCoro::Task<PendingRelayCount> DayPlanner::pendingRelayCount()
{
    QPointer<DayPlanner> self(this);
    if (!m_repository) {
        co_return {};
    }
    const QList<competition::RelayEntry> entries = co_await m_repository->getRelaysWithAssignmentCounts(m_competition.id);
    PendingRelayCount count;
    for (const competition::RelayEntry& entry : entries) {
        if (!keepsItsPlayers(entry.relay)) {
            ++count.relays;
            count.assignments += entry.assignmentCount;
        }
    }
    co_return count;
}

QString DayPlanner::freshRelayId(const QString& relayGroupId, int relayNumber, QSet<QString>& taken) const
{
    // Two relays of one group and number (per-day numbering) made in one millisecond must differ.
    const QString base = competition::relayIdNow(relayGroupId, relayNumber);
    // The first repeat gets the suffix _2, the next _3. The id is added to taken at once, so the
    // caller's next request cannot receive it again.
    QString id = base;
    for (int serial = 2; taken.contains(id); ++serial) {
        id = base + QLatin1Char('_') + QString::number(serial);
    }
    taken.insert(id);
    return id;
}

QCoro::Task<> DayPlanner::afterWrite()
{
    QPointer<DayPlanner> self(this);
    // The reload comes first, so the backup and the published rows reflect what was really stored,
    // not the board as it was edited.
    co_await reloadDayPlanner();
    if (!self) {
        co_return;
    }
    publishing.syncUsbBackup();
    if (publishing.publisher) {
        publishing.publisher->syncDaySchedule(m_competition.id, plannerScheduleRows(m_days, m_relayGroups));
    }
}

// Replaces the pending relays of all loaded groups with those of a generated plan. The old ones go
// first so that they do not stand beside the new; the board in memory stays as it was until
// afterWrite() reloads it.
QCoro::Task<ScheduleNotice> DayPlanner::applySchedulePlan(SchedulePlan plan)
{
    QPointer<DayPlanner> self(this);
    // A copy, because a reload running during an await would replace m_relayGroups under the loop.
    const QList<competition::RelayGroup> groups = m_relayGroups;
    for (const competition::RelayGroup& group : groups) {
        co_await m_repository->deletePendingRelays(group.id);
        if (!self || !m_repository) {
            co_return {};
        }
    }
    QSet<QString> taken;
    for (const ScheduleDay& day : m_days) {
        for (const ScheduleSlot& slot : day.slotList) {
            if (slot.relay) {
                taken.insert(slot.relay->id);
            }
        }
    }
    for (const PlannedRelay& planned : plan.relays) {
        competition::Relay relay = competition::newRelay(planned.relayGroupId, planned.relayNumber);
        relay.id = freshRelayId(planned.relayGroupId, planned.relayNumber, taken);
        relay.targetCount = m_settings.lanesPerRelay;
        relay.scheduledDay = planned.day;
        relay.scheduledTime = planned.startTime;
        co_await m_repository->insertRelay(relay);
        if (!self || !m_repository) {
            co_return {};
        }
    }
    // Set before the reload, so the new board is numbered by the same rule as the plan that made
    // it.
    m_settings.continuousNumbering = plan.continuousNumbering;
    co_await afterWrite();
    if (!self) {
        co_return {};
    }
    co_return ScheduleNotice { QStringLiteral("Generated %1 relays across %2 days")
                                   .arg(plan.relayCount)
                                   .arg(plan.relaysByDay.size()),
        ScheduleNotice::Tone::success };
}

// Brings the stored relays into line with the board. It first reads the relays of the groups on
// the board and sets their players aside, then deletes those with no matching slot, and finally
// walks the slots, updating kept relays and inserting new ones. With carryAssignments the players
// are seated again at the end; without it the rebuilt relays stay empty. ok is set only when the
// whole run got through.
QCoro::Task<DayPlanner::Rebuilt> DayPlanner::rebuildSchedule(bool carryAssignments)
{
    QPointer<DayPlanner> self(this);
    Rebuilt rebuilt;
    if (!m_repository) {
        co_return rebuilt;
    }
    // The run works on a copy, so edits made during the awaits cannot shift the slots it is
    // counting.
    const QList<ScheduleDay> board = m_days;
    QStringList groupIds;
    QSet<QString> taken;
    // A slot that already has a pending relay of its group keeps that relay: its id (which the
    // drive backup, the published schedule and the lane tablets know it by), its lane count and its
    // players; only its number, day and time follow the board.
    QSet<QString> kept;
    for (const ScheduleDay& day : board) {
        for (const ScheduleSlot& slot : day.slotList) {
            if (slot.relayGroupId && !groupIds.contains(*slot.relayGroupId)) {
                groupIds.append(*slot.relayGroupId);
            }
            if (slot.relay) {
                taken.insert(slot.relay->id);
                if (slot.relayGroupId && slot.relay->relayGroupId == *slot.relayGroupId
                    && !keepsItsPlayers(*slot.relay)) {
                    kept.insert(slot.relay->id);
                }
            }
        }
    }
    // The players of a relay that goes are set aside by group and number, those of a kept relay by
    // its id; both are seated again as a save seats them (same lane and status, totals zero).
    QHash<QString, QList<competition::Assignment>> carried;
    QHash<QString, QList<competition::Assignment>> keptPlayers;
    QList<QString> dropped;
    for (const QString& groupId : groupIds) {
        const QList<competition::Relay> relays = co_await m_repository->getRelaysForGroup(groupId);
        if (!self || !m_repository) {
            co_return rebuilt;
        }
        for (const competition::Relay& relay : relays) {
            // Locked and running relays stay as they are, players included.
            if (keepsItsPlayers(relay)) {
                continue;
            }
            const bool keeps = kept.contains(relay.id);
            if (!keeps) {
                dropped.append(relay.id);
            }
            if (!carryAssignments) {
                continue;
            }
            QList<competition::Assignment> held = co_await m_repository->getAssignmentsForRelay(relay.id);
            if (!self || !m_repository) {
                co_return rebuilt;
            }
            if (held.isEmpty()) {
                continue;
            }
            if (keeps) {
                keptPlayers.insert(relay.id, held);
            } else {
                // Appended and not replaced, because with numbering per day a group can have the
                // same number on two days.
                carried[carryKey(groupId, relay.relayNumber)] += held;
            }
        }
    }
    const auto seatAgain = [](QList<competition::Assignment> players, const QString& relayId, QList<competition::Assignment>& into) {
        for (competition::Assignment& assignment : players) {
            // The id is cleared because the row is inserted as a new one, under a relay whose id
            // may have changed.
            assignment.id.reset();
            assignment.relayId = relayId;
            assignment.totalScore = 0.0;
            assignment.totalDecimalScore = 0.0;
            assignment.innerTens = 0;
            assignment.shotsFired = 0;
            into.append(assignment);
        }
    };
    // Deleted only now, after all their players have been read, since those could no longer be
    // looked up afterwards.
    for (const QString& relayId : std::as_const(dropped)) {
        co_await m_repository->deleteRelay(relayId);
        if (!self || !m_repository) {
            co_return rebuilt;
        }
    }
    QList<competition::Assignment> again;
    int overall = 1;
    for (const ScheduleDay& day : board) {
        int local = 0;
        for (const ScheduleSlot& slot : day.slotList) {
            if (!slot.relayGroupId) {
                continue;
            }
            // Slots without a group take no number, but locked and running relays do, so those
            // after them keep their places. With two days of two slots each, the first slot of day
            // 2 gets number 3 and time index 2 in continuous numbering, and number 1 and index 0
            // when numbering per day.
            const int number = m_settings.continuousNumbering ? overall : local + 1;
            const int timeIndex = m_settings.continuousNumbering ? overall - 1 : local;
            ++overall;
            ++local;
            if (slot.relay && keepsItsPlayers(*slot.relay)) {
                continue;
            }
            if (slot.relay && kept.contains(slot.relay->id)) {
                competition::Relay relay = *slot.relay;
                // Used up at once: should a second slot hold the same relay, it gets a relay of
                // its own.
                kept.remove(relay.id);
                relay.relayNumber = number;
                relay.scheduledDay = day.dayNumber;
                relay.scheduledTime = boardSlotTime(timeIndex);
                const bool stored = co_await m_repository->updateRelay(relay);
                if (!self || !m_repository) {
                    co_return rebuilt;
                }
                // The old rows must go before the same players are inserted again, or they would
                // be seated twice. In an auto-fill nothing is put back, which frees the players
                // for the new deal.
                co_await m_repository->deleteAssignments(relay.id);
                if (!self || !m_repository) {
                    co_return rebuilt;
                }
                seatAgain(keptPlayers.take(relay.id), relay.id, again);
                if (stored) {
                    rebuilt.created.append(relay);
                }
                continue;
            }
            competition::Relay relay = competition::newRelay(*slot.relayGroupId, number);
            relay.id = freshRelayId(*slot.relayGroupId, number, taken);
            relay.targetCount = m_settings.lanesPerRelay;
            relay.scheduledDay = day.dayNumber;
            relay.scheduledTime = boardSlotTime(timeIndex);
            const bool stored = co_await m_repository->insertRelay(relay);
            if (!self || !m_repository) {
                co_return rebuilt;
            }
            if (!stored) {
                continue;
            }
            rebuilt.created.append(relay);
            // take() hands the players to the first new relay with that group and number, so a
            // later one with the same key cannot seat them again.
            seatAgain(carried.take(carryKey(relay.relayGroupId, number)), relay.id, again);
        }
    }
    co_await m_repository->insertAssignments(again);
    if (!self) {
        co_return rebuilt;
    }
    rebuilt.ok = true;
    co_return rebuilt;
}

QCoro::Task<ScheduleNotice> DayPlanner::saveSchedule()
{
    QPointer<DayPlanner> self(this);
    co_await rebuildSchedule(true);
    if (!self) {
        co_return {};
    }
    co_await afterWrite();
    if (!self) {
        co_return {};
    }
    co_return ScheduleNotice { QStringLiteral("Schedule saved"), ScheduleNotice::Tone::info };
}

// Goes by the counts of the last reload, so a caller can ask for confirmation before
// autoFillRelays() clears seats.
bool DayPlanner::autoFillReplacesAssignments() const
{
    return std::any_of(
        m_assignedCounts.cbegin(), m_assignedCounts.cend(), [](int count) { return count > 0; });
}

// Rebuilds the relays without their players, then deals each group's free players into them in
// board order. Locked and running relays are not among those created, so they are not dealt into.
QCoro::Task<ScheduleNotice> DayPlanner::autoFillRelays()
{
    QPointer<DayPlanner> self(this);
    const Rebuilt rebuilt = co_await rebuildSchedule(false);
    if (!self || !m_repository) {
        co_return {};
    }
    // Each group's free players are read once; a player placed by an earlier relay of any group is
    // passed over, as a fresh read for every relay would.
    QHash<QString, QList<competition::CompPlayer>> candidates;
    QHash<QString, qsizetype> cursor;
    QSet<QString> placed;
    QList<competition::Assignment> rows;
    for (const competition::Relay& relay : rebuilt.created) {
        if (!candidates.contains(relay.relayGroupId)) {
            QList<competition::CompPlayer> free = co_await m_repository->getUnassignedPlayers(relay.relayGroupId);
            if (!self || !m_repository) {
                co_return {};
            }
            candidates.insert(relay.relayGroupId, std::move(free));
        }
        const QList<competition::CompPlayer>& pool = candidates[relay.relayGroupId];
        // Remembers how far the group's list has been used across its relays. With 10 lanes and 23
        // free players, three relays get 10, 10 and 3.
        qsizetype& next = cursor[relay.relayGroupId];
        QList<competition::CompPlayer> seated;
        while (next < pool.size() && seated.size() < m_settings.lanesPerRelay) {
            const competition::CompPlayer& player = pool[next++];
            if (!placed.contains(player.id)) {
                seated.append(player);
            }
        }
        // Once a group's players have run out, its further relays stay empty.
        if (seated.isEmpty()) {
            continue;
        }
        int lane = 0;
        // The district spread decides the order, and lanes are then given from 1 without gaps, so
        // a short relay leaves its highest lanes free.
        for (const competition::CompPlayer& player : distributeFairly(seated, DistributeBy::district)) {
            competition::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = player.id;
            assignment.laneNumber = ++lane;
            assignment.bibNumber = player.bibNumber;
            rows.append(assignment);
            placed.insert(player.id);
        }
    }
    // One batch for the whole deal: the players' event types are read once.
    const QList<competition::Assignment> stored = co_await m_repository->insertAssignments(rows);
    if (!self || !m_repository) {
        co_return {};
    }
    // The notice counts the rows the repository returned, not those asked for, and each relay once
    // however many players it has.
    QSet<QString> filled;
    for (const competition::Assignment& assignment : stored) {
        filled.insert(assignment.relayId);
    }
    const auto players = stored.size();
    const auto relays = filled.size();
    co_await afterWrite();
    if (!self || !m_repository) {
        co_return {};
    }
    if (publishing.publisher) {
        // The loop awaits for every group, so it runs over a copy, taken after afterWrite() has
        // reloaded the groups.
        const QList<competition::RelayGroup> groups = m_relayGroups;
        for (const competition::RelayGroup& group : groups) {
            const QList<competition::Relay> groupRelays = co_await m_repository->getRelaysForGroup(group.id);
            QHash<QString, QList<competition::Assignment>> byRelay;
            for (const competition::Relay& relay : groupRelays) {
                if (!self || !m_repository) {
                    co_return {};
                }
                byRelay.insert(relay.id, co_await m_repository->getAssignmentsForRelay(relay.id));
            }
            if (!self || !m_repository) {
                co_return {};
            }
            // Asked again because the publisher may have been taken away during the reads above.
            if (publishing.publisher) {
                publishing.publisher->pushRelayGroupSchedule(m_competition.id, group, groupRelays, byRelay);
            }
        }
    }
    co_return ScheduleNotice { QStringLiteral("Assigned %1 players to %2 relays").arg(players).arg(relays),
        ScheduleNotice::Tone::success };
}

// Deals the players anew within each group, one group after the other, and then reloads the board
// and updates the drive backup. Totals are summed over all groups for a single notice.
QCoro::Task<ScheduleNotice> DayPlanner::shuffleAllGroups()
{
    QPointer<DayPlanner> self(this);
    if (!m_repository) {
        co_return {};
    }
    FairDistributor distributor(*m_repository);
    int total = 0;
    int refused = 0;
    const QList<competition::RelayGroup> groups = m_relayGroups;
    for (const competition::RelayGroup& group : groups) {
        const ShuffleResult result = co_await distributor.shufflePlayers(DistributeBy::district, group.id);
        if (!self || !m_repository) {
            co_return {};
        }
        total += result.dealt;
        refused += result.refusedPlayers;
    }
    co_await reloadDayPlanner();
    if (!self) {
        co_return {};
    }
    publishing.syncUsbBackup();
    // One refusal is enough for the warning to take the place of the success notice, even when
    // other groups were dealt.
    if (refused > 0) {
        co_return ScheduleNotice { shuffleRefusalText(refused), ScheduleNotice::Tone::warning };
    }
    co_return ScheduleNotice { QStringLiteral("Shuffled %1 players across all groups").arg(total),
        ScheduleNotice::Tone::success };
}

} // namespace tarvex::range::contest

#include "moc_day_planner.cpp"
