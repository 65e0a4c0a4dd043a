/*
 * Checks how shooters get onto a relay, by way of the relay editor, the next-relay model and the
 * repository calls that move or replace assignments. The editor and the model are loaded first, as
 * they work on what was read from the database, and are then changed and saved or filled. Results
 * are read back with SQL, so the tests see the stored rows and not just the state in memory.
 * Recurring rules are that a lane holds one shooter, that a shooter has one place within a group,
 * and that a failed save leaves no trace.
 */
#include "range/scheduling/next_relay.h"
#include "range/scheduling/relay_editor.h"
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

// The player id is made from the target number, so two entries on target 3 are both player p3.
QList<RelayEditorEntry> entriesOn(const QList<int>& targets)
{
    QList<RelayEditorEntry> entries;
    for (const int target : targets) {
        RelayEditorEntry entry;
        entry.targetNumber = target;
        entry.shooter.player.id = QStringLiteral("p%1").arg(target);
        entries.append(entry);
    }
    return entries;
}

// Wraps a player who has no place on a relay; a test that needs one on a relay sets relayId and
// relayNumber afterwards.
MovableShooter movableOf(const CompPlayer& player)
{
    return MovableShooter { player, std::nullopt, std::nullopt, std::nullopt };
}

} // namespace

class tst_RelayEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The next number is one above the highest in use, whatever the order or the gaps: 1, 2, 5
    // gives 6 and 3, 3, 1 gives 4. An empty message means that the entries are valid.
    void proposesAndValidatesTargets_data()
    {
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("invalid");
        QTest::newRow("empty") << QList<int>() << 1 << "Add at least one shooter.";
        QTest::newRow("gaps are not filled") << QList<int> { 1, 2, 5 } << 6 << "";
        QTest::newRow("shared target")
            << QList<int> { 3, 3, 1 } << 4 << "Two shooters share a target number \u2014 fix the duplicates.";
    }

    void proposesAndValidatesTargets()
    {
        QFETCH(QList<int>, targets);
        QFETCH(int, next);
        QFETCH(QString, invalid);
        QCOMPARE(nextTargetNumber(entriesOn(targets)), next);
        QCOMPARE(validateRelayEntries(entriesOn(targets)), invalid);
    }

    // A new relay is numbered one above the group's highest, counting completed ones: relay 4
    // exists, so this becomes 5. Its target count is the highest lane used, 7, and not the number
    // of entries, 3.
    void savesANewRelayAboveTheGroupsHighest()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        f.relay(g, 4, RelayStatus::completed);
        const QList<CompPlayer> rifles = f.shooters(2);
        const QList<CompPlayer> pistols = f.shooters(1, EventType::airPistol10m);
        RelayEditor editor(*f.repo, f.comp, g, std::nullopt);
        await(editor.loadRelayEditorData());
        // The picker offers the pistol shooter along with the two rifle shooters, although the
        // others are in a different event.
        QCOMPARE(editor.pickerInputs().shooters.size(), 3);
        QVERIFY(editor.addEntry(movableOf(rifles[0]), EventType::airRifle10m, 7).isEmpty());
        QVERIFY(editor.addEntry(movableOf(pistols[0]), EventType::airPistol10m, 2).isEmpty());
        // addEntry returns an empty text on success and otherwise the reason. The refused shooter
        // is not added and can be tried again on another lane.
        QCOMPARE(editor.addEntry(movableOf(rifles[1]), EventType::airRifle10m, 7),
            QStringLiteral("Lane 7 is already used."));
        QVERIFY(editor.addEntry(movableOf(rifles[1]), EventType::airRifle10m, 4).isEmpty());
        // Entries are kept in order of target: 2, 4, 7. Index 0 is therefore the pistol shooter,
        // added second, whose lane stays 2 when the change is refused.
        QCOMPARE(editor.changeTargetNumber(0, 4), QStringLiteral("Lane 4 is already used."));
        QCOMPARE(editor.entries()[0].targetNumber, 2);
        QCOMPARE(await(editor.saveRelay()), QString());
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT relayNumber, targetCount, status FROM relays WHERE id <> (SELECT id "
                     "FROM relays WHERE relayNumber = 4)")),
            QStringLiteral("5|7|pending"));
        // Bibs follow the order in which the shooters were made: 1 and 2 for the rifles, 3 for the
        // pistol. Each row keeps the event type given to addEntry.
        QCOMPARE(f.read(QStringLiteral("SELECT pa.laneNumber, pa.eventType, pa.bibNumber, pa.status FROM "
                                       "player_assignments pa JOIN relays r ON r.id = pa.relayId WHERE "
                                       "r.relayNumber = 5 ORDER BY pa.laneNumber")),
            QStringLiteral("2|airPistol10m|3|assigned\n4|airRifle10m|2|assigned\n7|airRifle10m|1|assigned"));
    }

    void aFailedInsertUndoesTheWholeSave_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new relay") << false;
        QTest::newRow("edited relay") << true;
    }

    // A save has to happen completely or not at all, both when it creates the relay and when it
    // rewrites the seats of an existing one.
    void aFailedInsertUndoesTheWholeSave()
    {
        QFETCH(bool, existing);
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const QList<CompPlayer> rifles = f.shooters(3);
        std::optional<Relay> relay;
        if (existing) {
            relay = f.relay(g, 1);
            f.assignment(*relay, rifles[0], 1, AssignmentStatus::assigned);
            f.assignment(*relay, rifles[1], 2, AssignmentStatus::assigned);
        }
        RelayEditor editor(*f.repo, f.comp, g, relay);
        await(editor.loadRelayEditorData());
        QCOMPARE(editor.entries().size(), existing ? 2 : 0);
        QVERIFY(editor.addEntry(movableOf(rifles[2]), EventType::airRifle10m, 9).isEmpty());
        // Taken before the save, so it is the state the rollback has to restore: no rows for a new
        // relay, lanes 1 and 2 for an edited one.
        const QString before
            = f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments ORDER BY id"));
        // The trigger makes the database itself refuse lane 9, so the failure comes in the middle
        // of the save, after the editor's own checks have passed.
        f.db->execute(
            QStringLiteral("CREATE TRIGGER refuse_lane_nine BEFORE INSERT ON player_assignments WHEN "
                           "NEW.laneNumber = 9 BEGIN SELECT RAISE(ABORT, 'lane nine refused'); END"));
        const QString message = await(editor.saveRelay());
        QVERIFY2(message.startsWith(QStringLiteral("Save failed: "))
                && message.contains(QStringLiteral("lane nine")),
            qPrintable(message));
        QVERIFY(!editor.isSaving());
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments ORDER BY id")), before);
        // For a new relay, the row in relays must be gone too, not only its assignments.
        QCOMPARE(f.count(QStringLiteral("relays")), existing ? 1 : 0);
        // The editor keeps its entries, including the one on lane 9, so the user can correct them
        // and save again.
        QCOMPARE(editor.entries().size(), existing ? 3 : 1);
    }

    void anEditedRelayKeepsNumberAndTargetCount()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const QList<CompPlayer> rifles = f.shooters(2);
        Relay relay = f.relay(g, 3);
        // The count is changed in the database and in the local copy, because the editor is given
        // the copy.
        f.db->update(
            QStringLiteral("relays"), Json { { "targetCount", 10 } }, QStringLiteral("id = ?"), { relay.id });
        relay.targetCount = 10;
        const qint64 old = f.assignment(relay, rifles[0], 5, AssignmentStatus::assigned);
        // Clears the event type to show that loading fills it in: the entry comes up as
        // airRifle10m.
        f.db->update(QStringLiteral("player_assignments"), Json { { "eventType", nullptr } },
            QStringLiteral("id = ?"), { old });
        RelayEditor editor(*f.repo, f.comp, g, relay);
        await(editor.loadRelayEditorData());
        QCOMPARE(editor.entries().size(), 1);
        QCOMPARE(editor.entries()[0].eventType, EventType::airRifle10m);
        editor.removeEntry(0);
        // A relay cannot be saved empty; the refusal is returned as text and the editor can still
        // be used afterwards.
        QCOMPARE(await(editor.saveRelay()), QStringLiteral("Add at least one shooter."));
        // Lane 12 is above the relay's 10 targets and is accepted. Editing does not raise the
        // count, unlike a new relay, which takes its highest lane.
        QVERIFY(editor.addEntry(movableOf(rifles[1]), EventType::airRifle10m, 12).isEmpty());
        QCOMPARE(await(editor.saveRelay()), QString());
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayNumber, targetCount FROM relays")), QStringLiteral("3|10"));
        // Only the new shooter is left, so saving removes the seats of entries that were taken
        // out.
        QCOMPARE(f.read(QStringLiteral("SELECT playerId, laneNumber FROM player_assignments")),
            QStringLiteral("%1|12").arg(rifles[1].id));
    }

    void moveIntoOneLaneSucceedsOnce()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay next = f.relay(g, 2);
        const QList<CompPlayer> rifles = f.shooters(2);
        // Both moves are made before either is awaited and aim at lane 6 of the same relay. The
        // first gets the lane; the second reports false and must not leave a second row or push
        // the first shooter out.
        auto first = f.repo->moveAssignmentToRelay(1, f.comp.id, std::nullopt, rifles[0].id, 6, next.id);
        auto second = f.repo->moveAssignmentToRelay(2, f.comp.id, std::nullopt, rifles[1].id, 6, next.id);
        const bool a = await(std::move(first));
        const bool b = await(std::move(second));
        QCOMPARE(a, true);
        QCOMPARE(b, false);
        // No event type was passed, and the stored row has airRifle10m.
        QCOMPARE(f.read(QStringLiteral("SELECT playerId, eventType, status FROM player_assignments")),
            QStringLiteral("%1|airRifle10m|assigned").arg(rifles[0].id));
    }

    // The shooter holds lane 3 on a pistol relay and lane 4 on rifle relay 6. Moving to rifle
    // relay 2 gives up the place on relay 6, as one group allows one place, but leaves the pistol
    // place alone.
    void moveTakesThePlaceOnlyWithinTheGroup()
    {
        SchedulingFixture f;
        const RelayGroup rifles = f.group(f.comp.id);
        const RelayGroup pistols = f.group(f.comp.id, QStringLiteral("airPistol10m"));
        const Relay pistolRelay = f.relay(pistols, 1);
        const Relay laterRifle = f.relay(rifles, 6);
        const Relay nextRifle = f.relay(rifles, 2);
        const CompPlayer p = f.shooters(1).first();
        f.assignment(pistolRelay, p, 3, AssignmentStatus::assigned);
        f.assignment(laterRifle, p, 4, AssignmentStatus::assigned);
        QVERIFY(await(f.repo->moveAssignmentToRelay(
            std::nullopt, f.comp.id, EventType::airRifle10m, p.id, 1, nextRifle.id)));
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT r.relayNumber, rg.eventType, pa.laneNumber FROM player_assignments pa "
                     "JOIN relays r ON r.id = pa.relayId JOIN relay_groups rg ON rg.id = "
                     "r.relayGroupId ORDER BY rg.eventType, r.relayNumber")),
            QStringLiteral("1|airPistol10m|3\n2|airRifle10m|1"));
    }

    // Lanes 2 and 5 are taken. The three shooters without a place go to the free lanes 1, 3 and 4
    // in order, and only then is the one on relay 6 brought forward, to lane 6. That makes four
    // seated.
    void autoFillTakesUnplacedShootersFirst()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay next = f.relay(g, 2);
        const Relay six = f.relay(g, 6);
        const QList<CompPlayer> rifles = f.shooters(6);
        f.assignment(next, rifles[0], 2, AssignmentStatus::assigned);
        f.assignment(next, rifles[1], 5, AssignmentStatus::assigned);
        f.assignment(six, rifles[5], 1, AssignmentStatus::assigned);
        NextRelay model(*f.repo, g.id, QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        await(model.loadNextRelay());
        QCOMPARE(await(model.autoFill()), 4);
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT laneNumber, playerId FROM player_assignments WHERE relayId = '%1' ORDER "
                     "BY laneNumber")
                            .arg(next.id)),
            QStringLiteral("1|%1\n2|%2\n3|%3\n4|%4\n5|%5\n6|%6")
                .arg(rifles[2].id, rifles[0].id, rifles[3].id, rifles[4].id, rifles[1].id, rifles[5].id));
        // The shooter was moved and not copied, so nobody is left on relay 6.
        QCOMPARE(
            f.read(
                QStringLiteral("SELECT COUNT(*) FROM player_assignments WHERE relayId = '%1'").arg(six.id)),
            QStringLiteral("0"));
        // Lanes 7 to 10 are still free, but no shooter is left to bring in, so a second run
        // changes nothing.
        QCOMPARE(await(model.autoFill()), 0);
    }

    void theNextRelayShowsActiveAndAssignedLanes()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        // The relays are stored in the order 4, 2, 3, so the next relay has to be found by its
        // number and not by being first.
        f.relay(g, 4);
        const Relay two = f.relay(g, 2);
        const Relay three = f.relay(g, 3);
        const QList<CompPlayer> rifles = f.shooters(2);
        f.assignment(two, rifles[0], 5, AssignmentStatus::assigned);
        f.assignment(three, rifles[1], 1, AssignmentStatus::assigned);
        NextRelay model(*f.repo, g.id, QList<int> { 1, 2, 3 });
        await(model.loadNextRelay());
        QCOMPARE(model.nextRelay()->relayNumber, 2);
        // Lane 5 is not among the lanes given to the model but has a shooter, so it is shown as
        // well; otherwise that shooter would be out of sight.
        QCOMPARE(model.shownLanes(), (QList<int> { 1, 2, 3, 5 }));
        MovableShooter fromThree = movableOf(rifles[1]);
        fromThree.relayId = three.id;
        fromThree.relayNumber = 3;
        QCOMPARE(model.moveQuestion(fromThree, 6),
            QStringLiteral("Move %1 (BIB 2) from Relay 3 -> Relay 2, lane 6?").arg(rifles[1].name));
        // Without a bib number the whole bracket is left out, not shown empty.
        fromThree.player.bibNumber.reset();
        QCOMPARE(model.moveQuestion(fromThree, 6),
            QStringLiteral("Move %1 from Relay 3 -> Relay 2, lane 6?").arg(rifles[1].name));
        // A shooter already on the next relay needs no question. The relay id decides this, as
        // relayNumber still says 3.
        fromThree.relayId = two.id;
        QVERIFY(!model.moveQuestion(fromThree, 6));
    }

    // Neither an active nor a completed relay counts as the next one, so there is none at first.
    // The new one is still numbered above both, 7 + 1 = 8, and has 4 targets for the 4 lanes
    // given.
    void createsTheNextRelayWithAsManyTargetsAsLanes()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        f.relay(g, 1, RelayStatus::active);
        f.relay(g, 7, RelayStatus::completed);
        NextRelay model(*f.repo, g.id, QList<int> { 1, 2, 3, 4 });
        await(model.loadNextRelay());
        QVERIFY(!model.nextRelay());
        await(model.createNextRelay());
        QVERIFY(!model.isCreating());
        // The model holds the new relay straight after creating it, without another loadNextRelay.
        QCOMPARE(model.nextRelay()->relayNumber, 8);
        QCOMPARE(model.nextRelay()->targetCount, 4);
    }

    // Replacing lanes clears only those that were offered. Of lanes 1 to 10, lane 4 is not in the
    // new list and is emptied, while lane 12 was not offered and keeps its shooter.
    void laneAssignmentKeepsLanesNotOffered()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay r = f.relay(g, 3);
        const QList<CompPlayer> rifles = f.shooters(3);
        f.assignment(r, rifles[0], 12, AssignmentStatus::assigned);
        f.assignment(r, rifles[1], 4, AssignmentStatus::assigned);
        // Only player and lane are set; the relay is passed separately, and the event type is
        // filled in when the row is stored.
        Assignment onTwo;
        onTwo.playerId = rifles[2].id;
        onTwo.laneNumber = 2;
        QList<int> offered;
        for (int lane = 1; lane <= 10; ++lane) {
            offered.append(lane);
        }
        QVERIFY(await(f.repo->replaceRelayLanes(r.id, offered, QList<Assignment> { onTwo })));
        // The row on lane 12 ends without an event type because it was left as it was, while the
        // one written on lane 2 has airRifle10m.
        QCOMPARE(
            f.read(QStringLiteral("SELECT laneNumber, playerId, eventType FROM player_assignments ORDER BY "
                                  "laneNumber")),
            QStringLiteral("2|%1|airRifle10m\n12|%2|").arg(rifles[2].id, rifles[0].id));
    }
};

TARVEX_TEST_MAIN(tst_RelayEditing)
#include "tst_relay_editing.moc"
