#include "tests/e2e/range_final_road.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::test;
using tarvex::Json;
using namespace tarvex::test::finals_road;

namespace
{

// Each finalist hits its own ring, 1.6 mm further out lane by lane: no two totals tie, so the final
// runs through its eliminations without a shoot-off, lane 8 out first.
double xOfLane(int lane)
{
    return 0.2 + 1.6 * (lane - 1);
}

QString finalsQuery(const QString& home, const QString& sql)
{
    return readValue(home, sql);
}

int flaggedShots(const QString& home)
{
    return finalsQuery(home, QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE flagged = 1")).toInt();
}

double storedTotal(const QString& home, int lane)
{
    return finalsQuery(home,
        QStringLiteral("SELECT COALESCE(SUM(s.decimalScore), 0) FROM finals_shots s JOIN finals_entries e ON "
                       "e.id = s.entryId WHERE e.lane = %1 AND s.flagged = 0 AND s.isShootOff = 0")
            .arg(lane))
        .toDouble();
}

int storedLaneShots(const QString& home, int lane)
{
    return finalsQuery(home,
        QStringLiteral("SELECT COUNT(*) FROM finals_shots s JOIN finals_entries e ON e.id = s.entryId WHERE "
                       "e.lane = %1 AND s.flagged = 0 AND s.isShootOff = 0")
            .arg(lane))
        .toInt();
}

// The lanes whose finalists are still in the final.
QList<int> lanesInTheFinal(const QString& home)
{
    QList<int> lanes;
    const QStringList found = finalsQuery(home,
        QStringLiteral("SELECT group_concat(lane) FROM (SELECT lane FROM finals_entries WHERE liveStatus != "
                       "'eliminated' ORDER BY lane)"))
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& lane : found) {
        lanes.append(lane.toInt());
    }
    return lanes;
}

// The late-shot rejections the lane's target was told.
int rejectionsTold(KillTargets& fakes, int lane)
{
    int told = 0;
    for (const QString& line : fakes.lane(lane).receivedLines()) {
        told += line.contains(QStringLiteral("SHOT_REJECTED")) ? 1 : 0;
    }
    return told;
}

bool rejectionsToldOnEveryLane(KillTargets& fakes, int count)
{
    for (int lane = 1; lane <= kFinalists; ++lane) {
        if (rejectionsTold(fakes, lane) != count) {
            qWarning().noquote() << "lane" << lane << "was told" << rejectionsTold(fakes, lane)
                                 << "rejections";
            return false;
        }
    }
    return true;
}

bool targetsIn(KillTargets& fakes, const QList<int>& lanes, const QString& phase)
{
    return waitUntil([&] {
        return std::all_of(
            lanes.cbegin(), lanes.cend(), [&](int lane) { return fakes.lane(lane).compPhase() == phase; });
    });
}

// The console's late-shot dialogs acknowledged one by one; how many there were.
int acknowledgeLateShots(AppProcess& app, int settleMs)
{
    int acknowledged = 0;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < settleMs) {
        if (app.shown(QStringLiteral("acknowledgeLateShot"))
            && app.click(QStringLiteral("acknowledgeLateShot"))) {
            ++acknowledged;
            quiet.restart();
        }
        QTest::qWait(100);
    }
    return acknowledged;
}

// The console stays drawn behind the late-shot dialog, dimmed by its barrier: outside the dialog the
// window holds the console's many colours, not one flat black. Empty when it does, else what is seen.
QString consoleBehindLateShot(AppProcess& app)
{
    if (!app.waitShown(QStringLiteral("lateShotDialog"), 20000)) {
        return QStringLiteral("no late-shot dialog");
    }
    // The first frame after the dialog opens is what the range officer sees.
    QTest::qWait(200);
    const std::optional<AppProcess::WindowPicture> shot = app.grab(QStringLiteral("lateShotDialog"));
    if (!shot) {
        return QStringLiteral("the window could not be grabbed");
    }
    const QImage picture = shot->picture.convertToFormat(QImage::Format_RGB32);
    const QRect dialog = shot->widget.adjusted(-24, -24, 24, 24);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!dialog.contains(x, y)) {
                colours.insert(picture.pixel(x, y));
            }
        }
    }
    if (colours.size() >= 8) {
        return {};
    }
    const QString kept
        = QDir::temp().filePath(QStringLiteral("late-shot-behind-%1.png").arg(app.processId()));
    picture.save(kept);
    return QStringLiteral("%1 colours behind the dialog (picture %2)").arg(colours.size()).arg(kept);
}

// The lane display on lane 1 and the TV leaderboard agree with the database's totals; empty when they
// do within the time, else what they show.
QString viewsDisagree(RunWatchers& views, const QString& home, int withinMs)
{
    QString seen;
    const bool agree = waitUntil(
        [&] {
            const QList<Json> snapshots = views.tablet.framesOfType(QStringLiteral("lane_snapshot"));
            if (snapshots.isEmpty()) {
                seen = QStringLiteral("no lane snapshot");
                return false;
            }
            const Json& snapshot = snapshots.last();
            double total = 0.0;
            for (const Json& shot : snapshot.value("shots", Json::array())) {
                total += shot.value("decimalScore", 0.0);
            }
            const qsizetype shots = snapshot.value("shots", Json::array()).size();
            const qsizetype sighters = snapshot.value("sighting_shots", Json::array()).size();
            seen = QStringLiteral("lane 1 display: %1 shots, %2, %3 sighters; database: %4 shots, %5")
                       .arg(shots)
                       .arg(total)
                       .arg(sighters)
                       .arg(storedLaneShots(home, 1))
                       .arg(storedTotal(home, 1));
            if (shots != storedLaneShots(home, 1) || std::abs(total - storedTotal(home, 1)) > 0.001
                || sighters != 1) {
                return false;
            }
            const QList<Json> boards = views.tv.framesOfType(QStringLiteral("leaderboard_data"));
            if (boards.isEmpty()) {
                seen = QStringLiteral("no leaderboard");
                return false;
            }
            for (const Json& row : boards.last().value("rankings", Json::array())) {
                const int lane = row.value("lane", 0);
                if (std::abs(row.value("score", 0.0) - storedTotal(home, lane)) > 0.001) {
                    seen = QStringLiteral("TV lane %1: %2; database: %3")
                               .arg(lane)
                               .arg(row.value("score", 0.0))
                               .arg(storedTotal(home, lane));
                    return false;
                }
            }
            return boards.last().value("rankings", Json::array()).size()
                == static_cast<std::size_t>(kFinalists);
        },
        withinMs);
    return agree ? QString() : seen;
}

} // namespace

// An ISSF final on eight lanes of the real executable, with one sighter a lane, killed (kill -9) twice.
// Before the first kill every finalist fires once after the STOP of series 1, heard live; while the
// controller is down after series 2 every finalist fires once more after the STOP, a shot only the
// target keeps. Each late shot is stored once as a flagged row and told once; the resumed final's lane
// displays and TV show the database's totals, sighter included, within 2 s; the final runs on to its
// medals.
class tst_RangeFinalLateShotsRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lateShotsAreStoredAndToldOnceThroughTwoKills()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(kFinalists);
        for (FakeTarget& target : fakes.targets) {
            target.setBlackBoxMode();
        }
        fakes.save(home.path());
        seedQualifiers(home.path());
        const auto fire = [&](int lane, double y = 0.0) { fakes.lane(lane).sendShot(xOfLane(lane), y); };
        int counted = 0;
        const auto window = [&](const QString& start, int shots, AppProcess& app) {
            const QList<int> lanes = lanesInTheFinal(home.path());
            if (!pressPrimaryWhen(app, start) || !targetsIn(fakes, lanes, QStringLiteral("MATCH"))) {
                return QStringLiteral("%1 did not arm the lanes\n").arg(start) + logTail(app);
            }
            for (int shot = 0; shot < shots; ++shot) {
                for (int lane : lanes) {
                    fire(lane, 0.01 * (counted + shot));
                }
            }
            counted += shots * static_cast<int>(lanes.size());
            if (!waitUntil([&] { return storedShots(home.path()) == counted; }, 20000)) {
                QStringList lane1;
                for (const QString& line : app.logLines()) {
                    if (line.contains(QStringLiteral("lane 1")) || line.contains(QStringLiteral("Lane 1"))) {
                        lane1.append(line);
                    }
                }
                qWarning().noquote()
                    << lane1.mid(std::max<qsizetype>(0, lane1.size() - 60)).join(QLatin1Char('\n'));
                qWarning().noquote() << finalsQuery(home.path(),
                    QStringLiteral(
                        "SELECT group_concat(s.shotNo || '/' || s.flagged || '/' || ifnull(s.targetN, '-') "
                        "|| '/' || s.x || '/' || s.y || '/' || s.stage, ' ') FROM finals_shots s JOIN "
                        "finals_entries e ON e.id = s.entryId WHERE e.lane = 1"));
                return QStringLiteral("%1: %2 of %3 stored, %4 flagged")
                    .arg(start)
                    .arg(storedShots(home.path()))
                    .arg(counted)
                    .arg(flaggedShots(home.path()));
            }
            // The window closes on the last shot: the targets go back to sighters.
            return targetsIn(fakes, lanes, QStringLiteral("SIGHTER"))
                ? QString()
                : QStringLiteral("%1 stayed open").arg(start);
        };
        const auto confirmIfAsked = [](AppProcess& app) {
            if (app.waitShown(QStringLiteral("confirmAndContinue"), 1500)) {
                app.click(QStringLiteral("confirmAndContinue"));
            }
        };

        auto app = std::make_unique<AppProcess>(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(app->connectDriver());
        QVERIFY2(startPracticeAirPistolFinal(*app), qPrintable(logTail(*app)));
        // One sighter a lane in the sighting, then series 1 and a shot after its STOP on every lane.
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("START")), qPrintable(logTail(*app)));
        QVERIFY(waitUntil([&] {
            return app->text(QStringLiteral("primaryAction")).startsWith(QStringLiteral("END SIGHTING"));
        }));
        for (int lane = 1; lane <= kFinalists; ++lane) {
            fire(lane, -3.0);
        }
        QTest::qWait(1000);
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("END SIGHTING EARLY")), qPrintable(logTail(*app)));
        QString failure = window(QStringLiteral("START SERIES 1"), 5, *app);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (int lane = 1; lane <= kFinalists; ++lane) {
            fire(lane, 3.0);
        }
        QVERIFY2(waitUntil([&] { return flaggedShots(home.path()) == kFinalists; }, 20000),
            qPrintable(
                QStringLiteral("%1 late shots flagged\n").arg(flaggedShots(home.path())) + logTail(*app)));
        QVERIFY(waitUntil([&] { return rejectionsToldOnEveryLane(fakes, 1); }));
        const QString behindLive = consoleBehindLateShot(*app);
        QVERIFY2(behindLive.isEmpty(), qPrintable(behindLive));
        const int toldLive = acknowledgeLateShots(*app, 2000);
        QVERIFY2(toldLive >= 1 && toldLive <= kFinalists, qPrintable(QString::number(toldLive)));
        confirmIfAsked(*app);

        // Kill 1, after the late shots the controller heard: none of them is stored or told again.
        {
            RunWatchers views;
            bool watching = false;
            const QString resumed = killAndResume(
                app, home.path(), [] {},
                [&](AppProcess& started) {
                    watching = started.waitLogged(QStringLiteral("WebSocket started on port"))
                        && views.open(started);
                });
            QVERIFY2(resumed.isEmpty(), qPrintable(QStringLiteral("kill 1: ") + resumed));
            QVERIFY(watching);
            const QString differs = viewsDisagree(views, home.path(), 2000);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after kill 1: ") + differs));
            QCOMPARE(acknowledgeLateShots(*app, 4000), 0);
            QVERIFY(rejectionsToldOnEveryLane(fakes, 1));
            QCOMPARE(flaggedShots(home.path()), kFinalists);
            QCOMPARE(storedShots(home.path()), counted);
        }
        confirmIfAsked(*app);
        failure = window(QStringLiteral("START SERIES 2"), 5, *app);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        confirmIfAsked(*app);

        // Kill 2, and a shot after the STOP of series 2 on every lane while the controller is down: the
        // resumed final takes each from the target once, flagged, and tells it once.
        {
            RunWatchers views;
            bool watching = false;
            const QString resumed = killAndResume(
                app, home.path(),
                [&] {
                    for (int lane = 1; lane <= kFinalists; ++lane) {
                        fire(lane, 4.0);
                    }
                },
                [&](AppProcess& started) {
                    watching = started.waitLogged(QStringLiteral("WebSocket started on port"))
                        && views.open(started);
                });
            QVERIFY2(resumed.isEmpty(), qPrintable(QStringLiteral("kill 2: ") + resumed));
            QVERIFY(watching);
            QVERIFY2(waitUntil([&] { return flaggedShots(home.path()) == 2 * kFinalists; }, 20000),
                qPrintable(QStringLiteral("%1 late shots flagged\n").arg(flaggedShots(home.path()))
                    + logTail(*app)));
            const QString differs = viewsDisagree(views, home.path(), 2000);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after kill 2: ") + differs));
            const QString behind = consoleBehindLateShot(*app);
            QVERIFY2(behind.isEmpty(), qPrintable(QStringLiteral("after kill 2: ") + behind));
            const int toldAfter = acknowledgeLateShots(*app, 3000);
            QVERIFY2(toldAfter >= 1 && toldAfter <= kFinalists, qPrintable(QString::number(toldAfter)));
            QCOMPARE(storedShots(home.path()), counted);
        }
        confirmIfAsked(*app);

        // On to the medals: single shots, an elimination after every second one, the medal match.
        QVERIFY2(pressPrimaryWhen(*app, QStringLiteral("GO TO SINGLE SHOTS")), qPrintable(logTail(*app)));
        for (int guard = 0; guard < 60; ++guard) {
            if (finalsQuery(home.path(), QStringLiteral("SELECT status FROM finals"))
                == QLatin1String("complete")) {
                break;
            }
            confirmIfAsked(*app);
            QCOMPARE(acknowledgeLateShots(*app, 0), 0);
            const QString primary = app->text(QStringLiteral("primaryAction"));
            if (primary.startsWith(QStringLiteral("START SHOT"))
                || primary.startsWith(QStringLiteral("START MEDAL SHOT"))) {
                failure = window(primary.section(QLatin1Char(' '), 0,
                                     primary.startsWith(QStringLiteral("START MEDAL")) ? 3 : 2),
                    1, *app);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            } else if (primary.startsWith(QStringLiteral("ELIMINATION DUE"))) {
                QVERIFY(app->waitShown(QStringLiteral("eliminateButton")));
                QVERIFY(app->click(QStringLiteral("eliminateButton")));
                QVERIFY(waitUntil([&] { return app->text(QStringLiteral("primaryAction")) != primary; }));
            } else {
                QTest::qWait(300);
            }
        }
        QCOMPARE(finalsQuery(home.path(), QStringLiteral("SELECT status FROM finals")),
            QStringLiteral("complete"));
        QCOMPARE(
            finalsQuery(home.path(), QStringLiteral("SELECT winnerLane FROM finals")), QStringLiteral("1"));
        // Every shot a target fired is stored once: counted, or flagged for the jury, or a sighter the
        // final does not store. Each finalist has its two late shots flagged and nothing more.
        QCOMPARE(flaggedShots(home.path()), 2 * kFinalists);
        QCOMPARE(finalsQuery(home.path(),
                     QStringLiteral(
                         "SELECT COUNT(*) FROM (SELECT entryId FROM finals_shots WHERE flagged = 1 GROUP BY "
                         "entryId HAVING COUNT(*) = 2 AND COUNT(DISTINCT targetN) = 2)")),
            QString::number(kFinalists));
        for (int lane = 1; lane <= kFinalists; ++lane) {
            const int stored = storedLaneShots(home.path(), lane);
            QCOMPARE(finalsQuery(home.path(),
                         QStringLiteral(
                             "SELECT COUNT(DISTINCT s.shotNo) FROM finals_shots s JOIN finals_entries e ON "
                             "e.id = s.entryId WHERE e.lane = %1 AND s.flagged = 0 AND s.isShootOff = 0")
                             .arg(lane))
                         .toInt(),
                stored);
            QCOMPARE(static_cast<int>(fakes.lane(lane).blackBoxShots().size()), 1 + stored + 2);
        }
        QVERIFY(rejectionsToldOnEveryLane(fakes, 2));
        QCOMPARE(storedLaneShots(home.path(), 1), 24);
        QCOMPARE(storedLaneShots(home.path(), 8), 12);
        QVERIFY(app->closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeFinalLateShotsRoad)
#include "tst_range_final_late_shots_road.moc"
