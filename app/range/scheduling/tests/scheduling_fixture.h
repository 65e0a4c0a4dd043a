#pragma once

#include "range/scheduling/day_planner.h"
#include "competition/tests/competition_fixture.h"

#include <QStringList>

#include <memory>

#include "tests/support/sqlite_tool.h"

namespace tarvex::range::contest::test
{

// Runs the task to its end; what it raised is raised here.
template <typename T> T await(QCoro::Task<T>&& task)
{
    // The error is checked before the value, since a task that threw has no result to move out.
    const auto done = tarvex::storage::test::run(std::move(task));
    if (done->error) {
        std::rethrow_exception(done->error);
    }
    // For a Task<void> this branch is not compiled, so the function ends without a return value.
    if constexpr (!std::is_void_v<T>) {
        return std::move(*done->value);
    }
}

// What the relay screens hand to the live-results copy.
struct RecordingPublisher : competition::FirebaseCompetitionSyncService {
    void pushRelayGroupSchedule(const QString&, const competition::RelayGroup& group, const QList<competition::Relay>& relays,
        const QHash<QString, QList<competition::Assignment>>& assignmentsByRelay) override
    {
        // The three lists grow together: the same index in each belongs to the same push.
        pushedGroups.append(group.id);
        pushedRelays.append(relays);
        pushedAssignments.append(assignmentsByRelay);
    }
    void deleteRelayGroupFromWeb(const QString&, const QString& relayGroupId) override
    {
        removedGroups.append(relayGroupId);
    }
    void syncDaySchedule(const QString&, const QList<Json>& dayRows) override
    {
        daySchedules.append(dayRows);
    }
    // Release and hide share one list, so the order of the calls can be read back as well as their
    // kind.
    void releaseSchedule(const QString&) override { releases.append(true); }
    void hideSchedule(const QString&) override { releases.append(false); }

    QStringList pushedGroups;
    QList<QList<competition::Relay>> pushedRelays;
    QList<QHash<QString, QList<competition::Assignment>>> pushedAssignments;
    QStringList removedGroups;
    QList<QList<Json>> daySchedules;
    QList<bool> releases;
};

struct CountingUsbBackup : range::InactiveUsbBackup {
    void syncUsbBackup() override { ++syncs; }
    int syncs = 0;
};

// A competition of 7 to 9 March 2025 with shooters registered in events, over a real database.
struct SchedulingFixture : competition::test::CompetitionFixture {
    SchedulingFixture()
    {
        comp = competition::newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        comp.id = QStringLiteral("c1");
        comp.endDate = QDateTime(QDate(2025, 3, 9), QTime(9, 0));
        db->insert(QStringLiteral("competitions"), competition::competitionToMap(comp));
    }

    // count shooters registered in the competition's event of the type, bibs following on.
    QList<competition::CompPlayer> shooters(int count, training::EventType type = training::EventType::airRifle10m,
        const QString& prefix = QStringLiteral("S"))
    {
        // The event is made on the first call for a type; later calls register their shooters in
        // that same event.
        if (!events.contains(type)) {
            events.insert(type, event(comp.id, type));
        }
        const competition::CompEvent e = events.value(type);
        QList<competition::CompPlayer> made;
        for (int i = 0; i < count; ++i) {
            // The serial runs on across calls and prefixes: after 45 shooters with prefix S, the
            // first with prefix P is P46, bib 46.
            competition::CompPlayer p = competition::newCompPlayer(comp.id, prefix + QString::number(++serial));
            p.bibNumber = serial;
            // Districts go round D0 to D3 and start again at D0 in each call, so five shooters get
            // D0, D1, D2, D3, D0.
            p.district = QStringLiteral("D%1").arg(i % 4);
            db->insert(QStringLiteral("comp_players"), competition::compPlayerToMap(p));
            registration(e, p);
            made.append(p);
        }
        return made;
    }

    competition::RelayGroup filteredGroup(const QString& weapon, const QString& eventType = QStringLiteral("airRifle10m"))
    {
        competition::RelayGroup g = competition::newRelayGroup(comp.id, eventType);
        g.filterWeapon = weapon;
        // Groups sort in the order they were made.
        g.sortOrder = ++groupSerial;
        db->insert(QStringLiteral("relay_groups"), competition::relayGroupToMap(g));
        return g;
    }

    std::unique_ptr<DayPlanner> planner()
    {
        // The planner keeps references or copies of nothing the test has to pass in: repository
        // and competition come from the fixture, which must outlive it.
        auto made = std::make_unique<DayPlanner>(*repo, comp);
        made->publishing = publishing();
        await(made->reloadDayPlanner());
        return made;
    }

    // Each call gives out the same two objects, so several planners of one fixture add to the same
    // records.
    SchedulePublishing publishing() const { return SchedulePublishing { publisher, usb }; }

    // What sqlite3 prints for the query, one row a line.
    QString read(const QString& query) { return tarvex::test::sqliteRead(db->path(), query); }

    competition::Competition comp;
    QHash<training::EventType, competition::CompEvent> events;
    int serial = 0;
    int groupSerial = 0;
    std::shared_ptr<RecordingPublisher> publisher = std::make_shared<RecordingPublisher>();
    std::shared_ptr<CountingUsbBackup> usb = std::make_shared<CountingUsbBackup>();
};

} // namespace tarvex::range::contest::test
