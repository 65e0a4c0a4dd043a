/*
 * Checks the day planner by laying out a board, running one of its actions and reading the stored
 * rows back with SQL. Each test that needs a database builds its own SchedulingFixture, inserts
 * groups, shooters and relays, and only then asks for the planner, which loads what is stored. The
 * texts of the returned notices and the recorded publisher calls are compared too. Throughout,
 * pending relays that are not locked may be changed, while locked and completed ones have to stay
 * as they are.
 */
#include "scheduling_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::Json;
using tarvex::training::EventType;

namespace
{

// Inserts a relay as if an earlier save had put it on the day. Each one gets 08:30, even several
// on one day, so a test can tell a time worked out by the planner from the one stored here.
Relay scheduledRelay(SchedulingFixture& f, const RelayGroup& g, int number, int day,
    RelayStatus status = RelayStatus::pending, bool locked = false)
{
    Relay r = newRelay(g.id, number);
    // The running number makes the ids differ even between relays of the same group and number.
    r.id += QStringLiteral("_k") + QString::number(++f.relaySerial);
    r.status = status;
    r.isLocked = locked;
    r.targetCount = 20;
    r.scheduledDay = day;
    r.scheduledTime = QStringLiteral("08:30");
    f.db->insert(QStringLiteral("relays"), relayToMap(r));
    return r;
}

// Lays out the day's slotList by group (nullptr: an empty slot).
void placeSlots(DayPlanner& planner, int dayIndex, const QList<const RelayGroup*>& slotList)
{
    // addSlots appends, so the slots to fill start at the old size: with two slots on the day, the
    // new ones are 2, 3 and so on.
    const int first = static_cast<int>(planner.days()[dayIndex].slotList.size());
    planner.addSlots(dayIndex, static_cast<int>(slotList.size()));
    for (int i = 0; i < slotList.size(); ++i) {
        planner.setSlotGroup(
            dayIndex, first + i, slotList[i] ? std::optional(slotList[i]->id) : std::optional<QString>());
    }
}

} // namespace

class tst_DayPlanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no relays stored, the board takes its days from the competition's dates, 7 to 9 March.
    // An added day follows the last one, here 10 March, even though that is past the competition's
    // end.
    void opensOnTheCompetitionDays()
    {
        SchedulingFixture f;
        auto planner = f.planner();
        QVERIFY(!planner->isLoading());
        QCOMPARE(planner->days().size(), 3);
        QCOMPARE(planner->days()[2].date.date(), QDate(2025, 3, 9));
        QCOMPARE(plannerDayLabel(planner->days()[0].date), QStringLiteral("7 Mar, Fri"));
        planner->addDay();
        QCOMPARE(planner->days().last().dayNumber, 4);
        QCOMPARE(planner->days().last().date.date(), QDate(2025, 3, 10));
    }

    // A player counts under the district, or under the club when there is no district. A missing
    // name and the literal "Unknown" give no team, a repeated district appears once, and the
    // result is sorted: Archers comes before North although North was given first.
    void teamNamesAreDistrictsOrClubs()
    {
        const auto player = [](std::optional<QString> district, std::optional<QString> club) {
            CompPlayer p;
            p.district = std::move(district);
            p.club = std::move(club);
            return p;
        };
        QCOMPARE(
            teamNames({ player(QStringLiteral("North"), {}), player({}, QStringLiteral("Archers")),
                player(QStringLiteral("Unknown"), {}), player({}, {}), player(QStringLiteral("North"), {}) }),
            (QStringList { "Archers", "North" }));
    }

    // A generated plan deletes the pending relays that are not locked and inserts its own, leaving
    // the completed and the locked relay alone.
    void generatedPlanReplacesOnlyOpenPendingRelays()
    {
        SchedulingFixture f;
        // At 10 lanes a relay, 45 rifle shooters need 5 relays and 25 pistol shooters need 3,
        // which makes the 8 relays expected below; at 3 relays a day they fill 3 days.
        const QList<CompPlayer> rifle = f.shooters(45);
        f.shooters(25, EventType::airPistol10m, QStringLiteral("P"));
        const RelayGroup r = f.filteredGroup(QStringLiteral("Rifle"));
        const RelayGroup p = f.filteredGroup(QStringLiteral("Pistol"), QStringLiteral("airPistol10m"));
        const Relay old = scheduledRelay(f, r, 1, 1);
        f.assignment(old, rifle[0], 1, AssignmentStatus::assigned);
        const Relay done = scheduledRelay(f, r, 2, 1, RelayStatus::completed);
        const Relay locked = scheduledRelay(f, p, 7, 2, RelayStatus::pending, true);
        auto planner = f.planner();
        // Once relays are stored, the board shows the days that have some, here 1 and 2, and not
        // the three days of the competition.
        QCOMPARE(planner->days().size(), 2);

        const PendingRelayCount pending = await(planner->pendingRelayCount());
        // Only old counts: done is completed and locked is locked. Its single assignment is what
        // applying the plan would throw away.
        QCOMPARE(pending.relays, 1);
        QCOMPARE(pending.assignments, 1);

        QuickScheduleOptions options;
        options.lanesPerRelay = 10; // shapes the plan only
        options.relaysPerDay = 3;
        options.dayCount = 3;
        const SchedulePlan plan
            = SchedulePlanner().planQuickSchedule(options, planner->playerCounts(), planner->relayGroups());
        QCOMPARE(plan.relayCount, 8);
        const ScheduleNotice notice = await(planner->applySchedulePlan(plan));
        QCOMPARE(notice.text, QStringLiteral("Generated 8 relays across 3 days"));

        QStringList expected;
        for (const PlannedRelay& planned : plan.relays) {
            // The fixed ending stands for 20 targets and no assignments: new relays are stored
            // with the planner's own lane count, not the 10 the plan was worked out with, and they
            // start without players.
            expected.append(QStringLiteral("%1|%2|%3|%4|20|0")
                                .arg(planned.relayGroupId)
                                .arg(planned.relayNumber)
                                .arg(planned.day)
                                .arg(planned.startTime));
        }
        // Sorting by rowid gives the order of insertion, so the relays must also be stored in the
        // order of the plan. The conditions leave out done and locked, which are checked next.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT r.relayGroupId, r.relayNumber, r.scheduledDay, r.scheduledTime, r.targetCount, "
                     "(SELECT COUNT(*) FROM player_assignments pa WHERE pa.relayId = r.id) FROM relays r "
                     "WHERE r.status = 'pending' AND r.isLocked = 0 ORDER BY r.rowid")),
            expected.join(QLatin1Char('\n')));
        // Ids carry a hashed part, so their order is not the order they were made in.
        QStringList kept { done.id, locked.id };
        kept.sort();
        // The query asks for all three ids; old not coming back shows that it was deleted.
        QCOMPARE(f.read(QStringLiteral("SELECT id FROM relays WHERE id IN ('%1','%2','%3') ORDER BY id")
                            .arg(old.id, done.id, locked.id)),
            kept.join(QLatin1Char('\n')));
        // The whole plan causes one backup and one publication, not one for each of the eight
        // relays.
        QCOMPARE(f.usb->syncs, 1);
        QCOMPARE(f.publisher->daySchedules.size(), 1);
    }

    // Saving renumbers and retimes the open relay around the closed ones and keeps its players,
    // but clears their scores.
    void savingCarriesPendingPlayersOverAndKeepsClosedRelays()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(12);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // All three relays are stored at 08:30. The closed ones keep that time yet still take up
        // the first two places, so the third relay moves to 12:00, after 08:30 and 10:15.
        const Relay r1 = scheduledRelay(f, g, 1, 1, RelayStatus::completed);
        const Relay r2 = scheduledRelay(f, g, 2, 1, RelayStatus::pending, true);
        const Relay r3 = scheduledRelay(f, g, 3, 1);
        f.assignment(r1, rifle[0], 1, AssignmentStatus::completed, 98.0);
        f.assignment(r2, rifle[1], 1, AssignmentStatus::assigned);
        // These rows are inserted directly, because the test needs to set the bib, the event type
        // and the score itself. Lanes 5 to 8 go to the shooters with bibs 3 to 6.
        for (int i = 0; i < 4; ++i) {
            Assignment a;
            a.relayId = r3.id;
            a.playerId = rifle[2 + i].id;
            a.laneNumber = 5 + i;
            a.bibNumber = rifle[2 + i].bibNumber;
            // Only the first shooter has an event type of their own, and it must survive the save.
            // The three without one come back as airRifle10m, the type of the group and of the
            // event they are registered in.
            a.eventType = i == 0 ? std::optional(EventType::rifleProne50m) : std::nullopt;
            // A score on a relay that is still pending is not carried over: 50 is read back as
            // 0.0.
            a.totalScore = 50;
            f.db->insert(QStringLiteral("player_assignments"), assignmentToMap(a));
        }
        auto planner = f.planner();
        QCOMPARE(planner->days()[0].slotList.size(), 3);

        QCOMPARE(await(planner->saveSchedule()).text, QStringLiteral("Schedule saved"));

        QCOMPARE(
            f.read(QStringLiteral("SELECT relayNumber, status, isLocked, scheduledTime FROM relays ORDER BY "
                                  "relayNumber")),
            QStringLiteral("1|completed|0|08:30\n2|pending|1|08:30\n3|pending|0|12:00"));
        // The pending relay is the same relay after the save, with its own lane count.
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayNumber, targetCount FROM relays WHERE id = '%1'").arg(r3.id)),
            QStringLiteral("3|%1").arg(r3.targetCount));
        // Lanes and bibs are unchanged, so players keep their seats and are not dealt anew.
        QCOMPARE(
            f.read(QStringLiteral(
                "SELECT pa.laneNumber, pa.bibNumber, pa.eventType, pa.totalScore FROM player_assignments pa "
                "JOIN relays r ON r.id = pa.relayId WHERE r.relayNumber = 3 ORDER BY pa.laneNumber")),
            QStringLiteral(
                "5|3|rifleProne50m|0.0\n6|4|airRifle10m|0.0\n7|5|airRifle10m|0.0\n8|6|airRifle10m|0.0"));
        // One assignment on the completed relay, one on the locked relay and four on the open one.
        QCOMPARE(f.read(QStringLiteral("SELECT COUNT(*) FROM player_assignments")), QStringLiteral("6"));
        // A second save makes no duplicate.
        await(planner->saveSchedule());
        // Equal counts of rows and of distinct numbers show that no relay was inserted twice.
        QCOMPARE(f.read(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT relayNumber) FROM relays")),
            QStringLiteral("3|3"));
        QCOMPARE(f.read(QStringLiteral("SELECT COUNT(*) FROM player_assignments")), QStringLiteral("6"));
    }

    // A save keeps each stored relay (its id and lane count) and moves only its number and time;
    // until then the board tells a time the relay does not have yet from one it has.
    void savingKeepsEachRelayAndItsLanes_data()
    {
        QTest::addColumn<QString>("firstTime");
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<QString>("stored");
        // The stored relay is at 08:30, so a first time of 08:30 matches it before any save, while
        // 09:00 makes the board differ from the database.
        QTest::newRow("settings unchanged") << "08:30" << true << "1|1|08:30|4";
        QTest::newRow("a new first relay time") << "09:00" << false << "1|1|09:00|4";
    }
    void savingKeepsEachRelayAndItsLanes()
    {
        QFETCH(QString, firstTime);
        QFETCH(bool, savedBefore);
        QFETCH(QString, stored);
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(4);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        Relay four = newRelay(g.id, 1);
        // Four is not the 20 lanes a newly made relay gets, so a save that replaced the relay by a
        // new one would show in the lane count.
        four.targetCount = 4;
        four.scheduledDay = 1;
        four.scheduledTime = QStringLiteral("08:30");
        f.db->insert(QStringLiteral("relays"), relayToMap(four));
        for (int lane = 1; lane <= 4; ++lane) {
            f.assignment(four, rifle[lane - 1], lane, AssignmentStatus::assigned);
        }
        auto planner = f.planner();
        DayPlanner::Settings settings = planner->settings();
        settings.firstRelayTime = firstTime;
        // New settings change the times on the board at once but store nothing: with 09:00 the
        // slot shows 09:00 while the relay still has 08:30, and slotIsSaved is false until the
        // save.
        planner->setSettings(settings);
        QCOMPARE(planner->slotTimeAt(0, 0), firstTime);
        QCOMPARE(planner->slotIsSaved(0, 0), savedBefore);

        await(planner->saveSchedule());
        // Looking the relay up by its old id fails if the save deletes it and inserts another in
        // its place.
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayNumber, scheduledDay, scheduledTime, targetCount FROM relays "
                                  "WHERE id = '%1'")
                       .arg(four.id)),
            stored);
        QCOMPARE(f.read(QStringLiteral("SELECT COUNT(*) FROM relays")), QStringLiteral("1"));
        QCOMPARE(
            f.read(
                QStringLiteral("SELECT COUNT(*) FROM player_assignments WHERE relayId = '%1'").arg(four.id)),
            QStringLiteral("4"));
        // After the save the slot counts as saved in both cases, without the test reloading the
        // planner.
        QVERIFY(planner->slotIsSaved(0, 0));
        // The published schedule names the relay by the id it has always had, with its four lanes.
        const Json relay = f.publisher->daySchedules.last().first()["relays"][0];
        QCOMPARE(QString::fromStdString(relay["relayId"].get<std::string>()), four.id);
        QCOMPARE(relay["laneCount"].get<int>(), 4);
    }

    // Relays are 105 minutes apart here: 08:30, 10:15, 12:00, 13:45, 15:30. Numbering per day
    // starts again at 1 and 08:30 on day 2, while continuous numbering carries both the number and
    // the time on, so day 2 begins with relay 4 at 13:45.
    void savingNumbersAndTimesTheBoard_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("stored");
        QTest::newRow("per day skips the empty slot")
            << false << QStringLiteral("1|1|08:30\n1|2|10:15\n2|1|08:30\n2|2|10:15");
        QTest::newRow("continuous runs on into day 2")
            << true << QStringLiteral("1|1|08:30\n1|2|10:15\n1|3|12:00\n2|4|13:45\n2|5|15:30");
    }
    void savingNumbersAndTimesTheBoard()
    {
        QFETCH(bool, continuous);
        QFETCH(QString, stored);
        SchedulingFixture f;
        f.shooters(5);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        auto planner = f.planner();
        DayPlanner::Settings settings = planner->settings();
        settings.continuousNumbering = continuous;
        planner->setSettings(settings);
        if (continuous) {
            placeSlots(*planner, 0, { &g, &g, &g });
        } else {
            // The empty slot in the middle takes neither a number nor a time, so the slot after it
            // becomes relay 2 at 10:15 and not relay 3 at 12:00.
            placeSlots(*planner, 0, { &g, nullptr, &g });
        }
        placeSlots(*planner, 1, { &g, &g });
        // The times on the board already follow this rule before anything is saved.
        QCOMPARE(planner->slotTimeAt(0, 2), continuous ? QStringLiteral("12:00") : QStringLiteral("10:15"));
        await(planner->saveSchedule());
        QCOMPARE(f.read(QStringLiteral("SELECT scheduledDay, relayNumber, scheduledTime FROM relays ORDER BY "
                                       "scheduledDay, relayNumber")),
            stored);
        // What the board shows after the reload is what was stored.
        QCOMPARE(planner->slotTimeAt(1, 1), stored.split('\n').last().section('|', 2));
    }

    // Relays are filled in turn and from lane 1 up: 45 shooters on three relays of 20 lanes give
    // 20, 20 and 5. No shooter is seated twice.
    void autoFillSeatsEveryFreeShooterOnce()
    {
        SchedulingFixture f;
        f.shooters(45);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        auto planner = f.planner();
        // False while nobody is seated and true after the fill, when running it again would
        // replace what is there.
        QVERIFY(!planner->autoFillReplacesAssignments());
        // The slots exist only on the board at this point. autoFillRelays has to store them as
        // relays itself, since the test does not call saveSchedule.
        placeSlots(*planner, 0, { &g, &g, &g });
        const ScheduleNotice notice = await(planner->autoFillRelays());
        QCOMPARE(notice.text, QStringLiteral("Assigned 45 players to 3 relays"));
        // The group is pushed once with all its relays, not once for each relay.
        QCOMPARE(f.publisher->pushedGroups, QStringList { g.id });
        const QList<Relay> pushed = f.publisher->pushedRelays.first();
        QCOMPARE(pushed.size(), 3);
        // The assignments are keyed by relay id; the third relay holds the five shooters left
        // after two full ones.
        QCOMPARE(f.publisher->pushedAssignments.first().value(pushed[2].id).size(), 5);
        // A lowest lane of 1 and a highest lane equal to the count mean that no lane is left out
        // in between.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT r.relayNumber, COUNT(*), MIN(pa.laneNumber), MAX(pa.laneNumber) FROM "
                     "player_assignments pa JOIN relays r ON r.id = pa.relayId GROUP BY "
                     "r.relayNumber ORDER BY r.relayNumber")),
            QStringLiteral("1|20|1|20\n2|20|1|20\n3|5|1|5"));
        QCOMPARE(f.read(QStringLiteral("SELECT COUNT(DISTINCT playerId) FROM player_assignments")),
            QStringLiteral("45"));
        QVERIFY(planner->autoFillReplacesAssignments());
        // Neighbouring lanes come from different districts.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT COUNT(*) FROM player_assignments a JOIN player_assignments b ON b.relayId = "
                     "a.relayId "
                     "AND b.laneNumber = a.laneNumber + 1 JOIN comp_players pa ON pa.id = a.playerId JOIN "
                     "comp_players pb ON pb.id = b.playerId WHERE pa.district = pb.district")),
            QStringLiteral("0"));
    }

    // The locked relay's shooter is neither moved nor counted, which is why the notice speaks of 5
    // players and not 6.
    void shuffleDealsOpenPendingRelaysOnly()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(6);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay locked = scheduledRelay(f, g, 1, 1, RelayStatus::pending, true);
        const Relay open = scheduledRelay(f, g, 2, 1);
        f.assignment(locked, rifle[0], 3, AssignmentStatus::assigned);
        for (int i = 1; i < 6; ++i) {
            // Starting on lanes 11 to 15 makes the new seats visible, as the shuffle deals lanes
            // from 1 up.
            f.assignment(open, rifle[i], 10 + i, AssignmentStatus::assigned);
        }
        auto planner = f.planner();
        QCOMPARE(
            await(planner->shuffleAllGroups()).text, QStringLiteral("Shuffled 5 players across all groups"));
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments WHERE relayId = '%1'")
                       .arg(locked.id)),
            locked.id + QStringLiteral("|3"));
        // The inner query sorts the lanes before they are joined into one text. Who sits on which
        // lane is not checked, because the order of a shuffle is not fixed.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT GROUP_CONCAT(laneNumber) FROM (SELECT laneNumber FROM player_assignments WHERE "
                     "relayId = '%1' ORDER BY laneNumber)")
                            .arg(open.id)),
            QStringLiteral("1,2,3,4,5"));
    }

    // Three shooters do not fit on two lanes, so the shuffle stops with a notice and leaves every
    // seat as it was, rather than seating some and dropping the rest.
    void shuffleRefusesWhenTheLanesAreTooFew()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(3);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        Relay small = scheduledRelay(f, g, 1, 1);
        small.targetCount = 2;
        // The planner reads relays from the database, so changing the count in the local copy
        // alone would have no effect.
        f.db->update(QStringLiteral("relays"), relayToMap(small), QStringLiteral("id = ?"), { small.id });
        for (int i = 0; i < 3; ++i) {
            // Lanes 7 to 9 lie above the relay's two targets, so unchanged lanes at the end mean
            // that nothing was dealt.
            f.assignment(small, rifle[i], 7 + i, AssignmentStatus::assigned);
        }
        auto planner = f.planner();
        const ScheduleNotice notice = await(planner->shuffleAllGroups());
        QCOMPARE(notice.text, QStringLiteral("Not enough lanes on pending relays to shuffle 3 players"));
        QCOMPARE(f.read(QStringLiteral("SELECT GROUP_CONCAT(laneNumber) FROM player_assignments")),
            QStringLiteral("7,8,9"));
    }

    // First checks the rows sent by a save, then calls plannerScheduleRows directly with boards
    // the planner would not load by itself.
    void publishesDayRows()
    {
        SchedulingFixture f;
        f.shooters(3);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // This group is never inserted, so the planner does not know it; it is passed in by hand
        // at the end.
        RelayGroup odd = newRelayGroup(f.comp.id, QStringLiteral("slingshot"));
        auto planner = f.planner();
        placeSlots(*planner, 1, { &g });
        await(planner->saveSchedule());
        QCOMPARE(f.publisher->daySchedules.size(), 1);
        const QList<Json>& rows = f.publisher->daySchedules.first();
        // The reloaded board holds the days that have relays.
        QCOMPARE(rows.size(), 1);
        // The label keeps the day's own number: the only row is the first in the list but still
        // Day 2.
        QCOMPARE(rows[0]["label"].get<QString>(), QStringLiteral("Day 2 - 8 Mar 2025"));
        const Json relay = rows[0]["relays"][0];
        QCOMPARE(relay["relayNumber"].get<int>(), 1);
        QCOMPARE(relay["scheduledTime"].get<QString>(), QStringLiteral("08:30"));
        QCOMPARE(relay["eventDisplayName"].get<QString>(), QStringLiteral("10m Air Rifle"));
        QCOMPARE(relay["laneCount"].get<int>(), 20);
        QCOMPARE(relay["status"].get<QString>(), QStringLiteral("pending"));

        // A slot of a group the planner does not know, or of an unknown event type.
        QList<ScheduleDay> days = planner->days();
        // days is a copy, so the planner's board is not touched. The added day has no slots and
        // still gets a row, with an empty list of relays; the real day moves to index 1.
        days.prepend(ScheduleDay { 1, f.comp.startDate, {} });
        QCOMPARE(plannerScheduleRows(days, planner->relayGroups())[0]["relays"].size(), 0u);
        // A relay whose group is not found stays in the row with empty names instead of being left
        // out.
        days[1].slotList[0].relayGroupId = QStringLiteral("elsewhere");
        const Json unknown = plannerScheduleRows(days, planner->relayGroups())[1]["relays"][0];
        QCOMPARE(unknown["relayGroupName"].get<QString>(), QString());
        QCOMPARE(unknown["eventDisplayName"].get<QString>(), QString());
        // Here the group is known but its event type "slingshot" is not, and the name falls back
        // to that of the 10m air rifle.
        days[1].slotList[0].relayGroupId = odd.id;
        QCOMPARE(plannerScheduleRows(days, { odd })[1]["relays"][0]["eventDisplayName"].get<QString>(),
            QStringLiteral("10m Air Rifle"));
    }
};

TARVEX_TEST_MAIN(tst_DayPlanner)
#include "tst_day_planner.moc"
