/*
 * Tests making relay groups from weapon filters, the list of relays with its deletion and locking,
 * and the reading of one list row. Shooters and relays are put into the fixture's database first,
 * then a setup or list object loads them and acts on them. Checks compare the returned notices
 * with the rows left in the tables and with what the publisher was handed. Some tests change the
 * database behind the object's back, to show that locks are judged by the stored state and not by
 * what was loaded.
 */
#include "competition/competition_labels.h"
#include "range/scheduling/relay_list.h"
#include "range/scheduling/relay_setup.h"
#include "scheduling_fixture.h"

#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::Json;
using tarvex::training::EventType;

namespace
{

// Filters and collaborators are in place before the load is awaited, so the caller can ask for
// counts at once. Shooters have to be registered before this call to be seen by the load.
std::unique_ptr<RelaySetup> setupOf(SchedulingFixture& f, const QString& weapon)
{
    auto setup = std::make_unique<RelaySetup>(*f.repo, f.comp);
    // Keeps the players in their given order, so the dealing is repeatable.
    setup->shuffle = [](QList<CompPlayer> players) { return players; };
    setup->publishing = f.publishing();
    RelayFilters filters;
    filters.weapon = weapon;
    setup->setFilters(filters);
    await(setup->loadRelaySetup());
    return setup;
}

// Keeps the order of the notices, which matters where one call reports on two groups. No notices
// give an empty list.
QStringList noticeTexts(const QList<ScheduleNotice>& notices)
{
    QStringList texts;
    for (const ScheduleNotice& notice : notices) {
        texts.append(notice.text);
    }
    return texts;
}

} // namespace

class tst_RelaySetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dealsTheUnassignedShootersOfOneWeapon()
    {
        SchedulingFixture f;
        f.shooters(23);
        // These four do not match the Rifle filter: they are missing from the 23 to be dealt but
        // count in the player total of 27.
        f.shooters(4, EventType::airPistol10m, QStringLiteral("P"));
        auto setup = setupOf(f, QStringLiteral("Rifle"));
        QCOMPARE(setup->unassignedMatching().size(), 23);
        QCOMPARE(setup->plannedRelayCount(), 3);
        // A blank lanes text still plans 3 relays, whereas a typed 0 plans none. Creating with 0
        // gives no notice and must not leave an empty group behind.
        setup->setLanesText(QString());
        QCOMPARE(setup->plannedRelayCount(), 3);
        setup->setLanesText(QStringLiteral("0"));
        QCOMPARE(setup->plannedRelayCount(), 0);
        QVERIFY(await(setup->createRelaysFromFilters()).isEmpty());
        QCOMPARE(f.count("relay_groups"), 0);
        setup->setLanesText(QStringLiteral("10"));

        QCOMPARE(noticeTexts(await(setup->createRelaysFromFilters())),
            QStringList { "Created 3 relays — 23 of 23 players assigned" });
        // Reading with value(0) gives an empty entry if nothing was pushed, so the check fails on
        // the size instead of reading out of range.
        QCOMPARE(f.publisher->pushedRelays.value(0).size(), 3);
        // The highest lane equals the number of players in each relay, which shows that lanes are
        // filled from 1 without gaps: 10, 10 and 3.
        QCOMPARE(f.read("SELECT r.relayNumber, COUNT(*), MAX(pa.laneNumber) FROM relays r JOIN "
                        "player_assignments pa ON "
                        "pa.relayId = r.id GROUP BY r.id ORDER BY r.relayNumber"),
            QStringLiteral("1|10|10\n2|10|10\n3|3|3"));
        QCOMPARE(
            f.read("SELECT filterWeapon, eventType FROM relay_groups"), QStringLiteral("Rifle|airRifle10m"));
        // The totals are current right after creating, with no further load by the test.
        QVERIFY(setup->unassignedMatching().isEmpty());
        QCOMPARE(setup->totalRelays(), 3);
        QCOMPARE(setup->totalAssigned(), 23);
        QCOMPARE(setup->playerTotal(), 27);
    }

    // Rifle is dealt first and takes all five of its shooters. Pistol has five registrations, but
    // two of those shooters are seated already, so it places 3 of 3.
    void bothWeaponsMakeTwoGroupsAndSeatNoShooterTwice()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(5);
        f.shooters(3, EventType::airPistol10m, QStringLiteral("P"));
        // Two rifle shooters also shoot pistol.
        f.registration(f.events.value(EventType::airPistol10m), rifle[0]);
        f.registration(f.events.value(EventType::airPistol10m), rifle[1]);
        auto setup = setupOf(f, QStringLiteral("both"));
        QCOMPARE(noticeTexts(await(setup->createRelaysFromFilters())),
            (QStringList {
                "Rifle: Created 1 relays — 5 of 5 assigned", "Pistol: Created 1 relays — 3 of 3 assigned" }));
        // Sorting by rowid shows the order of insertion, Rifle before Pistol.
        QCOMPARE(
            f.read("SELECT filterWeapon FROM relay_groups ORDER BY rowid"), QStringLiteral("Rifle\nPistol"));
        // Equal totals, 8 and 8, prove that no player was given two lanes.
        QCOMPARE(f.read("SELECT COUNT(*), COUNT(DISTINCT playerId) FROM player_assignments"),
            QStringLiteral("8|8"));
    }

    // One locked relay protects the whole group: relay 1 is not locked, but it must survive as
    // well, and nothing may be reported to the publisher as removed.
    void deletingAGroupWithALockedRelayIsRefused()
    {
        SchedulingFixture f;
        f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        f.relay(g, 1);
        f.relay(g, 2, RelayStatus::completed, true);
        auto setup = setupOf(f, QStringLiteral("Rifle"));
        const ScheduleNotice refused = await(setup->deleteRelayGroup(g));
        QCOMPARE(refused.text,
            QStringLiteral("Relay 2 is locked. Unlock it before deleting. Unlock the relays first."));
        QCOMPARE(refused.tone, ScheduleNotice::Tone::error);
        QCOMPARE(f.count("relays"), 2);
        QVERIFY(f.publisher->removedGroups.isEmpty());

        // Unlocks behind the setup's back. The delete that follows succeeds without a new load, so
        // the lock is judged by the database and not by what was loaded.
        f.db->execute(QStringLiteral("UPDATE relays SET isLocked = 0"));
        QCOMPARE(await(setup->deleteRelayGroup(g)).text,
            QStringLiteral("Deleted \"%1\"").arg(relayGroupDisplayName(g)));
        QCOMPARE(f.publisher->removedGroups, QStringList { g.id });
        QCOMPARE(f.count("relay_groups"), 0);
    }

    // Weapons arrive as one comma-separated text. Missing fields give pending, no weapons and
    // number 0.
    void relayRowsReadTheirFields_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("weapons");
        QTest::addColumn<int>("number");
        QTest::newRow("two weapons")
            << R"({"status":"active","weapons":"airPistol10m,airRifle10m","relayNumber":3})"
            << int(RelayStatus::active) << 2 << 3;
        // Of the four parts, the unknown name, the blank and the repeat are dropped, which leaves
        // one weapon. An unknown status becomes pending.
        QTest::newRow("unknown names drop")
            << R"({"status":"bogus","weapons":"slingshot,,airRifle10m,airRifle10m"})"
            << int(RelayStatus::pending) << 1 << 0;
        QTest::newRow("nothing") << R"({})" << int(RelayStatus::pending) << 0 << 0;
    }
    void relayRowsReadTheirFields()
    {
        QFETCH(QString, row);
        QFETCH(int, status);
        QFETCH(int, weapons);
        QFETCH(int, number);
        const RelayListRow item = RelayListRow::fromRow(Json::parse(row.toStdString()));
        QCOMPARE(int(item.status), status);
        QCOMPARE(item.weapons.size(), weapons);
        QCOMPARE(item.relayNumber, number);
    }

    // The first load creates the combined group, and the second must find it again instead of
    // adding another. Its relays are listed before the other groups, each part sorted by number
    // although inserted as 7, 1, 2 and 9, 1.
    void relayListPutsTheCombinedGroupFirst()
    {
        SchedulingFixture f;
        const RelayGroup other = f.filteredGroup(QStringLiteral("Rifle"));
        f.relay(other, 9);
        f.relay(other, 1);
        RelayList list(*f.repo, f.comp);
        await(list.loadRelayList());
        // QVERIFY leaves the test on failure, which guards the dereferences that follow.
        QVERIFY(list.combinedGroup());
        QCOMPARE(list.combinedGroup()->name, std::optional<QString>(QStringLiteral("All Relays")));
        // The numbers 9 and 1 belong to the other group and do not count here.
        QCOMPARE(list.nextCombinedRelayNumber(), 1);
        for (const int n : { 7, 1, 2 }) {
            f.relay(*list.combinedGroup(), n);
        }
        await(list.loadRelayList());
        QStringList order;
        for (const RelayListRow& row : list.rows()) {
            order.append(QStringLiteral("%1%2").arg(row.isCombined ? "C" : "G").arg(row.relayNumber));
        }
        QCOMPARE(order, (QStringList { "C1", "C2", "C7", "G1", "G9" }));
        // The next number is the highest plus one, 7 + 1, and not the first gap at 3.
        QCOMPARE(list.nextCombinedRelayNumber(), 8);
        QCOMPARE(f.read("SELECT COUNT(*) FROM relay_groups WHERE isCombined = 1"), QStringLiteral("1"));
    }

    // A deletion needs a reason, and that reason ends up in the log, so the capture is started
    // before the first attempt.
    void deletingARelayWritesTheReasonAndRefusesALockedOne()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(1);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay r3 = f.relay(g, 3);
        f.assignment(r3, rifle[0], 1, AssignmentStatus::assigned);
        const Relay r4 = f.relay(g, 4, RelayStatus::completed);
        RelayList list(*f.repo, f.comp);
        await(list.loadRelayList());
        tarvex::test::LogCapture log;
        // Three blanks are no reason: the notice is empty and both relays remain. Row 0 is relay
        // 3, the lower number.
        QCOMPARE(await(list.deleteRelayWithReason(list.rows()[0], QStringLiteral("   "))).text, QString());
        QCOMPARE(f.count("relays"), 2);
        // The blanks around the reason are trimmed before it is logged.
        await(list.deleteRelayWithReason(list.rows()[0], QStringLiteral("  duplicate relay ")));
        QVERIFY(log.contains(
            QStringLiteral("[RelayDelete] Relay 3 (%1) deleted. Reason: duplicate relay").arg(r3.id)));
        QCOMPARE(f.read("SELECT relayNumber FROM relays"), QStringLiteral("4"));
        // The relay's assignment goes with it, so no lane points at a deleted relay.
        QCOMPARE(f.count("player_assignments"), 0);

        // A copy taken before the lock is set. It goes on saying unlocked, so the refusal below
        // has to come from the stored row.
        const RelayListRow four = list.rows()[0];
        // Locked elsewhere after the list was read.
        f.db->execute(QStringLiteral("UPDATE relays SET isLocked = 1"));
        QCOMPARE(await(list.deleteRelayWithReason(four, QStringLiteral("mistake"))).text,
            QStringLiteral("Relay 4 is locked. Unlock it before deleting."));
        QCOMPARE(f.count("relays"), 1);
        QCOMPARE(await(list.setRelayLock(four, false)).text, QStringLiteral("Relay 4 unlocked"));
        QCOMPARE(await(list.setRelayLock(four, true)).text,
            QStringLiteral("Relay 4 locked — protected from deletion"));
        // The list shows the new lock without another load by the test.
        QVERIFY(list.rows()[0].isLocked);
        // Relay 4 is needed as a row in the table, but its variable is not read.
        Q_UNUSED(r4);
    }
};

TARVEX_TEST_MAIN(tst_RelaySetup)
#include "tst_relay_setup.moc"
