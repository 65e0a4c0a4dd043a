#pragma once

#include "competition/competition_records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

enum class ScheduleMode { mixed, grouped, byRuleSet };

// "Mixed (AR/AP alternate)", "Grouped (all AR, then AP)", "By Rule Set (ISSF days, NR days)".
QString scheduleModeText(ScheduleMode mode);

struct QuickScheduleOptions {
    int lanesPerRelay = 20;
    int relaysPerDay = 8;
    int gapMinutes = 15;
    QString firstRelayTime = QStringLiteral("08:30");
    ScheduleMode mode = ScheduleMode::mixed;
    bool continuousNumbering = true;
    int dayCount = 1;
};

struct GroupCount {
    competition::RelayGroup group;
    int count = 0;
};

struct PlannedRelay {
    QString relayGroupId;
    int relayNumber = 1;
    int day = 1;
    QString startTime;
};

struct SchedulePlan {
    QList<PlannedRelay> relays;
    int relayCount = 0;
    int playersScheduled = 0;
    int playersNeedingSlots = 0;
    QMap<int, int> relaysByDay;
    // The numbering the plan was made with; the planner takes it over.
    bool continuousNumbering = true;
};

// Stateless: orders the relay groups and cuts them into relays over the days.
class SchedulePlanner
{
public:
    SchedulePlan planQuickSchedule(const QuickScheduleOptions& options,
        const QHash<QString, int>& playerCounts, const QList<competition::RelayGroup>& groups) const;
    QList<GroupCount> orderEventGroups(
        ScheduleMode mode, const QList<competition::RelayGroup>& groups, const QHash<QString, int>& playerCounts) const;
    SchedulePlan buildSchedulePlan(
        const QList<GroupCount>& ordered, const QuickScheduleOptions& options) const;
};

// Why the options give no plan ("" when they are usable).
QString scheduleOptionsProblem(const QuickScheduleOptions& options);

// A relay lasts this long; a slot begins one changeover after the last relay ended.
inline constexpr int kRelayMinutes = 90;

// "HH:MM" of the slot (from 0) of a day.
QString slotStartTime(const QString& firstRelayTime, int changeoverMinutes, int slot);
// The start of the slot after a day's last relay.
QString dayEndEstimate(const QString& firstRelayTime, int changeoverMinutes, int relayCount);

// One slot of the day planner: a stored relay or a new one, naming a relay group or empty.
struct ScheduleSlot {
    std::optional<competition::Relay> relay;
    std::optional<QString> relayGroupId;
    int assignedCount = 0;

    bool isFilled() const { return relayGroupId.has_value(); }
};

struct ScheduleDay {
    int dayNumber = 1;
    QDateTime date;
    // The day's slots in order (named so because "slots" is taken by Qt).
    QList<ScheduleSlot> slotList;
};

int plannerRelayNumber(const QList<ScheduleDay>& days, bool continuousNumbering, int day, int slot);
// The slot's place in the timing: a filled slot takes its number less one, so the time shown is the
// time stored; an empty slot keeps the time of its place in the day (per day) or of its number.
int plannerTimeIndex(const QList<ScheduleDay>& days, bool continuousNumbering, int day, int slot);
QString plannerSlotTime(const QString& firstRelayTime, int changeoverMinutes, int timeIndex);

// Numbers of every slot at once, day by day (the same as plannerRelayNumber, in one pass).
QList<QList<int>> plannerRelayNumbers(const QList<ScheduleDay>& days, bool continuousNumbering);

QHash<QString, int> uncoveredPlayersByGroup(const QList<ScheduleDay>& days, const QList<competition::RelayGroup>& groups,
    const QHash<QString, int>& playerCounts, int lanesPerRelay);

} // namespace tarvex::range::contest
