/*
 * Turns relay groups and their player counts into a timed list of relays, and works out numbers,
 * times and uncovered players for a day planner. A quick plan runs in two steps: the groups are
 * ordered by mode, then cut in that order into relays of at most one shooter per lane, which fill
 * the days slot by slot. The planner functions work instead on days whose slots may be empty, and
 * derive a slot's number from the filled slots up to it. Both sides share slotStartTime for clock
 * times. Nothing is kept between calls.
 */
#include "range/scheduling/schedule_planner.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// The match is exact and case-sensitive; a group with any other weapon text, or none, falls on the
// non-rifle side of every ordering.
bool isRifleGroup(const competition::RelayGroup& group)
{
    return group.filterWeapon == QStringLiteral("Rifle");
}

bool isNrGroup(const competition::RelayGroup& group)
{
    return group.filterRuleSet == QStringLiteral("nr");
}

bool isIssfGroup(const competition::RelayGroup& group)
{
    return group.filterRuleSet == QStringLiteral("issf");
}

// Groups of equal size keep the order they came in, so the same input gives the same plan each
// time.
void sortLargestFirst(QList<GroupCount>& groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const GroupCount& a, const GroupCount& b) { return a.count > b.count; });
}

// Minutes after midnight of the first relay: 8 hours when the hour cannot be read, 30 minutes when
// the minute cannot be read, none when there is no minute at all.
int firstRelayMinutes(const QString& firstRelayTime)
{
    const QStringList pieces = firstRelayTime.split(QLatin1Char(':'));
    bool hourOk = false;
    int hours = pieces.value(0).trimmed().toInt(&hourOk);
    if (!hourOk) {
        hours = 8;
    }
    int minutes = 0;
    // A colon with nothing readable after it counts as a minute that cannot be read: "9:" gives
    // 9:30, while "9" gives 9:00.
    if (pieces.size() > 1) {
        bool minuteOk = false;
        minutes = pieces[1].trimmed().toInt(&minuteOk);
        if (!minuteOk) {
            minutes = 30;
        }
    }
    return hours * 60 + minutes;
}

// A clock time: before midnight of the first day counts back from midnight.
QString clockText(long long totalMinutes)
{
    const long long day = 24 * 60;
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -30 becomes 1410, shown as 23:30. Times past midnight wrap too, with no sign of
    // the day change.
    const long long inDay = ((totalMinutes % day) + day) % day;
    return QStringLiteral("%1:%2")
        .arg(inDay / 60, 2, 10, QLatin1Char('0'))
        .arg(inDay % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString scheduleModeText(ScheduleMode mode)
{
    switch (mode) {
    case ScheduleMode::mixed:
        return QStringLiteral("Mixed (AR/AP alternate)");
    case ScheduleMode::grouped:
        return QStringLiteral("Grouped (all AR, then AP)");
    case ScheduleMode::byRuleSet:
        return QStringLiteral("By Rule Set (ISSF days, NR days)");
    }
    return {};
}

SchedulePlan SchedulePlanner::planQuickSchedule(const QuickScheduleOptions& options,
    const QHash<QString, int>& playerCounts, const QList<competition::RelayGroup>& groups) const
{
    return buildSchedulePlan(orderEventGroups(options.mode, groups, playerCounts), options);
}

QList<GroupCount> SchedulePlanner::orderEventGroups(
    ScheduleMode mode, const QList<competition::RelayGroup>& groups, const QHash<QString, int>& playerCounts) const
{
    QList<GroupCount> kept;
    for (const competition::RelayGroup& group : groups) {
        // Groups without an entry in the counts, or with a count below one, drop out here, so no
        // mode has to deal with empty groups.
        const int count = playerCounts.value(group.id, 0);
        if (count >= 1) {
            kept.append(GroupCount { group, count });
        }
    }
    switch (mode) {
    case ScheduleMode::byRuleSet: {
        QList<GroupCount> others;
        QList<GroupCount> nr;
        // Only groups marked "nr" go to the second list; a group with any other rule set, known or
        // not, is placed in front with the ISSF ones.
        for (const GroupCount& entry : kept) {
            (isNrGroup(entry.group) ? nr : others).append(entry);
        }
        sortLargestFirst(others);
        sortLargestFirst(nr);
        return others + nr;
    }
    case ScheduleMode::grouped:
        // The keys apply in turn: rifle before the rest, ISSF before the rest within each half,
        // then the larger group first. Each key is used only when the earlier ones tie, which
        // keeps the ordering consistent for the sort.
        std::stable_sort(kept.begin(), kept.end(), [](const GroupCount& a, const GroupCount& b) {
            if (isRifleGroup(a.group) != isRifleGroup(b.group)) {
                return isRifleGroup(a.group);
            }
            if (isIssfGroup(a.group) != isIssfGroup(b.group)) {
                return isIssfGroup(a.group);
            }
            return a.count > b.count;
        });
        return kept;
    case ScheduleMode::mixed: {
        QList<GroupCount> rifle;
        QList<GroupCount> others;
        for (const GroupCount& entry : kept) {
            (isRifleGroup(entry.group) ? rifle : others).append(entry);
        }
        sortLargestFirst(rifle);
        sortLargestFirst(others);
        QList<GroupCount> result;
        result.reserve(kept.size());
        // Takes one from each list in turn, rifle first, and lets the longer list run on alone.
        // Three rifle groups and one other give rifle, other, rifle, rifle.
        for (qsizetype i = 0; i < std::max(rifle.size(), others.size()); ++i) {
            if (i < rifle.size()) {
                result.append(rifle[i]);
            }
            if (i < others.size()) {
                result.append(others[i]);
            }
        }
        return result;
    }
    }
    return kept;
}

// Guards the divisions in buildSchedulePlan, which divides by both values. The lanes are tested
// first, so their message shows when both are wrong.
QString scheduleOptionsProblem(const QuickScheduleOptions& options)
{
    if (options.lanesPerRelay < 1) {
        return QStringLiteral("Lanes must be at least 1");
    }
    if (options.relaysPerDay < 1) {
        return QStringLiteral("Relays/day must be at least 1");
    }
    return {};
}

SchedulePlan SchedulePlanner::buildSchedulePlan(
    const QList<GroupCount>& ordered, const QuickScheduleOptions& options) const
{
    SchedulePlan plan;
    plan.continuousNumbering = options.continuousNumbering;
    // Unusable options give a plan with no relays and all counts zero, playersNeedingSlots
    // included; the reason has to be asked from scheduleOptionsProblem.
    if (!scheduleOptionsProblem(options).isEmpty()) {
        return plan;
    }
    const int lanes = options.lanesPerRelay;
    const int perDay = options.relaysPerDay;
    int total = 0;
    // Index of the next relay over the whole plan, from 0. It runs on across groups, so a new
    // group takes the slot right after the previous group's last relay, even in the middle of a
    // day.
    int k = 0;
    bool full = false;
    for (const GroupCount& entry : ordered) {
        // Added before the day limit is looked at, and the loop goes on once the days are full, so
        // that groups left without any relay still count towards playersNeedingSlots.
        total += entry.count;
        // Rounds up: 45 shooters on 20 lanes give (45 + 19) / 20 = 3 relays.
        const int relays = (entry.count + lanes - 1) / lanes;
        for (int r = 0; r < relays && !full; ++r, ++k) {
            // With 8 relays a day, index 7 is day 1, slot 7, and index 8 is day 2, slot 0. Days
            // count from 1, slots from 0.
            const int day = k / perDay + 1;
            if (day > options.dayCount) {
                full = true;
                break;
            }
            const int slot = k % perDay;
            // Every relay but the group's last is full; the last takes the rest, so 45 shooters on
            // 20 lanes give 20, 20 and 5. Lanes left over are not given to the next group.
            const int players = r < relays - 1 ? lanes : entry.count - (relays - 1) * lanes;
            plan.relays.append(PlannedRelay { entry.group.id, options.continuousNumbering ? k + 1 : slot + 1,
                day, slotStartTime(options.firstRelayTime, options.gapMinutes, slot) });
            plan.relaysByDay[day] += 1;
            plan.playersScheduled += players;
        }
    }
    plan.relayCount = static_cast<int>(plan.relays.size());
    plan.playersNeedingSlots = std::max(0, total - plan.playersScheduled);
    return plan;
}

// With a first relay at 08:30 and a 15 minute changeover, slots lie 105 minutes apart, so slot 2
// starts at 510 + 210 = 720 minutes, which is 12:00.
QString slotStartTime(const QString& firstRelayTime, int changeoverMinutes, int slot)
{
    return clockText(firstRelayMinutes(firstRelayTime)
        + static_cast<long long>(slot) * (changeoverMinutes + kRelayMinutes));
}

QString dayEndEstimate(const QString& firstRelayTime, int changeoverMinutes, int relayCount)
{
    return slotStartTime(firstRelayTime, changeoverMinutes, relayCount);
}

QList<QList<int>> plannerRelayNumbers(const QList<ScheduleDay>& days, bool continuousNumbering)
{
    QList<QList<int>> numbers;
    numbers.reserve(days.size());
    int before = 0;
    for (const ScheduleDay& day : days) {
        QList<int> ofDay;
        ofDay.reserve(day.slotList.size());
        int filled = continuousNumbering ? before : 0;
        for (const ScheduleSlot& slot : day.slotList) {
            if (slot.isFilled()) {
                ++filled;
                ++before;
            }
            // An empty slot repeats the number of the last filled slot before it, and shows 1 when
            // there is none. Filled, empty, filled gives 1, 1, 2.
            ofDay.append(std::max(1, filled));
        }
        numbers.append(ofDay);
    }
    return numbers;
}

// Takes day and slot as indexes from 0 and counts the filled slots up to and including this one.
// Must follow the same rule as plannerRelayNumbers. Indexes outside the lists are tolerated, and
// the result is at least 1.
int plannerRelayNumber(const QList<ScheduleDay>& days, bool continuousNumbering, int day, int slot)
{
    int filled = 0;
    if (continuousNumbering) {
        for (int d = 0; d < day && d < days.size(); ++d) {
            for (const ScheduleSlot& s : days[d].slotList) {
                filled += s.isFilled() ? 1 : 0;
            }
        }
    }
    if (day >= 0 && day < days.size()) {
        const QList<ScheduleSlot>& slotList = days[day].slotList;
        for (int s = 0; s <= slot && s < slotList.size(); ++s) {
            filled += slotList[s].isFilled() ? 1 : 0;
        }
    }
    return std::max(1, filled);
}

int plannerTimeIndex(const QList<ScheduleDay>& days, bool continuousNumbering, int day, int slot)
{
    // The range checks have to come before the slot is read, since they are what keeps the index
    // inside the lists.
    const bool filled = day >= 0 && day < days.size() && slot >= 0 && slot < days[day].slotList.size()
        && days[day].slotList[slot].isFilled();
    if (continuousNumbering || filled) {
        return plannerRelayNumber(days, continuousNumbering, day, slot) - 1;
    }
    return slot;
}

QString plannerSlotTime(const QString& firstRelayTime, int changeoverMinutes, int timeIndex)
{
    return slotStartTime(firstRelayTime, changeoverMinutes, timeIndex);
}

QHash<QString, int> uncoveredPlayersByGroup(const QList<ScheduleDay>& days, const QList<competition::RelayGroup>& groups,
    const QHash<QString, int>& playerCounts, int lanesPerRelay)
{
    QHash<QString, int> inUse;
    for (const ScheduleDay& day : days) {
        for (const ScheduleSlot& slot : day.slotList) {
            if (slot.relayGroupId) {
                inUse[*slot.relayGroupId] += 1;
            }
        }
    }
    QHash<QString, int> uncovered;
    for (const competition::RelayGroup& group : groups) {
        const int count = playerCounts.value(group.id, 0);
        if (count >= 1) {
            // Each slot naming the group counts as a full set of lanes, whatever its
            // assignedCount: 45 players, 2 slots and 20 lanes leave 5. A third slot would give
            // -15, which is stored as 0. The product is taken in 64 bits so it cannot overflow an
            // int.
            const long long left = count - static_cast<long long>(inUse.value(group.id)) * lanesPerRelay;
            // A fully covered group stays in the result with 0, while a group without players has
            // no entry at all.
            uncovered.insert(group.id, static_cast<int>(std::max(0LL, left)));
        }
    }
    return uncovered;
}

} // namespace tarvex::range::contest
