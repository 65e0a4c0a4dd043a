/*
 * Drives the display state service of a lane tablet with relay lines, shot lines and broken bytes,
 * and checks the state, log and replies that follow. Tests that need no peer feed bytes straight
 * into the service's receive path through Tablet; those about acknowledgements, sync and
 * standalone running use a connected DisplayLink. Both take time from a clock number that the test
 * moves by hand, while timers run in real time on shortened settings. Most service tests first
 * feed the lane 3 echo, then a configuration and a session start, because later messages act on
 * that state. Pure rules such as zoom, series totals and due call-outs are called directly.
 */
#include "audio/solo_announcer.h"
#include "lane_display/tests/display_link_fixture.h"
#include "recording_speech_engine.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::audio::SoloAnnouncer;
using tarvex::audio::TtsGateway;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

using Chunks = QList<QByteArray>;

namespace
{

// Start of the test clock in milliseconds. Several JSON literals below spell out timestamps built
// on it, such as 1765000002000 for two seconds later, so changing this value means changing them
// too.
constexpr qint64 kStartMs = 1765000000000;


// A tablet without a socket: every byte is handed to its receive path, every send is refused.
struct Tablet {
    // The service gets a lambda holding this object's address, so a Tablet has to stay where it
    // was built; a copy would go on reading the clock of the first one.
    explicit Tablet(DisplayServiceTiming timing = fastDisplayTiming())
        : service(nullptr, nullptr, timing, [this] { return clockMs; })
    {
    }

    void feed(const QByteArray& bytes) { service.connection().receiveChunk(bytes); }
    const DisplayState& state() const { return service.state(); }

    // Declared before the service because members are built in declaration order and destroyed in
    // reverse: the clock exists for as long as the service can ask for it. Time stands still until
    // a test adds to it.
    qint64 clockMs = kStartMs;
    DisplayStateService service;
};

// Builds a configuration with 600 s of sighting and no match duration, so the service fills in its
// default of 4500 s. The arguments are pasted into the JSON unescaped; a quote in the name would
// break the line.
QByteArray configLine(const QByteArray& shooter, const QByteArray& sessionType = "match60", int lane = 3)
{
    return relayLine("SESSION_CONFIG", lane,
        "{\"shooter\":{\"name\":\"" + shooter + "\"},\"session\":{\"type\":\"" + sessionType
            + "\",\"sightingDuration\":600}}");
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int countLines(const QStringList& lines, const QString& part)
{
    int count = 0;
    for (const QString& line : lines) {
        count += line.contains(part) ? 1 : 0;
    }
    return count;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the rows
// for its namesake. The class has no fields, so nothing carries over from one test to the next.
class tst_DisplayStateService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- dispatch order ----

    void dispatchesInItsFixedOrder_data()
    {
        // Each row is one line sent to a tablet that already knows it is lane 3. Taken together,
        // the rows pin down which step comes first: verifying the controller, acknowledging, or
        // dropping the message for its lane.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<int>("acks");
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<QString>("logged");

        const QByteArray shot = "{\"x\":1,\"y\":2,\"decimalScore\":9.5,\"timestamp\":1765000000001}";
        // The shot is dropped, yet the controller counts as verified: verification comes before
        // the lane check.
        QTest::newRow("SHOT for lane 5 on lane 3")
            << relayLine("SHOT", 5, shot) << true << 0 << 0 << "Ignoring message for lane 5 (we are lane 3)";
        // The acknowledgement also comes before the lane check, so a sender gets its reply even
        // from a tablet that then ignores the message.
        QTest::newRow("SESSION_START of another lane is still acknowledged") << relayLine("SESSION_START", 5,
            "{\"phase\":\"MATCH\"}", ",\"msgId\":\"m7\"") << true << 1 << 0 << "Ignoring message for lane 5";
        // The message is handled, as the log shows, but this type is no proof of a controller;
        // SYNC_RESPONSE in the next row is, even when its content is ignored.
        QTest::newRow("STATE_RESPONSE first does not verify") << relayLine("STATE_RESPONSE", 3,
            "{\"isSessionActive\":false}") << false << 0 << 0 << "STATE_RESPONSE received";
        QTest::newRow("SYNC_RESPONSE first verifies")
            << relayLine("SYNC_RESPONSE", 3, "{\"syncType\":\"SYNC_OK\"}") << true << 0 << 0
            << "Ignoring unsolicited sync response";
        // Display-origin messages are turned away before verification, otherwise one tablet's
        // heartbeat could pass for a controller.
        QTest::newRow("heartbeat is display-origin") << relayLine("DISPLAY_HEARTBEAT", 0) << false << 0 << 0
                                                     << "Ignoring display-origin message: DISPLAY_HEARTBEAT";
        // Lane 0 addresses all lanes, so the shot is stored as if it had been sent to lane 3.
        QTest::newRow("lane 0 passes")
            << relayLine("SHOT", 0, shot) << true << 0 << 1 << "Shot received: 9.5 (match)";
        QTest::newRow("relayed SHOT of our lane")
            << relayLine("SHOT", 3, shot) << true << 0 << 1 << "Controller verified via relay message: SHOT";
        // Being acknowledged and being verified are independent: this type earns a reply but
        // leaves the controller unverified.
        QTest::newRow("review resolution is acknowledged") << relayLine("ZERO_REVIEW_RESOLVED", 3, "{}",
            ",\"msgId\":\"m9\"") << false << 1 << 0 << "ACK sent for";
        QTest::newRow("unknown type")
            << relayLine("NO_SUCH", 3) << false << 0 << 0 << "Unhandled relay type: RelayMessageType.unknown";
    }

    void dispatchesInItsFixedOrder()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, verified);
        QFETCH(int, acks);
        QFETCH(int, matchShots);
        QFETCH(QString, logged);

        // A real link is needed here because the acknowledgement has to arrive at the other end to
        // be counted.
        DisplayLink link;
        QVERIFY(link.connect());
        link.send({ kEchoLane3 });
        QCOMPARE(link.state().connection->lane, 3);
        // The capture starts after the echo and the received lines are cleared next, so both hold
        // just what the row's own line caused.
        LogCapture log;
        link.target.clearReceived();
        link.send({ line });
        QCOMPARE(link.state().controllerVerified, verified);
        // The state sync timer must run exactly when the controller is verified, so one column
        // serves both checks.
        QCOMPARE(link.service->stateSyncTimerRunning(), verified);
        QCOMPARE(link.state().matchShots.size(), matchShots);
        QVERIFY2(log.contains(logged), qPrintable(logged));
        QStringList ackLines;
        for (const QString& received : link.target.receivedLines()) {
            if (received.contains(QLatin1String("\"DISPLAY_ACK\""))) {
                ackLines.append(received);
            }
        }
        QCOMPARE(ackLines.size(), acks);
        if (acks > 0) {
            // A relay line carries one marker character before its JSON; mid(1) removes it, as the
            // parser would reject it.
            const Json ack = Json::parse(ackLines.first().mid(1).toStdString());
            // The reply names the tablet's own lane, 3, even in the row where the message was
            // meant for lane 5.
            QCOMPARE(ack["lane"].get<int>(), 3);
            QVERIFY(ack["data"].contains("ackedMsgId"));
            QVERIFY(log.contains(QStringLiteral("ACK sent for")));
        }
    }

    // A refused send must not stop the message from taking effect: the session starts although its
    // acknowledgement could not go out. The success line may be logged only after a send that
    // worked.
    void ackIsNotLoggedAsSentWhenTheLinkIsDown()
    {
        Tablet t;
        t.feed(kEchoLane3);
        LogCapture log;
        t.feed(relayLine("SESSION_START", 3, "{}", ",\"msgId\":\"m1\""));
        QVERIFY(log.contains(QStringLiteral("[DisplayConnection] Cannot send: not connected")));
        QVERIFY(!log.contains(QStringLiteral("ACK sent for")));
        QCOMPARE(t.state().mode, DisplayMode::match);
    }

    // ---- session set-up ----

    void phaseTexts_data()
    {
        // The rows compare how the same phase text acts through different message types. A value
        // of 0 minutes marks the row that ends the session, where an end stage is checked in place
        // of a duration.
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<DisplayMode>("mode");
        QTest::addColumn<MatchPhase>("phase");
        QTest::addColumn<bool>("ticker");
        QTest::addColumn<int>("minutes");

        // Phase texts are read without regard to case. The 10 minutes are the 600 s of sighting
        // from configLine.
        QTest::newRow("PHASE_CHANGE sighting in lower case")
            << QByteArray("PHASE_CHANGE") << QByteArray("{\"phase\":\"sighting\"}") << DisplayMode::sighting
            << MatchPhase::sighting << true << 10;
        // A missing phase is taken as the match, which gets the default 4500 s, or 75 minutes.
        QTest::newRow("PHASE_CHANGE without phase") << QByteArray("PHASE_CHANGE") << QByteArray("{}")
                                                    << DisplayMode::match << MatchPhase::match << true << 75;
        // Preparation through PHASE_CHANGE shows the sighting screen with the ticker stopped; the
        // next row sends the same phase through SESSION_START and gets the match screen with the
        // ticker running. In both, the phase length is that of the match.
        QTest::newRow("PHASE_CHANGE PREPARATION")
            << QByteArray("PHASE_CHANGE") << QByteArray("{\"phase\":\"PREPARATION\"}")
            << DisplayMode::sighting << MatchPhase::preparation << false << 75;
        QTest::newRow("SESSION_START PREPARATION")
            << QByteArray("SESSION_START") << QByteArray("{\"phase\":\"PREPARATION\"}") << DisplayMode::match
            << MatchPhase::preparation << true << 75;
        QTest::newRow("PHASE_CHANGE COMPLETE ends the session")
            << QByteArray("PHASE_CHANGE") << QByteArray("{\"phase\":\"COMPLETE\"}") << DisplayMode::results
            << MatchPhase::complete << false << 0;
    }

    void phaseTexts()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, data);
        QFETCH(DisplayMode, mode);
        QFETCH(MatchPhase, phase);
        QFETCH(bool, ticker);
        QFETCH(int, minutes);

        Tablet t;
        // The echo tells the tablet its lane. It goes first so that the lane check has something
        // to compare the following messages with.
        t.feed(kEchoLane3);
        t.feed(configLine("A"));
        t.feed(relayLine(type, 3, data));
        QCOMPARE(t.state().mode, mode);
        QCOMPARE(t.state().phase, phase);
        QCOMPARE(t.service.callOutTickerRunning(), ticker);
        if (minutes > 0) {
            QCOMPARE(t.state().phaseDuration, qint64(minutes) * 60000);
            // The clock has not moved, so the phase must start exactly at kStartMs; value_or turns
            // a missing start into a plain mismatch.
            QCOMPARE(t.state().phaseStartedAt.value_or(0), kStartMs);
        } else {
            QCOMPARE(t.state().endStage, EndStage::frozenLive);
        }
    }

    void aShootersBibIsReadAsAWholeNumber_data()
    {
        // The text is placed in the JSON as it stands, so a row can carry a number, a quoted text,
        // null or a flag. The shown column counts only where the configuration is accepted.
        QTest::addColumn<QByteArray>("bib");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<std::optional<int>>("shown");
        QTest::newRow("a number") << QByteArray("42") << true << std::optional<int>(42);
        // The fraction is cut off, not rounded: 42.7 gives 42, where rounding would give 43.
        QTest::newRow("a number with a fraction") << QByteArray("42.7") << true << std::optional<int>(42);
        QTest::newRow("the text of a number") << QByteArray("\"17\"") << true << std::optional<int>(17);
        // Null means no bib and leaves the configuration valid, unlike the flag in the next row,
        // which makes it unreadable.
        QTest::newRow("null") << QByteArray("null") << true << std::optional<int>();
        QTest::newRow("a flag") << QByteArray("true") << false << std::optional<int>();
    }

    // A shooter's bib comes as a number: the lane is configured with it made whole. A value of the
    // wrong kind makes the whole configuration unreadable.
    void aShootersBibIsReadAsAWholeNumber()
    {
        QFETCH(QByteArray, bib);
        QFETCH(bool, configured);
        QFETCH(std::optional<int>, shown);
        Tablet t;
        t.feed(kEchoLane3);
        LogCapture log;
        t.feed(relayLine(
            "SESSION_CONFIG", 3, "{\"shooter\":{\"name\":\"Bib Holder\",\"bibNumber\":" + bib + "}}"));
        QCOMPARE(t.state().mode == DisplayMode::configured, configured);
        QCOMPARE(log.contains(QStringLiteral("Invalid SESSION_CONFIG")), !configured);
        // A rejected configuration leaves the shooter unset, and reading through an empty optional
        // is undefined, so the fields are looked at only after acceptance.
        if (configured) {
            QCOMPARE(t.state().shooter->name, QStringLiteral("Bib Holder"));
            QCOMPARE(t.state().shooter->bibNumber, shown);
        }
    }

    // Walks one tablet through four configurations: an empty one that is filled with defaults, one
    // refused during a running session, one accepted after the stop, and one that cannot be read.
    void sessionConfigDefaultsAndRunningSessions()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(relayLine("SESSION_CONFIG", 3, "{}"));
        QCOMPARE(t.state().mode, DisplayMode::configured);
        QCOMPARE(t.state().shooter->name, QStringLiteral("Unknown"));
        QCOMPARE(t.state().event->type, QStringLiteral("airRifle10m"));
        QCOMPARE(t.state().session->totalShots, 60);
        QCOMPARE(t.state().session->matchDuration, 4500);

        t.feed(relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}"));
        t.feed(relayLine("SHOT", 3, "{\"x\":1,\"y\":1,\"timestamp\":1765000000001}"));
        // The session now holds one shot, and that number appears in the refusal. The shooter must
        // remain the default name from the empty configuration.
        LogCapture log;
        t.feed(configLine("B"));
        QVERIFY(log.contains(QStringLiteral("Ignoring SESSION_CONFIG — session active with 1 shots")));
        QCOMPARE(t.state().shooter->name, QStringLiteral("Unknown"));

        // After the session ended the next configuration applies and empties the lists.
        t.feed(relayLine("SESSION_STOP", 3, "{\"reason\":\"STOPPED\"}"));
        QCOMPARE(t.state().mode, DisplayMode::results);
        t.feed(configLine("B"));
        QCOMPARE(t.state().mode, DisplayMode::configured);
        QCOMPARE(t.state().shooter->name, QStringLiteral("B"));
        QVERIFY(t.state().matchShots.isEmpty());

        // A broken configuration changes nothing.
        t.feed(relayLine("SESSION_CONFIG", 3, "{\"shooter\":7}"));
        QCOMPARE(t.state().shooter->name, QStringLiteral("B"));
    }

    // While local practice runs, a configuration is held back for a countdown of 3, 2, 1 and
    // applied at its end.
    void configDuringLocalPracticeCountsDownThenApplies()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.service.setLocalPracticeRunning(true);
        int snapshots = 0;
        // The hook must run once, when the countdown starts, while the practice data is still in
        // place.
        t.service.practiceSnapshotHook = [&snapshots] { ++snapshots; };
        QList<int> counts;
        QObject::connect(&t.service, &DisplayStateService::changed, &t.service, [&] {
            const auto count = t.service.overrideCountdown();
            // The changed signal can fire several times with the same countdown value, so repeats
            // in a row are skipped. The empty value at the end is not recorded, which leaves 3, 2,
            // 1.
            if (count && (counts.isEmpty() || counts.last() != *count)) {
                counts.append(*count);
            }
        });
        t.feed(configLine("First"));
        QCOMPARE(t.service.overrideCountdown(), std::optional<int>(3));
        QCOMPARE(snapshots, 1);
        // The configuration is held at this point: the countdown shows 3, but no shooter has
        // reached the state.
        QVERIFY(!t.state().shooter.has_value());
        // A second configuration during the countdown applies at once.
        t.feed(configLine("Second"));
        QCOMPARE(t.state().shooter->name, QStringLiteral("Second"));
        QVERIFY(waitUntil([&] { return !t.service.overrideCountdown().has_value(); }, 1000));
        QCOMPARE(counts, QList<int>({ 3, 2, 1 }));
        QVERIFY(!t.service.localPracticeRunning());
        QCOMPARE(t.state().mode, DisplayMode::configured);
        // The held configuration is applied when the countdown ends, after the direct one, so the
        // name goes from Second back to First.
        QCOMPARE(t.state().shooter->name, QStringLiteral("First"));
    }

    // Covers who decides the elapsed time when the clock stops and restarts: the tablet's own
    // clock, or the seconds given in the message.
    void pauseAndResume()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(configLine("A"));
        t.feed(relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}"));
        t.clockMs += 40000;
        t.feed(relayLine("TIMER_PAUSE", 3));
        QCOMPARE(t.state().mode, DisplayMode::paused);
        // The pause gave no elapsed time, so the tablet freezes its own: 40 s since the start.
        QCOMPARE(t.state().pausedElapsed, qint64(40000));
        t.clockMs += 10000;
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(40000));
        // 42 s is 2 s away from the frozen 40 s, which is still within tolerance, so 40 s stays.
        // The 10 s that passed during the pause must not be counted either.
        t.feed(relayLine("TIMER_RESUME", 3, "{\"elapsed\":42}"));
        QCOMPARE(t.state().mode, DisplayMode::match);
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(40000));
        t.feed(relayLine("TIMER_PAUSE", 3, "{\"elapsed\":45}"));
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(45000));
        // 50 s is 5 s away from the paused 45 s, so this time the controller's value is taken.
        t.feed(relayLine("TIMER_RESUME", 3, "{\"elapsed\":50}"));
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(50000));
    }

    // ---- clock ----

    void driftOfMoreThanTwoSecondsRebases_data()
    {
        // The tablet stands at 100 s in each row. A difference of exactly 2 s is kept in both
        // directions, and 3 s moves the clock to the controller's value.
        QTest::addColumn<int>("controller");
        QTest::addColumn<int>("expected");
        QTest::newRow("102 kept") << 102 << 100;
        QTest::newRow("103 rebased") << 103 << 103;
        QTest::newRow("98 kept") << 98 << 100;
        QTest::newRow("97 rebased") << 97 << 97;
    }

    void driftOfMoreThanTwoSecondsRebases()
    {
        QFETCH(int, controller);
        QFETCH(int, expected);
        Tablet t;
        // Starting the phase directly needs no lane or configuration. Phase lengths and elapsed
        // times are in milliseconds, while checkDrift takes seconds, hence the factor of 1000
        // below.
        t.service.startPhase(MatchPhase::match, 4500000);
        t.clockMs += 100000;
        t.service.checkDrift(controller, false);
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(expected) * 1000);
        QVERIFY(!t.state().isPaused);
    }

    // The text is read 90 s into the match. Counting up gives 01:30; counting down from 4500 s
    // leaves 4410 s, or 73:30.
    void timerText_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<int>("matchSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("24 h practice counts up") << QByteArray("practice") << 86400 << "01:30";
        QTest::newRow("finals shows nothing") << QByteArray("finals") << 4500 << "";
        QTest::newRow("match counts down") << QByteArray("match60") << 4500 << "73:30";
        // Minutes are not folded into hours: 86500 - 90 = 86410 s, which is 1440 minutes and 10
        // seconds. This session type counts down although it is longer than the practice day
        // above.
        QTest::newRow("a day of minutes") << QByteArray("match40") << 86500 << "1440:10";
    }

    void timerText()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(int, matchSeconds);
        QFETCH(QString, text);
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(relayLine("SESSION_CONFIG", 3,
            "{\"session\":{\"type\":\"" + sessionType
                + "\",\"matchDuration\":" + QByteArray::number(matchSeconds) + "}}"));
        t.feed(relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}"));
        t.clockMs += 90000;
        QCOMPARE(t.state().displayTimerText(t.clockMs), text);
    }

    // The zoom is a size that depends on the event, divided by 1.5 times the shot's distance from
    // the centre. For (3, 4) the distance is 5, so the divisor is 7.5; for (40, 0) it is 60.
    void autoZoom_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<QList<QPointF>>("shots");
        QTest::addColumn<double>("zoom");
        QTest::newRow("air rifle (3, 4)")
            << EventType::airRifle10m << QList<QPointF> { { 3, 4 } } << 22.75 / 7.5;
        // The distance is about 0.42, which would give a zoom above 35; the result is held at 3.5.
        QTest::newRow("tight group") << EventType::airRifle10m << QList<QPointF> { { 0.3, 0.3 } } << 3.5;
        QTest::newRow("air pistol (40, 0)")
            << EventType::airPistol10m << QList<QPointF> { { 40, 0 } } << 77.75 / 60.0;
        QTest::newRow("no shots") << EventType::airRifle10m << QList<QPointF> {} << 1.0;
        // A distant shot does not shrink the target below its normal size: the zoom stays at 1.0,
        // the same as with no shots.
        QTest::newRow("wide 25 m shot") << EventType::rapidFire25m << QList<QPointF> { { 200, 0 } } << 1.0;
    }

    void autoZoom()
    {
        QFETCH(EventType, event);
        QFETCH(QList<QPointF>, shots);
        QFETCH(double, zoom);
        QList<Shot> list;
        for (const QPointF& p : shots) {
            Shot shot;
            shot.x = p.x();
            shot.y = p.y();
            list.append(shot);
        }
        // The expected values are quotients of doubles, so they are compared within a small
        // tolerance.
        QVERIFY(qAbs(displayAutoZoom(list, event) - zoom) < 1e-9);

        // The state's zoom follows the same rule as shots arrive.
        if (!list.isEmpty()) {
            Tablet t;
            t.feed(kEchoLane3);
            // The event has to be configured first, because the same shot gives a different zoom
            // on another target. The shots then go in through applyShot, without passing through
            // the line reader.
            t.feed(relayLine("SESSION_CONFIG", 3,
                "{\"event\":{\"type\":\"" + tarvex::training::valueName(event).toUtf8() + "\"}}"));
            for (const Shot& shot : list) {
                t.service.applyShot(shot, false);
            }
            QVERIFY(qAbs(t.state().options.zoom - zoom) < 1e-9);
        }
    }

    // The 25 shots are ten of 9.0, ten of 10.0 and five of 10.5, so blocks of ten add up to 90,
    // 100 and 52.5.
    void bestSeriesTotalOfBlocks()
    {
        QList<Shot> shots;
        for (int i = 0; i < 25; ++i) {
            Shot shot;
            shot.decimalScore = i < 10 ? 9.0 : i < 20 ? 10.0 : 10.5;
            shots.append(shot);
        }
        QCOMPARE(bestSeriesTotal({}, 10), 0.0);
        QCOMPARE(bestSeriesTotal(shots, 10), 100.0);
        // Without the middle ten, the blocks are 90 and 52.5. A window sliding over the shots
        // would find five of 9.0 and five of 10.5, which is 97.5; the answer of 90 shows that
        // blocks start at fixed positions.
        QCOMPARE(bestSeriesTotal(shots.mid(0, 10) + shots.mid(20), 10), 90.0);
        // In blocks of five the totals are 45, 45, 50, 50 and 52.5, so the last block wins.
        QCOMPARE(bestSeriesTotal(shots, 5), 52.5);
    }

    // In finals the first ten shots form two series of five, and each later shot is a series of
    // its own: 13 shots make 2 + 3 = 5. A match uses series of ten and shows series 1 even before
    // the first shot.
    void seriesCount_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("series");
        QTest::newRow("finals 5") << QByteArray("finals") << 5 << 1;
        QTest::newRow("finals 6") << QByteArray("finals") << 6 << 2;
        QTest::newRow("finals 10") << QByteArray("finals") << 10 << 2;
        QTest::newRow("finals 11") << QByteArray("finals") << 11 << 3;
        QTest::newRow("finals 13") << QByteArray("finals") << 13 << 5;
        QTest::newRow("match60 0") << QByteArray("match60") << 0 << 1;
        QTest::newRow("match60 10") << QByteArray("match60") << 10 << 1;
        QTest::newRow("match60 11") << QByteArray("match60") << 11 << 2;
    }

    void seriesCount()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, shots);
        QFETCH(int, series);
        DisplayState state;
        // The values are given by position, so they depend on the order of the fields in
        // SessionTypeConfig. The same literal is used in other tests here.
        state.session = SessionTypeConfig { QString::fromLatin1(mode), {}, 60, 10, 900, 4500 };
        for (int i = 0; i < shots; ++i) {
            // Empty shots are enough, since the number of series depends on how many there are and
            // not on their scores.
            state.matchShots.append(Shot {});
        }
        QCOMPARE(state.displaySeriesCount(), series);
    }

    // An unset field in a change means that the old value is kept, so it cannot also mean erase.
    // Each optional that can be emptied has its own clear flag for that.
    void copyWithClearsOnlyByItsFlags()
    {
        DisplayState state;
        state.phaseStartedAt = 5;
        state.rejectReason = QStringLiteral("x");
        state.zeroReviewShotNumber = 3;
        state.zeroReviewDecision = QStringLiteral("d");
        DisplayStateChange keep;
        keep.mode = DisplayMode::match;
        const DisplayState kept = state.copyWith(keep);
        QCOMPARE(kept.mode, DisplayMode::match);
        QCOMPARE(kept.phaseStartedAt, std::optional<qint64>(5));
        QCOMPARE(kept.rejectReason, std::optional<QString>(QStringLiteral("x")));
        DisplayStateChange clear;
        clear.clearPhaseStartedAt = true;
        clear.clearRejectReason = true;
        clear.clearZeroReviewShotNumber = true;
        clear.clearZeroReviewDecision = true;
        // This copy starts from the first state again, not from the one changed to match, which is
        // why its mode is still the default, connecting.
        const DisplayState cleared = state.copyWith(clear);
        QVERIFY(!cleared.phaseStartedAt && !cleared.rejectReason && !cleared.zeroReviewShotNumber
            && !cleared.zeroReviewDecision);
        QCOMPARE(cleared.mode, DisplayMode::connecting);
    }

    // ---- finals data ----

    void finalsStandingsMarkOnlyTheirOwnLane_data()
    {
        // The isMe list has one mark for each entry that survives reading, so its length also
        // tells how many were dropped.
        QTest::addColumn<int>("lane");
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QList<bool>>("isMe");
        QTest::addColumn<bool>("between");
        const QByteArray two = "[{\"rank\":1,\"lane\":3,\"name\":\"A\",\"score\":104.2},"
                               "{\"rank\":\"2\",\"lane\":4,\"name\":\"B\",\"score\":103.1}]";
        // The second entry has its rank as text and is dropped, which leaves one mark, not two.
        QTest::newRow("our lane, a rank written as text") << 3 << two << QList<bool> { true } << false;
        // Sent to lane 0, the surviving entry is not marked as ours although it names lane 3: a
        // message for everyone marks nobody.
        QTest::newRow("for all lanes") << 0 << two << QList<bool> { false } << false;
        // The bare 7 is no entry and the last one has no score, so both are dropped. What remains
        // is the shooter of lane 5, who is not us.
        QTest::newRow("other rows and shapes")
            << 3
            << QByteArray("[7,{\"rank\":2,\"lane\":5,\"name\":\"C\",\"score\":99,\"eliminated\":true},"
                          "{\"rank\":3,\"lane\":3,\"name\":\"D\"}]")
            << QList<bool> { false } << true;
        // An object where the list should be gives empty standings, but the betweenSeries flag
        // beside it is still read.
        QTest::newRow("no list") << 3 << QByteArray("{}") << QList<bool> {} << true;
    }

    void finalsStandingsMarkOnlyTheirOwnLane()
    {
        QFETCH(int, lane);
        QFETCH(QByteArray, entries);
        QFETCH(QList<bool>, isMe);
        QFETCH(bool, between);
        Tablet t;
        t.feed(kEchoLane3);
        // The false rows send the text "yes" in place of a flag, so they also show that a value of
        // the wrong kind reads as false.
        t.feed(relayLine("FINALS_STANDINGS", lane,
            "{\"entries\":" + entries + ",\"betweenSeries\":" + (between ? "true" : "\"yes\"") + "}"));
        QList<bool> marks;
        for (const FinalsStandingEntry& entry : t.state().finalsStandings) {
            marks.append(entry.isMe);
        }
        QCOMPARE(marks, isMe);
        QCOMPARE(t.state().finalsBetweenSeries, between);
        // Just the first row leaves our own entry at the front; in the last row the list is empty
        // and first() would have nothing to return.
        if (lane == 3 && isMe == QList<bool> { true }) {
            QCOMPARE(t.state().finalsStandings.first().score, 104.2);
            QCOMPARE(t.state().finalsStandings.first().name, QStringLiteral("A"));
        }
    }

    // Numbers that must be whole lose their fraction: 75.9 becomes 75 and rank 2.7 becomes 2. A
    // missing number is stored as -1.
    void finalsTimerAndPosition()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(relayLine("FINALS_TIMER", 3, "{\"remaining\":75.9,\"label\":\"Series 1\"}"));
        QCOMPARE(t.state().finalsTimerRemaining, 75);
        QCOMPARE(t.state().finalsTimerLabel, QStringLiteral("Series 1"));
        t.feed(relayLine("FINALS_TIMER", 3, "{\"label\":\"Break\"}"));
        // The earlier 75 is not carried over when a later message brings only a label.
        QCOMPARE(t.state().finalsTimerRemaining, -1);
        QCOMPARE(t.state().finalsTimerLabel, QStringLiteral("Break"));
        t.feed(relayLine("POSITION_UPDATE", 3, "{\"rank\":2.7,\"totalShooters\":8,\"gapLeader\":1.5}"));
        QCOMPARE(t.state().positionRank, 2);
        QCOMPARE(t.state().positionTotal, 8);
        QCOMPARE(t.state().gapLeader, 1.5);
        QCOMPARE(t.state().gapNext, -1.0);
    }

    // The rows give the index of the first shot in the current series and how many shots are
    // shown. A full series stays on screen until the next shot: 20 match shots show 10 to 19, and
    // the 21st shows only itself.
    void finalsShotsAndTotals_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<int>("shown");
        // After ten shots a final goes one by one, so of twelve only index 11 is shown. Seven
        // shots are a full five plus indexes 5 and 6.
        QTest::newRow("final of 12") << QByteArray("finals") << 12 << 11 << 1;
        QTest::newRow("final of 7") << QByteArray("finals") << 7 << 5 << 2;
        QTest::newRow("final of 5") << QByteArray("finals") << 5 << 0 << 5;
        QTest::newRow("match of 20") << QByteArray("match60") << 20 << 10 << 10;
        QTest::newRow("match of 21") << QByteArray("match60") << 21 << 20 << 1;
        QTest::newRow("no shots") << QByteArray("match60") << 0 << 0 << 0;
    }

    void finalsShotsAndTotals()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, shots);
        QFETCH(int, firstShown);
        QFETCH(int, shown);
        DisplayState state;
        state.session = SessionTypeConfig { QString::fromLatin1(mode), {}, 60, 10, 900, 4500 };
        for (int i = 0; i < shots; ++i) {
            Shot shot;
            shot.index = i;
            // The whole and decimal scores differ, so each total reveals which of the two was
            // added up.
            shot.score = 10;
            shot.decimalScore = 10.4;
            state.matchShots.append(shot);
        }
        const QList<Shot> current = state.displayFinalsShots();
        QCOMPARE(current.size(), shown);
        if (shown > 0) {
            QCOMPARE(current.first().index, firstShown);
        }
        // Finals always count decimals; a 10 m rifle match only when its configuration says so.
        const bool finals = mode == "finals";
        // Repeated addition of 10.4 can differ from the product in the last bits; QCOMPARE
        // compares doubles with a relative tolerance that absorbs this.
        QCOMPARE(state.displayTotal(), shots * (finals ? 10.4 : 10.0));
        state.useDecimalScoringForAR = true;
        QCOMPARE(state.displayTotal(), shots * 10.4);
        // National rules outrank both the decimal setting and the finals rule: the total falls
        // back to whole scores in every row.
        state.isNationalRules = true;
        QCOMPARE(state.displayTotal(), shots * 10.0);
    }

    // ---- sync ----

    void syncDeltaMergesInFiringOrderWithoutRepeats()
    {
        DisplayLink link;
        QVERIFY(link.connect());
        link.send({ kEchoLane3, configLine("A") });
        link.send({ relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}") });
        // Shots 1 and 3 arrived live; 2 was missed.
        link.send({ shotLine(1, 1, kStartMs + 1000) + "\n" + shotLine(3, 3, kStartMs + 3000) + "\n" });
        QCOMPARE(link.state().matchShots.size(), 2);
        link.service->requestManualSync();
        QVERIFY(link.service->syncRequested());
        QVERIFY(link.state().syncInProgress);
        // Fired at kStartMs + 2000, between the two shots the tablet already has, so it must land
        // in the middle and not at the end.
        const QByteArray entry2
            = "{\"x\":2,\"y\":2,\"decimalScore\":9.0,\"timestamp\":1765000002000,\"shotIndex\":1}";
        // The same shot that arrived live as the third, with equal position and time. The tablet
        // holds it at index 1 while the controller calls it 2, and it must still be seen as a
        // repeat.
        const QByteArray entry3
            = "{\"x\":3,\"y\":3,\"decimalScore\":9.0,\"timestamp\":1765000003000,\"shotIndex\":2}";
        // The answer carries this tablet's own id; one made out to another id is ignored, as
        // checked further down.
        link.send({ relayLine("SYNC_RESPONSE", 3,
            "{\"syncType\":\"SYNC_DELTA\",\"forDisplayId\":\"" + link.service->displayId().toUtf8()
                + "\",\"shots\":[" + entry2 + "," + entry3
                + "],\"timer\":{\"elapsed\":30,\"phase\":\"MATCH\"}}") });
        QList<double> xs;
        for (const Shot& shot : link.state().matchShots) {
            xs.append(shot.x);
        }
        QCOMPARE(xs, QList<double>({ 1, 2, 3 }));
        // The count is 2 although just one of the shots was new to the tablet.
        QCOMPARE(link.state().lastSyncShotCount, 2);
        QVERIFY(!link.state().syncInProgress);
        // The test clock has not moved since the start, so the tablet's own time is 0 s; the
        // controller's 30 s is far outside the tolerance and replaces it.
        QCOMPARE(link.state().elapsedTime(link.clockMs), qint64(30000));

        // The configuration's own late-join request is answered too; after that an answer for
        // another tablet, and one nobody asked for, change nothing.
        link.send({ relayLine("SYNC_RESPONSE", 3, "{\"syncType\":\"SYNC_OK\"}") });
        QVERIFY(!link.service->syncRequested());
        LogCapture log;
        // The first answer names another tablet, the second names none but arrives with no request
        // open. Each logs its own reason, and the three shots stay.
        link.send(
            { relayLine("SYNC_RESPONSE", 3, "{\"syncType\":\"SYNC_FULL\",\"forDisplayId\":\"display-1\"}"),
                relayLine("SYNC_RESPONSE", 3, "{\"syncType\":\"SYNC_FULL\"}") });
        QVERIFY(log.contains(QStringLiteral("Ignoring sync for display-1")));
        QVERIFY(log.contains(QStringLiteral("Ignoring unsolicited sync response")));
        QCOMPARE(link.state().matchShots.size(), 3);
    }

    // Shows when a controller's state answer may start, pause or end the session, and when the
    // tablet leaves its state alone.
    void stateResponseStartsAndStops()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(configLine("A"));
        // One answer does three things here: it starts the sighting phase, sets its clock to 100 s
        // and pauses it.
        t.feed(relayLine("STATE_RESPONSE", 3,
            "{\"isSessionActive\":true,\"phase\":\"SIGHTING\",\"isPaused\":true,\"elapsed\":100}"));
        QCOMPARE(t.state().mode, DisplayMode::paused);
        QCOMPARE(t.state().phase, MatchPhase::sighting);
        QCOMPARE(t.state().elapsedTime(t.clockMs), qint64(100000));
        QCOMPARE(t.state().lastSyncAt, std::optional<qint64>(kStartMs));
        // An answer of no active session does not end a paused session. The same line sent again
        // after the resume does, and leads to the results.
        t.feed(relayLine("STATE_RESPONSE", 3, "{\"isSessionActive\":false}"));
        QCOMPARE(t.state().mode, DisplayMode::paused);
        // An unknown phase text discards the whole answer: its isPaused false does not lift the
        // pause.
        t.feed(relayLine(
            "STATE_RESPONSE", 3, "{\"isSessionActive\":true,\"phase\":\"bogus\",\"isPaused\":false}"));
        QCOMPARE(t.state().mode, DisplayMode::paused);
        t.feed(relayLine("TIMER_RESUME", 3));
        t.feed(relayLine("STATE_RESPONSE", 3, "{\"isSessionActive\":false}"));
        QCOMPARE(t.state().mode, DisplayMode::results);
        QCOMPARE(t.state().endStage, EndStage::frozenLive);
    }

    // ---- call-outs ----

    void callOutsOfATabletRunningAlone_data()
    {
        // The spoken column is the complete list in order, so a call-out too many fails the test
        // as well as a missing one.
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("match60 joined with 4 minutes left")
            << QByteArray("match60") << QStringList { "5 minutes", "STOP" };
        QTest::newRow("practice says nothing") << QByteArray("practice") << QStringList {};
        QTest::newRow("finals say nothing") << QByteArray("finals") << QStringList {};
    }

    void callOutsOfATabletRunningAlone()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QStringList, spoken);

        DisplayServiceTiming timing = fastDisplayTiming();
        // With no controller heard for 20 ms the tablet goes over to running alone, which is when
        // it does its own announcing. A ticker of 15 ms leaves room for several ticks in each 120
        // ms spin.
        timing.controllerWaitMs = 20;
        timing.tickerMs = 15;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        link.send({ kEchoLane3 });
        QVERIFY(waitUntil([&] { return link.service->standaloneMode(); }, 1000));

        // An observing pointer: the engine is owned by whoever called the factory. The factory
        // writes through a reference to this variable, so it has to be declared before the
        // gateway.
        RecordingSpeechEngine* engine = nullptr;
        auto gateway = std::make_unique<TtsGateway>([&engine] {
            auto made = std::make_unique<RecordingSpeechEngine>();
            engine = made.get();
            return made;
        });
        SoloAnnouncer announcer(std::move(gateway));
        QVERIFY(waitUntil([&] { return announcer.initialised(); }, 2000));
        link.service->setAnnouncer(&announcer);
        DisplayOptions options = link.state().options;
        options.voiceOn = true;
        link.service->setOptions(options);

        // A session the tablet runs itself, 4 minutes before the end of the match.
        const QString type = QString::fromLatin1(mode);
        link.service->updateDisplayState([&](DisplayState& s) {
            s.session = SessionTypeConfig { type, {}, 60, 10, 900, 4500 };
        });
        link.service->startPhase(MatchPhase::match, 4500000);
        // Moves the clock to 4260 s of 4500 s. Both the 10 and the 5 minute marks have passed by
        // then, yet just the later one is to be spoken.
        link.clockMs += (4500 - 240) * 1000;
        link.service->restartCallOutTicker();
        spinFor(120);
        if (engine != nullptr) {
            // Reports the first utterance as finished, so that it does not stand in the way of the
            // next one. The pointer is null if the factory has not been called.
            engine->finishSpeaking();
        }
        link.clockMs += 240 * 1000;
        spinFor(120);
        QCOMPARE(engine != nullptr ? engine->spoken : QStringList(), spoken);
        if (!spoken.isEmpty()) {
            // The 10 minute call-out was skipped but is marked as announced, so it cannot come up
            // late on a following tick.
            QVERIFY(link.service->announcedCallOuts().contains(QStringLiteral("issf_10min")));
        }
        // The announcer was declared after the link and is destroyed first, while the service was
        // given its address. The service is therefore shut down here, with the announcer still
        // alive.
        link.service->dispose();
    }

    // A match start is spoken even by an announcer that is switched off: it is enabled for the two
    // lines and switched off again afterwards.
    void phaseLinesOfATabletRunningAlone()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        timing.controllerWaitMs = 20;
        timing.announcerOffMs = 30;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        link.send({ kEchoLane3 });
        QVERIFY(waitUntil([&] { return link.service->standaloneMode(); }, 1000));
        RecordingSpeechEngine* engine = nullptr;
        SoloAnnouncer announcer(std::make_unique<TtsGateway>([&engine] {
            auto made = std::make_unique<RecordingSpeechEngine>();
            engine = made.get();
            return made;
        }));
        QVERIFY(waitUntil([&] { return announcer.initialised(); }, 2000));
        link.service->setAnnouncer(&announcer);
        DisplayOptions options = link.state().options;
        options.voiceOn = true;
        link.service->setOptions(options);
        // Switched off after the options were set, so the tablet's voice is on while the announcer
        // itself is off when the match start comes.
        announcer.setEnabled(false);

        link.service->announceMatchStart(tarvex::training::MatchMode::match60);
        QVERIFY(announcer.enabled());
        // Both lines are handed to the engine without either being reported as finished; their
        // order is checked next.
        QVERIFY(waitUntil([&] { return engine != nullptr && engine->spoken.size() == 2; }, 1000));
        QCOMPARE(engine->spoken,
            QStringList({ "END OF PREPARATION AND SIGHTING...STOP", "MATCH FIRING...START" }));
        // The announcer had been off: it goes off again a moment later.
        QVERIFY(waitUntil([&] { return !announcer.enabled(); }, 1000));
        link.service->dispose();
    }

    void localSessionDurations_data()
    {
        // Durations are in seconds. Practice has no sighting and lasts 86400 s, the 24 hours at
        // which the timer text counts up.
        QTest::addColumn<tarvex::training::MatchMode>("mode");
        QTest::addColumn<int>("sighting");
        QTest::addColumn<int>("match");
        using tarvex::training::MatchMode;
        QTest::newRow("practice") << MatchMode::practice << 0 << 86400;
        QTest::newRow("finals") << MatchMode::finals << 300 << 3000;
        QTest::newRow("shadow finals") << MatchMode::shadowFinals << 300 << 3000;
        QTest::newRow("match40") << MatchMode::match40 << 900 << 3000;
        QTest::newRow("match60") << MatchMode::match60 << 900 << 4500;
        QTest::newRow("rank me") << MatchMode::rankMe << 900 << 4500;
    }

    void localSessionDurations()
    {
        QFETCH(tarvex::training::MatchMode, mode);
        QFETCH(int, sighting);
        QFETCH(int, match);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(tarvex::lane_display::localSessionDurations(mode), (SessionDurations { sighting, match }));
        // The second argument replaces the sighting time and the third the match time, each
        // without touching the other; nullopt keeps the default of the mode.
        QCOMPARE(tarvex::lane_display::localSessionDurations(mode, 120, std::nullopt),
            (SessionDurations { 120, match }));
        QCOMPARE(tarvex::lane_display::localSessionDurations(mode, std::nullopt, 60),
            (SessionDurations { sighting, 60 }));
    }

    // The arguments after the phase are its full length and the time left, both in seconds. The
    // function lists all marks already passed; choosing which of them to speak is left to the
    // caller.
    void callOutsDueTable()
    {
        using tarvex::training::MatchMode;
        const auto keys = [](const QList<CallOut>& due) {
            QStringList out;
            for (const CallOut& c : due) {
                out.append(c.key);
            }
            return out;
        };
        // With 300 s left the 5 minute mark is due at that very second. The 10 minute mark is not
        // listed, because a phase of 600 s begins there and does not pass it.
        QCOMPARE(
            keys(callOutsDue(MatchMode::match60, MatchPhase::match, 600, 300)), QStringList({ "issf_5min" }));
        QCOMPARE(keys(callOutsDue(MatchMode::match60, MatchPhase::match, 4500, 240)),
            QStringList({ "issf_10min", "issf_5min" }));
        // Practice has its own set of keys, including a 30 second mark that the match60 row above
        // does not have.
        QCOMPARE(keys(callOutsDue(MatchMode::practice, MatchPhase::match, 4500, 20)),
            QStringList({ "10min", "5min", "30sec" }));
        QCOMPARE(keys(callOutsDue(MatchMode::match40, MatchPhase::sighting, 900, 30)),
            QStringList({ "phase_30sec_issf" }));
        // Finals, and the preparation phase of any mode tested here, give nothing even with no
        // time left.
        QVERIFY(callOutsDue(MatchMode::finals, MatchPhase::match, 4500, 0).isEmpty());
        QVERIFY(callOutsDue(MatchMode::match60, MatchPhase::preparation, 4500, 0).isEmpty());
    }

    // ---- bad input ----

    void badInputChangesNothingAndValidMessagesStillApply_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("logged");

        QByteArray random;
        // A fixed seed gives the same bytes on every run, and unsigned arithmetic wraps by
        // definition. Newlines and the characters that open an object or a relay line are
        // replaced, so the block stays a single line of plain noise.
        quint32 seed = 7;
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char c = static_cast<char>(seed >> 16);
            random.append(c == '\n' || c == '{' || c == '>' ? 'q' : c);
        }
        QTest::newRow("random bytes") << random + "\n"
                                      << "not valid UTF-8";
        // The closing brace on the second line completes the object by its brackets, so it reaches
        // the parser and fails there.
        QTest::newRow("truncated object") << QByteArray("{\"x\":1,\"y\":\n}\n") << "JSON parse error";
        // The byte c3 announces a second byte in the range 80 to bf, and 28 is outside it.
        QTest::newRow("invalid UTF-8")
            << QByteArray("{\"NAME\":\"\xc3\x28\",\"VERSION\":\"1\"}\n") << "not valid UTF-8";
        // No newline ever comes, so the reader has to give up on length alone and must not keep
        // storing bytes.
        QTest::newRow("1 MiB line without newline")
            << QByteArray(1024 * 1024, 'a') << "Dropped a line longer than";
        QTest::newRow("unclosed object and 300 KiB")
            << "{\"x\":" + QByteArray(300 * 1024, '1') << "Dropped a line longer than";
        // Each line of 100 KiB is accepted by itself; it is the object collected from them that
        // grows past its own limit.
        QTest::newRow("unclosed object over many lines") << "{\"x\":\n" + QByteArray(100 * 1024, '2') + "\n"
                + QByteArray(100 * 1024, '3') + "\n" + QByteArray(100 * 1024, '4') + "\n"
                                                         << "Dropped a JSON object longer than";
        QTest::newRow("relay envelope of the wrong shape")
            << QByteArray(">{\"type\":\"SHOT\",\"lane\":\"3\",\"data\":{}}\n") << "Parse error";
        QTest::newRow("relay data not an object")
            << QByteArray(">{\"type\":\"SESSION_START\",\"lane\":3,\"data\":[]}\n") << "Parse error";
        // Without the leading marker the same kind of fault is met by the plain JSON reader, which
        // logs a different text from the relay reader.
        QTest::newRow("plain relay object of the wrong shape")
            << QByteArray("{\"type\":\"SHOT\",\"lane\":\"3\"}\n") << "JSON parse error";
        QTest::newRow("shot of the wrong kind")
            << QByteArray("{\"x\":\"1\",\"y\":2}\n") << "JSON parse error";
    }

    void badInputChangesNothingAndValidMessagesStillApply()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, logged);

        Tablet t;
        t.feed(kEchoLane3);
        t.feed(configLine("A"));
        t.feed(relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}"));
        t.feed(shotLine(1, 1, kStartMs + 1000) + "\n");
        // A copy, not a reference, since state() returns the live object and would show the
        // changes it is meant to be compared with.
        const DisplayState before = t.state();
        LogCapture log;
        // Cut into uneven reads, as a socket would deliver it.
        for (qsizetype at = 0; at < bad.size(); at += 70001) {
            t.feed(bad.mid(at, 70001));
        }
        QVERIFY2(log.contains(logged), qPrintable(logged));
        QCOMPARE(t.state().matchShots.size(), before.matchShots.size());
        QCOMPARE(t.state().mode, before.mode);
        QCOMPARE(t.state().connection, before.connection);
        QCOMPARE(t.state().shooter, before.shooter);
        // The leading newline ends whatever line the bad input left open. Without it the shot
        // would be appended to the rubbish and lost with it.
        t.feed(
            "\n" + shotLine(2, 2, kStartMs + 2000) + "\n" + relayLine("TIMER_PAUSE", 3, "{\"elapsed\":7}"));
        QCOMPARE(t.state().matchShots.size(), 2);
        QCOMPARE(t.state().matchShots.last().x, 2.0);
        QCOMPARE(t.state().mode, DisplayMode::paused);
        // A flood spread over many reads may be reported once at most, not once for each piece.
        QVERIFY(countLines(log.lines(), QStringLiteral("Dropped a line longer than")) <= 1);
    }

    // Sends every type three times over: as a relay line and as a plain object, both with data of
    // the wrong kind, and then, for most types, with proper data whose members have the wrong
    // kinds.
    void everyRelayTypeWithWrongTypedFields()
    {
        Tablet t;
        t.feed(kEchoLane3);
        t.feed(configLine("A"));
        t.feed(relayLine("SESSION_START", 3, "{\"phase\":\"MATCH\"}"));
        t.feed(shotLine(1, 1, kStartMs + 1000) + "\n");
        const QByteArray wrong
            = "{\"phase\":5,\"elapsed\":\"x\",\"shooter\":3,\"reason\":7,\"shotIndex\":\"a\","
              "\"shot_index\":[],\"new_shot\":4,\"syncType\":1,\"forDisplayId\":2,\"timer\":\"t\","
              "\"shots\":7,\"isSessionActive\":\"yes\",\"x\":\"1\",\"timestamp\":\"z\"}";
        const QStringList types { "SESSION_CONFIG", "SESSION_START", "PHASE_CHANGE", "TIMER_PAUSE",
            "TIMER_RESUME", "SESSION_STOP", "SHOT", "DISPLAY_PING", "DISPLAY_PONG", "DISPLAY_ACK",
            "DISPLAY_HEARTBEAT", "SYNC_REQUEST", "SYNC_RESPONSE", "STATE_REQUEST", "STATE_RESPONSE",
            "SHOT_REJECTED", "POSITION_UPDATE", "ZERO_REVIEW_HOLD", "ZERO_REVIEW_RESOLVED", "FINALS_TIMER",
            "FINALS_STANDINGS", "SHOT_VOID", "SHOT_OVERRIDE", "UNKNOWN" };
        LogCapture log;
        for (const QString& type : types) {
            // The envelope itself of the wrong shape: dropped by the reader.
            t.feed(">{\"type\":\"" + type.toUtf8() + "\",\"lane\":3,\"data\":\"oops\"}\n");
            t.feed("{\"type\":\"" + type.toUtf8() + "\",\"lane\":3,\"data\":7}\n");
        }
        // One relay error for each of the 24 types, the unknown one included: the shape is checked
        // before the type matters. The plain form gives 23, as DISPLAY_ACK is passed over
        // silently.
        QCOMPARE(countLines(log.lines(), QStringLiteral("[RelayMessage] Parse error")), types.size());
        // A line that names ACK is dropped without a word.
        QCOMPARE(countLines(log.lines(), QStringLiteral("JSON parse error: data is not an object")),
            types.size() - 1);
        QCOMPARE(t.state().mode, DisplayMode::match);
        QCOMPARE(t.state().matchShots.size(), 1);
        // Members of the wrong kind inside the data are read with their defaults.
        for (const QString& type : types) {
            // These three can end or restart the session even when their members fall back to
            // defaults. A STATE_RESPONSE that reports no active session, for example, ends a
            // running match, and the final checks need the match to go on.
            if (type != QLatin1String("SESSION_STOP") && type != QLatin1String("PHASE_CHANGE")
                && type != QLatin1String("STATE_RESPONSE")) {
                t.feed(relayLine(type.toUtf8(), 3, wrong));
            }
        }
        QVERIFY(log.contains(QStringLiteral("Invalid SESSION_CONFIG")));
        QVERIFY(log.contains(QStringLiteral("SHOT_OVERRIDE missing fields — ignoring")));
        // Some of the messages just sent act on the running session, the pause among them, so a
        // resume goes first to bring the mode back to match. The name A shows that the unreadable
        // configuration left the shooter alone.
        t.feed(relayLine("TIMER_RESUME", 3) + shotLine(2, 2, kStartMs + 2000) + "\n");
        QCOMPARE(t.state().mode, DisplayMode::match);
        QCOMPARE(t.state().shooter->name, QStringLiteral("A"));
    }
};

// The test class uses Q_OBJECT inside a .cpp, so the output of moc has to be included below the
// class; without it the meta-object code is missing at link time.
TARVEX_TEST_GUILESS_MAIN(tst_DisplayStateService)
#include "tst_display_state_service.moc"
