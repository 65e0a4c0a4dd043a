/*
 * Checks the planning rules that turn groups and player counts into numbered, timed relays, and
 * the dealing order that spreads teams over the lanes. The code under test works on plain values,
 * so no database or fixture is involved. Small text notations are parsed into groups and planner
 * days, and results are flattened back into strings, which keeps a table row readable as input and
 * outcome. Times run through many of the tables with one step: a slot starts 90 minutes plus the
 * gap after the one before, 105 minutes with the usual gap of 15.
 */
#include "range/scheduling/fair_distributor.h"
#include "range/scheduling/schedule_planner.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;

namespace
{

// Group entries "id:weapon:ruleSet:count", weapon and rule set may be blank.
struct GroupSpecs {
    // Kept in the order of the entries, since groups of equal size are expected to stay in that
    // order.
    QList<RelayGroup> groups;
    // Player count by group id. A group with 0 players still has an entry here.
    QHash<QString, int> counts;
};

// An entry needs all three colons, because the parts are read by position. "r30:Rifle::30" gives
// weapon Rifle, no rule set and 30 players; a blank part leaves its filter unset instead of empty.
GroupSpecs groupsOf(const QStringList& entries)
{
    GroupSpecs result;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        RelayGroup group;
        group.id = parts[0];
        if (!parts[1].isEmpty()) {
            group.filterWeapon = parts[1];
        }
        if (!parts[2].isEmpty()) {
            group.filterRuleSet = parts[2];
        }
        result.groups.append(group);
        // Text that is not a number would become 0 here, which the planner treats as a group
        // without players.
        result.counts.insert(group.id, parts[3].toInt());
    }
    return result;
}

// "id/number/day/time" per planned relay.
QStringList plannedOf(const SchedulePlan& plan)
{
    QStringList rows;
    for (const PlannedRelay& relay : plan.relays) {
        rows.append(QStringLiteral("%1/%2/%3/%4")
                        .arg(relay.relayGroupId)
                        .arg(relay.relayNumber)
                        .arg(relay.day)
                        .arg(relay.startTime));
    }
    return rows;
}

// The fields are passed on as they are, so an absent club and a club set to an empty text stay
// different. The club row of the dealing test depends on that.
CompPlayer teamPlayer(const QString& name, std::optional<QString> district, std::optional<QString> club = {},
    std::optional<QString> state = {}, std::optional<QString> country = {})
{
    CompPlayer player;
    player.id = name;
    player.name = name;
    player.district = std::move(district);
    player.club = std::move(club);
    player.state = std::move(state);
    player.country = std::move(country);
    return player;
}

QStringList namesOf(const QList<CompPlayer>& players)
{
    QStringList names;
    for (const CompPlayer& player : players) {
        names.append(player.name);
    }
    return names;
}

// Days as "A,-,B|C": slotList naming groups, "-" an empty slot, "|" between days.
QList<ScheduleDay> boardOf(const QString& text)
{
    QList<ScheduleDay> days;
    int number = 0;
    // Empty parts are kept between days but skipped between slots, so an empty day stays a day
    // without slots and later days keep their numbers. "A,B|-,A" gives two days of two slots, the
    // second day starting with an empty one.
    for (const QString& dayText : text.split(QLatin1Char('|'))) {
        ScheduleDay day;
        day.dayNumber = ++number;
        for (const QString& slotText : dayText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // A slot without a group still takes its place in the day, so indexes in the expected
            // rows count it.
            ScheduleSlot slot;
            if (slotText != QStringLiteral("-")) {
                slot.relayGroupId = slotText;
            }
            day.slotList.append(slot);
        }
        days.append(day);
    }
    return days;
}

} // namespace

class tst_SchedulePlanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In each mode larger groups come before smaller ones, within the parts that the mode sets up.
    // The table holds the mode as an int, which the test casts back.
    void ordersGroupsByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("order");
        const QStringList rifleAndPistol { "r10:Rifle::10", "p25:Pistol::25", "r30:Rifle::30",
            "p40:Pistol::40" };
        // By size the rifles are 30, 10 and the pistols 40, 25. Taking from each in turn, rifle
        // first, gives r30, p40, r10, p25, although p40 is the largest of all.
        QTest::newRow("mixed alternates rifle and the rest, largest first")
            << int(ScheduleMode::mixed) << rifleAndPistol << QStringList { "r30", "p40", "r10", "p25" };
        QTest::newRow("mixed without rifle keeps the rest by size")
            << int(ScheduleMode::mixed) << QStringList { "p1:Pistol::5", "p2:Pistol::9" }
            << QStringList { "p2", "p1" };
        // After r1 and p1 the pistols are used up, so the remaining rifles follow by size.
        QTest::newRow("mixed with one pistol group puts the surplus rifles last")
            << int(ScheduleMode::mixed)
            << QStringList { "r1:Rifle::30", "r2:Rifle::20", "r3:Rifle::10", "p1:Pistol::5" }
            << QStringList { "r1", "p1", "r2", "r3" };
        // Weapon comes before rule set and rule set before size: the pistol group is last despite
        // its 80 players, and issf with 10 goes before nr with 50.
        QTest::newRow("grouped puts issf rifle before a larger nr rifle")
            << int(ScheduleMode::grouped)
            << QStringList { "nr:Rifle:nr:50", "is:Rifle:issf:10", "p:Pistol:issf:80" }
            << QStringList { "is", "nr", "p" };
        // A group marked both is sorted with issf: i with 20 and b with 5, then the nr groups with
        // 50 and 40.
        QTest::newRow("by rule set plans both among the non-nr groups")
            << int(ScheduleMode::byRuleSet)
            << QStringList { "n1:Rifle:nr:40", "b:Pistol:both:5", "i:Rifle:issf:20", "n2:Pistol:nr:50" }
            << QStringList { "i", "b", "n2", "n1" };
        // Groups a and b tie on 7 and keep their input order; z has no players and would need no
        // relay.
        QTest::newRow("equal counts keep their order; empty groups are dropped")
            << int(ScheduleMode::grouped) << QStringList { "a:Pistol::7", "z:Pistol::0", "b:Pistol::7" }
            << QStringList { "a", "b" };
    }
    void ordersGroupsByMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, order);
        const GroupSpecs entries = groupsOf(groups);
        QStringList ids;
        for (const GroupCount& entry :
            SchedulePlanner().orderEventGroups(ScheduleMode(mode), entries.groups, entries.counts)) {
            ids.append(entry.group.id);
        }
        QCOMPARE(ids, order);
    }

    // Relays per group are the players divided by the lanes, rounded up, and a relay is never
    // shared by two groups. The last two numbers of a row are the players placed and those left
    // over.
    void buildsPlans_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QStringList>("relays");
        QTest::addColumn<int>("scheduled");
        QTest::addColumn<int>("needing");
        const QStringList mixed { "r10:Rifle::10", "p25:Pistol::25", "r30:Rifle::30", "p40:Pistol::40" };
        // With 20 lanes the groups need 2, 2, 1 and 2 relays, seven in all. Numbers and times run
        // on through the groups in mixed order, 105 minutes apart from 08:30 to 19:00.
        QTest::newRow("mixed cuts each group on its own")
            << mixed << 20 << 8 << 1 << true
            << QStringList { "r30/1/1/08:30", "r30/2/1/10:15", "p40/3/1/12:00", "p40/4/1/13:45",
                   "r10/5/1/15:30", "p25/6/1/17:15", "p25/7/1/19:00" }
            << 105 << 0;
        // 21 players on 20 lanes need a second relay for the last one, hence three relays for 41
        // players.
        QTest::newRow("a full group and one over")
            << QStringList { "a:Rifle::20", "b:Pistol::21" } << 20 << 8 << 1 << true
            << QStringList { "a/1/1/08:30", "b/2/1/10:15", "b/3/1/12:00" } << 41 << 0;
        // 60 players fill three relays, but a day holds two. The third moves to day 2, where both
        // number and time start again at 1 and 08:30.
        QTest::newRow("per-day numbering restarts each day at the first time")
            << QStringList { "a:Rifle::60" } << 20 << 2 << 2 << false
            << QStringList { "a/1/1/08:30", "a/2/1/10:15", "a/1/2/08:30" } << 60 << 0;
        QTest::newRow("no group with players gives an empty plan")
            << QStringList { "a:Rifle::0" } << 20 << 8 << 3 << true << QStringList {} << 0 << 0;
        // Zero lanes must not be divided by. The plan is empty and its five players are not
        // reported as needing slots either.
        QTest::newRow("no lanes give an empty plan")
            << QStringList { "a:Rifle::5" } << 0 << 8 << 1 << true << QStringList {} << 0 << 0;
        QTest::newRow("no relays per day give an empty plan")
            << QStringList { "a:Rifle::5" } << 20 << 0 << 1 << true << QStringList {} << 0 << 0;
    }
    void buildsPlans()
    {
        QFETCH(QStringList, groups);
        QFETCH(int, lanes);
        QFETCH(int, perDay);
        QFETCH(int, days);
        QFETCH(bool, continuous);
        QFETCH(QStringList, relays);
        QFETCH(int, scheduled);
        QFETCH(int, needing);
        const GroupSpecs entries = groupsOf(groups);
        // The fields not set here keep their defaults, which give the mixed order and the 08:30
        // start that the table expects.
        QuickScheduleOptions options;
        options.lanesPerRelay = lanes;
        options.relaysPerDay = perDay;
        options.dayCount = days;
        options.continuousNumbering = continuous;
        const SchedulePlan plan
            = SchedulePlanner().planQuickSchedule(options, entries.counts, entries.groups);
        QCOMPARE(plannedOf(plan), relays);
        QCOMPARE(plan.relayCount, relays.size());
        QCOMPARE(plan.playersScheduled, scheduled);
        QCOMPARE(plan.playersNeedingSlots, needing);
        QCOMPARE(plan.continuousNumbering, continuous);
    }

    // 400 players would need 20 relays of 20 lanes, but two days of 8 hold 16. That places 320 and
    // leaves 80 to be reported instead of planning a third day.
    void plansNoMoreThanTheDaysHold()
    {
        const GroupSpecs entries = groupsOf({ "a:Rifle::400" });
        QuickScheduleOptions options;
        options.relaysPerDay = 8;
        options.dayCount = 2;
        const SchedulePlan plan
            = SchedulePlanner().planQuickSchedule(options, entries.counts, entries.groups);
        QCOMPARE(plan.relayCount, 16);
        QCOMPARE(plan.relaysByDay, (QMap<int, int> { { 1, 8 }, { 2, 8 } }));
        QCOMPARE(plan.playersScheduled, 320);
        QCOMPARE(plan.playersNeedingSlots, 80);
        QCOMPARE(plan.relays.last().relayNumber, 16);
        // Relay 16 is the eighth of its day, slot 7: 7 times 105 minutes is 12 hours 15 after
        // 08:30.
        QCOMPARE(plan.relays.last().startTime, QStringLiteral("20:45"));
        // The check answers with a text when the options cannot be used and with an empty one when
        // they can.
        QVERIFY(!scheduleOptionsProblem(QuickScheduleOptions { 0, 8 }).isEmpty());
        QVERIFY(scheduleOptionsProblem(options).isEmpty());
    }

    // Slot s starts s times (90 + gap) minutes after the first. A missing minute counts as 00, an
    // unreadable one as 30 and an unreadable hour as 8, so "abc" gives 08:00 but "abc:def" gives
    // 08:30.
    void readsSlotTimes_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("time");
        QTest::newRow("first slot") << "08:30" << 15 << 0 << "08:30";
        QTest::newRow("slot 1") << "08:30" << 15 << 1 << "10:15";
        // 8 times 105 is 840 minutes, 14 hours after 08:30.
        QTest::newRow("slot 8") << "08:30" << 15 << 8 << "22:30";
        // 23:00 plus 105 minutes passes midnight, and the clock starts over at 00:45 instead of
        // showing hour 24.
        QTest::newRow("wraps at midnight") << "23:00" << 15 << 1 << "00:45";
        QTest::newRow("half past wraps") << "23:30" << 15 << 1 << "01:15";
        QTest::newRow("hour only") << "9" << 15 << 0 << "09:00";
        QTest::newRow("unreadable minute") << "9:xx" << 15 << 0 << "09:30";
        QTest::newRow("blanks around") << " 7 : 05 " << 15 << 0 << "07:05";
        QTest::newRow("empty") << "" << 15 << 0 << "08:00";
        QTest::newRow("letters") << "abc" << 15 << 0 << "08:00";
        QTest::newRow("letters both sides") << "abc:def" << 15 << 0 << "08:30";
        // The step is 90 - 120 = -30 minutes, so the result drops below zero and has to wrap
        // backwards: 00:10 becomes 23:40.
        QTest::newRow("before midnight counts back") << "00:10" << -120 << 1 << "23:40";
    }
    void readsSlotTimes()
    {
        QFETCH(QString, first);
        QFETCH(int, gap);
        QFETCH(int, slot);
        QFETCH(QString, time);
        QCOMPARE(slotStartTime(first, gap, slot), time);
    }

    // The estimate is the start of the slot after the last, so the closing gap is included. Three
    // relays give 08:30 plus 315 minutes, 13:45, though the third itself is over at 13:30.
    void estimatesTheDayEnd()
    {
        QCOMPARE(dayEndEstimate(QStringLiteral("08:30"), 15, 3), QStringLiteral("13:45"));
        QCOMPARE(dayEndEstimate(QStringLiteral("08:30"), 15, 8), QStringLiteral("22:30"));
    }

    // Empty slots use up neither a number nor time. Per-day numbering starts again with each day;
    // continuous numbering lets both the number and the clock run on.
    void numbersAndTimesPlannerSlots_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QStringList>("expected");
        // The empty slot repeats the number before it, R1, but shows 10:15, the time the next
        // relay would start. B then takes that same time as R2.
        QTest::newRow("per day with a gap")
            << "A,-,B" << false << QStringList { "R1 08:30", "R1 10:15", "R2 10:15" };
        QTest::newRow("per day restarts")
            << "A,B|-,A" << false << QStringList { "R1 08:30", "R2 10:15", "R1 08:30", "R1 08:30" };
        // The time follows the number here, so R4 on day 2 is three steps after 08:30, at 13:45.
        // The empty slot repeats both the number and the time of R4.
        QTest::newRow("continuous runs over days")
            << "A,B,A|B,-,A" << true
            << QStringList { "R1 08:30", "R2 10:15", "R3 12:00", "R4 13:45", "R4 13:45", "R5 15:30" };
        // With no relay before it, the empty slot shows R1, as numbers do not go below 1, and A
        // becomes R1 at the same time.
        QTest::newRow("empty first slot") << "-,A" << true << QStringList { "R1 08:30", "R1 08:30" };
    }
    void numbersAndTimesPlannerSlots()
    {
        QFETCH(QString, board);
        QFETCH(bool, continuous);
        QFETCH(QStringList, expected);
        const QList<ScheduleDay> days = boardOf(board);
        const QList<QList<int>> numbers = plannerRelayNumbers(days, continuous);
        QStringList shown;
        for (int d = 0; d < days.size(); ++d) {
            for (int s = 0; s < days[d].slotList.size(); ++s) {
                const int number = plannerRelayNumber(days, continuous, d, s);
                // The table of all numbers and the lookup for one slot must agree, for empty slots
                // too.
                QCOMPARE(numbers[d][s], number);
                shown.append(QStringLiteral("R%1 %2").arg(number).arg(
                    plannerSlotTime(QStringLiteral("08:30"), 15, plannerTimeIndex(days, continuous, d, s))));
            }
        }
        QCOMPARE(shown, expected);
    }

    // Each slot covers 20 players wherever it lies: for 45 players two slots leave 5, and three
    // leave 0 instead of -15.
    void countsUncoveredPlayers_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("uncovered");
        QTest::newRow("two slots leave five") << "A,A" << 5;
        QTest::newRow("three slots cover all") << "A|A,A" << 0;
        QTest::newRow("no slot") << "B" << 45;
    }
    void countsUncoveredPlayers()
    {
        QFETCH(QString, board);
        QFETCH(int, uncovered);
        const GroupSpecs entries = groupsOf({ "A:Rifle::45", "B:Pistol::0" });
        const QHash<QString, int> map
            = uncoveredPlayersByGroup(boardOf(board), entries.groups, entries.counts, 20);
        // Comparing the whole map shows two rules: A stays in it when its rest is 0, and B, which
        // has no players, is left out even when it has a slot.
        QCOMPARE(map, (QHash<QString, int> { { "A", uncovered } }));
    }

    // Teams are ordered by size, then one player is taken from each in turn until all are dealt,
    // with players of a team in input order.
    void distributesFairly_data()
    {
        QTest::addColumn<QList<CompPlayer>>("players");
        QTest::addColumn<int>("by");
        QTest::addColumn<QStringList>("order");
        const auto d = [](const char* name, const char* district) {
            return teamPlayer(QString::fromLatin1(name), QString::fromLatin1(district));
        };
        // A has 3, B has 2 and C has 1. The first pass gives a1, b1, c1, the second a2, b2, and
        // the third a3.
        QTest::newRow("largest team first, then passes") << QList<CompPlayer> {
            d("a1", "A"), d("b1", "B"), d("a2", "A"), d("c1", "C"), d("b2", "B"), d("a3", "A")
        } << int(DistributeBy::district) << QStringList { "a1", "b1", "c1", "a2", "b2", "a3" };
        QTest::newRow("one team keeps its order")
            << QList<CompPlayer> { d("x", "A"), d("y", "A"), d("z", "A") } << int(DistributeBy::district)
            << QStringList { "x", "y", "z" };
        // The smaller team sits between the two players of the larger one.
        QTest::newRow("three players of two teams")
            << QList<CompPlayer> { d("a1", "A"), d("a2", "A"), d("b1", "B") } << int(DistributeBy::district)
            << QStringList { "a1", "b1", "a2" };
        // Both teams have two players, so the one met first in the input leads.
        QTest::newRow("equal teams led by the first in the input")
            << QList<CompPlayer> { d("b1", "B"), d("a1", "A"), d("a2", "A"), d("b2", "B") }
            << int(DistributeBy::district) << QStringList { "b1", "a1", "b2", "a2" };
        // i1 has no country and joins i2, which makes a team of two. It goes ahead of Nepal
        // although n1 is first in the input.
        QTest::newRow("no country counts as India")
            << QList<CompPlayer> { teamPlayer("n1", {}, {}, {}, QStringLiteral("Nepal")),
                   teamPlayer("i1", {}), teamPlayer("i2", {}, {}, {}, QStringLiteral("India")) }
            << int(DistributeBy::country) << QStringList { "i1", "n1", "i2" };
        // e1 has no state, so its district stands in. The name matches the state of e2, and the
        // two form one team, which leads with 2 players.
        QTest::newRow("by state falls back to the district") << QList<CompPlayer> {
            teamPlayer("e1", QStringLiteral("Eastfield")), teamPlayer("w1", {}, {}, QStringLiteral("West")),
            teamPlayer("e2", {}, {}, QStringLiteral("Eastfield"))
        } << int(DistributeBy::state) << QStringList { "e1", "w1", "e2" };
        // Players without a club, u1 and u2, form one team. The club of e1 is set but empty, which
        // is kept apart, so e1 lands between them.
        QTest::newRow("by club, an empty text is a team of its own") << QList<CompPlayer> {
            teamPlayer("u1", {}), teamPlayer("e1", {}, QString()), teamPlayer("u2", {})
        } << int(DistributeBy::club) << QStringList { "u1", "e1", "u2" };
    }
    void distributesFairly()
    {
        QFETCH(QList<CompPlayer>, players);
        QFETCH(int, by);
        QFETCH(QStringList, order);
        QCOMPARE(namesOf(distributeFairly(players, DistributeBy(by))), order);
    }
};

// Supplies the program's entry point. The .moc include has to follow, since the Q_OBJECT class is
// defined in this source file and not in a header.
TARVEX_TEST_MAIN(tst_SchedulePlanner)
#include "tst_schedule_planner.moc"
