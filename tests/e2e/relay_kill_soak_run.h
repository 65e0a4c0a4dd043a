#pragma once

// The kill -9 soak of a competition relay: eight lanes with the drive backup and live publishing on,
// the headless controller killed at seeded moments while the targets fire on, resumed each time, and
// at the end every record of the relay compared with every target's Black Box, shot for shot.

#include "range/display_link/tests/relay_range.h"
#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/soak_settings.h"
#include "tests/support/tv_test_client.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tarvex::test::soak
{

using tarvex::Json;
using tarvex::range::test::kRelayLanes;
using tarvex::range::test::RelayRange;
using tarvex::test::ControllerHostProcess;
using tarvex::test::FakeTarget;
using tarvex::test::LaneTabletClient;
using tarvex::test::soakSay;
using tarvex::test::soakSetting;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

struct SoakPlan {
    quint32 seed = 1;
    int kills = 5;
    int matchShots = 60;
    int streamMs = 400;
    // Every target at a rate of its own instead of all on one tick.
    bool randomRates = false;
    // A lane dropped and registered again between the kills.
    bool laneDrops = false;
    // One kill in this many falls inside the resume before it.
    int resumeKillOneIn = 3;
    // Every target fires 2 to 4 shots past the match's count: the last kill comes before any lane's
    // last match shot and the controller stays down until every target has fired past the count; the
    // rest follow live, after the lane's end and the relay's.
    bool extraShots = false;
};

constexpr int kSighters = 2;

double sumOf(const RelayRange& range, qint64 assignmentId)
{
    return range
        .sql(QStringLiteral("SELECT COALESCE(SUM(decimalScore), 0) FROM comp_shots WHERE assignmentId = %1 "
                            "AND isSighter = 0 AND (isVoided IS NULL OR isVoided = 0)")
                 .arg(assignmentId))
        .toDouble();
}

int keysOf(const Json& node)
{
    return node.is_object() ? static_cast<int>(node.size()) : 0;
}

// Waits until count() reaches want, for as long as it keeps moving: every resume publishes each
// lane's shots again, one write after another, and a loaded machine takes far longer over that queue
// than a fixed budget allowed. Fails when nothing moves for stallMs.
bool waitWhileAdvancing(const std::function<int()>& count, int want, int stallMs)
{
    int seen = count();
    while (seen != want) {
        if (!waitUntil(
                [&] {
                    const int now = count();
                    return now == want || now != seen;
                },
                stallMs)) {
            return false;
        }
        seen = count();
    }
    return true;
}

// A tablet joins the controller, again after every restart, with the last seq it holds; one that
// came before the controller's lane displays were wired tries again.
bool joinTablet(LaneTabletClient& tablet, quint16 port)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!tablet.isOpen() && !tablet.open(port)) {
            QTest::qWait(50);
            continue;
        }
        const int from = tablet.frameCount();
        tablet.hello();
        if (!waitUntil(
                [&] {
                    for (int i = from; i < tablet.frameCount(); ++i) {
                        const std::string type = tablet.frames()[i].value("type", std::string());
                        if (type == "role_assigned" || type == "error") {
                            return true;
                        }
                    }
                    return !tablet.isOpen();
                },
                3000)) {
            return false;
        }
        for (int i = from; i < tablet.frameCount(); ++i) {
            if (tablet.frames()[i].value("type", std::string()) == "role_assigned") {
                return true;
            }
        }
        tablet.abort();
        QTest::qWait(50);
    }
    return false;
}

// What the tablet shows of its lane's match shots: its last snapshot and the lane shots accepted in
// sequence after it, counted from 0 again at every other controller session.
QList<Json> tabletView(const LaneTabletClient& tablet)
{
    QList<Json> shots;
    qint64 last = 0;
    QString session;
    for (const Json& frame : tablet.frames()) {
        if (!frame.is_object()) {
            continue;
        }
        const std::string type = frame.value("type", std::string());
        if (type == "role_assigned") {
            const QString id = QString::fromStdString(frame.value("session_id", std::string()));
            if ((!session.isEmpty() && id != session) || frame.value("current_seq", qint64(0)) < last) {
                last = 0;
                shots.clear();
            }
            session = id;
            continue;
        }
        if (type == "lane_snapshot") {
            shots.clear();
            for (const Json& shot : frame["shots"]) {
                shots.append(shot);
            }
            last = frame.value("seq", qint64(0));
            continue;
        }
        const auto seq = frame.find("seq");
        if (seq == frame.end() || !seq->is_number_integer() || seq->get<qint64>() != last + 1) {
            continue;
        }
        last = seq->get<qint64>();
        if (type == "lane_shot" && !frame.value("isSighting", false)) {
            shots.append(frame["shot"]);
        }
    }
    return shots;
}

double totalOf(const QList<Json>& shots)
{
    double total = 0.0;
    for (const Json& shot : shots) {
        total += shot.value("decimalScore", 0.0);
    }
    return total;
}

// The lane's score on the TV's last leaderboard; none when the board has no such row.
std::optional<double> boardScore(const TvTestClient& tv, int lane)
{
    const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
    if (boards.isEmpty()) {
        return std::nullopt;
    }
    for (const Json& row : boards.last()["rankings"]) {
        if (row.value("lane", 0) == lane) {
            return row.value("score", 0.0);
        }
    }
    return std::nullopt;
}

// Fails the running test through QVERIFY/QCOMPARE; the caller looks at QTest::currentTestFailed().
inline void runRelayKillSoak(const SoakPlan& plan)
{
    const quint32 seed = plan.seed;
    const int kills = plan.kills;
    const int matchShots = plan.matchShots;
    soakSay(QStringLiteral("soak seed %1, %2 kills, %3 match shots a lane%4%5")
                .arg(seed)
                .arg(kills)
                .arg(matchShots)
                .arg(plan.randomRates ? QStringLiteral(", random rates, lane drops") : QString(),
                    plan.extraShots ? QStringLiteral(", 2-4 shots past the count") : QString()));
    QRandomGenerator random(seed);
    QList<int> pastCount(kRelayLanes, 0);
    if (plan.extraShots) {
        for (int& past : pastCount) {
            past = static_cast<int>(random.bounded(2, 5));
        }
    }

    RelayRange range(matchShots,
        matchShots == 40 ? tarvex::training::MatchMode::match40 : tarvex::training::MatchMode::match60);
    // Slow enough that every kill falls inside the stream.
    range.streamMs = plan.streamMs;
    if (plan.extraShots) {
        range.laneExtraShots = [pastCount](int lane) { return pastCount.value(lane - 1); };
    }
    if (plan.randomRates) {
        // Every target fires at a rate of its own, each gap drawn anew.
        range.laneGapMs = [&random, &plan](int) {
            return static_cast<int>(random.bounded(plan.streamMs / 3, plan.streamMs * 2));
        };
    }
    tarvex::test::FakeRealtimeDatabase rtdb;
    QVERIFY(rtdb.listen());
    const QString volumes = range.home.volumesPath();
    QVERIFY(QDir().mkpath(volumes + QStringLiteral("/PEN/Tarvex")));
    const QStringList services { QStringLiteral("--usb-volumes"), volumes, QStringLiteral("--rtdb"),
        rtdb.baseUrl() };

    QStringList extra = services;
    if (plan.laneDrops) {
        extra << QStringLiteral("--auto-reconnect-ms") << QStringLiteral("300");
    }
    QStringList loadArgs = range.targetArgs;
    loadArgs << QStringLiteral("--relay") << range.relayId << QStringLiteral("--echo-window-ms")
             << QStringLiteral("50") << extra;
    auto host = std::make_unique<ControllerHostProcess>();
    QVERIFY2(host->start(range.db, loadArgs, "live "), host->output().constData());
    QCOMPARE(host->waitForLine("live ").value_or(QByteArray()).split(',').size(), kRelayLanes);
    QVERIFY(host->command("start"));
    QVERIFY(range.fireSighters(kSighters));
    QVERIFY(host->command("match"));

    // A tablet on every lane and a TV that come back by themselves to every restarted controller,
    // before its resume has finished.
    std::vector<std::unique_ptr<LaneTabletClient>> rejoining;
    for (int lane = 1; lane <= kRelayLanes; ++lane) {
        rejoining.push_back(
            std::make_unique<LaneTabletClient>(lane, QStringLiteral("soak-rejoin-%1").arg(lane)));
        rejoining.back()->setForgetsOtherSessions(true);
        QVERIFY(joinTablet(*rejoining.back(), host->wsPort()));
    }
    TvTestClient rejoiningTv(QStringLiteral("soak-tv-rejoin"));
    const auto joinTv = [&](quint16 port) {
        if (!rejoiningTv.open(port)) {
            return false;
        }
        rejoiningTv.hello(0, QStringLiteral("leaderboard"));
        return rejoiningTv.waitForType(QStringLiteral("role_assigned"), 5000, rejoiningTv.frameCount()) >= 0;
    };
    QVERIFY(joinTv(host->wsPort()));

    // Each stretch between two kills may fire a share of the match and no more, so however slow the
    // restarts run, shots are left for the stretch after every kill.
    const auto shareBefore = [&](int kill) {
        if (plan.extraShots && kill > kills) {
            return std::numeric_limits<int>::max();
        }
        return plan.extraShots && kill == kills ? matchShots - 1 : matchShots * kill / (kills + 1);
    };
    range.streamCap = shareBefore(1);
    range.startMatchStream();
    int midResumeKills = 0;
    // Some kills fall inside the resume of the one before: a random moment of its scan, its
    // re-registration or its reconciliation, the targets firing on.
    bool inResume = false;
    for (int kill = 1; kill <= kills; ++kill) {
        if (!inResume) {
            QTest::qWait(random.bounded(300, 1200));
        }
        if (plan.laneDrops && !inResume) {
            // A lane drops and comes back between the kills, its target firing on meanwhile.
            FakeTarget& dropped = *range.targets[random.bounded(kRelayLanes)];
            dropped.refuseConnections();
            dropped.closeClient();
            QTest::qWait(random.bounded(200, 700));
            dropped.refuseConnections(false);
            QTest::qWait(random.bounded(300, 900));
        }
        QVERIFY2(range.stream.isActive(), "the stream ended before the kills");
        host->killHard();
        range.streamCap = shareBefore(kill + 1);
        midResumeKills += inResume ? 1 : 0;
        soakSay(QStringLiteral("kill %1 at %2 stored shots%3")
                    .arg(kill)
                    .arg(range.rowCount(QStringLiteral("1")))
                    .arg(inResume ? QStringLiteral(" (during the resume)") : QString()));
        // Down for a while; the targets fire on. Down at the last kill until every target has fired past
        // its match's count.
        if (plan.extraShots && kill == kills) {
            QVERIFY(waitUntil(
                [&] {
                    return std::all_of(range.targets.cbegin(), range.targets.cend(),
                        [&](const auto& target) { return target->blackBoxMatchCount() > matchShots; });
                },
                60000));
        } else {
            QTest::qWait(random.bounded(200, 800));
        }
        host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, range.resumeArgs() + extra, "ws-port "), host->output().constData());
        for (const auto& rejoin : rejoining) {
            rejoin->abort();
            QVERIFY(joinTablet(*rejoin, host->wsPort()));
        }
        rejoiningTv.abort();
        QVERIFY(joinTv(host->wsPort()));
        inResume = false;
        if (kill < kills && random.bounded(plan.resumeKillOneIn) == 0) {
            QTest::qWait(random.bounded(0, 400));
            inResume = !host->waitForLine("resumed ", 1).has_value();
        }
        if (!inResume) {
            QCOMPARE(host->waitForLine("resumed ").value_or(QByteArray()), QByteArray::number(kRelayLanes));
        }
    }
    soakSay(QStringLiteral("%1 of the kills fell inside a resume").arg(midResumeKills));

    // A tablet on every lane and a TV that join the resumed range and stay to the end.
    std::vector<std::unique_ptr<LaneTabletClient>> staying;
    for (int lane = 1; lane <= kRelayLanes; ++lane) {
        staying.push_back(
            std::make_unique<LaneTabletClient>(lane, QStringLiteral("soak-tablet-%1").arg(lane)));
        QVERIFY(staying.back()->open(host->wsPort()));
        staying.back()->hello(0);
        QVERIFY(staying.back()->waitForType(QStringLiteral("lane_snapshot")) >= 0);
    }
    TvTestClient tv(QStringLiteral("soak-tv"));
    QVERIFY(tv.open(host->wsPort()));
    tv.hello(0, QStringLiteral("leaderboard"));
    QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);

    QVERIFY(waitUntil([&] { return !range.stream.isActive(); }, 60000));
    const auto laneCounts = [&] {
        QStringList counts;
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            counts << QStringLiteral("%1:%2/%3")
                          .arg(lane)
                          .arg(range.rowCount(
                              QStringLiteral("assignmentId = %1").arg(range.assignmentIds[lane - 1])))
                          .arg(range.targets[lane - 1]->blackBoxShots().size());
        }
        const QString numbers
            = range.sql(QStringLiteral("SELECT group_concat(shotNumber) FROM (SELECT shotNumber "
                                       "FROM comp_shots WHERE assignmentId = %1 ORDER BY shotNumber)")
                            .arg(range.assignmentIds[0]));
        QStringList fired;
        for (const auto& shot : range.targets[0]->blackBoxShots()) {
            fired << QString::number(shot.number);
        }
        return counts.join(QLatin1Char(' ')) + QStringLiteral(" | lane 1 stored ") + numbers
            + QStringLiteral(" | fired ") + fired.join(QLatin1Char(','));
    };
    QVERIFY2(
        waitUntil([&] { return range.everyLaneHoldsWhatItsTargetSent(); }, 45000), qPrintable(laneCounts()));
    QVERIFY2(waitUntil([&] { return range.sql(QStringLiteral("SELECT status FROM relays")) == "completed"; },
                 15000),
        qPrintable(range.sql(QStringLiteral("SELECT group_concat(laneNumber || ':' || status || ':' || "
                                            "shotsFired, ' ') FROM player_assignments"))
            + QStringLiteral(" | ") + QString::fromUtf8(host->output().right(6000))));

    const QString folder = volumes + QStringLiteral("/PEN/Tarvex/") + range.competitionId;
    const QString drive = folder + QStringLiteral("/live_shots.db");
    const QString published = QStringLiteral("/competitions/") + range.competitionId;
    const auto driveCount = [&](qint64 id) {
        return tarvex::test::sqliteRead(drive,
            QStringLiteral("SELECT COUNT(DISTINCT shotNumber || '/' || isSighter) || '/' || COUNT(*) FROM "
                           "usb_shots WHERE assignmentId = '%1'")
                .arg(id));
    };
    for (int lane = 1; lane <= kRelayLanes; ++lane) {
        const qint64 id = range.assignmentIds[lane - 1];
        const QString player = QStringLiteral("crash-%1").arg(lane);
        const int blackBox = static_cast<int>(range.targets[lane - 1]->blackBoxShots().size());
        const int stored = range.rowCount(QStringLiteral("assignmentId = %1").arg(id));
        // What counts: every row not kept aside, the match's own shots and the sighters.
        const QString countedRows
            = QStringLiteral("assignmentId = %1 AND (isVoided IS NULL OR isVoided = 0)").arg(id);
        const int counted = range.rowCount(countedRows);
        const int storedMatch = range.rowCount(countedRows + QStringLiteral(" AND isSighter = 0"));
        QCOMPARE(blackBox, kSighters + range.shotsOf(lane));
        QCOMPARE(stored, blackBox);
        QCOMPARE(storedMatch, matchShots);
        QCOMPARE(range.rowCount(countedRows
                     + QStringLiteral(" AND shotNumber BETWEEN %1 AND %2").arg(-kSighters).arg(matchShots)),
            kSighters + matchShots);
        // The shots past the count: each stored once, under its own number, marked with its reason.
        QCOMPARE(range.rowCount(QStringLiteral("assignmentId = %1 AND isVoided = 1 AND voidReason = "
                                               "'beyond the match''s shots' AND shotNumber > %2")
                                    .arg(id)
                                    .arg(matchShots)),
            pastCount[lane - 1]);
        QCOMPARE(range.sql(QStringLiteral("SELECT shotsFired FROM player_assignments WHERE id = %1").arg(id))
                     .toInt(),
            matchShots);
        QVERIFY(
            std::abs(range
                         .sql(QStringLiteral("SELECT totalDecimalScore FROM player_assignments WHERE id = %1")
                                  .arg(id))
                         .toDouble()
                - sumOf(range, id))
            < 0.001);
        QVERIFY(waitUntil([&] { return driveCount(id) == QStringLiteral("%1/%1").arg(counted); }, 10000));
        const auto publishedShots = [&] {
            QStringList keys;
            const Json node = rtdb.valueAt(published + "/shots/" + player + "/r1");
            if (node.is_object()) {
                for (auto it = node.begin(); it != node.end(); ++it) {
                    keys << QString::fromStdString(it.key());
                }
            }
            return QStringLiteral("lane %1: %2 of %3 match shots published: %4")
                .arg(lane)
                .arg(keys.size())
                .arg(storedMatch)
                .arg(keys.join(QLatin1Char(',')));
        };
        QVERIFY2(
            waitWhileAdvancing([&] { return keysOf(rtdb.valueAt(published + "/shots/" + player + "/r1")); },
                storedMatch, 20000),
            qPrintable(publishedShots()));
        QVERIFY(waitWhileAdvancing(
            [&] { return keysOf(rtdb.valueAt(published + QStringLiteral("/lanes/%1/shots").arg(lane))); },
            counted, 20000));
        const Json board = rtdb.valueAt(published + "/leaderboard");
        QVERIFY(board.is_object() && board.size() == 1);
        const Json entry = board.begin().value().value(player.toStdString(), Json());
        QCOMPARE(entry.value("shotsFired", 0), storedMatch);
        QVERIFY(std::abs(entry.value("totalScore", 0.0) - sumOf(range, id)) < 0.001);
        // Shot for shot by number: every Black Box shot stored under its own number, none twice.
        struct Row {
            int number = 0;
            int targetN = 0;
            double x = 0.0;
            double y = 0.0;
        };
        QList<Row> rows;
        for (const QString& text :
            range
                .sql(QStringLiteral("SELECT group_concat(shotNumber || ':' || COALESCE(targetN, 0) || ':' || "
                                    "x || ':' || y, ';') "
                                    "FROM comp_shots "
                                    "WHERE assignmentId = %1")
                         .arg(id))
                .split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = text.split(QLatin1Char(':'));
            rows.append(Row { parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toDouble(),
                parts.value(3).toDouble() });
        }
        // Shot for shot by the target's number and position, each stored under its place in the
        // target's own order (match shots 1, 2, ... and sighters -1, -2, ...).
        int lost = 0;
        int misnumbered = 0;
        const QList<FakeTarget::BlackBoxShot> fired = range.targets[lane - 1]->blackBoxShots();
        const QList<int> places = range.targets[lane - 1]->blackBoxStoredNumbers();
        for (qsizetype i = 0; i < fired.size(); ++i) {
            const FakeTarget::BlackBoxShot& shot = fired[i];
            // Stored y runs upwards, the target's the other way.
            const auto held = std::find_if(rows.cbegin(), rows.cend(), [&](const Row& row) {
                return row.targetN == shot.number && std::abs(row.x - shot.x) < 1e-6
                    && std::abs(row.y + shot.y) < 1e-6;
            });
            lost += held == rows.cend() ? 1 : 0;
            misnumbered += held != rows.cend() && held->number != places[i] ? 1 : 0;
        }
        int doubled = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                if (std::abs(rows[i].x - rows[j].x) < 1e-6 && std::abs(rows[i].y - rows[j].y) < 1e-6) {
                    ++doubled;
                    break;
                }
            }
        }
        QCOMPARE(lost, 0);
        QCOMPARE(doubled, 0);
        QCOMPARE(misnumbered, 0);
        // Every tablet, the one that came back to each restart and the one that joined after the
        // last, and both TVs show the database's lane.
        const double total = sumOf(range, id);
        const auto shows = [&](const LaneTabletClient& tablet) {
            const QList<Json> view = tabletView(tablet);
            return view.size() == storedMatch && std::abs(totalOf(view) - total) < 0.001;
        };
        QVERIFY2(waitUntil([&] { return shows(*staying[lane - 1]); }, 10000),
            qPrintable(
                QStringLiteral("lane %1 tablet %2").arg(lane).arg(tabletView(*staying[lane - 1]).size())));
        QVERIFY2(waitUntil([&] { return shows(*rejoining[lane - 1]); }, 10000),
            qPrintable(QStringLiteral("lane %1 rejoined tablet %2")
                           .arg(lane)
                           .arg(tabletView(*rejoining[lane - 1]).size())));
        const auto onBoard = [&](const TvTestClient& board) {
            const std::optional<double> score = boardScore(board, lane);
            return score && std::abs(*score - total) < 0.001;
        };
        QVERIFY(waitUntil([&] { return onBoard(tv) && onBoard(rejoiningTv); }, 10000));
        soakSay(
            QStringLiteral("lane %1 | fired %2 | stored %3 | lost %4 | doubled %5 | drive %6 | published %7 "
                           "match + %8 lane | tablets %9 + %10 | TVs %11")
                .arg(lane)
                .arg(blackBox)
                .arg(stored)
                .arg(lost)
                .arg(doubled)
                .arg(driveCount(id).section(QLatin1Char('/'), 1))
                .arg(keysOf(rtdb.valueAt(published + "/shots/" + player + "/r1")))
                .arg(keysOf(rtdb.valueAt(published + QStringLiteral("/lanes/%1/shots").arg(lane))))
                .arg(tabletView(*staying[lane - 1]).size())
                .arg(tabletView(*rejoining[lane - 1]).size())
                .arg(QStringLiteral("%1/%2")
                         .arg(*boardScore(tv, lane), 0, 'f', 1)
                         .arg(*boardScore(rejoiningTv, lane), 0, 'f', 1)));
    }

    for (const TvTestClient* board : { &tv, &rejoiningTv }) {
        QCOMPARE(board->framesOfType(QStringLiteral("leaderboard_data")).last()["rankings"].size(),
            std::size_t(kRelayLanes));
    }
    // The drive ends with the relay's end.
    QVERIFY(waitUntil(
        [&] {
            return tarvex::test::sqliteRead(drive, QStringLiteral("SELECT COUNT(*) FROM usb_shots")).toInt()
                == range.rowCount(QStringLiteral("isVoided IS NULL OR isVoided = 0"));
        },
        10000));
    soakSay(QStringLiteral("totals: black box %1, database %2, drive %3")
                .arg(kRelayLanes * kSighters +
                    [&] {
                        int fired = 0;
                        for (int lane = 1; lane <= kRelayLanes; ++lane) {
                            fired += range.shotsOf(lane);
                        }
                        return fired;
                    }())
                .arg(range.rowCount(QStringLiteral("1")))
                .arg(tarvex::test::sqliteRead(drive, QStringLiteral("SELECT COUNT(*) FROM usb_shots"))));
    host->killHard();
}

} // namespace tarvex::test::soak
