#pragma once

// The championship simulation of the real executable as its process tests drive it: targets the
// application knows as saved devices, the controller set up from the start screen, the lineup, a lane
// tablet and a TV on its display link, and the rows read from outside.
#include "platform/json.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/tv_test_client.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDebug>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <list>

namespace tarvex::test
{

inline QString killDriver()
{
    return QStringLiteral("tarvex-sim-kill-") + QUuid::createUuid().toString(QUuid::Id128);
}

inline QString logTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 10))) {
        tail.append(line.left(160));
    }
    return tail.join(QLatin1Char('\n'));
}

inline QString databaseOf(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

inline QString readValue(const QString& home, const QString& sql)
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

// Granting targets "LANE 1" to "LANE <n>" (three unless told) on loopback addresses of their own, each on a
// port of its own; the application knows them as saved devices, so its scan asks them directly.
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

inline bool setUpController(AppProcess& app)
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
inline bool openWomenRifleLineup(AppProcess& app)
{
    return app.click(QStringLiteral("rangeUseCard2")) && app.waitShown(QStringLiteral("simCardChampionship"))
        && app.click(QStringLiteral("simCardChampionship"))
        && app.waitShown(QStringLiteral("simChoice_Women")) && app.click(QStringLiteral("simChoice_Women"))
        && app.waitShown(QStringLiteral("simChoice_Rifle")) && app.click(QStringLiteral("simChoice_Rifle"))
        && app.waitShown(QStringLiteral("simCompetitionRow_arw_yog_q"))
        && app.click(QStringLiteral("simCompetitionRow_arw_yog_q"));
}

inline bool seat(AppProcess& app, int lane, const QString& player)
{
    return app.click(QStringLiteral("lineupPlayer_%1").arg(lane))
        && app.waitShown(QStringLiteral("pickPlayer_") + player)
        && app.click(QStringLiteral("pickPlayer_") + player)
        && tarvex::test::waitUntil(
            [&] { return !app.shown(QStringLiteral("lineupPlayerPickSheet")); }, 10000);
}

// The display link on a port the system picks, so that no other controller of the machine holds it.
inline QProcessEnvironment freeDisplayPort()
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TARVEX_DISPLAY_PORT"), QStringLiteral("0"));
    return extra;
}

// A first start on the home that sets the controller up and quits, so that the targets and players
// can be written into its database before the next start; its log tail is printed when a step fails.
inline bool setUpControllerHome(const QString& home)
{
    AppProcess app(home, killDriver(), freeDisplayPort());
    if (!setUpController(app) || !app.closeAndWait()) {
        qWarning().noquote() << logTail(app);
        return false;
    }
    return true;
}

// The display server's port, as the application logs it when it starts (the latest start).
inline quint16 wsPortOf(AppProcess& app)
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
inline qsizetype laneSnapshotShots(const QList<Json>& frames, int lane)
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
inline qint64 leaderboardShots(const QList<Json>& frames, int lane)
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

inline QString shotsOf(const QString& home, const QString& player)
{
    return readValue(home,
        QStringLiteral(
            "SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE series.sessionId = "
            "(SELECT id FROM sessions WHERE playerId = '%1')")
            .arg(player));
}

// From the range-use choice to the running match of "arw_yog_q" with "shooter-1" and "shooter-2" on
// lanes 1 and 2 of the first two targets, the watchers on the display link, and the two rows written.
inline bool startTwoShooterMatch(
    AppProcess& app, KillTargets& fakes, const QString& home, RunWatchers& watchers)
{
    if (!app.waitShown(QStringLiteral("rangeUseChooser")) || !openWomenRifleLineup(app)
        || !app.waitShown(QStringLiteral("lineupTargetChip_127.0.0.3:%1").arg(fakes.lane(2).port()), 30000)
        || !app.click(QStringLiteral("lineupAddAll")) || !app.waitShown(QStringLiteral("lineupPlayer_2"))) {
        return false;
    }
    for (int lane = 1; lane <= 2; ++lane) {
        if (!seat(app, lane, QStringLiteral("shooter-%1").arg(lane))) {
            return false;
        }
    }
    return app.click(QStringLiteral("lineupStartMatch")) && app.waitShown(QStringLiteral("simStartSighters"))
        && app.waitLogged(QStringLiteral("→ lane 2")) && watchers.open(app)
        && app.click(QStringLiteral("simStartSighters")) && app.waitShown(QStringLiteral("simSkipToMatch"))
        && app.click(QStringLiteral("simSkipToMatch"))
        && waitUntil(
            [&] {
                return readValue(home, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1"))
                    == QStringLiteral("2");
            },
            15000);
}

// The replayed time of the latest snapshot, in milliseconds.
inline qint64 savedElapsedMs(const QString& home)
{
    return readValue(home,
        QStringLiteral(
            "SELECT json_extract(academy_state_json, '$.elapsed_ms') FROM sessions ORDER BY updatedAt DESC, "
            "rowid DESC LIMIT 1"))
        .toLongLong();
}

// mm:ss of a time in milliseconds, as the load screen's card writes it.
inline QString minSecOf(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// From the simulation chooser: the saved group's RESUME card, whose detail starts as given, resumed
// up to the live screen in its Live state.
inline bool resumeFromLoadScreen(AppProcess& app, const QString& group, const QString& detailStart)
{
    const QString card = QStringLiteral("simLoadCard_") + group;
    return app.click(QStringLiteral("simLoadPast")) && app.waitShown(card)
        && app.text(QStringLiteral("simLoadCardChip")) == QStringLiteral("RESUME")
        && app.text(QStringLiteral("simLoadCardDetail")).startsWith(detailStart) && app.click(card)
        && app.waitShown(QStringLiteral("simResumeConfirm")) && app.click(QStringLiteral("simResumeConfirm"))
        && waitUntil(
            [&] { return app.text(QStringLiteral("simStatusBar")) == QStringLiteral("Live"); }, 15000);
}

} // namespace tarvex::test
