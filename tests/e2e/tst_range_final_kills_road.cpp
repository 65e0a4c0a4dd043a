#include "tests/e2e/range_final_road.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::test;

using namespace tarvex::test::finals_road;

namespace
{
constexpr int kKills = 3;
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
        QVERIFY2(startPracticeAirPistolFinal(*app), qPrintable(logTail(*app)));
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

        // Before the final is opened again, lane 1's tablet that joins is shown its finalist and the shot
        // stored, paused; once it is opened, the shot fired while the controller was down comes in, once.
        std::unique_ptr<LaneTabletClient> tablet;
        tarvex::Json waiting;
        const QString resumed = killAndResume(app, home.path(), volley, [&](AppProcess& again) {
            if (!again.waitLogged(
                    QStringLiteral("Stored lanes shown until their resume: %1 lanes").arg(kFinalists))
                || wsPortOf(again) == 0) {
                return;
            }
            tablet = std::make_unique<LaneTabletClient>(1, QStringLiteral("waiting-tablet-1"));
            if (tablet->open(wsPortOf(again))) {
                tablet->hello(0);
                if (tablet->waitForType(QStringLiteral("lane_snapshot"), 15000) >= 0) {
                    waiting = tablet->framesOfType(QStringLiteral("lane_snapshot")).first();
                }
            }
        });
        QVERIFY2(resumed.isEmpty(), qPrintable(resumed));
        QVERIFY2(waiting.is_object() && waiting["session_config"].is_object(),
            qPrintable(QStringLiteral("no stored lane shown: ") + QString::fromStdString(waiting.dump())));
        QCOMPARE(QString::fromStdString(waiting["session_config"]["shooter"].value("name", std::string())),
            readValue(home.path(), QStringLiteral("SELECT name FROM finals_entries WHERE lane = 1")));
        QCOMPARE(QString::fromStdString(waiting["session_config"]["session"].value("type", std::string())),
            QStringLiteral("finals"));
        QCOMPARE(static_cast<int>(waiting["shots"].size()), 1);
        QVERIFY2(waiting["timer_state"].is_object() && waiting["timer_state"].value("isPaused", false),
            waiting["timer_state"].dump().c_str());
        QVERIFY2(waitUntil([&] { return storedShots(home.path()) == sent; }, 30000),
            qPrintable(QStringLiteral("%1 of %2 stored\n").arg(storedShots(home.path())).arg(sent) + logTail(*app)));
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM finals_shots")), QString::number(sent));
        QVERIFY2(waitUntil([&] { return tablet->shownShots().size() == 2; }, 20000),
            qPrintable(QStringLiteral("the tablet shows %1 shots").arg(tablet->shownShots().size())));
        spinFor(300);
        QCOMPARE(static_cast<int>(tablet->shownShots().size()), 2);
        QVERIFY(!tablet->everShowedAShotTwice());
        QVERIFY(app->closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeFinalKillsRoad)
#include "tst_range_final_kills_road.moc"
