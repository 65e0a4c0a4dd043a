#include "tests/support/simulation_process_road.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::test;

namespace
{

constexpr int kFinalists = 8;
constexpr int kKills = 3;

// A competition (the range's practice finals home unless told) with an ISSF air pistol event whose one
// relay is shot: eight qualifiers, 590 down to 583, each with a BIB. The finals list reads them as the
// final's top 8.
void seedQualifiers(const QString& home, const QString& competition = QStringLiteral("practice_finals"))
{
    SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READWRITE);
    const std::string id = competition.toStdString();
    SQLite::Statement made(db,
        "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES (?, ?, '2026-12-19', "
        "'2026-12-19T08:00:00', '2026-12-19T08:00:00')");
    made.bind(1, id);
    made.bind(2, competition == QLatin1String("practice_finals") ? "Practice Finals" : "Winter Cup");
    made.exec();
    SQLite::Statement event(db,
        "INSERT INTO comp_events (id, competitionId, eventType, matchType, gender, participantCategory, ruleSet, "
        "status, createdAt) VALUES ('event-1', ?, 'airPistol10m', 'match60', 'men', 'open', 'issf', 'completed', "
        "'2026-12-19T08:00:00')");
    event.bind(1, id);
    event.exec();
    SQLite::Statement group(db,
        "INSERT INTO relay_groups (id, competitionId, eventType, name) VALUES ('group-1', ?, 'airPistol10m', "
        "'Air Pistol')");
    group.bind(1, id);
    group.exec();
    db.exec("INSERT INTO relays (id, relayGroupId, relayNumber, status, targetCount) VALUES ('relay-1', "
            "'group-1', 1, 'completed', 8)");
    for (int i = 1; i <= kFinalists; ++i) {
        SQLite::Statement player(db,
            "INSERT INTO comp_players (id, competitionId, name, gender, bibNumber, createdAt) VALUES (?, ?, ?, "
            "'male', ?, '2026-12-19T08:00:00')");
        player.bind(1, QStringLiteral("qualifier-%1").arg(i).toStdString());
        player.bind(2, competition.toStdString());
        player.bind(3, QStringLiteral("Qualifier %1").arg(i).toStdString());
        player.bind(4, 100 + i);
        player.exec();
        SQLite::Statement registration(db,
            "INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) VALUES "
            "(?, 'event-1', ?, '2026-12-19T08:00:00')");
        registration.bind(1, competition.toStdString());
        registration.bind(2, QStringLiteral("qualifier-%1").arg(i).toStdString());
        registration.exec();
        SQLite::Statement assignment(db,
            "INSERT INTO player_assignments (relayId, playerId, laneNumber, status, totalScore, "
            "totalDecimalScore, shotsFired) VALUES ('relay-1', ?, ?, 'completed', ?, ?, 60)");
        assignment.bind(1, QStringLiteral("qualifier-%1").arg(i).toStdString());
        assignment.bind(2, i);
        assignment.bind(3, 591 - i);
        assignment.bind(4, 591.0 - i);
        assignment.exec();
    }
}

// The final's counting shots as stored.
int storedShots(const QString& home)
{
    return readValue(home, QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE flagged = 0 AND isShootOff = 0"))
        .toInt();
}

// The primary button of the finals console once it reads text (it is relabelled as the final moves).
bool pressPrimaryWhen(AppProcess& app, const QString& text)
{
    if (!waitUntil([&] { return app.text(QStringLiteral("primaryAction")).startsWith(text); }, 30000)) {
        qWarning().noquote() << "primary action reads" << app.text(QStringLiteral("primaryAction"));
        return false;
    }
    return app.click(QStringLiteral("primaryAction"));
}

// Every finalist's target in the match. On a range the series' start reaches the targets long before
// anyone fires; these fakes hear it only while this process's loop runs, and a shot fired before that
// would be a sighter in their Black Box where the controller counts it in the series.
bool targetsInMatch(KillTargets& fakes)
{
    return waitUntil([&] {
        for (const FakeTarget& target : fakes.targets) {
            if (target.compPhase() != QStringLiteral("MATCH")) {
                return false;
            }
        }
        return true;
    });
}

// The finals connection screen with every finalist's lane live, then its start.
bool startWhenAllLanesLive(AppProcess& app)
{
    if (!app.waitShown(QStringLiteral("finalsConnectScreen"), 30000)
        || !waitUntil([&] { return app.text(QStringLiteral("startButton")).contains(QStringLiteral("ALL 8 LANES LIVE")); },
            60000)) {
        qWarning().noquote() << "start reads" << app.text(QStringLiteral("startButton"));
        return false;
    }
    if (!app.click(QStringLiteral("startButton"))) {
        qWarning().noquote() << "no start button to press; it reads" << app.text(QStringLiteral("startButton"));
        return false;
    }
    if (!app.waitShown(QStringLiteral("finalsCommandBar"), 30000)) {
        qWarning().noquote() << "no command bar after the start; the start button reads"
                             << app.text(QStringLiteral("startButton"));
        return false;
    }
    return true;
}

// The controller killed (kill -9) in the running final, the finalists firing on while it is down
// (fireWhileDown), and the executable started again: the final is offered at once from its first
// screen, on the stored range and PIN, opened there and resumed once its lanes are live. Empty when
// it comes back; otherwise the step that did not, with the log.
QString killAndResume(
    std::unique_ptr<AppProcess>& app, const QString& home, const std::function<void()>& fireWhileDown)
{
    app->killHard();
    if (app->isRunning()) {
        return QStringLiteral("the controller still runs after kill -9");
    }
    app.reset();
    // Fired while the controller is down: the targets keep the shots.
    fireWhileDown();

    app = std::make_unique<AppProcess>(home, killDriver(), freeDisplayPort());
    if (!app->connectDriver()) {
        return QStringLiteral("no test driver\n") + logTail(*app);
    }
    // Offered at once from the first screen, on the stored range and PIN.
    if (!app->waitShown(QStringLiteral("finalsListScreen"))) {
        return QStringLiteral("the final is not offered at the start\n") + logTail(*app);
    }
    if (app->shown(QStringLiteral("rangeTypeScreen"))
        || app->shown(QStringLiteral("controllerPinEntryDialog"))) {
        return QStringLiteral("the range or its PIN is asked for again\n") + logTail(*app);
    }
    if (!app->waitShown(QStringLiteral("finalCard_airPistol10m"))
        || !app->click(QStringLiteral("finalCard_airPistol10m"))) {
        return QStringLiteral("no final to open\n") + logTail(*app);
    }
    if (!startWhenAllLanesLive(*app)) {
        return QStringLiteral("the final does not start again\n") + logTail(*app);
    }
    return {};
}

} // namespace

// An ISSF final on eight lanes of the real executable, killed (kill -9) three times during series 1 and
// started again each time. The finalists fire on while it is down; their targets keep those shots. Each
// start offers the interrupted final at once, over the range-use choice, on the stored range and PIN; the
// officer opens it there, its targets connect and it resumes. No shot is lost or stored twice.
class tst_RangeFinalKillsRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFinalKilledThreeTimesKeepsEveryShotFiredWhileItWasDown()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(kFinalists);
        for (FakeTarget& target : fakes.targets) {
            target.setBlackBoxMode();
        }
        fakes.save(home.path());
        seedQualifiers(home.path());

        int sent = 0;
        // One shot from each finalist's target, 1 mm right of the centre: each scores the same.
        const auto volley = [&] {
            for (FakeTarget& target : fakes.targets) {
                ++sent;
                target.sendShot(1.0, 0.0, tarvex::Json { { "ts", 1767261600000 + sent } });
            }
        };

        auto app = std::make_unique<AppProcess>(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(app->connectDriver());
        QVERIFY2(app->waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(*app)));
        // Practice → the dashboard's "Practice Finals" → the air pistol final created from its card.
        QVERIFY(app->click(QStringLiteral("rangeUseCard0")));
        QVERIFY2(app->waitShown(QStringLiteral("practiceFinalsButton")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("practiceFinalsButton")));
        QVERIFY2(app->waitShown(QStringLiteral("finalCard_airPistol10m")), qPrintable(logTail(*app)));
        QVERIFY(app->waitShown(QStringLiteral("createButton")));
        QVERIFY(app->click(QStringLiteral("createButton")));
        QVERIFY2(app->waitShown(QStringLiteral("confirmButton")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("confirmButton")));
        QVERIFY2(startWhenAllLanesLive(*app), qPrintable(logTail(*app)));
        // The sighting, ended early, then series 1.
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("START")), qPrintable(logTail(*app)));
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("END SIGHTING EARLY")), qPrintable(logTail(*app)));
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("START SERIES 1")), qPrintable(logTail(*app)));
        QVERIFY(waitUntil([&] { return !app->text(QStringLiteral("primaryAction")).startsWith(QStringLiteral("START SERIES 1")); }));
        QVERIFY2(targetsInMatch(fakes), qPrintable(logTail(*app)));
        volley();
        QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 20000),
            qPrintable(QStringLiteral("%1 of %2 stored\n").arg(storedShots(home.path())).arg(sent) + logTail(*app)));

        for (int kill = 1; kill <= kKills; ++kill) {
            if (kill == 2) {
                // A shot taken by the resumed final before the next kill; the third kill comes right
                // after a resume.
                volley();
                QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 20000),
                    qPrintable(QStringLiteral("kill %1: %2 of %3 stored\n").arg(kill).arg(storedShots(home.path())).arg(sent)
                        + logTail(*app)));
            }
            const QString resumed = killAndResume(app, home.path(), volley);
            QVERIFY2(resumed.isEmpty(), qPrintable(QStringLiteral("kill %1: ").arg(kill) + resumed));
            QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 30000),
                qPrintable(QStringLiteral("after kill %1: %2 of %3 stored\n").arg(kill).arg(storedShots(home.path())).arg(sent)
                    + logTail(*app)));
        }

        // Every shot once: five per finalist, each in its own place of the series, all scoring alike, and
        // nothing flagged or stored beside them.
        QCOMPARE(sent, kFinalists * 5);
        QCOMPARE(storedShots(home.path()), sent);
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM finals_shots")), QString::number(sent));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(*) FROM (SELECT entryId FROM finals_shots GROUP BY entryId HAVING "
                                    "COUNT(*) = 5 AND COUNT(DISTINCT shotNo) = 5 AND MIN(shotNo) = 1 AND MAX(shotNo) = 5)")),
            QString::number(kFinalists));
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(DISTINCT decimalScore) FROM finals_shots")),
            QStringLiteral("1"));
        const double one = readValue(home.path(), QStringLiteral("SELECT MAX(decimalScore) FROM finals_shots")).toDouble();
        QVERIFY(one > 10.0);
        QVERIFY(std::abs(readValue(home.path(), QStringLiteral("SELECT SUM(decimalScore) FROM finals_shots")).toDouble()
                    - sent * one)
            < 0.001);
        // Still the one running final, in series 1.
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM finals WHERE status = 'running'")),
            QStringLiteral("1"));
        for (FakeTarget& target : fakes.targets) {
            QCOMPARE(static_cast<int>(target.blackBoxShots().size()), 5);
        }
        QVERIFY(app->closeAndWait());
    }

    // The officer left the controller for the start screen (Home) and opened a competition's final
    // from its competition: killed in series 1, the next start offers it again.
    void aCompetitionsFinalKilledAfterHomeIsOfferedAtTheRestart()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(kFinalists);
        for (FakeTarget& target : fakes.targets) {
            target.setBlackBoxMode();
        }
        fakes.save(home.path());
        seedQualifiers(home.path(), QStringLiteral("cup-1"));
        int sent = 0;
        const auto volley = [&] {
            for (FakeTarget& target : fakes.targets) {
                ++sent;
                target.sendShot(1.0, 0.0, tarvex::Json { { "ts", 1767261600000 + sent } });
            }
        };
        auto app = std::make_unique<AppProcess>(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(app->connectDriver());
        QVERIFY2(app->waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("rangeUseHome")));
        QVERIFY(app->waitShown(QStringLiteral("doorChooserDoor1")));
        QVERIFY(app->click(QStringLiteral("doorChooserDoor1")));
        QVERIFY(app->waitShown(QStringLiteral("roleCard3")));
        QVERIFY(app->click(QStringLiteral("roleCard3")));
        QVERIFY2(app->waitShown(QStringLiteral("competitionCard_cup-1")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("competitionCard_cup-1")));
        QVERIFY2(app->waitShown(QStringLiteral("finals")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("finals")));
        QVERIFY2(app->waitShown(QStringLiteral("finalCard_airPistol10m")), qPrintable(logTail(*app)));
        QVERIFY(app->waitShown(QStringLiteral("createButton")));
        QVERIFY(app->click(QStringLiteral("createButton")));
        QVERIFY2(app->waitShown(QStringLiteral("confirmButton")), qPrintable(logTail(*app)));
        QVERIFY(app->click(QStringLiteral("confirmButton")));
        QVERIFY2(startWhenAllLanesLive(*app), qPrintable(logTail(*app)));
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("START")), qPrintable(logTail(*app)));
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("END SIGHTING EARLY")), qPrintable(logTail(*app)));
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("START SERIES 1")), qPrintable(logTail(*app)));
        QVERIFY(waitUntil([&] { return !app->text(QStringLiteral("primaryAction")).startsWith(QStringLiteral("START SERIES 1")); }));
        QVERIFY2(targetsInMatch(fakes), qPrintable(logTail(*app)));
        volley();
        QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 20000), qPrintable(logTail(*app)));

        const QString resumed = killAndResume(app, home.path(), volley);
        QVERIFY2(resumed.isEmpty(), qPrintable(resumed));
        QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 30000),
            qPrintable(QStringLiteral("%1 of %2 stored\n").arg(storedShots(home.path())).arg(sent) + logTail(*app)));
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM finals_shots")), QString::number(sent));
        QVERIFY(app->closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeFinalKillsRoad)
#include "tst_range_final_kills_road.moc"
