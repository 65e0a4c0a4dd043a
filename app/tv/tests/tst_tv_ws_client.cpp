/*
 * Drives TvWsClient over loopback sockets against two kinds of controller: RawTvController, which
 * records frames and sends text chosen by the test, and TvLinkFixture, which runs the real
 * WsServer over a fresh database. scaledLink shrinks the client's timers to milliseconds, so
 * pings, backoff and watchdog checks run in real time within a short test. Events arrive only
 * while the event loop turns, so a test connects, spins in waitUntil or spinFor, and then checks
 * signals, recorded frames and captured log lines. Where a test must show that something did not
 * happen, it spins past the time it would have taken or sends a later message as a marker.
 */
#include "tv/tv_ws_client.h"

#include "display_protocol/link_message_bounds.h"
#include "display_protocol/playlist_repo.h"
#include "range/display_link/ws_server.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/json_keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A controller end that only records what a TV sends and says what the test tells it to.
class RawTvController : public QObject
{
public:
    // The clock starts before listen can be called, so recorded times are milliseconds since
    // construction. Each text frame adds one entry to m_frames and one to m_times; timesOfType
    // depends on index i meaning the same frame in both.
    RawTvController()
        : m_server(QStringLiteral("raw"), QWebSocketServer::NonSecureMode)
    {
        m_clock.start();
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // Drains all pending sockets, so one signal that stands for several connections leaves
            // none waiting.
            while (QWebSocket* socket = m_server.nextPendingConnection()) {
                // Ownership moves from m_server, which creates the socket as its own child, to
                // this object.
                socket->setParent(this);
                m_sockets.append(socket);
                connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
                    m_frames.append(Json::parse(text.toStdString()));
                    m_times.append(m_clock.elapsed());
                });
            }
        });
    }

    // Port 0 lets the system pick a free port, which port() reports afterwards. A fixed port is
    // for a test whose client is already dialling that number.
    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }
    // Goes to the newest connection only, and silently does nothing before the first one. A test
    // therefore waits on connections() or on a received frame before it sends.
    void send(const QString& text)
    {
        if (!m_sockets.isEmpty() && m_sockets.last()) {
            m_sockets.last()->sendTextMessage(text);
        }
    }
    // abort() cuts each connection without a closing handshake. The entries stay in m_sockets, so
    // connections() does not fall.
    void dropAll()
    {
        for (QWebSocket* socket : std::as_const(m_sockets)) {
            if (socket) {
                socket->abort();
            }
        }
    }
    // Counts the sockets accepted so far, not those still open, as the list only grows. A count
    // still at 1 when a test ends shows that no second connection was accepted.
    int connections() const { return static_cast<int>(m_sockets.size()); }
    QList<Json> framesOfType(const char* type) const
    {
        QList<Json> found;
        for (const Json& frame : m_frames) {
            // The empty default makes a frame without a type a mismatch instead of an exception.
            if (frame.value("type", std::string()) == type) {
                found.append(frame);
            }
        }
        return found;
    }
    // The position among all recorded frames, so two results can be compared for order; -1 when no
    // such frame has come.
    int firstIndexOf(const char* type) const
    {
        for (qsizetype i = 0; i < m_frames.size(); ++i) {
            if (m_frames.at(i).value("type", std::string()) == type) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QList<qint64> timesOfType(const char* type) const
    {
        QList<qint64> found;
        for (qsizetype i = 0; i < m_frames.size(); ++i) {
            if (m_frames.at(i).value("type", std::string()) == type) {
                found.append(m_times.at(i));
            }
        }
        return found;
    }

private:
    QWebSocketServer m_server;
    // A QPointer turns null when its socket is deleted, which is why send and dropAll test an
    // entry before using it.
    QList<QPointer<QWebSocket>> m_sockets;
    QList<Json> m_frames;
    QList<qint64> m_times;
    QElapsedTimer m_clock;
};

TvWsClientSettings scaledLink(quint16 port)
{
    TvWsClientSettings settings;
    settings.port = port;
    settings.pingIntervalMs = 60;
    settings.watchdogIntervalMs = 20;
    settings.reconnectBaseMs = 40;
    settings.reconnectCapMs = 300;
    return settings;
}

// The system picks the port and the probe lets go of it before returning, so a dial there is
// refused. The caller can later listen on the same number to play a controller that comes up late.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Port 0 gives each server a port of its own, so a test has to read server.port() after the start
// before it builds the TV's settings.
tarvex::range::WsServerSettings loopbackServer()
{
    tarvex::range::WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    return settings;
}

// The real display link server on loopback with a playlist library over a fresh database.
struct TvLinkFixture {
    TvLinkFixture()
        : helper(tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
        , server(loopbackServer())
    {
        // The library is attached before the server starts, so the first TV to connect can already
        // ask for playlists.
        server.setPlaylistRepo(&repo);
        server.startWsServer();
    }
    // Runs before the members go, so the server has stopped while repo still exists. A test may
    // have stopped the server itself, which makes this the second stop.
    ~TvLinkFixture() { server.stopWsServer(); }

    // Counts table rows directly, past PlaylistRepo, so a row the repo skips when listing is still
    // counted. Gives 0 when the database did not open or the table does not exist yet.
    int storedPlaylists()
    {
        tarvex::storage::Database* db
            = tarvex::storage::test::run(helper.database())->value.value_or(nullptr);
        return db != nullptr && db->tableExists(QStringLiteral("tv_playlists")) ? static_cast<int>(
                   db->queryValue(QStringLiteral("SELECT COUNT(*) FROM tv_playlists")).get<qint64>())
                                                                                : 0;
    }

    // The order of these four matters: helper needs the path from home, repo needs helper, and
    // server is handed a pointer to repo. Destruction runs the other way, so the server goes first
    // and the directory last.
    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper;
    PlaylistRepo repo;
    tarvex::range::WsServer server;
};

// Each retry's delay, read once the client has scheduled it.
void recordRetryDelays(TvWsClient& tv, QList<int>& delays)
{
    QObject::connect(&tv, &TvWsClient::changed, &tv, [&tv, &delays] {
        // The zero timer moves the reading to a later turn of the event loop, after the code that
        // emitted changed has finished setting up its retry.
        QTimer::singleShot(0, &tv, [&tv, &delays] {
            // changed can fire several times within one attempt. Comparing the attempt number with
            // the entries held records each attempt once: with one delay stored, attempt 1 is
            // passed over and attempt 2 is added.
            if (tv.retryPending() && tv.attempt() > delays.size()) {
                delays.append(tv.pendingRetryMs());
            }
        });
    });
}

// The steps are identical and the playlist has no name, so only the length varies between callers;
// a test that needs a name sets it or passes one when sharing.
TvPlaylist rotationOf(int steps)
{
    TvPlaylist playlist;
    for (int i = 0; i < steps; ++i) {
        playlist.steps.append(PlaylistStep { TvDisplayRole::top8, std::nullopt, 20 });
    }
    return playlist;
}

} // namespace

class tst_TvWsClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helloCarriesTheIdentityInTheProtocolsOrder()
    {
        RawTvController controller;
        QVERIFY(controller.listen());
        TvWsClient tv(QStringLiteral("tv-1765"), QStringLiteral("Hall TV"), 4, scaledLink(controller.port()));
        // Set before dialling, so the first hello already carries the role, as both preferredRole
        // and lastRole.
        tv.setRole(TvDisplayRole::finals);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        // Sent while the socket still opens: held, and sent after the hello.
        tv.requestTvPlaylists();
        // Three pings give two gaps to measure below, and by then the hello and the held request
        // have long arrived.
        QVERIFY(waitUntil([&] { return controller.timesOfType("ping").size() >= 3; }));
        QCOMPARE(controller.framesOfType("hello").size(), 1);
        QCOMPARE(controller.firstIndexOf("hello"), 0);
        QCOMPARE(controller.firstIndexOf("request_playlists"), 1);
        QCOMPARE(controller.framesOfType("request_playlists").size(), 1);
        const Json hello = controller.framesOfType("hello").first();
        // Compares the keys as a list, so a changed order fails as well as a missing or additional
        // key.
        QCOMPARE(tarvex::test::jsonKeys(hello),
            QStringList({ "type", "tvId", "name", "tvNumber", "capabilities", "preferredRole", "lastRole" }));
        QCOMPARE(hello["capabilities"].dump(),
            std::string(
                R"(["leaderboard","top8","multiLane","singleLane","laneGroup","custom","operations","finals"])"));
        QCOMPARE(hello["tvId"].get<std::string>(), std::string("tv-1765"));
        QCOMPARE(hello["tvNumber"].get<int>(), 4);
        QCOMPARE(hello["preferredRole"].get<std::string>(), std::string("finals"));
        QCOMPARE(hello["lastRole"].get<std::string>(), std::string("finals"));
        // Pings keep their period.
        const QList<qint64> pings = controller.timesOfType("ping");
        // Starts at 1 because each gap needs the ping before it. The period is 60 ms; the bound of
        // 50 leaves 10 ms for early timers and uneven delivery, and a slow machine that stretches
        // a gap does not fail the test.
        for (qsizetype i = 1; i < pings.size(); ++i) {
            QVERIFY2(pings.at(i) - pings.at(i - 1) >= 50,
                qPrintable(QString::number(pings.at(i) - pings.at(i - 1))));
        }

        // A filter set since goes with the next hello, last.
        tv.requestTvRole(TvDisplayRole::singleLane, singleLaneFilter(3));
        // helloMessage() builds the message from the current state, so the new filter can be
        // checked without a reconnect.
        QCOMPARE(tarvex::test::jsonKeys(tv.helloMessage()).last(), QStringLiteral("filter"));
        QVERIFY(waitUntil([&] { return !controller.framesOfType("request_role").isEmpty(); }));
        // Compared as text, which pins the order of the keys and the lane as a number.
        QCOMPARE(controller.framesOfType("request_role").first().dump(),
            std::string(R"({"type":"request_role","role":"singleLane","filter":{"lane":3}})"));
    }

    // The refusal happens inside tvWsConnectTo: no event loop runs before the checks, yet the
    // failure is logged and a retry is already pending. Its delay is the 40 ms base, as after any
    // first failure.
    void refusedAddressesAreNeverDialled()
    {
        tarvex::test::LogCapture log;
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(11090));
        tv.tvWsConnectTo(QStringLiteral("192.168.1.50"));
        QVERIFY(log.contains(QStringLiteral("[TV WS] Connect failed: ")));
        QVERIFY(!log.contains(QStringLiteral("[TV WS] Connecting to")));
        QCOMPARE(tv.pendingRetryMs(), 40);
        tv.tvWsDisconnect();
    }

    void retriesBackOffAndTheFirstMessageResetsThem()
    {
        tarvex::test::LogCapture log;
        const quint16 port = closedPort();
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(port));
        QList<int> delays;
        recordRetryDelays(tv, delays);
        QElapsedTimer clock;
        clock.start();
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return delays.size() >= 6; }, 5000));
        // 40 doubles to 80 and 160; 320 would pass the cap, so 300 follows and stays.
        QCOMPARE(delays.mid(0, 6), QList<int>({ 40, 80, 160, 300, 300, 300 }));
        // Coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= (40 + 80 + 160 + 300 + 300) * 95 / 100);
        QVERIFY(log.contains(QStringLiteral("[TV WS] Reconnecting (attempt 1)...")));
        QVERIFY(!tv.connected());

        // A controller comes up on that port: the first message resets the sequence.
        RawTvController controller;
        QVERIFY(controller.listen(port));
        QVERIFY(waitUntil([&] { return controller.connections() > 0; }, 3000));
        // An accepted socket alone does not reset the count. Only a message does, so a controller
        // that accepts and then says nothing cannot keep bringing the delay back to its base.
        QVERIFY(tv.attempt() > 0);
        controller.send(QStringLiteral(R"({"type":"pong"})"));
        QVERIFY(waitUntil([&] { return tv.connected(); }));
        QCOMPARE(tv.attempt(), 0);
        QVERIFY(log.contains(QStringLiteral("[TV WS] Connection confirmed (first message received)")));
        // The listener closes as well as the sockets, so the coming retry cannot get through and
        // the delay read below belongs to a lost link.
        controller.close();
        controller.dropAll();
        QVERIFY(waitUntil([&] { return tv.retryPending(); }));
        // Back at the base of 40 ms instead of the 300 reached earlier, which shows that the reset
        // reached the delay as well as the counter.
        QCOMPARE(tv.pendingRetryMs(), 40);
        tv.tvWsDispose();
    }

    void disconnectDuringAPendingRetryLeavesNone()
    {
        tarvex::test::LogCapture log;
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(closedPort()));
        QSignalSpy changed(&tv, &TvWsClient::changed);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return tv.retryPending(); }));
        tv.tvWsDisconnect();
        QVERIFY(tv.stopped());
        QVERIFY(!tv.retryPending());
        // 150 ms is well over the 40 ms first delay, so a retry timer that survived the disconnect
        // would have fired and logged by now.
        spinFor(150);
        QVERIFY(!log.contains(QStringLiteral("[TV WS] Reconnecting")));
        // Stopped, a ping has no socket to go to.
        tv.requestTvPlaylists();
        // After a disconnect the request is dropped with a log line, unlike one made while a
        // socket is opening, which is held until the hello has gone out.
        QVERIFY(log.contains(QStringLiteral("[TV WS] Cannot send request_playlists — no connection")));
        // Disposed, nothing is notified any more.
        QSignalSpy closed(&tv, &TvWsClient::feedsClosed);
        // Taken after the disconnect, whose own notices are allowed. From here neither the dispose
        // nor the connect attempt after it may emit changed, while feedsClosed must come exactly
        // once.
        const qsizetype before = changed.size();
        tv.tvWsDispose();
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(changed.size(), before);
        QVERIFY(!tv.retryPending());
    }

    void aSilentControllerIsDeadOnlyAfterMoreThan35Seconds()
    {
        tarvex::test::LogCapture log;
        RawTvController controller;
        QVERIFY(controller.listen());
        qint64 now = 1000000;
        TvWsClientSettings settings = scaledLink(controller.port());
        // Puts the first ping far beyond the end of the test, so pings play no part in what
        // follows.
        settings.pingIntervalMs = 100000;
        // The client reads the time through this reference, so adding to now lets 35 seconds pass
        // at once. The watchdog timer itself still runs in real time, every 20 ms.
        settings.clock = [&now] { return now; };
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, settings);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return !controller.framesOfType("hello").isEmpty(); }));
        // Exactly at the limit the link must still count as alive. The 100 ms spin gives the
        // watchdog several checks at that value.
        now += 35000;
        spinFor(100);
        QVERIFY(!log.contains(QStringLiteral("presumed dead")));
        QVERIFY(!tv.retryPending());
        // One millisecond more, 35001 in all, is enough, so the comparison in the client is
        // strictly greater than.
        now += 1;
        QVERIFY(waitUntil([&] { return tv.retryPending(); }, 1000));
        QVERIFY(log.contains(
            QStringLiteral("[TV WS] No data for 35s — connection presumed dead, forcing reconnect")));
        // The retry dials again, and the count starts from that attempt.
        QVERIFY(waitUntil([&] { return controller.framesOfType("hello").size() == 2; }));
        tv.tvWsDisconnect();
    }

    void badFramesKeepTheLinkAndThePreviousRecord_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("not JSON") << "{\"type\":\"finals_data\",";
        QTest::newRow("truncated") << R"({"type":"finals_data","ranking":[{"lane":)";
        // The object inside would be valid by itself; a message has to be an object at the top
        // level.
        QTest::newRow("a list") << R"([{"type":"finals_data"}])";
        QTest::newRow("a number") << "42";
        QTest::newRow("type a number") << R"({"type":7})";
        // One lane given as text refuses the whole record, so a half-read ranking is never
        // reported.
        QTest::newRow("wrong-typed key") << R"({"type":"finals_data","ranking":[{"lane":"3"}]})";
        QTest::newRow("role as number") << R"({"type":"role_assigned","role":3})";
        // Five thousand open brackets and no close: the reader has to give this up as an ordinary
        // parse error without exhausting the stack.
        QTest::newRow("deep nesting") << QString(5000, QLatin1Char('['));
        QTest::newRow("binary noise") << QString::fromLatin1("\x01\x02\xff{}");
    }

    void badFramesKeepTheLinkAndThePreviousRecord()
    {
        QFETCH(QString, frame);
        tarvex::test::LogCapture log;
        RawTvController controller;
        QVERIFY(controller.listen());
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(controller.port()));
        QSignalSpy finals(&tv, &TvWsClient::onFinals);
        QSignalSpy roles(&tv, &TvWsClient::onRoleAssigned);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return controller.connections() > 0; }));
        // A good record goes first, so the checks below can tell a kept record from one that never
        // came.
        controller.send(QStringLiteral(R"({"type":"finals_data","stage":"series1","shotNumber":4})"));
        QVERIFY(tarvex::test::waitForSignals(finals));
        controller.send(frame);
        controller.send(QStringLiteral(R"({"type":"pong"})"));
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[TV WS] Parse error: ")); }));
        // Leaves time for a signal wrongly raised by the bad frame, or for the start of a
        // reconnect, before the counts are read.
        spinFor(30);
        QCOMPARE(finals.size(), 1);
        QCOMPARE(roles.size(), 0);
        QCOMPARE(finals.first().first().value<TvFinalsState>().shotNumber, 4);
        QVERIFY(tv.connected());
        // Still the first connection: the bad frame was dropped without closing the socket or
        // dialling again.
        QCOMPARE(controller.connections(), 1);
        QVERIFY(!tv.retryPending());
        tv.tvWsDisconnect();
    }

    // What the controller writes is read whole, however many lanes and shots it holds; one object of
    // many distinct keys is refused before it is built, and the link reads on at once.
    void aBoardOfEveryLaneIsReadAndAnObjectOfManyKeysRefused_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("read");
        // A grid of 256 lanes, each with its 60 match shots: about 1.2 MB, more than the link's
        // limit of what a screen may send the controller.
        QTest::newRow("a grid of 256 lanes of 60 shots") << 256 << 0 << true;
        // This row and the next sit on both sides of the limit: exactly kLinkObjectMaxMembers keys
        // are read, one more is refused.
        QTest::newRow("a lane object at the members bound") << 2 << int(kLinkObjectMaxMembers) << true;
        QTest::newRow("a lane object one member over") << 2 << int(kLinkObjectMaxMembers) + 1 << false;
        // About 1.1 MB: built, its tree would hold the TV's UI thread for many seconds.
        QTest::newRow("a lane object of a hundred thousand keys") << 2 << 100000 << false;
    }
    void aBoardOfEveryLaneIsReadAndAnObjectOfManyKeysRefused()
    {
        QFETCH(int, lanes);
        QFETCH(int, members);
        QFETCH(bool, read);
        Json grid { { "type", "grid_data" }, { "event", "10m Air Rifle" }, { "relay", 1 },
            { "lanes", Json::array() } };
        for (int lane = 1; lane <= lanes; ++lane) {
            Json shots = Json::array();
            for (int n = 0; n < 60; ++n) {
                shots.push_back(Json { { "x", 1.25 * (n % 7) }, { "y", -0.75 * (n % 5) }, { "score", 10 },
                    { "decimalScore", 10.4 }, { "isInnerTen", n % 3 == 0 } });
            }
            Json series = Json::array();
            for (int n = 0; n < 6; ++n) {
                series.push_back(Json { { "score", 104.1 }, { "scoreInt", 100 } });
            }
            grid["lanes"].push_back(Json { { "lane", lane }, { "shooter", "Shooter " + std::to_string(lane) },
                { "club", "Club" }, { "bibNumber", 100 + lane }, { "event", "10m Air Rifle" },
                { "eventType", "airRifle10m" }, { "isSighting", false }, { "lastShot", 10.4 },
                { "lastShotInt", 10 }, { "score", 624.0 }, { "scoreInt", 600 }, { "seriesNum", 6 },
                { "seriesScores", std::move(series) }, { "shotCount", 60 }, { "shots", std::move(shots) },
                { "shotsInSeries", 10 }, { "status", "COMPLETE" } });
        }
        QString text = QString::fromStdString(grid.dump());
        // The additional keys are spliced into the text and not added to grid, so the test itself
        // never builds the huge object.
        if (members > 0) {
            // The first lane's object filled up to the count with keys of its own.
            QString extra;
            // Numbering starts at the count of keys already there, so members is the final total.
            // A lane built above has 17 keys, so the row of 100000 adds 99983, from k17 to k99999.
            const int has = static_cast<int>(grid["lanes"][0].size());
            for (int i = has; i < members; ++i) {
                extra += QStringLiteral(",\"k%1\":0").arg(i);
            }
            // 19 is the length of "status":"COMPLETE" with its quotes and colon, so end lies just
            // before the closing brace of the first lane. This relies on status being the last key
            // written in a lane.
            const qsizetype end = text.indexOf(QStringLiteral("\"status\":\"COMPLETE\"}")) + 19;
            text.insert(end, extra);
        }
        tarvex::test::LogCapture log;
        RawTvController controller;
        QVERIFY(controller.listen());
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(controller.port()));
        QSignalSpy grids(&tv, &TvWsClient::onGrid);
        QSignalSpy resets(&tv, &TvWsClient::onSessionReset);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return controller.connections() > 0; }));
        controller.send(text);
        // Messages of one socket arrive in order, so once this reset is reported the grid has been
        // dealt with. No grid signal then means it was refused, not that it is still on its way.
        controller.send(QStringLiteral(R"({"type":"session_reset"})"));
        QVERIFY(waitUntil([&] { return resets.size() == 1; }, 20000));
        QCOMPARE(grids.size(), read ? 1 : 0);
        if (read) {
            QCOMPARE(grids.first().first().value<TvGridData>().lanes.size(), lanes);
        }
        // The refusal must be logged with the limit in its text, and a grid that was read must
        // leave no such line.
        QCOMPARE(log.contains(QStringLiteral("[TV WS] Parse error: an object of more than %1 members")
                                  .arg(kLinkObjectMaxMembers)),
            !read);
        QVERIFY(tv.connected());
        QCOMPARE(controller.connections(), 1);
        tv.tvWsDisconnect();
    }

    void messagesReachTheirFeeds()
    {
        tarvex::test::LogCapture log;
        RawTvController controller;
        QVERIFY(controller.listen());
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 6, scaledLink(controller.port()));
        QSignalSpy roles(&tv, &TvWsClient::onRoleAssigned);
        QSignalSpy rejected(&tv, &TvWsClient::onNumberRejected);
        QSignalSpy pushed(&tv, &TvWsClient::onPlaylistPushed);
        QSignalSpy library(&tv, &TvWsClient::onPlaylistLibrary);
        QSignalSpy resets(&tv, &TvWsClient::onSessionReset);
        QSignalSpy relay(&tv, &TvWsClient::onRelayEvent);
        // Gives the TV a filter before it connects, so that its removal by the second
        // role_assigned can be seen.
        tv.requestTvRole(TvDisplayRole::laneGroup, laneGroupFilter(1, 3));
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return controller.connections() > 0; }));
        // Complete and sparse messages are mixed to show the defaults. The session_reset stands
        // last because the wait below uses it as proof that the others were handled.
        for (const char* frame :
            {
                R"({"type":"role_assigned","role":"wall","tvNumber":7,"filter":{"lane":2},"assignedBy":"controller"})",
                R"({"type":"role_assigned"})",
                R"({"type":"number_rejected","requestedNumber":9,"takenNumbers":[9]})",
                R"({"type":"push_playlist"})",
                R"({"type":"push_playlist","playlist":{"name":"Hall","steps":[{"view":"top8"}]}})",
                R"({"type":"playlist_library"})",
                R"({"type":"relay_event","event":"relay_complete","relay":2})",
                R"({"type":"session_reset"})",
            }) {
            controller.send(QString::fromLatin1(frame));
        }
        QVERIFY(tarvex::test::waitForSignals(resets));
        QCOMPARE(roles.size(), 2);
        const auto first = roles.at(0).first().value<TvRoleAssignment>();
        // "wall" is not among the capability names the hello lists; it is read as leaderboard.
        QCOMPARE(first.role, TvDisplayRole::leaderboard);
        // A filter with just a lane is read as a single-lane filter, whatever role it came with.
        QVERIFY(first.filter.value() == singleLaneFilter(2));
        QCOMPARE(first.assignedBy.value(), QStringLiteral("controller"));
        // Without a role the role stays; without a filter the filter goes.
        const auto second = roles.at(1).first().value<TvRoleAssignment>();
        QCOMPARE(second.role, TvDisplayRole::leaderboard);
        QVERIFY(!second.filter);
        QVERIFY(!tv.filter());
        QVERIFY(tv.confirmed());
        QCOMPARE(rejected.first().first().value<TvNumberRejection>().requestedNumber, 9);
        // 7 came with the first role_assigned and replaced the 6 from the constructor. The later
        // rejection of 9 leaves it alone.
        QCOMPARE(tv.tvNumber(), 7);
        // The frame carried no message of its own, so the log shows the default text.
        QVERIFY(log.contains(QStringLiteral("[TV WS] Number 9 rejected: Number taken")));
        // Two pushes were sent; the one without a playlist raises no signal.
        QCOMPARE(pushed.size(), 1);
        QVERIFY(log.contains(QStringLiteral("[TV WS] Playlist pushed: Hall")));
        // A library message without a list is reported as an empty library and not dropped.
        QCOMPARE(library.first().first().value<QList<TvPlaylist>>().size(), 0);
        QCOMPARE(relay.first().first().value<Json>()["relay"].get<int>(), 2);
        tv.tvWsDisconnect();
    }

    void aLateEventOfAnOldSocketChangesNothing()
    {
        RawTvController controller;
        QVERIFY(controller.listen());
        TvWsClient tv(QStringLiteral("tv-1"), QStringLiteral("TV"), 0, scaledLink(controller.port()));
        QSignalSpy finals(&tv, &TvWsClient::onFinals);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return controller.connections() == 1; }));
        controller.send(QStringLiteral(R"({"type":"pong"})"));
        QVERIFY(waitUntil([&] { return tv.connected(); }));
        // The client's socket is its child, so it can be reached without an accessor. The QPointer
        // shows whether it still exists later on.
        QPointer<QWebSocket> old = tv.findChild<QWebSocket*>();
        QVERIFY(old);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        // The replaced socket outlives the second connect call, so events from it can still turn
        // up. The two emits below imitate that.
        QVERIFY(old);
        Q_EMIT old->textMessageReceived(QStringLiteral(R"({"type":"finals_data"})"));
        Q_EMIT old->disconnected();
        // No event loop has run since the emits, so this checks direct effects: neither the stale
        // record nor the stale disconnect got past the client.
        QCOMPARE(finals.size(), 0);
        QVERIFY(!tv.retryPending());
        QVERIFY(waitUntil([&] { return controller.connections() == 2; }));
        tv.tvWsDisconnect();
    }

    void theRealServerRegistersTheTvAndServesPlaylists()
    {
        tarvex::test::LogCapture log;
        TvLinkFixture f;
        TvWsClient tv(QStringLiteral("tv-100"), QStringLiteral("Hall TV"), 3, scaledLink(f.server.port()));
        QSignalSpy saved(&tv, &TvWsClient::onPlaylistSaved);
        QSignalSpy library(&tv, &TvWsClient::onPlaylistLibrary);
        // auto_ leaves the choice to the controller, which answers with leaderboard.
        tv.setRole(TvDisplayRole::auto_);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return tv.confirmed(); }));
        QCOMPARE(tv.role(), TvDisplayRole::leaderboard);
        QCOMPARE(tv.tvNumber(), 3);
        QCOMPARE(f.server.tvClientCount(), 1);

        TvPlaylist rotation = rotationOf(2);
        rotation.name = QStringLiteral("Own");
        tv.shareTvPlaylist(rotation, QStringLiteral("Hall rotation"));
        QVERIFY(tarvex::test::waitForSignals(saved));
        // The library keeps the name given when sharing, not the playlist's own name "Own".
        QCOMPARE(saved.first().at(1).toString(), QStringLiteral("Hall rotation"));
        QVERIFY(!saved.first().at(0).toString().isEmpty());

        // Too large to keep: nothing stored and no answer.
        tv.shareTvPlaylist(rotationOf(1001), QStringLiteral("Huge"));
        tv.shareTvPlaylist(rotationOf(1), QString(201, QLatin1Char('n')));
        // One broken row in the library hides nothing else.
        tarvex::storage::Database* db = tarvex::storage::test::run(f.helper.database())->value.value();
        const QList<Json> broken { Json("broken"), Json("Broken"), Json("{}"),
            Json("2026-01-01T00:00:00.000"), Json("2026-01-01T00:00:00.000") };
        db->execute(QStringLiteral("INSERT INTO tv_playlists VALUES (?, ?, ?, ?, ?)"), broken);
        // Sent after both refused shares on the same socket, so the library's answer also proves
        // that the server has finished with them.
        tv.requestTvPlaylists();
        QVERIFY(tarvex::test::waitForSignals(library));
        const QList<TvPlaylist> listed = library.first().first().value<QList<TvPlaylist>>();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().name.value(), QStringLiteral("Hall rotation"));
        QCOMPARE(listed.first().steps.size(), 2);
        QCOMPARE(saved.size(), 1);
        // The good playlist and the broken row. The listing above shows one because PlaylistRepo
        // passes over the row it cannot read.
        QCOMPARE(f.storedPlaylists(), 2);
        QVERIFY(log.contains(QStringLiteral("[TV WS] Received 1 playlists from library")));
        QVERIFY(log.contains(QStringLiteral("[PlaylistRepo] Skipping playlist broken")));
        QCOMPARE(log.count(QStringLiteral("Shared playlist refused")), 2);

        // A rotation is asked for with its playlist, and the controller hands the role back.
        QSignalSpy roles(&tv, &TvWsClient::onRoleAssigned);
        tv.requestTvCustomRole(rotation);
        QVERIFY(tarvex::test::waitForSignals(roles));
        QCOMPARE(tv.role(), TvDisplayRole::custom);
        tv.tvWsDisconnect();
    }

    void aStoppedServerIsRetriedAndTheTvComesBack()
    {
        TvLinkFixture f;
        const quint16 port = f.server.port();
        TvWsClient tv(QStringLiteral("tv-101"), QStringLiteral("TV"), 0, scaledLink(port));
        tv.setRole(TvDisplayRole::top8);
        QList<int> delays;
        recordRetryDelays(tv, delays);
        tv.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return tv.confirmed(); }));
        f.server.stopWsServer();
        QVERIFY(waitUntil([&] { return delays.size() >= 5; }, 5000));
        // The loss of a confirmed link starts the same sequence as a failed first dial, from the
        // 40 ms base.
        QCOMPARE(delays.mid(0, 5), QList<int>({ 40, 80, 160, 300, 300 }));
        tarvex::range::WsServerSettings again = loopbackServer();
        // The TV keeps dialling the port it was built with, so the new server has to take that
        // same number.
        again.port = port;
        tarvex::range::WsServer second(again);
        second.startWsServer();
        QVERIFY(waitUntil([&] { return tv.confirmed(); }, 3000));
        QCOMPARE(tv.attempt(), 0);
        // The second server knows nothing of the first, so the role comes back from the TV's own
        // hello.
        QCOMPARE(tv.role(), TvDisplayRole::top8);
        tv.tvWsDisconnect();
        second.stopWsServer();
    }
};

TARVEX_TEST_MAIN(tst_TvWsClient)
#include "tst_tv_ws_client.moc"
