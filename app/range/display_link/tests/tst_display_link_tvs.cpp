#include "connection_storm.h"
#include "display_link_fixture.h"
#include "display_protocol/playlist_repo.h"
#include "range/display_link/scoreboard.h"
#include "range/display_link/tv_sessions.h"
#include "resetting_peer.h"
#include "target/shot_position.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/tv_test_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "tests/support/test_runner.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

namespace
{

QList<int> lanesOf(const Json& list)
{
    QList<int> lanes;
    for (const Json& row : list) {
        lanes.append(row.value("lane", -1));
    }
    return lanes;
}

tarvex::training::Shot scoredShot(double decimal, bool inner, int i)
{
    tarvex::training::Shot shot;
    shot.x = 0.1 * i;
    shot.y = 0.2;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = inner;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + i * 1000);
    return shot;
}

tarvex::training::Shot shotAt(double x, double y)
{
    tarvex::training::Shot shot;
    shot.x = x;
    shot.y = y;
    return shot;
}

// The POSITION_UPDATE lines the controller wrote on the lane's target link, their data in order.
QList<Json> positionUpdatesAt(const tarvex::test::FakeTarget& target)
{
    QList<Json> updates;
    for (const QString& line : target.receivedLines()) {
        if (!line.startsWith(QLatin1Char('>'))) {
            continue;
        }
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (message.is_object() && message.value("type", std::string()) == "POSITION_UPDATE") {
            updates.append(message["data"]);
        }
    }
    return updates;
}

std::unique_ptr<TvTestClient> connectTv(DisplayLinkFixture& f, const QString& id, int number = 0,
    const QString& role = QStringLiteral("auto"), const Json& filter = nullptr)
{
    auto tv = std::make_unique<TvTestClient>(id, QStringLiteral("Screen ") + id);
    if (!tv->open(f.port())) {
        return nullptr;
    }
    tv->hello(number, role, filter);
    if (tv->waitForType(QStringLiteral("role_assigned")) < 0) {
        return nullptr;
    }
    return tv;
}

// A TV screen on a plain socket of its own that reads nothing until told to: its receive buffer
// is set small before it connects, so the controller's writes back up behind it whatever the
// machine's buffer settings.
class SilentScreen
{
public:
    ~SilentScreen()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool open(quint16 port, const char* role = "auto")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        const int small = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (!waitUntil([&] {
                return writeAll("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n");
            })
            || !waitUntil([&] { return take().contains("\r\n\r\n"); })
            || !m_bytes.startsWith("HTTP/1.1 101")) {
            return false;
        }
        m_bytes.remove(0, m_bytes.indexOf("\r\n\r\n") + 4);
        const QByteArray hello
            = QByteArray::fromStdString(Json { { "type", "hello" }, { "role", "tv" }, { "tvId", "tv-silent" },
                { "preferredRole", role } }.dump());
        // One masked text frame of under 126 bytes (a key of zeros leaves the text as it is).
        QByteArray frame("\x81");
        frame += char(0x80 | hello.size());
        frame += QByteArray(4, '\0');
        return writeAll(frame + hello);
    }

    // Reads what arrives until the text messages decoded so far satisfy `done` (or the time is up),
    // and returns them all. Qt's own parser reads them: the boards are megabytes, which the
    // unoptimised and sanitised test builds' JSON code would take most of the test's time over.
    QList<QJsonObject> readMessagesUntil(
        const std::function<bool(const QList<QJsonObject>&)>& done, int timeoutMs)
    {
        waitUntil(
            [&] {
                take();
                decode();
                return done(m_messages);
            },
            timeoutMs);
        return m_messages;
    }

private:
    bool writeAll(const QByteArray& bytes)
    {
        return ::send(m_fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL)
            == bytes.size();
    }

    const QByteArray& take()
    {
        char chunk[65536];
        ssize_t got = 0;
        while ((got = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) {
            m_bytes.append(chunk, got);
        }
        return m_bytes;
    }

    // The text messages of the whole frames read so far.
    void decode()
    {
        while (m_bytes.size() >= 2) {
            const auto b0 = static_cast<unsigned char>(m_bytes[0]);
            qint64 length = static_cast<unsigned char>(m_bytes[1]) & 0x7f;
            int header = 2;
            if (length == 126 || length == 127) {
                header = length == 126 ? 4 : 10;
                if (m_bytes.size() < header) {
                    break;
                }
                length = 0;
                for (int i = 2; i < header; ++i) {
                    length = (length << 8) | static_cast<unsigned char>(m_bytes[i]);
                }
            }
            if (m_bytes.size() < header + length) {
                break;
            }
            const QByteArray payload = m_bytes.mid(header, length);
            m_bytes.remove(0, header + length);
            if ((b0 & 0x0f) > 2) {
                // A control frame, between the fragments of a message or not.
                continue;
            }
            m_message += payload;
            if ((b0 & 0x80) != 0) {
                m_messages.append(QJsonDocument::fromJson(m_message).object());
                m_message.clear();
            }
        }
    }

    int m_fd = -1;
    QByteArray m_bytes;
    QByteArray m_message;
    QList<QJsonObject> m_messages;
};

// A screen of the whole leaderboard, once it has had its first board, on a link whose clock reads
// `now`. Its three lanes' shooters have names long enough (each twice in a row) that a board of
// them is over a megabyte, as a full range's lane grid is at the end of a match.
std::unique_ptr<TvTestClient> connectScreenOfABigBoard(DisplayLinkFixture& f, const qint64& now)
{
    constexpr qsizetype nameBytes = 200'000;
    for (int lane = 1; lane <= 3; ++lane) {
        tarvex::players::Player shooter = DisplayLinkFixture::shooterFor(lane);
        shooter.name = QString(nameBytes, QChar(u'a' + lane));
        f.lanes.configureLane(lane, shooter, tarvex::training::EventType::airRifle10m, SessionType::unlimited,
            RuleSet::issf, true);
    }
    f.link->server().setClock([&now] { return now; });
    f.link->scoreboard()->setClock([&now] { return now; });
    auto board = connectTv(f, QStringLiteral("tv-big"));
    if (!board || board->waitForType(QStringLiteral("leaderboard_data")) < 0) {
        return nullptr;
    }
    tarvex::test::spinFor(200);
    return board;
}

} // namespace

class tst_DisplayLinkTvs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAreRefusedWhileHeldAndTakenFromGhosts()
    {
        DisplayLinkFixture f;
        auto holder = connectTv(f, QStringLiteral("tv-a"), 5);
        QVERIFY(holder);
        QCOMPARE(holder->frames().first()["tvNumber"].get<int>(), 5);
        // The holder as if it spoke from another address.
        f.link->server().tvById(QStringLiteral("tv-a"))->ip = QStringLiteral("127.0.0.9");
        auto second = connectTv(f, QStringLiteral("tv-b"), 5);
        QVERIFY(second);
        QCOMPARE(second->frames().first()["tvNumber"].get<int>(), 0);
        QVERIFY(second->waitForType(QStringLiteral("number_rejected")) >= 0);
        const Json rejected = second->framesOfType(QStringLiteral("number_rejected")).first();
        QCOMPARE(rejected["requestedNumber"].get<int>(), 5);
        QCOMPARE(rejected["reason"].get<std::string>(), std::string("Number 5 is already in use"));
        QVERIFY(rejected["takenNumbers"] == Json::array({ 5 }));
        // From the same address the holder is a ghost: evicted, and the number goes to the asker.
        f.link->server().tvById(QStringLiteral("tv-a"))->ip = QStringLiteral("127.0.0.1");
        tarvex::test::LogCapture log;
        second->requestNumber(5);
        QVERIFY(second->waitForType(QStringLiteral("number_assigned")) >= 0);
        QVERIFY(holder->waitClosed());
        QVERIFY(log.contains(
            QStringLiteral("[WS Server] Evicting ghost TV tv-a (Screen tv-a #5, same IP 127.0.0.1)")));
        QCOMPARE(f.link->server().tvClientCount(), 1);
        auto outOfRange = connectTv(f, QStringLiteral("tv-c"), 31);
        QVERIFY(outOfRange);
        QCOMPARE(outOfRange->frames().first()["tvNumber"].get<int>(), 0);
        tarvex::test::spinFor(50);
        QCOMPARE(outOfRange->countOfType(QStringLiteral("number_rejected")), 0);
    }

    void theLivenessPassPushesTheOperationsFiguresToOperationsTvs()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        f.opsLog.logAckFailed(2, QStringLiteral("SESSION_CONFIG"));
        auto ops = connectTv(f, QStringLiteral("tv-ops"), 1, QStringLiteral("operations"));
        auto board = connectTv(f, QStringLiteral("tv-board"), 2, QStringLiteral("leaderboard"));
        QVERIFY(ops && board);
        // A monitor that joins between two passes (a short final has none) gets the figures of the moment.
        QVERIFY(tarvex::test::waitUntil([&] { return ops->countOfType(QStringLiteral("ops_update")) == 1; }));
        const Json joined = ops->framesOfType(QStringLiteral("ops_update")).first();
        QCOMPARE(joined["summary"]["esp32Total"].get<int>(), 3);
        QCOMPARE(joined["summary"]["esp32Connected"].get<int>(), 3);
        QCOMPARE(joined["summary"]["ackFailures"].get<int>(), 1);
        QCOMPARE(joined["alerts"].size(), std::size_t(1));
        f.controller->links().livenessTick();
        QVERIFY(tarvex::test::waitUntil([&] { return ops->countOfType(QStringLiteral("ops_update")) == 2; }));
        const Json push = ops->framesOfType(QStringLiteral("ops_update")).last();
        QCOMPARE(push["summary"]["esp32Total"].get<int>(), 3);
        QCOMPARE(push["summary"]["esp32Connected"].get<int>(), 3);
        QCOMPARE(push["summary"]["ackFailures"].get<int>(), 1);
        QCOMPARE(push["alerts"].size(), std::size_t(1));
        QCOMPARE(push["alerts"][0]["lane"].get<int>(), 2);
        QVERIFY(!push["recentEvents"].empty());
        board->ping();
        QVERIFY(board->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(board->countOfType(QStringLiteral("ops_update")), 0);
        // A TV that changes to the monitor, and one the controller sets to it, get theirs at once too.
        board->requestRole(QStringLiteral("operations"));
        QVERIFY(board->waitForType(QStringLiteral("ops_update")) >= 0);
        QCOMPARE(
            board->framesOfType(QStringLiteral("ops_update")).first()["summary"]["esp32Total"].get<int>(), 3);
        auto other = connectTv(f, QStringLiteral("tv-other"), 3, QStringLiteral("leaderboard"));
        QVERIFY(other);
        f.link->server().tvSessions().assignTvRole(
            QStringLiteral("tv-other"), tarvex::display_protocol::TvRole::operations);
        QVERIFY(other->waitForType(QStringLiteral("ops_update")) >= 0);
        // Other roles get none.
        other->requestRole(QStringLiteral("top8"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return other->countOfType(QStringLiteral("role_assigned")) == 3; }));
        other->ping();
        QVERIFY(other->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(other->countOfType(QStringLiteral("ops_update")), 1);
    }

    // A tablet on the link is its lane's display and a connected TV is counted, in the figures the
    // operations monitor gets and in the log's own.
    void theOperationsFiguresCountTabletsAndTvs()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        auto tablet = std::make_unique<LaneTabletClient>(3, QStringLiteral("tab-3"));
        QVERIFY(tablet->open(f.port()));
        tablet->hello(0);
        QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        auto ops = connectTv(f, QStringLiteral("tv-ops"), 1, QStringLiteral("operations"));
        QVERIFY(ops);
        f.controller->links().livenessTick();
        QVERIFY(tarvex::test::waitUntil([&] { return ops->countOfType(QStringLiteral("ops_update")) >= 2; }));
        const Json summary = ops->framesOfType(QStringLiteral("ops_update")).last()["summary"];
        QCOMPARE(summary["displayConnected"].get<int>(), 1);
        QCOMPARE(summary["displayTotal"].get<int>(), 3);
        QCOMPARE(summary["tvConnected"].get<int>(), 1);
        QCOMPARE(summary["tvTotal"].get<int>(), 1);
        QCOMPARE(f.opsLog.logFigures().displayConnected, 1);
        QCOMPARE(f.opsLog.logFigures().tvConnected, 1);
    }

    // The log's "connected" line names the TV whose hello came, with its role: also a TV that comes
    // back under its id while a later TV holds the end of the table.
    void aTvConnectsUnderItsOwnNameInTheOperationsLog()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        const auto lastConnected = [&f]() -> std::optional<OpsEvent> {
            const QList<OpsEvent> events = f.opsLog.allOpsEvents();
            for (auto it = events.crbegin(); it != events.crend(); ++it) {
                if (it->type == OpsEventType::tvConnected) {
                    return *it;
                }
            }
            return std::nullopt;
        };
        auto hall = connectTv(f, QStringLiteral("tv-hall"), 0, QStringLiteral("top8"));
        QVERIFY(hall);
        auto door = connectTv(f, QStringLiteral("tv-door"));
        QVERIFY(door);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lastConnected() && lastConnected()->deviceId == QStringLiteral("tv-door"); }));
        QCOMPARE(lastConnected()->message, QStringLiteral("Screen tv-door connected as leaderboard"));
        QCOMPARE(lastConnected()->severity, OpsEventSeverity::info);
        auto hallAgain = connectTv(f, QStringLiteral("tv-hall"), 0, QStringLiteral("top8"));
        QVERIFY(hallAgain);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lastConnected() && lastConnected()->deviceId == QStringLiteral("tv-hall"); }));
        QCOMPARE(lastConnected()->message, QStringLiteral("Screen tv-hall connected as top8"));
        QCOMPARE(f.link->server().tvClientCount(), 2);
    }

    void autoIsTheLeaderboardAndRolesGetTheirData()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(12));
        auto board = connectTv(f, QStringLiteral("tv-auto"));
        QVERIFY(board);
        const Json assigned = board->frames().first();
        QCOMPARE(assigned["role"].get<std::string>(), std::string("leaderboard"));
        QCOMPARE(assigned["message"].get<std::string>(), std::string("Showing full leaderboard"));
        QCOMPARE(assigned["assignedBy"].get<std::string>(), std::string("tv"));
        auto top = connectTv(f, QStringLiteral("tv-top"), 0, QStringLiteral("top8"));
        auto group = connectTv(
            f, QStringLiteral("tv-group"), 0, QStringLiteral("laneGroup"), Json { { "lanes", { 2, 4 } } });
        auto custom = connectTv(f, QStringLiteral("tv-custom"), 0, QStringLiteral("custom"));
        auto single = connectTv(
            f, QStringLiteral("tv-single"), 0, QStringLiteral("singleLane"), Json { { "lane", 3 } });
        QVERIFY(top && group && custom && single);
        QCOMPARE(group->frames().first()["message"].get<std::string>(), std::string("Showing lanes 2, 4"));
        for (int lane = 1; lane <= 12; ++lane) {
            f.sendShots(lane, 0, 3);
        }
        QVERIFY(waitUntil([&] { return f.lanes.getLane(12)->matchShotCount == 3; }, 10000));
        for (auto* tv : { single.get() }) {
            tv->clearFrames();
        }
        f.link->scoreboard()->refreshScoreboard();
        // A screen's boards come at most once a pace interval, and only when they changed: each
        // screen's newest shows every lane's three shots.
        const auto newest = [](TvTestClient& tv, const char* type) {
            const QList<Json> frames = tv.framesOfType(QString::fromLatin1(type));
            return frames.isEmpty() ? Json() : frames.last();
        };
        const auto everyRowHoldsThree = [](const Json& rows) {
            return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Json& row) {
                return row.value("shotCount", -1) == 3;
            });
        };
        QVERIFY(
            waitUntil([&] { return everyRowHoldsThree(newest(*board, "leaderboard_data")["rankings"]); }));
        QVERIFY(waitUntil([&] { return everyRowHoldsThree(newest(*top, "leaderboard_data")["rankings"]); }));
        QVERIFY(waitUntil([&] { return everyRowHoldsThree(newest(*group, "grid_data")["lanes"]); }));
        QVERIFY(
            waitUntil([&] { return everyRowHoldsThree(newest(*custom, "leaderboard_data")["rankings"]); }));
        QVERIFY(single->waitForType(QStringLiteral("lane_focus_data")) >= 0);
        QCOMPARE(
            top->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"].size(), std::size_t(8));
        QCOMPARE(board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"].size(),
            std::size_t(12));
        // Only the Top 8 tiles draw a ranking's shots: the full leaderboard's rows carry their count
        // alone, the custom rotation's its first eight with their shots, as the Top 8's rows.
        // Each frame held by name: a loop over a member of the returned copy would outlive the copy.
        const Json boardRows = newest(*board, "leaderboard_data")["rankings"];
        for (const Json& row : boardRows) {
            QVERIFY(!row.contains("shots"));
        }
        const Json topRows = newest(*top, "leaderboard_data")["rankings"];
        for (const Json& row : topRows) {
            QCOMPARE(row["shots"].size(), std::size_t(3));
        }
        const Json customRows = newest(*custom, "leaderboard_data")["rankings"];
        QCOMPARE(customRows.size(), std::size_t(12));
        for (std::size_t i = 0; i < customRows.size(); ++i) {
            QCOMPARE(customRows[i].contains("shots"), i < 8);
        }
        QCOMPARE(lanesOf(customRows), lanesOf(newest(*board, "leaderboard_data")["rankings"]));
        for (std::size_t i = 0; i < 8; ++i) {
            QVERIFY(customRows[i] == newest(*top, "leaderboard_data")["rankings"][i]);
        }
        QCOMPARE(
            lanesOf(group->framesOfType(QStringLiteral("grid_data")).last()["lanes"]), QList<int>({ 2, 4 }));
        QCOMPARE(group->countOfType(QStringLiteral("leaderboard_data")), 0);
        // The custom screen takes each board as its two views, the leaderboard first. A pair of the
        // shots' board may have been on its way when the frames were cleared (its grid only is here),
        // and the next may still be arriving (its leaderboard only): whole pairs lie between.
        const auto customViews = [&custom] {
            QStringList views;
            for (const Json& frame : custom->frames()) {
                const QString type = QString::fromStdString(frame.value("type", std::string()));
                if (type == QLatin1String("leaderboard_data") || type == QLatin1String("grid_data")) {
                    views.append(type);
                }
            }
            if (!views.isEmpty() && views.first() == QLatin1String("grid_data")) {
                views.removeFirst();
            }
            if (views.size() % 2 == 1 && views.last() == QLatin1String("leaderboard_data")) {
                views.removeLast();
            }
            return views;
        };
        QVERIFY(waitUntil([&] { return !customViews().isEmpty(); }));
        const QStringList views = customViews();
        QVERIFY2(views.size() % 2 == 0, qPrintable(views.join(u',')));
        for (qsizetype i = 0; i < views.size(); ++i) {
            QCOMPARE(views.at(i), QString::fromLatin1(i % 2 == 0 ? "leaderboard_data" : "grid_data"));
        }
        const Json focus = single->framesOfType(QStringLiteral("lane_focus_data")).last();
        QCOMPARE(focus["lane"].get<int>(), 3);
        QCOMPARE(focus["matchShots"].size(), std::size_t(3));
        QCOMPARE(single->countOfType(QStringLiteral("leaderboard_data")), 0);
    }

    void equalTotalsRankByInnerTensEverywhere()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        auto tablet = std::make_unique<LaneTabletClient>(1, QStringLiteral("tab-1"));
        QVERIFY(tablet->open(f.port()));
        tablet->hello(0);
        QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        f.lanes.restoreLaneState(1, { scoredShot(10.0, false, 1), scoredShot(10.0, false, 2) }, {});
        f.lanes.restoreLaneState(2, { scoredShot(10.0, true, 3), scoredShot(10.0, false, 4) }, {});
        f.lanes.restoreLaneState(3, { scoredShot(9.0, true, 5) }, {});
        // A TV's arrival brings it up to date: a refresh, positions first.
        auto board = connectTv(f, QStringLiteral("tv-board"));
        QVERIFY(board);
        QVERIFY(board->waitForType(QStringLiteral("leaderboard_data")) >= 0);
        const Json rankings = board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"];
        QCOMPARE(lanesOf(rankings), QList<int>({ 2, 1, 3 }));
        QCOMPARE(rankings[0]["innerTens"].get<int>(), 1);
        QCOMPARE(rankings[0]["rank"].get<int>(), 1);
        QVERIFY(tablet->waitForType(QStringLiteral("lane_position")) >= 0);
        const Json position = tablet->framesOfType(QStringLiteral("lane_position")).last();
        QCOMPARE(position["rank"].get<int>(), 2);
        QCOMPARE(position["totalShooters"].get<int>(), 3);
        QVERIFY(!position.contains("seq"));
    }

    // Totals of one-decimal scores are kept as the tenths they are, however their doubles add up: two
    // lanes of 20.3 rank by their inner tens, and the boards carry 20.3, not 20.299999999999997.
    void equalTotalsOfTenthsRankByInnerTensHoweverTheirSumsDrift_data()
    {
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("shot by shot") << true;
        QTest::newRow("restored") << false;
    }

    void equalTotalsOfTenthsRankByInnerTensHoweverTheirSumsDrift()
    {
        QFETCH(bool, oneByOne);
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        // As doubles 10.3 + 10.0 is 20.3, and 10.1 + 10.2 is 20.299999999999997.
        const QList<tarvex::training::Shot> plain { scoredShot(10.3, false, 1), scoredShot(10.0, false, 2) };
        const QList<tarvex::training::Shot> inner { scoredShot(10.1, true, 3), scoredShot(10.2, true, 4) };
        if (oneByOne) {
            for (const tarvex::training::Shot& shot : plain) {
                QVERIFY(f.lanes.addShot(1, shot));
            }
            for (const tarvex::training::Shot& shot : inner) {
                QVERIFY(f.lanes.addShot(2, shot));
            }
        } else {
            f.lanes.restoreLaneState(1, plain, {});
            f.lanes.restoreLaneState(2, inner, {});
        }
        auto board = connectTv(f, QStringLiteral("tv-tenths"));
        QVERIFY(board);
        QVERIFY(board->waitForType(QStringLiteral("leaderboard_data")) >= 0);
        const Json rankings = board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"];
        QCOMPARE(lanesOf(rankings), QList<int>({ 2, 1 }));
        for (const Json& row : rankings) {
            QCOMPARE(row["score"].dump(), std::string("20.3"));
            QCOMPARE(row["seriesScores"][0]["score"].dump(), std::string("20.3"));
        }
    }

    void theGridListsTheLanesInLaneOrderWhateverOrderTheyCameIn()
    {
        DisplayLinkFixture f;
        // After a restart the targets come back in the order they answer, not by lane.
        for (int lane : { 1, 8, 6, 7, 5, 3, 2, 4 }) {
            QVERIFY(f.lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(100 + lane)));
            f.lanes.configureLane(lane, DisplayLinkFixture::shooterFor(lane),
                tarvex::training::EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
            f.lanes.startLaneSession(lane, tarvex::training::MatchPhase::match);
        }
        f.lanes.restoreLaneState(8, { scoredShot(10.5, true, 1) }, {});
        f.lanes.restoreLaneState(2, { scoredShot(9.1, false, 2) }, {});
        auto grid = connectTv(f, QStringLiteral("tv-grid"), 0, QStringLiteral("multiLane"));
        auto group = connectTv(
            f, QStringLiteral("tv-group"), 0, QStringLiteral("laneGroup"), Json { { "lanes", { 8, 2, 5 } } });
        auto board = connectTv(f, QStringLiteral("tv-board"));
        QVERIFY(grid && group && board);
        // Each screen's arrival brings it the boards of the range as it is; a refresh of the same
        // range sends none again.
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(grid->waitForType(QStringLiteral("grid_data")) >= 0);
        QVERIFY(group->waitForType(QStringLiteral("grid_data")) >= 0);
        QVERIFY(board->waitForType(QStringLiteral("leaderboard_data")) >= 0);
        QCOMPARE(lanesOf(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"]),
            QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
        QCOMPARE(lanesOf(group->framesOfType(QStringLiteral("grid_data")).last()["lanes"]),
            QList<int>({ 2, 5, 8 }));
        // The leaderboard keeps its own order: by score.
        const QList<int> ranked
            = lanesOf(board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"]);
        QCOMPARE(ranked.mid(0, 2), QList<int>({ 8, 2 }));
    }

    // A grid tile draws the lane's open series in the match, a timed or an unlimited one, and a timed
    // lane's numbers it on from the lane's shot count; every shown shot otherwise: the grid's rows
    // carry those shots, not a list that grows all match long (a 256-lane grid of 60-shot matches was
    // a board of megabytes, and of unlimited lanes one that grew by every shot of the range).
    void theGridCarriesTheShotsItsTilesDraw_data()
    {
        QTest::addColumn<int>("sessionType");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("sighters");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("firstDrawn");
        QTest::addColumn<int>("drawn");
        const int match60 = static_cast<int>(SessionType::match60);
        const int match = static_cast<int>(tarvex::training::MatchPhase::match);
        const int sighting = static_cast<int>(tarvex::training::MatchPhase::sighting);
        QTest::newRow("23 match shots: the third series' 3") << match60 << match << 23 << 0 << false << 21 << 3;
        QTest::newRow("a full first series: its 10") << match60 << match << 10 << 0 << false << 1 << 10;
        QTest::newRow("the first of series 2 alone") << match60 << match << 11 << 0 << false << 11 << 1;
        QTest::newRow("sighting: every sighter") << match60 << sighting << 0 << 14 << false << 1 << 14;
        QTest::newRow("complete: every match shot") << match60 << match << 60 << 0 << true << 1 << 60;
        // An unlimited session never ends: its tile draws the open series, as the range's lane card does.
        const int unlimited = static_cast<int>(SessionType::unlimited);
        QTest::newRow("unlimited: its open series' 3") << unlimited << match << 23 << 0 << false << 21 << 3;
        QTest::newRow("unlimited, 1,205 shots: the last 5")
            << unlimited << match << 1205 << 0 << false << 1201 << 5;
    }

    void theGridCarriesTheShotsItsTilesDraw()
    {
        QFETCH(int, sessionType);
        QFETCH(int, phase);
        QFETCH(int, shots);
        QFETCH(int, sighters);
        QFETCH(bool, complete);
        QFETCH(int, firstDrawn);
        QFETCH(int, drawn);
        DisplayLinkFixture f;
        QVERIFY(f.lanes.addOrUpdateLane(1, QStringLiteral("127.0.0.101")));
        f.lanes.configureLane(1, DisplayLinkFixture::shooterFor(1), tarvex::training::EventType::airRifle10m,
            static_cast<SessionType>(sessionType), RuleSet::issf, true);
        f.lanes.startLaneSession(1, static_cast<tarvex::training::MatchPhase>(phase));
        QList<tarvex::training::Shot> match;
        for (int i = 1; i <= shots; ++i) {
            match.append(scoredShot(9.5, false, i));
        }
        QList<tarvex::training::Shot> sighting;
        for (int i = 1; i <= sighters; ++i) {
            sighting.append(scoredShot(8.5, false, 100 + i));
        }
        f.lanes.restoreLaneState(1, match, sighting);
        if (complete) {
            f.lanes.completeLaneSession(1);
        }
        auto grid = connectTv(f, QStringLiteral("tv-grid"), 0, QStringLiteral("multiLane"));
        QVERIFY(grid);
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(grid->waitForType(QStringLiteral("grid_data")) >= 0);
        const Json row = grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][0];
        const Json& carried = row["shots"];
        QCOMPARE(int(carried.size()), drawn);
        // The first carried shot is the lane's shot number firstDrawn (by its x), the rest follow on.
        const int base = sighters > 0 && shots == 0 ? 100 : 0;
        for (int i = 0; i < drawn; ++i) {
            QCOMPARE(carried[std::size_t(i)]["x"].get<double>(), 0.1 * (base + firstDrawn + i));
        }
        // The tile's numbering: its first drawn shot is the count before it plus one.
        if (!row["isSighting"].get<bool>() && row["status"] != "complete") {
            QCOMPARE(row["shotCount"].get<int>() - drawn + 1, firstDrawn);
            QCOMPARE(row["shotsInSeries"].get<int>(), drawn);
        }
        // The row the grid sends is the lane's row as one tree.
        const Json tree = f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(1));
        QVERIFY2(row == tree, (row.dump() + "\n" + tree.dump()).c_str());
    }

    void eachRefreshCarriesTheRowsAsTheyAreNow()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        auto grid = connectTv(f, QStringLiteral("tv-grid"), 0, QStringLiteral("multiLane"));
        auto board = connectTv(f, QStringLiteral("tv-rows"));
        QVERIFY(grid && board);
        // The newest boards hold the lanes as they are now (a screen's boards leave at most once a
        // pace interval, and only when they changed, so a refresh need not send any of its own).
        const auto refreshed = [&] {
            f.link->scoreboard()->refreshScoreboard();
            const auto current = [&] {
                const QList<Json> grids = grid->framesOfType(QStringLiteral("grid_data"));
                const QList<Json> boards = board->framesOfType(QStringLiteral("leaderboard_data"));
                if (grids.isEmpty() || boards.isEmpty()) {
                    return false;
                }
                Json rows = Json::array();
                for (int lane = 1; lane <= 3; ++lane) {
                    rows.push_back(f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(lane)));
                }
                if (grids.last()["lanes"] != rows) {
                    return false;
                }
                for (const Json& row : boards.last()["rankings"]) {
                    const auto* lane = f.lanes.lanePointer(row.value("lane", 0));
                    if (lane == nullptr || row.value("score", -1.0) != lane->totalScore
                        || row.value("shotCount", -1) != lane->matchShotCount) {
                        return false;
                    }
                }
                return true;
            };
            return waitUntil(current);
        };
        f.lanes.restoreLaneState(1, { scoredShot(9.5, false, 1) }, {});
        QVERIFY(refreshed());
        const auto gridMatchesTheTrees = [&] {
            const Json gridFrame = grid->framesOfType(QStringLiteral("grid_data")).last();
            Json rows = Json::array();
            for (int lane = 1; lane <= 3; ++lane) {
                rows.push_back(f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(lane)));
            }
            // Key order too: a TV reads the same text the whole tree would give.
            if (gridFrame["lanes"] != rows) {
                qWarning("grid %s\ntrees %s", gridFrame["lanes"].dump().c_str(), rows.dump().c_str());
                return false;
            }
            return true;
        };
        // Lane 3's shots arrive on its list after its row was written, then lane 1 starts again.
        f.sendShots(3, 0, 2);
        QVERIFY(waitUntil([&] { return f.lanes.getLane(3)->matchShotCount == 2; }, 10000));
        QVERIFY(refreshed());
        QVERIFY(gridMatchesTheTrees());
        f.sendShots(3, 2, 3);
        QVERIFY(waitUntil([&] { return f.lanes.getLane(3)->matchShotCount == 3; }, 10000));
        f.lanes.restoreLaneState(1, {}, {});
        QVERIFY(refreshed());
        QVERIFY(gridMatchesTheTrees());
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][2]["shots"].size(),
            std::size_t(3));
        // Lane 2 changes after its row was written for the first refresh.
        f.lanes.restoreLaneState(1, { scoredShot(9.5, false, 1) }, {});
        f.lanes.restoreLaneState(2, { scoredShot(10.4, true, 2), scoredShot(10.2, true, 3) }, {});
        f.lanes.restoreLaneState(3, {}, {});
        QVERIFY(refreshed());
        QVERIFY(gridMatchesTheTrees());
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][1]["shots"].size(),
            std::size_t(2));
        const Json rankings = board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"];
        QCOMPARE(lanesOf(rankings), QList<int>({ 2, 1, 3 }));
        const Json& first = rankings[0];
        QCOMPARE(first["shotCount"].get<int>(), 2);
        QCOMPARE(first["innerTens"].get<int>(), 2);
        QCOMPARE(first["name"].get<std::string>(), first["shooter"].get<std::string>());
        QCOMPARE(first["seriesScores"].size(), std::size_t(1));
        QVERIFY(first["seriesScores"][0].contains("durationSecs"));
        QCOMPARE((--first.end()).key(), std::string("rank"));
        QCOMPARE(rankings[2]["rank"].get<int>(), 3);
        QVERIFY(!rankings[2].contains("shots"));
        QCOMPARE(rankings[2]["shotCount"].get<int>(), 0);
        // Two series, then as many shots with other scores: every series is new, and so is its text.
        const auto twoSeries = [](double decimal) {
            QList<tarvex::training::Shot> shots;
            for (int i = 0; i < 12; ++i) {
                shots.append(scoredShot(decimal, false, 20 + i));
            }
            return shots;
        };
        const auto boardSeriesOfLane2 = [&] {
            const Json frame = board->framesOfType(QStringLiteral("leaderboard_data")).last();
            for (const Json& row : frame["rankings"]) {
                if (row["lane"] == 2) {
                    return row["seriesScores"];
                }
            }
            return Json();
        };
        f.lanes.restoreLaneState(2, twoSeries(9.1), {});
        QVERIFY(refreshed());
        QVERIFY(gridMatchesTheTrees());
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][1]["seriesScores"].size(),
            std::size_t(2));
        QCOMPARE(boardSeriesOfLane2()[0]["scoreInt"].get<int>(), 90);
        f.lanes.restoreLaneState(2, twoSeries(10.3), {});
        QVERIFY(refreshed());
        QVERIFY(gridMatchesTheTrees());
        QCOMPARE(boardSeriesOfLane2()[0]["scoreInt"].get<int>(), 100);
        QCOMPARE(boardSeriesOfLane2()[1]["scoreInt"].get<int>(), 20);
        QVERIFY(boardSeriesOfLane2()[1].contains("durationSecs"));
    }

    // Shot by shot over several series, with a shot of a finished series overridden: the grid's
    // and the leaderboard's "seriesScores" are each refresh what the lane's series are then.
    void seriesScoresFollowEveryShotAcrossSeries()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        auto grid = connectTv(f, QStringLiteral("tv-grid"), 0, QStringLiteral("multiLane"));
        auto board = connectTv(f, QStringLiteral("tv-rows"));
        QVERIFY(grid && board);
        const auto expected = [&](bool durations) {
            Json series = Json::array();
            for (const auto& one : f.lanes.lanePointer(1)->series) {
                if (one->shots.isEmpty()) {
                    continue;
                }
                Json entry { { "score", one->decimalTotalScore }, { "scoreInt", one->totalScore } };
                if (durations) {
                    entry["durationSecs"] = one->startTime && one->endTime
                        ? Json(one->startTime->secsTo(*one->endTime))
                        : Json(nullptr);
                }
                series.push_back(entry);
            }
            return series;
        };
        const auto boardsHoldTheSeries = [&] {
            f.link->scoreboard()->refreshScoreboard();
            return waitUntil([&] {
                const QList<Json> grids = grid->framesOfType(QStringLiteral("grid_data"));
                const QList<Json> boards = board->framesOfType(QStringLiteral("leaderboard_data"));
                return !grids.isEmpty() && !boards.isEmpty()
                    && grids.last()["lanes"][0] == f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(1))
                    && grids.last()["lanes"][0]["seriesScores"] == expected(false)
                    && boards.last()["rankings"][0]["seriesScores"] == expected(true);
            });
        };
        QVERIFY(boardsHoldTheSeries());
        for (int i = 1; i <= 23; ++i) {
            QVERIFY(f.lanes.addShot(1, scoredShot(9.0 + 0.1 * (i % 10), i % 7 == 0, i)));
            if (i % 4 == 0 || i == 10 || i == 11) {
                QVERIFY2(boardsHoldTheSeries(), qPrintable(QStringLiteral("after shot %1").arg(i)));
            }
        }
        QCOMPARE(expected(false).size(), std::size_t(3));
        // The first series is done; its third shot now scores otherwise.
        QVERIFY(f.lanes.overrideShot(1, 2, scoredShot(5.5, false, 3)));
        QVERIFY(boardsHoldTheSeries());
        QVERIFY(f.lanes.addShot(1, scoredShot(10.9, true, 24)));
        QVERIFY(boardsHoldTheSeries());
        f.lanes.restoreLaneState(1, {}, {});
        QVERIFY(boardsHoldTheSeries());
        QCOMPARE(expected(false).size(), std::size_t(0));
    }

    // Boards are written once and sent to every screen as the same bytes: over shots across series,
    // an override in a finished series and a lane starting again, the three leaderboards read the
    // same text, the custom rotation's grid is the multi-lane screen's, and each board is the text
    // the whole message dumped as one tree gives (its key order and number forms), its rows the
    // lanes as they are then.
    void everyScreenReadsTheSameBoardTextAsOneTreeGives()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        std::vector<std::unique_ptr<TvTestClient>> screens;
        QList<QStringList> texts(5);
        const QStringList roles { QStringLiteral("auto"), QStringLiteral("leaderboard"),
            QStringLiteral("auto"), QStringLiteral("custom"), QStringLiteral("multiLane") };
        for (int i = 0; i < roles.size(); ++i) {
            // The texts as they arrive, from the first boards that follow the hello on.
            auto tv = std::make_unique<TvTestClient>(QStringLiteral("tv-same-%1").arg(i));
            QVERIFY(tv->open(f.port()));
            QObject::connect(&tv->socket(), &QWebSocket::textMessageReceived, &tv->socket(),
                [&texts, i](const QString& text) {
                    if (text.startsWith(QLatin1String("{\"type\":\"leaderboard_data\""))
                        || text.startsWith(QLatin1String("{\"type\":\"grid_data\""))) {
                        texts[i].append(text);
                    }
                });
            tv->hello(0, roles[i]);
            QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
            screens.push_back(std::move(tv));
        }
        const auto newestOf = [&](int screen, const char* type) {
            const QString head = QStringLiteral("{\"type\":\"%1\"").arg(QLatin1String(type));
            for (qsizetype i = texts[screen].size(); i-- > 0;) {
                if (texts[screen][i].startsWith(head)) {
                    return texts[screen][i];
                }
            }
            return QString();
        };
        const auto rowsHoldTheLanes = [&](const Json& rankings) {
            if (rankings.size() != 3) {
                return false;
            }
            for (const Json& row : rankings) {
                const auto* lane = f.lanes.lanePointer(row.value("lane", 0));
                if (lane == nullptr || row.value("score", -1.0) != lane->totalScore
                    || row.value("shotCount", -1) != lane->matchShotCount
                    || row["seriesScores"].size()
                        != static_cast<std::size_t>(std::count_if(lane->series.begin(), lane->series.end(),
                            [](const auto& one) { return !one->shots.isEmpty(); }))) {
                    return false;
                }
            }
            return true;
        };
        const auto boardsAgree = [&](const QString& step) {
            f.link->scoreboard()->refreshScoreboard();
            const bool current = waitUntil(
                [&] {
                    for (int i = 0; i < 4; ++i) {
                        const QString board = newestOf(i, "leaderboard_data");
                        if (board.isEmpty()
                            || !rowsHoldTheLanes(Json::parse(board.toStdString())["rankings"])) {
                            return false;
                        }
                    }
                    Json rows = Json::array();
                    for (int lane = 1; lane <= 3; ++lane) {
                        rows.push_back(f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(lane)));
                    }
                    const QString grid = newestOf(4, "grid_data");
                    return !grid.isEmpty() && Json::parse(grid.toStdString())["lanes"] == rows
                        && newestOf(3, "grid_data") == grid;
                },
                5000);
            if (!current) {
                qWarning("%s: the boards do not hold the lanes as they are: %s\n%s", qPrintable(step),
                    qPrintable(newestOf(0, "leaderboard_data")), qPrintable(newestOf(4, "grid_data")));
                return false;
            }
            const QString board = newestOf(0, "leaderboard_data");
            for (int i = 1; i < 3; ++i) {
                if (newestOf(i, "leaderboard_data") != board) {
                    qWarning("%s: screen %d reads another board", qPrintable(step), i);
                    return false;
                }
            }
            for (const QString& text : { board, newestOf(3, "leaderboard_data"), newestOf(4, "grid_data") }) {
                const std::string bytes = text.toStdString();
                if (Json::parse(bytes).dump() != bytes) {
                    qWarning("%s: %s", qPrintable(step), bytes.c_str());
                    return false;
                }
            }
            return true;
        };
        QVERIFY(boardsAgree(QStringLiteral("empty lanes")));
        for (int i = 1; i <= 23; ++i) {
            QVERIFY(f.lanes.addShot(1 + i % 3, scoredShot(9.0 + 0.1 * (i % 10), i % 7 == 0, i)));
            QVERIFY(f.lanes.addShot(1, scoredShot(10.0 + 0.1 * (i % 9), i % 3 == 0, 100 + i)));
            if (i % 5 == 0 || i == 11 || i == 12) {
                QVERIFY(boardsAgree(QStringLiteral("after shot %1").arg(i)));
            }
        }
        QVERIFY(f.lanes.lanePointer(1)->series.size() >= 3);
        QVERIFY(f.lanes.overrideShot(1, 2, scoredShot(5.5, false, 3)));
        QVERIFY(boardsAgree(QStringLiteral("override")));
        f.lanes.restoreLaneState(2, {}, {});
        QVERIFY(boardsAgree(QStringLiteral("lane 2 again")));
    }

    // A range larger than one slice of rows: the shot road's refresh writes the rows over several
    // passes, and the board still holds every lane as it is when the board goes, a lane changed
    // after its slice included; a request while the slices run makes no second board.
    void aLargeRangesRefreshGoesInSlicesWithEveryRowAsItIsAtTheEnd()
    {
        DisplayLinkFixture f;
        constexpr int count = 80;
        for (int lane = 1; lane <= count; ++lane) {
            QVERIFY(f.lanes.addOrUpdateLane(lane, QStringLiteral("127.0.1.%1").arg(lane)));
            f.lanes.configureLane(lane, DisplayLinkFixture::shooterFor(lane),
                tarvex::training::EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
            f.lanes.startLaneSession(lane, tarvex::training::MatchPhase::match);
            f.lanes.restoreLaneState(lane, { scoredShot(9.0 + lane * 0.01, false, 1) }, {});
        }
        auto grid = connectTv(f, QStringLiteral("tv-grid"), 0, QStringLiteral("multiLane"));
        QVERIFY(grid);
        grid->clearFrames();
        f.link->scoreboard()->refreshInSlices();
        QCoreApplication::processEvents();
        f.lanes.restoreLaneState(1, { scoredShot(10.4, true, 1), scoredShot(10.1, false, 2) }, {});
        f.link->scoreboard()->refreshInSlices();
        QCoreApplication::processEvents();
        f.lanes.restoreLaneState(
            count, { scoredShot(8.0, false, 1), scoredShot(8.5, false, 2), scoredShot(7.0, false, 3) }, {});
        QVERIFY(grid->waitForType(QStringLiteral("grid_data")) >= 0);
        Json rows = Json::array();
        for (int lane = 1; lane <= count; ++lane) {
            rows.push_back(f.link->scoreboard()->buildLaneRow(*f.lanes.lanePointer(lane)));
        }
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"].dump(), rows.dump());
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][0]["shots"].size(),
            std::size_t(2));
        QCOMPARE(grid->framesOfType(QStringLiteral("grid_data")).last()["lanes"][count - 1]["shots"].size(),
            std::size_t(3));
        tarvex::test::spinFor(300);
        QCOMPARE(grid->countOfType(QStringLiteral("grid_data")), 1);
    }

    // A screen is given boards only when they changed, and at most once per pace interval: of the
    // boards made meanwhile, the newest follows when the interval is over, and only it.
    void aScreenGetsBoardsOnlyWhenTheyChangedAtMostOncePerInterval()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        qint64 now = QDateTime::currentMSecsSinceEpoch();
        f.link->server().setClock([&now] { return now; });
        f.link->scoreboard()->setClock([&now] { return now; });
        auto board = connectTv(f, QStringLiteral("tv-paced"));
        QVERIFY(board);
        QVERIFY(board->waitForType(QStringLiteral("leaderboard_data")) >= 0);
        tarvex::test::spinFor(200);
        board->clearFrames();
        const auto boards = [&] { return board->countOfType(QStringLiteral("leaderboard_data")); };
        // Nothing changed: none, however many refreshes, and none held for later.
        for (int i = 0; i < 3; ++i) {
            f.link->scoreboard()->refreshScoreboard();
        }
        now += TvSessions::kBoardPaceMs;
        tarvex::test::spinFor(TvSessions::kBoardPaceMs + 300);
        QCOMPARE(boards(), 0);
        // A change after the interval goes at once.
        f.lanes.restoreLaneState(1, { scoredShot(9.5, false, 1) }, {});
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(waitUntil([&] { return boards() == 1; }, 2000));
        // Two more within it wait for its end, and only the newest goes.
        f.lanes.restoreLaneState(2, { scoredShot(10.1, false, 2) }, {});
        f.link->scoreboard()->refreshScoreboard();
        f.lanes.restoreLaneState(3, { scoredShot(10.4, true, 3) }, {});
        f.link->scoreboard()->refreshScoreboard();
        tarvex::test::spinFor(TvSessions::kBoardPaceMs + 300);
        QCOMPARE(boards(), 1);
        now += TvSessions::kBoardPaceMs;
        QVERIFY(waitUntil([&] { return boards() == 2; }, 3 * TvSessions::kBoardPaceMs));
        const Json rankings = board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"];
        QCOMPARE(lanesOf(rankings), QList<int>({ 3, 2, 1 }));
        now += TvSessions::kBoardPaceMs;
        tarvex::test::spinFor(TvSessions::kBoardPaceMs + 300);
        QCOMPARE(boards(), 2);
    }

    // A board of many bytes is paced as any other: the next follows a pace interval later, so that
    // a full range's lane grid, a megabyte at the end of a match, shows a shot as soon as the
    // leaderboard does (paced by its bytes, it showed the range's shots seconds late).
    void aBoardOfManyBytesIsPacedAsAnyOther()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto board = connectScreenOfABigBoard(f, now);
        QVERIFY(board);
        const auto boards = [&] { return board->countOfType(QStringLiteral("leaderboard_data")); };
        const int before = boards();
        QVERIFY(board->framesOfType(QStringLiteral("leaderboard_data")).last().dump().size() > 1'000'000);
        // A change within the interval waits for its end, then goes.
        f.lanes.restoreLaneState(1, { scoredShot(9.5, false, 1) }, {});
        f.link->scoreboard()->refreshScoreboard();
        tarvex::test::spinFor(300);
        QCOMPARE(boards(), before);
        now += TvSessions::kBoardPaceMs;
        QVERIFY(waitUntil(
            [&] { return boards() == before + 1; }, 3 * static_cast<int>(TvSessions::kBoardPaceMs)));
        QCOMPARE(
            lanesOf(board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"]).first(), 1);
    }

    // While the screens wait out their pace interval, the refreshes the lanes' shots ask for wait
    // with them: the board a screen then takes is made when it goes, with the newest standings, and
    // none is made before only to be dropped. A screen that has had no boards, or takes more than
    // boards from a refresh, wants one at once.
    void aRefreshWaitsWithTheScreensThatWaitOutTheirInterval()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        const TvSessions& sessions = f.link->server().tvSessions();
        QCOMPARE(sessions.msUntilBoardsWanted(), 0);
        qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto board = connectScreenOfABigBoard(f, now);
        QVERIFY(board);
        const auto boards = [&] { return board->countOfType(QStringLiteral("leaderboard_data")); };
        const int before = boards();
        // A board of a megabyte is waited out as any other.
        constexpr qint64 pace = TvSessions::kBoardPaceMs;
        QCOMPARE(sessions.msUntilBoardsWanted(), pace);
        now += pace / 2;
        QCOMPARE(sessions.msUntilBoardsWanted(), pace - pace / 2);
        const int rankBefore = f.link->scoreboard()->lastRank(3);
        QVERIFY(rankBefore != 1);
        f.lanes.restoreLaneState(3, { scoredShot(10.9, true, 1) }, {});
        f.link->scoreboard()->refreshInSlices();
        tarvex::test::spinFor(TvSessions::kBoardPaceMs + 300);
        QCOMPARE(f.link->scoreboard()->lastRank(3), rankBefore);
        QCOMPARE(boards(), before);
        now += pace - pace / 2;
        QVERIFY(waitUntil(
            [&] { return boards() == before + 1; }, 4 * static_cast<int>(TvSessions::kBoardPaceMs)));
        QCOMPARE(f.link->scoreboard()->lastRank(3), 1);
        QCOMPARE(
            lanesOf(board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"]).first(), 3);
        // A lane's own screen takes its lane's data from every refresh.
        auto single = connectTv(
            f, QStringLiteral("tv-lane"), 0, QStringLiteral("singleLane"), Json { { "lane", 2 } });
        QVERIFY(single);
        QCOMPARE(sessions.msUntilBoardsWanted(), 0);
    }

    // Every screen that shows boards takes a refresh's boards at once, none waiting for a phase of
    // its own; the lanes' shot messages do not wait for a board still to come, and a board replaced
    // while it waits for the interval's end is never sent.
    void everyScreenTakesARefreshsBoardsAtOnceAndEveryShotOnceBeforeThem()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        qint64 now = start;
        f.link->server().setClock([&now] { return now; });
        f.link->scoreboard()->setClock([&now] { return now; });
        constexpr qint64 pace = TvSessions::kBoardPaceMs;
        // What each screen reads, in order: its boards as the texts they are, its shots by lane and x.
        struct Read {
            QString board;
            int lane = 0;
            double x = 0;
        };
        std::vector<std::unique_ptr<TvTestClient>> screens;
        QList<QList<Read>> reads(3);
        for (int i = 0; i < 3; ++i) {
            auto tv = std::make_unique<TvTestClient>(QStringLiteral("tv-phase-%1").arg(i));
            QVERIFY(tv->open(f.port()));
            QObject::connect(&tv->socket(), &QWebSocket::textMessageReceived, &tv->socket(),
                [&reads, i](const QString& text) {
                    if (text.startsWith(QLatin1String("{\"type\":\"leaderboard_data\""))) {
                        reads[i].append(Read { text });
                    } else if (text.startsWith(QLatin1String("{\"type\":\"shot\""))) {
                        const Json shot = Json::parse(text.toStdString());
                        reads[i].append(
                            Read { QString(), shot.value("lane", 0), shot["shot"].value("x", 0.0) });
                    }
                });
            tv->hello(0, QStringLiteral("leaderboard"));
            QVERIFY(tv->waitForType(QStringLiteral("leaderboard_data")) >= 0);
            screens.push_back(std::move(tv));
        }
        const auto boardsOf = [&](int screen) {
            QStringList boards;
            for (const Read& read : reads[screen]) {
                if (!read.board.isEmpty()) {
                    boards.append(read.board);
                }
            }
            return boards;
        };
        const auto shotsOf = [&](int screen) {
            QList<std::pair<int, double>> shots;
            for (const Read& read : reads[screen]) {
                if (read.board.isEmpty()) {
                    shots.append({ read.lane, read.x });
                }
            }
            return shots;
        };
        const auto shotCountOn = [](const QString& board, int lane) {
            const Json rankings = Json::parse(board.toStdString())["rankings"];
            for (const Json& row : rankings) {
                if (row.value("lane", 0) == lane) {
                    return row.value("shotCount", -1);
                }
            }
            return -1;
        };
        // The same rows: a later refresh of the same lanes carries a later relay clock.
        const auto sameRows = [](const QString& a, const QString& b) {
            Json one = Json::parse(a.toStdString());
            Json other = Json::parse(b.toStdString());
            one.erase("timer");
            other.erase("timer");
            return one == other;
        };
        // A shot on the lane, read by every screen, then a refresh that holds it.
        QList<std::pair<int, double>> fired;
        const auto shootAndRefresh = [&](int lane, int i) {
            f.sendShots(lane, i, i + 1);
            // Kept to the hundredth of a millimetre the target measures.
            fired.append({ lane, tarvex::target::measuredPositionMm(DisplayLinkFixture::shotFor(lane, i)["x"].get<double>()) });
            const bool read = waitUntil([&] {
                return std::all_of(screens.begin(), screens.end(),
                    [&](const auto& tv) { return tv->countOfType(QStringLiteral("shot")) == fired.size(); });
            });
            f.link->scoreboard()->refreshScoreboard();
            return read;
        };
        const auto waitBoards = [&](int screen, qsizetype count) {
            return waitUntil([&] { return boardsOf(screen).size() == count; }, 3 * pace);
        };
        // Still waiting after a while of the loop: the screen's time has not come.
        const auto stillBoards = [&](int screen, qsizetype count) {
            tarvex::test::spinFor(300);
            return boardsOf(screen).size() == count;
        };
        for (auto& read : reads) {
            read.clear();
        }
        // A refresh a pace interval after the screens' first boards: every screen's go at once, the
        // same board, holding the shot.
        now = start + pace;
        QVERIFY(shootAndRefresh(1, 0));
        for (int screen = 0; screen < 3; ++screen) {
            QVERIFY(waitBoards(screen, 1));
            QVERIFY(sameRows(boardsOf(screen).first(), boardsOf(0).first()));
        }
        QCOMPARE(shotCountOn(boardsOf(0).first(), 1), 1);
        // Two newer refreshes within the interval wait for its end, and only the newest goes, to
        // every screen.
        QVERIFY(shootAndRefresh(2, 0));
        QVERIFY(shootAndRefresh(3, 0));
        QVERIFY(stillBoards(0, 1));
        QVERIFY(boardsOf(1).size() == 1 && boardsOf(2).size() == 1);
        now = start + 2 * pace;
        for (int screen = 0; screen < 3; ++screen) {
            QVERIFY(waitBoards(screen, 2));
            QCOMPARE(shotCountOn(boardsOf(screen).last(), 2), 1);
            QCOMPARE(shotCountOn(boardsOf(screen).last(), 3), 1);
        }
        QVERIFY(stillBoards(0, 2));
        // Every screen read every shot once, in the order fired, and each before the board it is in.
        for (int screen = 0; screen < 3; ++screen) {
            QCOMPARE(shotsOf(screen), fired);
            const QList<Read>& order = reads[screen];
            const auto firstBoard
                = std::find_if(order.begin(), order.end(), [](const Read& r) { return !r.board.isEmpty(); });
            QVERIFY(firstBoard != order.end());
            QCOMPARE(
                std::count_if(order.begin(), firstBoard, [](const Read& r) { return r.board.isEmpty(); }), 1);
        }
    }

    void aScreenStillTakingABoardGetsOnlyTheNewestAfterIt()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(4));
        SilentScreen screen;
        // The Top 8 draws its rankings' shots: its boards carry them.
        QVERIFY(screen.open(f.port(), "top8"));
        QVERIFY(waitUntil([&] { return f.link->server().tvClientCount() == 1; }));
        // Boards of some 9 MB: more than the controller's socket buffer (at most 4 MB by default) and
        // the screen's window take.
        QList<tarvex::training::Shot> shots;
        for (int i = 0; i < 30000; ++i) {
            shots.append(scoredShot(9.0 + (i % 10) * 0.1, false, i));
        }
        for (int lane = 1; lane <= 4; ++lane) {
            f.lanes.restoreLaneState(lane, shots, {});
        }
        for (int i = 0; i < 4; ++i) {
            f.link->scoreboard()->refreshScoreboard();
        }
        f.lanes.restoreLaneState(1, { scoredShot(10.9, true, 40000) }, {});
        f.link->scoreboard()->refreshScoreboard();
        // The lanes' shot messages are not held behind the boards.
        f.sendShots(2, 0, 1);
        QVERIFY(waitUntil([&] { return f.lanes.getLane(2)->matchShotCount == 30001; }));
        // The first board, then only boards of the newest state: those between were never sent.
        const auto isShot = [](const QJsonObject& message) { return message.value("type") == "shot"; };
        const auto laneOneShotsOf = [](const QJsonObject& message) -> std::optional<std::size_t> {
            if (message.value("type") == "leaderboard_data") {
                for (const QJsonValue& row : message.value("rankings").toArray()) {
                    if (row.toObject().value("lane").toInt() == 1) {
                        return std::size_t(row.toObject().value("shots").toArray().size());
                    }
                }
            }
            return std::nullopt;
        };
        const QList<QJsonObject> messages = screen.readMessagesUntil(
            [&](const QList<QJsonObject>& read) {
                const bool newest = std::any_of(read.begin(), read.end(),
                    [&](const QJsonObject& message) { return laneOneShotsOf(message) == std::size_t(1); });
                return newest && std::any_of(read.begin(), read.end(), isShot);
            },
            60000);
        QList<std::size_t> laneOneShots;
        int shotMessages = 0;
        for (const QJsonObject& message : messages) {
            shotMessages += isShot(message) ? 1 : 0;
            if (const std::optional<std::size_t> count = laneOneShotsOf(message)) {
                laneOneShots.append(*count);
            }
        }
        QCOMPARE(shotMessages, 1);
        QVERIFY(laneOneShots.size() >= 2);
        QCOMPARE(laneOneShots.count(std::size_t(30000)), qsizetype(1));
        QCOMPARE(laneOneShots.last(), std::size_t(1));
    }

    void savedTvRolesComeBackOnce_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("hello");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("restored");
        QTest::newRow("the saved role and lane") << R"({"role":"singleLane","filter":{"lane":2}})"
                                                 << "top8"
                                                 << "singleLane" << true;
        QTest::newRow("a role name no role has") << R"({"role":"bigScreen"})"
                                                 << "top8"
                                                 << "leaderboard" << true;
        QTest::newRow("a role that is no text") << R"({"role":5})"
                                                << "top8"
                                                << "top8" << false;
        QTest::newRow("the role it has") << R"({"role":"top8"})"
                                         << "top8"
                                         << "top8" << false;
    }
    void savedTvRolesComeBackOnce()
    {
        QFETCH(QString, saved);
        QFETCH(QString, hello);
        QFETCH(QString, role);
        QFETCH(bool, restored);
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        Json entry = Json::parse(saved.toStdString());
        entry["name"] = "Screen tv-a";
        // Only the first entry of a name counts.
        f.controller->setSavedTvConfigs(
            Json::array({ Json { { "name", "Screen tv-b" }, { "role", "operations" } }, entry,
                Json { { "name", "Screen tv-a" }, { "role", "operations" } } }));
        tarvex::test::LogCapture log;
        auto tv = connectTv(f, QStringLiteral("tv-a"), 0, hello);
        QVERIFY(tv);
        const auto roleOnServer = [&f] {
            return tarvex::display_protocol::tvRoleName(
                f.link->server().tvById(QStringLiteral("tv-a"))->role);
        };
        QVERIFY(waitUntil([&] { return roleOnServer() == role; }));
        tarvex::test::spinFor(150);
        QCOMPARE(roleOnServer(), role);
        QCOMPARE(log.contains(QStringLiteral("[ControllerService] Restored TV Screen tv-a role: ") + role),
            restored);
        // The screen is told what it now shows.
        QVERIFY(waitUntil([&] {
            const QList<Json> assigned = tv->framesOfType(QStringLiteral("role_assigned"));
            return !assigned.isEmpty() && assigned.last().value("role", std::string()) == role.toStdString();
        }));
        if (role == QStringLiteral("singleLane")) {
            QCOMPARE(f.link->server().tvById(QStringLiteral("tv-a"))->filter->value("lane", -1), 2);
        }
        // What the TV picks afterwards holds.
        tv->requestRole(QStringLiteral("multiLane"));
        QVERIFY(waitUntil([&] { return roleOnServer() == QStringLiteral("multiLane"); }));
        tarvex::test::spinFor(150);
        QCOMPARE(roleOnServer(), QStringLiteral("multiLane"));
    }

    void positionsGoAtMostEveryTwoSeconds()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        qint64 now = 1765000000000;
        f.link->scoreboard()->setClock([&now] { return now; });
        auto tablet = std::make_unique<LaneTabletClient>(2, QStringLiteral("tab-2"));
        QVERIFY(tablet->open(f.port()));
        tablet->hello(0);
        QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        f.link->scoreboard()->resetPositionThrottle();
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(tablet->waitForType(QStringLiteral("lane_position")) >= 0);
        f.lanes.restoreLaneState(2, { scoredShot(10.5, true, 1) }, {});
        now += 1500;
        f.link->scoreboard()->refreshScoreboard();
        tarvex::test::spinFor(100);
        QCOMPARE(tablet->countOfType(QStringLiteral("lane_position")), 1);
        now += 600;
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(waitUntil([&] { return tablet->countOfType(QStringLiteral("lane_position")) == 2; }));
        QCOMPARE(tablet->framesOfType(QStringLiteral("lane_position")).last()["rank"].get<int>(), 1);
        // Unchanged ranks are not sent again.
        now += 2100;
        f.link->scoreboard()->refreshScoreboard();
        tarvex::test::spinFor(100);
        QCOMPARE(tablet->countOfType(QStringLiteral("lane_position")), 2);
        // A display behind the lane's target hears the same positions over the target link.
        QVERIFY(waitUntil([&] { return positionUpdatesAt(f.target(2)).size() == 2; }));
        QVERIFY(waitUntil([&] { return positionUpdatesAt(f.target(1)).size() == 2; }));
        tarvex::test::spinFor(100);
        const QList<Json> laneTwo = positionUpdatesAt(f.target(2));
        QCOMPARE(laneTwo.size(), qsizetype(2));
        QCOMPARE(laneTwo[0].dump(), std::string(R"({"rank":2,"totalShooters":2})"));
        QCOMPARE(laneTwo[1].dump(), std::string(R"({"rank":1,"totalShooters":2})"));
        const QList<Json> laneOne = positionUpdatesAt(f.target(1));
        QCOMPARE(laneOne.size(), qsizetype(2));
        QCOMPARE(laneOne[0].dump(), std::string(R"({"rank":1,"totalShooters":2})"));
        QCOMPARE(laneOne[1].dump(), std::string(R"({"rank":2,"totalShooters":2})"));
    }

    void shotsReachTheTvsWithTheirRank()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        auto board = connectTv(f, QStringLiteral("tv-shots"));
        QVERIFY(board);
        f.sendShots(1, 0, 2);
        QVERIFY(waitUntil([&] { return board->countOfType(QStringLiteral("shot")) == 2; }, 10000));
        const Json shot = board->framesOfType(QStringLiteral("shot")).first();
        QCOMPARE(shot["lane"].get<int>(), 1);
        QCOMPARE(shot["shooter"].get<std::string>(), std::string("Shooter 1"));
        // The scoreboard follows within 100 ms of the first shot.
        QVERIFY(board->waitForType(QStringLiteral("leaderboard_data"), 1000) >= 0);
    }

    // A screen whose link is gone, found so only by the broadcast's own write to it, is taken out
    // of the table inside that loop; the screens after it still get the message.
    void aScreenDroppingInABroadcastLeavesTheOthersTheirMessage_data()
    {
        QTest::addColumn<int>("broadcast");
        QTest::addColumn<QString>("type");
        QTest::newRow("timer") << 0 << QStringLiteral("timer_update");
        QTest::newRow("shot") << 1 << QStringLiteral("shot");
        QTest::newRow("relay event") << 2 << QStringLiteral("relay_event");
        QTest::newRow("session reset") << 3 << QStringLiteral("session_reset");
    }
    void aScreenDroppingInABroadcastLeavesTheOthersTheirMessage()
    {
        QFETCH(int, broadcast);
        QFETCH(QString, type);
        DisplayLinkFixture f;
        auto first = connectTv(f, QStringLiteral("tv-first"));
        QVERIFY(first);
        ResettingPeer dropper;
        QVERIFY(dropper.open(f.port()));
        QVERIFY(dropper.send(Json {
            { "type", "hello" }, { "role", "tv" }, { "tvId", "tv-drops" }, { "preferredRole", "auto" } }));
        QVERIFY(waitUntil([&] { return f.link->server().tvClientCount() == 2; }));
        auto last = connectTv(f, QStringLiteral("tv-last"));
        QVERIFY(last);
        // The dropping screen between two others.
        QCOMPARE(f.link->server().tvClients().at(1)->tvId, QStringLiteral("tv-drops"));
        QVERIFY(dropper.reset());
        switch (broadcast) {
        case 0:
            f.link->sendTimerUpdateToTvs(Json { { "remaining_ms", 5000 } });
            break;
        case 1:
            f.link->sendShotToTvs(1, 1, QStringLiteral("Shooter 1"), shotAt(0.1, 0.2), false, 10.5, 10.5);
            break;
        case 2:
            f.link->sendRelayEventToTvs(Json { { "type", "relay_event" }, { "event", "relay_started" } });
            break;
        default:
            f.link->server().broadcastSessionReset();
            break;
        }
        QCOMPARE(f.link->server().tvClientCount(), 2);
        QVERIFY(first->waitForType(type) >= 0);
        QVERIFY(last->waitForType(type) >= 0);
    }

    // A running total of tenths reaches the screens as those tenths, not as the binary sum's
    // remainder, whether the lane counts decimals or whole rings.
    void shotTotalsReachTheTvsInTenths_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("series");
        QTest::addColumn<QString>("totalText");
        QTest::addColumn<QString>("seriesText");
        QTest::newRow("decimal sum") << (9.4 + 9.4 + 9.4) << (10.1 + 9.9 + 8.2) << QStringLiteral("28.2")
                                     << QStringLiteral("28.2");
        QTest::newRow("whole rings") << 28.0 << 9.0 << QStringLiteral("28.0") << QStringLiteral("9.0");
    }
    void shotTotalsReachTheTvsInTenths()
    {
        QFETCH(double, total);
        QFETCH(double, series);
        QFETCH(QString, totalText);
        QFETCH(QString, seriesText);
        DisplayLinkFixture f;
        auto tv = connectTv(f, QStringLiteral("tv-totals"));
        QVERIFY(tv);
        f.link->sendShotToTvs(1, 1, QStringLiteral("Shooter 1"), shotAt(0.1, 0.2), false, series, total);
        const int at = tv->waitForType(QStringLiteral("shot"));
        QVERIFY(at >= 0);
        const Json shot = tv->frames().at(at);
        QCOMPARE(QString::fromStdString(shot["total"].dump()), totalText);
        QCOMPARE(QString::fromStdString(shot["seriesTotal"].dump()), seriesText);
    }

    // The shot message is written without a tree of it: each screen must still read, byte for byte,
    // what the tree of the same message dumps, whatever the shooter's name holds.
    void shotMessageIsTheBytesItsTreeDumps_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("shooter");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<double>("total");
        QTest::newRow("match shot") << 1 << 3 << QStringLiteral("Shooter 1") << false << (9.4 + 9.4 + 9.4);
        QTest::newRow("sighter, whole total") << 12 << 1 << QStringLiteral("Lane 12") << true << 0.0;
        QTest::newRow("name to escape")
            << 256 << 2 << QStringLiteral("Zo\u00eb \"Ace\" \\ N\u00f8rd\t") << false << 104.7;
    }
    void shotMessageIsTheBytesItsTreeDumps()
    {
        QFETCH(int, lane);
        QFETCH(int, rank);
        QFETCH(QString, shooter);
        QFETCH(bool, sighting);
        QFETCH(double, total);
        DisplayLinkFixture f;
        auto tv = connectTv(f, QStringLiteral("tv-bytes"));
        QVERIFY(tv);
        QStringList texts;
        QObject::connect(&tv->socket(), &QWebSocket::textMessageReceived, tv.get(),
            [&texts](const QString& text) { texts << text; });
        tarvex::training::Shot fired = shotAt(-1.25, 0.1 + 0.2);
        fired.score = 10;
        fired.decimalScore = 10.4;
        fired.isInnerTen = true;
        f.link->sendShotToTvs(lane, rank, shooter, fired, sighting, 10.4, total);
        // The shot as the TVs have always read it: these keys, in this order.
        const Json shot { { "x", -1.25 }, { "y", 0.1 + 0.2 }, { "score", 10 }, { "decimalScore", 10.4 },
            { "isInnerTen", true }, { "isSighting", sighting } };
        QVERIFY(tv->waitForType(QStringLiteral("shot")) >= 0);
        const auto written = std::find_if(texts.cbegin(), texts.cend(),
            [](const QString& text) { return text.contains(QLatin1String(R"("type":"shot")")); });
        QVERIFY(written != texts.cend());
        const Json tree { { "type", "shot" }, { "lane", lane }, { "shooter", shooter }, { "shot", shot },
            { "total", std::round(total * 10.0) / 10.0 }, { "seriesTotal", 10.4 }, { "rank", rank } };
        QCOMPARE(*written, QString::fromStdString(tree.dump()));
    }

    // A lane's shots reach the screens with the totals its event counts: tenths for a decimal event,
    // whole rings otherwise (the whole rings' sum, not the tenths' sum rounded).
    void laneShotTotalsFollowTheEventsDecimals_data()
    {
        QTest::addColumn<tarvex::training::EventType>("event");
        QTest::addColumn<bool>("decimal");
        QTest::newRow("air rifle in tenths") << tarvex::training::EventType::airRifle10m << true;
        QTest::newRow("air rifle in whole rings") << tarvex::training::EventType::airRifle10m << false;
        QTest::newRow("air pistol") << tarvex::training::EventType::airPistol10m << false;
    }
    void laneShotTotalsFollowTheEventsDecimals()
    {
        QFETCH(tarvex::training::EventType, event);
        QFETCH(bool, decimal);
        DisplayLinkFixture f;
        auto tv = connectTv(f, QStringLiteral("tv-decimals"));
        QVERIFY(tv);
        tarvex::test::FakeTarget& target = f.addTarget(1, 101);
        QVERIFY(f.registerTarget(target, 1));
        f.lanes.configureLane(
            1, DisplayLinkFixture::shooterFor(1), event, SessionType::unlimited, RuleSet::issf, decimal);
        f.lanes.startLaneSession(1, tarvex::training::MatchPhase::match);
        const LaneState* state = f.lanes.lanePointer(1);
        QVERIFY(state != nullptr);
        QCOMPARE(state->useDecimal, decimal);
        // One shot at a time, each message read before the next shot: the totals it carries are
        // the lane's after that shot.
        for (int i = 0; i < 13; ++i) {
            f.sendShots(1, i, i + 1);
            QVERIFY(waitUntil([&] { return tv->countOfType(QStringLiteral("shot")) == i + 1; }));
        }
        state = f.lanes.lanePointer(1);
        const QList<Json> shots = tv->framesOfType(QStringLiteral("shot"));
        double running = 0.0;
        for (const Json& shot : shots) {
            running
                += decimal ? shot["shot"]["decimalScore"].get<double>() : shot["shot"]["score"].get<double>();
            QCOMPARE(shot["total"].get<double>(), std::round(running * 10.0) / 10.0);
        }
        QCOMPARE(shots.first()["seriesTotal"].get<double>(), shots.first()["total"].get<double>());
        // As written on the wire: tenths hold one digit after the point, whole rings none but ".0".
        const QRegularExpression form(
            decimal ? QStringLiteral("^\\d+\\.\\d$") : QStringLiteral("^\\d+\\.0$"));
        for (const Json& shot : shots) {
            for (const char* key : { "total", "seriesTotal" }) {
                const QString written = QString::fromStdString(shot[key].dump());
                QVERIFY2(
                    form.match(written).hasMatch(), qPrintable(QString::fromLatin1(key) + u' ' + written));
            }
        }
        const double expected = decimal ? std::round(state->totalScore * 10.0) / 10.0
                                        : static_cast<double>(state->totalScoreInt);
        QCOMPARE(shots.last()["total"].get<double>(), expected);
    }

    void finalsTvGetsTheLastFinalsMessage()
    {
        DisplayLinkFixture f;
        auto tv = connectTv(f, QStringLiteral("tv-f"));
        QVERIFY(tv);
        f.link->server().tvSessions().broadcastFinalsData(Json { { "stage", 2 } });
        tarvex::test::spinFor(50);
        QCOMPARE(tv->countOfType(QStringLiteral("finals_data")), 0);
        tv->requestRole(QStringLiteral("finals"));
        QVERIFY(tv->waitForType(QStringLiteral("finals_data")) >= 0);
        const QList<tarvex::Json> frames = tv->frames();
        const int finals = tv->waitForType(QStringLiteral("finals_data"));
        QCOMPARE(frames.at(finals - 1)["type"].get<std::string>(), std::string("role_assigned"));
        QCOMPARE(frames.at(finals)["stage"].get<int>(), 2);
    }

    void playlistsTakeTheFailingStorePath()
    {
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        // A server without a playlist library.
        f.link->server().setPlaylistRepo(nullptr);
        auto tv = connectTv(f, QStringLiteral("tv-p"));
        QVERIFY(tv);
        tv->sendJson(Json { { "type", "request_playlists" } });
        tv->sendJson(Json { { "type", "share_playlist" },
            { "playlist", { { "steps", Json::array({ { { "role", "top8" } } }) } } } });
        tv->ping();
        QVERIFY(tv->waitForType(QStringLiteral("pong")) >= 0);
        QVERIFY(log.contains(QStringLiteral("[WS Server] Error sending playlists:")));
        QVERIFY(log.contains(QStringLiteral("[WS Server] Error saving shared playlist:")));
        QCOMPARE(tv->countOfType(QStringLiteral("playlist_library")), 0);
        QCOMPARE(tv->countOfType(QStringLiteral("playlist_saved")), 0);
    }

    // A share the controller cannot read is the TV's fault: logged under its message, unanswered,
    // nothing stored, and the TV's link and its next share go on.
    void aSharedPlaylistThatCannotBeReadIsLoggedAndNotStored_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        const Json steps = Json::array({ { { "view", "top8" }, { "durationSeconds", 30 } } });
        QTest::newRow("name a number") << QString::fromStdString(Json { { "type", "share_playlist" },
            { "name", 7 }, { "playlist", { { "steps", steps } } } }.dump())
                                       << QStringLiteral(
                                              "[WS Server] share_playlist error: name is not text");
        QTest::newRow("steps not a list")
            << QString::fromStdString(
                   Json { { "type", "share_playlist" }, { "playlist", { { "steps", "top8" } } } }.dump())
            << QStringLiteral("[WS Server] share_playlist error: playlist steps are not a list");
    }
    void aSharedPlaylistThatCannotBeReadIsLoggedAndNotStored()
    {
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        auto tv = connectTv(f, QStringLiteral("tv-bad"));
        QVERIFY(tv);
        tv->sendText(message);
        tv->ping();
        QVERIFY(tv->waitForType(QStringLiteral("pong")) >= 0);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!log.contains(QStringLiteral("[WS Server] Error saving shared playlist")));
        QCOMPARE(tv->countOfType(QStringLiteral("playlist_saved")), 0);
        tv->sendJson(Json { { "type", "request_playlists" } });
        QVERIFY(tv->waitForType(QStringLiteral("playlist_library")) >= 0);
        QVERIFY(tv->framesOfType(QStringLiteral("playlist_library")).first()["playlists"].empty());
        tv->sendJson(Json { { "type", "share_playlist" }, { "name", "Hall" },
            { "playlist",
                { { "steps", Json::array({ { { "view", "top8" }, { "durationSeconds", 30 } } }) } } } });
        QVERIFY(tv->waitForType(QStringLiteral("playlist_saved")) >= 0);
    }

    void sharedPlaylistsAreKeptInTheControllersLibrary()
    {
        DisplayLinkFixture f;
        QVERIFY(f.link->playlistRepo() != nullptr);
        auto tv = connectTv(f, QStringLiteral("tv-lib"));
        QVERIFY(tv);
        tv->sendJson(Json { { "type", "share_playlist" }, { "name", "Hall" },
            { "playlist",
                { { "steps", Json::array({ { { "view", "top8" }, { "durationSeconds", 30 } } }) } } } });
        QVERIFY(tv->waitForType(QStringLiteral("playlist_saved")) >= 0);
        const Json saved = tv->framesOfType(QStringLiteral("playlist_saved")).first();
        QCOMPARE(saved["name"].get<std::string>(), std::string("Hall"));
        tv->sendJson(Json { { "type", "request_playlists" } });
        QVERIFY(tv->waitForType(QStringLiteral("playlist_library")) >= 0);
        const Json library = tv->framesOfType(QStringLiteral("playlist_library")).first()["playlists"];
        QCOMPARE(library.size(), std::size_t(1));
        QVERIFY(library[0]["id"] == saved["id"]);
        QCOMPARE(library[0]["steps"].dump(),
            std::string(R"([{"view":"top8","config":null,"durationSeconds":30}])"));
    }

    // One TV may not rename or replace another's playlist by sending its id, nor fill the library.
    void aTvChangesOnlyItsOwnPlaylistsAndStoresNoMoreThanItsShare()
    {
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        auto owner = connectTv(f, QStringLiteral("tv-owner"));
        auto stranger = connectTv(f, QStringLiteral("tv-stranger"));
        QVERIFY(owner && stranger);
        const Json steps = Json::array({ { { "view", "top8" }, { "durationSeconds", 30 } } });
        owner->sendJson(Json { { "type", "share_playlist" }, { "name", "Hall" },
            { "playlist", { { "id", "hall-1" }, { "steps", steps } } } });
        QVERIFY(owner->waitForType(QStringLiteral("playlist_saved")) >= 0);

        stranger->sendJson(Json { { "type", "share_playlist" }, { "name", "OVERWRITTEN" },
            { "playlist", { { "id", "hall-1" }, { "steps", Json::array({ { { "view", "finals" } } }) } } } });
        QVERIFY(stranger->waitForType(QStringLiteral("playlist_saved")) >= 0);
        const Json copy = stranger->framesOfType(QStringLiteral("playlist_saved")).first();
        QVERIFY(copy["id"] != Json("hall-1"));
        const auto library = [&] {
            return tarvex::storage::test::run(f.link->playlistRepo()->listTvPlaylists())->value.value();
        };
        const auto named = [&](const QString& id) {
            for (const tarvex::display_protocol::TvPlaylist& playlist : library()) {
                if (playlist.id == id) {
                    return playlist.name.value_or(QString());
                }
            }
            return QString();
        };
        QCOMPARE(named(QStringLiteral("hall-1")), QStringLiteral("Hall"));
        QCOMPARE(library().size(), 2);

        // The TV that made it may change it.
        owner->sendJson(Json { { "type", "share_playlist" }, { "name", "Hall B" },
            { "playlist", { { "id", "hall-1" }, { "steps", steps } } } });
        QVERIFY(waitUntil([&] { return owner->countOfType(QStringLiteral("playlist_saved")) == 2; }));
        QCOMPARE(named(QStringLiteral("hall-1")), QStringLiteral("Hall B"));

        // A flood of new playlists stops at the TV's cap; the others can still share.
        const int cap = tarvex::display_protocol::PlaylistRepo::kMaxPlaylistsPerTv;
        for (int i = 0; i < cap + 10; ++i) {
            stranger->sendJson(Json { { "type", "share_playlist" },
                { "name", QStringLiteral("Flood %1").arg(i).toStdString() },
                { "playlist", { { "steps", steps } } } });
        }
        stranger->ping();
        QVERIFY(waitUntil([&] { return stranger->countOfType(QStringLiteral("pong")) >= 1; }));
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("already has %1 playlists").arg(cap)); }, 10000));
        QVERIFY(
            waitUntil([&] { return stranger->countOfType(QStringLiteral("playlist_saved")) == cap; }, 10000));
        QCOMPARE(library().size(), cap + 1);
        owner->sendJson(Json {
            { "type", "share_playlist" }, { "name", "Lanes" }, { "playlist", { { "steps", steps } } } });
        QVERIFY(waitUntil([&] { return owner->countOfType(QStringLiteral("playlist_saved")) == 3; }));
        QCOMPARE(library().size(), cap + 2);
    }

    // A TV's id is all it says of itself: a hello under a registered TV's id from another address is
    // refused and the TV keeps its place. Once that TV has gone the id may come from anywhere, but a
    // share from there cannot replace the playlists the TV made.
    void aTvsIdFromAnotherAddressNeitherEndsItNorReplacesItsPlaylists()
    {
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        auto owner = connectTv(f, QStringLiteral("tv-owner"));
        QVERIFY(owner);
        const Json steps = Json::array({ { { "view", "top8" }, { "durationSeconds", 30 } } });
        owner->sendJson(Json { { "type", "share_playlist" }, { "name", "Hall" },
            { "playlist", { { "id", "hall-1" }, { "steps", steps } } } });
        QVERIFY(owner->waitForType(QStringLiteral("playlist_saved")) >= 0);

        const auto frame = [](const Json& message) {
            return tarvex::range::test::textFrame(QByteArray::fromStdString(message.dump()));
        };
        const auto impostorHello = [&](QTcpSocket& impostor, QByteArray& received) {
            impostor.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
            impostor.connectToHost(QHostAddress::LocalHost, f.port());
            if (!waitUntil([&] { return impostor.state() == QAbstractSocket::ConnectedState; })) {
                return false;
            }
            impostor.write(tarvex::range::test::upgradeHead());
            if (!waitUntil([&] {
                    received += impostor.readAll();
                    return received.contains("\r\n\r\n");
                })) {
                return false;
            }
            impostor.write(frame(Json { { "type", "hello" }, { "tvId", "tv-owner" }, { "name", "Impostor" } })
                + frame(Json { { "type", "share_playlist" }, { "name", "OVERWRITTEN" },
                    { "playlist",
                        { { "id", "hall-1" }, { "steps", Json::array({ { { "view", "finals" } } }) } } } }));
            return true;
        };
        QTcpSocket refused;
        QByteArray refusedReceived;
        QVERIFY(impostorHello(refused, refusedReceived));
        QVERIFY(waitUntil([&] { return refused.state() == QAbstractSocket::UnconnectedState; }));
        QVERIFY(log.contains(
            QStringLiteral("TV tv-owner refused: tv-owner is registered from 127.0.0.1, not 127.0.0.2")));
        QVERIFY(!refusedReceived.contains("role_assigned") && !refusedReceived.contains("playlist_saved"));
        // The screen is still the registered one, on its own socket.
        owner->ping();
        QVERIFY(owner->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(f.link->server().tvClientCount(), 1);
        QCOMPARE(f.link->server().tvById(QStringLiteral("tv-owner"))->ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(
            f.link->server().tvById(QStringLiteral("tv-owner"))->name, QStringLiteral("Screen tv-owner"));

        owner.reset();
        QVERIFY(waitUntil([&] { return f.link->server().tvClientCount() == 0; }));
        QTcpSocket impostor;
        QByteArray received;
        QVERIFY(impostorHello(impostor, received));
        QVERIFY(waitUntil([&] {
            received += impostor.readAll();
            return received.contains("playlist_saved");
        }));
        QCOMPARE(f.link->server().tvById(QStringLiteral("tv-owner"))->ip, QStringLiteral("127.0.0.2"));
        const QList<tarvex::display_protocol::TvPlaylist> library
            = tarvex::storage::test::run(f.link->playlistRepo()->listTvPlaylists())->value.value();
        QCOMPARE(library.size(), 2);
        for (const tarvex::display_protocol::TvPlaylist& playlist : library) {
            if (playlist.id == QStringLiteral("hall-1")) {
                QCOMPARE(playlist.name, std::optional<QString>(QStringLiteral("Hall")));
            } else {
                QCOMPARE(playlist.name, std::optional<QString>(QStringLiteral("OVERWRITTEN")));
            }
        }
    }

    // A silent registered TV (its screen gone without a word) no longer holds its id against a
    // hello from another address: the newcomer takes the place and the old socket is closed.
    void aSilentTvsIdMayComeFromAnotherAddress()
    {
        DisplayLinkFixture f;
        auto old = connectTv(f, QStringLiteral("tv-moved"));
        QVERIFY(old);
        f.link->server().tvById(QStringLiteral("tv-moved"))->ip = QStringLiteral("127.0.0.9");
        f.link->server().tvById(QStringLiteral("tv-moved"))->lastSeenMs = f.link->server().nowMs() - 90001;
        auto moved = connectTv(f, QStringLiteral("tv-moved"));
        QVERIFY(moved);
        QVERIFY(old->waitClosed());
        QCOMPARE(f.link->server().tvClientCount(), 1);
        QCOMPARE(f.link->server().tvById(QStringLiteral("tv-moved"))->ip, QStringLiteral("127.0.0.1"));
    }
};

TARVEX_TEST_MAIN(tst_DisplayLinkTvs)
#include "tst_display_link_tvs.moc"
