/*
 * Checks the wording and the choices shown while a relay runs: expected shot counts, the summary
 * bar, lane selection, the officer's questions, the proposed end results and the report lines. Two
 * helpers supply the state, one building a competition context with an assignment per lane, the
 * other driving a real LaneManager from connection to fired shots. The functions under test then
 * read the context and the manager side by side, so a lane may exist in one and be absent from the
 * other. In the table-driven tests Qt Test calls the _data method first, and the method of the
 * same name then runs once per row.
 */
#include "range/controller/lane_manager.h"
#include "range/dashboard/relay_run_texts.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::competition::AssignmentStatus;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// Assignments are appended in lane order, so lane n sits at index n - 1; tests that change
// assignments[1] are changing lane 2. The relay is number 2 of 3, which is where the summary's
// "Relay 2 of 3" comes from.
CompetitionContext relayTextsContext(int lanes, MatchMode mode)
{
    CompetitionContext context;
    context.active = true;
    context.competition = tarvex::competition::Competition {};
    tarvex::competition::CompEvent event;
    event.eventType = EventType::airRifle10m;
    event.matchType = mode;
    context.event = event;
    tarvex::competition::Relay relay;
    relay.relayNumber = 2;
    context.relay = relay;
    context.relayCount = 3;
    for (int lane = 1; lane <= lanes; ++lane) {
        Assignment assignment;
        assignment.laneNumber = lane;
        context.assignments.append(assignment);
    }
    return context;
}

tarvex::players::Player relayTextsShooter(int lane, const QString& name)
{
    tarvex::players::Player player;
    player.id = QStringLiteral("p%1").arg(lane);
    player.name = name;
    return player;
}

// The order of calls matters: the lane is added, connected and configured before its session
// starts, and the session starts directly in the match phase so that the shots count as match
// shots. With active false the session is stopped only after the shots are in, which gives an
// ended lane that still has its results.
void relayTextsLane(LaneManager& lanes, int lane, SessionType type, int matchShots, bool active)
{
    lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane + 1));
    lanes.setLaneConnected(lane, true);
    lanes.configureLane(lane, relayTextsShooter(lane, QStringLiteral("Shooter %1").arg(lane)),
        EventType::airRifle10m, type, RuleSet::issf, false);
    lanes.startLaneSession(lane, MatchPhase::match);
    for (int i = 0; i < matchShots; ++i) {
        tarvex::training::Shot shot;
        shot.score = 9;
        shot.decimalScore = 9.4;
        // Fixed times keep the runs repeatable. Lanes are 100 s apart and shots 1 s apart, so even
        // 60 shots on lane 1 (offsets 100 to 159 s) end before lane 2 begins at 200 s.
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + lane * 100000 + i * 1000);
        lanes.addShot(lane, shot);
    }
    if (!active) {
        lanes.stopLaneSession(lane);
    }
}

} // namespace

class tst_RelayRunTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expectedShotsFollowTheEventsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shots");
        QTest::newRow("practice") << int(MatchMode::practice) << 999;
        QTest::newRow("match40") << int(MatchMode::match40) << 40;
        QTest::newRow("finals") << int(MatchMode::finals) << 24;
        QTest::newRow("shadow finals") << int(MatchMode::shadowFinals) << 24;
        QTest::newRow("rank me") << int(MatchMode::rankMe) << 60;
        // No mode has the value -1 here; the test turns it into an empty optional, for which 60
        // shots are expected.
        QTest::newRow("no event") << -1 << 60;
    }
    void expectedShotsFollowTheEventsMode()
    {
        QFETCH(int, mode);
        QFETCH(int, shots);
        const std::optional<MatchMode> given
            = mode < 0 ? std::nullopt : std::optional<MatchMode>(static_cast<MatchMode>(mode));
        QCOMPARE(relayExpectedShots(given), shots);
    }

    void summaryCountsEveryLanesFiredShots()
    {
        // The loaded copies say nothing fired; the lanes' match shots count.
        LaneManager lanes;
        // Eight assignments at 60 shots each give the 480 in the progress text, although just two
        // of the lanes are ever set up in the manager. The fired side is 60 + 40 = 100.
        CompetitionContext context = relayTextsContext(8, MatchMode::match60);
        relayTextsLane(lanes, 1, SessionType::match60, 60, true);
        relayTextsLane(lanes, 2, SessionType::match60, 40, true);
        context.assignments[2].shotsFired = 0;
        // The 4 is passed in by the caller and is printed as the active count; it is not derived
        // from the two running lanes.
        const std::optional<RelayBarSummary> summary = relayBarSummary(context, lanes, 4);
        QVERIFY(summary);
        QCOMPARE(summary->relayText, QStringLiteral("Relay 2 of 3"));
        QCOMPARE(summary->eventCode, QStringLiteral("AR 10m"));
        QCOMPARE(summary->progressText, QStringLiteral("4 active • 100/480 shots"));

        // Without a relay in the context there is nothing to sum up, so the result is an empty
        // optional and not a blank summary.
        context.relay.reset();
        QVERIFY(!relayBarSummary(context, lanes, 4));
    }

    void selectMenuAddsOrReplaces_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("expected");
        // The test starts with lane 9 selected, a lane the manager does not know. "all" adds lanes
        // 1 to 3 to it, while the other values drop it.
        QTest::newRow("all keeps the selection") << "all" << QList<int> { 1, 2, 3, 9 };
        QTest::newRow("none") << "none" << QList<int> {};
        // Lane 3 has fired 40 of 40 but its session was not stopped, so it counts as active here
        // and as complete in the last row.
        QTest::newRow("active replaces") << "active" << QList<int> { 1, 3 };
        QTest::newRow("paused replaces") << "paused" << QList<int> { 2 };
        QTest::newRow("completed") << "complete" << QList<int> { 3 };
    }
    void selectMenuAddsOrReplaces()
    {
        QFETCH(QString, value);
        QFETCH(QList<int>, expected);
        LaneManager lanes;
        relayTextsLane(lanes, 1, SessionType::match60, 5, true);
        relayTextsLane(lanes, 2, SessionType::match60, 5, true);
        // Pausing moves lane 2 out of the active group and into the paused one, so it must follow
        // the start of the session.
        lanes.pauseLaneTimer(2);
        relayTextsLane(lanes, 3, SessionType::match40, 40, true);
        const QSet<int> chosen = relaySelection(value, { 9 }, relayLaneCounts(lanes));
        // A QSet has no fixed order, so the lanes are sorted before they are compared.
        QList<int> sorted(chosen.cbegin(), chosen.cend());
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, expected);
    }

    void questionsReadAsTheOfficerSeesThem_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // The questions are built while the table is filled. 245400 ms is 245 whole seconds, or
        // 4:05; the remaining 400 ms are dropped. The optional may be dereferenced because at
        // least one second is left.
        QTest::newRow("4 min 5 s of sighting")
            << *switchToMatchQuestion(245400) << "Sighter time remaining: 4:05\nSwitch to match phase?";
        QTest::newRow("under a minute")
            << *switchToMatchQuestion(9000) << "Sighter time remaining: 0:09\nSwitch to match phase?";
        QTest::newRow("back to sighting") << switchToSightQuestion(
            10) << "This is unusual. 10 match shots already fired.\nSwitch back to sighting?";
        QTest::newRow("DNF without a name") << dnfQuestion(std::nullopt, 3)
                                            << "Mark this player on Lane 3 as Did Not Finish? Their partial "
                                               "score will be saved.";
        // An empty name must read the same as a missing one, or the sentence would have a gap
        // after "Mark".
        QTest::newRow("DNF with an empty name") << dnfQuestion(QString(), 3)
                                                << "Mark this player on Lane 3 as Did Not Finish? Their "
                                                   "partial score will be saved.";
        // The name holds text that looks like a QString::arg placeholder. It has to come out
        // unchanged, with the 7 placed after "Lane"; filling in the name first and the lane in a
        // second arg call would put the 7 inside the name.
        QTest::newRow("DNF of a name with a marker") << dnfQuestion(QStringLiteral("Anna %2"),
            7) << "Mark Anna %2 on Lane 7 as Did Not Finish? Their partial score will be saved.";
        QTest::newRow("late join in the match") << lateJoinMatchQuestion(QStringLiteral("Ben"), 4)
                                                << "Ben will join Lane 4 in the MATCH phase — they will NOT "
                                                   "get sighting shots. Add anyway?";
    }
    void questionsReadAsTheOfficerSeesThem()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // The limit is one full second: 999 ms would show as 0:00 and gives no question, 1000 ms does.
    void underOneSecondOfSightingAsksNothing()
    {
        QVERIFY(!switchToMatchQuestion(999));
        QVERIFY(!switchToMatchQuestion(0));
        QVERIFY(switchToMatchQuestion(1000));
    }

    void endRelayRowsProposeEachLanesOutcome()
    {
        LaneManager lanes;
        // Five assignments, but lane 5 is never added to the manager. Such a lane still gets a
        // row, proposed as "dns".
        CompetitionContext context = relayTextsContext(5, MatchMode::match60);
        context.assignments[0].bibNumber = 101;
        relayTextsLane(lanes, 1, SessionType::match60, 60, true);
        // Out already, though at its limit.
        relayTextsLane(lanes, 2, SessionType::match60, 60, true);
        // A status already recorded on the assignment wins over the count; by its 60 of 60 shots
        // alone lane 2 would be proposed as completed.
        context.assignments[1].status = AssignmentStatus::dnf;
        // 37 of 60 shots on a lane that is still running leads to the proposal "dnf".
        relayTextsLane(lanes, 3, SessionType::match60, 37, true);
        // A finals lane that ended with match shots finished.
        relayTextsLane(lanes, 4, SessionType::finals, 24, false);
        const QList<EndRelayRow> rows = endRelayRows(context, lanes);
        QCOMPARE(rows.size(), 5);
        QStringList statuses;
        for (const EndRelayRow& row : rows) {
            statuses.append(row.status);
        }
        QCOMPARE(statuses, (QStringList { "completed", "dnf", "dnf", "completed", "dns" }));
        QCOMPARE(rows[0].badge, QStringLiteral("101"));
        // A lane without a bib number shows a dash.
        QCOMPARE(rows[1].badge, QStringLiteral("-"));
        QCOMPARE(rows[2].name, QStringLiteral("Shooter 3"));
        // Points add up the whole-ring scores, 37 x 9 = 333; the decimal scores of 9.4 would have
        // given 347.8.
        QCOMPARE(rows[2].shotsText, QStringLiteral("37 shots · 333 pts"));
        // With no shooter known for the lane, its number stands in for the name.
        QCOMPARE(rows[4].name, QStringLiteral("Lane 5"));
        QCOMPARE(rows[4].shotsText, QStringLiteral("0 shots · 0 pts"));
    }

    // Each reason is a pair of texts. In the last pair the second text is shorter than the first,
    // so the two must not be swapped.
    void weatherIsStoredShort()
    {
        QCOMPARE(relayEndReasons().last().first, QStringLiteral("Weather/Other"));
        QCOMPARE(relayEndReasons().last().second, QStringLiteral("Weather"));
        QCOMPARE(relayEndReasons().first().second, QStringLiteral("Normal Completion"));
    }

    void summaryLines_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one shooter") << relayShooterLine(1, QStringLiteral("Air Rifle"))
                                     << "1 shooter  ·  Air Rifle";
        QTest::newRow("twelve shooters")
            << relayShooterLine(12, QStringLiteral("Air Rifle")) << "12 shooters  ·  Air Rifle";
        // Hours and minutes are padded to two digits and the 42 seconds are cut off, not rounded
        // up.
        QTest::newRow("five past nine")
            << relayCompletedAtLine(QDateTime(QDate(2026, 5, 2), QTime(9, 5, 42))) << "Completed at 09:05";
        QTest::newRow("evening") << relayCompletedAtLine(QDateTime(QDate(2026, 5, 2), QTime(21, 40)))
                                 << "Completed at 21:40";
        // Just the file name is taken from the path; the folders are left out.
        QTest::newRow("saved file") << relayReportLine(RelayReportEntry { QStringLiteral("Safety Record"),
            QStringLiteral("/docs/Tarvex Results/Cup/relay_1.pdf"), {}, false })
                                    << "Safety Record — relay_1.pdf";
        QTest::newRow("failure") << relayReportLine(
            RelayReportEntry { QStringLiteral("Relay Summary"), {}, QStringLiteral("No events"), false })
                                 << "Relay Summary FAILED — No events";
        QTest::newRow("failure without text")
            << relayReportLine(RelayReportEntry { QStringLiteral("Relay Summary"), {}, {}, false })
            << "Relay Summary FAILED — unknown error";
        // The last field marks a document that cannot be made yet. It takes precedence over the
        // error text, so the line does not say FAILED.
        QTest::newRow("not made yet") << relayReportLine(RelayReportEntry { QStringLiteral("Safety Record"),
            {}, QStringLiteral("PDF documents are not available yet."), true })
                                      << "Safety Record — not available yet";
    }
    void summaryLines()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // One saved file is enough for the "saved" heading, even beside a failure. The "not available
    // yet" heading needs a list in which no entry is a real failure.
    void headingSaysWhetherAnyFileWasWritten()
    {
        const RelayReportEntry failed { QStringLiteral("Safety Record"), {}, QStringLiteral("x"), false };
        const RelayReportEntry saved { QStringLiteral("Relay Summary"), QStringLiteral("/a/b.pdf"), {},
            false };
        const RelayReportEntry notYet { QStringLiteral("Relay Summary"), {}, QStringLiteral("y"), true };
        QCOMPARE(relayReportsHeading({ failed, failed }), QStringLiteral("PDF generation failed:"));
        QCOMPARE(relayReportsHeading({ failed, saved }), QStringLiteral("PDFs saved to Tarvex Results:"));
        // An empty list counts as a failure, although it holds no failed entry.
        QCOMPARE(relayReportsHeading({}), QStringLiteral("PDF generation failed:"));
        QCOMPARE(
            relayReportsHeading({ notYet, notYet }), QStringLiteral("PDF documents are not available yet."));
        // A real failure beside a document not made yet is still a failure.
        QCOMPARE(relayReportsHeading({ failed, notYet }), QStringLiteral("PDF generation failed:"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included
// here, below the full definition it needs.
TARVEX_TEST_APPLESS_MAIN(tst_RelayRunTexts)
#include "tst_relay_run_texts.moc"
