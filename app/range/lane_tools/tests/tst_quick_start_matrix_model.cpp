/*
 * Drives the quick start matrix through its setters, squad loading and template loading, then
 * reads rows, ready counts and starts back. A lane is ready once it has both a player and an
 * event, and starts returns just those lanes. Squads are dealt out by position over the sorted
 * lanes, while templates are matched by lane number. The closing test passes the starts to
 * startLanesFromMatrix with recorded steps to pin the order of the calls.
 */
#include "range/lane_tools/quick_start_matrix_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using range::LaneState;
using range::PracticeTemplate;
using range::QuickStartMatrixModel;
using range::SessionType;
using range::TemplateLaneEntry;
using training::EventType;

namespace
{

players::Player matrixPlayer(const QString& id)
{
    players::Player player;
    player.id = id;
    player.name = QStringLiteral("Shooter ") + id;
    return player;
}

// Ids run from m1 to the count, so a test picks who can be found: with a count of 5, "m5" exists
// and "gone" does not.
QList<players::Player> matrixPlayers(int count)
{
    QList<players::Player> out;
    for (int i = 1; i <= count; ++i) {
        out.append(matrixPlayer(QStringLiteral("m%1").arg(i)));
    }
    return out;
}

// Keeps the numbers in the order given, which lets tests pass lanes unsorted.
QList<LaneState> emptyLanes(const QList<int>& numbers)
{
    QList<LaneState> lanes;
    for (int n : numbers) {
        lanes.append(LaneState::forLane(n));
    }
    return lanes;
}

// Gives an empty string for a lane without a player, so the expectation tables can use "" for an
// empty lane.
QString playerOn(const QuickStartMatrixModel& model, int lane)
{
    const auto& row = model.row(lane);
    return row.player ? row.player->id : QString();
}

} // namespace

class tst_QuickStartMatrixModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lanesWithShooterAndEventOpenReady()
    {
        LaneState ready = LaneState::forLane(2);
        ready.shooter = std::make_shared<const players::Player>(matrixPlayer(QStringLiteral("a")));
        ready.eventType = EventType::airRifle10m;
        ready.sessionType = SessionType::match60;
        // Has a shooter but no event and no session type: it opens in the matrix, yet does not
        // count as ready.
        LaneState bare = LaneState::forLane(5);
        bare.shooter = std::make_shared<const players::Player>(matrixPlayer(QStringLiteral("b")));
        const QuickStartMatrixModel model(shell::RangeType::range10m, { ready, bare });
        QCOMPARE(model.laneNumbers(), (QList<int> { 2, 5 }));
        QCOMPARE(model.readyCount(), 1);
        QCOMPARE(model.row(2).sessionType, SessionType::match60);
        // A lane without a session type falls back to unlimited.
        QCOMPARE(model.row(5).sessionType, SessionType::unlimited);
        QCOMPARE(model.starts().size(), 1);
        QCOMPARE(model.starts().first().first, 2);
    }

    void loadSquadFillsLanesInAscendingOrder_data()
    {
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<shell::RangeType>("range");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<EventType>("defaultEvent");
        // Sorted, the lanes are 1, 2, 3 and take m1, m2, m3; m4 and m5 find no lane. The expected
        // ids follow the order of the input, 3, 1, 2, and so read m3, m1, m2.
        QTest::newRow("five members on lanes 3, 1, 2")
            << QList<int> { 3, 1, 2 } << QStringList { "m1", "m2", "m3", "m4", "m5" }
            << shell::RangeType::range10m << QStringList { "m3", "m1", "m2" } << EventType::airPistol10m;
        // The single member goes to lane 2, the lowest number, although lane 4 is listed first.
        QTest::newRow("fewer members than lanes")
            << QList<int> { 4, 2, 6 } << QStringList { "m2" } << shell::RangeType::range50m
            << QStringList { "", "m2", "" } << EventType::freePistol50m;
        // An id that cannot be found still uses up its position: lane 2 stays empty and m3 keeps
        // lane 3 instead of moving up.
        QTest::newRow("a gone member leaves its lane, the next keep theirs")
            << QList<int> { 1, 2, 3 } << QStringList { "m1", "gone", "m3" } << shell::RangeType::range25m
            << QStringList { "m1", "", "m3" } << EventType::sportsPistol25m;
    }
    void loadSquadFillsLanesInAscendingOrder()
    {
        QFETCH(QList<int>, lanes);
        QFETCH(QStringList, members);
        QFETCH(shell::RangeType, range);
        QFETCH(QStringList, expected);
        QFETCH(EventType, defaultEvent);
        QuickStartMatrixModel model(range, emptyLanes(lanes));
        model.loadSquad(members, matrixPlayers(5));
        for (qsizetype i = 0; i < lanes.size(); ++i) {
            QCOMPARE(playerOn(model, lanes.at(i)), expected.at(i));
            // The default event of the range goes just to lanes that received a player: air pistol
            // at 10 m, sports pistol at 25 m and free pistol at 50 m.
            if (!expected.at(i).isEmpty()) {
                QCOMPARE(model.row(lanes.at(i)).event, std::optional(defaultEvent));
            } else {
                QVERIFY(!model.row(lanes.at(i)).event);
            }
        }
    }

    void loadSquadKeepsAnEventAlreadyChosen()
    {
        QuickStartMatrixModel model(shell::RangeType::range50m, emptyLanes({ 1, 2 }));
        // The event and session type are set before the squad is loaded. Loading fills gaps, so
        // lane 1 gets the default and lane 2 keeps both choices.
        model.setEvent(2, EventType::rifle3P50m);
        model.setSessionType(2, SessionType::match40);
        model.loadSquad({ "m1", "m2" }, matrixPlayers(2));
        QCOMPARE(model.row(1).event, std::optional(EventType::freePistol50m));
        QCOMPARE(model.row(2).event, std::optional(EventType::rifle3P50m));
        QCOMPARE(model.row(2).sessionType, SessionType::match40);
    }

    void templateSavedFromLanesOneToFourChangesOnlyLanesThreeAndFour()
    {
        QuickStartMatrixModel source(shell::RangeType::range10m, emptyLanes({ 1, 2, 3, 4 }));
        const QList<players::Player> players = matrixPlayers(4);
        for (int lane = 1; lane <= 4; ++lane) {
            source.setPlayer(lane, players.at(lane - 1));
            source.setEvent(lane, EventType::airRifle10m);
            source.setSessionType(lane, SessionType::match60);
        }
        // A cleared row is still part of the saved template, as an entry with no player or event
        // and the session type unlimited.
        source.clearRow(2);
        PracticeTemplate saved;
        saved.lanes = source.templateEntries();
        QCOMPARE(saved.lanes.at(1),
            (TemplateLaneEntry { 2, std::nullopt, std::nullopt, QStringLiteral("unlimited") }));

        // Lanes 3 and 4 are the overlap with the template. Its entries for lanes 1 and 2 find no
        // row here, and lanes 5 and 6 have no entry, so they must stay as they were.
        QuickStartMatrixModel target(shell::RangeType::range10m, emptyLanes({ 3, 4, 5, 6 }));
        target.setPlayer(5, players.at(0));
        target.setEvent(5, EventType::airPistol10m);
        target.loadTemplate(saved, players);
        QCOMPARE(playerOn(target, 3), QStringLiteral("m3"));
        QCOMPARE(playerOn(target, 4), QStringLiteral("m4"));
        QCOMPARE(target.row(4).sessionType, SessionType::match60);
        QCOMPARE(playerOn(target, 5), QStringLiteral("m1"));
        QCOMPARE(target.row(5).event, std::optional(EventType::airPistol10m));
        QVERIFY(!target.row(6).player);
        // Lanes 3 and 4 from the template and lane 5 from before; lane 6 is still empty.
        QCOMPARE(target.readyCount(), 3);
    }

    // A field missing from the entry leaves the row's value alone, while a name that cannot be
    // resolved resets it: the player and event are cleared, and the session type falls back to
    // unlimited.
    void templateEntriesThatNoLongerMatchClearOrDefault_data()
    {
        QTest::addColumn<TemplateLaneEntry>("entry");
        QTest::addColumn<bool>("hasPlayer");
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<SessionType>("type");
        QTest::newRow("a player who is gone")
            << TemplateLaneEntry { 1, QStringLiteral("gone"), std::nullopt, std::nullopt } << false
            << std::optional(EventType::airRifle10m) << SessionType::match40;
        QTest::newRow("an unknown event name")
            << TemplateLaneEntry { 1, std::nullopt, QStringLiteral("laser10m"), std::nullopt } << true
            << std::optional<EventType>() << SessionType::match40;
        QTest::newRow("an unknown session type")
            << TemplateLaneEntry { 1, std::nullopt, std::nullopt, QStringLiteral("match99") } << true
            << std::optional(EventType::airRifle10m) << SessionType::unlimited;
        // The event name is resolved without regard to the range, so a 25 m event survives in a 10
        // m matrix.
        QTest::newRow("an event of another range is kept")
            << TemplateLaneEntry { 1, std::nullopt, QStringLiteral("rapidFire25m"), std::nullopt } << true
            << std::optional(EventType::rapidFire25m) << SessionType::match40;
    }
    void templateEntriesThatNoLongerMatchClearOrDefault()
    {
        QFETCH(TemplateLaneEntry, entry);
        QFETCH(bool, hasPlayer);
        QFETCH(std::optional<EventType>, event);
        QFETCH(SessionType, type);
        QuickStartMatrixModel model(shell::RangeType::range10m, emptyLanes({ 1 }));
        // The row starts fully set, which makes a kept value and a cleared one tell apart in the
        // checks below.
        model.setPlayer(1, matrixPlayer(QStringLiteral("m1")));
        model.setEvent(1, EventType::airRifle10m);
        model.setSessionType(1, SessionType::match40);
        PracticeTemplate saved;
        // Lane 9 is not in the matrix. Its entry comes first, so the test also shows that it is
        // passed over without stopping the entry for lane 1.
        saved.lanes = { TemplateLaneEntry { 9, QStringLiteral("m1"), std::nullopt, std::nullopt }, entry };
        model.loadTemplate(saved, matrixPlayers(1));
        QCOMPARE(model.row(1).player.has_value(), hasPlayer);
        QCOMPARE(model.row(1).event, event);
        QCOMPARE(model.row(1).sessionType, type);
    }

    void duplicatedShootersAreCountedOnceAndStillStart()
    {
        QuickStartMatrixModel model(shell::RangeType::range10m, emptyLanes({ 1, 2, 3, 4 }));
        const players::Player anna = matrixPlayer(QStringLiteral("anna"));
        for (int lane : { 1, 2, 3 }) {
            model.setPlayer(lane, anna);
            model.setEvent(lane, EventType::airPistol10m);
        }
        model.setPlayer(4, matrixPlayer(QStringLiteral("ben")));
        // The set names a shooter once however many lanes repeat them. Ben stands on one lane and
        // is not in it.
        QCOMPARE(model.duplicatedPlayerIds(), QSet<QString> { QStringLiteral("anna") });
        // A repeated shooter is reported but not held back, so lanes 1 to 3 all start. Lane 4 has
        // no event and does not.
        QCOMPARE(model.starts().size(), 3);
        // Taking the player off lane 2 leaves Anna on lanes 1 and 3, still a duplicate, with two
        // lanes ready. Clearing lane 1 then leaves her on lane 3 alone, which ends the duplicate.
        model.setPlayer(2, std::nullopt);
        QCOMPARE(model.readyCount(), 2);
        model.clearRow(1);
        QVERIFY(model.duplicatedPlayerIds().isEmpty());
        QCOMPARE(model.readyCount(), 1);
    }

    void startsAllLanesAfterAssigningEach()
    {
        // Passed in descending order so that the test can tell input order from sorted order; the
        // starts below follow the input, 3 before 1.
        QuickStartMatrixModel model(shell::RangeType::range10m, emptyLanes({ 3, 1 }));
        for (int lane : { 3, 1 }) {
            model.setPlayer(lane, matrixPlayer(QStringLiteral("m%1").arg(lane)));
            model.setEvent(lane, EventType::airRifle10m);
        }
        // Lane 3 keeps the unlimited default. The difference decides the opening phase: unlimited
        // goes straight to match, match60 begins with sighting.
        model.setSessionType(1, SessionType::match60);
        QStringList calls;
        // Both steps write into the same list, so the order between assigning and starting can be
        // checked and not just the order within each.
        range::QuickStartLaneSteps steps;
        steps.assign = [&calls](int lane, const range::LaneStartConfig& config) {
            calls.append(QStringLiteral("assign %1 %2").arg(lane).arg(config.player.id));
        };
        // The coroutine reaches calls through the lambda's capture, so the lambda and the list
        // must both outlive the task.
        steps.start = [&calls](int lane, training::MatchPhase phase) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("start %1 %2").arg(lane).arg(int(phase)));
            co_return true;
        };
        // Blocks until the task has finished, so calls is complete when it is read. The result
        // counts the lanes started, and both steps report true here.
        const int started = QCoro::waitFor(range::startLanesFromMatrix(model.starts(), steps));
        QCOMPARE(started, 2);
        // Every lane is assigned before the first one starts; interleaved calls such as assign 3,
        // start 3, assign 1 would fail.
        QCOMPARE(calls,
            (QStringList { "assign 3 m3", "assign 1 m1",
                QStringLiteral("start 3 %1").arg(int(training::MatchPhase::match)),
                QStringLiteral("start 1 %1").arg(int(training::MatchPhase::sighting)) }));
        QCOMPARE(range::matrixStartNotice(2), QStringLiteral("Started 2 lane(s) from matrix"));
    }
};

TARVEX_TEST_MAIN(tst_QuickStartMatrixModel)
#include "tst_quick_start_matrix_model.moc"
