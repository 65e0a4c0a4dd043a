#include "tests/e2e/match_video_road_steps.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/film_probe.h"
#include "tests/support/paint_watch.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "tests/support/test_runner.h"

using tarvex::test::AppProcess;
using tarvex::test::digest;
using tarvex::test::FakeTarget;
using tarvex::test::PaintWatch;
using tarvex::test::probe;
using tarvex::test::spinFor;
using tarvex::test::sqliteRead;
using tarvex::test::waitUntil;
using namespace tarvex::test::match_video_road;

namespace
{

const QString kName = QStringLiteral("Mara Velt");
const QString kPin = QStringLiteral("2468");

// The new player's card on the players hub, its PIN when asked, and the questions a new player meets once.
bool choosePlayer(AppProcess& app, const QString& db)
{
    const QString id = sqliteRead(db, QStringLiteral("SELECT id FROM players WHERE name = '") + kName + "'");
    const QString card = QStringLiteral("playerCard_") + id;
    if (id.isEmpty() || !app.waitShown(card) || !app.click(card)) {
        return false;
    }
    if (app.waitShown(QStringLiteral("pinPromptField"), 5000)
        && (!app.type(QStringLiteral("pinPromptField"), kPin)
            || !app.click(QStringLiteral("pinPromptVerify")))) {
        return false;
    }
    return passPromptsToSoloHome(app);
}

bool openPlayersHub(AppProcess& app)
{
    return app.connectDriver() && app.waitShown(QStringLiteral("doorChooserDoor0"))
        && app.click(QStringLiteral("doorChooserDoor0"));
}

// The host's file-size limit, changed while it runs.
bool limitFileSize(qint64 pid, rlim_t bytes)
{
    rlimit limit {};
    if (prlimit(pid_t(pid), RLIMIT_FSIZE, nullptr, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return prlimit(pid_t(pid), RLIMIT_FSIZE, &limit, nullptr) == 0;
}

} // namespace

// A new air rifle player's stored session filmed by the real executable after a restart, as a user makes
// the films; then the disk fills under the next film and frees again.
class tst_MatchVideoRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewPlayersStoredSessionIsFilmedAfterARestart()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        FilmRoadRig rig;
        auto& [home, target, driver, films, downloads] = rig;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));

        {
            AppProcess app(home.path(), driver, withSimulatedBand());
            QVERIFY(openPlayersHub(app));
            QVERIFY(app.waitShown(QStringLiteral("addPlayerButton")));
            QVERIFY(app.click(QStringLiteral("addPlayerButton")));
            QVERIFY(app.waitShown(QStringLiteral("addPlayerName")));
            QVERIFY(app.type(QStringLiteral("addPlayerName"), kName));
            QVERIFY(app.type(QStringLiteral("addPlayerPin"), kPin));
            QCOMPARE(app.call({ QStringLiteral("pick"), QStringLiteral("addPlayerEvent"),
                         QStringLiteral("10m Air Rifle") }),
                QStringLiteral("ok"));
            QVERIFY(app.click(QStringLiteral("addPlayerRight")));
            QVERIFY(app.click(QStringLiteral("addPlayerSubmit")));
            QVERIFY(waitUntil([&] { return !app.shown(QStringLiteral("addNewPlayerDialog")); }, 10000));
            QVERIFY(choosePlayer(app, tarvex::test::solo_road::databaseIn(home.path())));
            QVERIFY(shootSixShotPractice(app, target, home.path()));
            spinFor(1000);
            QVERIFY(app.closeAndWait());
        }
        const QString db = tarvex::test::solo_road::databaseIn(home.path());
        const QString total = QString::number(
            sqliteRead(db, QStringLiteral("SELECT totalDecimalScore FROM sessions")).toDouble(), 'f', 1);
        QCOMPARE(total, QStringLiteral("61.2"));

        // Ignored, so that a write past the limit fails with the system's reason instead of ending the host.
        AppProcess app(home.path(), driver, withSimulatedBand(), [] { std::signal(SIGXFSZ, SIG_IGN); });
        QVERIFY(openPlayersHub(app));
        QVERIFY(choosePlayer(app, db));
        QVERIFY(openStoredPracticeReport(app));
        // The notice stays for a second: it is caught as it is painted, not looked for later.
        PaintWatch snack(app, QStringLiteral("snackBarText"), QStringLiteral("text"));
        QVERIFY(snack.open());
        QVERIFY(app.click(QStringLiteral("reportAction_matchVideo")));
        QVERIFY2(snack.waitPainted(QStringLiteral("Preparing match video…"), 5000),
            qPrintable(snack.values().join(QStringLiteral(" | "))));
        QVERIFY(app.waitShown(QStringLiteral("film-generate"), 20000));
        QCOMPARE(app.text(QStringLiteral("film-heading")), kName + QStringLiteral(" · AIR RIFLE 10M"));
        QCOMPARE(app.text(QStringLiteral("film-summary")), QStringLiteral("6 shots · ") + total);
        QVERIFY(app.text(QStringLiteral("film-cut-share")).startsWith(QStringLiteral("Share  0:11 ")));
        QVERIFY(app.text(QStringLiteral("film-cut-review")).startsWith(QStringLiteral("Review  0:23 ")));
        QVERIFY(app.text(QStringLiteral("film-cut-full")).startsWith(QStringLiteral("Full  0:53 ")));
        QVERIFY(!app.shown(QStringLiteral("film-no-biometrics")));

        makeSixShotShareFilm(app);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString day = sqliteRead(db, QStringLiteral("SELECT startTime FROM sessions")).left(10);
        QCOMPARE(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid(), true);
        const QString share = QDir(downloads).filePath(
            QStringLiteral("Velorin_MaraVelt_AIRRIFLE10M_") + day + QStringLiteral("_share.mp4"));
        QCOMPARE(savedFilm(app), share);
        QCOMPARE(filesIn(films), QStringList { QFileInfo(share).fileName() });
        checkShareCopy(share, films);
        if (QTest::currentTestFailed()) {
            return;
        }

        // The disk fills under the Review film: the limit leaves room for the database and its journal to
        // grow, not for the film (which the Review film of these six shots, at about 1.6 MB, outgrows).
        const QDir dbFolder = QFileInfo(db).absoluteDir();
        const qint64 room = QFileInfo(db).size() + 256 * 1024;
        for (const QString& file : dbFolder.entryList(QDir::Files)) {
            QVERIFY2(QFileInfo(dbFolder.filePath(file)).size() < room - 128 * 1024, qPrintable(file));
        }
        QVERIFY(app.click(QStringLiteral("film-make-another")));
        QVERIFY(app.waitShown(QStringLiteral("film-cut-review")));
        QVERIFY(app.click(QStringLiteral("film-cut-review")));
        QVERIFY(limitFileSize(app.processId(), rlim_t(room)));
        QVERIFY(app.click(QStringLiteral("film-generate")));
        QVERIFY2(app.waitShown(QStringLiteral("film-error"), 240000),
            qPrintable(app.text(QStringLiteral("film-progress-text")) + " | "
                + app.text(QStringLiteral("film-done-summary"))));
        const QString failed = app.text(QStringLiteral("film-error"));
        const QString review = QDir(films).filePath(
            QStringLiteral("Velorin_MaraVelt_AIRRIFLE10M_") + day + QStringLiteral("_review.mp4"));
        const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
        // The frames fill the limit long before the end; a trailer that could not be written instead
        // would end the render with the finish text.
        QVERIFY2(
            failed == QStringLiteral("Render failed: frame_failed: Could not write ") + review + ": " + reason
                || failed
                    == QStringLiteral(
                        "Render failed: Bad state: Frame encoder finished without an output path"),
            qPrintable(failed));
        QCOMPARE(app.text(QStringLiteral("film-generate")), QStringLiteral("Try again"));
        QCOMPARE(filesIn(films), QStringList { QFileInfo(share).fileName() });
        QCOMPARE(filesIn(downloads), QStringList { QFileInfo(share).fileName() });

        // Room again: the same Try again makes the whole film, beside the first one.
        QVERIFY(limitFileSize(app.processId(), RLIM_INFINITY));
        QVERIFY(app.click(QStringLiteral("film-generate")));
        const QString reviewStopped = waitFilmSaved(app);
        QVERIFY2(reviewStopped.isEmpty(), qPrintable(reviewStopped));
        const QString reviewCopy = savedFilm(app);
        QCOMPARE(reviewCopy, QDir(downloads).filePath(QFileInfo(review).fileName()));
        QVERIFY(QFileInfo(review).size() > room);
        QCOMPARE(probeFrames(reviewCopy),
            QStringLiteral("width=1920\nheight=1080\nduration=23.000000\nnb_read_frames=690"));
        QCOMPARE(
            filesIn(downloads), (QStringList { QFileInfo(review).fileName(), QFileInfo(share).fileName() }));
        QVERIFY(app.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoRoad)
#include "tst_match_video_road.moc"
