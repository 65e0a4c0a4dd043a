/*
 * Runs 25 m courses on a solo screen, with database-backed stores and a fake target that exchanges
 * JSON lines with it. Commands from the flow go out to the target, and the states and shots the
 * test sends in the target's name move the course on. These messages arrive through the event
 * loop, so a step has to wait for its effect before the next one starts; the helpers return false
 * when the effect does not come in time. Results are read from the course state, the commands
 * received, the spoken text and the database file.
 */
#include "flow_fixture.h"

#include "audio/audio_cue_25m.h"
#include "recording_sound_player.h"
#include "solo/screen/course_25m_flow.h"
#include "target/course_25m.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using target::CompetitionPhase25m;
using target::StageType25m;
using training::EventType;
using training::MatchMode;

namespace
{

// A 25 m course on the solo screen against a fake target that can score every 25 m event.
struct CourseRun {
    FlowFixture f;
    audio::test::RecordingPlayerFactory sounds;
    tarvex::test::FakeTarget target;
    // Both are borrowed: the screen belongs to f, and the flow is obtained from the screen. They
    // are valid only while f keeps that screen.
    HomeScreenController* screen = nullptr;
    Course25mFlow* flow = nullptr;
    int startBeeps = 0;
    // Sent with each shot and raised over the whole run, sighting shots included, so no two shots
    // of a run carry the same number.
    int shotNumber = 0;

    explicit CourseRun(
        EventType event, MatchMode mode, int shots, std::optional<training::Session> resume = std::nullopt)
    {
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 2;
        // Set before the target listens, so even the first connection gets the changed reply.
        target.setEchoReply(echo);
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        f.preferences->setString(QStringLiteral("connection_ip_address"), target.host());
        f.preferences->setInt(QStringLiteral("connection_port"), target.port());
        training::SessionTimingPreset preset = FlowFixture::preset(mode, shots);
        preset.player = std::make_shared<const players::Player>(f.storePlayer(event));
        HomeScreenServices services;
        services.preferences = f.preferences.get();
        services.store = std::make_shared<DatabaseSoloStore>(*f.sessions, *f.metadata);
        services.players = f.players.get();
        services.announcer = f.announcer.get();
        services.flowTimings = fastTimings();
        services.flowRecords = f.records;
        services.cueSounds = sounds.factory();
        f.screen = std::make_unique<HomeScreenController>(preset, std::move(resume), std::move(services));
        // Switched off between construction and start, so a connection begins only when the test
        // calls connect(). The restored match is checked without any connection.
        f.screen->state.autoConnect = false;
        f.screen->initHomeScreen();
        screen = f.screen.get();
        flow = screen->course25mFlow();
        // The screen is the context object, so the connection ends with it and the counter is not
        // reached afterwards.
        QObject::connect(
            &flow->cues(), &audio::AudioCue25m::cueGiven, screen, [this](audio::AudioCue25m::Cue cue) {
                if (cue == audio::AudioCue25m::Cue::start) {
                    ++startBeeps;
                }
            });
    }

    // Needs both the connected flag and the device info, since the flag alone does not show that
    // the target has introduced itself.
    bool connect()
    {
        screen->connectToTarget();
        return tarvex::test::waitUntil(
            [&] { return screen->state.isConnected && screen->connection()->deviceInfo(); });
    }

    target::Course25mState& course() const { return flow->course(); }

    // Sends without waiting. A repeated state changes no phase that could be waited for, so the
    // caller has to give the event loop time.
    void state(const QString& word) { target.sendJson(Json { { "STATE", word.toStdString() } }); }
    // Useful only for a real change of phase: if the course is already in that phase, the wait can
    // end before the message is read.
    bool stateReached(const QString& word, CompetitionPhase25m phase)
    {
        state(word);
        return tarvex::test::waitUntil([&] { return course().coursePhase == phase; });
    }
    // Match and sighting shots are counted together, so this works whichever way the screen files
    // the shot. Exactly one more is expected: 4 before, 5 after.
    bool shot(double x = 1.0, double y = 2.0)
    {
        const int before = screen->shotRecorder().matchShotCount() + sightingShots();
        target.sendJson(Json { { "S", ++shotNumber }, { "X", x }, { "Y", y } });
        return tarvex::test::waitUntil(
            [&] { return screen->shotRecorder().matchShotCount() + sightingShots() == before + 1; });
    }
    // Sighting shots are kept inside the series, so they are summed over all of them.
    int sightingShots() const
    {
        int count = 0;
        for (const training::Series& series : screen->state.series) {
            count += static_cast<int>(series.sightingShots.size());
        }
        return count;
    }
    // One series as the shooter and the target run it: START, RED, GREEN, five shots, COMPLETE.
    bool series()
    {
        flow->start25mSeries();
        // Read before the states go out, because the end of the series moves the number on.
        const int number = course().seriesNumber;
        // Stops at the first failure: GREEN is not sent if RED did not reach the course.
        if (!stateReached(QStringLiteral("RED"), CompetitionPhase25m::red)
            || !stateReached(QStringLiteral("GREEN"), CompetitionPhase25m::green)) {
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            if (!shot()) {
                return false;
            }
        }
        state(QStringLiteral("COMPLETE"));
        // Two endings count. Normally the number rises by one, say from 4 to 5; after the last
        // series the course reports the complete match instead.
        return tarvex::test::waitUntil([&] {
            return course().seriesNumber == number + 1
                || course().coursePhase == CompetitionPhase25m::matchComplete;
        });
    }
    // The course commands the target got, in order.
    QStringList commands() const
    {
        QStringList lines;
        for (const QString& line : target.receivedLines()) {
            // Matching the start of the line relies on the command's key coming first. "START_"
            // covers both series and sighting starts. Other traffic is left out, so the size of
            // the list counts course commands only.
            if (line.startsWith(QLatin1String("{\"STAGE_CHANGE"))
                || line.startsWith(QLatin1String("{\"COURSE_CHANGE"))
                || line.startsWith(QLatin1String("{\"START_")) || line.startsWith(QLatin1String("{\"STOP"))
                || line.startsWith(QLatin1String("{\"LOAD"))) {
                lines << line;
            }
        }
        return lines;
    }
    // The argument is an index into commands(), not into the raw lines: with 5 commands noted
    // before a step, the scan starts at index 5. Stage and course changes both match "_CHANGE".
    QStringList changesSince(qsizetype from) const
    {
        QStringList changes;
        const QStringList all = commands();
        for (qsizetype i = from; i < all.size(); ++i) {
            if (all[i].contains(QLatin1String("_CHANGE"))) {
                changes << all[i];
            }
        }
        return changes;
    }
    // Read with the sqlite3 tool from the database file itself.
    QString sqlite(const QString& query) const
    {
        return tarvex::test::sqliteRead(f.home->filePath(QStringLiteral("tarvex.db")), query);
    }
    QString storedStatus() const
    {
        return sqlite(
            QStringLiteral("SELECT status FROM sessions WHERE id = '%1';").arg(screen->state.sessionId));
    }
    // The shots are found through their series, which hold the session id. An answer that is not a
    // number becomes 0.
    int storedShots() const
    {
        return sqlite(QStringLiteral("SELECT COUNT(*) FROM shots sh JOIN series se ON sh.seriesId = se.id "
                                     "WHERE se.sessionId = '%1';")
                          .arg(screen->state.sessionId))
            .toInt();
    }
};

// Builds a 60-shot match whose first series are full. With 7 full series, 35 shots are fired and
// 60 - 7 * 5 = 25 remain. The argument must lie between 0 and 12; at 13 the remaining count would
// fall to -5.
training::Session restoredSession(int fullSeries)
{
    training::Session session;
    session.id = QStringLiteral("restored-25m");
    session.matchType = MatchMode::match60;
    session.remainingTime = std::chrono::minutes(60);
    session.shotsRemaining = 60 - fullSeries * 5;
    // All twelve series exist, the empty ones included, so the place to go on cannot be told from
    // the length of the list.
    for (int i = 0; i < 12; ++i) {
        training::Series series;
        series.sessionId = session.id;
        series.index = i;
        if (i < fullSeries) {
            for (int n = 0; n < 5; ++n) {
                training::Shot shot = FlowFixture::shot(9.5);
                shot.type = training::ShotType::match;
                shot.index = n;
                series.shots.append(shot);
                // Both totals are kept in step with the shots: a full series has 47.5 decimal
                // points and 45 whole ones.
                series.decimalTotalScore += 9.5;
                series.totalScore += 9;
            }
        }
        session.series.append(series);
    }
    return session;
}

const QString kStop = QStringLiteral(R"({"STOP":true})");

} // namespace

class tst_Course25mFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sixty shots make twelve series in three stages of four, so a stage change may go out only
    // after series 4 and series 8.
    void standardMatch60ChangesStagesAndCompletes()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        QVERIFY(c.flow->is25mEvent());
        QCOMPARE(c.course().stage, StageType25m::precision150s);

        QStringList changes;
        for (int series = 1; series <= 12; ++series) {
            const qsizetype before = c.commands().size();
            QVERIFY2(c.series(), qPrintable(QStringLiteral("series %1").arg(series)));
            // Gives a late command time to arrive. Without it a change could be counted under the
            // next series, and the check for no changes could pass too early.
            tarvex::test::spinFor(30);
            const QStringList now = c.changesSince(before);
            if (series == 4) {
                QCOMPARE(now, QStringList { QStringLiteral(R"({"STAGE_CHANGE":"20SEC"})") });
            } else if (series == 8) {
                QCOMPARE(now, QStringList { QStringLiteral(R"({"STAGE_CHANGE":"10SEC"})") });
            } else {
                QVERIFY2(now.isEmpty(), qPrintable(now.join(QLatin1Char(' '))));
            }
            changes << now;
        }
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::matchComplete);
        QCOMPARE(c.screen->state.phase, training::MatchPhase::complete);
        // The series starts went out with each stage's time, in the target's key order.
        QVERIFY(c.commands().contains(QStringLiteral(
            R"({"START_SERIES":true,"SERIES_NUM":5,"RED_TIME":7,"GREEN_TIME":20,"MODE":"SERIES"})")));

        run(c.screen->saveSessionState());
        // The status is polled from the file for up to five seconds, and the shots are counted
        // only once it says complete.
        QVERIFY(tarvex::test::waitUntil([&] { return c.storedStatus() == QLatin1String("complete"); }, 5000));
        QCOMPARE(c.storedShots(), 60);
    }

    void sportPistolChangesToTheRapidCourse()
    {
        CourseRun c(EventType::sportsPistol25m, MatchMode::match40, 30);
        QVERIFY(c.connect());
        // Thirty shots in series of five give six series; the change to the rapid stage falls
        // after the third.
        QCOMPARE(c.flow->totalSeries(), 6);
        for (int series = 1; series <= 3; ++series) {
            QVERIFY(c.series());
        }
        tarvex::test::spinFor(30);
        // Counted from the very first command, so this also shows that series 1 and 2 changed
        // nothing. The order matters too: stage first, then course.
        QCOMPARE(c.changesSince(0),
            (QStringList { QStringLiteral(R"({"STAGE_CHANGE":"3SEC"})"),
                QStringLiteral(R"({"COURSE_CHANGE":"RAPID"})") }));
        // The course already holds the next series and stage here, but its phase stays at the
        // finished stage until the series is started.
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::stageComplete);
        QCOMPARE(c.course().stage, StageType25m::rapid3s);
        QCOMPARE(c.course().seriesNumber, 4);

        c.flow->start25mSeries();
        // The size is tested first because last() must not be called on an empty list.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return c.commands().size() > 0 && c.commands().last().contains("SERIES_NUM\":4"); }));
        QVERIFY(c.commands().last().endsWith(QStringLiteral(R"("GREEN_TIME":3,"MODE":"CYCLE"})")));
    }

    void rapidFireRunsItsOwnStages()
    {
        CourseRun c(EventType::rapidFire25m, MatchMode::match40, 30);
        QVERIFY(c.connect());
        QCOMPARE(c.course().stage, StageType25m::rapidFire8s);
        // The stage changes after every second series: 8 seconds for series 1 and 2, 6 seconds for
        // 3 and 4, then 4 seconds.
        for (int series = 1; series <= 4; ++series) {
            const qsizetype before = c.commands().size();
            QVERIFY(c.series());
            tarvex::test::spinFor(30);
            const QStringList now = c.changesSince(before);
            if (series == 2) {
                QCOMPARE(now, QStringList { QStringLiteral(R"({"STAGE_CHANGE":"6SEC"})") });
                QCOMPARE(c.course().stage, StageType25m::rapidFire6s);
            } else if (series == 4) {
                QCOMPARE(now, QStringList { QStringLiteral(R"({"STAGE_CHANGE":"4SEC"})") });
            } else {
                QVERIFY2(now.isEmpty(), qPrintable(now.join(QLatin1Char(' '))));
            }
        }
        QCOMPARE(c.course().stage, StageType25m::rapidFire4s);
    }

    void aRepeatedGreenBeepsOnce()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        QVERIFY(c.stateReached(QStringLiteral("RED"), CompetitionPhase25m::red));
        QVERIFY(c.stateReached(QStringLiteral("GREEN"), CompetitionPhase25m::green));
        c.state(QStringLiteral("GREEN"));
        // Each state in a read of its own, as the target sends them.
        tarvex::test::spinFor(50);
        // Lines arrive in the order sent, so once this RED has taken effect the repeated GREEN has
        // been handled and the beeps can be counted.
        QVERIFY(c.stateReached(QStringLiteral("RED"), CompetitionPhase25m::red));
        QCOMPARE(c.startBeeps, 1);
    }

    void aShortCustomSeriesStopsAndCountsItsLastShot()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::practice, 60);
        QVERIFY(c.connect());
        Course25mStartChoice custom;
        custom.timing = QStringLiteral("custom");
        custom.seconds = 30;
        // Fewer than the five shots of a normal series, so the flow has to end the series by the
        // chosen count.
        custom.shots = 3;
        c.flow->startFromDialog(false, custom);
        QVERIFY(tarvex::test::waitUntil([&] { return c.commands().size() == 1; }));
        QVERIFY(c.commands().first().contains(QLatin1String("\"GREEN_TIME\":30,\"MODE\":\"SERIES\"")));
        // Drops what was said at the start, so that the search below finds only later
        // announcements.
        c.f.speech->spoken.clear();

        QVERIFY(c.shot(1.0, 2.0));
        QVERIFY(c.shot(-3.0, 4.0));
        // Two of three shots must not stop the series yet.
        QVERIFY(!c.commands().contains(kStop));
        QVERIFY(c.shot(20.0, -15.0));
        QVERIFY(tarvex::test::waitUntil([&] { return c.commands().contains(kStop); }));
        // Summed from the recorded shots, so the test depends on no fixed score. The announced
        // total has to include the third shot, which is also the one that triggers the stop.
        double total = 0.0;
        for (const training::Shot& shot : c.screen->state.series[0].shots) {
            total += shot.decimalScore;
        }
        QCOMPARE(c.screen->state.series[0].shots.size(), 3);
        QVERIFY(tarvex::test::waitUntil([&] {
            return c.f.speech->spoken.contains(QStringLiteral("Total ") + audio::spokenScore(total));
        }));
        QCOMPARE(c.course().seriesNumber, 2);

        // The next custom series fills a series of its own, and its total is its own.
        c.flow->start25mSeries();
        c.f.speech->spoken.clear();
        QVERIFY(c.shot(5.0, 5.0));
        QVERIFY(c.shot(0.5, 0.5));
        QVERIFY(c.shot(-2.0, 1.0));
        // Counted, because the stop of the first series is still in the list and contains() would
        // be true at once.
        QVERIFY(tarvex::test::waitUntil([&] { return c.commands().count(kStop) == 2; }));
        QCOMPARE(c.screen->state.series[0].shots.size(), 3);
        QCOMPARE(c.screen->state.series[1].shots.size(), 3);
        double second = 0.0;
        for (const training::Shot& shot : c.screen->state.series[1].shots) {
            second += shot.decimalScore;
        }
        // The expected text holds the sum of the second series alone; a total running on from the
        // first would not match unless it came to the same score.
        QVERIFY(tarvex::test::waitUntil([&] {
            return c.f.speech->spoken.contains(QStringLiteral("Total ") + audio::spokenScore(second));
        }));
    }

    void theEndOfASightingKeepsTheSeries()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        QVERIFY(c.flow->startButtonStartsSighting());
        c.flow->start25mSighting();
        // One press sends two commands, and the comparison below also fixes their order: the load
        // comes before the start of the sighting.
        QVERIFY(tarvex::test::waitUntil([&] { return c.commands().size() == 2; }));
        QCOMPARE(c.commands(),
            (QStringList { QStringLiteral(R"({"LOAD":60})"),
                QStringLiteral(R"({"START_SIGHTING":true,"TIME":150,"RED_TIME":7})") }));
        c.f.speech->spoken.clear();
        // The SIGHTING mark sets this message apart from the plain COMPLETE in series(), which
        // moves the course on to the next series.
        c.target.sendJson(Json { { "STATE", "COMPLETE" }, { "SERIES", 1 }, { "SIGHTING", true } });
        QVERIFY(tarvex::test::waitUntil(
            [&] { return c.course().coursePhase == CompetitionPhase25m::seriesComplete; }));
        // Leaves time for an unwanted announcement or a change of number to show, since the checks
        // below expect that nothing happened.
        tarvex::test::spinFor(30);
        QCOMPARE(c.course().seriesNumber, 1);
        QVERIFY(c.f.speech->spoken.filter(QStringLiteral("Total")).isEmpty());
        // The start button now starts series 1.
        QVERIFY(!c.flow->startButtonStartsSighting());
    }

    void aCourseSightingInTheMatchPhaseRecordsSightingShots()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        // The screen itself is in its match phase, so only the course's own sighting can make the
        // next shots sighting shots.
        QCOMPARE(c.screen->state.phase, training::MatchPhase::match);
        const int remaining = c.screen->state.shotsRemaining;
        c.flow->start25mSighting();
        QVERIFY(c.stateReached(QStringLiteral("GREEN"), CompetitionPhase25m::green));
        QVERIFY(c.shot());
        QVERIFY(c.shot(-4.0, 3.0));
        QCOMPARE(c.sightingShots(), 2);
        QCOMPARE(c.screen->shotRecorder().matchShotCount(), 0);
        // Sighting shots are numbered from 0 in a list of their own, so the second one has index
        // 1.
        QCOMPARE(c.screen->state.series[0].sightingShots.at(1).index, 1);
        QCOMPARE(c.screen->state.shotsRemaining, remaining);
        QCOMPARE(c.screen->state.totalDecimalScore, 0.0);

        // The sighting over, the first series takes match shots again.
        c.target.sendJson(Json { { "STATE", "COMPLETE" }, { "SERIES", 1 }, { "SIGHTING", true } });
        QVERIFY(tarvex::test::waitUntil(
            [&] { return c.course().coursePhase == CompetitionPhase25m::seriesComplete; }));
        c.flow->start25mSeries();
        QVERIFY(c.stateReached(QStringLiteral("GREEN"), CompetitionPhase25m::green));
        QVERIFY(c.shot());
        QCOMPARE(c.sightingShots(), 2);
        QCOMPARE(c.screen->shotRecorder().matchShotCount(), 1);
        // Only the one match shot is taken off; the two sighting shots before it cost nothing.
        QCOMPARE(c.screen->state.shotsRemaining, remaining - 1);
    }

    void twoStatesInOneReadBothReachTheCourse()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        // All three lines go out in one write, so the receiver may get them in a single read and
        // has to split them at the line ends.
        c.target.sendRaw(QByteArray(R"({"STATE":"RED"})"
                                    "\n"
                                    R"({"STATE":"GREEN","C":150})"
                                    "\n"
                                    R"({"STATE":"GREEN","C":149})"
                                    "\n"));
        // Waits for the value of the last line. Once 149 is there, RED and the first GREEN have
        // been handled as well.
        QVERIFY(tarvex::test::waitUntil([&] { return c.course().countdownSeconds == 149; }));
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::green);
        // Two GREEN lines came in, but only the change from RED gives the start signal.
        QCOMPARE(c.startBeeps, 1);
    }

    void theStandardPistolHalfMatchShootsItsSixSeries()
    {
        // The shot count comes from the real preset table, so the table and the flow are tested
        // together: 30 shots have to give six series.
        const training::SessionTimingPreset half
            = training::timingPresetFor(MatchMode::match40, EventType::standardPistol25m);
        QCOMPARE(half.shotCount, 30);
        CourseRun c(EventType::standardPistol25m, MatchMode::match40, half.shotCount);
        QVERIFY(c.connect());
        QCOMPARE(c.flow->totalSeries(), 6);
        for (int series = 1; series <= 6; ++series) {
            QVERIFY2(c.series(), qPrintable(QStringLiteral("series %1").arg(series)));
            // Shows that the match does not end early; only the sixth series may complete it.
            if (series < 6) {
                QVERIFY(c.screen->state.phase != training::MatchPhase::complete);
            }
        }
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::matchComplete);
        QCOMPARE(c.screen->state.phase, training::MatchPhase::complete);
        run(c.screen->saveSessionState());
        QVERIFY(tarvex::test::waitUntil([&] { return c.storedStatus() == QLatin1String("complete"); }, 5000));
        QCOMPARE(c.storedShots(), 30);
    }

    void aRestoredMatchGoesOnAfterItsLastFullSeries()
    {
        CourseRun c(EventType::sportsPistol25m, MatchMode::match60, 60, restoredSession(7));
        // Seven series are full, so the course goes on with series 8, which already belongs to the
        // rapid stage. A match under way offers no sighting first.
        QCOMPARE(c.course().seriesNumber, 8);
        QCOMPARE(c.course().stage, StageType25m::rapid3s);
        QVERIFY(!c.flow->startButtonStartsSighting());
    }

    void anUndecodableStateChangesNothing()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        QVERIFY(c.stateReached(QStringLiteral("RED"), CompetitionPhase25m::red));
        // Starts after RED has been handled, so the log line waited for can come only from the
        // message below.
        tarvex::test::LogCapture log;
        // State and countdown are well formed and only the series is a word. The message has to be
        // refused as a whole: the countdown must stay 0 and not become 12.
        c.target.sendJson(Json { { "STATE", "GREEN" }, { "C", 12 }, { "SERIES", "three" } });
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("25m message parse error: ")); }));
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::red);
        QCOMPARE(c.course().countdownSeconds, 0);
        QCOMPARE(c.course().seriesNumber, 1);
        QCOMPARE(c.startBeeps, 0);
    }

    void aLostLinkKeepsTheShotsAndRefusesCommands()
    {
        CourseRun c(EventType::standardPistol25m, MatchMode::match60, 60);
        QVERIFY(c.connect());
        c.flow->start25mSeries();
        QVERIFY(c.stateReached(QStringLiteral("GREEN"), CompetitionPhase25m::green));
        QVERIFY(c.shot());
        QVERIFY(c.shot());
        // New connections are refused before the present one is closed; the other way round, a
        // reconnect could slip in between.
        c.target.refuseConnections();
        c.target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !c.screen->state.isConnected; }));

        // Without a link the command is refused with a log line, yet the course on the screen
        // still goes to stopped.
        c.flow->stop25mSeries();
        QVERIFY(!c.screen->state.targetLog.filter(QStringLiteral("Cannot send command: Not connected"))
                     .isEmpty());
        QCOMPARE(c.course().coursePhase, CompetitionPhase25m::stopped);
        run(c.screen->saveSessionState());
        // Both shots were recorded before the link was lost, and saving them needs no target.
        QCOMPARE(c.storedShots(), 2);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Course25mFlow)
#include "tst_course_25m_flow.moc"
