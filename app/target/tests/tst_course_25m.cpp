/*
 * Tests Course25m in both directions: the JSON lines it sends for events, sighting, series, stage
 * changes and stop, and the state, shots and phase changes it derives from messages of the target.
 * The Course fixture supplies the hooks and records commands, shots and series completions in one
 * list, so their order can be checked too. Three tests forward the commands to a SoloLink and look
 * at what the target receives; the others call the course directly. A separate table checks the
 * names, times, kinds and colours of the stages.
 */
#include "solo_link.h"

#include "target/course_25m.h"
#include "target/course_25m_commands.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "training/ring_band_geometry.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::SoloLink;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode25m;
using tarvex::training::Shot;

namespace
{

// Handed to Course25m as the wait before the EVENT command. Tests wait a quarter of it (25 ms) to
// see that nothing has gone out yet, and twice it (200 ms) to see that nothing more follows.
constexpr int kEventDelayMs = 100;

// A course whose commands and screen calls are recorded in one list, in order.
struct Course {
    // The hooks read event and connected afresh on each call, so a test can change them between
    // two steps.
    std::optional<EventType> event = EventType::sportsPistol25m;
    bool connected = true;
    QStringList sent;
    QStringList calls;
    QList<Shot> shots;
    QList<CompetitionPhase25m> phases;
    // Declared last because the hooks it is built with write to the members above through this.
    // Those must exist before the course and outlive it, and a Course must stay where it was
    // created.
    Course25m course;

    explicit Course(std::function<void(const QString&)> send = {})
        : course(hooks(std::move(send)), kEventDelayMs)
    {
        // With no active course the EVENT command is not sent and incoming messages are dropped,
        // so the fixture starts with one switched on.
        course.state().course25mActive = true;
    }

    Course25mHooks hooks(std::function<void(const QString&)> send)
    {
        Course25mHooks hooks;
        // The line is recorded before it is passed on, so sent and calls keep the right order
        // whatever the send function sets off. The function is captured by value because the
        // parameter is gone once hooks() returns.
        hooks.sendCommand = [this, send](const QString& line) {
            sent.append(line);
            calls.append(QStringLiteral("send ") + line);
            if (send) {
                send(line);
            }
        };
        hooks.isConnected = [this] { return connected; };
        hooks.eventType = [this] { return event; };
        hooks.onPhaseChanged = [this](CompetitionPhase25m phase) { phases.append(phase); };
        hooks.completeSeries = [this] { calls.append(QStringLiteral("complete")); };
        hooks.handleShot = [this](const Shot& shot) {
            shots.append(shot);
            calls.append(QStringLiteral("shot"));
        };
        return hooks;
    }
};

// Builds the smallest shot message used here, the S key with a position and neither time nor
// target number.
QString shotMessage(double x, double y)
{
    return QString::fromStdString(Json { { "S", 1 }, { "X", x }, { "Y", y } }.dump());
}

} // namespace

class tst_Course25m : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsTheEventCommandOnceAfterConnecting_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<QString>("line");
        QTest::newRow("sport pistol") << std::optional(EventType::sportsPistol25m)
                                      << QStringLiteral(R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})");
        QTest::newRow("standard pistol") << std::optional(EventType::standardPistol25m)
                                         << QStringLiteral(R"({"EVENT":"STANDARD_25M","MODE":"MATCH60"})");
        // With no event to go by, the command falls back to the standard pistol one.
        QTest::newRow("no player") << std::optional<EventType>()
                                   << QStringLiteral(R"({"EVENT":"STANDARD_25M","MODE":"MATCH60"})");
    }

    void sendsTheEventCommandOnceAfterConnecting()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(QString, line);
        // The link is created before the course because the send function refers to it; locals are
        // destroyed in reverse order, so the course goes first.
        SoloLink link(QStringLiteral("127.0.0.1"), SoloLink::model2Echo());
        Course c([&link](const QString& text) { link.handler->sendCommand(text); });
        c.event = event;
        c.course.state().matchMode25m = MatchMode25m::match60;
        // Connecting needs an event even in the row that has none. That row connects as sport
        // pistol while the course still sees an empty event.
        QVERIFY(link.connect(event.value_or(EventType::sportsPistol25m)));
        LogCapture log;

        c.course.send25mEventCommand();
        // 25 ms into a delay of 100 ms the command must still be waiting.
        spinFor(kEventDelayMs / 4);
        QVERIFY(link.received(QStringLiteral("{\"EVENT\"")).isEmpty());
        QVERIFY(waitUntil([&] { return !link.received(QStringLiteral("{\"EVENT\"")).isEmpty(); }));
        // Another 200 ms would bring out a second command, and the list must still hold exactly
        // one line.
        spinFor(kEventDelayMs * 2);
        QCOMPARE(link.received(QStringLiteral("{\"EVENT\"")), QStringList { line });
        // The lines compared above have no line ending, so the raw bytes are searched for the
        // newline that closes the command on the wire.
        QVERIFY(link.target.receivedData().contains((line + QLatin1Char('\n')).toUtf8()));
        QVERIFY(log.contains(QStringLiteral("Sent 25m EVENT command: ") + line));
    }

    // Two conditions are tested one at a time: first a course without a link, then a link without
    // a course. Both waits are longer than the delay, so a command that was only postponed would
    // be in sent by the end.
    void sendsNoEventCommandOutsideACourseOrAfterTheLinkWentDown()
    {
        Course c;
        c.course.state().matchMode25m = MatchMode25m::match60;
        c.connected = false;
        c.course.send25mEventCommand();
        spinFor(kEventDelayMs * 2);
        // The link is put back only after the first delay has run out. Doing it sooner could let
        // the first command through if the link is checked at the time of sending.
        c.connected = true;
        c.course.state().course25mActive = false;
        c.course.send25mEventCommand();
        spinFor(kEventDelayMs * 2);
        QVERIFY(c.sent.isEmpty());
    }

    void startsTheSighting_data()
    {
        QTest::addColumn<MatchMode25m>("mode");
        QTest::addColumn<bool>("freeFire");
        QTest::addColumn<QStringList>("lines");
        const QString start = QStringLiteral(R"({"START_SIGHTING":true,"TIME":150,"RED_TIME":7})");
        // The match row expects LOAD ahead of the start line and the practice row the start line
        // alone. Free fire sends nothing, even though its mode is match60.
        QTest::newRow("match30") << MatchMode25m::match30 << false
                                 << QStringList { QStringLiteral(R"({"LOAD":60})"), start };
        QTest::newRow("practice") << MatchMode25m::practice << false << QStringList { start };
        QTest::newRow("free firing") << MatchMode25m::match60 << true << QStringList {};
    }

    void startsTheSighting()
    {
        QFETCH(MatchMode25m, mode);
        QFETCH(bool, freeFire);
        QFETCH(QStringList, lines);
        Course c;
        c.course.state().matchMode25m = mode;
        c.course.state().freeFire = freeFire;
        c.course.send25mSightingStart();
        QCOMPARE(c.sent, lines);
        // This holds in each row: free fire enters the sighting state as well, although no command
        // goes out.
        QVERIFY(c.course.state().sightingActive);
    }

    void startsASeriesOverTheLink()
    {
        SoloLink link(QStringLiteral("127.0.0.1"), SoloLink::model2Echo());
        Course c([&link](const QString& text) { link.handler->sendCommand(text); });
        QVERIFY(link.connect(EventType::sportsPistol25m));
        c.course.state().stage = StageType25m::rapid3s;
        c.course.state().seriesNumber = 3;
        // Leftovers of a sighting phase. Starting the series must clear both, or it would begin
        // with four shots already counted.
        c.course.state().sightingActive = true;
        c.course.state().seriesShots = 4;

        c.course.start25mSeries();
        // Sport pistol with the 3 s stage gives CYCLE, while the table below expects SERIES for
        // standard pistol with the same stage. The mode therefore depends on the event as well as
        // on the stage.
        const QByteArray expected
            = QByteArrayLiteral(
                  R"({"START_SERIES":true,"SERIES_NUM":3,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})")
            + '\n';
        QVERIFY(waitUntil([&] { return link.target.receivedData().contains(expected); }));
        QVERIFY(!c.course.state().sightingActive);
        QCOMPARE(c.course.state().seriesShots, 0);
        QCOMPARE(c.course.timingModeLabel(), QStringLiteral("timed"));
    }

    void seriesModesAndTimes_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<StageType25m>("stage");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("line");
        // Custom timing overrides the stage: sport pistol with rapid3s would otherwise give a
        // green time of 3 and CYCLE, but here it gives 45 and SERIES.
        QTest::newRow("custom 45")
            << std::optional(EventType::sportsPistol25m) << StageType25m::rapid3s << true
            << QStringLiteral(
                   R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":45,"MODE":"SERIES"})");
        QTest::newRow("standard rapid")
            << std::optional(EventType::standardPistol25m) << StageType25m::rapid3s << false
            << QStringLiteral(
                   R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":3,"MODE":"SERIES"})");
        // The green time is the stage's length of 240 s and not the 300 that appears in its wire
        // name.
        QTest::newRow("centre fire precision")
            << std::optional(EventType::centreFire25m) << StageType25m::precision240s << false
            << QStringLiteral(
                   R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":240,"MODE":"SERIES"})");
    }

    void seriesModesAndTimes()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(StageType25m, stage);
        QFETCH(bool, custom);
        QFETCH(QString, line);
        Course c;
        c.event = event;
        c.course.state().stage = stage;
        c.course.state().customTiming = custom;
        // Set in each row, so the two rows without custom timing also show that the 45 is ignored
        // there.
        c.course.state().customGreenTime = 45;
        c.course.start25mSeries();
        QCOMPARE(c.sent, QStringList { line });
    }

    // Under sport pistol each stage change sends two lines, the stage and then the course. Under
    // standard pistol the change to 20 s sends the stage line alone, so three changes and a stop
    // make six lines.
    void changesStageAndCourse()
    {
        Course c;
        c.course.changeStage(StageType25m::precision240s);
        c.course.changeStage(StageType25m::rapid3s);
        c.event = EventType::standardPistol25m;
        c.course.changeStage(StageType25m::timed20s);
        c.course.sendStop();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE(c.sent,
            (QStringList { QStringLiteral(R"({"STAGE_CHANGE":"300SEC"})"),
                QStringLiteral(R"({"COURSE_CHANGE":"PRECISION"})"),
                QStringLiteral(R"({"STAGE_CHANGE":"3SEC"})"), QStringLiteral(R"({"COURSE_CHANGE":"RAPID"})"),
                QStringLiteral(R"({"STAGE_CHANGE":"20SEC"})"), QStringLiteral(R"({"STOP":true})") }));
        QCOMPARE(stageTime25m(StageType25m::precision240s), 240);
    }

    void followsTheTargetsState_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<CompetitionPhase25m>("phase");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<bool>("parseError");
        QTest::addColumn<int>("reactions");
        // State names are accepted in lower case, and the countdown is cut to whole seconds, so
        // 7.9 gives 7.
        QTest::newRow("green") << QStringLiteral(R"({"STATE":"green","C":7.9})") << CompetitionPhase25m::green
                               << 7 << false << 1;
        // An unknown name is not a parse error: the phase stays where it was, and neither a
        // reaction nor a log line follows.
        QTest::newRow("unknown state")
            << QStringLiteral(R"({"STATE":"BLINK"})") << CompetitionPhase25m::idle << 0 << false << 0;
        // One bad key and the whole message is dropped: no field changes, no reaction.
        QTest::newRow("null series") << QStringLiteral(R"({"STATE":"RED","SERIES":null})")
                                     << CompetitionPhase25m::idle << 0 << true << 0;
        QTest::newRow("shots as text") << QStringLiteral(R"({"STATE":"GREEN","C":5,"SHOTS":"two"})")
                                       << CompetitionPhase25m::idle << 0 << true << 0;
        // A null state counts as absent, not as a bad key, so the rest of the message still
        // applies: the countdown becomes 3 while the phase stays idle.
        QTest::newRow("null state") << QStringLiteral(R"({"STATE":null,"C":3})") << CompetitionPhase25m::idle
                                    << 3 << false << 0;
        QTest::newRow("not json") << QStringLiteral("{\"STATE\":") << CompetitionPhase25m::idle << 0 << true
                                  << 0;
    }

    void followsTheTargetsState()
    {
        QFETCH(QString, message);
        QFETCH(CompetitionPhase25m, phase);
        QFETCH(int, countdown);
        QFETCH(bool, parseError);
        QFETCH(int, reactions);
        // Each row gets a new course, so idle and 0 in the table mean that nothing changed.
        Course c;
        LogCapture log;
        c.course.handle25mMessage(message);
        QCOMPARE(c.course.state().coursePhase, phase);
        QCOMPARE(c.course.state().countdownSeconds, countdown);
        // The number of reactions is the number of onPhaseChanged calls, which shows whether the
        // hook ran and not just what the state holds.
        QCOMPARE(c.phases.size(), reactions);
        QCOMPARE(log.contains(QStringLiteral("25m message parse error: ")), parseError);
    }

    void readsSeriesStageAndSighting()
    {
        Course c;
        // SERIES 4.6 is cut to 4, and the stage name is matched without regard to case.
        c.course.handle25mMessage(
            QStringLiteral(R"({"STATE":"READY","SERIES":4.6,"SHOTS":2,"SIGHTING":true,"STAGE":"150sec"})"));
        // This is a reference into the course, so the checks further down see what later messages
        // changed.
        const Course25mState& state = c.course.state();
        QCOMPARE(state.seriesNumber, 4);
        QCOMPARE(state.seriesShots, 2);
        QVERIFY(state.sightingActive);
        QCOMPARE(state.stage, StageType25m::precision150s);
        // The two odd values are treated differently: a null SIGHTING switches sighting off,
        // whereas an unknown STAGE keeps the stage set before.
        c.course.handle25mMessage(QStringLiteral(R"({"STATE":"READY","SIGHTING":null,"STAGE":"NOPE"})"));
        QVERIFY(!state.sightingActive);
        QCOMPARE(state.stage, StageType25m::precision150s);

        c.course.state().course25mActive = false;
        // With the course inactive even text that is not JSON leaves no log line, and the phase
        // stays at ready.
        LogCapture log;
        c.course.handle25mMessage(QStringLiteral(R"({"STATE":"GREEN"})"));
        c.course.handle25mMessage(QStringLiteral("garbage"));
        QCOMPARE(state.coursePhase, CompetitionPhase25m::ready);
        QVERIFY(log.lines().isEmpty());
    }

    void scoresA25mShot()
    {
        Course c;
        c.course.handle25mMessage(QStringLiteral(R"({"S":1,"X":12.5,"Y":-3.0,"T":4.25})"));
        QCOMPARE(c.shots.size(), 1);
        const Shot& shot = c.shots.first();
        QCOMPARE(shot.x, 12.5);
        // The shot stores Y with its sign turned, while the expected score is worked out from the
        // position as the target sent it, 12.5 and -3.0.
        QCOMPARE(shot.y, 3.0);
        // The expected score comes from the scoring function itself, so this checks which geometry
        // and position the course uses, not the scoring arithmetic.
        const auto scored
            = tarvex::training::scorePosition(tarvex::training::PrecisionGeometry(), 12.5, -3.0);
        QCOMPARE(shot.decimalScore, scored.decimalScore);
        QCOMPARE(shot.score, scored.score);
        // Outside rapid fire T is the shot time, and no target number is set.
        QCOMPARE(shot.shotTime, std::optional<double>(4.25));
        QCOMPARE(shot.targetNumber, std::optional<int>());
        QCOMPARE(shot.type, tarvex::training::ShotType::match);
        QCOMPARE(c.course.state().seriesShots, 1);

        // Rapid fire: T names the target, time is the shot time.
        c.event = EventType::rapidFire25m;
        c.course.state().sightingActive = true;
        // A null X counts as missing, so the lower-case x is used. T 3.7 is cut to target 3 and
        // wins over the 2 in shot, while time supplies the 0.81.
        c.course.handle25mMessage(
            QStringLiteral(R"({"S":1,"X":null,"x":1,"Y":2,"T":3.7,"shot":2,"time":0.81})"));
        QCOMPARE(c.shots.last().x, 1.0);
        QCOMPARE(c.shots.last().targetNumber, std::optional<int>(3));
        QCOMPARE(c.shots.last().shotTime, std::optional<double>(0.81));
        // The sighting flag set just before the message decides the type; the first shot came with
        // the flag off and was a match shot.
        QCOMPARE(c.shots.last().type, tarvex::training::ShotType::sighting);
        const auto rapid = tarvex::training::scorePosition(tarvex::training::RapidFireGeometry(), 1, 2);
        QCOMPARE(c.shots.last().decimalScore, rapid.decimalScore);
    }

    void stagesCarryTheirNamesOnce_data()
    {
        QTest::addColumn<StageType25m>("stage");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortLabel");
        QTest::addColumn<QString>("wireName");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<StageKind25m>("kind");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("sighting") << StageType25m::sighting << QStringLiteral("Sighting")
                                  << QStringLiteral("SIG") << QStringLiteral("SIGHTING") << 300
                                  << StageKind25m::precision << quint32(0xFF58A6FF);
        QTest::newRow("150 s") << StageType25m::precision150s << QStringLiteral("150 Seconds")
                               << QStringLiteral("150s") << QStringLiteral("150SEC") << 150
                               << StageKind25m::precision << quint32(0xFF58A6FF);
        QTest::newRow("20 s") << StageType25m::timed20s << QStringLiteral("20 Seconds")
                              << QStringLiteral("20s") << QStringLiteral("20SEC") << 20 << StageKind25m::timer
                              << quint32(0xFFD29922);
        QTest::newRow("10 s") << StageType25m::rapid10s << QStringLiteral("10 Seconds")
                              << QStringLiteral("10s") << QStringLiteral("10SEC") << 10 << StageKind25m::rapid
                              << quint32(0xFFF85149);
        // 240 s on the screen, "300SEC" on the wire.
        QTest::newRow("precision") << StageType25m::precision240s << QStringLiteral("Precision (4 min)")
                                   << QStringLiteral("240s") << QStringLiteral("300SEC") << 240
                                   << StageKind25m::precision << quint32(0xFFA371F7);
        QTest::newRow("rapid") << StageType25m::rapid3s << QStringLiteral("Rapid (3s)")
                               << QStringLiteral("3s") << QStringLiteral("3SEC") << 3 << StageKind25m::rapid
                               << quint32(0xFFA371F7);
        // The kind does not follow from the seconds alone: 8 s and 6 s are timer stages, although
        // the longer 10 s stage is rapid.
        QTest::newRow("8 s") << StageType25m::rapidFire8s << QStringLiteral("8 Seconds")
                             << QStringLiteral("8s") << QStringLiteral("8SEC") << 8 << StageKind25m::timer
                             << quint32(0xFF3FB950);
        QTest::newRow("6 s") << StageType25m::rapidFire6s << QStringLiteral("6 Seconds")
                             << QStringLiteral("6s") << QStringLiteral("6SEC") << 6 << StageKind25m::timer
                             << quint32(0xFFD29922);
        QTest::newRow("4 s") << StageType25m::rapidFire4s << QStringLiteral("4 Seconds")
                             << QStringLiteral("4s") << QStringLiteral("4SEC") << 4 << StageKind25m::rapid
                             << quint32(0xFFF85149);
    }

    void stagesCarryTheirNamesOnce()
    {
        QFETCH(StageType25m, stage);
        QFETCH(QString, label);
        QFETCH(QString, shortLabel);
        QFETCH(QString, wireName);
        QFETCH(int, seconds);
        QFETCH(StageKind25m, kind);
        QFETCH(quint32, colour);
        QCOMPARE(stageLabel25m(stage), label);
        QCOMPARE(stageShortLabel25m(stage), shortLabel);
        QCOMPARE(stageWireName25m(stage), wireName);
        // The way back from the wire name must lead to the same stage. If two stages shared a wire
        // name, one of their rows would fail here.
        QCOMPARE(stageFromWireName25m(wireName), std::optional<StageType25m>(stage));
        QCOMPARE(stageTime25m(stage), seconds);
        QCOMPARE(stageKind25m(stage), kind);
        QCOMPARE(stageColour25m(stage), colour);
    }

    void aCustomSeriesStopsOnItsLastShot()
    {
        SoloLink link(QStringLiteral("127.0.0.1"), SoloLink::model2Echo());
        Course c([&link](const QString& text) { link.handler->sendCommand(text); });
        // Sends incoming lines back into the course, so each shot takes the whole way from the
        // target's socket through the handler to the hooks.
        link.handler->set25mMessageHandler([&c](const QString& text) { c.course.handle25mMessage(text); });
        QVERIFY(link.connect(EventType::sportsPistol25m));
        // Device info appears once the target's echo reply has been read, so the shots below do
        // not mix with the opening exchange.
        QVERIFY(waitUntil([&] { return link.handler->deviceInfo() != nullptr; }));
        c.course.state().customTiming = true;
        c.course.state().customShotCount = 3;

        for (int i = 0; i < 3; ++i) {
            link.target.sendRaw((shotMessage(1.0 + i, 2.0) + QLatin1Char('\n')).toUtf8());
            // Waiting for each shot before the next is sent makes the check below meaningful:
            // after one and after two shots there must be no STOP.
            QVERIFY(waitUntil([&] { return c.shots.size() == i + 1; }));
            if (i < 2) {
                QVERIFY(link.received(QStringLiteral("{\"STOP\"")).isEmpty());
            }
        }
        QVERIFY(waitUntil([&] { return !link.received(QStringLiteral("{\"STOP\"")).isEmpty(); }));
        QCOMPARE(
            link.received(QStringLiteral("{\"STOP\"")), QStringList { QStringLiteral(R"({"STOP":true})") });
        // On the third shot the STOP goes out first, then the shot is handed on, and the series is
        // completed last. Swapping these steps would change this list.
        QCOMPARE(c.calls,
            (QStringList { QStringLiteral("shot"), QStringLiteral("shot"),
                QStringLiteral(R"(send {"STOP":true})"), QStringLiteral("shot"),
                QStringLiteral("complete") }));
    }

    void fiveShotSeriesNeedNoStop()
    {
        Course c;
        c.course.state().customTiming = true;
        // A custom count of 3 ends with a STOP and a completion in the test above; with 5, neither
        // follows from the last shot.
        c.course.state().customShotCount = 5;
        for (int i = 0; i < 5; ++i) {
            // The five messages are identical on purpose to the course: equal positions must still
            // count as separate shots.
            c.course.handle25mMessage(shotMessage(1, 1));
        }
        QCOMPARE(c.shots.size(), 5);
        QVERIFY(c.sent.isEmpty());
        QVERIFY(!c.calls.contains(QStringLiteral("complete")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Course25m)
#include "tst_course_25m.moc"
