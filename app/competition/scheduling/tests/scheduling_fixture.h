/*
 * Sets up a stored competition and hands tests a DayPlanner working on it. Shooters and filtered
 * groups are written straight to the inherited database, and planner() then builds a planner over
 * the same repository and runs its reload. The planner's publishing callbacks write into the
 * fixture's own fields, where a test can inspect them, so the fixture must outlive each planner it
 * makes.
 */
#pragma once

#include "competition/scheduling/day_planner.h"
#include "competition/tests/competition_fixture.h"

#include <QStringList>

#include <memory>

#include "tests/support/sqlite_tool.h"

namespace tarvex::competition::test
{

// Runs the task to its end; what it raised is raised here.
template <typename T> T await(QCoro::Task<T>&& task)
{
    // The run keeps a thrown exception in error instead of letting it escape, so it has to be
    // rethrown here for the test to see it.
    const auto done = tarvex::storage::test::run(std::move(task));
    if (done->error) {
        std::rethrow_exception(done->error);
    }
    // A void task has no value to move out; if constexpr drops this branch for it.
    if constexpr (!std::is_void_v<T>) {
        return std::move(*done->value);
    }
}

// A competition of 7 to 9 March 2025 with shooters registered in events, over a real database.
struct SchedulingFixture : CompetitionFixture {
    SchedulingFixture()
    {
        // The id is replaced before the insert so that comp and the stored row agree. The end has
        // the start's clock time, which makes two whole days and so three competition days; an
        // earlier hour would lose one.
        comp = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        comp.id = QStringLiteral("c1");
        comp.endDate = QDateTime(QDate(2025, 3, 9), QTime(9, 0));
        db->insert(QStringLiteral("competitions"), competitionToMap(comp));
    }

    // count shooters registered in the competition's event of the type, bibs following on.
    QList<CompPlayer> shooters(int count, training::EventType type = training::EventType::airRifle10m,
        const QString& prefix = QStringLiteral("S"))
    {
        // Each type gets one event, so later calls register into the same one.
        if (!events.contains(type)) {
            events.insert(type, event(comp.id, type));
        }
        const CompEvent e = events.value(type);
        QList<CompPlayer> made;
        for (int i = 0; i < count; ++i) {
            // The serial runs on across calls: two calls for 2 shooters give S1, S2 and then S3,
            // S4, with bibs 1 to 4.
            CompPlayer p = newCompPlayer(comp.id, prefix + QString::number(++serial));
            p.bibNumber = serial;
            // Districts cycle by the index within this call: five shooters get D0, D1, D2, D3, D0.
            p.district = QStringLiteral("D%1").arg(i % 4);
            db->insert(QStringLiteral("comp_players"), compPlayerToMap(p));
            registration(e, p);
            made.append(p);
        }
        return made;
    }

    // Groups sort in the order they were made, starting at 1.
    RelayGroup filteredGroup(const QString& weapon, const QString& eventType = QStringLiteral("airRifle10m"))
    {
        RelayGroup g = newRelayGroup(comp.id, eventType);
        g.filterWeapon = weapon;
        g.sortOrder = ++groupSerial;
        db->insert(QStringLiteral("relay_groups"), relayGroupToMap(g));
        return g;
    }

    // The callbacks are set before the reload, so whatever it publishes is recorded too.
    std::unique_ptr<DayPlanner> planner()
    {
        auto made = std::make_unique<DayPlanner>(*repo, comp);
        made->publishing.publishDaySchedule
            = [this](const QString&, const QList<Json>& rows) { published.append(rows); };
        made->publishing.syncUsbBackup = [this] { ++usbSyncs; };
        await(made->reloadDayPlanner());
        return made;
    }

    // What sqlite3 prints for the query, one row a line.
    QString read(const QString& query) { return tarvex::test::sqliteRead(db->path(), query); }

    Competition comp;
    QHash<training::EventType, CompEvent> events;
    int serial = 0;
    int groupSerial = 0;
    // One entry for each publishDaySchedule call, holding the rows it was given.
    QList<QList<Json>> published;
    int usbSyncs = 0;
};

} // namespace tarvex::competition::test
