/*
 * Checks what the lane panel shows by passing hand-built lane states to laneDetailView and shot
 * lists to laneShotListModel, with no controller or target involved. laneFor builds a state for a
 * named situation, and describe flattens the resulting view into one line of text, so a table row
 * can hold the whole expected panel. The current time is passed in as a fixed value, which makes
 * clock readings exact. The remaining tests cover the panel width and the distances each target
 * model serves.
 */
#include "range/lane_tools/lane_detail_view.h"
#include "range/lane_tools/lane_shot_list_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::MatchPhase;

namespace
{

// Times here are in microseconds, so this is 10000 seconds. It lies well above the longest elapsed
// time used below, 3723 seconds, which keeps the computed start times positive.
constexpr qint64 kNow = 10'000'000'000LL;
constexpr qint64 kSecond = 1'000'000;

// dropped and connectedEmpty have a target but no shooter, while droppedLive has a shooter, a
// running session and shots whose target is gone.
enum class Setup { noTarget, dropped, droppedLive, connectedEmpty, ready, liveSighting, paused, completed };

ShotList shots(int count)
{
    std::vector<training::Shot> list;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.score = 9;
        shot.decimalScore = 9.5;
        list.push_back(shot);
    }
    return ShotList(std::move(list));
}

// Gathers the differences from a blank lane 3 in one LaneChanges and applies them in a single step
// at the end. Fields not set here keep the value forLane gave them.
LaneState laneFor(Setup setup)
{
    LaneState lane = LaneState::forLane(3);
    // Returns before an address is set, which is what tells this case from a dropped target.
    if (setup == Setup::noTarget) {
        return lane;
    }
    LaneChanges c;
    c.targetIp = QStringLiteral("127.0.0.4:10901");
    // Both dropped setups keep their address and lose just the connection.
    c.connected = setup != Setup::dropped && setup != Setup::droppedLive;
    if (setup != Setup::connectedEmpty && setup != Setup::dropped) {
        c.shooter = std::make_shared<const players::Player>();
        c.eventType = training::EventType::airRifle10m;
        c.sessionType = SessionType::match60;
    }
    switch (setup) {
    case Setup::droppedLive:
    case Setup::liveSighting:
        c.isSessionActive = true;
        c.phase = MatchPhase::sighting;
        c.sightingShots = shots(3);
        break;
    case Setup::paused:
        c.isSessionActive = true;
        c.isPaused = true;
        c.phase = MatchPhase::match;
        c.matchShots = shots(12);
        // The count is a change of its own beside the list, so the two have to be given the same
        // number by hand.
        c.matchShotCount = 12;
        break;
    // The shots stay, but isSessionActive isn't set: a completed lane is no longer in session.
    case Setup::completed:
        c.phase = MatchPhase::complete;
        c.matchShots = shots(60);
        c.matchShotCount = 60;
        break;
    // ready, connectedEmpty and dropped need nothing beyond what was set above.
    default:
        break;
    }
    return lane.with(c);
}

// The view in one line: what a tester would read off the panel.
QString describe(const LaneDetailView& v)
{
    QStringList buttons;
    // The order of this table fixes the order of the words in the expected text, for example
    // "resume,stop,motor,replace", whatever the order on the panel.
    const std::pair<bool, const char*> flags[]
        = { { v.pause, "pause" }, { v.resume, "resume" }, { v.stop, "stop" }, { v.clear, "clear" },
              { v.skipSighting, "skip" }, { v.motorSettings, "motor" }, { v.replaceMachine, "replace" } };
    for (const auto& [on, name] : flags) {
        if (on) {
            buttons.append(QString::fromLatin1(name));
        }
    }
    // Indexed by the numeric value of headerButton, so the words must stay in the order of that
    // enum, and a new enumerator needs a word here.
    static const char* heads[] = { "none", "reconnect", "connecting", "disconnect" };
    QString text = v.linkText + (v.headerTinted ? QStringLiteral(" tinted") : QString())
        + QStringLiteral(" | ") + QString::fromLatin1(heads[int(v.headerButton)])
        + (v.headerButtonEnabled ? QString() : QStringLiteral(" off")) + QStringLiteral(" | ")
        + v.statusTitle;
    // The count and the strip appear only when the view has them. A paused match reads "PAUSED
    // 12/60 | strip MATCH 12 shots", while an idle lane has the title alone.
    if (!v.statusCount.isEmpty()) {
        text += QStringLiteral(" ") + v.statusCount;
    }
    if (v.phaseStrip) {
        text += QStringLiteral(" | strip ") + v.phaseName + QStringLiteral(" ") + v.phaseShots;
    }
    // The last separator is added even when no button is on, so expected texts for such lanes end
    // in a bar and a blank.
    return text + QStringLiteral(" | ") + buttons.join(QLatin1Char(','));
}

// Builds a running match whose clock has been going for elapsedUs when read at kNow: the start is
// set back from kNow by that amount. For 301 seconds elapsed of 600, the view has 299 seconds
// left.
LaneState timedLane(std::optional<SessionType> type, qint64 durationUs, qint64 elapsedUs)
{
    LaneChanges c;
    c.targetIp = QStringLiteral("127.0.0.4:10901");
    c.connected = true;
    c.shooter = std::make_shared<const players::Player>();
    c.eventType = training::EventType::airRifle10m;
    c.sessionType = type;
    c.isSessionActive = true;
    c.phase = MatchPhase::match;
    c.timerStartedAt = kNow - elapsedUs;
    c.phaseDuration = durationUs;
    return LaneState::forLane(3).with(c);
}

} // namespace

// Lets the test table hold Setup in a column. The macro specialises a Qt template, so it has to
// stand outside the namespaces.
Q_DECLARE_METATYPE(Setup)

class tst_LaneDetailView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelFollowsTheLanesStateAndConnection_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("competition");
        QTest::addColumn<bool>("reconnecting");
        QTest::addColumn<QString>("view");
        QTest::newRow("no target") << Setup::noTarget << false << false
                                   << "No target assigned | none off | ASSIGN SHOOTER TO START | ";
        QTest::newRow("dropped target") << Setup::dropped << false << false
                                        << "Disconnected tinted | reconnect | ASSIGN SHOOTER TO START | ";
        // The same lane as the row before; the reconnecting flag alone changes the button and
        // switches it off.
        QTest::newRow("dropped while reconnecting")
            << Setup::dropped << false << true
            << "Disconnected tinted | connecting off | ASSIGN SHOOTER TO START | ";
        // The missing connection outweighs the running session: although the lane has a shooter
        // and three sighters, the panel shows neither the strip nor any session button.
        QTest::newRow("dropped mid-session offers nothing but reconnect")
            << Setup::droppedLive << false << false
            << "Disconnected tinted | reconnect | ASSIGN SHOOTER TO START | ";
        QTest::newRow("connected, nobody on it") << Setup::connectedEmpty << false << false
                                                 << "Connected | disconnect | ASSIGN SHOOTER TO START | ";
        QTest::newRow("ready in practice")
            << Setup::ready << false << false << "Connected | disconnect | START SESSION | clear,motor";
        // Clearing is offered in practice but not in competition, here and in the completed rows;
        // the rest of the line is unchanged.
        QTest::newRow("ready in competition")
            << Setup::ready << true << false << "Connected | disconnect | START SESSION | motor";
        // Skipping belongs to the sighting phase and is gone in the match row below. Disconnecting
        // is switched off while a session runs, paused or not.
        QTest::newRow("live sighting")
            << Setup::liveSighting << false << false
            << "Connected | disconnect off | SIGHTING 3 sighting | strip SIGHTING 3 shots | "
               "pause,stop,skip,motor,replace";
        // Resume takes the place of pause, and the 60 comes from the match60 session type.
        QTest::newRow("paused match")
            << Setup::paused << false << false
            << "Connected | disconnect off | PAUSED 12/60 | strip MATCH 12 shots | resume,stop,motor,replace";
        QTest::newRow("completed in practice")
            << Setup::completed << false << false
            << "Connected | disconnect | NEW SESSION | clear,motor,replace";
        QTest::newRow("completed in competition")
            << Setup::completed << true << false << "Connected | disconnect | NEW SESSION | motor,replace";
    }
    void panelFollowsTheLanesStateAndConnection()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, competition);
        QFETCH(bool, reconnecting);
        QFETCH(QString, view);
        QCOMPARE(describe(laneDetailView(laneFor(setup), competition, reconnecting, kNow)), view);
    }

    // The settings sections belong to practice and the competitor card to competition, while the
    // scoring sections and shot details depend on shots being there.
    void sectionsFollowModeAndShots()
    {
        const LaneDetailView ready = laneDetailView(laneFor(Setup::ready), false, false, kNow);
        QVERIFY(ready.settingsSections && !ready.competitorCard);
        QVERIFY(!ready.scoringSections && !ready.shotDetails);
        const LaneDetailView sighting = laneDetailView(laneFor(Setup::liveSighting), true, false, kNow);
        QVERIFY(!sighting.settingsSections && sighting.competitorCard);
        QVERIFY(sighting.scoringSections && sighting.shotDetails);
        // Only sighters: the list without the correction.
        QVERIFY(!sighting.correctButton);
        // The two lines differ in the competition flag alone: with the same 60 match shots, the
        // correction is offered in competition and withheld in practice.
        QVERIFY(laneDetailView(laneFor(Setup::completed), true, false, kNow).correctButton);
        QVERIFY(!laneDetailView(laneFor(Setup::completed), false, false, kNow).correctButton);
    }

    void clockTurnsOrangeBelowFiveMinutesAndRedAtTimeUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("tone");
        // The session types travel through the table as plain integers and are cast back in the
        // test, so no further type has to be declared to Qt.
        const int unlimited = int(SessionType::unlimited);
        const int match60 = int(SessionType::match60);
        // Exactly 300 seconds left still counts as normal; the warning starts below that, at 299
        // seconds in the next row.
        QTest::newRow("exactly five minutes left")
            << match60 << 600 * kSecond << 300 * kSecond << "05:00" << int(LaneClockTone::normal);
        QTest::newRow("4:59 left") << match60 << 600 * kSecond << 301 * kSecond << "04:59"
                                   << int(LaneClockTone::warning);
        // One second past the end stays at 00:00 and doesn't turn negative.
        QTest::newRow("time up") << match60 << 600 * kSecond << 601 * kSecond << "00:00"
                                 << int(LaneClockTone::timeUp);
        // Without a limit the clock counts up and has no warning. 3723 seconds are 1 hour, 2
        // minutes and 3 seconds; the hour field is left out below 3600, as the next row shows.
        QTest::newRow("unlimited past an hour")
            << unlimited << qint64(0) << 3723 * kSecond << "01:02:03" << int(LaneClockTone::normal);
        QTest::newRow("unlimited just under an hour")
            << unlimited << qint64(0) << 3599 * kSecond << "59:59" << int(LaneClockTone::normal);
    }
    void clockTurnsOrangeBelowFiveMinutesAndRedAtTimeUp()
    {
        QFETCH(int, type);
        QFETCH(qint64, duration);
        QFETCH(qint64, elapsed);
        const LaneDetailView view
            = laneDetailView(timedLane(SessionType(type), duration, elapsed), false, false, kNow);
        QVERIFY(view.phaseStrip);
        // QTEST looks up the expected value by column name, which is why clock and tone aren't
        // fetched above.
        QTEST(view.clockText, "clock");
        QTEST(int(view.clockTone), "tone");
    }

    void panelWidthFollowsTheScreen()
    {
        // Below 800 the width is 45 percent of the screen: 799 gives 359.55 and 800 gives 360.
        // From there on it stays at 360, since 1920 would otherwise give 864.
        QCOMPARE(laneDetailPanelWidth(799), 359.55);
        QCOMPARE(laneDetailPanelWidth(800), 360.0);
        QCOMPARE(laneDetailPanelWidth(1920), 360.0);
    }

    void modelsServeTheirDistances_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("served");
        QTest::newRow("model2") << int(target::TargetModel::model2) << QList<int> { 25, 50 };
        QTest::newRow("model3") << int(target::TargetModel::model3) << QList<int> { 50 };
        QTest::newRow("legacy") << int(target::TargetModel::legacy) << QList<int> { 10 };
        QTest::newRow("model1") << int(target::TargetModel::model1) << QList<int> { 10 };
        QTest::newRow("score") << int(target::TargetModel::score) << QList<int> { 10 };
    }
    void modelsServeTheirDistances()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, served);
        // Goes through the three distances for each model, so a distance missing from the list
        // must be refused, not merely left untested.
        for (int metres : { 10, 25, 50 }) {
            QCOMPARE(modelSupportsDistance(target::TargetModel(model), metres), served.contains(metres));
        }
    }

    void shotListMergesNewestFirstUpToItsLimit()
    {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        std::vector<training::Shot> match;
        std::vector<training::Shot> sighters;
        for (int i = 0; i < 12; ++i) {
            training::Shot shot;
            // Match shots start 10 seconds after the lone sighter, which makes the sighter the
            // oldest of the 13 shots and the last row when nothing is cut off.
            shot.timestamp = start.addSecs(10 + i);
            shot.score = 10;
            shot.decimalScore = 10.4;
            // Six of the twelve are inner tens, those with an even i. The newest shot has i = 11
            // and shows a plain 10, the one before it has i = 10 and shows 10*.
            shot.isInnerTen = i % 2 == 0;
            shot.x = 1.0;
            match.push_back(shot);
        }
        training::Shot sighter;
        sighter.timestamp = start;
        sighter.score = 8;
        sighter.decimalScore = 8.2;
        sighter.y = 5.0;
        sighters.push_back(sighter);
        const LaneShotListModel list = laneShotListModel(ShotList(match), ShotList(sighters), false, 10);
        QCOMPARE(list.rows.size(), 10);
        // Twelve match shots and one sighter make 13, so a limit of 10 hides 3.
        QCOMPARE(list.hidden, 3);
        QCOMPARE(list.rows.first().number, QStringLiteral("#12"));
        QCOMPARE(list.rows.first().integerScore, QStringLiteral("10"));
        QCOMPARE(list.rows[1].integerScore, QStringLiteral("10*"));
        QCOMPARE(list.rows.first().direction, QStringLiteral("→"));
        // The summary leaves the sighter out: 12 times 10 is 120 and 12 times 10.4 is 124.8. Its y
        // of 5.0 doesn't show in the offset below either, which is purely to the right.
        QCOMPARE(list.summary.first().value, QStringLiteral("120 (124.8)"));
        QCOMPARE(list.summary[1].value, QStringLiteral("12 / 6"));
        QCOMPARE(list.summary[2].value, QStringLiteral("R 1.0 mm"));

        // With a limit of 20 the sighter is listed too, under a number of its own. The flag set to
        // true leaves the decimal total alone, without the integer one.
        const LaneShotListModel all = laneShotListModel(ShotList(match), ShotList(sighters), true, 20);
        QCOMPARE(all.rows.last().number, QStringLiteral("S1"));
        QCOMPARE(all.rows.last().direction, QStringLiteral("↑"));
        QCOMPARE(all.summary.first().value, QStringLiteral("124.8"));
        // Sighters alone give no summary.
        QVERIFY(laneShotListModel(ShotList(), ShotList(sighters), false, 10).summary.isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_LaneDetailView)
#include "tst_lane_detail_view.moc"
