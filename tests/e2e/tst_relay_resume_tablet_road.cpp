#include "tests/support/simulation_process_road.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::test;

namespace
{

constexpr int kLanes = 2;
constexpr int kSighters = 2;
constexpr int kBeforeKill = 4;
constexpr int kWhileDown = 2;

// A competition of today with one 10 m air rifle match of 60 shots and its shooters, "Shooter 1", ...,
// with bibs 1, 2, ...; the relay run's wizard makes its relay.
void seedCompetition(const QString& home)
{
    SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement made(db,
        "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES ('cup-1', 'Winter Cup', "
        "?, "
        "'2026-12-19T08:00:00', '2026-12-19T08:00:00')");
    made.bind(1, QDate::currentDate().toString(Qt::ISODate).toStdString());
    made.exec();
    db.exec(
        "INSERT INTO comp_events (id, competitionId, eventType, matchType, gender, participantCategory, "
        "ruleSet, createdAt) VALUES ('event-1', 'cup-1', 'airRifle10m', 'match60', 'men', 'open', 'issf', "
        "'2026-12-19T08:00:00')");
    for (int i = 1; i <= kLanes; ++i) {
        SQLite::Statement player(db,
            "INSERT INTO comp_players (id, competitionId, name, gender, bibNumber, createdAt) VALUES (?, "
            "'cup-1', "
            "?, 'male', ?, '2026-12-19T08:00:00')");
        player.bind(1, QStringLiteral("entrant-%1").arg(i).toStdString());
        player.bind(2, QStringLiteral("Shooter %1").arg(i).toStdString());
        player.bind(3, i);
        player.exec();
        SQLite::Statement registration(db,
            "INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) VALUES "
            "('cup-1', 'event-1', ?, '2026-12-19T08:00:00')");
        registration.bind(1, QStringLiteral("entrant-%1").arg(i).toStdString());
        registration.exec();
    }
}

// Step 3 of the wizard with every target of the range listed, selected and connected, then CONTINUE.
bool connectEveryTarget(AppProcess& app)
{
    const QString all = QStringLiteral("CONNECT (%1)").arg(kLanes);
    // Select All takes the targets listed so far: until all are, it is undone and pressed again.
    if (!waitUntil(
            [&] {
                if (app.text(QStringLiteral("connectButton")) == all) {
                    return true;
                }
                app.click(QStringLiteral("selectAllButton"));
                spinFor(200);
                return false;
            },
            30000)) {
        return false;
    }
    return app.click(QStringLiteral("connectButton"))
        && waitUntil(
            [&] {
                return app.text(QStringLiteral("continueButton"))
                    == QStringLiteral("CONTINUE WITH %1 TARGETS").arg(kLanes);
            },
            30000)
        && app.click(QStringLiteral("continueButton"));
}

// A relay bar button pressed once the lane targets show its effect; the bar enables its buttons as the
// lanes come.
bool pressUntil(AppProcess& app, const QString& button, const std::function<bool()>& done)
{
    return waitUntil(
        [&] {
            if (done()) {
                return true;
            }
            // A question it asks is answered yes; the button is not pressed again behind it.
            app.click(app.shown(QStringLiteral("confirmYes")) ? QStringLiteral("confirmYes") : button);
            spinFor(500);
            return done();
        },
        30000);
}

// The relay's dashboard, the drive backup's offer declined on the way as an officer without a drive does.
bool waitForDashboard(AppProcess& app)
{
    return waitUntil(
        [&] {
            if (app.shown(QStringLiteral("usbPromptDialog"))) {
                app.click(QStringLiteral("skipButton"));
            }
            return app.shown(QStringLiteral("relayControlBar"));
        },
        30000);
}

bool everyTargetIn(KillTargets& fakes, const QString& phase)
{
    for (const FakeTarget& target : fakes.targets) {
        if (target.compPhase() != phase) {
            return false;
        }
    }
    return true;
}

// Each target fires until its Black Box holds this many shots of the kind it is in, each at a place of
// its own.
void fireTo(KillTargets& fakes, int count, bool sighters)
{
    int lane = 0;
    for (FakeTarget& target : fakes.targets) {
        ++lane;
        // As many as it lacks: a target that keeps none (no competition held) is not fired at for ever.
        const int held = sighters ? target.blackBoxSightCount() : target.blackBoxMatchCount();
        for (int more = held; more < count; ++more) {
            const int n = static_cast<int>(target.blackBoxShots().size());
            target.sendShot(((n * 7 + lane) % 13) * 0.31 - 1.9, ((n * 5) % 11) * 0.27 - 1.4 + lane * 0.01);
        }
    }
}

int storedCompShots(const QString& home, const QString& where)
{
    return readValue(home, QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE ") + where).toInt();
}

} // namespace

// A relay shot on the real executable, its controller killed (kill -9) while the lanes fire on, and the
// application started again: before the range officer answers the resume question, a lane's tablet that
// joins is shown its lane as stored (the shooter, the relay, the sighters and match shots, the clock
// paused); RESUME & RECONNECT brings the shots fired while it was down onto the tablet, each once.
class tst_RelayResumeTabletRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTabletWaitsOnItsStoredLaneAtTheRestart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("set-up controller") << "controller";
        // The drive's offer comes first at the start; the relay is offered over it.
        QTest::newRow("set-up controller with a drive") << "drive";
        // No stored set-up: the start opens at the door choice, the relay offered over it.
        QTest::newRow("nothing stored") << "organiser";
    }

    void aTabletWaitsOnItsStoredLaneAtTheRestart()
    {
        QFETCH(QString, start);
        const bool drive = start == QLatin1String("drive");
        QTemporaryDir home;
        // The machine's drives are a folder of the test's own.
        const QString volumes = home.path() + QStringLiteral("/volumes");
        QVERIFY(QDir().mkpath(volumes));
        QProcessEnvironment environment = freeDisplayPort();
        environment.insert(QStringLiteral("TARVEX_VOLUMES_DIR"), volumes);
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(kLanes);
        for (FakeTarget& target : fakes.targets) {
            target.setBlackBoxMode();
        }
        fakes.save(home.path());
        seedCompetition(home.path());

        {
            AppProcess app(home.path(), killDriver(), environment);
            QVERIFY(app.connectDriver());
            QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("rangeUseCard1")));
            QVERIFY2(app.waitShown(QStringLiteral("competitionCard")), qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("competitionCard")));
            QVERIFY2(app.waitShown(QStringLiteral("relayGroupCard")), qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("relayGroupCard")));
            QVERIFY2(app.waitShown(QStringLiteral("selectAllButton")), qPrintable(logTail(app)));
            QVERIFY2(connectEveryTarget(app), qPrintable(logTail(app)));
            QVERIFY2(app.waitShown(QStringLiteral("choice_create")), qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("choice_create")));
            QVERIFY2(app.waitShown(QStringLiteral("startButton")), qPrintable(logTail(app)));
            // Each lane's display is on the link before the relay loads.
            std::list<LaneTabletClient> displays;
            for (int lane = 1; lane <= kLanes; ++lane) {
                LaneTabletClient& display
                    = displays.emplace_back(lane, QStringLiteral("first-tablet-%1").arg(lane));
                QVERIFY2(wsPortOf(app) != 0 && display.open(wsPortOf(app)), qPrintable(logTail(app)));
                display.hello();
            }
            QVERIFY(waitUntil([&] {
                for (const LaneTabletClient& display : displays) {
                    if (display.framesOfType(QStringLiteral("role_assigned")).isEmpty()) {
                        return false;
                    }
                }
                return true;
            }));
            QVERIFY(app.click(QStringLiteral("startButton")));
            QVERIFY2(waitForDashboard(app), qPrintable(logTail(app)));
            QVERIFY2(
                pressUntil(app, QStringLiteral("relayBarStart"),
                    [&] { return app.logCount(QStringLiteral("Sent SESSION_START to lane")) >= kLanes; }),
                qPrintable(logTail(app)));
            fireTo(fakes, kSighters, true);
            QVERIFY2(waitUntil(
                         [&] {
                             return storedCompShots(home.path(), QStringLiteral("isSighter = 1"))
                                 == kLanes * kSighters;
                         },
                         20000),
                qPrintable(logTail(app)));
            QVERIFY2(pressUntil(app, QStringLiteral("relayBarToMatch"),
                         [&] { return everyTargetIn(fakes, QStringLiteral("MATCH")); }),
                qPrintable(logTail(app)));
            // The lanes count match shots once their targets acknowledged the match.
            for (int lane = 1; lane <= kLanes; ++lane) {
                QVERIFY2(
                    app.waitLogged(QStringLiteral("Lane %1 → MATCH").arg(lane)), qPrintable(logTail(app)));
            }
            fireTo(fakes, kBeforeKill, false);
            QVERIFY2(waitUntil(
                         [&] {
                             return storedCompShots(home.path(), QStringLiteral("isSighter = 0"))
                                 == kLanes * kBeforeKill;
                         },
                         20000),
                qPrintable(logTail(app)));
            app.killHard();
            QVERIFY(!app.isRunning());
        }
        // The lanes fire on while the controller is down; their targets keep the shots.
        fireTo(fakes, kBeforeKill + kWhileDown, false);
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT status FROM relays")), QStringLiteral("active"));

        if (start == QLatin1String("organiser")) {
            SQLite::Database db(databaseOf(home.path()).toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DELETE FROM app_settings");
        }
        if (drive) {
            const QString folder = volumes + QStringLiteral("/PEN/Tarvex/other-cup");
            QVERIFY(QDir().mkpath(folder));
            QFile meta(folder + QStringLiteral("/sync_meta.json"));
            QVERIFY(meta.open(QIODevice::WriteOnly));
            meta.write(R"({"competitionId":"other-cup","competitionName":"Spring Open","laneCount":8})");
        }

        AppProcess again(home.path(), killDriver(), environment);
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("resumeTitle")), qPrintable(logTail(again)));
        QCOMPARE(again.text(QStringLiteral("resumeTitle")), QStringLiteral("Resume Competition?"));
        // Before the answer: the lane's tablet is shown the lane as it was stored, paused.
        QVERIFY2(
            again.waitLogged(QStringLiteral("Stored lanes shown until their resume: %1 lanes").arg(kLanes)),
            qPrintable(logTail(again)));
        QVERIFY2(wsPortOf(again) != 0, qPrintable(logTail(again)));
        LaneTabletClient tablet(1, QStringLiteral("waiting-tablet-1"));
        QVERIFY(tablet.open(wsPortOf(again)));
        tablet.hello(0);
        QVERIFY2(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0, qPrintable(logTail(again)));
        const tarvex::Json first = tablet.framesOfType(QStringLiteral("lane_snapshot")).first();
        QVERIFY2(first["session_config"].is_object(), first.dump().c_str());
        QCOMPARE(QString::fromStdString(first["session_config"]["shooter"].value("name", std::string())),
            QStringLiteral("Shooter 1"));
        QCOMPARE(first["session_config"].value("isCompetition", false), true);
        QCOMPARE(first["session_config"].value("relayNumber", 0), 1);
        QCOMPARE(static_cast<int>(first["shots"].size()), kBeforeKill);
        QCOMPARE(static_cast<int>(first["sighting_shots"].size()), kSighters);
        QVERIFY2(first["timer_state"].is_object() && first["timer_state"].value("isPaused", false),
            first["timer_state"].dump().c_str());
        // The stored shots, as fired.
        const double stored = readValue(home.path(),
            QStringLiteral("SELECT SUM(s.decimalScore) FROM comp_shots s JOIN player_assignments a ON "
                           "s.assignmentId = a.id WHERE a.laneNumber = 1 AND s.isSighter = 0"))
                                  .toDouble();
        double shown = 0.0;
        for (const tarvex::Json& shot : first["shots"]) {
            shown += shot.value("decimalScore", 0.0);
        }
        QCOMPARE(qRound(shown * 10), qRound(stored * 10));

        // RESUME & RECONNECT, as the range officer presses it: the shots fired while it was down come
        // onto the tablet, each once, and the lane runs again.
        QVERIFY(again.click(QStringLiteral("resumeButton")));
        QVERIFY2(waitForDashboard(again), qPrintable(logTail(again)));
        QVERIFY2(waitUntil(
                     [&] {
                         return storedCompShots(home.path(), QStringLiteral("isSighter = 0"))
                             == kLanes * (kBeforeKill + kWhileDown);
                     },
                     30000),
            qPrintable(logTail(again)));
        QVERIFY2(waitUntil([&] { return tablet.shownShots().size() == kBeforeKill + kWhileDown; }, 20000),
            qPrintable(QStringLiteral("the tablet shows %1 shots\n").arg(tablet.shownShots().size())
                + logTail(again)));
        spinFor(500);
        QCOMPARE(static_cast<int>(tablet.shownShots().size()), kBeforeKill + kWhileDown);
        QCOMPARE(static_cast<int>(tablet.shownShots(true).size()), kSighters);
        QVERIFY(!tablet.everShowedAShotTwice());
        const tarvex::Json last = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        QVERIFY2(last["session_config"] == first["session_config"], last["session_config"].dump().c_str());
        QCOMPARE(last["timer_state"].value("isPaused", true), false);
        QVERIFY(again.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RelayResumeTabletRoad)
#include "tst_relay_resume_tablet_road.moc"
