#pragma once

#include "competition/competition_records.h"
#include "range/scheduling/fair_distributor.h"
#include "range/scheduling/schedule_planner.h"
#include "range/scheduling/schedule_publishing.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

// What an action tells the user when it ends.
struct ScheduleNotice {
    enum class Tone { success, info, warning, error, neutral };
    QString text;
    Tone tone = Tone::success;
};

// The stored relays a generated plan would replace: pending, unlocked ones and their lanes taken.
struct PendingRelayCount {
    int relays = 0;
    int assignments = 0;
};

// "Day 2 - 8 Mar 2025".
QString scheduleDayLabel(const ScheduleDay& day);
// "7 Mar, Fri".
QString plannerDayLabel(const QDateTime& date);
// The districts of the players (the club for a player without one), without "Unknown", ascending.
QStringList teamNames(const QList<competition::CompPlayer>& players);

// The day-by-day rows of the timetable handed to the publisher.
QList<Json> plannerScheduleRows(const QList<ScheduleDay>& days, const QList<competition::RelayGroup>& groups);

// The day planner of one competition: its settings and board (kept only while it is open), and the
// four actions that write the schedule. The screen lays it out and asks the questions.
class DayPlanner : public QObject
{
    Q_OBJECT

public:
    struct Settings {
        int lanesPerRelay = 20;
        QString firstRelayTime = QStringLiteral("08:30");
        int changeoverMinutes = 15;
        bool continuousNumbering = true;
    };

    DayPlanner(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent = nullptr);

    const competition::Competition& competition() const { return m_competition; }
    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& settings);
    bool isLoading() const { return m_loading; }
    const QList<competition::RelayGroup>& relayGroups() const { return m_relayGroups; }
    const QHash<QString, int>& playerCounts() const { return m_playerCounts; }
    const QHash<QString, int>& assignedCounts() const { return m_assignedCounts; }
    const QList<ScheduleDay>& days() const { return m_days; }

    // Edits of the board; nothing is stored until saveSchedule.
    void addDay();
    void addSlots(int dayIndex, int count);
    void removeSlot(int dayIndex, int slotIndex);
    void setSlotGroup(int dayIndex, int slotIndex, std::optional<QString> relayGroupId);

    int relayNumberAt(int dayIndex, int slotIndex) const;
    QString slotTimeAt(int dayIndex, int slotIndex) const;
    // The time a filled slot is stored with.
    QString boardSlotTime(int timeIndex) const;
    // Whether a filled slot's relay is stored with the group, number, day and time the board shows.
    bool slotIsSaved(int dayIndex, int slotIndex) const;
    QHash<QString, int> uncoveredPlayers() const;
    int totalPlayers() const;

    QCoro::Task<> reloadDayPlanner();
    QCoro::Task<QList<ScheduleDay>> loadScheduleBoard();
    QCoro::Task<PendingRelayCount> pendingRelayCount();
    QCoro::Task<ScheduleNotice> applySchedulePlan(SchedulePlan plan);
    QCoro::Task<ScheduleNotice> saveSchedule();
    // Whether auto-fill must ask first: some group already has players on a relay.
    bool autoFillReplacesAssignments() const;
    QCoro::Task<ScheduleNotice> autoFillRelays();
    QCoro::Task<ScheduleNotice> shuffleAllGroups();

    SchedulePublishing publishing;

Q_SIGNALS:
    void changed();

private:
    struct Rebuilt {
        QList<competition::Relay> created;
        bool ok = false;
    };
    QCoro::Task<Rebuilt> rebuildSchedule(bool carryAssignments);
    QCoro::Task<> afterWrite();
    QString freshRelayId(const QString& relayGroupId, int relayNumber, QSet<QString>& taken) const;

    QPointer<competition::CompetitionRepository> m_repository;
    competition::Competition m_competition;
    Settings m_settings;
    bool m_loading = true;
    QList<competition::RelayGroup> m_relayGroups;
    QHash<QString, int> m_playerCounts;
    QHash<QString, int> m_assignedCounts;
    QList<ScheduleDay> m_days;
};

} // namespace tarvex::range::contest
