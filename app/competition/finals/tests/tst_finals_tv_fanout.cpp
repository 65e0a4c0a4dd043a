/*
 * Checks what a FinalsTvFanout sends out for a finals state: boards for the TVs, positions and
 * tables for the lanes, a table for the controller and a live record for the cloud. Before each
 * test, init brings a three-lane final to its first shots, and the test then hands the engine's
 * state to onStateForTv. The hooks from recordingHooks write into a HallRecord on the test's
 * stack, and the expectations read that record. Where a test needs another hook, it sets it before
 * the hooks are moved into the fan-out.
 */
#include "competition/finals/finals_tv_board.h"
#include "competition/finals/finals_tv_fanout.h"

#include <QTest>

#include <stdexcept>

#include "finals_session_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;

namespace
{

// What the fan-out handed to the hall.
struct HallRecord {
    int boards = 0;
    QStringList positions;
    QList<std::pair<int, Json>> tables;
    QStringList relays;
    // An empty optional is an entry of its own: it marks a call that took the controller's table
    // away, which is not the same as no call.
    QList<std::optional<Json>> controllerTables;
    QStringList cloud;
};

// The lambdas keep a reference to hall, so hall has to be declared before the fan-out that holds
// them. bioOfLane and bioShotOfLane stay unset here.
FinalsFanoutHooks recordingHooks(HallRecord& hall)
{
    FinalsFanoutHooks hooks;
    hooks.broadcastFinalsData = [&hall](const Json&) { ++hall.boards; };
    hooks.broadcastLanePosition
        = [&hall](int lane, int rank, int total, std::optional<double> next, std::optional<double> leader) {
              // Lane 2 ranked second of three, 0.1 behind both the next rank and the leader,
              // becomes "2:2/3 0.1 0.1"; an absent gap prints as "-".
              hall.positions.append(QStringLiteral("%1:%2/%3 %4 %5")
                                        .arg(lane)
                                        .arg(rank)
                                        .arg(total)
                                        .arg(next ? QString::number(*next, 'f', 1) : QStringLiteral("-"),
                                            leader ? QString::number(*leader, 'f', 1) : QStringLiteral("-")));
          };
    hooks.buildLaneFinalsStandings = [&hall](int lane, const Json& table) {
        hall.tables.append(std::make_pair(lane, table));
    };
    hooks.relayToLane = [&hall](int lane, const QString& type, const Json&) {
        hall.relays.append(QStringLiteral("%1 %2").arg(type).arg(lane));
    };
    hooks.setControllerStandings
        = [&hall](std::optional<Json> table) { hall.controllerTables.append(table); };
    hooks.pushLive = [&hall](QString competitionId, QString finalId, Json live, QString status) {
        // at() throws when live carries no stage, and then nothing is appended.
        hall.cloud.append(competitionId + QLatin1Char('/') + finalId + QLatin1Char(' ') + status
            + QLatin1Char(' ') + QString::fromStdString(live.at("stage").get<std::string>()));
    };
    return hooks;
}

} // namespace

class tst_FinalsTvFanout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<finals::test::FinalsFixture> m_fx;
    std::shared_ptr<finals::test::ManualFinalsClock> m_clock;
    finals::test::RangeRecord m_range;
    std::unique_ptr<finals::test::SessionRig> m_rig;

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<finals::test::FinalsFixture>();
        m_clock = std::make_shared<finals::test::ManualFinalsClock>();
        m_range = finals::test::RangeRecord();
        m_fx->final(FinalsStatus::setup, 3);
        m_rig = std::make_unique<finals::test::SessionRig>(*m_fx, m_clock, m_range);
        // Any text from start() fails the test here, before a shot is fired.
        QCOMPARE(m_rig->start(), QString());
        m_rig->service->sendFinalsCommand(FinalsCommand::beginShooting);
        m_rig->fireAll();
    }
    void cleanup()
    {
        // The rig was built from *m_fx, so it goes before the fixture does.
        m_rig.reset();
        m_fx.reset();
    }

    void aRepeatedStateReachesTheTvsAgainAndTheLanesOnce()
    {
        HallRecord hall;
        FinalsTvFanout fanout(*m_rig->service, recordingHooks(hall));
        const FinalsEngineState state = m_rig->service->engine()->state();
        fanout.onStateForTv(state);
        fanout.onStateForTv(state);
        // The second, equal state doubles the boards and the cloud lines, while positions, tables,
        // relays and the controller's table stay at one round. With scores of 10.3, 10.2 and 10.1,
        // lane 1 is 0.1 behind lane 2 and 0.2 behind lane 3; the leader reports gaps of 0.0, not
        // absent ones.
        QCOMPARE(hall.boards, 2);
        // Lane L scored 10 + L/10: lane 3 leads.
        QCOMPARE(hall.positions, (QStringList { "3:1/3 0.0 0.0", "2:2/3 0.1 0.1", "1:3/3 0.1 0.2" }));
        QCOMPARE(hall.tables.size(), 3);
        QCOMPARE(hall.relays.count(QStringLiteral("POSITION_UPDATE 1")), 1);
        QCOMPARE(hall.relays.count(QStringLiteral("FINALS_STANDINGS 1")), 1);
        QCOMPARE(hall.controllerTables.size(), 1);
        QVERIFY(hall.controllerTables[0].has_value());
        QCOMPARE(hall.cloud, (QStringList { "c1/f1 running series1", "c1/f1 running series1" }));
    }

    void theBoardRowsCarryTheLanesHeadband()
    {
        HallRecord hall;
        FinalsFanoutHooks hooks = recordingHooks(hall);
        Json board;
        // Takes the place of the counting hook, so hall.boards stays 0 and the board itself is
        // kept for the row checks.
        hooks.broadcastFinalsData = [&board](const Json& sent) { board = sent; };
        hooks.bioOfLane = [](int lane) -> std::optional<Json> {
            return lane == 2 ? std::optional<Json>(Json { { "focus", 71 }, { "bpm", 65 }, { "ok", true }, { "blinks", 4 } })
                             : std::nullopt;
        };
        hooks.bioShotOfLane = [](int lane) -> std::optional<Json> {
            return lane == 2 ? std::optional<Json>(Json { { "shot", 3 }, { "focusCurve", { 40, 50 } }, { "focusAtShot", 50 } })
                             : std::nullopt;
        };
        FinalsTvFanout fanout(*m_rig->service, std::move(hooks));
        fanout.onStateForTv(m_rig->service->engine()->state());
        int withBio = 0;
        for (const Json& row : board.value("ranking", Json::array())) {
            if (row.contains("bio")) {
                ++withBio;
                QCOMPARE(row.value("lane", 0), 2);
                QCOMPARE(row["bio"]["bpm"].get<int>(), 65);
            }
        }
        // The loop would also pass on an empty ranking; a count of 1 proves that lane 2's row was
        // there and that no other row got a bio.
        QCOMPARE(withBio, 1);
    }

    void aFailureSkipsTheRestOfThatPublish()
    {
        tarvex::test::LogCapture log;
        HallRecord hall;
        FinalsFanoutHooks hooks = recordingHooks(hall);
        // The board goes out before the rest, so a throw here must leave the other records empty.
        // The test calls onStateForTv without a try: the exception has to be caught and logged
        // inside it.
        hooks.broadcastFinalsData = [](const Json&) { throw std::runtime_error("link gone"); };
        FinalsTvFanout fanout(*m_rig->service, std::move(hooks));
        fanout.onStateForTv(m_rig->service->engine()->state());
        QVERIFY(log.contains(QStringLiteral("[FinalsTvFanout] onStateForTv error: link gone\n")));
        QVERIFY(hall.positions.isEmpty());
        QVERIFY(hall.tables.isEmpty());
        QVERIFY(hall.cloud.isEmpty());
    }

    void standingsOffSendsOneEmptyTableAndOnResendsTheCurrent()
    {
        HallRecord hall;
        FinalsTvFanout fanout(*m_rig->service, recordingHooks(hall));
        const FinalsEngineState state = m_rig->service->engine()->state();
        fanout.onStateForTv(state);
        hall.tables.clear();
        hall.controllerTables.clear();
        fanout.setLaneStandingsEnabled(false);
        // Switching off blanks the three lanes at once, without waiting for another state.
        QCOMPARE(hall.tables.size(), 3);
        for (const auto& [lane, table] : hall.tables) {
            QCOMPARE(QString::fromStdString(table.dump()),
                QStringLiteral(R"({"betweenSeries":true,"entries":[]})"));
        }
        QCOMPARE(hall.controllerTables, (QList<std::optional<Json>> { std::nullopt }));
        // New shots change the standings, so a count still at 3 shows that the switch holds the
        // tables back.
        m_rig->fireAll();
        fanout.onStateForTv(m_rig->service->engine()->state());
        QCOMPARE(hall.tables.size(), 3);
        fanout.setLaneStandingsEnabled(true);
        // Three blank tables and three fresh ones make 6. The last must match the engine's state
        // after the second round of shots, not the table sent before the switch.
        QCOMPARE(hall.tables.size(), 6);
        QCOMPARE(QString::fromStdString(hall.tables.last().second.dump()),
            QString::fromStdString(laneFinalsStandings(m_rig->service->engine()->state()).dump()));
    }
};

// The test class has Q_OBJECT and lives in a .cpp, so the .moc include has to follow the class.
TARVEX_TEST_GUILESS_MAIN(tst_FinalsTvFanout)
#include "tst_finals_tv_fanout.moc"
