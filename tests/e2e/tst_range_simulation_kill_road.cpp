#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/tv_test_client.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDirIterator>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <list>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::FakeTarget;

namespace
{

QString killDriver()
{
    return QStringLiteral("tarvex-sim-kill-") + QUuid::createUuid().toString(QUuid::Id128);
}

QString logTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 10))) {
        tail.append(line.left(160));
    }
    return tail.join(QLatin1Char('\n'));
}

QString databaseOf(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

QString readValue(const QString& home, const QString& sql)
{
    try {
        SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement row(db, sql.toStdString());
        return row.executeStep() && !row.getColumn(0).isNull()
            ? QString::fromStdString(row.getColumn(0).getString())
            : QString();
    } catch (const std::exception&) {
        return {};
    }
}

// Granting targets "LANE 1" to "LANE <n>" (three unless told) on loopback addresses of their own, each on a port of
// its own; the application knows them as saved devices, so its scan asks them directly.
struct KillTargets {
    int count;
    std::list<FakeTarget> targets;

    explicit KillTargets(int lanes = 3)
        : count(lanes)
    {
        for (int lane = 1; lane <= count; ++lane) {
            FakeTarget& target = targets.emplace_back();
            Json echo = FakeTarget::defaultEchoReply();
            echo["NAME"] = QStringLiteral("LANE %1").arg(lane).toStdString();
            target.setEchoReply(echo);
            target.setLockMode(FakeTarget::LockMode::grant);
            target.listen(0, QStringLiteral("127.0.0.%1").arg(lane + 1));
        }
    }

    FakeTarget& lane(int number) { return *std::next(targets.begin(), number - 1); }

    void save(const QString& home)
    {
        SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READWRITE);
        int lane = 1;
        for (FakeTarget& target : targets) {
            SQLite::Statement insert(db,
                "INSERT INTO saved_devices (id, name, ip_address, port, created_at) VALUES (?, ?, ?, ?, "
                "'2026-12-19T08:00:00')");
            insert.bind(1, QStringLiteral("dev-%1").arg(lane).toStdString());
            insert.bind(2, QStringLiteral("LANE %1").arg(lane).toStdString());
            insert.bind(3, QStringLiteral("127.0.0.%1").arg(lane + 1).toStdString());
            insert.bind(4, target.port());
            insert.exec();
            ++lane;
        }
        for (int player = 1; player <= count; ++player) {
            SQLite::Statement insert(db,
                "INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES (?, ?, "
                "'2026-12-19T08:00:00', '2026-12-19T08:00:00', '1234')");
            insert.bind(1, QStringLiteral("shooter-%1").arg(player).toStdString());
            insert.bind(2, QStringLiteral("Shooter %1").arg(QChar(u'A' + player - 1)).toStdString());
            insert.exec();
        }
    }
};

bool setUpController(AppProcess& app)
{
    return app.connectDriver() && app.waitShown(QStringLiteral("doorChooserDoor1"))
        && app.click(QStringLiteral("doorChooserDoor1")) && app.waitShown(QStringLiteral("roleCard0"))
        && app.click(QStringLiteral("roleCard0")) && app.waitShown(QStringLiteral("rangeTypeCard_range10m"))
        && app.click(QStringLiteral("rangeTypeCard_range10m"))
        && app.click(QStringLiteral("rangeTypeContinue"))
        && app.waitShown(QStringLiteral("controllerPinSetupDialog"))
        && app.type(QStringLiteral("controllerPinField"), QStringLiteral("5093"))
        && app.type(QStringLiteral("controllerPinConfirm"), QStringLiteral("5093"))
        && app.click(QStringLiteral("controllerPinSet")) && app.waitShown(QStringLiteral("rangeUseChooser"));
}

// Range-use choice → TX ACADEMY → championship → women → rifle → the "arw_yog_q" lineup.
bool openWomenRifleLineup(AppProcess& app)
{
    return app.click(QStringLiteral("rangeUseCard2")) && app.waitShown(QStringLiteral("simCardChampionship"))
        && app.click(QStringLiteral("simCardChampionship")) && app.waitShown(QStringLiteral("simChoice_Women"))
        && app.click(QStringLiteral("simChoice_Women")) && app.waitShown(QStringLiteral("simChoice_Rifle"))
        && app.click(QStringLiteral("simChoice_Rifle")) && app.waitShown(QStringLiteral("simCompetitionRow_arw_yog_q"))
        && app.click(QStringLiteral("simCompetitionRow_arw_yog_q"));
}

bool seat(AppProcess& app, int lane, const QString& player)
{
    return app.click(QStringLiteral("lineupPlayer_%1").arg(lane))
        && app.waitShown(QStringLiteral("pickPlayer_") + player)
        && app.click(QStringLiteral("pickPlayer_") + player)
        && tarvex::test::waitUntil(
            [&] { return !app.shown(QStringLiteral("lineupPlayerPickSheet")); }, 10000);
}

// The display link on a port the system picks, so that no other controller of the machine holds it.
QProcessEnvironment freeDisplayPort()
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TARVEX_DISPLAY_PORT"), QStringLiteral("0"));
    return extra;
}

// The display server's port, as the application logs it when it starts (the latest start).
quint16 wsPortOf(AppProcess& app)
{
    static const QRegularExpression started(QStringLiteral("WebSocket started on port (\\d+)"));
    quint16 port = 0;
    for (const QString& line : app.logLines()) {
        const QRegularExpressionMatch match = started.match(line);
        if (match.hasMatch()) {
            port = static_cast<quint16>(match.captured(1).toUInt());
        }
    }
    return port;
}

// A lane tablet on lane 1 and a TV showing the leaderboard, on the application's display link.
struct RunWatchers {
    tarvex::test::LaneTabletClient tablet { 1, QStringLiteral("resume-tablet-1") };
    tarvex::test::TvTestClient tv { QStringLiteral("resume-tv") };

    bool open(AppProcess& app)
    {
        const quint16 port = wsPortOf(app);
        if (port == 0 || !tablet.open(port) || !tv.open(port)) {
            return false;
        }
        tablet.hello();
        tv.hello(1, QStringLiteral("leaderboard"));
        return true;
    }
};

// The match shots of the lane in the latest lane snapshot a tablet received; -1 before any.
qsizetype laneSnapshotShots(const QList<Json>& frames, int lane)
{
    qsizetype shots = -1;
    for (const Json& frame : frames) {
        if (frame.value("type", std::string()) == "lane_snapshot" && frame.value("lane", 0) == lane
            && frame.contains("shots") && frame["shots"].is_array()) {
            shots = static_cast<qsizetype>(frame["shots"].size());
        }
    }
    return shots;
}

// The shot count of the lane in the latest leaderboard a TV received; -1 before any names it.
qint64 leaderboardShots(const QList<Json>& frames, int lane)
{
    qint64 shots = -1;
    for (const Json& frame : frames) {
        if (frame.value("type", std::string()) != "leaderboard_data" || !frame.contains("rankings")
            || !frame["rankings"].is_array()) {
            continue;
        }
        for (const Json& row : frame["rankings"]) {
            if (row.is_object() && row.value("lane", 0) == lane) {
                shots = row.value("shotCount", qint64(-1));
            }
        }
    }
    return shots;
}

QString shotsOf(const QString& home, const QString& player)
{
    return readValue(home,
        QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE series.sessionId = "
                       "(SELECT id FROM sessions WHERE playerId = '%1')")
            .arg(player));
}

} // namespace

class tst_RangeSimulationKillRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The range controller killed in the middle of a championship simulation leaves its rows, their
    // shots and a running snapshot, comes back as it always does, and lists the run for resume; the
    // resumed run goes on in the same rows.
    void aRunKilledAfterASnapshotKeepsItsRowsAndTheNextStartIsNormal()
    {
        QTemporaryDir home;
        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY2(setUpController(app), qPrintable(logTail(app)));
            QVERIFY(app.closeAndWait());
        }
        KillTargets fakes;
        fakes.save(home.path());

        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY(app.connectDriver());
            QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(app)));
            QVERIFY2(openWomenRifleLineup(app), qPrintable(logTail(app)));
            QVERIFY2(app.waitShown(
                         QStringLiteral("lineupTargetChip_127.0.0.4:%1").arg(fakes.lane(3).port()), 30000),
                qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("lineupAddAll")));
            QVERIFY(app.waitShown(QStringLiteral("lineupPlayer_3")));
            for (int lane = 1; lane <= 3; ++lane) {
                QVERIFY2(seat(app, lane, QStringLiteral("shooter-%1").arg(lane)), qPrintable(logTail(app)));
            }
            QVERIFY(app.click(QStringLiteral("lineupStartMatch")));
            QVERIFY2(app.waitShown(QStringLiteral("simStartSighters")), qPrintable(logTail(app)));
            QVERIFY(app.waitLogged(QStringLiteral("→ lane 2")));
            QVERIFY(app.click(QStringLiteral("simStartSighters")));
            QVERIFY(app.waitShown(QStringLiteral("simSkipToMatch"))
                && app.click(QStringLiteral("simSkipToMatch")));
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1"))
                        == QStringLiteral("3");
                },
                15000));
            const QString firstSnapshot = readValue(home.path(),
                QStringLiteral(
                    "SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
            fakes.lane(1).sendShot(0.0, 0.0);
            fakes.lane(1).sendShot(2.0, 1.0);
            fakes.lane(2).sendShot(1.0, 0.0);
            const QString storedShots
                = QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id JOIN "
                                 "sessions ON series.sessionId "
                                 "= sessions.id WHERE sessions.isSimulation = 1");
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return readValue(home.path(), storedShots) == QStringLiteral("3"); }, 15000),
                qPrintable(logTail(app)));
            // The 30 s snapshot of the running match, then the kill.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral(
                                   "SELECT MIN(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM "
                                   "sessions"))
                        > firstSnapshot;
                },
                60000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }

        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%' AND isSimulation = 1")),
            QStringLiteral("3"));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral(
                    "SELECT group_concat(DISTINCT json_extract(academy_state_json, '$.operator_status')) "
                    "FROM sessions")),
            QStringLiteral("running"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE "
                               "series.sessionId = (SELECT id FROM sessions WHERE playerId = 'shooter-1')")),
            QStringLiteral("2"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE "
                               "series.sessionId = (SELECT id FROM sessions WHERE playerId = 'shooter-2')")),
            QStringLiteral("1"));

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(!again.shown(QStringLiteral("controllerPinSetupDialog")));
        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));

        // The killed run is listed for resume at the time of its last snapshot and opens from there.
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        const qint64 savedSeconds = readValue(home.path(),
            QStringLiteral("SELECT json_extract(academy_state_json, '$.elapsed_ms') FROM sessions ORDER BY "
                           "updatedAt DESC, rowid DESC LIMIT 1"))
                                        .toLongLong()
            / 1000;
        const QString savedTime = QStringLiteral("%1:%2")
                                      .arg(savedSeconds / 60, 2, 10, QLatin1Char('0'))
                                      .arg(savedSeconds % 60, 2, 10, QLatin1Char('0'));
        QVERIFY(again.click(QStringLiteral("simLoadPast")));
        QVERIFY2(again.waitShown(QStringLiteral("simLoadCard_") + group), qPrintable(logTail(again)));
        QCOMPARE(again.text(QStringLiteral("simLoadCardChip")), QStringLiteral("RESUME"));
        const QString detail = again.text(QStringLiteral("simLoadCardDetail"));
        QVERIFY2(detail.startsWith(QStringLiteral("3 players • ") + savedTime + QStringLiteral(" elapsed • ")),
            qPrintable(detail));
        QVERIFY(again.click(QStringLiteral("simLoadCard_") + group));
        QVERIFY(again.waitShown(QStringLiteral("simResumeConfirm")));
        QVERIFY(again.click(QStringLiteral("simResumeConfirm")));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] { return again.text(QStringLiteral("simStatusBar")) == QStringLiteral("Live"); }, 15000),
            qPrintable(logTail(again)));
        QVERIFY(!again.shown(QStringLiteral("simStartSighters")));
        QVERIFY(again.closeAndWait());
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("3"));
    }

    // A championship simulation of two shooters, a lane tablet on lane 1 and a TV watching, killed after its first
    // 30 s snapshot: the next process lists it for resume at the saved time, gives both lanes their shots back, shows
    // them to the tablet and the TV again and writes its snapshots on in the same two rows.
    void aKilledRunResumesInItsOwnRows()
    {
        QTemporaryDir home;
        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY2(setUpController(app), qPrintable(logTail(app)));
            QVERIFY(app.closeAndWait());
        }
        KillTargets fakes(2);
        fakes.save(home.path());
        QString firstSnapshot;
        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY(app.connectDriver());
            QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(app)));
            QVERIFY2(openWomenRifleLineup(app), qPrintable(logTail(app)));
            QVERIFY2(app.waitShown(QStringLiteral("lineupTargetChip_127.0.0.3:%1").arg(fakes.lane(2).port()), 30000),
                qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("lineupAddAll")));
            QVERIFY(app.waitShown(QStringLiteral("lineupPlayer_2")));
            for (int lane = 1; lane <= 2; ++lane) {
                QVERIFY2(seat(app, lane, QStringLiteral("shooter-%1").arg(lane)), qPrintable(logTail(app)));
            }
            QVERIFY(app.click(QStringLiteral("lineupStartMatch")));
            QVERIFY2(app.waitShown(QStringLiteral("simStartSighters")), qPrintable(logTail(app)));
            QVERIFY(app.waitLogged(QStringLiteral("→ lane 2")));
            RunWatchers watchers;
            QVERIFY2(watchers.open(app), qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("simStartSighters")));
            QVERIFY(app.waitShown(QStringLiteral("simSkipToMatch")) && app.click(QStringLiteral("simSkipToMatch")));
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1"))
                        == QStringLiteral("2");
                },
                15000));
            firstSnapshot = readValue(home.path(),
                QStringLiteral("SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
            fakes.lane(1).sendShot(0.0, 0.0);
            fakes.lane(1).sendShot(2.0, 1.0);
            fakes.lane(2).sendShot(1.0, 0.0);
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return shotsOf(home.path(), "shooter-1") == "2" && shotsOf(home.path(), "shooter-2") == "1"; },
                         15000),
                qPrintable(logTail(app)));
            QVERIFY(tarvex::test::waitUntil([&] { return watchers.tablet.acceptedShots().size() >= 2; }, 15000));
            QVERIFY(tarvex::test::waitUntil([&] { return leaderboardShots(watchers.tv.frames(), 1) == 2; }, 15000));
            // The 30 s snapshot of the running match, then the kill.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral("SELECT MIN(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"))
                        > firstSnapshot;
                },
                60000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        const QString killedSnapshot = readValue(home.path(),
            QStringLiteral("SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
        const qint64 savedSeconds = readValue(home.path(),
            QStringLiteral("SELECT json_extract(academy_state_json, '$.elapsed_ms') FROM sessions ORDER BY updatedAt DESC, "
                           "rowid DESC LIMIT 1"))
                                        .toLongLong()
            / 1000;
        const QString savedTime = QStringLiteral("%1:%2")
                                      .arg(savedSeconds / 60, 2, 10, QLatin1Char('0'))
                                      .arg(savedSeconds % 60, 2, 10, QLatin1Char('0'));

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));
        QVERIFY(again.click(QStringLiteral("simLoadPast")));
        QVERIFY2(again.waitShown(QStringLiteral("simLoadCard_") + group), qPrintable(logTail(again)));
        QCOMPARE(again.text(QStringLiteral("simLoadCardChip")), QStringLiteral("RESUME"));
        QVERIFY(again.text(QStringLiteral("simLoadCardDetail")).startsWith(QStringLiteral("2 players • ") + savedTime));
        QVERIFY(again.click(QStringLiteral("simLoadCard_") + group));
        QVERIFY(again.waitShown(QStringLiteral("simResumeConfirm")));
        QVERIFY(again.click(QStringLiteral("simResumeConfirm")));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] { return again.text(QStringLiteral("simStatusBar")) == QStringLiteral("Live"); }, 15000),
            qPrintable(logTail(again)));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] {
                         return again.text(QStringLiteral("snackBarText"))
                             == QStringLiteral("Resumed from saved match — 2 lanes restored.");
                     },
                     15000),
            qPrintable(logTail(again)));

        // The lane tablet and the TV come back to the resumed run and are shown the earlier shots.
        RunWatchers watchers;
        QVERIFY2(watchers.open(again), qPrintable(logTail(again)));
        QVERIFY2(tarvex::test::waitUntil([&] { return laneSnapshotShots(watchers.tablet.frames(), 1) == 2; }, 15000),
            qPrintable(logTail(again)));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] { return leaderboardShots(watchers.tv.frames(), 1) == 2 && leaderboardShots(watchers.tv.frames(), 2) == 1; },
                     15000),
            qPrintable(logTail(again)));

        // Its snapshots go on in the same two rows and no row is added.
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("2"));
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        QCOMPARE(shotsOf(home.path(), "shooter-1"), QStringLiteral("2"));
        QCOMPARE(shotsOf(home.path(), "shooter-2"), QStringLiteral("1"));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return readValue(home.path(),
                           QStringLiteral("SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"))
                    > killedSnapshot;
            },
            60000));
        QVERIFY(again.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeSimulationKillRoad)
#include "tst_range_simulation_kill_road.moc"
