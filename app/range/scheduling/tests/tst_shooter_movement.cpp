/*
 * Exercises the movement service against the fixture's database: finding a shooter by bib, marking
 * a status, swapping lanes, moving between relays and listing free lanes. The tests that change
 * something seed relays and assignments, pass the service an assignment read back from its table,
 * and compare the stored rows with expected text. They rest on one pairing: a change that succeeds
 * updates the assignment and adds one row to shooter_movements, while a refused one leaves the
 * shooter in place and adds none.
 */
#include "range/scheduling/shooter_movement_service.h"
#include "scheduling_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::Json;

namespace
{

// The base fixture is built first and destroyed last, so the repository handed to the service is
// there for the service's whole life.
struct MovementFixture : SchedulingFixture {
    MovementFixture()
        : service(*repo)
    {
        // The member named group hides the base function of the same name, hence the qualified
        // call.
        group = SchedulingFixture::group(comp.id);
    }

    // Reads the row afresh on each call, so a second change starts from what the first one stored.
    // The row must exist, because first() is called without a check.
    Assignment stored(qint64 id)
    {
        return assignmentFromMap(
            db->query(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { id }).first());
    }

    // Seats a shooter with scores and shots that are not zero, so a status change that wiped them
    // would show. A bib left out is stored as null.
    qint64 placed(const Relay& r, const CompPlayer& p, int lane, std::optional<int> bib = std::nullopt)
    {
        const qint64 id = assignment(r, p, lane, AssignmentStatus::assigned, 12.0, 12.5);
        db->update(QStringLiteral("player_assignments"),
            Json { { "bibNumber", bib ? Json(*bib) : Json() }, { "innerTens", 3 }, { "shotsFired", 2 } },
            QStringLiteral("id = ?"), { id });
        return id;
    }

    ShooterMovementService service;
    RelayGroup group;
};

} // namespace

class tst_ShooterMovement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A pending relay is preferred, the lowest number first, then an active one, and failing both
    // the row added last. In the first case relay 2 is neither the first row, nor the last, nor
    // the lowest number overall, so only the pending rule can choose it.
    void findsTheAssignmentInTheDecidedOrder_data()
    {
        QTest::addColumn<QStringList>("relays");
        QTest::addColumn<int>("expectedRelay");
        // Each relay as "<number>:<status>", rows inserted in that order.
        QTest::newRow("lowest pending wins over an earlier row")
            << QStringList { "5:pending", "2:pending", "1:completed" } << 2;
        QTest::newRow("active when nothing is pending")
            << QStringList { "1:completed", "3:active", "4:completed" } << 3;
        // Both relays are completed, so the later row wins, which is relay 1.
        QTest::newRow("newest row otherwise") << QStringList { "2:completed", "1:completed" } << 1;
    }

    void findsTheAssignmentInTheDecidedOrder()
    {
        QFETCH(QStringList, relays);
        QFETCH(int, expectedRelay);
        MovementFixture f;
        const CompPlayer p = f.player(f.comp.id, QStringLiteral("Asha"), 117);
        int lane = 1;
        for (const QString& numberAndStatus : relays) {
            const int number = numberAndStatus.section(QLatin1Char(':'), 0, 0).toInt();
            // Text other than pending or active falls through to completed below.
            const QString status = numberAndStatus.section(QLatin1Char(':'), 1);
            const Relay r = f.relay(f.group, number,
                status == QLatin1String("pending")      ? RelayStatus::pending
                    : status == QLatin1String("active") ? RelayStatus::active
                                                        : RelayStatus::completed);
            f.placed(r, p, lane++);
        }
        const std::optional<FoundShooter> found = await(f.service.findShooterByBib(117, f.comp.id));
        // QVERIFY leaves the test when it fails, so the optional is not dereferenced while empty.
        QVERIFY(found);
        QCOMPARE(found->player.id, p.id);
        QVERIFY(found->relay);
        QCOMPARE(found->relay->relayNumber, expectedRelay);
        QCOMPARE(found->assignment->relayId, found->relay->id);
        // Nobody wears bib 12, and the answer has to be an empty optional, not a shooter without a
        // relay.
        QVERIFY(!await(f.service.findShooterByBib(12, f.comp.id)));
    }

    // A withdrawal has no status of its own: it is stored as dns, and only the prefix in endReason
    // and the audit action tell it apart. With an empty reason the prefix stays, trailing space
    // included, while a plain dns stores an empty text.
    void marksStatusWithTheStoredReason_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("endReason");
        QTest::addColumn<QString>("auditAction");
        QTest::newRow("dns, empty reason") << int(ShooterMovementAction::dns) << QString() << "dns"
                                           << ""
                                           << "dns";
        QTest::newRow("withdraw, empty reason") << int(ShooterMovementAction::withdraw) << QString() << "dns"
                                                << "Withdrawn \u2014 "
                                                << "withdraw";
        QTest::newRow("withdraw with reason") << int(ShooterMovementAction::withdraw) << "injury"
                                              << "dns"
                                              << "Withdrawn \u2014 injury"
                                              << "withdraw";
        QTest::newRow("dnf") << int(ShooterMovementAction::dnf) << "rifle broke"
                             << "dnf"
                             << "rifle broke"
                             << "dnf";
    }

    void marksStatusWithTheStoredReason()
    {
        QFETCH(int, action);
        QFETCH(QString, reason);
        QFETCH(QString, status);
        QFETCH(QString, endReason);
        QFETCH(QString, auditAction);
        MovementFixture f;
        const CompPlayer p = f.player(f.comp.id, QStringLiteral("Asha"), 117);
        const Relay r = f.relay(f.group, 3, RelayStatus::active);
        const qint64 id = f.placed(r, p, 7, 117);
        const MovementResult result = await(f.service.markStatus(
            static_cast<ShooterMovementAction>(action), f.stored(id), f.comp.id, reason));
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(result.message.isEmpty());
        // Scores, shots and lane must come through a status change untouched. The first row of
        // data expects dns||12.0|3|2|7.
        QCOMPARE(
            f.read(QStringLiteral("SELECT status, endReason, totalScore, innerTens, shotsFired, laneNumber "
                                  "FROM player_assignments")),
            QStringLiteral("%1|%2|12.0|3|2|7").arg(status, endReason));
        // A status change has no destination, so both target columns are null and read as 1. The
        // reason column holds the text stored on the assignment, prefix included, not the raw
        // reason passed in.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT bibNumber, action, fromRelayId, fromLane, toRelayId IS NULL, toLane "
                     "IS NULL, reason, performedBy FROM shooter_movements")),
            QStringLiteral("117|%1|%2|7|1|1|%3|operator").arg(auditAction, r.id, endReason));
    }

    // swapLane is a valid movement but not a status, so markStatus has to turn it down before
    // anything is written to the audit table.
    void refusesAnActionThatIsNoStatus()
    {
        MovementFixture f;
        const CompPlayer p = f.player(f.comp.id, QStringLiteral("Asha"), 117);
        const qint64 id = f.placed(f.relay(f.group, 1), p, 1);
        const MovementResult result
            = await(f.service.markStatus(ShooterMovementAction::swapLane, f.stored(id), f.comp.id, {}));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("Invalid action for markStatus"));
        QCOMPARE(f.count(QStringLiteral("shooter_movements")), 0);
    }

    void refusesSwapsAndMovesWithTheNamedNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("swap onto a taken lane") << "swap-taken"
                                                << "Lane 7 is already occupied on relay 3";
        QTest::newRow("swap on an active relay")
            << "swap-active"
            << "Cannot swap lane \u2014 relay 3 is already active. Use live-fire lane transfer instead.";
        QTest::newRow("move into a completed relay")
            << "move-completed"
            << "Cannot move \u2014 destination relay 4 is already completed";
        QTest::newRow("move onto a taken lane") << "move-taken"
                                                << "Lane 2 on relay 4 is already occupied";
        QTest::newRow("move from an active relay")
            << "move-from-active"
            << "Cannot move \u2014 source relay 3 is already active. Use lane transfer instead.";
    }

    // Asha sits on lane 1 of relay 3, and Ben holds lane 7 there and lane 2 of relay 4 in every
    // case. The target lane is therefore taken even when a relay is active or completed, and the
    // expected messages then name the relay's state: that check has to come before the one for a
    // free lane.
    void refusesSwapsAndMovesWithTheNamedNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        MovementFixture f;
        const bool sourceActive
            = kind == QLatin1String("swap-active") || kind == QLatin1String("move-from-active");
        const Relay three = f.relay(f.group, 3, sourceActive ? RelayStatus::active : RelayStatus::pending);
        const Relay four = f.relay(f.group, 4,
            kind == QLatin1String("move-completed") ? RelayStatus::completed : RelayStatus::pending);
        const CompPlayer asha = f.player(f.comp.id, QStringLiteral("Asha"), 117);
        const CompPlayer ben = f.player(f.comp.id, QStringLiteral("Ben"), 118);
        const qint64 id = f.placed(three, asha, 1);
        f.placed(three, ben, 7);
        f.placed(four, ben, 2);
        MovementResult result;
        if (kind.startsWith(QLatin1String("swap"))) {
            result = await(f.service.swapLane(f.stored(id), f.comp.id, 7, {}));
        } else {
            // The reason comes before the lane and the relay id here, while swapLane takes it
            // last.
            result = await(f.service.moveToRelay(f.stored(id), f.comp.id, {}, 2, four.id));
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        // The row is read again, so this shows what the database holds after the refusal and not
        // the copy passed in.
        QCOMPARE(f.stored(id).laneNumber, 1);
        QCOMPARE(f.stored(id).relayId, three.id);
        QCOMPARE(f.count(QStringLiteral("shooter_movements")), 0);
    }

    void eachChangeWritesOneAuditRow()
    {
        MovementFixture f;
        const Relay three = f.relay(f.group, 3);
        const Relay four = f.relay(f.group, 4);
        const CompPlayer p = f.player(f.comp.id, QStringLiteral("Asha"));
        const qint64 id = f.placed(three, p, 1);
        QVERIFY(await(f.service.swapLane(f.stored(id), f.comp.id, 9, QStringLiteral("light"))).ok);
        // A shooter without a bib is logged with 0. A swap stays within its relay, so the target
        // relay is relay 3 itself.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT bibNumber, action, fromLane, toRelayId, toLane FROM shooter_movements")),
            QStringLiteral("0|swap_lane|1|%1|9").arg(three.id));
        // The assignment has to be read again after the swap; the audit row below expects lane 9
        // as the start, not the lane 1 of the first copy.
        QVERIFY(
            await(f.service.moveToRelay(f.stored(id), f.comp.id, QStringLiteral("sharing"), 5, four.id)).ok);
        QCOMPARE(f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments")),
            QStringLiteral("%1|5").arg(four.id));
        // The swap's row is still in the table, so the newest id picks out the move.
        QCOMPARE(f.read(QStringLiteral("SELECT action, fromRelayId, fromLane, toRelayId, toLane, reason FROM "
                                       "shooter_movements ORDER BY id DESC LIMIT 1")),
            QStringLiteral("move_relay|%1|9|%2|5|sharing").arg(three.id, four.id));
        QCOMPARE(f.count(QStringLiteral("shooter_movements")), 2);
    }

    void aRefusedAuditLeavesTheAssignmentUnchanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("status") << "status"
                                << "Status update failed: ";
        QTest::newRow("swap") << "swap"
                              << "Swap failed: ";
        QTest::newRow("move") << "move"
                              << "Move failed: ";
    }

    // The audit insert is made to fail in order to show that the assignment and its audit row are
    // stored together or not at all.
    void aRefusedAuditLeavesTheAssignmentUnchanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        MovementFixture f;
        const Relay three = f.relay(f.group, 3);
        const Relay four = f.relay(f.group, 4);
        const CompPlayer p = f.player(f.comp.id, QStringLiteral("Asha"), 5);
        const qint64 id = f.placed(three, p, 1, 5);
        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
        // open. An assignment update made earlier would stay unless the service rolls it back.
        f.db->execute(
            QStringLiteral("CREATE TRIGGER refuse_audit BEFORE INSERT ON shooter_movements BEGIN SELECT "
                           "RAISE(ABORT, 'audit refused'); END"));
        MovementResult result;
        if (kind == QLatin1String("status")) {
            result = await(f.service.markStatus(ShooterMovementAction::dns, f.stored(id), f.comp.id, {}));
        } else if (kind == QLatin1String("swap")) {
            result = await(f.service.swapLane(f.stored(id), f.comp.id, 8, {}));
        } else {
            result = await(f.service.moveToRelay(f.stored(id), f.comp.id, {}, 8, four.id));
        }
        QVERIFY(!result.ok);
        // The operator's message has to carry both the kind of change that failed and the
        // database's own text.
        QVERIFY2(
            result.message.startsWith(prefix) && result.message.contains(QStringLiteral("audit refused")),
            qPrintable(result.message));
        // Relay, lane, status and the null endReason are compared together, so one check covers
        // what each of the three changes could have left behind.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT relayId, laneNumber, status, endReason IS NULL FROM player_assignments")),
            QStringLiteral("%1|1|assigned|1").arg(three.id));
    }

    void freeLanesLeaveOutTheTakenOnes()
    {
        MovementFixture f;
        const Relay r = f.relay(f.group, 1);
        for (int lane = 1; lane <= 45; ++lane) {
            // Leaves a gap in the middle and one at the end. The result has to include 45 and stop
            // there, so a range that ends one lane early or late fails.
            if (lane != 4 && lane != 45) {
                f.placed(r, f.player(f.comp.id, QStringLiteral("P%1").arg(lane)), lane);
            }
        }
        QCOMPARE(await(f.service.freeLanes(r.id)), (QList<int> { 4, 45 }));
        f.placed(r, f.player(f.comp.id, QStringLiteral("Last")), 4);
        f.placed(r, f.player(f.comp.id, QStringLiteral("Very last")), 45);
        // A full relay gives an empty list, not an error.
        QVERIFY(await(f.service.freeLanes(r.id)).isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_ShooterMovement)
#include "tst_shooter_movement.moc"
