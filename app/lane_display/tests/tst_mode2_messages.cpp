/*
 * Feeds controller messages as JSON into a display connection and checks what it hands on. A probe
 * installs hooks that write relays, resets and shoot-off rows into one list, so a test can compare
 * content and order together; test shots go to a list of their own. Single messages are checked
 * row by row, and snapshots as a reset followed by the pieces they contain. The last test goes
 * through a DisplayStateService to see the shots reach its state. Results are read right after the
 * call, so the hand-offs must be synchronous.
 */
#include "lane_display/display_connection.h"
#include "lane_display/display_state_service.h"
#include "networked_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::DisplayConnection;
using tarvex::lane_display::DisplayConnectionHooks;
using tarvex::lane_display::DisplayStateService;
using tarvex::lane_display::test::dumpOf;
using tarvex::target::RelayMessage;
using tarvex::test::LogCapture;

namespace
{

// A link with no client, whose hand-offs are written down.
struct Mode2Probe {
    // The hooks capture this, so a probe must stay where it was built for as long as its link can
    // call them.
    Mode2Probe()
    {
        DisplayConnectionHooks hooks;
        hooks.onRelay = [this](const RelayMessage& message) {
            // The type is stored under its wire name, which lets a whole relay be compared with
            // plain JSON text from the test rows.
            relays.append(Json { { "type", tarvex::target::relayWireName(message.type) },
                { "lane", message.lane }, { "data", message.data } });
        };
        // Resets and shoot-offs have hooks of their own instead of arriving as a RelayMessage.
        // They are listed under the labels RESET and SHOOT_OFFS so that their place among the
        // relays can be checked.
        hooks.onResetForSnapshot = [this] { relays.append(Json { { "type", "RESET" } }); };
        hooks.onShootOffs = [this](QList<Json> rows) {
            // Starting from an explicit array makes an empty list of rows come out as [] and not
            // as null.
            Json list = Json::array();
            for (const Json& row : rows) {
                list.push_back(row);
            }
            relays.append(Json { { "type", "SHOOT_OFFS" }, { "rows", list } });
        };
        link.setHooks(std::move(hooks));
        link.setTestShotHook([this](const Json& message) { testShots.append(message); });
    }

    DisplayConnection link { nullptr, nullptr };
    QList<Json> relays;
    QList<Json> testShots;
};

Json mode2Json(const QByteArray& text)
{
    return Json::parse(text.toStdString());
}

} // namespace

class tst_Mode2Messages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty "relay" means that nothing may be handed on. An empty "logged" means that the log
    // is not checked. Messages without a lane are expected to give lane 0.
    void eachControllerMessageBecomesItsRelayMessage_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("relay");
        QTest::addColumn<QString>("logged");
        // When "data" is present it alone becomes the relay's data, and seq is left behind.
        QTest::newRow("config from data")
            << QByteArray(R"({"type":"lane_config","lane":3,"data":{"shooter":{"name":"A"}},"seq":2})")
            << QByteArray(R"({"type":"SESSION_CONFIG","lane":3,"data":{"shooter":{"name":"A"}}})")
            << QString();
        // Without "data" the whole message is passed on as the config, its own type included,
        // because it carries a config field.
        QTest::newRow("config inline")
            << QByteArray(R"({"type":"lane_config","event":{"type":"x"}})")
            << QByteArray(
                   R"({"type":"SESSION_CONFIG","lane":0,"data":{"type":"lane_config","event":{"type":"x"}}})")
            << QString();
        // A seq beside the type does not count as config, so the message is skipped with a log
        // line.
        QTest::newRow("config without fields")
            << QByteArray(R"({"type":"lane_config","seq":4})") << QByteArray()
            << QStringLiteral("Mode 2: _applyConfig: no recognizable config fields, skipping");
        // The message's isSighting is added to the shot's own map. Numbers keep their kind: 1.5
        // stays a fraction and 2 an integer.
        QTest::newRow("shot keeps its map")
            << QByteArray(
                   R"({"type":"lane_shot","lane":3,"shot":{"x":1.5,"y":2},"isSighting":false,"seq":5})")
            << QByteArray(R"({"type":"SHOT","lane":3,"data":{"x":1.5,"y":2,"isSighting":false}})")
            << QString();
        // With the coordinates at the top level the whole message serves as the shot, and no
        // isSighting is added.
        QTest::newRow("shot inline")
            << QByteArray(R"({"type":"lane_shot","x":1,"y":2})")
            << QByteArray(R"({"type":"SHOT","lane":0,"data":{"type":"lane_shot","x":1,"y":2}})") << QString();
        QTest::newRow("shot without a shot") << QByteArray(R"({"type":"lane_shot","seq":3})") << QByteArray()
                                             << QStringLiteral("Mode 2: lane_shot missing shot — skip");
        // The message has no isSighting; the flag is set to true from the message type.
        QTest::newRow("sighting shot is a sighter")
            << QByteArray(R"({"type":"lane_sighting_shot","shot":{"x":0,"y":0}})")
            << QByteArray(R"({"type":"SHOT","lane":0,"data":{"x":0,"y":0,"isSighting":true}})") << QString();
        // The sighting phase gives SESSION_START, while the default phase in the next row gives
        // PHASE_CHANGE. Phase names are passed on in upper case.
        QTest::newRow("sighting phase starts")
            << QByteArray(R"({"type":"lane_phase","phase":"sighting"})")
            << QByteArray(R"({"type":"SESSION_START","lane":0,"data":{"phase":"SIGHTING"}})") << QString();
        QTest::newRow("phase defaults to match")
            << QByteArray(R"({"type":"lane_phase"})")
            << QByteArray(R"({"type":"PHASE_CHANGE","lane":0,"data":{"phase":"MATCH"}})") << QString();
        // Elapsed time is cut to whole seconds, not rounded: 12.7 becomes 12.
        QTest::newRow("paused timer")
            << QByteArray(R"({"type":"lane_timer","paused":true,"elapsed":12.7,"phase":"sighting"})")
            << QByteArray(R"({"type":"TIMER_PAUSE","lane":0,"data":{"elapsed":12,"phase":"SIGHTING"}})")
            << QString();
        // When both flags are sent, isPaused wins over paused, so this timer resumes. Missing
        // elapsed and phase become 0 and MATCH.
        QTest::newRow("running timer")
            << QByteArray(R"({"type":"lane_timer","isPaused":false,"paused":true})")
            << QByteArray(R"({"type":"TIMER_RESUME","lane":0,"data":{"elapsed":0,"phase":"MATCH"}})")
            << QString();
        // The index 2.9 is cut to 2, and afterShot 4 is taken over after_shot 3. The sighting flag
        // and the kind are not in the message and get their defaults, while the score of 0 is kept
        // as a real value.
        QTest::newRow("void, the message's afterShot wins")
            << QByteArray(
                   R"({"type":"lane_shot_void","shot_index":2.9,"after_shot":3,"afterShot":4,"score":0})")
            << QByteArray(
                   R"({"type":"SHOT_VOID","lane":0,"data":{"shotIndex":2,"sighting":false,"kind":"violation","afterShot":4,"score":0}})")
            << QString();
        QTest::newRow("void without an index")
            << QByteArray(R"({"type":"lane_shot_void","after_shot":3})") << QByteArray()
            << QStringLiteral("Mode 2: lane_shot_void missing shot_index — skip");
        // Unlike a void, an override keeps its snake_case keys in the relay.
        QTest::newRow("override")
            << QByteArray(R"({"type":"lane_shot_override","shot_index":1,"new_shot":{"x":1}})")
            << QByteArray(R"({"type":"SHOT_OVERRIDE","lane":0,"data":{"shot_index":1,"new_shot":{"x":1}}})")
            << QString();
        QTest::newRow("override without a shot")
            << QByteArray(R"({"type":"lane_shot_override","shot_index":1})") << QByteArray()
            << QStringLiteral("Mode 2: lane_shot_override missing fields — skip");
        // Only the gap that was sent appears; no null or 0 is put in for one that is absent.
        QTest::newRow("position, gaps only when present")
            << QByteArray(R"({"type":"lane_position","rank":2,"totalShooters":8,"gapLeader":1.5})")
            << QByteArray(
                   R"({"type":"POSITION_UPDATE","lane":0,"data":{"rank":2,"totalShooters":8,"gapLeader":1.5}})")
            << QString();
        QTest::newRow("standings default to no entries")
            << QByteArray(R"({"type":"lane_finals_standings","lane":4,"betweenSeries":true})")
            << QByteArray(
                   R"({"type":"FINALS_STANDINGS","lane":4,"data":{"betweenSeries":true,"entries":[]}})")
            << QString();
        // The total score defaults to 0.0 and the shot count to 0. The difference matters because
        // the test compares dumped text.
        QTest::newRow("session stop defaults")
            << QByteArray(R"({"type":"lane_session_stop"})")
            << QByteArray(
                   R"({"type":"SESSION_STOP","lane":0,"data":{"reason":"STOPPED","totalScore":0.0,"totalShots":0}})")
            << QString();
        QTest::newRow("review resolved")
            << QByteArray(R"({"type":"lane_review_resolved","shotNum":3,"decision":"keep"})")
            << QByteArray(
                   R"({"type":"ZERO_REVIEW_RESOLVED","lane":0,"data":{"shotNum":3,"decision":"keep"}})")
            << QString();
        QTest::newRow("unhandled") << QByteArray(R"({"type":"lane_weather"})") << QByteArray()
                                   << QStringLiteral(
                                          "[DisplayConnection] Mode 2: unhandled type \"lane_weather\"");
        // With no log text given, this row proves only that nothing is relayed, not that nothing
        // is logged.
        QTest::newRow("biometrics ignored")
            << QByteArray(R"({"type":"lane_biometrics","focus":50})") << QByteArray() << QString();
    }
    void eachControllerMessageBecomesItsRelayMessage()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, relay);
        QFETCH(QString, logged);
        Mode2Probe probe;
        LogCapture log;
        probe.link.handleMode2Message(mode2Json(message));
        if (relay.isEmpty()) {
            QVERIFY(probe.relays.isEmpty());
        } else {
            QCOMPARE(probe.relays.size(), 1);
            // Dumped text is compared because it tells 0 from 0.0, which a numeric comparison
            // would treat as equal. The expected text is parsed and dumped as well, so its spacing
            // does not matter.
            QCOMPARE(QString::fromStdString(probe.relays.first().dump()),
                QString::fromStdString(mode2Json(relay).dump()));
        }
        if (!logged.isEmpty()) {
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
        // No row holds a test_shot, so that hook must stay unused throughout.
        QVERIFY(probe.testShots.isEmpty());
    }

    // The hook receives the complete message unchanged, and no SHOT relay is made from it, so a
    // test shot stays out of the relay path.
    void aTestShotGoesToItsHook()
    {
        Mode2Probe probe;
        const Json shot = mode2Json(R"({"type":"test_shot","decimalScore":9.4,"lane":3})");
        probe.link.handleMode2Message(shot);
        QCOMPARE(probe.testShots.size(), 1);
        QVERIFY(probe.testShots.first() == shot);
        QVERIFY(probe.relays.isEmpty());
    }

    void aSnapshotIsReplayedPieceByPieceInOrder()
    {
        Mode2Probe probe;
        LogCapture log;
        // The snapshot mixes in entries of the wrong kind: the 7 among the shots and the "x" among
        // the shoot-offs are not objects and must be dropped without stopping the rest.
        probe.link.handleMode2Message(mode2Json(R"({"type":"lane_snapshot","lane":5,"seq":40,
            "session_config":{"shooter":{"name":"B"}},"phase":"MATCH",
            "shots":[{"x":1},7,{"x":2}],"sighting_shots":[{"x":3}],
            "timer_state":{"isPaused":true,"elapsed":95.6},
            "active_review":{"shotNum":4,"isSighting":false},
            "finals_standings":{"betweenSeries":false,"entries":[1],"lane":9},
            "finals_shootoffs":[{"afterShot":10.0,"round":1,"score":10},"x"]})"));
        QStringList order;
        for (const Json& relay : probe.relays) {
            order.append(QString::fromStdString(relay["type"].get<std::string>()));
        }
        // The reset has to come first, or it would clear what the later pieces restore. The three
        // SHOT entries are two match shots followed by one sighter.
        QCOMPARE(order,
            QStringList({ "RESET", "SESSION_CONFIG", "PHASE_CHANGE", "SHOT", "SHOT", "SHOT", "TIMER_PAUSE",
                "ZERO_REVIEW_HOLD", "FINALS_STANDINGS", "SHOOT_OFFS" }));
        // Index 5 is the sighter, after the reset, config, phase and two match shots. It gains
        // isSighting true from the list it came in.
        QCOMPARE(dumpOf(probe.relays.at(5)["data"]), dumpOf(mode2Json(R"({"x":3,"isSighting":true})")));
        // The elapsed 95.6 is cut to 95, and the phase is filled in although timer_state has none.
        QCOMPARE(dumpOf(probe.relays.at(6)["data"]), dumpOf(mode2Json(R"({"elapsed":95,"phase":"MATCH"})")));
        // The review has no lane of its own, so it takes the snapshot's lane 5.
        QCOMPARE(probe.relays.at(7)["lane"].get<int>(), 5);
        // The standings' own keys win over the snapshot's lane.
        QCOMPARE(probe.relays.at(8)["lane"].get<int>(), 9);
        // Number kinds are normalised: afterShot 10.0 becomes the integer 10 and score 10 becomes
        // 10.0. The "x" entry is gone, so one row remains.
        QCOMPARE(dumpOf(probe.relays.at(9)["rows"]),
            dumpOf(mode2Json(R"([{"afterShot":10,"round":1,"score":10.0}])")));
        QVERIFY(log.contains(QStringLiteral("[SYNC-DIAG] _hydrateFromSnapshot ENTER lane=5 seq=40 shots=3 "
                                            "sighters=1 phase=MATCH hasConfig=true hasTimer=true")));
        // The logged 3 is the length of the shots array, the 7 included, although only two match
        // shots were relayed.
        QVERIFY(log.contains(QStringLiteral("_hydrateFromSnapshot: 3 shots applied")));
        QVERIFY(log.contains(QStringLiteral("_hydrateFromSnapshot: finals_shootoffs restored (1 rows)")));
        QVERIFY(log.contains(QStringLiteral("_hydrateFromSnapshot EXIT clean")));
    }

    // Pieces that are absent produce no relay and are logged as null, not 0. An empty shoot-off
    // list counts as nothing to restore: no SHOOT_OFFS entry and no log line about it.
    void aBareSnapshotOnlyResets()
    {
        Mode2Probe probe;
        LogCapture log;
        probe.link.hydrateFromSnapshot(
            mode2Json(R"({"type":"lane_snapshot","lane":2,"seq":0,"finals_shootoffs":[]})"));
        QCOMPARE(probe.relays.size(), 1);
        QCOMPARE(probe.relays.first()["type"].get<std::string>(), std::string("RESET"));
        QVERIFY(log.contains(
            QStringLiteral(" shots=null sighters=null phase=null hasConfig=false hasTimer=false")));
        QVERIFY(log.contains(QStringLiteral("_hydrateFromSnapshot: reset done")));
        QVERIFY(log.contains(QStringLiteral("_hydrateFromSnapshot EXIT clean")));
        QCOMPARE(log.count(QStringLiteral("finals_shootoffs")), 0);
    }

    void aSnapshotOfFiveShotsAndANumberGivesTheStateFiveShots()
    {
        DisplayStateService service;
        // The service is given the same lane as the snapshot below, lane 3.
        service.assignLane(3);
        LogCapture log;
        service.connection().hydrateFromSnapshot(
            mode2Json(R"({"type":"lane_snapshot","lane":3,"seq":6,"phase":"MATCH",
            "shots":[{"x":0.1,"y":0.2},{"x":1,"y":1},{"x":-2,"y":0.5},{"x":0,"y":-3},{"x":4,"y":4},12]})"));
        // Five of the six entries are objects and reach the state; the trailing 12 is dropped. The
        // log still reports 6, the length of the array.
        QCOMPARE(service.state().matchShots.size(), 5);
        QVERIFY(log.contains(QStringLiteral("[SYNC-DIAG] _hydrateFromSnapshot: 6 shots applied")));
        QVERIFY(log.contains(QStringLiteral("[DisplayStateService] Resetting state for snapshot hydrate")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Mode2Messages)
#include "tst_mode2_messages.moc"
