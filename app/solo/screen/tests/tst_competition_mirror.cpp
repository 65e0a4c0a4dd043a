/*
 * Tests the competition mirror on its own, with plain callbacks in place of a screen. A small
 * struct records the commands, status lines and pause requests the mirror issues, and gives it a
 * connection flag the test can switch and a clock that stands still. The tests turn competition
 * mode on with a target name that carries lane 5, relay JSON messages to the mirror and compare
 * its state with what came out of the callbacks. Messages have an effect only after the mode is
 * on, so that call comes first.
 */
#include "solo/screen/competition_mirror.h"
#include "tests/support/event_loop.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::solo;
using tarvex::Json;

namespace
{

// The screen around a mirror: what it sends, logs and pauses.
struct MirrorScreen {
    // The default interval between state requests is one hour, so they do not mix with the
    // expected commands unless a test passes a short one.
    explicit MirrorScreen(int stateRequestMs = 3600000)
    {
        CompetitionMirror::Hooks hooks;
        // The callbacks hold this pointer, so the struct has to stay where it was built; after a
        // move they would still write to the old object.
        hooks.sendCommand = [this](const QString& line) { sent.append(line); };
        hooks.statusLine = [this](const QString& text) { lines.append(text); };
        hooks.isConnected = [this] { return connected; };
        hooks.setScreenPaused = [this](bool paused) { screenPaused = paused; };
        // With a fixed time a sent command can be compared as a whole line, timestamp included.
        hooks.nowMs = [] { return qint64(1765000000000); };
        mirror = std::make_unique<CompetitionMirror>(std::move(hooks), stateRequestMs);
    }

    QStringList sent;
    QStringList lines;
    bool connected = true;
    // Empty until the mirror first asks for something, which keeps "never asked" apart from "asked
    // to run on".
    std::optional<bool> screenPaused;
    // Declared last and so destroyed first, while the lists its callbacks write to still exist.
    std::unique_ptr<CompetitionMirror> mirror;
};

} // namespace

class tst_CompetitionMirror : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheLaneFromTheTargetName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lane");
        // The case of the letters does not matter, and the leading zero falls away: 07 is lane 7.
        QTest::newRow("upper case") << "LANE07" << 7;
        QTest::newRow("mixed case") << "Lane07" << 7;
        QTest::newRow("lower case") << "lane07" << 7;
        // The digits must follow the word directly. With a space between them the answer is 0, the
        // same as for a name without a lane.
        QTest::newRow("a space before the digits") << "Lane 07" << 0;
        QTest::newRow("no lane") << "TX-FAKE-01" << 0;
    }
    void readsTheLaneFromTheTargetName()
    {
        QFETCH(QString, name);
        QFETCH(int, lane);
        QCOMPARE(competitionLaneOf(name), lane);
    }

    void entersWithAPingAndLeavesOnUnlock()
    {
        MirrorScreen s;
        // A target name with a lane is not enough: while the first argument is false, nothing is
        // sent.
        s.mirror->checkCompetitionMode(false, QStringLiteral("LANE05"));
        QVERIFY(s.sent.isEmpty());
        s.mirror->checkCompetitionMode(true, QStringLiteral("LANE05"));
        // The same call with the mode already on must add neither a ping nor a status line; the
        // lists compared below hold one entry each.
        s.mirror->checkCompetitionMode(true, QStringLiteral("LANE05"));
        QCOMPARE(s.sent,
            QStringList(
                { ">{\"type\":\"DISPLAY_PING\",\"lane\":5,\"data\":{},\"timestamp\":1765000000000}" }));
        QCOMPARE(s.lines, QStringList({ ">> COMPETITION MODE  -  Lane 5 (Controller locked)" }));
        QCOMPARE(s.mirror->state().toText(),
            QStringLiteral(
                "CompetitionState(lane: 5, verified: false, session: false, phase: null, paused: false)"));
        s.mirror->checkCompetitionMode(false, QStringLiteral("LANE05"));
        // Leaving resets the whole state to its default, so no lane, phase or flag is carried into
        // the next competition.
        QCOMPARE(s.mirror->state(), CompetitionState {});
        QCOMPARE(s.mirror->state().toText(), QStringLiteral("CompetitionState(inactive)"));
        QCOMPARE(s.lines.last(), QStringLiteral(">> Competition Mode ended  -  Controller unlocked"));
    }

    void followsTheSessionFlow_data()
    {
        QTest::addColumn<Json>("message");
        QTest::addColumn<QString>("line");
        // An empty optional means that the message must not ask for a pause or a resume at all.
        QTest::addColumn<std::optional<bool>>("screenPaused");
        QTest::addColumn<bool>("sessionActive");
        QTest::addColumn<QString>("phase");
        const auto message = [](const char* type, int lane, Json data) {
            return Json { { "type", type }, { "lane", lane }, { "data", std::move(data) } };
        };
        // Empty data brings out the defaults: a start without a phase counts as SIGHTING, a phase
        // change without one as MATCH.
        QTest::newRow("start without data") << message("SESSION_START", 5, Json::object())
                                            << ">> Competition Session Started  -  Phase: SIGHTING"
                                            << std::optional<bool>(false) << true << "SIGHTING";
        // Lane 0 is accepted by the mirror on lane 5, while lane 3 in the last row is ignored.
        QTest::newRow("phase change without data")
            << message("PHASE_CHANGE", 0, Json::object()) << ">> Competition Phase Change: MATCH"
            << std::optional<bool>() << false << "MATCH";
        // A pause does not imply a session: the mirror stays without one, and without a phase,
        // although the screen is paused.
        QTest::newRow("pause") << message("TIMER_PAUSE", 5, Json { { "elapsed", 95 } })
                               << ">> Competition PAUSED at 95s" << std::optional<bool>(true) << false << "";
        QTest::newRow("stop without a reason") << message("SESSION_STOP", 5, Json::object())
                                               << ">> Competition Session Ended  -  Reason: COMPLETED"
                                               << std::optional<bool>(true) << false << "";
        QTest::newRow("config") << message("SESSION_CONFIG", 5,
            Json { { "shooter", Json { { "name", "Ada" }, { "club", "North" } } },
                { "event", Json { { "type", "airRifle10m" }, { "name", "10m Air Rifle" } } },
                { "session", Json { { "type", "match60" }, { "name", "60 Shot Match" } } } })
                                << ">> Competition Config: Ada | 10m Air Rifle | 60 Shot Match"
                                << std::optional<bool>() << false << "";
        QTest::newRow("another lane's start") << message("SESSION_START", 3, Json::object()) << QString()
                                              << std::optional<bool>() << false << "";
    }
    void followsTheSessionFlow()
    {
        QFETCH(Json, message);
        QFETCH(QString, line);
        QFETCH(std::optional<bool>, screenPaused);
        QFETCH(bool, sessionActive);
        QFETCH(QString, phase);
        MirrorScreen s;
        // Sent once before competition mode is on, where it must leave no status line, and again
        // below, where it counts.
        s.mirror->handleRelayedMessage(message);
        QVERIFY(s.lines.isEmpty());
        s.mirror->checkCompetitionMode(true, QStringLiteral("LANE05"));
        // Drops the line about entering the mode, so only the message's own line is left to
        // compare.
        s.lines.clear();
        s.mirror->handleRelayedMessage(message);
        QCOMPARE(s.lines, line.isEmpty() ? QStringList() : QStringList({ line }));
        QCOMPARE(s.screenPaused, screenPaused);
        QCOMPARE(s.mirror->state().sessionActive, sessionActive);
        // A missing phase is read as an empty string, so the rows above can write "" for "no
        // phase".
        QCOMPARE(s.mirror->state().phase.value_or(QString()), phase);
    }

    void stateResponsesKeepAMissingPhase()
    {
        MirrorScreen s;
        s.mirror->checkCompetitionMode(true, QStringLiteral("LANE05"));
        s.mirror->handleRelayedMessage(
            Json { { "type", "PHASE_CHANGE" }, { "lane", 5 }, { "data", Json { { "phase", "SIGHTING" } } } });
        // The data has no phase. The mirror must take over the other fields and keep SIGHTING, not
        // clear it.
        s.mirror->handleRelayedMessage(Json { { "type", "STATE_RESPONSE" }, { "lane", 5 },
            { "data", Json { { "isSessionActive", true }, { "isPaused", true }, { "elapsed", 40 } } } });
        QCOMPARE(s.mirror->state().phase, std::optional<QString>(QStringLiteral("SIGHTING")));
        QVERIFY(s.mirror->state().sessionActive);
        QCOMPARE(s.mirror->state().elapsedSeconds, 40);
        QCOMPARE(s.screenPaused, std::optional<bool>(true));
    }

    void asksForTheLaneAfterThePong()
    {
        MirrorScreen s(20);
        s.mirror->checkCompetitionMode(true, QStringLiteral("LANE05"));
        // Three intervals of 20 ms pass here. The only line sent is still the ping, so the
        // requests do not start before the pong.
        tarvex::test::spinFor(60);
        QCOMPARE(s.sent.size(), 1);
        s.mirror->handleRelayedMessage(Json { { "type", "DISPLAY_PONG" }, { "lane", 5 } });
        QVERIFY(s.mirror->state().controllerVerified);
        QCOMPARE(s.lines.last(), QStringLiteral(">> Controller verified  -  starting state sync"));
        // The ping is the first line, so at least two more must follow the pong; a single request
        // would not be enough.
        QVERIFY(tarvex::test::waitUntil([&] { return s.sent.size() >= 3; }, 1000));
        QVERIFY(s.sent.last().startsWith(QStringLiteral(">{\"type\":\"STATE_REQUEST\",\"lane\":5,")));
        // While the screen is not connected the ticks send nothing.
        s.connected = false;
        const qsizetype before = s.sent.size();
        tarvex::test::spinFor(60);
        QCOMPARE(s.sent.size(), before);
        s.mirror->reset();
        // Sending nothing while disconnected does not show that the requests have stopped, so this
        // is checked separately after the reset.
        QVERIFY(!s.mirror->stateRequestsRunning());
        QVERIFY(!s.mirror->state().active);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompetitionMirror)
#include "tst_competition_mirror.moc"
