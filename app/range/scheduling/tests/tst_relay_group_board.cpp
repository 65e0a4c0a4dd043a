/*
 * Drives the board of one relay group against a database fixture and checks the helpers for
 * fairness, days, bib text and ranking that go with it. The helper tests are tables of plain
 * values, while the board tests insert shooters, relays and assignments first, then build a loaded
 * board and act on it. Board actions are awaited before the next check, since they write to the
 * database as well as to the board. Results are therefore read from two sides: the board's own
 * lists and SQL text taken from the tables. Lane and number checks compare whole result sets, so
 * an unwanted change to a neighbouring row fails too.
 */
#include "competition/competition_labels.h"
#include "range/scheduling/relay_group_board.h"
#include "scheduling_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::Json;

namespace
{

// The base part is constructed before rifles, so the group can be made through the fixture in the
// initialiser list. Tests insert the rows they want on the board before they call board(), which
// loads once.
struct GroupBoardCase : SchedulingFixture {
    GroupBoardCase()
        : rifles(filteredGroup(QStringLiteral("Rifle")))
    {
    }

    // Writes the relay row straight to the database, bypassing the board, so a test can start from
    // gaps in the numbering, days past the end or a target count of 0 without the board having a
    // say.
    Relay dayRelay(int number, std::optional<int> day, int targetCount = 10)
    {
        Relay r = newRelay(rifles.id, number);
        // The starting number goes into the id, so relays stay distinguishable by id after a test
        // has rewritten their numbers.
        r.id += QStringLiteral("_d") + QString::number(number);
        r.scheduledDay = day;
        r.targetCount = targetCount;
        db->insert(QStringLiteral("relays"), relayToMap(r));
        return r;
    }

    // The collaborators are set before the load and the load is awaited, so a caller gets a board
    // that is ready for use. Callers declare the case before the board, which means the board is
    // destroyed first.
    std::unique_ptr<RelayGroupBoard> board()
    {
        auto made = std::make_unique<RelayGroupBoard>(*repo, comp, rifles);
        made->publishing = publishing();
        // Handing the list back unchanged keeps the dealing order fixed, so a run gives the same
        // lanes each time.
        made->shuffle = [](QList<CompPlayer> players) { return players; };
        await(made->loadRelayGroupData());
        return made;
    }

    // "number:lane player" of every lane of the group, by relay number and lane.
    QString lanes()
    {
        // The inner join leaves out relays without assignments. Sorting by number and lane makes
        // the text independent of insertion order, so a test can compare it whole.
        return read(QStringLiteral("SELECT r.relayNumber || ':' || a.laneNumber || ' ' || a.playerId FROM "
                                   "player_assignments a JOIN relays r ON r.id = a.relayId WHERE "
                                   "r.relayGroupId = '%1' ORDER BY r.relayNumber, a.laneNumber")
                        .arg(rifles.id));
    }

    QString numbers()
    {
        // Ordering by id and not by number keeps each relay on its own line of the text. After a
        // drag, "11, 12, 10" says that the third relay by id now carries number 10; sorting by
        // number would hide who got what.
        return read(QStringLiteral("SELECT relayNumber FROM relays WHERE relayGroupId = '%1' ORDER BY id")
                        .arg(rifles.id));
    }

    // The group that dayRelay() puts its relays in, and the one lanes() and numbers() select by.
    RelayGroup rifles;
};

// Leaves a field unset when its text is empty, so "//" yields a player with no district, club or
// state, the case that is counted as Unknown.
CompPlayer groupBoardPlayer(const QString& district, const QString& club, const QString& state)
{
    CompPlayer player;
    if (!district.isEmpty()) {
        player.district = district;
    }
    if (!club.isEmpty()) {
        player.club = club;
    }
    if (!state.isEmpty()) {
        player.state = state;
    }
    return player;
}

} // namespace

// Lets the enum travel through QVariant as a column type for addColumn and QFETCH. The macro has
// to stand at global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(FairnessScore)

class tst_RelayGroupBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The score follows the head count of the largest team, not its share: 2 is good, 3 and 4 are
    // fair, 5 is poor. Three out of four players and four out of four both rate fair.
    void fairnessRatesTheLargestTeam_data()
    {
        // Each player as "district/club/state"; empty parts are absent.
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<FairnessScore>("score");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << QStringList {} << FairnessScore::good << "No players";
        // The third player has no district, so the club names the team and is listed beside the
        // district.
        QTest::newRow("two of a district and a club")
            << QStringList { "D1//", "D1//", "/Club A/" } << FairnessScore::good << "D1: 2, Club A: 1";
        QTest::newRow("three") << QStringList { "D1//", "D1//", "D1//", "D2//" } << FairnessScore::fair
                               << "D1: 3, D2: 1";
        // With neither district nor club, the state is the next name to be used.
        QTest::newRow("four by state")
            << QStringList { "//S", "//S", "//S", "//S" } << FairnessScore::fair << "S: 4";
        // The district wins when a club is present as well, so Club A does not appear in the
        // summary.
        QTest::newRow("five of one district")
            << QStringList(5, "D1/Club A/") << FairnessScore::poor << "D1: 5";
        QTest::newRow("five unknown") << QStringList(5, "//") << FairnessScore::poor << "Unknown: 5";
        // Six teams go in and F is cut from the summary, which stops at five. The largest team is
        // A with 2, so the score stays good.
        QTest::newRow("at most five teams") << QStringList { "A//", "A//", "B//", "C//", "D//", "E//", "F//" }
                                            << FairnessScore::good << "A: 2, B: 1, C: 1, D: 1, E: 1";
    }

    void fairnessRatesTheLargestTeam()
    {
        QFETCH(QStringList, players);
        QFETCH(FairnessScore, score);
        QFETCH(QString, summary);
        QList<CompPlayer> list;
        for (const QString& text : players) {
            // The split keeps empty parts, so "D1//" still gives three entries and the indexes 0
            // to 2 are valid. A new row needs both slashes.
            const QStringList parts = text.split(QLatin1Char('/'));
            list.append(groupBoardPlayer(parts[0], parts[1], parts[2]));
        }
        QCOMPARE(fairnessScore(list), score);
        QCOMPARE(fairnessSummary(list), summary);
    }

    // Both end days count, so the 3rd to the 5th is 3 days. The result is held between 1 and 10:
    // an end before the start gives 1, and start plus 14 days, which is 15 days, gives 10.
    void competitionDaysCountFromOneToTen_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("days");
        const QDateTime third(QDate(2025, 3, 3), QTime(9, 0));
        QTest::newRow("no end") << third << QDateTime() << 1;
        QTest::newRow("same day") << third << third.addSecs(3600) << 1;
        QTest::newRow("3rd to 5th") << third << QDateTime(QDate(2025, 3, 5), QTime(9, 0)) << 3;
        QTest::newRow("end before start") << third << third.addDays(-4) << 1;
        QTest::newRow("fifteen days") << third << third.addDays(14) << 10;
    }

    void competitionDaysCountFromOneToTen()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, days);
        Competition competition;
        competition.startDate = start;
        // An invalid end in the table stands for a competition without one, so endDate is left
        // unset there instead of holding an invalid date.
        if (end.isValid()) {
            competition.endDate = end;
        }
        QCOMPARE(competitionDayCount(competition), days);
        // The list of days must be as long as the count, also at both limits.
        QCOMPARE(competitionDays(competition).size(), days);
    }

    // Bibs are padded to three digits and longer ones are shown whole. Stored times are read part
    // by part, with 08:30 as the value to fall back on.
    void bibsAndTimesAreWrittenOut_data()
    {
        QTest::addColumn<int>("bib");
        QTest::addColumn<QString>("bibText");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pickerStart");
        QTest::newRow("7, 9:5") << 7 << "#007"
                                << "9:5"
                                << "09:05";
        QTest::newRow("42, no time") << 42 << "#042"
                                     << ""
                                     << "08:30";
        QTest::newRow("1234, 14:30") << 1234 << "#1234"
                                     << "14:30"
                                     << "14:30";
        // An unreadable hour is replaced by 8 and the readable minute is kept, giving 08:15.
        QTest::newRow("none, text hour") << -1 << "\u2014"
                                         << "ab:15"
                                         << "08:15";
        // Here the hour is kept and the unreadable minute becomes 30.
        QTest::newRow("text minute") << 5 << "#005"
                                     << "10:xy"
                                     << "10:30";
        // A text with three parts is not read in pieces: 10:15:00 gives the full default of 08:30,
        // not 10:15.
        QTest::newRow("three parts") << 5 << "#005"
                                     << "10:15:00"
                                     << "08:30";
        // Both parts are numbers, but hour 25 does not exist, so the whole time falls back and the
        // minute 00 is dropped too.
        QTest::newRow("off the clock") << 5 << "#005"
                                       << "25:00"
                                       << "08:30";
    }

    void bibsAndTimesAreWrittenOut()
    {
        QFETCH(int, bib);
        QFETCH(QString, bibText);
        QFETCH(QString, stored);
        QFETCH(QString, pickerStart);
        // The int column cannot hold an absent bib, so -1 stands for it and is turned into an
        // empty optional here.
        QCOMPARE(relayBibText(bib >= 0 ? std::optional<int>(bib) : std::nullopt), bibText);
        const QTime start
            = relayTimePickerStart(stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        QCOMPARE(relayTimeText(start), pickerStart);
    }

    // For issf, b leads with 610.5, and a and d tie on 600.1, so the inner tens decide: 30 for d
    // before 20 for a. For nr, a and d tie on 581 and go ahead of b with 579. Row c lacks a total
    // and ranks behind the scored rows despite its 50 inner tens; e holds explicit nulls, which
    // must be read without an error.
    void combinedRankingTakesTheMatchsTotalThenInnerTens_data()
    {
        QTest::addColumn<int>("ruleSet");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("issf by decimal total")
            << int(RuleSet::issf) << QStringList { "b", "d", "a", "c", "e" };
        QTest::newRow("nr by whole-number total")
            << int(RuleSet::nr) << QStringList { "d", "a", "b", "c", "e" };
    }
    void combinedRankingTakesTheMatchsTotalThenInnerTens()
    {
        QFETCH(int, ruleSet);
        QFETCH(QStringList, order);
        const QList<Json> rows { Json { { "name", "a" }, { "totalScore", 581 },
                                     { "totalDecimalScore", 600.1 }, { "innerTens", 20 } },
            Json {
                { "name", "b" }, { "totalScore", 579 }, { "totalDecimalScore", 610.5 }, { "innerTens", 10 } },
            Json { { "name", "c" }, { "innerTens", 50 } },
            Json {
                { "name", "d" }, { "totalScore", 581 }, { "totalDecimalScore", 600.1 }, { "innerTens", 30 } },
            Json { { "name", "e" }, { "totalScore", nullptr }, { "totalDecimalScore", nullptr } } };
        QStringList ranked;
        for (const Json& row : combinedRankingOrder(rows, RuleSet(ruleSet))) {
            ranked.append(QString::fromStdString(row["name"].get<std::string>()));
        }
        QCOMPARE(ranked, order);
    }

    // Days in use come first with their counts, then the competition days nobody uses, without a
    // count. A relay without a day is counted under All alone.
    void dayChipsFollowTheDaysInUse_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("three on day 2") << QList<int> { 1, 1, 1, 2, 2, 2 }
                                        << QStringList { "All (6)", "Day 1 (3)", "Day 2 (3)", "Day 3" };
        // Day 5 lies past the three competition days, yet it gets a chip because a relay uses it.
        // Days 1 and 3 follow as unused.
        QTest::newRow("days 2 and 5 of three")
            << QList<int> { 2, 5 } << QStringList { "All (2)", "Day 2 (1)", "Day 5 (1)", "Day 1", "Day 3" };
        QTest::newRow("no day") << QList<int> { 0 } << QStringList { "All (1)", "Day 1", "Day 2", "Day 3" };
    }

    void dayChipsFollowTheDaysInUse()
    {
        QFETCH(QList<int>, days);
        QFETCH(QStringList, chips);
        GroupBoardCase f;
        for (qsizetype i = 0; i < days.size(); ++i) {
            // A 0 in the table stands for no day, and the relay number is the position counted
            // from 1.
            f.dayRelay(static_cast<int>(i + 1), days[i] > 0 ? std::optional<int>(days[i]) : std::nullopt);
        }
        auto board = f.board();
        QStringList labels;
        for (const RelayDayChip& chip : board->dayChips()) {
            labels.append(chip.label);
        }
        QCOMPARE(labels, chips);
        board->setDayFilter(2);
        // The filter leaves 3, 1 and 0 relays for the three rows; the relay without a day is
        // hidden as well.
        QCOMPARE(board->visibleRelays().size(), days.count(2));
    }

    // Starts from 3, 5 and 9 to show that renumbering closes the gaps in the existing order: 10,
    // 11, 12. The later steps build on the numbers the earlier ones left, so their order matters.
    void renumberingAndDraggingRewriteTheNumbers()
    {
        GroupBoardCase f;
        f.dayRelay(3, 1);
        f.dayRelay(5, 2);
        f.dayRelay(9, 2);
        auto board = f.board();
        const ScheduleNotice notice = await(board->renumberRelays(10));
        QCOMPARE(notice.text, QStringLiteral("Renumbered 3 relays: 10 \u2192 12"));
        QCOMPARE(f.numbers(), QStringLiteral("10\n11\n12"));
        // Three relays changed, but the group is pushed once for the whole renumbering.
        QCOMPARE(f.publisher->pushedGroups.size(), 1);
        // A drag under a day filter changes nothing.
        board->setDayFilter(2);
        QVERIFY(!await(board->reorderRelays(2, 0)));
        QCOMPARE(f.numbers(), QStringLiteral("10\n11\n12"));
        // Day 0 lifts the filter, after which the same drag is accepted.
        board->setDayFilter(0);
        // Moving the third relay to the front deals the numbers 10 to 12 out again in the new
        // order: the moved relay gets 10, the other two get 11 and 12.
        QVERIFY(await(board->reorderRelays(2, 0)));
        QCOMPARE(f.numbers(), QStringLiteral("11\n12\n10"));
        // The busy state must be over once the awaited drag has finished.
        QVERIFY(!board->isReordering());
        // The first relay on the board is now the dragged one with number 10. Number 11 belongs to
        // another relay, so the change is refused and the stored numbers stay.
        QCOMPARE(await(board->changeRelayNumber(board->relays()[0], 11)).text,
            QStringLiteral("Relay 11 already exists in this group"));
        QCOMPARE(f.numbers(), QStringLiteral("11\n12\n10"));
        // Number 4 is free, so an empty notice means success, and the third line by id changes
        // from 10 to 4.
        QVERIFY(await(board->changeRelayNumber(board->relays()[0], 4)).text.isEmpty());
        QCOMPARE(f.numbers(), QStringLiteral("11\n12\n4"));
    }

    // A swap exchanges the lane numbers while both players stay in their relay. It can therefore
    // fail when the incoming lane is already held by somebody else in that relay.
    void swapsKeepEveryLaneUnique()
    {
        GroupBoardCase f;
        const QList<CompPlayer> s = f.shooters(4);
        const Relay one = f.dayRelay(1, 1);
        const Relay two = f.dayRelay(2, 1);
        f.assignment(one, s[0], 1, AssignmentStatus::assigned);
        f.assignment(one, s[1], 2, AssignmentStatus::assigned);
        f.assignment(two, s[2], 2, AssignmentStatus::assigned);
        f.assignment(two, s[3], 3, AssignmentStatus::assigned);
        auto board = f.board();
        // Looks the assignment up anew at each call, so taps after a swap use the board's current
        // data. The index is a position in the relay's list, not a lane: lane(two, 0) is the
        // player on lane 2.
        const auto lane
            = [&](const Relay& relay, int index) { return board->assignmentsOf(relay.id)[index]; };
        // The first tap picks the source of the swap; a second tap on the same player drops it
        // again.
        QCOMPARE(await(board->onAssignmentTap(lane(one, 0))).text,
            QStringLiteral("Select another player to swap with, or tap empty lane"));
        QVERIFY(await(board->onAssignmentTap(lane(one, 0))).text.isEmpty());
        QVERIFY(!board->swapSource());
        // Relay 1 already holds lane 2: the swap is refused and said so.
        await(board->onAssignmentTap(lane(one, 0)));
        QCOMPARE(
            await(board->onAssignmentTap(lane(two, 0))).text, QStringLiteral("Could not swap the players"));
        QCOMPARE(f.lanes(),
            QStringLiteral("1:1 %1\n1:2 %2\n2:2 %3\n2:3 %4").arg(s[0].id, s[1].id, s[2].id, s[3].id));
        // The refused swap has let go of its source, so this tap selects again. Were the source
        // still held, the tap would clear it and the next one would only start a selection.
        await(board->onAssignmentTap(lane(one, 0)));
        QCOMPARE(await(board->onAssignmentTap(lane(two, 1))).text, QStringLiteral("Players swapped"));
        // Player 1 goes from lane 1 to lane 3 within relay 1, and player 4 from lane 3 to lane 1
        // within relay 2. The other two rows are untouched.
        QCOMPARE(f.lanes(),
            QStringLiteral("1:2 %2\n1:3 %1\n2:1 %4\n2:2 %3").arg(s[0].id, s[1].id, s[2].id, s[3].id));
        QVERIFY(!board->swapSource());
    }

    // The lowest unused lane wins, so 1, 2, 4 gives 3. A lane of 0 in the table means none is
    // free, and a target count of 0 sets no upper limit, so 1 to 3 gives 4.
    void theNextLaneIsTheFirstFree_data()
    {
        QTest::addColumn<int>("targetCount");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("lane");
        QTest::newRow("gap") << 10 << QList<int> { 1, 2, 4 } << 3;
        QTest::newRow("full") << 10 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } << 0;
        QTest::newRow("no lane count") << 0 << QList<int> { 1, 2, 3 } << 4;
    }

    void theNextLaneIsTheFirstFree()
    {
        QFETCH(int, targetCount);
        QFETCH(QList<int>, used);
        QFETCH(int, lane);
        GroupBoardCase f;
        // One shooter more than there are used lanes, so the last one is left over to be added
        // below.
        const QList<CompPlayer> s = f.shooters(static_cast<int>(used.size()) + 1);
        const Relay relay = f.dayRelay(1, 1, targetCount);
        for (qsizetype i = 0; i < used.size(); ++i) {
            f.assignment(relay, s[i], used[i], AssignmentStatus::assigned);
        }
        auto board = f.board();
        QCOMPARE(board->nextFreeLane(board->relays()[0]).value_or(0), lane);
        if (lane > 0) {
            await(board->addPlayerToRelay(board->relays()[0], s.last(), lane, std::nullopt));
            QCOMPARE(f.read(QStringLiteral("SELECT laneNumber FROM player_assignments WHERE playerId = '%1'")
                                .arg(s.last().id)),
                QString::number(lane));
            // The board's own list has to be up to date after the add, without the test loading it
            // again.
            QVERIFY(board->unassignedPlayers().isEmpty());
        }
    }

    // With 10 lanes, 23 shooters need three relays of 10, 10 and 3. A second run would replace
    // those relays, so one locked relay has to stop it before anything is lost.
    void autoAssignDealsOrSaysWhyNot()
    {
        GroupBoardCase f;
        f.shooters(23);
        auto board = f.board();
        QVERIFY(await(board->autoAssignPlayers(10)).text.isEmpty());
        // The left join keeps a relay without players in the result with a count of 0, so a
        // surplus relay would show up here.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT r.relayNumber || ' ' || r.targetCount || ' ' || count(a.id) FROM relays r "
                     "LEFT JOIN player_assignments a ON a.relayId = r.id GROUP BY r.id "
                     "ORDER BY r.relayNumber")),
            QStringLiteral("1 10 10\n2 10 10\n3 10 3"));
        QCOMPARE(board->assignedCount(), 23);
        // The lock is set through the repository and not through the board, after the relays were
        // dealt.
        await(f.repo->setRelayLocked(board->relays()[1].id, true));
        const ScheduleNotice refused = await(board->autoAssignPlayers(10));
        QCOMPARE(refused.text,
            QStringLiteral("Error creating relays: Relay 2 is locked. Unlock it before deleting."));
        // All 23 assignments and all three relays survive the refusal, including the two that are
        // not locked.
        QCOMPARE(board->assignedCount(), 23);
        QCOMPARE(board->relays().size(), 3);
    }

    void dayTimeAndRelayAreStored()
    {
        GroupBoardCase f;
        const Relay relay = f.dayRelay(1, 2);
        auto board = f.board();
        await(board->changeRelayDay(board->relays()[0], std::nullopt));
        await(board->setRelayTime(board->relays()[0], QTime(7, 5)));
        // Clearing the day stores NULL, and joining NULL to text in SQL gives NULL, so ifnull
        // supplies a word to compare. The time is stored with both parts padded: 07:05.
        QCOMPARE(
            f.read(QStringLiteral("SELECT ifnull(scheduledDay, 'none') || ' ' || scheduledTime FROM relays")),
            QStringLiteral("none 07:05"));
        // The new relay takes the number after the existing 1, with 8 lanes on day 3.
        await(board->addRelay(8, 3));
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT relayNumber || ' ' || targetCount || ' ' || scheduledDay FROM relays "
                     "WHERE id <> '%1'")
                            .arg(relay.id)),
            QStringLiteral("2 8 3"));
    }
};

TARVEX_TEST_MAIN(tst_RelayGroupBoard)
#include "tst_relay_group_board.moc"
