/*
 * Checks the competition repository against a real SQLite database by calling its coroutine
 * methods and then reading back what they answered, stored and logged. Each test builds its own
 * fixture, fills it through the fixture's helpers or the repository, and shares no state with the
 * other tests. The repository's tasks are run to their end by a small helper that turns a stored
 * error back into an exception, so results and refusals can be tested in plain sequential code.
 * Where the repository's own answer is not proof enough, the tests read or change the tables with
 * direct SQL. The cases cover ranking, score totals, registration, relay building, deletion and
 * what remains after a failed write.
 */
#include "competition_fixture.h"
#include "storage/tests/task_runner.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using tarvex::Json;
using tarvex::competition::test::CompetitionFixture;
using tarvex::training::EventType;

namespace
{

// Runs the task to its end; what it raised is raised here.
template <typename T> T await(QCoro::Task<T>&& task)
{
    // The finished state holds either an error or a value, so the error has to be looked at first:
    // reading the value of a failed task would dereference nothing. Rethrowing the stored
    // exception_ptr keeps the concrete type, which lets tests below catch RelaysLockedException
    // itself.
    const auto done = tarvex::storage::test::run(std::move(task));
    if (done->error) {
        std::rethrow_exception(done->error);
    }
    // A void task has no value to move out. The constexpr test drops this branch for it, so the
    // function simply ends.
    if constexpr (!std::is_void_v<T>) {
        return std::move(*done->value);
    }
}

// Reads the stored row past the repository's own queries, so a test sees what was written and not
// what a query recomputes. QList::value(0) answers a default Json when the id has no row, where an
// index would go out of range.
Json assignmentRow(CompetitionFixture& f, qint64 id)
{
    return f.db->query(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { id }).value(0);
}

// Keeps the order of the rows, so comparing the names with a list also checks the ranking or
// sorting of the query.
QStringList namesOf(const QList<Json>& rows)
{
    QStringList names;
    for (const Json& row : rows) {
        names.append(row["name"].get<QString>());
    }
    return names;
}

QStringList namesOf(const QList<CompPlayer>& players)
{
    QStringList names;
    for (const CompPlayer& player : players) {
        names.append(player.name);
    }
    return names;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A slot whose name ends in _data is not a test; it supplies the rows for the slot of
// the same name without that ending.
class tst_CompetitionRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two rows expect opposite orders from the same scores: Ana leads by integer total, 581 to
    // 580, and Ben by decimal total, 600.1 to 599.8. A query that ignored the rule set would fail
    // one of them.
    void resultsRankByTheEventsRuleSet_data()
    {
        QTest::addColumn<int>("ruleSet");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("nr by integer total") << int(RuleSet::nr) << QStringList { "Ana", "Ben" };
        QTest::newRow("issf by decimal total") << int(RuleSet::issf) << QStringList { "Ben", "Ana" };
    }
    // Runs once for each data row. The enum travels as an int column and is cast back when the
    // event is made.
    void resultsRankByTheEventsRuleSet()
    {
        QFETCH(int, ruleSet);
        QFETCH(QStringList, order);
        CompetitionFixture f;
        f.competition();
        const CompEvent event = f.event(QStringLiteral("c1"), EventType::airRifle10m, RuleSet(ruleSet));
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const CompPlayer ben = f.player(QStringLiteral("c1"), QStringLiteral("Ben"), 2);
        const CompPlayer cal = f.player(QStringLiteral("c1"), QStringLiteral("Cal"), 3);
        for (const CompPlayer& p : { ana, ben, cal }) {
            f.registration(event, p);
        }
        const Relay relay = f.relay(f.group(QStringLiteral("c1")), 1);
        f.assignment(relay, ana, 1, AssignmentStatus::completed, 581, 599.8);
        f.assignment(relay, ben, 2, AssignmentStatus::completed, 580, 600.1);
        // Cal did not start and has zero totals. He is missing from the match and event results,
        // whose expected lists hold two names, but the scoreboard still shows him, behind the
        // shooters with scores.
        const qint64 absent = f.assignment(relay, cal, 3, AssignmentStatus::dns, 0, 0);
        QCOMPARE(namesOf(await(f.repo->getMatchResults(event.id))), order);
        const QList<Json> board = await(f.repo->getScoreboard(relay.id));
        QCOMPARE(board.size(), 3);
        QCOMPARE(board.last()["assignmentId"].get<qint64>(), absent);
        QCOMPARE(board.last()["status"].get<QString>(), QStringLiteral("dns"));
        // The relay's board and the match's list behind the results screen rank as the match's
        // results document does, so every screen and document names the same medallists.
        QCOMPARE(namesOf(board.mid(0, 2)), order);
        QCOMPARE(namesOf(await(f.repo->getEventResults(event.id))), order);
    }

    // Five shots probe the rules for an inner ten: 10.2 counts and 10.19 does not, the voided 10.9
    // does not, the 10.5 with a null void mark does, and the 10.9 numbered -1 does not. That
    // leaves 2 inner tens, from shots 1 and 4.
    void innerTensAreCountedAfreshFromTheShots()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent event = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        f.registration(event, ana);
        const Relay relay = f.relay(f.group(QStringLiteral("c1")), 1);
        const qint64 id = f.assignment(relay, ana, 1);
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 1, 10.2))));
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 2, 10.19))));
        CompShot voided = f.shot(id, 3, 10.9);
        voided.isVoided = true;
        QVERIFY(await(f.repo->saveCompShot(voided)));
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 4, 10.5))));
        // In SQL a comparison with NULL is not true, so a filter written as isVoided = 0 would
        // lose this shot and give 1 inner ten instead of 2. The null is set directly because the
        // shot was saved through the bool field.
        f.db->execute(QStringLiteral("UPDATE comp_shots SET isVoided = NULL WHERE shotNumber = 4"));
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, -1, 10.9, true))));
        // The stored column says otherwise; the queries count from the shots.
        f.db->execute(QStringLiteral("UPDATE player_assignments SET innerTens = 9"));
        // A 9 here would mean that the query had read the stored column. The three queries are
        // checked one by one because each could count in its own way.
        QCOMPARE(await(f.repo->getMatchResults(event.id)).value(0)["innerTens"].get<int>(), 2);
        QCOMPARE(await(f.repo->getScoreboard(relay.id)).value(0)["innerTens"].get<int>(), 2);
        QCOMPARE(await(f.repo->getEventRoster(event.id)).value(0)["innerTens"].get<int>(), 2);
        // Every path that writes totals treats a null void mark alike.
        await(f.repo->recalculateAssignmentScores(id));
        const Json totals = assignmentRow(f, id);
        QCOMPARE(totals["innerTens"].get<int>(), 2);
        // Shots 1, 2 and 4 are the ones fired. The 10.19 counts here although it is no inner ten,
        // while the voided shot and the one numbered -1 stay out.
        QCOMPARE(totals["shotsFired"].get<int>(), 3);
    }

    // An entrant with no assignment must still appear in the roster, with null for lane and relay
    // but 0 for inner tens, so a reader has to test the first two for null before converting them.
    void rosterListsEntrantsWithoutAnAssignment()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent event = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        const CompPlayer zed = f.player(QStringLiteral("c1"), QStringLiteral("Zed"));
        const CompPlayer adam = f.player(QStringLiteral("c1"), QStringLiteral("adam"));
        f.registration(event, zed);
        f.registration(event, adam);
        const QList<Json> roster = await(f.repo->getEventRoster(event.id));
        // Upper case sorts before lower case, so Zed comes before adam. Sorting without regard to
        // case would turn the two round, here and in the player list below.
        QCOMPARE(namesOf(roster), (QStringList { "Zed", "adam" }));
        QVERIFY(roster[1]["laneNumber"].is_null());
        QVERIFY(roster[1]["relayNumber"].is_null());
        QCOMPARE(roster[1]["innerTens"].get<int>(), 0);
        QCOMPARE(
            namesOf(await(f.repo->getCompPlayers(QStringLiteral("c1")))), (QStringList { "Zed", "adam" }));
    }

    // The flags narrow the list only when one is set. With para on and deaf off, the player who is
    // only deaf drops out, while the one with neither mark stays; with both off, all three are
    // listed.
    void includeParaAdmitsParaAndNeitherButNotDeafOnly()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent event = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        CompPlayer para = newCompPlayer(QStringLiteral("c1"), QStringLiteral("Para"));
        para.isPara = true;
        para.bibNumber = 1;
        CompPlayer deaf = newCompPlayer(QStringLiteral("c1"), QStringLiteral("Deaf"));
        deaf.isDeaf = true;
        deaf.bibNumber = 2;
        QVERIFY(await(f.repo->insertCompPlayer(para)));
        QVERIFY(await(f.repo->insertCompPlayer(deaf)));
        const CompPlayer neither = f.player(QStringLiteral("c1"), QStringLiteral("Neither"), 3);
        for (const CompPlayer& p : { para, deaf, neither }) {
            f.registration(event, p);
        }
        // Only the two flags and the weapon vary between the calls; the competition, "both" and
        // the empty fifth argument stay fixed.
        const auto filtered = [&](bool includeDeaf, bool includePara, std::optional<QString> weapon) {
            return namesOf(await(f.repo->getFilteredPlayers(QStringLiteral("c1"), QStringLiteral("both"),
                includeDeaf, includePara, std::nullopt, weapon)));
        };
        QCOMPARE(filtered(false, true, std::nullopt), (QStringList { "Para", "Neither" }));
        QCOMPARE(filtered(false, false, std::nullopt), (QStringList { "Para", "Deaf", "Neither" }));
        // The weapon is matched with regard to case: "Pistol" finds nobody and "pistol" finds all
        // three. Their only registration is for the rifle event, so the match does not depend on a
        // pistol entry.
        QCOMPARE(filtered(false, false, QStringLiteral("Pistol")), QStringList {});
        QCOMPARE(filtered(false, false, QStringLiteral("pistol")).size(), 3);
    }

    // Ana's only assignment is completed and lies in group A, while Ben has two open ones in group
    // B. The test follows how each of them shows up in the unassigned list, the competition-wide
    // movable list and the movable list of one group.
    void unassignedAndMovableShootersOfTheCompetition()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent pistol = f.event(QStringLiteral("c1"), EventType::airPistol10m);
        const CompEvent rifle = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const CompPlayer ben = f.player(QStringLiteral("c1"), QStringLiteral("Ben"), 2);
        f.registration(pistol, ana);
        f.registration(rifle, ana);
        f.registration(rifle, ben);
        const RelayGroup groupA = f.group(QStringLiteral("c1"), QStringLiteral("airPistol10m"));
        const RelayGroup groupB = f.group(QStringLiteral("c1"));
        const Relay done = f.relay(groupA, 1, RelayStatus::completed);
        f.assignment(done, ana, 1, AssignmentStatus::completed);
        f.assignment(f.relay(groupB, 4), ben, 1, AssignmentStatus::assigned);
        f.assignment(f.relay(groupB, 2), ben, 5, AssignmentStatus::assigned);
        // Ben is placed in group B, Ana only in group A, and neither is offered as unassigned for
        // group B.
        QCOMPARE(await(f.repo->getUnassignedPlayers(groupB.id)).size(), 0);

        const QList<MovableShooter> wide
            = await(f.repo->getMovableShootersForCompetition(QStringLiteral("c1")));
        // One entry per shooter, although Ben has two assignments.
        QCOMPARE(wide.size(), 2);
        QCOMPARE(wide[0].player.name, QStringLiteral("Ana"));
        // A completed assignment is no place to move from, so Ana is listed without a relay
        // number.
        QVERIFY(!wide[0].relayNumber);
        // Of Ben's places, relay 4 lane 1 and relay 2 lane 5, the entry carries relay 2. Lane and
        // relay must come from the same assignment, which is why the lanes differ too.
        QCOMPARE(wide[1].relayNumber, std::optional(2));
        QCOMPARE(wide[1].laneNumber, std::optional(5));
        const QList<MovableShooter> ofGroup = await(f.repo->getMovableShootersForRelay(groupB.id));
        QCOMPARE(ofGroup.size(), 1);
        QCOMPARE(ofGroup[0].player.name, QStringLiteral("Ben"));
    }

    // A date that cannot be parsed makes the load log an error and answer an empty list; no
    // exception reaches the caller. An empty answer therefore does not prove that the competition
    // has no events.
    void unreadableRowsAreLoggedAndAnswerEmpty()
    {
        CompetitionFixture f;
        f.competition();
        f.event(QStringLiteral("c1"), EventType::airRifle10m);
        f.db->execute(QStringLiteral("UPDATE comp_events SET createdAt = 'soon'"));
        // The capture has to exist before the call, as the message is written while the task runs.
        tarvex::test::LogCapture log;
        QCOMPARE(await(f.repo->getCompEvents(QStringLiteral("c1"))).size(), 0);
        QVERIFY(log.contains(QStringLiteral("[CompetitionRepo] Error loading events: ")));
    }

    // The relays are made in the order 5, 2, 3, so the message shows that the numbers are sorted
    // and that the unlocked relay 3 is not named.
    void lockedRelaysRefuseTheDeleteWithSortedNumbers()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup group = f.group(QStringLiteral("c1"));
        f.relay(group, 5, RelayStatus::pending, true);
        f.relay(group, 2, RelayStatus::pending, true);
        f.relay(group, 3, RelayStatus::pending, false);
        try {
            await(f.repo->deleteCompetition(QStringLiteral("c1")));
            // Reached only when no exception came, so a delete that wrongly succeeds cannot pass
            // unnoticed.
            QFAIL("the delete went through");
        } catch (const RelaysLockedException& e) {
            QCOMPARE(
                e.message(), QStringLiteral("Relay 2, Relay 5 are locked. Unlock them before deleting."));
        }
        // The refusal comes before anything is removed: even the unlocked relay is still there.
        QCOMPARE(f.count(QStringLiteral("relays")), 3);
        QCOMPARE(f.count(QStringLiteral("competitions")), 1);
        // A single number takes the singular wording, "is" and "it".
        QCOMPARE(RelaysLockedException({ 3 }).message(),
            QStringLiteral("Relay 3 is locked. Unlock it before deleting."));
    }

    // Puts at least one row into each of the nine child tables before the delete, since a table
    // that was empty from the start would prove nothing. The void supplies the correction row and
    // the lane transfer its own.
    void deletingACompetitionLeavesNoChildRow()
    {
        CompetitionFixture f;
        f.competition();
        f.competition(QStringLiteral("c2"));
        const CompEvent event = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        f.registration(event, ana);
        const qint64 id = f.assignment(f.relay(f.group(QStringLiteral("c1")), 1), ana, 1);
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 1, 10.4))));
        QVERIFY(await(f.repo->voidShot(id, 1, QStringLiteral("cross fire"), QStringLiteral("RO"))));
        QVERIFY(
            await(f.repo->recordLaneTransfer(id, 1, 4, 1, 10.0, QStringLiteral("jam"), std::nullopt, 60000)));
        QVERIFY(await(f.repo->deleteCompetition(QStringLiteral("c1"))));
        for (const char* table : { "comp_events", "comp_players", "comp_registrations", "relay_groups",
                 "relays", "player_assignments", "comp_shots", "shot_corrections", "lane_transfers" }) {
            QCOMPARE(f.count(QString::fromLatin1(table)), 0);
        }
        // The row left is c2, so the delete kept to the competition it was given.
        QCOMPARE(f.count(QStringLiteral("competitions")), 1);
        QVERIFY(f.db->rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
    }

    // The group names no event; it belongs to events by type, gender and rule set. The open and
    // junior events differ only in category and share it, so deleting the junior one keeps the
    // relay and its shot, and deleting the open one, the last of the kind, removes them.
    void sharedRelayGroupsGoWithTheLastEventOfTheirKind()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent open = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        const CompEvent junior = f.event(
            QStringLiteral("c1"), EventType::airRifle10m, RuleSet::issf, ParticipantCategory::junior);
        RelayGroup group = newRelayGroup(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        group.filterGender = QStringLiteral("men");
        group.filterRuleSet = QStringLiteral("issf");
        QVERIFY(await(f.repo->insertRelayGroup(group)));
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const qint64 id = f.assignment(f.relay(group, 1), ana, 1);
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 1, 9.5))));
        QVERIFY(await(f.repo->deleteCompEvent(junior.id)));
        QCOMPARE(f.count(QStringLiteral("relays")), 1);
        QCOMPARE(f.count(QStringLiteral("comp_shots")), 1);
        QVERIFY(await(f.repo->deleteCompEvent(open.id)));
        QCOMPARE(f.count(QStringLiteral("relay_groups")), 0);
        QCOMPARE(f.count(QStringLiteral("comp_shots")), 0);
        // An unknown id answers false and does not throw.
        QVERIFY(!await(f.repo->deleteCompEvent(QStringLiteral("gone"))));
    }

    // Re-registering makes events and registrations in several steps. A failure between them must
    // leave the tables as they were, including the junior event the call would otherwise add.
    void reRegistrationThatFailsPartWayChangesNothing()
    {
        CompetitionFixture f;
        f.competition();
        const CompEvent open = f.event(QStringLiteral("c1"), EventType::airRifle10m);
        CompPlayer young = newCompPlayer(QStringLiteral("c1"), QStringLiteral("Kim"));
        young.dob = QDateTime(QDate(2006, 5, 1), QTime(0, 0));
        QVERIFY(await(f.repo->insertCompPlayer(young)));
        f.registration(open, young);
        // Whole rows are kept, not a count, so a restore that changed a column would be noticed.
        const QList<Json> before = f.db->query(QStringLiteral("comp_registrations"));
        // The hook is called with the name of the step reached. Throwing at "registered" stops the
        // work after registrations have been written, when there is something to undo.
        f.repo->setReRegisterStepHook([](const QString& step) {
            if (step == QLatin1String("registered")) {
                throw std::runtime_error("disk full");
            }
        });
        {
            // The inner block ends this capture before the second one starts. The message must
            // appear once and the outer error message not at all, which shows that the failure was
            // handled where the old rows are restored.
            tarvex::test::LogCapture failed;
            QCOMPARE(await(f.repo->reRegisterPlayer(QStringLiteral("c1"), young.id)), QStringList {});
            QCOMPARE(
                failed.count(QStringLiteral("[CompetitionRepo] lateRegisterPlayer failed — restoring: ")), 1);
            QVERIFY(!failed.contains(QStringLiteral("[CompetitionRepo] Error re-registering player: ")));
        }
        QCOMPARE(f.db->query(QStringLiteral("comp_registrations")), before);
        QCOMPARE(f.count(QStringLiteral("comp_events")), 1);
        // An empty function removes the hook; otherwise the next call would fail in the same way.
        f.repo->setReRegisterStepHook({});
        // Without a failure the junior event is made and the numberless result restores the old rows.
        tarvex::test::LogCapture log;
        // The answer is empty again, as Kim has no bib number, yet this time the work is kept:
        // events and registrations both go from 1 to 2. The returned list alone cannot tell this
        // outcome from the failure above.
        QCOMPARE(await(f.repo->reRegisterPlayer(QStringLiteral("c1"), young.id)), QStringList {});
        QVERIFY(log.contains(QStringLiteral("[CompetitionRepo] Re-registration empty — restoring")));
        QCOMPARE(f.count(QStringLiteral("comp_events")), 2);
        QCOMPARE(f.count(QStringLiteral("comp_registrations")), 2);
    }

    // Two saves of the same shot overlap, and just one may store it. The check and the insert must
    // therefore hold together even when both calls are waiting at the same time.
    void twoSavesOfOneShotStoreOneRow()
    {
        CompetitionFixture f;
        f.competition();
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const qint64 id = f.assignment(f.relay(f.group(QStringLiteral("c1")), 1), ana, 1);
        // A second repository on a helper that is still opening: both saves wait for the open.
        tarvex::storage::DatabaseHelper helper(tarvex::storage::StorageSettings { f.helper->databasePath() });
        CompetitionRepository repo(helper);
        // Unlike await, start returns without waiting for the task, so the second save begins
        // while the first is still pending.
        const auto first = tarvex::storage::test::start(repo.saveCompShot(f.shot(id, 7, 10.1)));
        const auto second = tarvex::storage::test::start(repo.saveCompShot(f.shot(id, 7, 10.1)));
        QVERIFY(tarvex::test::waitUntil([&] { return first->done && second->done; }));
        // One save answers true and the other false. The test does not say which, since the order
        // in which they resume is not part of the rule.
        QCOMPARE(int(*first->value) + int(*second->value), 1);
        QCOMPARE(f.count(QStringLiteral("comp_shots")), 1);
        // A voided shot of that number blocks it too.
        QVERIFY(await(f.repo->voidShot(id, 7, QStringLiteral("r"), QStringLiteral("RO"))));
        // The number stays taken after a void, so a new shot cannot slip into the place of a
        // voided one.
        QVERIFY(!await(f.repo->saveCompShot(f.shot(id, 7, 9.0))));
    }

    // With 10.4, 10.6 and 9.1 the row starts at 2 inner tens. Voiding the 10.4 leaves 1 inner ten,
    // 2 shots fired and a decimal total of 19.7.
    void voidingACountedShotRecomputesTheTotals()
    {
        CompetitionFixture f;
        f.competition();
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const qint64 id = f.assignment(f.relay(f.group(QStringLiteral("c1")), 1), ana, 1);
        for (const auto& [number, score] :
            { std::pair { 1, 10.4 }, std::pair { 2, 10.6 }, std::pair { 3, 9.1 } }) {
            QVERIFY(await(f.repo->saveCompShot(f.shot(id, number, score))));
        }
        await(f.repo->recalculateAssignmentScores(id));
        QCOMPARE(assignmentRow(f, id)["innerTens"].get<int>(), 2);
        QVERIFY(await(f.repo->voidShot(id, 1, QStringLiteral("cross fire"), QStringLiteral("RO"))));
        // No recalculation is called between the void and this read, so voidShot has to write the
        // new totals itself.
        const Json totals = assignmentRow(f, id);
        QCOMPARE(totals["innerTens"].get<int>(), 1);
        QCOMPARE(totals["shotsFired"].get<int>(), 2);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the stored sum
        // does not matter.
        QCOMPARE(totals["totalDecimalScore"].get<double>(), 10.6 + 9.1);
        const QList<Json> corrections = await(f.repo->getShotCorrections(id));
        QCOMPARE(corrections.size(), 1);
        QCOMPARE(corrections[0]["correctionType"].get<QString>(), QStringLiteral("void"));
        QCOMPARE(corrections[0]["originalDecimalScore"].get<double>(), 10.4);
        // A void has no replacement score; null keeps it apart from an override to 0.
        QVERIFY(corrections[0]["newDecimalScore"].is_null());
        tarvex::test::LogCapture log;
        // A second void, or one for a shot number that does not exist, answers false and adds no
        // correction, so the history holds one entry for the one real change.
        QVERIFY(!await(f.repo->voidShot(id, 1, QStringLiteral("again"), QStringLiteral("RO"))));
        QVERIFY(log.contains(QStringLiteral("[CompetitionRepo] Shot #1 already voided — skipping")));
        QVERIFY(!await(f.repo->voidShot(id, 9, QStringLiteral("none"), QStringLiteral("RO"))));
        QCOMPARE(await(f.repo->getShotCorrections(id)).size(), 1);
    }

    // An override replaces the score and position of a stored shot, records the values it replaced
    // and updates the totals, but does not bring a voided shot back.
    void overridesRecountInnerTensAndKeepTheVoidMark()
    {
        CompetitionFixture f;
        f.competition();
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const qint64 id = f.assignment(f.relay(f.group(QStringLiteral("c1")), 1), ana, 1);
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 1, 9.8))));
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 2, 8.0))));
        QVERIFY(await(f.repo->overrideShot(
            id, 1, 10, 10.3, 0.5, 0.5, false, QStringLiteral("mis-scored"), QStringLiteral("RO"))));
        // Shot 1 went from 9.8 to 10.3, past the 10.2 mark, and counts although the bool passed is
        // false: the count follows the decimal score.
        QCOMPARE(assignmentRow(f, id)["innerTens"].get<int>(), 1);
        QVERIFY(await(f.repo->overrideShot(
            id, 1, 10, 10.5, 0.2, 0.1, true, QStringLiteral("again"), QStringLiteral("RO"))));
        const QList<Json> corrections = await(f.repo->getShotCorrections(id));
        QCOMPARE(corrections.size(), 2);
        // The second correction starts from 10.3, the value left by the first, not from the 9.8
        // that was shot. The corrections thus form a chain in which each step can be followed.
        QCOMPARE(corrections[1]["originalDecimalScore"].get<double>(), 10.3);
        QCOMPARE(corrections[1]["originalX"].get<double>(), 0.5);
        QVERIFY(await(f.repo->voidShot(id, 2, QStringLiteral("cross fire"), QStringLiteral("RO"))));
        QVERIFY(await(
            f.repo->overrideShot(id, 2, 10, 10.9, 0, 0, true, QStringLiteral("fix"), QStringLiteral("RO"))));
        const QList<CompShot> shots = await(f.repo->getShotsForAssignment(id));
        // The new score 10.9 is stored, but the void mark stays, so only shot 1 is counted as
        // fired.
        QVERIFY(shots[1].isVoided);
        QCOMPARE(shots[1].decimalScore, 10.9);
        QCOMPARE(assignmentRow(f, id)["shotsFired"].get<int>(), 1);
        // Shot 5 was not saved, and an override does not create it.
        QVERIFY(!await(
            f.repo->overrideShot(id, 5, 10, 10, 0, 0, false, QStringLiteral("x"), QStringLiteral("RO"))));
    }

    // Asking for the active relay also repairs the data: when several are active, the one with the
    // latest start stays and the others are closed. A caller must expect this method to write.
    void onlyTheLatestActiveRelayStaysActive()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup group = f.group(QStringLiteral("c1"));
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const CompPlayer ben = f.player(QStringLiteral("c1"), QStringLiteral("Ben"), 2);
        QList<Relay> relays;
        QList<qint64> shooting;
        QList<qint64> finished;
        // Gives relays 1, 2 and 3 the start times 10:00, 11:00 and 12:00. Each gets one shooter
        // still shooting and one already finished, to show that closing a relay treats them
        // differently.
        for (int hour : { 10, 11, 12 }) {
            Relay relay = f.relay(group, hour - 9, RelayStatus::active);
            relay.startedAt = QDateTime(QDate(2026, 3, 1), QTime(hour, 0));
            QVERIFY(await(f.repo->updateRelay(relay)));
            relays.append(relay);
            shooting.append(f.assignment(relay, ana, 1, AssignmentStatus::shooting));
            finished.append(f.assignment(relay, ben, 2, AssignmentStatus::completed));
        }
        tarvex::test::LogCapture log;
        const std::optional<Json> active = await(f.repo->getActiveRelay());
        QVERIFY(active);
        QCOMPARE((*active)["relayId"].get<QString>(), relays[2].id);
        QCOMPARE((*active)["compName"].get<QString>(), QStringLiteral("Spring Open"));
        QVERIFY(log.contains(
            QStringLiteral("[CompetitionRepo] WARNING: 3 active relays found, keeping most recent")));
        const QList<Relay> stored = await(f.repo->getRelaysForGroup(group.id));
        QCOMPARE(stored[0].status, RelayStatus::completed);
        QCOMPARE(stored[1].status, RelayStatus::completed);
        QCOMPARE(stored[2].status, RelayStatus::active);
        for (int i = 0; i < 2; ++i) {
            // In a closed relay, a shooter still shooting becomes dnf with a reason, while a
            // completed result is left alone. Without that second rule the repair would damage
            // finished scores.
            QCOMPARE(assignmentRow(f, shooting[i])["status"].get<QString>(), QStringLiteral("dnf"));
            QCOMPARE(assignmentRow(f, shooting[i])["endReason"].get<QString>(),
                QStringLiteral("relay_interrupted"));
            QCOMPARE(assignmentRow(f, finished[i])["status"].get<QString>(), QStringLiteral("completed"));
        }
        QCOMPARE(assignmentRow(f, shooting[2])["status"].get<QString>(), QStringLiteral("shooting"));
    }

    // The number of relays is the player count divided by the lanes, rounded up: 25 players on 10
    // lanes need 3. The last relay also gets 10 targets although only 5 players remain for it.
    void relaysAreBuiltForThePlayersAndLanes()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup group = f.group(QStringLiteral("c1"));
        const QList<Relay> relays = await(f.repo->createRelaysForGroup(25, group.id, 10));
        QCOMPARE(relays.size(), 3);
        const QList<Relay> stored = await(f.repo->getRelaysForGroup(group.id));
        QCOMPARE(stored.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored[i].relayNumber, i + 1);
            QCOMPARE(stored[i].targetCount, 10);
        }
        // With no players the call makes nothing and leaves the 3 existing relays in place; it
        // does not clear the group.
        QCOMPARE(await(f.repo->createRelaysForGroup(0, group.id, 10)).size(), 0);
        QCOMPARE(f.count(QStringLiteral("relays")), 3);
    }

    // A rebuild replaces the relays of a group, so it is refused when one is locked or has
    // results. Both cases throw the same exception type and differ in the message.
    void rebuildsRefuseLockedRelaysAndRelaysWithResults()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup locked = f.group(QStringLiteral("c1"));
        f.relay(locked, 1, RelayStatus::pending, true);
        QVERIFY_THROWS_EXCEPTION(
            RelaysLockedException, await(f.repo->createRelaysForGroup(25, locked.id, 10)));
        QCOMPARE(f.count(QStringLiteral("relays")), 1);

        const RelayGroup scored = f.group(QStringLiteral("c1"));
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const qint64 id = f.assignment(f.relay(scored, 1, RelayStatus::completed), ana, 1);
        // This relay is active but holds no shot, and the message below names it all the same. A
        // saved shot is not needed to block the rebuild.
        f.assignment(f.relay(scored, 2, RelayStatus::active), ana, 2);
        QVERIFY(await(f.repo->saveCompShot(f.shot(id, 1, 10.0))));
        try {
            await(f.repo->createRelaysForGroup(25, scored.id, 10));
            QFAIL("the rebuild went through");
        } catch (const RelaysLockedException& e) {
            QCOMPARE(e.message(),
                QStringLiteral(
                    "Relay 1, Relay 2 already have results. Delete them from the relay list first."));
        }
        QCOMPARE(f.count(QStringLiteral("comp_shots")), 1);
        // One relay in the locked group and two in the scored one: neither refused call removed or
        // added a relay.
        QCOMPARE(f.count(QStringLiteral("relays")), 3);
    }

    // When the old relays cannot be removed, no new ones are made beside them: the group would hold
    // each relay number twice.
    void aRebuildWhoseRemovalFailsMakesNoRelays()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup group = f.group(QStringLiteral("c1"));
        f.relay(group, 1);
        f.relay(group, 2);
        // The trigger makes SQLite abort each delete on relays, which stands for a failing disk
        // while inserts would still work.
        f.db->execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON relays BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        QCOMPARE(await(f.repo->createRelaysForGroup(25, group.id, 10)).size(), 0);
        QCOMPARE(f.count(QStringLiteral("relays")), 2);
        // Going on after the failed delete would add relays 1 to 3 beside 1 and 2, which makes 5
        // rows with 3 distinct numbers.
        QCOMPARE(
            f.db->queryValue(QStringLiteral("SELECT COUNT(DISTINCT relayNumber) FROM relays")).get<qint64>(),
            2);
    }

    // Each assignment is passed with the lane it holds now, and the two end up exchanged: Ana goes
    // from 3 to 7 and Ben from 7 to 3. Two plain updates in a row would put both on one lane in
    // between.
    void swappedLanesNeverShareARelayLane()
    {
        CompetitionFixture f;
        f.competition();
        const CompPlayer ana = f.player(QStringLiteral("c1"), QStringLiteral("Ana"), 1);
        const CompPlayer ben = f.player(QStringLiteral("c1"), QStringLiteral("Ben"), 2);
        const Relay relay = f.relay(f.group(QStringLiteral("c1")), 1);
        const qint64 a = f.assignment(relay, ana, 3);
        const qint64 b = f.assignment(relay, ben, 7);
        QVERIFY(await(f.repo->swapAssignmentLanes(a, 3, b, 7)));
        QCOMPARE(assignmentRow(f, a)["laneNumber"].get<int>(), 7);
        QCOMPARE(assignmentRow(f, b)["laneNumber"].get<int>(), 3);
    }

    // An empty group starts at 1. With relays 1, 2 and 7 the next is 8; counting the rows would
    // give 4 and filling the gap would give 3.
    void nextRelayFollowsTheHighestNumber()
    {
        CompetitionFixture f;
        f.competition();
        const RelayGroup group = f.group(QStringLiteral("c1"));
        QCOMPARE(await(f.repo->createNextRelay(group.id, 10)).relayNumber, 1);
        f.relay(group, 2);
        f.relay(group, 7);
        QCOMPARE(await(f.repo->createNextRelay(group.id, 10)).relayNumber, 8);
    }

    // The insert itself has to announce the change: the signal is counted before the list is asked
    // for. The synchronous competitions() then answers the published list without a task to wait
    // for.
    void competitionsListIsPublished()
    {
        CompetitionFixture f;
        QSignalSpy changed(f.repo.get(), &CompetitionRepository::competitionsChanged);
        QVERIFY(await(
            f.repo->insertCompetition(newCompetition(QStringLiteral("Open"), QDateTime::currentDateTime()))));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(await(f.repo->getCompetitions()).size(), 1);
        QCOMPARE(f.repo->competitions().size(), 1);
    }

    // Two players and two events give 4 possible entries; one exists, so 3 are to be made. The
    // count must match what smartAutoRegister then creates, and it falls to 0 once they are
    // stored.
    void countingTheAutomaticRegistrationsWritesNothing()
    {
        CompetitionFixture f;
        const Competition c = f.competition();
        const CompEvent rifle = f.event(c.id, EventType::airRifle10m);
        f.event(c.id, EventType::airPistol10m);
        const CompPlayer arun = f.player(c.id, QStringLiteral("Arun"), 1);
        f.player(c.id, QStringLiteral("Bala"), 2);
        f.registration(rifle, arun);
        // Arun's rifle entry is counted once, as it stands already.
        QCOMPARE(await(f.repo->countSmartAutoRegistrations(c.id)), 3);
        QCOMPARE(f.count(QStringLiteral("comp_registrations")), 1);
        QCOMPARE(await(f.repo->smartAutoRegister(c.id)), 3);
        QCOMPARE(f.count(QStringLiteral("comp_registrations")), 4);
        QCOMPARE(await(f.repo->countSmartAutoRegistrations(c.id)), 0);
    }

    // One player has every field set below and one is left as newCompPlayer makes it, so both
    // filled and unset columns are compared. The third asks for bib 7, which Holder already has.
    void insertedPlayersAreStoredAsTheirRowMapsAndTakenBibsRefused()
    {
        CompetitionFixture f;
        const Competition c = f.competition();
        f.player(c.id, QStringLiteral("Holder"), 7);
        CompPlayer full = newCompPlayer(c.id, QStringLiteral("Full"));
        full.dob = QDateTime(QDate(1998, 5, 15), QTime(0, 0));
        full.isMale = false;
        full.club = QStringLiteral("Club");
        full.district = QStringLiteral("District");
        full.state = QStringLiteral("State");
        full.country = QStringLiteral("IND");
        full.bibNumber = 3;
        full.isPara = true;
        full.isDeaf = true;
        full.nraiId = QStringLiteral("NR1");
        full.mobile = QStringLiteral("+91 1");
        full.email = QStringLiteral("full@example.org");
        full.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 1, 5));
        CompPlayer bare = newCompPlayer(c.id, QStringLiteral("Bare"));
        CompPlayer taken = newCompPlayer(c.id, QStringLiteral("Taken"));
        taken.bibNumber = 7;
        // The answers follow the order of the input, and a refused player does not undo those
        // stored with it.
        QCOMPARE(await(f.repo->insertCompPlayers({ full, bare, taken })), (QList<bool> { true, true, false }));
        for (const CompPlayer& p : { full, bare }) {
            Json expected = compPlayerToMap(p);
            // Reads just the columns the map has, in the order of its keys, so both texts list the
            // same fields. Comparing text is also strict about types: 1, 1.0 and true print
            // differently.
            const Json row = f.db->query(QStringLiteral("comp_players"), QStringLiteral("id = ?"), { p.id },
                                     {}, -1, [&] {
                                         QStringList columns;
                                         for (const auto& [key, value] : expected.items()) {
                                             columns.append(QString::fromStdString(key));
                                         }
                                         return columns;
                                     }())
                                 .value(0);
            QCOMPARE(QString::fromStdString(row.dump()), QString::fromStdString(expected.dump()));
        }
        QCOMPARE(await(f.repo->bulkInsertCompPlayers({ taken })), 0);
        QCOMPARE(f.count(QStringLiteral("comp_players")), 3);
        // A failed write stores none and answers none.
        f.db->execute(QStringLiteral("PRAGMA query_only = ON"));
        QVERIFY(await(f.repo->insertCompPlayers({ newCompPlayer(c.id, QStringLiteral("Late")) })).isEmpty());
        f.db->execute(QStringLiteral("PRAGMA query_only = OFF"));
        QCOMPARE(f.count(QStringLiteral("comp_players")), 3);
    }

    // The answer has one flag per entry, in input order, and true means that this call made the
    // row. Callers can use it to tell new registrations from those that stood before.
    void addedRegistrationsSayWhichAreNew()
    {
        CompetitionFixture f;
        const Competition c = f.competition();
        const CompEvent rifle = f.event(c.id, EventType::airRifle10m);
        const CompEvent pistol = f.event(c.id, EventType::airPistol10m);
        const CompPlayer arun = f.player(c.id, QStringLiteral("Arun"), 1);
        const CompPlayer bala = f.player(c.id, QStringLiteral("Bala"), 2);
        f.registration(rifle, arun);
        const QDateTime at(QDate(2026, 3, 1), QTime(10, 0));
        const auto entry = [&](const CompEvent& e, const QString& playerId) {
            return CompRegistration { std::nullopt, c.id, e.id, playerId, at };
        };
        const QList<bool> made = await(f.repo->addRegistrations({ entry(rifle, arun.id), entry(pistol, arun.id),
            entry(rifle, bala.id), entry(rifle, bala.id), entry(rifle, QStringLiteral("nobody")) }));
        // Arun stood in the rifle event, Bala's second entry repeats the first, and no player
        // "nobody" exists: the rows after a refused one are still made.
        QCOMPARE(made, (QList<bool> { false, true, true, false, false }));
        // The stored rows are Arun in rifle and pistol and Bala in rifle; the first was there
        // before the call, so the two true flags account for the rest.
        QCOMPARE(f.count(QStringLiteral("comp_registrations")), 3);
        const QList<CompRegistration> pistolEntries = await(f.repo->getRegistrationsForEvent(pistol.id));
        QCOMPARE(pistolEntries.size(), 1);
        QCOMPARE(pistolEntries.first().playerId, arun.id);
        // The time given by the caller is stored; the insert does not put its own in place of it.
        QCOMPARE(pistolEntries.first().registeredAt, at);
    }

    // A write that fails answers false and throws nothing, so a caller has to look at the result.
    // The second call asks for a different event type, so only the refused write can explain the
    // false.
    void selectedEventsReportWhetherTheyWereStored()
    {
        CompetitionFixture f;
        const Competition c = f.competition();
        const QList<std::pair<EventType, Gender>> pairs { { EventType::airRifle10m, Gender::men } };
        QVERIFY(await(f.repo->createSelectedEvents(c, pairs)));
        QCOMPARE(f.count(QStringLiteral("comp_events")), 1);
        f.db->execute(QStringLiteral("PRAGMA query_only = ON"));
        QVERIFY(!await(f.repo->createSelectedEvents(c, { { EventType::airPistol10m, Gender::men } })));
        f.db->execute(QStringLiteral("PRAGMA query_only = OFF"));
        QCOMPARE(f.count(QStringLiteral("comp_events")), 1);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, below the full class definition.
TARVEX_TEST_GUILESS_MAIN(tst_CompetitionRepository)
#include "tst_competition_repository.moc"
