/*
 * Property tests that draw random competitions, take them through planning, applying, auto-filling
 * and shuffling, and check rules that must hold whatever was drawn. Each case takes its random
 * values from one generator, so the order of the draws is part of what a seed means: adding or
 * moving a draw changes what an old seed replays. Expected group members come from the
 * repository's filter query and the expected relay count from the plan, while the outcome is read
 * back with plain SQL. A second test needs no database and checks the order distributeFairly
 * returns for random rosters.
 */
#include "competition/competition_labels.h"
#include "scheduling_fixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::Json;
using tarvex::training::EventType;

namespace
{

// TARVEX_PROPERTY_SEED replays one failing case; otherwise every run draws new ones.
quint32 firstSeed()
{
    bool ok = false;
    const quint32 given = qEnvironmentVariable("TARVEX_PROPERTY_SEED").toUInt(&ok);
    // Unset or unparsable text leaves ok false and draws a fresh seed; 0 parses and counts as a
    // given seed.
    return ok ? given : QRandomGenerator::global()->generate();
}

// The list must not be empty. The result refers into the list, so a caller passing a temporary has
// to copy the value within the same statement, as the relay status draw does.
template <typename T> const T& pick(QRandomGenerator& random, const QList<T>& from)
{
    return from[random.bounded(static_cast<int>(from.size()))];
}

std::optional<QString> pickFilter(QRandomGenerator& random, const QStringList& values)
{
    // One position past the end stands for no filter, so with three values each of the four
    // outcomes is equally likely.
    const int at = random.bounded(static_cast<int>(values.size()) + 1);
    return at == values.size() ? std::nullopt : std::optional(values[at]);
}

// Keeps the first broken rule of a case. runCase carries on after a failed check, and the test
// slot turns the text into a test failure.
struct Case {
    quint32 seed = 0;
    QString failure;

    void check(bool condition, const QString& what)
    {
        if (!condition && failure.isEmpty()) {
            // The first arg fills both places marked %1 and the second fills %2, so a percent sign
            // inside the message is not replaced.
            failure = QStringLiteral("seed %1 (TARVEX_PROPERTY_SEED=%1 replays it): %2").arg(seed).arg(what);
        }
    }
};

// One random competition through plan, apply, auto-fill and shuffle.
void runCase(Case& c)
{
    QRandomGenerator random(c.seed);
    SchedulingFixture f;
    f.comp.endDate = f.comp.startDate.addDays(random.bounded(10));
    // The new end date exists only in memory until this update writes it to the competition's row.
    f.db->update(
        QStringLiteral("competitions"), competitionToMap(f.comp), QStringLiteral("id = ?"), { f.comp.id });

    QList<CompEvent> events;
    for (const EventType type : { EventType::airRifle10m, EventType::airPistol10m }) {
        for (const RuleSet ruleSet : { RuleSet::issf, RuleSet::nr }) {
            for (const Gender gender : { Gender::men, Gender::women }) {
                events.append(f.event(f.comp.id, type, ruleSet, ParticipantCategory::open, gender));
            }
        }
    }
    // From 0 to 159 entrants, so a competition without any shooters is among the cases.
    const int entrants = random.bounded(160);
    for (int i = 0; i < entrants; ++i) {
        CompPlayer p = newCompPlayer(f.comp.id, QStringLiteral("E%1").arg(i));
        p.bibNumber = i + 1;
        if (random.bounded(5) > 0) {
            p.district = QStringLiteral("D%1").arg(random.bounded(6));
        }
        if (random.bounded(2) == 0) {
            p.club = QStringLiteral("C%1").arg(random.bounded(4));
        }
        f.db->insert(QStringLiteral("comp_players"), compPlayerToMap(p));
        const int first = random.bounded(static_cast<int>(events.size()));
        f.registration(events[first], p);
        // One entrant in three draws a second event. A draw that repeats the first is dropped, so
        // nobody is registered twice for the same event.
        if (random.bounded(3) == 0) {
            const int second = random.bounded(static_cast<int>(events.size()));
            if (second != first) {
                f.registration(events[second], p);
            }
        }
    }
    QList<RelayGroup> groups;
    // Shooter ids by group id. Filters of different groups may overlap, so one shooter can be in
    // several sets, but a shooter with two matching events is in a set only once.
    QHash<QString, QSet<QString>> members;
    const int groupCount = 1 + random.bounded(4);
    for (int g = 0; g < groupCount; ++g) {
        RelayGroup group = newRelayGroup(f.comp.id, QStringLiteral("airRifle10m"));
        group.filterWeapon = pickFilter(random, { "Rifle", "Pistol", "both" });
        group.filterRuleSet = pickFilter(random, { "issf", "nr", "both" });
        group.filterGender = pickFilter(random, { "men", "women", "both" });
        f.db->insert(QStringLiteral("relay_groups"), relayGroupToMap(group));
        groups.append(group);
        // Uses the same three filters that are stored on the group, so this is the membership the
        // placements are later held to.
        for (const CompPlayer& p : await(f.repo->getFilteredPlayers(
                 f.comp.id, group.filterGender, false, false, group.filterRuleSet, group.filterWeapon))) {
            members[group.id].insert(p.id);
        }
    }
    const int boardDays = static_cast<int>(competitionDays(f.comp).size());

    // Relays that must come through unchanged, some holding free members of their group.
    QSet<QString> placedBefore;
    // Set once a kept relay holds a shooter; the exact count of unplaced shooters is then no
    // longer demanded.
    bool keptShooters = false;
    const int keptCount = random.bounded(3);
    for (int k = 0; k < keptCount; ++k) {
        const RelayGroup& group = pick(random, groups);
        Relay relay = newRelay(group.id, 1 + random.bounded(5));
        // The two relay queries below tell kept relays from new ones by this suffix alone.
        relay.id += QStringLiteral("_kept%1").arg(k);
        relay.status = pick(
            random, QList<RelayStatus> { RelayStatus::active, RelayStatus::completed, RelayStatus::pending });
        // A pending relay is always locked here, while an active or completed one is locked half
        // the time. A pending relay without a lock is not among those the test expects to survive.
        relay.isLocked = relay.status == RelayStatus::pending || random.bounded(2) == 0;
        relay.targetCount = 10;
        relay.scheduledDay = 1 + random.bounded(boardDays);
        f.db->insert(QStringLiteral("relays"), relayToMap(relay));
        int lane = 0;
        for (const QString& id : members.value(group.id)) {
            // At most three lanes are filled, and shooters seated by an earlier kept relay are
            // passed over. Otherwise the setup itself would break the later rule that nobody is
            // placed twice.
            if (lane == 3 || placedBefore.contains(id)) {
                continue;
            }
            CompPlayer p;
            p.id = id;
            f.assignment(relay, p, ++lane, AssignmentStatus::assigned);
            placedBefore.insert(id);
            keptShooters = true;
        }
    }
    // The left join gives a row even for a kept relay without shooters, and the fixed order lets
    // the two results be compared row by row.
    const QString keptQuery = QStringLiteral(
        "SELECT r.id, r.relayNumber, r.status, r.isLocked, r.scheduledDay, pa.playerId, pa.laneNumber FROM "
        "relays "
        "r LEFT JOIN player_assignments pa ON pa.relayId = r.id WHERE r.id LIKE '%_kept%' ORDER BY r.id, "
        "pa.laneNumber");
    const QList<Json> keptBefore = f.db->rawQuery(keptQuery);

    auto planner = f.planner();
    QuickScheduleOptions options;
    options.lanesPerRelay = 1 + random.bounded(80);
    options.relaysPerDay = 1 + random.bounded(12);
    options.gapMinutes = random.bounded(61);
    // The hour is not padded but the minute is, as in 7:05.
    options.firstRelayTime
        = QStringLiteral("%1:%2").arg(random.bounded(24)).arg(random.bounded(60), 2, 10, QLatin1Char('0'));
    options.mode = ScheduleMode(random.bounded(3));
    options.continuousNumbering = random.bounded(2) == 0;
    options.dayCount = static_cast<int>(planner->days().size());
    // continuousNumbering is not set here, so when the drawn value differs from the default, the
    // check after applying shows that the plan carried it over.
    DayPlanner::Settings settings;
    settings.lanesPerRelay = options.lanesPerRelay;
    settings.firstRelayTime = options.firstRelayTime;
    settings.changeoverMinutes = options.gapMinutes;
    planner->setSettings(settings);

    const SchedulePlan plan
        = SchedulePlanner().planQuickSchedule(options, planner->playerCounts(), planner->relayGroups());
    await(planner->applySchedulePlan(plan));
    c.check(planner->settings().continuousNumbering == options.continuousNumbering, "numbering taken over");
    // Filling comes before shuffling so that there are seated shooters to rearrange; the checks
    // below see only the state after both.
    await(planner->autoFillRelays());
    const ScheduleNotice shuffled = await(planner->shuffleAllGroups());
    c.check(shuffled.tone != ScheduleNotice::Tone::warning, "shuffle refused: " + shuffled.text);

    c.check(f.db->rawQuery(keptQuery) == keptBefore, "kept relays changed");

    // The new relays, in board order.
    const QList<Json> made
        = f.db->rawQuery(QStringLiteral("SELECT id, relayGroupId, relayNumber, scheduledDay, scheduledTime, "
                                        "targetCount FROM relays WHERE id NOT "
                                        "LIKE '%_kept%' ORDER BY scheduledDay, relayNumber"));
    c.check(made.size() == plan.relayCount,
        QStringLiteral("%1 relays made, %2 planned").arg(made.size()).arg(plan.relayCount));
    QHash<int, int> perDay;
    QHash<QString, Json> relayById;
    int expectedNumber = 0;
    int lastDay = 0;
    for (const Json& relay : made) {
        const int day = relay["scheduledDay"].get<int>();
        const int number = relay["relayNumber"].get<int>();
        relayById.insert(relay["id"].get<QString>(), relay);
        c.check(day >= 1 && day <= options.dayCount,
            QStringLiteral("day %1 beyond %2").arg(day).arg(options.dayCount));
        // The count goes up inside the condition. Kept relays are not in this list and so do not
        // use up the day's limit.
        c.check(++perDay[day] <= options.relaysPerDay, QStringLiteral("day %1 too full").arg(day));
        // The slot follows the relay number, not the place within the day: relay 5 is expected in
        // slot 4 even when it is the first of its day.
        c.check(relay["scheduledTime"].get<QString>()
                == slotStartTime(options.firstRelayTime, options.gapMinutes, number - 1),
            QStringLiteral("relay %1 of day %2 at %3")
                .arg(number)
                .arg(day)
                .arg(relay["scheduledTime"].get<QString>()));
        if (!keptShooters && keptCount == 0) {
            // Three relays on days 1, 1 and 2 are wanted as 1, 2, 3 with continuous numbering and
            // as 1, 2, 1 without. Kept relays could already hold numbers, so this is checked only
            // when there are none.
            expectedNumber = (!options.continuousNumbering && day != lastDay) ? 1 : expectedNumber + 1;
            c.check(number == expectedNumber,
                QStringLiteral("relay number %1, wanted %2").arg(number).arg(expectedNumber));
        }
        lastDay = day;
    }

    // Lanes, filters and placements.
    QHash<QString, int> placements;
    QSet<QString> seats;
    for (const Json& row :
        f.db->rawQuery(QStringLiteral("SELECT relayId, playerId, laneNumber FROM player_assignments"))) {
        const QString relayId = row["relayId"].get<QString>();
        const QString playerId = row["playerId"].get<QString>();
        placements[playerId] += 1;
        // The seat is looked up before it is inserted, or each row would collide with itself. The
        // separator keeps the relay id and the lane from running together.
        c.check(
            !seats.contains(relayId + '#' + QString::number(row["laneNumber"].get<int>())), "a lane twice");
        seats.insert(relayId + '#' + QString::number(row["laneNumber"].get<int>()));
        // Kept relays are not in relayById, so their shooters count as placements but skip the
        // lane and filter checks.
        if (relayById.contains(relayId)) {
            const Json& relay = relayById[relayId];
            const int lane = row["laneNumber"].get<int>();
            c.check(lane >= 1 && lane <= relay["targetCount"].get<int>(), "a lane outside the relay");
            c.check(members.value(relay["relayGroupId"].get<QString>()).contains(playerId),
                "a shooter outside the group's filters");
        }
    }
    QSet<QString> everyMember;
    // Counts a shooter once for each group, so it equals the size of everyMember only when no
    // groups overlap. Groups of 10 and 8 that share 3 give a sum of 18 but 15 shooters.
    int memberSum = 0;
    for (const QSet<QString>& set : members) {
        everyMember.unite(set);
        memberSum += static_cast<int>(set.size());
    }
    int unplaced = 0;
    for (const QString& id : everyMember) {
        c.check(placements.value(id) <= 1, "a shooter placed twice");
        unplaced += placements.value(id) == 0 ? 1 : 0;
    }
    if (plan.playersNeedingSlots == 0) {
        c.check(unplaced == 0, QStringLiteral("%1 shooters left out of a full plan").arg(unplaced));
    } else if (memberSum == everyMember.size() && !keptShooters) {
        c.check(unplaced == plan.playersNeedingSlots,
            QStringLiteral("%1 unplaced, the plan said %2").arg(unplaced).arg(plan.playersNeedingSlots));
    } else {
        // Shared members and shooters already seated in kept relays can leave fewer people without
        // a lane than planned, so the plan's number is only an upper limit here.
        c.check(unplaced <= plan.playersNeedingSlots, "more unplaced than the plan said");
    }
}

} // namespace

class tst_ScheduleProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planningApplyingFillingAndShufflingKeepTheirPromises()
    {
        const quint32 seed = firstSeed();
        QRandomGenerator seeds(seed);
        const int cases = qEnvironmentVariableIsSet("TARVEX_PROPERTY_SEED") ? 1 : 40;
        for (int i = 0; i < cases; ++i) {
            Case c;
            // The first case runs on the seed itself and the others on seeds drawn from it. A
            // failing case reports its own seed, which then replays as the single first case.
            c.seed = i == 0 ? seed : seeds.generate();
            runCase(c);
            QVERIFY2(c.failure.isEmpty(), qPrintable(c.failure));
        }
    }

    // Two neighbours may share a team only when everyone after them is of that team too. The order
    // A B A A passes, since only A is left from the third place on, while A A B fails because B
    // was still waiting.
    void fairOrderSeparatesTeamsWhileItCan()
    {
        const quint32 seed = firstSeed();
        QRandomGenerator random(seed);
        for (int round = 0; round < 300; ++round) {
            QList<CompPlayer> players;
            const int size = random.bounded(40);
            const int teams = 1 + random.bounded(8);
            for (int i = 0; i < size; ++i) {
                CompPlayer p;
                p.id = QString::number(i);
                if (random.bounded(6) > 0) {
                    p.district = QStringLiteral("T%1").arg(random.bounded(teams));
                }
                players.append(p);
            }
            const QList<CompPlayer> fair = distributeFairly(players);
            QStringList in;
            QStringList out;
            for (int i = 0; i < size; ++i) {
                in.append(players[i].id);
                out.append(fair[i].id);
            }
            // Both id lists are sorted the same way, so they are equal only if no shooter was
            // lost, added or repeated.
            std::sort(in.begin(), in.end());
            std::sort(out.begin(), out.end());
            // The rounds share one generator, so the seed replays the whole run from its first
            // round.
            QVERIFY2(in == out, qPrintable(QStringLiteral("seed %1: not a permutation").arg(seed)));
            for (int i = 0; i + 1 < size; ++i) {
                const QString team = fairTeamKey(fair[i], DistributeBy::district);
                if (fairTeamKey(fair[i + 1], DistributeBy::district) != team) {
                    continue;
                }
                for (int j = i + 1; j < size; ++j) {
                    QVERIFY2(fairTeamKey(fair[j], DistributeBy::district) == team,
                        qPrintable(QStringLiteral("seed %1: team-mates side by side at %2 while %3 waits")
                                       .arg(seed)
                                       .arg(i)
                                       .arg(fairTeamKey(fair[j], DistributeBy::district))));
                }
            }
        }
    }
};

TARVEX_TEST_MAIN(tst_ScheduleProperty)
#include "tst_schedule_property.moc"
