#include "connection_storm.h"
#include "display_link_fixture.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/stored_lane_preview.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_display_sessions.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ws_server.h"
#include "resetting_peer.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/tv_test_client.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/support/json_keys.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

namespace
{

QList<qint64> seqsOf(const QList<Json>& frames)
{
    QList<qint64> seqs;
    for (const Json& frame : frames) {
        seqs.append(frame.value("seq", qint64(-1)));
    }
    return seqs;
}

QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> seqs;
    for (qint64 i = from; i <= to; ++i) {
        seqs.append(i);
    }
    return seqs;
}

// What one connection of a tablet saw, for the failure message of a test that drops links: the seq
// it resumed from and each frame (a lane_shot as its seq, a snapshot with its seq and shot count),
// so a missing or doubled shot is told together with what the tablet got around it.
QString linkTrace(qint64 resumedFrom, const QList<Json>& frames)
{
    QStringList parts { QStringLiteral("[from %1]").arg(resumedFrom) };
    for (const Json& frame : frames) {
        if (!frame.is_object()) {
            parts << QStringLiteral("(not an object)");
            continue;
        }
        const QString type = QString::fromStdString(frame.value("type", std::string()));
        const auto seq = frame.find("seq");
        const QString number = seq != frame.end() ? QString::fromStdString(seq->dump()) : QString();
        if (type == QLatin1String("lane_shot")) {
            parts << number;
        } else if (type == QLatin1String("lane_snapshot")) {
            const auto shots = frame.find("shots");
            parts << QStringLiteral("snapshot(seq %1, %2 shots)")
                         .arg(number)
                         .arg(shots != frame.end() && shots->is_array() ? int(shots->size()) : -1);
        } else if (type == QLatin1String("role_assigned")) {
            parts << QStringLiteral("role_assigned(current %1)").arg(frame.value("current_seq", qint64(-1)));
        } else if (!number.isEmpty()) {
            parts << QStringLiteral("%1(%2)").arg(type, number);
        } else {
            parts << type;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// A shot as a tablet shows it: when it was fired and where it lies.
QString shownShot(const Json& shot)
{
    return QStringLiteral("%1@%2,%3")
        .arg(shot.value("timestamp", qint64(-1)))
        .arg(shot.value("x", 0.0), 0, 'f', 2)
        .arg(shot.value("y", 0.0), 0, 'f', 2);
}

QStringList shownShots(const Json& list)
{
    QStringList shown;
    if (list.is_array()) {
        for (const Json& shot : list) {
            shown << shownShot(shot);
        }
    }
    return shown;
}

QStringList shownShots(const ShotList& list)
{
    QStringList shown;
    for (const tarvex::training::Shot& shot : list) {
        shown << shownShot(shot.toMap());
    }
    return shown;
}

struct TabletView {
    QStringList shots;
    QStringList sighters;
};

// What a lane tablet shows after the frames it got, applied as the tablet's own frame handling does:
// the last snapshot's lists, then each later frame in seq order; a shot is appended, a void removes
// the shot at its index of its list, an override replaces the match shot at its index (an index out
// of range does nothing).
TabletView tabletView(const QList<Json>& frames)
{
    TabletView view;
    qsizetype start = -1;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames[i].value("type", std::string()) == "lane_snapshot") {
            start = i;
        }
    }
    if (start < 0) {
        return view;
    }
    view.shots = shownShots(frames[start]["shots"]);
    view.sighters = shownShots(frames[start]["sighting_shots"]);
    qint64 last = frames[start].value("seq", qint64(0));
    for (qsizetype i = start + 1; i < frames.size(); ++i) {
        const Json& frame = frames[i];
        if (frame.value("seq", qint64(-1)) != last + 1) {
            continue;
        }
        last = frame["seq"].get<qint64>();
        const std::string type = frame.value("type", std::string());
        const qint64 index = frame.value("shot_index", qint64(-1));
        if (type == "lane_shot") {
            (frame.value("isSighting", false) ? view.sighters : view.shots) << shownShot(frame["shot"]);
        } else if (type == "lane_shot_void") {
            QStringList& list = frame.value("sighting", false) ? view.sighters : view.shots;
            if (index >= 0 && index < list.size()) {
                list.removeAt(index);
            }
        } else if (type == "lane_shot_override" && index >= 0 && index < view.shots.size()) {
            view.shots[index] = shownShot(frame["new_shot"]);
        }
    }
    return view;
}

std::unique_ptr<LaneTabletClient> connectTablet(
    DisplayLinkFixture& f, int lane, const QString& id, qint64 from)
{
    auto tablet = std::make_unique<LaneTabletClient>(lane, id);
    if (!tablet->open(f.port())) {
        return nullptr;
    }
    tablet->hello(from);
    return tablet;
}

// The lane's target registered, its session started in the phase and its first shots committed;
// `committed` counts the shot commits from then on.
bool startLaneWithCommittedShots(
    DisplayLinkFixture& f, QObject* context, int lane, bool sighting, int committedFirst, int& committed)
{
    tarvex::test::FakeTarget& target = f.addTarget(lane, 101);
    if (!f.registerTarget(target, lane)) {
        return false;
    }
    f.lanes.configureLane(lane, DisplayLinkFixture::shooterFor(lane),
        tarvex::training::EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
    f.lanes.startLaneSession(
        lane, sighting ? tarvex::training::MatchPhase::sighting : tarvex::training::MatchPhase::match);
    QObject::connect(&f.controller->shotIntake(), &ControllerShotIntake::shotCommitted, context,
        [&committed](int, const tarvex::training::Shot&, bool) { ++committed; });
    f.sendShots(lane, 0, committedFirst);
    return waitUntil([&] { return committed == committedFirst; });
}

// The shot commit writes the lane's journal rows in its own transaction: refusing them holds the
// shots in the lane's state with their commit pending, until released.
void holdShotCommits(DisplayLinkFixture& f)
{
    f.session.db->execute(QStringLiteral("CREATE TRIGGER refuse_journal BEFORE INSERT ON lane_journal BEGIN "
                                         "SELECT RAISE(ABORT, 'disk trouble'); END"));
}

void releaseShotCommits(DisplayLinkFixture& f)
{
    f.session.db->execute(QStringLiteral("DROP TRIGGER refuse_journal"));
}

} // namespace

class tst_DisplayLinkTablets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stranger on the range network may claim a lane (the link has no pairing) and send anything a
    // tablet or a TV sends, and more: no stored shot, score or result changes.
    void nothingAStrangerSendsChangesAShotOrAScore()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        const std::unique_ptr<LaneTabletClient> tablet = connectTablet(f, 1, QStringLiteral("tab-1"), 0);
        QVERIFY(tablet && tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        f.sendShots(1, 0, 5);
        QVERIFY(waitUntil([&] { return tablet->countOfType(QStringLiteral("lane_shot")) == 5; }));
        QVERIFY(f.lanes.lanePointer(1) != nullptr);
        const auto stateOf = [&] {
            const LaneState* lane = f.lanes.lanePointer(1);
            QStringList shots;
            for (const auto& shot : lane->matchShots) {
                shots << QString::fromStdString(shot.toMap().dump());
            }
            return QStringLiteral("%1|%2|%3|%4")
                .arg(lane->totalScoreInt)
                .arg(lane->totalScore)
                .arg(lane->matchShotCount)
                .arg(shots.join(QLatin1Char(',')));
        };
        const QString before = stateOf();

        const std::unique_ptr<LaneTabletClient> stranger = connectTablet(f, 1, QStringLiteral("intruder"), 0);
        QVERIFY(stranger && stranger->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json forged { { "lane", 1 },
            { "shot", { { "x", 0 }, { "y", 0 }, { "score", 10.9 }, { "shotIndex", 1 } } }, { "score", 10.9 },
            { "totalScore", 654.0 }, { "seq", 1 }, { "from_seq", 0 }, { "rendered_at_ms", 1 } };
        for (const char* type : { "lane_biometrics", "lane_biometric_window", "lane_biometric_pairing",
                 "lane_biometric_stream", "resume_request", "sync_ack", "sync_request_self", "test_ack",
                 "lane_shot", "shot", "shot_update", "void_shot", "replace_shot", "score", "lane_command",
                 "session_end", "stop", "finals_decision", "finals_shot", "result", "hello" }) {
            Json message = forged;
            message["type"] = type;
            stranger->sendJson(message);
        }
        // The same from a TV, and from a socket that never said hello.
        tarvex::test::TvTestClient tv(QStringLiteral("tv-x"), QStringLiteral("Intruder TV"));
        QVERIFY(tv.open(f.port()));
        tv.hello();
        tarvex::test::WsTestClient silent;
        QVERIFY(silent.open(f.port()));
        for (const char* type : { "request_role", "rename", "request_number", "lane_shot", "shot",
                 "void_shot", "score", "finals_decision", "result" }) {
            Json message = forged;
            message["type"] = type;
            tv.sendJson(message);
            silent.sendJson(message);
        }
        stranger->ping();
        tv.ping();
        QVERIFY(stranger->waitForType(QStringLiteral("pong")) >= 0);
        QVERIFY(tv.waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(stateOf(), before);
        // The real tablet still follows the lane.
        f.sendShots(1, 5, 6);
        QVERIFY(waitUntil([&] { return tablet->countOfType(QStringLiteral("lane_shot")) == 6; }));
        QCOMPARE(f.lanes.lanePointer(1)->matchShots.size(), std::size_t(6));
    }

    // A device on the range network holds hundreds of connections that never finish a request head;
    // a real tablet arriving during it still gets its lane.
    void aTabletGetsItsSnapshotDuringAHalfOpenFlood()
    {
        WsServerSettings settings = displayLinkSettings();
        settings.requestHeadDeadlineMs = 500;
        DisplayLinkFixture f(fastControllerTiming(), settings);
        QVERIFY(f.startLanes(1));
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        const auto open = [&] {
            return std::count_if(flood.begin(), flood.end(),
                [](const auto& socket) { return socket->state() != QAbstractSocket::UnconnectedState; });
        };
        // In steps the listen queue takes whole, so that every one of them is held by the server (a
        // connection the queue turns away would only come back seconds later, when its SYN is resent).
        for (int step = 0; step < 10; ++step) {
            for (int i = 0; i < 40; ++i) {
                auto socket = std::make_unique<QTcpSocket>();
                socket->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
                socket->connectToHost(QHostAddress::LocalHost, f.port());
                if (i % 2 == 1) {
                    QTcpSocket* raw = socket.get();
                    QObject::connect(raw, &QTcpSocket::connected, raw,
                        [raw] { raw->write("GET / HTTP/1.1\r\nHost: x\r\n"); });
                }
                flood.push_back(std::move(socket));
            }
            QVERIFY(waitUntil([&] {
                return std::none_of(flood.begin(), flood.end(), [](const auto& socket) {
                    return socket->state() == QAbstractSocket::ConnectingState
                        || socket->state() == QAbstractSocket::HostLookupState;
                });
            }));
        }
        QVERIFY(f.link->server().headWaitCount() > 0);
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<LaneTabletClient> tablet = connectTablet(f, 1, QStringLiteral("tab-1"), 0);
        QVERIFY(tablet);
        QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot"), 2000) >= 0);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QVERIFY(f.link->server().headWaitCount() <= f.link->server().admissionLimits().perAddress);
        // Past the head deadline the server holds none of them; the tablet stays.
        QVERIFY2(waitUntil([&] { return open() == 0; }, 5000), qPrintable(QString::number(open())));
        QCOMPARE(f.link->server().headWaitCount(), 0);
        QCOMPARE(f.link->registry()->count(), 1);
        QVERIFY(tablet->isOpen());
    }

    void twelveLanesTwoTabletsEachFollowEveryShot()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(12));
        std::vector<std::unique_ptr<LaneTabletClient>> tablets;
        for (int lane = 1; lane <= 12; ++lane) {
            for (int k = 0; k < 2; ++k) {
                tablets.push_back(connectTablet(f, lane, QStringLiteral("tab-%1-%2").arg(lane).arg(k), 0));
                QVERIFY(tablets.back());
            }
        }
        for (const auto& tablet : tablets) {
            QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        }
        QCOMPARE(f.link->registry()->count(), 24);
        for (int lane = 1; lane <= 12; ++lane) {
            f.sendShots(lane, 0, 20);
        }
        QVERIFY(waitUntil(
            [&] {
                for (const auto& tablet : tablets) {
                    if (tablet->countOfType(QStringLiteral("lane_shot")) < 20) {
                        return false;
                    }
                }
                return true;
            },
            20000));
        for (const auto& tablet : tablets) {
            const Json& first = tablet->frames().at(0);
            QCOMPARE(first["type"].get<std::string>(), std::string("role_assigned"));
            QCOMPARE(
                tarvex::test::jsonKeys(first), QStringList({ "type", "lane", "session_id", "current_seq" }));
            QCOMPARE(first["session_id"].get<std::string>(), f.controller->controllerId().toStdString());
            const Json& snapshot = tablet->frames().at(1);
            QCOMPARE(snapshot["type"].get<std::string>(), std::string("lane_snapshot"));
            QCOMPARE(tarvex::test::jsonKeys(snapshot),
                QStringList(
                    { "type", "lane", "seq", "session_id", "session_config", "shots", "sighting_shots",
                        "phase", "timer_state", "active_review", "finals_standings", "biometrics" }));
            QCOMPARE(snapshot["phase"].get<std::string>(), std::string("MATCH"));
            QCOMPARE(snapshot["session_config"]["session"]["totalShots"].get<int>(), 999);
            const QList<Json> shots = tablet->framesOfType(QStringLiteral("lane_shot"));
            QCOMPARE(shots.size(), 20);
            const qint64 base = snapshot["seq"].get<qint64>();
            QCOMPARE(seqsOf(shots), range(base + 1, base + 20));
            QCOMPARE(tablet->acceptedShots().size(), 20);
            QCOMPARE(shots.first()["lane"].get<int>(), tablet->lane());
            QCOMPARE(tarvex::test::jsonKeys(shots.first()),
                QStringList({ "type", "lane", "shot", "isSighting", "seq" }));
        }
    }

    // A tablet counts the lane's shots against the session's own total: a final has 24.
    void snapshotSessionCountsTheSessionsShots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("totalShots");
        QTest::newRow("40-shot match") << int(SessionType::match40) << 40;
        QTest::newRow("60-shot match") << int(SessionType::match60) << 60;
        QTest::newRow("final") << int(SessionType::finals) << 999;
    }
    void snapshotSessionCountsTheSessionsShots()
    {
        QFETCH(int, type);
        QFETCH(int, totalShots);
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1, 100, SessionType(type)));
        auto tablet = connectTablet(f, 1, QStringLiteral("t"), 0);
        QVERIFY(tablet && tablet->waitForType(QStringLiteral("lane_snapshot")) == 1);
        const Json snapshot = tablet->framesOfType(QStringLiteral("lane_snapshot")).first();
        QCOMPARE(snapshot["session_config"]["session"]["totalShots"].get<int>(), totalShots);
    }

    // A tablet that joins while the lane's shots wait for a commit that fails and is retried: once
    // the commit goes through, what it shows (the snapshot's shots, then each shot frame it accepts)
    // is every shot of the lane exactly once, in the order they were fired.
    void aSnapshotDuringAPendingCommitShowsEachShotOnce_data()
    {
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("committedFirst");
        QTest::newRow("match, all pending") << false << 0;
        QTest::newRow("match, two committed before") << false << 2;
        QTest::newRow("sighters, two committed before") << true << 2;
    }
    void aSnapshotDuringAPendingCommitShowsEachShotOnce()
    {
        QFETCH(bool, sighting);
        QFETCH(int, committedFirst);
        constexpr int kPending = 3;
        constexpr int kLane = 1;
        tarvex::test::LogCapture log;
        ControllerTiming timing = fastControllerTiming();
        timing.intake.commitRetryMs = 50;
        DisplayLinkFixture f(timing);
        int committed = 0;
        QVERIFY(startLaneWithCommittedShots(f, this, kLane, sighting, committedFirst, committed));
        holdShotCommits(f);
        f.sendShots(kLane, committedFirst, committedFirst + kPending);
        QVERIFY(
            waitUntil([&] { return log.contains(QStringLiteral("Shot commit failed, kept for retry")); }));
        const LaneState* state = f.lanes.lanePointer(kLane);
        QVERIFY(state != nullptr);
        QCOMPARE(int(sighting ? state->sightingShots.size() : state->matchShots.size()),
            committedFirst + kPending);
        QCOMPARE(committed, committedFirst);
        auto tablet = connectTablet(f, kLane, QStringLiteral("late"), 0);
        QVERIFY(tablet && tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        releaseShotCommits(f);
        QVERIFY(waitUntil([&] { return committed == committedFirst + kPending; }));
        // Every released frame goes out before the commit's signal returns; a round trip through
        // the tablet's own socket makes sure it has read them.
        tablet->ping();
        QVERIFY(tablet->waitForType(QStringLiteral("pong")) >= 0);
        const Json snapshot = tablet->framesOfType(QStringLiteral("lane_snapshot")).first();
        QList<qint64> shown;
        for (const Json& shot : snapshot[sighting ? "sighting_shots" : "shots"]) {
            shown.append(shot.value("timestamp", qint64(-1)));
        }
        QCOMPARE(snapshot[sighting ? "shots" : "sighting_shots"].size(), std::size_t(0));
        for (const Json& frame : tablet->acceptedShots()) {
            QCOMPARE(frame.value("isSighting", !sighting), sighting);
            shown.append(frame["shot"].value("timestamp", qint64(-1)));
        }
        QList<qint64> fired;
        for (int i = 0; i < committedFirst + kPending; ++i) {
            fired.append(DisplayLinkFixture::shotFor(kLane, i)["ts"].get<qint64>());
        }
        QVERIFY2(shown == fired,
            qPrintable(QStringLiteral("%1 shown of %2 fired: ").arg(shown.size()).arg(fired.size())
                + linkTrace(0, tablet->frames())));
    }

    // A tablet that joins while a shot's commit is pending, after voids or overrides were made behind
    // it (of a committed shot, or of a held one): its snapshot shows the lane as of the snapshot's seq
    // (the shots fired before the pending one, none of the later changes), and once the commit goes
    // through and the held frames follow, the tablet shows what the lane holds.
    void aSnapshotDuringAPendingCommitShowsTheLaneAsOfItsSeq_data()
    {
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("committedFirst");
        QTest::addColumn<int>("pending");
        // Made while the commit is pending, in order: "void N", "override N" (a match shot's index
        // at that moment) or "void last".
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("void of a committed shot") << false << 3 << 2 << QStringList { "void 1" };
        QTest::newRow("override of a committed shot") << false << 3 << 2 << QStringList { "override 1" };
        QTest::newRow("void of a pending shot") << false << 2 << 3 << QStringList { "void 3" };
        QTest::newRow("void of the last sighter, a pending one")
            << true << 2 << 2 << QStringList { "void last" };
        QTest::newRow("override of a pending shot, then void of a committed one")
            << false << 3 << 2 << QStringList { "override 3", "void 0" };
        QTest::newRow("void of a committed shot, then override of the shot after it")
            << false << 3 << 1 << QStringList { "void 0", "override 0" };
    }
    void aSnapshotDuringAPendingCommitShowsTheLaneAsOfItsSeq()
    {
        QFETCH(bool, sighting);
        QFETCH(int, committedFirst);
        QFETCH(int, pending);
        QFETCH(QStringList, changes);
        constexpr int kLane = 1;
        tarvex::test::LogCapture log;
        ControllerTiming timing = fastControllerTiming();
        timing.intake.commitRetryMs = 50;
        DisplayLinkFixture f(timing);
        int committed = 0;
        QVERIFY(startLaneWithCommittedShots(f, this, kLane, sighting, committedFirst, committed));
        const LaneState* state = f.lanes.lanePointer(kLane);
        QVERIFY(state != nullptr);
        const QStringList asOfSeq = shownShots(sighting ? state->sightingShots : state->matchShots);
        QCOMPARE(asOfSeq.size(), committedFirst);
        holdShotCommits(f);
        f.sendShots(kLane, committedFirst, committedFirst + pending);
        QVERIFY(
            waitUntil([&] { return log.contains(QStringLiteral("Shot commit failed, kept for retry")); }));
        state = f.lanes.lanePointer(kLane);
        QCOMPARE(
            int(sighting ? state->sightingShots.size() : state->matchShots.size()), committedFirst + pending);
        for (const QString& change : changes) {
            const QStringList words = change.split(QLatin1Char(' '));
            QCOMPARE(words.size(), 2);
            if (words[0] == QLatin1String("void") && words[1] == QLatin1String("last")) {
                QVERIFY(f.lanes.voidLastShot(kLane, sighting).has_value());
            } else if (words[0] == QLatin1String("void")) {
                QVERIFY(f.lanes.voidMatchShot(kLane, words[1].toInt()).has_value());
            } else {
                const int index = words[1].toInt();
                tarvex::training::Shot corrected
                    = f.lanes.lanePointer(kLane)->matchShots.at(std::size_t(index));
                corrected.x += 0.5;
                corrected.y -= 0.25;
                QVERIFY(f.lanes.overrideShot(kLane, index, corrected));
            }
        }
        QCOMPARE(committed, committedFirst);
        const qint64 releasedBefore = f.link->journal()->releasedSeq(kLane);
        QVERIFY(releasedBefore < f.link->journal()->currentSeq(kLane));
        auto tablet = connectTablet(f, kLane, QStringLiteral("late"), 0);
        QVERIFY(tablet && tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json snapshot = tablet->framesOfType(QStringLiteral("lane_snapshot")).first();
        QCOMPARE(snapshot["seq"].get<qint64>(), releasedBefore);
        QCOMPARE(shownShots(snapshot[sighting ? "sighting_shots" : "shots"]), asOfSeq);
        QCOMPARE(snapshot[sighting ? "shots" : "sighting_shots"].size(), std::size_t(0));

        releaseShotCommits(f);
        QVERIFY(waitUntil([&] { return committed == committedFirst + pending; }));
        QCOMPARE(f.link->journal()->releasedSeq(kLane), f.link->journal()->currentSeq(kLane));
        // Every released frame goes out before the commit's signal returns; a round trip through
        // the tablet's own socket makes sure it has read them.
        tablet->ping();
        QVERIFY(tablet->waitForType(QStringLiteral("pong")) >= 0);
        const TabletView view = tabletView(tablet->frames());
        state = f.lanes.lanePointer(kLane);
        QVERIFY2(
            view.shots == shownShots(state->matchShots) && view.sighters == shownShots(state->sightingShots),
            qPrintable(QStringLiteral("the tablet shows %1 | %2, the lane holds %3 | %4; ")
                           .arg(view.shots.join(QLatin1Char(' ')), view.sighters.join(QLatin1Char(' ')),
                               shownShots(state->matchShots).join(QLatin1Char(' ')),
                               shownShots(state->sightingShots).join(QLatin1Char(' ')))
                + linkTrace(0, tablet->frames())));
    }

    void resumeRulesOnHelloAndRequest()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        f.sendShots(1, 0, 11);
        QVERIFY(waitUntil([&] { return f.link->journal()->releasedSeq(1) == 12; }, 10000));
        // Seq 1 is the match phase, 2 to 12 the shots.
        auto from7 = connectTablet(f, 1, QStringLiteral("a"), 7);
        QVERIFY(from7);
        QVERIFY(waitUntil([&] { return from7->countOfType(QStringLiteral("lane_shot")) == 5; }));
        tarvex::test::spinFor(50);
        QCOMPARE(from7->frames().first()["current_seq"].get<qint64>(), qint64(12));
        QCOMPARE(seqsOf(from7->framesOfType(QStringLiteral("lane_shot"))), range(8, 12));
        QCOMPARE(from7->countOfType(QStringLiteral("lane_snapshot")), 0);

        auto from20 = connectTablet(f, 1, QStringLiteral("b"), 20);
        QVERIFY(from20 && from20->waitForType(QStringLiteral("lane_snapshot")) == 1);
        QCOMPARE(
            from20->framesOfType(QStringLiteral("lane_snapshot")).first()["shots"].size(), std::size_t(11));

        // Sequences no journal can hold (past the signed 64-bit range, or below zero) get the snapshot.
        for (const Json& outOfRange : { Json(quint64(9223372036854775813ULL)), Json(-3) }) {
            tarvex::test::WsTestClient odd;
            QVERIFY(odd.open(f.port()));
            odd.sendJson(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", 1 },
                { "tablet_id", "odd" }, { "resume_from_seq", outOfRange } });
            QVERIFY2(odd.waitForType(QStringLiteral("lane_snapshot")) == 1, outOfRange.dump().c_str());
            tarvex::test::spinFor(50);
            QCOMPARE(odd.countOfType(QStringLiteral("lane_shot")), 0);
        }

        // Resume requests for the same seq: two replays, then a snapshot; then counting starts again.
        from7->clearFrames();
        for (int i = 0; i < 4; ++i) {
            from7->resume(10);
            tarvex::test::spinFor(50);
        }
        // Two replays of the two shots after seq 10, the snapshot, one replay again.
        QVERIFY(waitUntil([&] { return from7->frameCount() >= 2 + 2 + 1 + 2; }));
        QCOMPARE(from7->countOfType(QStringLiteral("lane_snapshot")), 1);
        QCOMPARE(from7->countOfType(QStringLiteral("lane_shot")), 6);
        QCOMPARE(from7->frames().at(4)["type"].get<std::string>(), std::string("lane_snapshot"));
        // A resume above the current seq is an empty replay.
        from7->clearFrames();
        from7->resume(40);
        from7->ping();
        QVERIFY(from7->waitForType(QStringLiteral("pong")) == 0);
    }

    void aWaitingLaneShowsItsStoredStateUntilItEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("its lane states resent by the resume") << QStringLiteral("resume");
        QTest::newRow("its relay ended without a resume") << QStringLiteral("declined");
        QTest::newRow("another final loaded") << QStringLiteral("other final");
        QTest::newRow("a new session") << QStringLiteral("new session");
    }

    // The stored lane of an interrupted relay or final is what a tablet of the lane is shown, whole,
    // whatever the controller's lane goes through meanwhile; once the wait ends the tablet is shown the
    // controller's lane and follows it.
    void aWaitingLaneShowsItsStoredStateUntilItEnds()
    {
        QFETCH(QString, end);
        DisplayLinkFixture f;
        auto stored = std::make_shared<StoredLanePreview>();
        stored->setSource(QStringLiteral("relay-7"));
        stored->lanes().addOrUpdateLane(2);
        stored->lanes().configureLane(2, DisplayLinkFixture::shooterFor(2),
            tarvex::training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        QList<tarvex::training::Shot> shots;
        for (int i = 0; i < 3; ++i) {
            tarvex::training::Shot shot;
            shot.x = 0.5 * i;
            shot.y = -0.25 * i;
            shot.score = 10;
            shot.decimalScore = 10.1 + i * 0.1;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
            shot.index = i;
            shots.append(shot);
        }
        stored->waitOnLane(2, tarvex::training::MatchPhase::match, qint64(95) * 1000000, shots, {});
        const auto early = connectTablet(f, 2, QStringLiteral("early"), 0);
        QVERIFY(early && early->waitForType(QStringLiteral("lane_snapshot")) == 1);
        f.link->showStoredLanes(stored, { 2 });
        // A tablet already there is sent the stored lane at once, a new one on its hello.
        QVERIFY(waitUntil([&] { return early->countOfType(QStringLiteral("lane_snapshot")) == 2; }));
        const auto tablet = connectTablet(f, 2, QStringLiteral("waiting"), 0);
        QVERIFY(tablet && tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        for (const LaneTabletClient* shown : { early.get(), tablet.get() }) {
            const Json snapshot = shown->framesOfType(QStringLiteral("lane_snapshot")).last();
            QCOMPARE(snapshot["shots"].size(), std::size_t(3));
            QCOMPARE(QString::fromStdString(snapshot["session_config"]["shooter"]["name"].get<std::string>()),
                QStringLiteral("Shooter 2"));
            QVERIFY(snapshot["phase"] == "MATCH");
            QVERIFY(snapshot["timer_state"]["isPaused"] == true);
            QCOMPARE(snapshot["timer_state"]["elapsed"].get<qint64>(), qint64(95));
        }
        QCOMPARE(f.link->storedLanesOf(QStringLiteral("relay-7")), QList<int> { 2 });

        // The controller's own lane being put back reaches the tablet neither live nor replayed.
        f.lanes.addOrUpdateLane(2);
        f.lanes.configureLane(2, DisplayLinkFixture::shooterFor(2), tarvex::training::EventType::airRifle10m,
            SessionType::match60, RuleSet::issf, true);
        f.lanes.startLaneSession(2, tarvex::training::MatchPhase::match);
        f.controller->shotIntake().restoreStoredShots(2, { { shots.first(), false } });
        QVERIFY(waitUntil([&] { return f.link->journal()->releasedSeq(2) >= 2; }));
        tarvex::test::spinFor(50);
        const int framesBefore = tablet->frameCount();
        QCOMPARE(tablet->countOfType(QStringLiteral("lane_shot")), 0);
        tablet->resume(0);
        QVERIFY(waitUntil([&] { return tablet->frameCount() > framesBefore; }));
        tarvex::test::spinFor(50);
        QCOMPARE(tablet->countOfType(QStringLiteral("lane_shot")), 0);
        QCOMPARE(
            tablet->framesOfType(QStringLiteral("lane_snapshot")).last()["shots"].size(), std::size_t(3));

        std::unique_ptr<LaneTabletClient> following = nullptr;
        if (end == QLatin1String("resume")) {
            f.link->resendLaneStates({ 2 });
        } else if (end == QLatin1String("declined")) {
            f.link->endStoredLanesOf(QStringLiteral("relay-7"));
        } else if (end == QLatin1String("other final")) {
            f.link->endStoredLanesOf(QStringLiteral("final-1"));
            f.link->endStoredLanesBut(QStringLiteral("relay-7"));
            tarvex::test::spinFor(50);
            QCOMPARE(f.link->storedLanesOf(QStringLiteral("relay-7")), QList<int> { 2 });
            f.link->endStoredLanesBut(QStringLiteral("final-1"));
        } else {
            QCoro::waitFor(f.link->resetForNewSession(QStringLiteral("ctrl_next")));
        }
        QVERIFY(f.link->storedLanesOf(QStringLiteral("relay-7")).isEmpty());
        LaneTabletClient* watched = tablet.get();
        if (end == QLatin1String("new session")) {
            // Every tablet was closed: the next one to join sees the controller's lane.
            following = connectTablet(f, 2, QStringLiteral("next"), 0);
            QVERIFY(following);
            watched = following.get();
        }
        QVERIFY(waitUntil([&] {
            const QList<Json> snapshots = watched->framesOfType(QStringLiteral("lane_snapshot"));
            return !snapshots.isEmpty() && snapshots.last()["shots"].size() == 1;
        }));
        f.controller->shotIntake().restoreStoredShots(2, { { shots.at(1), false } });
        QVERIFY(waitUntil([&] { return watched->shownShots().size() == 2; }));
        QVERIFY(!watched->everShowedAShotTwice());
    }

    void helloLaneLimitsCapacityAndReplacement()
    {
        DisplayLinkFixture f;
        for (const auto& [lane, expected] : { std::pair(0, 0), std::pair(501, 501) }) {
            auto tablet = connectTablet(f, lane, QStringLiteral("x"), 0);
            QVERIFY(tablet);
            QVERIFY(tablet->waitForType(QStringLiteral("error")) == 0);
            QCOMPARE(tablet->frames().first()["code"].get<std::string>(), std::string("unknown_lane"));
            QCOMPARE(tablet->frames().first()["lane"].get<int>(), expected);
            QVERIFY(tablet->waitClosed());
        }
        tarvex::test::WsTestClient noLane;
        QVERIFY(noLane.open(f.port()));
        noLane.sendJson(Json { { "type", "hello" }, { "role", "laneDisplay" } });
        QVERIFY(noLane.waitForType(QStringLiteral("error")) == 0);
        QCOMPARE(noLane.frames().first()["lane"].get<int>(), -1);

        std::vector<std::unique_ptr<LaneTabletClient>> tablets;
        for (int i = 0; i < 150; ++i) {
            tablets.push_back(connectTablet(f, 1 + i % 20, QStringLiteral("t%1").arg(i), 0));
            QVERIFY(tablets.back());
        }
        QVERIFY(waitUntil([&] { return f.link->registry()->count() == 150; }, 10000));
        auto extra = connectTablet(f, 5, QStringLiteral("t-extra"), 0);
        QVERIFY(extra && extra->waitForType(QStringLiteral("error")) == 0);
        QCOMPARE(extra->frames().first()["code"].get<std::string>(), std::string("capacity_full"));
        QVERIFY(extra->waitClosed());
        // A known tablet_id is taken in and its old socket closed.
        auto again = connectTablet(f, 3, QStringLiteral("t7"), 0);
        QVERIFY(again && again->waitForType(QStringLiteral("role_assigned")) == 0);
        QVERIFY(tablets[7]->waitClosed());
        tarvex::test::spinFor(100);
        QCOMPARE(f.link->registry()->count(), 150);
        QCOMPARE(f.link->registry()->find(QStringLiteral("t7"))->lane, 3);
    }

    // A tablet's id is all it says of itself: a hello under a registered tablet's id from another
    // address is refused and the tablet keeps its place; once it has been silent past the sweep's
    // time, or from its own address, the newer one takes the place as before.
    void aTabletsIdFromAnotherAddressDoesNotEndIt()
    {
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        auto real = connectTablet(f, 2, QStringLiteral("tab-real"), 0);
        QVERIFY(real && real->waitForType(QStringLiteral("role_assigned")) == 0);
        // A device of another address saying the tablet's hello, on a plain socket of that address.
        const auto helloFrom = [&](QTcpSocket& socket, QByteArray& received) {
            socket.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
            socket.connectToHost(QHostAddress::LocalHost, f.port());
            if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
                return false;
            }
            socket.write(upgradeHead());
            if (!waitUntil([&] {
                    received += socket.readAll();
                    return received.contains("\r\n\r\n");
                })) {
                return false;
            }
            socket.write(textFrame(QByteArray::fromStdString(Json { { "type", "hello" },
                { "role", "laneDisplay" }, { "lane", 4 }, { "tablet_id", "tab-real" },
                { "resume_from_seq", 0 } }.dump())));
            return true;
        };
        QTcpSocket impostor;
        QByteArray refused;
        QVERIFY(helloFrom(impostor, refused));
        QVERIFY(waitUntil([&] {
            refused += impostor.readAll();
            return impostor.state() == QAbstractSocket::UnconnectedState;
        }));
        QVERIFY(!refused.contains("role_assigned"));
        QVERIFY(log.contains(QStringLiteral(
            "[WS Server] Lane Display tab-real refused: registered from 127.0.0.1, not 127.0.0.2")));
        real->ping();
        QVERIFY(real->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(f.link->registry()->find(QStringLiteral("tab-real"))->lane, 2);

        f.link->registry()->find(QStringLiteral("tab-real"))->lastSeenMs
            = f.link->server().nowMs() - LaneDisplaySessions::kLaneDisplaySilentMs - 1;
        QTcpSocket moved;
        QByteArray received;
        QVERIFY(helloFrom(moved, received));
        QVERIFY(waitUntil([&] {
            received += moved.readAll();
            return received.contains("role_assigned");
        }));
        QVERIFY(real->waitClosed());
        QCOMPARE(f.link->registry()->find(QStringLiteral("tab-real"))->lane, 4);
    }

    void wrongTypedHelloIsClosedAndLogged()
    {
        tarvex::test::LogCapture log;
        DisplayLinkFixture f;
        tarvex::test::WsTestClient tablet;
        QVERIFY(tablet.open(f.port()));
        tablet.sendJson(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", "3" } });
        QVERIFY(tablet.waitClosed());
        QVERIFY(log.contains(QStringLiteral("[WS Server] laneDisplay hello error:")));
        QCOMPARE(tablet.frameCount(), 0);
        QCOMPARE(f.link->server().pendingSocketCount(), 0);
    }

    // A tablet whose link drops while the controller answers its hello (flaky Wi-Fi) leaves
    // nothing behind: the registry and the server's table forget it, the lane's other tablet goes
    // on, and the link's shutdown has no dead socket to close.
    void aTabletDroppingDuringItsHelloLeavesNothingBehind()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        auto stays = connectTablet(f, 1, QStringLiteral("stays"), 0);
        QVERIFY(stays && stays->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QSignalSpy joined(f.link->registry(), &LaneDisplayRegistry::laneDisplayJoined);
        ResettingPeer dropper;
        QVERIFY(dropper.open(f.port()));
        QVERIFY(dropper.send(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", 1 },
            { "tablet_id", "dropper" }, { "resume_from_seq", 0 } }));
        QVERIFY(dropper.reset());
        // The hello is taken in, and its first answer meets the reset.
        QVERIFY(tarvex::test::waitForSignals(joined));
        QVERIFY(waitUntil([&] { return f.link->server().pendingSocketCount() == 0; }));
        tarvex::test::spinFor(50);
        QVERIFY(f.link->registry()->find(QStringLiteral("dropper")) == nullptr);
        QCOMPARE(f.link->registry()->count(), 1);
        QCOMPARE(f.link->server().laneSocketCount(), 1);
        f.sendShots(1, 0, 1);
        QVERIFY(waitUntil([&] { return stays->countOfType(QStringLiteral("lane_shot")) == 1; }));
    }

    void syncAckDecidesTheLaneStatus()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        auto a = connectTablet(f, 1, QStringLiteral("a"), 0);
        auto b = connectTablet(f, 1, QStringLiteral("b"), 0);
        QVERIFY(a->waitForType(QStringLiteral("lane_snapshot")) >= 0
            && b->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        LaneSyncChecker& checker = *f.link->syncChecker();
        QCOMPARE(checker.laneSyncStatus(1), LaneSyncStatus::pending);
        QCOMPARE(checker.laneSyncStatus(2), LaneSyncStatus::none);
        b->sendJson(Json { { "type", "sync_ack" }, { "lane", 1 }, { "seq", "1" } });
        checker.checkLane(1);
        QVERIFY(waitUntil(
            [&] { return f.link->registry()->find(QStringLiteral("a"))->lastAckedSeq.has_value(); }));
        tarvex::test::spinFor(100);
        QCOMPARE(checker.laneSyncStatus(1), LaneSyncStatus::synced);
        f.sendShots(1, 0, 1);
        QVERIFY(waitUntil([&] { return a->countOfType(QStringLiteral("lane_shot")) == 1; }));
        QCOMPARE(checker.laneSyncStatus(1), LaneSyncStatus::behind);
        QVERIFY(checker.isArmed());
    }

    // Every tablet answers a sync check at once: the dashboard, the panels and the finals screen that
    // listen to the registry redraw once for the burst, not once a tablet.
    void aBurstOfAcknowledgementsTellsTheListenersOnce()
    {
        LaneDisplayRegistry registry;
        QSignalSpy told(&registry, &LaneDisplayRegistry::changed);
        for (int tablet = 0; tablet < LaneDisplayRegistry::kCapacity; ++tablet) {
            registry.noteAcknowledged();
        }
        QCOMPARE(told.count(), 0);
        QVERIFY(told.wait(5000));
        tarvex::test::spinFor(3 * LaneDisplayRegistry::kAcknowledgedMs.count());
        QCOMPARE(told.count(), 1);
        registry.noteAcknowledged();
        QVERIFY(told.wait(5000));
        QCOMPARE(told.count(), 2);
    }

    void badTabletFramesLeaveTheValidOnesHandled()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        auto noisy = connectTablet(f, 1, QStringLiteral("noisy"), 0);
        auto calm = connectTablet(f, 2, QStringLiteral("calm"), 0);
        QVERIFY(noisy->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QVERIFY(calm->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QRandomGenerator random(6);
        QByteArray noise(10000, Qt::Uninitialized);
        for (char& byte : noise) {
            byte = static_cast<char>(random.bounded(256));
        }
        noisy->sendJson(Json { { "type", "sync_ack" }, { "lane", 1 }, { "seq", 1 } });
        noisy->sendText(QString::fromLatin1(noise));
        noisy->sendText(QStringLiteral("{\"type\":\"resume_req"));
        noisy->sendText(QStringLiteral("[\"resume_request\"]"));
        noisy->sendBinary(noise);
        noisy->sendJson(Json { { "type", "test_ack" }, { "rendered_at_ms", "soon" } });
        noisy->sendJson(Json { { "type", "lane_biometrics" }, { "focus", "high" } });
        noisy->ping();
        QVERIFY(noisy->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(f.link->registry()->find(QStringLiteral("noisy"))->lastAckedSeq.value_or(-1), qint64(1));
        // An oversized message closes that tablet only, with 1009.
        noisy->sendText(QString(1024 * 1024 + 16, QLatin1Char('x')));
        QVERIFY(noisy->waitClosed(10000));
        QCOMPARE(int(noisy->closeCode()), int(QWebSocketProtocol::CloseCodeTooMuchData));
        QVERIFY(waitUntil([&] { return f.link->registry()->find(QStringLiteral("noisy")) == nullptr; }));
        f.sendShots(2, 0, 1);
        QVERIFY(waitUntil([&] { return calm->countOfType(QStringLiteral("lane_shot")) == 1; }));
        calm->ping();
        QVERIFY(calm->waitForType(QStringLiteral("pong")) >= 0);
    }

    // A registered tablet's frame holding one object of many distinct keys is dropped before it is
    // built: built, it held the UI thread for many seconds, and every lane with it.
    void aFrameOfTooManyMembersIsDroppedAtOnce()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        auto wide = connectTablet(f, 1, QStringLiteral("wide"), 0);
        auto calm = connectTablet(f, 2, QStringLiteral("calm"), 0);
        QVERIFY(wide->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QVERIFY(calm->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        wide->sendJson(Json { { "type", "sync_ack" }, { "lane", 1 }, { "seq", 1 } });
        QString ack = QStringLiteral(R"({"type":"sync_ack","lane":1,"seq":2)");
        for (int i = 0; i < 80000; ++i) {
            ack += QStringLiteral(",\"k%1\":0").arg(i);
        }
        wide->sendText(ack + QLatin1Char('}'));
        f.sendShots(2, 0, 1);
        QVERIFY(waitUntil([&] { return calm->countOfType(QStringLiteral("lane_shot")) == 1; }));
        wide->ping();
        QVERIFY(wide->waitForType(QStringLiteral("pong")) >= 0);
        QCOMPARE(f.link->registry()->find(QStringLiteral("wide"))->lastAckedSeq.value_or(-1), qint64(1));
    }

    void hundredLinkDropsLoseAndRepeatNothing()
    {
        DisplayLinkFixture f;
        constexpr int kLanes = 8;
        constexpr int kShots = 60;
        QVERIFY(f.startLanes(kLanes, 100, SessionType::match60));
        std::vector<std::unique_ptr<LaneTabletClient>> tablets;
        for (int lane = 1; lane <= kLanes; ++lane) {
            tablets.push_back(connectTablet(f, lane, QStringLiteral("drop-%1").arg(lane), 0));
            QVERIFY(tablets.back() && tablets.back()->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        }
        // Raw lane_shot seqs over every connection of each tablet.
        std::vector<QList<qint64>> received(kLanes + 1);
        std::vector<qint64> lastSeq(kLanes + 1, 0);
        // Each ended connection's trace, and the seq the current one resumed from.
        std::vector<QStringList> traces(kLanes + 1);
        std::vector<qint64> resumedFrom(kLanes + 1, 0);
        for (int lane = 1; lane <= kLanes; ++lane) {
            lastSeq[lane] = tablets[lane - 1]->lastSeq();
        }
        QRandomGenerator random(28);
        int drops = 0;
        int sent = 0;
        while (sent < kShots || drops < 100) {
            if (sent < kShots) {
                for (int lane = 1; lane <= kLanes; ++lane) {
                    f.sendShots(lane, sent, sent + 1);
                }
                ++sent;
            }
            tarvex::test::spinFor(static_cast<int>(random.bounded(2, 15)));
            for (int d = 0; d < 2 && drops < 100; ++d) {
                const int lane = static_cast<int>(random.bounded(1, kLanes + 1));
                LaneTabletClient& old = *tablets[lane - 1];
                received[lane] += old.shotSeqs();
                lastSeq[lane] = old.lastSeq();
                traces[lane] << linkTrace(resumedFrom[lane], old.frames());
                resumedFrom[lane] = lastSeq[lane];
                old.abort();
                ++drops;
                auto fresh = std::make_unique<LaneTabletClient>(lane, old.tabletId());
                fresh->setLastSeq(lastSeq[lane]);
                QVERIFY(fresh->open(f.port()));
                fresh->hello();
                tablets[lane - 1] = std::move(fresh);
            }
        }
        // On a failure below: the lane's state and what each connection of its tablet got, so that a
        // missing or doubled shot is told with what came around it (all lanes when none is named). On
        // the error output: the product's debug lines use up the test's quota of warnings, and QVERIFY2
        // cuts its message at 1 KiB.
        int checkedLane = 0;
        const auto traceOf = [&](int lane) {
            QStringList connections = traces[lane];
            connections << linkTrace(resumedFrom[lane], tablets[lane - 1]->frames());
            return QStringLiteral("lane %1: the lane holds %2 match shots, its target delivered %3; journal "
                                  "current %4, released %5; the tablet holds %6\n%7")
                .arg(lane)
                .arg(f.lanes.getLane(lane)->matchShotCount)
                .arg(f.target(lane).deliveredShotReports().size())
                .arg(f.link->journal()->currentSeq(lane))
                .arg(f.link->journal()->releasedSeq(lane))
                .arg(tablets[lane - 1]->lastSeq())
                .arg(connections.join(QLatin1Char('\n')));
        };
        const auto tellOnFailure = qScopeGuard([&] {
            if (QTest::currentTestFailed()) {
                for (int lane = 1; lane <= kLanes; ++lane) {
                    if (checkedLane == 0 || checkedLane == lane) {
                        std::fprintf(stderr, "%s\n", qPrintable(traceOf(lane)));
                    }
                }
            }
        });
        // Caught up once every lane holds all its shots and each tablet the journal's last seq. The lanes'
        // count comes first: the targets' last shots may still wait in the controller's sockets for
        // their read round, which a loop spun by hand runs only on its timer; a starved machine can end
        // the last spin before that fires, and the journal and the tablets then end one shot early.
        // The deadline only guards against a hang.
        QVERIFY(waitUntil(
            [&] {
                for (int lane = 1; lane <= kLanes; ++lane) {
                    if (f.lanes.lanePointer(lane)->matchShotCount < kShots
                        || tablets[lane - 1]->lastSeq() < f.link->journal()->currentSeq(lane)
                        || f.link->journal()->releasedSeq(lane) < f.link->journal()->currentSeq(lane)) {
                        return false;
                    }
                }
                return true;
            },
            20000));
        for (int lane = 1; lane <= kLanes; ++lane) {
            checkedLane = lane;
            QList<qint64> seqs = received[lane] + tablets[lane - 1]->shotSeqs();
            std::sort(seqs.begin(), seqs.end());
            QVERIFY2(std::adjacent_find(seqs.begin(), seqs.end()) == seqs.end(), "a seq arrived twice");
            // Every lane_shot the journal numbered reached the tablets.
            QList<qint64> journalled;
            for (const LaneJournalEntry& entry : f.link->journal()->replayFrom(lane, 0)) {
                if (entry.msgType == QLatin1String("lane_shot")) {
                    journalled.append(entry.seq);
                }
            }
            QCOMPARE(seqs, journalled);
            QCOMPARE(seqs.size(), kShots);
            QCOMPARE(f.target(lane).deliveredShotReports().size(), kShots);
            QCOMPARE(f.lanes.getLane(lane)->matchShotCount, qint64(kShots));
        }
    }
};

TARVEX_TEST_MAIN(tst_DisplayLinkTablets)
#include "tst_display_link_tablets.moc"
