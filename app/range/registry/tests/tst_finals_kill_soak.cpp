/*
 * Runs a final in a separate host process against fake targets that live in the test process,
 * kills the host and starts it again, and checks that no shot is lost or counted twice. Commands
 * go to the host's console, and its answers are compared with the rows in its database file and
 * with what a freshly joined tablet and TV receive. FinalsSoakRange outlives each host, so the
 * targets, their ports and the shot counter carry over from one start to the next. The final has
 * to be seeded before the first start, and a start has to succeed before the state, the database
 * or the views can be read.
 */
#include "competition/finals/finals_repository.h"
#include "composition/service_registry.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <memory>
#include <set>

#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/soak_settings.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "tests/support/tv_test_client.h"

#include "finals_range_rig.h"

using namespace tarvex;
using tarvex::range::finals_test::kFinalists;
using tarvex::range::finals_test::laneScore;
using tarvex::range::finals_test::radiusFor;
using tarvex::range::finals_test::seedFinal;
using tarvex::test::ControllerHostProcess;
using tarvex::test::soakSay;
using tarvex::test::soakSetting;
using tarvex::test::waitUntil;

namespace
{

// The finalist whose lane display is watched: the winner, who shoots every shot of the final.
constexpr int kSoakDisplayLane = kFinalists;

// The range around the finals host: eight targets that keep their shots, the host started or
// resumed on them, and the range officer's reading of its console.
struct FinalsSoakRange {
    FinalsSoakRange()
    {
        for (int lane = 1; lane <= kFinalists; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            ready = ready && target->listen(0, QStringLiteral("127.0.0.%1").arg(40 + lane));
            target->setIdentity(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')),
                QStringLiteral("AA:BB:CC:00:01:%1").arg(lane, 2, 10, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            target->setBlackBoxMode();
            targetArgs << QStringLiteral("--target")
                       << QStringLiteral("%1:%2:%3").arg(target->host()).arg(target->port()).arg(lane);
            targets[lane] = std::move(target);
        }
    }

    // Replaces the host object, so a restart goes through here just like the first start. The
    // targets stay as they are and the same targetArgs are passed again; what differs is mode (a
    // new final, a resume, or waiting for one) and the console line that tells the host has got
    // there. The database path is taken from the host's own output, and a start without one counts
    // as failed.
    bool start(const QStringList& mode, const QByteArray& until)
    {
        host = std::make_unique<ControllerHostProcess>();
        if (!host->start(QString(), targetArgs + mode, until, 30000)) {
            return false;
        }
        dbPath = QString::fromUtf8(host->waitForLine("db ").value_or(QByteArray()));
        return !dbPath.isEmpty();
    }

    Json state()
    {
        // Each request carries a new number and its answer repeats it: "state 7" is answered by a
        // line that begins "state-7 ". An answer to an earlier request, which may still be in the
        // output, is therefore never taken for the current one.
        const QByteArray key = QByteArray::number(++stateCount);
        if (!host->command("state " + key)) {
            return Json();
        }
        // Parsing with exceptions off turns a missing or broken line into a discarded value
        // instead of throwing in the middle of a poll.
        const QByteArray line = host->waitForLine("state-" + key + " ").value_or(QByteArray());
        return Json::parse(line.toStdString(), nullptr, false);
    }

    // A lane without an entry gives -1, which keeps it apart from a finalist who has not fired yet
    // and has 0.
    static int shotsOf(const Json& state, int lane)
    {
        for (const Json& entry : state.value("entries", Json::array())) {
            if (entry.value("lane", 0) == lane) {
                return entry.value("shots", 0);
            }
        }
        return -1;
    }

    // Places the shot on the circle that gives this lane its fixed score, so the lane's total
    // depends on the number of shots and not on where they land. The counter runs over all lanes
    // and restarts: it turns the angle by 0.37 radians a shot and raises ts by one, so no two
    // shots share a timestamp.
    void fire(int lane)
    {
        ++shotsSent;
        const double r = radiusFor(laneScore(lane));
        const double angle = 0.37 * shotsSent;
        targets.at(lane)->sendShot(
            r * std::cos(angle), r * std::sin(angle), Json { { "ts", 1767261600000 + shotsSent } });
    }

    // The shots a finalist has fired once the open window's are in: a window of a series takes five,
    // a single-shot window one.
    static int windowTarget(const Json& state)
    {
        const std::string stage = state.value("stage", std::string());
        if (stage == "series1") {
            return 5;
        }
        if (stage == "series2") {
            return 10;
        }
        // Outside the two series shotNumber counts the shots already completed: at 10 the open
        // window asks for the 11th, so a finalist with 10 shots still has to fire and one with 11
        // does not.
        return state.value("shotNumber", 0) + 1;
    }

    // The armed lanes whose finalist still has a shot of the window to fire, each once its target
    // fires in the match; unless some may be left out, none while a target is still on its way there.
    static QList<int> lanesToFire(const Json& state, bool someMayWait = false)
    {
        QList<int> lanes;
        for (const Json& armed : state.value("armed", Json::array())) {
            if (!armed.value("match", false)) {
                if (someMayWait) {
                    continue;
                }
                // The empty list makes the caller hold fire for the whole range until the last
                // target is in match firing; a caller that polls simply asks again.
                return {};
            }
            const int lane = armed.value("lane", 0);
            if (shotsOf(state, lane) < windowTarget(state)) {
                lanes.append(lane);
            }
        }
        return lanes;
    }

    // Each of those lanes fires once, and the final takes every shot.
    bool fireArmed(const Json& state)
    {
        // The given state is the baseline: a lane at 5 shots fires once and the wait ends when the
        // host reports exactly 6. A count that jumps by two never matches and ends in the timeout.
        // With no lane to fire, the check holds on the first poll and the call succeeds without a
        // shot.
        const QList<int> lanes = lanesToFire(state);
        QHash<int, int> before;
        for (int lane : lanes) {
            before[lane] = shotsOf(state, lane);
            fire(lane);
        }
        return waitUntil(
            [&] {
                const Json now = this->state();
                return std::all_of(lanes.begin(), lanes.end(),
                    [&](int lane) { return shotsOf(now, lane) == before[lane] + 1; });
            },
            20000);
    }

    // Reads the database file directly and not through the host, so it also works between a kill
    // and the next start.
    QString db(const QString& query) const { return test::sqliteRead(dbPath, query); }

    // COALESCE gives 0 for a finalist without rows, where SUM alone would be NULL. Flagged shots
    // and shoot-off shots are left out, because neither belongs to the total that the views are
    // compared with.
    double storedTotal(int lane) const
    {
        return db(QStringLiteral("SELECT COALESCE(SUM(decimalScore), 0) FROM finals_shots WHERE entryId = "
                                 "'entry-%1' AND flagged = 0 AND isShootOff = 0")
                      .arg(lane))
            .toDouble();
    }

    // Uses the same filter as storedTotal, so count and total describe the same rows.
    int storedShots(int lane) const
    {
        return db(
            QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE entryId = 'entry-%1' AND flagged = 0 "
                           "AND isShootOff = 0")
                .arg(lane))
            .toInt();
    }

    // Set by the constructor alone; the tests check it before the first start.
    bool ready = true;
    std::map<int, std::unique_ptr<test::FakeTarget>> targets;
    // Built once, after the targets have their ports, and reused unchanged for each start.
    QStringList targetArgs;
    std::unique_ptr<ControllerHostProcess> host;
    // Empty until a start has succeeded, and read anew from each host.
    QString dbPath;
    int stateCount = 0;
    int shotsSent = 0;
};

// A lane display of the watched lane and a leaderboard TV that join the running host: they show
// what the database holds. Empty when they do; else what differs.
QString viewsDisagree(FinalsSoakRange& range)
{
    test::LaneTabletClient tablet(kSoakDisplayLane, QStringLiteral("soak-tablet"));
    test::TvTestClient tv(QStringLiteral("soak-tv"));
    if (!tablet.open(range.host->wsPort()) || !tv.open(range.host->wsPort())) {
        return QStringLiteral("the views could not connect");
    }
    tablet.hello(0);
    tv.hello(0, QStringLiteral("leaderboard"));
    // The snapshot is judged as it arrives, with no second try: a display that joins has to be
    // right from its first full picture. The leaderboard further down is polled instead, since a
    // later frame may still bring it up to date.
    if (tablet.waitForType(QStringLiteral("lane_snapshot")) < 0) {
        return QStringLiteral("no lane snapshot");
    }
    const Json snapshot = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
    double tabletTotal = 0.0;
    int tabletShots = 0;
    for (const Json& shot : snapshot["shots"]) {
        tabletTotal += shot.value("decimalScore", 0.0);
        ++tabletShots;
    }
    const double stored = range.storedTotal(kSoakDisplayLane);
    // Adding up doubles leaves tiny differences, which 0.001 lets pass; a score that is off by a
    // tenth is a hundred times larger and fails.
    if (tabletShots != range.storedShots(kSoakDisplayLane) || std::abs(tabletTotal - stored) > 0.001) {
        return QStringLiteral("lane display: %1 shots, %2; database: %3 shots, %4")
            .arg(tabletShots)
            .arg(tabletTotal)
            .arg(range.storedShots(kSoakDisplayLane))
            .arg(stored);
    }
    QString board;
    const bool agrees = waitUntil([&] {
        const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
        if (boards.isEmpty()) {
            board = QStringLiteral("no leaderboard");
            return false;
        }
        const Json rankings = boards.last()["rankings"];
        QStringList rows;
        // The row count has to match as well, because a short or empty ranking would otherwise
        // pass the loop with nothing to contradict it.
        bool same = rankings.size() == static_cast<std::size_t>(kFinalists);
        for (const Json& row : rankings) {
            const int lane = row.value("lane", 0);
            rows << QStringLiteral("L%1 %2/%3 shots %4/%5")
                        .arg(lane)
                        .arg(row.value("score", 0.0))
                        .arg(range.storedTotal(lane))
                        .arg(row.value("shotCount", 0))
                        .arg(range.storedShots(lane));
            same = same && std::abs(row.value("score", 0.0) - range.storedTotal(lane)) < 0.001;
        }
        // Rewritten on each poll, so after a timeout the returned text shows the last comparison,
        // lane by lane, as shown value against stored value.
        board = rows.join(QStringLiteral(", "));
        return same;
    });
    return agrees ? QString() : QStringLiteral("TV leaderboard: ") + board;
}

} // namespace

// A final on eight lanes run by the headless finals host. The host is killed at seeded random moments
// and started again each time, resuming the final the finals list offers; the range officer goes on
// through the stages and the finalists fire throughout, also while the host is down (their targets keep
// those shots, and the resumed final counts them). After every restart, and at the medals, the lane
// display of a finalist's lane and the TV leaderboard show the totals the database holds.
class tst_FinalsKillSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The host killed in the window of series 1 and started again, the final not reopened yet: a lane's
    // display that joins is shown its finalist, the counting shots stored and the match paused, not an
    // empty lane; once the final is reopened, the shot fired while the host was down comes in, once.
    void aLaneDisplayShowsTheStoredFinalUntilItIsReopened()
    {
        test::TestHome home;
        QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
        // The final is written by this process before the host exists; the host is then given its
        // id on the command line.
        const finals::Final final = seedFinal(*tarvex::test::registry().lookup<finals::FinalsRepository>());
        FinalsSoakRange range;
        QVERIFY(range.ready);
        QVERIFY2(range.start({ QStringLiteral("--final"), final.id }, "started "),
            range.host->output().constData());
        QVERIFY(range.host->command("start"));
        QVERIFY(range.host->command("begin"));
        Json state;
        // Three of the five shots of series 1, so the window is still open when the host dies.
        // Each round waits until all eight lanes are in match firing and have a shot left, since
        // fireArmed would otherwise fire nothing and still succeed.
        for (int shot = 0; shot < 3; ++shot) {
            QVERIFY(waitUntil([&] {
                state = range.state();
                return FinalsSoakRange::lanesToFire(state).size() == static_cast<qsizetype>(kFinalists);
            }));
            QVERIFY2(range.fireArmed(state), state.dump().c_str());
        }
        // The checks after the restart expect exactly three stored shots, so the third must have
        // reached the database before the kill.
        QVERIFY(waitUntil([&] { return range.storedShots(kSoakDisplayLane) == 3; }));
        QTest::qWait(200);
        range.host->killHard();
        // Fired with no host running: the shot is known to the target alone and must turn up later
        // as the fourth.
        range.fire(kSoakDisplayLane);

        // In this mode the host comes up and accepts displays but leaves the final closed until it
        // is told to resume, which gives the test time to look at that state.
        QVERIFY2(
            range.start({ QStringLiteral("--wait-resume") }, "waiting"), range.host->output().constData());
        test::LaneTabletClient tablet(kSoakDisplayLane, QStringLiteral("waiting-tablet"));
        QVERIFY(tablet.open(range.host->wsPort()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json first = tablet.framesOfType(QStringLiteral("lane_snapshot")).first();
        QVERIFY2(first["session_config"].is_object(), first.dump().c_str());
        QCOMPARE(QString::fromStdString(first["session_config"]["shooter"].value("name", std::string())),
            QStringLiteral("Finalist %1").arg(kSoakDisplayLane));
        QCOMPARE(QString::fromStdString(first["session_config"]["session"].value("type", std::string())),
            QStringLiteral("finals"));
        QVERIFY2(first.value("phase", Json()) == "MATCH", first.value("phase", Json()).dump().c_str());
        QVERIFY2(first["timer_state"].is_object() && first["timer_state"].value("isPaused", false),
            first["timer_state"].dump().c_str());
        // Three and not four: the snapshot comes from the stored rows, and the shot fired during
        // the outage is not among them until the final is reopened.
        QCOMPARE(static_cast<int>(first["shots"].size()), 3);
        double shown = 0.0;
        for (const Json& shot : first["shots"]) {
            shown += shot.value("decimalScore", 0.0);
        }
        // Compared in whole tenths, so that a sum such as 31.200000000000003 counts as 312.
        QCOMPARE(qRound(shown * 10), qRound(range.storedTotal(kSoakDisplayLane) * 10));

        QVERIFY(range.host->command("resume"));
        QCOMPARE(range.host->waitForLine("resumed ").value_or(QByteArray()), final.id.toUtf8());
        QVERIFY(waitUntil([&] { return range.storedShots(kSoakDisplayLane) == 4; }, 15000));
        QVERIFY2(waitUntil([&] { return tablet.shownShots().size() == 4; }, 15000),
            QByteArray::number(tablet.shownShots().size()).constData());
        // The fourth shot is already there; the extra wait gives a second copy of it the time to
        // arrive before the count is taken again.
        QTest::qWait(300);
        QCOMPARE(static_cast<int>(tablet.shownShots().size()), 4);
        QVERIFY(!tablet.everShowedAShotTwice());
        const Json last = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        QVERIFY2(last["session_config"] == first["session_config"], last["session_config"].dump().c_str());
        const QString differs = viewsDisagree(range);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Both slots use the one test registry, so this one clears it, and takes DatabaseHelper
        // out by name, before the next slot runs the service locator on a home of its own.
        range.host->killHard();
        tarvex::test::registry().reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    void theFinalResumesAfterEveryKillAndEveryViewShowsTheStoredTotals()
    {
        // Printed at the start so that a failed run can be repeated with the same kill steps and
        // waits. The mask keeps the default within 31 bits and so never negative.
        const auto seed = static_cast<quint32>(
            soakSetting("TARVEX_SOAK_SEED", QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
        const int kills = static_cast<int>(soakSetting("TARVEX_SOAK_KILLS", 5));
        soakSay(QStringLiteral("finals soak seed %1, %2 kills").arg(seed).arg(kills));
        QRandomGenerator random(seed);

        test::TestHome home;
        QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
        const finals::Final final = seedFinal(*tarvex::test::registry().lookup<finals::FinalsRepository>());

        FinalsSoakRange range;
        QVERIFY(range.ready);
        QVERIFY2(range.start({ QStringLiteral("--final"), final.id }, "started "),
            range.host->output().constData());
        QCOMPARE(range.host->waitForLine("started ").value_or(QByteArray()), QByteArray::number(kFinalists));

        // The officer steps at which the host dies, within the 64 steps even the shortest final takes (it
        // takes some 100).
        std::set<int> killSteps;
        // The upper bound is exclusive, so the steps lie between 3 and 59, which leaves room for
        // up to 57 kills. The set drops a number drawn twice and the loop draws again, so each
        // kill gets a step of its own.
        while (static_cast<int>(killSteps.size()) < kills) {
            killSteps.insert(static_cast<int>(random.bounded(3, 60)));
        }
        int step = 0;
        int killed = 0;
        int downShots = 0;
        Json state;
        // The limit turns a final that no longer moves into a failed check on its stage below
        // instead of an endless loop.
        for (int guard = 0; guard < 400; ++guard) {
            state = range.state();
            QVERIFY2(state.value("loaded", false), range.host->output().right(2000).constData());
            const std::string stage = state.value("stage", std::string());
            if (stage == "complete") {
                break;
            }
            // One officer step a turn, chosen from the state just read and in this order: shots of
            // an open window come before its confirmation, and both come before any move to
            // another stage. While a target is still on its way to match firing, fireArmed passes
            // without a shot and the turn counts as a step all the same.
            if (!state["armed"].empty()) {
                QVERIFY2(range.fireArmed(state), state.dump().c_str());
            } else if (state.value("awaitingConfirm", false)) {
                QVERIFY(range.host->command("confirm"));
            } else if (stage == "setup") {
                QVERIFY(range.host->command("start"));
            } else if (stage == "presentation") {
                QVERIFY(range.host->command("begin"));
            } else if (state["pendingEliminationAfter"].is_number()
                && state["pendingEliminationAfter"] == state["shotNumber"]) {
                QVERIFY(range.host->command("eliminate"));
            } else {
                QVERIFY(range.host->command("next"));
            }
            ++step;
            if (!killSteps.contains(step)) {
                continue;
            }
            // A random pause of up to 299 ms lets the kill fall at different points of the work
            // that the last command set off.
            QTest::qWait(random.bounded(0, 300));
            // Read last before the kill, as it decides which lanes may fire during the outage and
            // which count each of them must have afterwards.
            const Json beforeKill = range.state();
            range.host->killHard();
            ++killed;
            soakSay(QStringLiteral("kill %1 at step %2, stage %3, %4 stored shots")
                        .arg(killed)
                        .arg(step)
                        .arg(QString::fromStdString(stage))
                        .arg(range.db(QStringLiteral("SELECT COUNT(*) FROM finals_shots"))));
            QTest::qWait(random.bounded(100, 250));
            // The finalists of an open window fire on while the controller is down; their targets keep the
            // shots.
            QHash<int, int> firedWhileDown;
            // Lanes whose target had not reached match firing are left out and the others still
            // fire, one shot each. A lane at 7 before the kill must show 8 after the resume.
            for (int lane : FinalsSoakRange::lanesToFire(beforeKill, true)) {
                firedWhileDown[lane] = FinalsSoakRange::shotsOf(beforeKill, lane);
                range.fire(lane);
            }
            QTest::qWait(random.bounded(0, 250));
            QVERIFY2(
                range.start({ QStringLiteral("--resume") }, "resumed "), range.host->output().constData());
            QCOMPARE(range.host->waitForLine("resumed ").value_or(QByteArray()), final.id.toUtf8());
            QString counted;
            QVERIFY2(waitUntil(
                         [&] {
                             const Json now = range.state();
                             counted = QString::fromStdString(now.value("entries", Json()).dump());
                             // With no window open at the kill the table is empty and the first
                             // poll succeeds.
                             for (auto it = firedWhileDown.cbegin(); it != firedWhileDown.cend(); ++it) {
                                 if (FinalsSoakRange::shotsOf(now, it.key()) != it.value() + 1) {
                                     return false;
                                 }
                             }
                             return true;
                         },
                         15000),
                qPrintable(QStringLiteral("shots fired while down on %1 lanes not counted: ")
                               .arg(firedWhileDown.size())
                    + counted));
            downShots += static_cast<int>(firedWhileDown.size());
            const QString differs = viewsDisagree(range);
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        }
        QCOMPARE(state.value("stage", std::string()), std::string("complete"));
        // Each chosen step must have been reached; a final that ended early would leave kills
        // undone and prove less than it claims.
        QCOMPARE(killed, kills);
        QCOMPARE(range.db(QStringLiteral("SELECT status FROM finals WHERE id = '%1'").arg(final.id)),
            QStringLiteral("complete"));

        // Every counting shot is stored once, and the engine's totals are the stored ones.
        QStringList counts;
        for (int lane = 1; lane <= kFinalists; ++lane) {
            const int stored = range.storedShots(lane);
            // As many different shot numbers as rows means that no number was stored twice, which
            // is how a shot replayed by its target would show.
            QCOMPARE(range
                         .db(QStringLiteral("SELECT COUNT(DISTINCT shotNo) FROM finals_shots WHERE entryId = "
                                            "'entry-%1' AND flagged = 0 AND isShootOff = 0")
                                 .arg(lane))
                         .toInt(),
                stored);
            QCOMPARE(stored, FinalsSoakRange::shotsOf(state, lane));
            for (const Json& entry : state["entries"]) {
                if (entry.value("lane", 0) == lane) {
                    QVERIFY(std::abs(entry.value("cumulative", 0.0) - range.storedTotal(lane)) < 0.001);
                }
            }
            // The target's Black Box holds every shot it fired: each one is stored once, counted or flagged.
            QCOMPARE(static_cast<int>(range.targets.at(lane)->blackBoxShots().size()),
                stored
                    + range
                          .db(QStringLiteral(
                              "SELECT COUNT(*) FROM finals_shots WHERE entryId = 'entry-%1' AND "
                              "(flagged = 1 OR isShootOff = 1)")
                                  .arg(lane))
                          .toInt());
            counts << QStringLiteral("%1:%2").arg(lane).arg(stored);
        }
        // The winner shoots the whole final: 24 shots.
        QCOMPARE(range.storedShots(kSoakDisplayLane), 24);
        const QString differs = viewsDisagree(range);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Each arg fills the lowest marker left, so the shots fired while down, %6, come last in
        // the chain although they stand in the middle of the text.
        soakSay(QStringLiteral("finals soak: %1 kills, %2 officer steps, %3 shots fired (%6 while down), "
                               "stored per lane %4, flagged %5")
                    .arg(killed)
                    .arg(step)
                    .arg(range.shotsSent)
                    .arg(counts.join(QLatin1Char(' ')))
                    .arg(range.db(QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE flagged = 1")))
                    .arg(downShots));
        range.host->killHard();
        tarvex::test::registry().reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }
};

TARVEX_TEST_MAIN(tst_FinalsKillSoak)
#include "tst_finals_kill_soak.moc"
