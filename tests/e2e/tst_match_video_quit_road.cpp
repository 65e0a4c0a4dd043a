#include "tests/e2e/match_video_road_steps.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/film_probe.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

#include <algorithm>

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::digest;
using tarvex::test::FakeTarget;
using tarvex::test::probe;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using namespace tarvex::test::match_video_road;

namespace
{

// Door, guest and its first event to the solo home, past the tour a new player gets once.
bool openSoloHome(AppProcess& app)
{
    if (!app.connectDriver() || !app.waitShown(QStringLiteral("doorChooserDoor0"))
        || !app.click(QStringLiteral("doorChooserDoor0"))
        || !app.waitShown(QStringLiteral("playerCard_builtin-guest"))
        || !app.click(QStringLiteral("playerCard_builtin-guest"))
        || !app.waitShown(QStringLiteral("pinPromptField"))
        || !app.type(QStringLiteral("pinPromptField"), qEnvironmentVariable("TARVEX_GUEST_PIN"))
        || !app.click(QStringLiteral("pinPromptVerify"))) {
        return false;
    }
    return passPromptsToSoloHome(app);
}

// The Match video screen's Full cut and "Create video", once its options view shows.
bool startFullFilm(AppProcess& app)
{
    return app.waitShown(QStringLiteral("film-cut-full"), 20000) && app.click(QStringLiteral("film-cut-full"))
        && app.click(QStringLiteral("film-generate")) && app.waitShown(QStringLiteral("film-progress-text"));
}

} // namespace

// The host process closed by its window while a film renders, and started again.
class tst_MatchVideoQuitRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Closing the window mid-film ends the process on the application's answer to the quit
    // handshake, leaving only the whole films made before; the next start films the session whole.
    void closingTheWindowMidFilmLeavesOnlyWholeFilms()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        FilmRoadRig rig;
        auto& [home, target, driver, films, downloads] = rig;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        QStringList wholeFilms;
        QStringList downloadsBefore;

        {
            AppProcess app(home.path(), driver, withSimulatedBand());
            QVERIFY(openSoloHome(app));
            QVERIFY(shootSixShotPractice(app, target, home.path()));
            QVERIFY(app.click(QStringLiteral("reviewButton")));
            QVERIFY(app.waitShown(QStringLiteral("reportAction_matchVideo")));
            QVERIFY(app.click(QStringLiteral("reportAction_matchVideo")));

            // A Share and a Review film first, as a new user makes them: the quit must leave them alone.
            QVERIFY(app.waitShown(QStringLiteral("film-generate"), 20000));
            const QString heading = app.text(QStringLiteral("film-heading"));
            const QString event = heading.endsWith(QStringLiteral(" · AIR RIFLE 10M"))
                ? QStringLiteral("AIRRIFLE10M")
                : heading.endsWith(QStringLiteral(" · AIR PISTOL 10M")) ? QStringLiteral("AIRPISTOL10M")
                                                                        : QString();
            QVERIFY2(!event.isEmpty(), qPrintable(heading));
            QVERIFY(app.text(QStringLiteral("film-summary")).startsWith(QStringLiteral("6 shots · ")));
            QVERIFY(app.text(QStringLiteral("film-cut-share")).startsWith(QStringLiteral("Share  0:11 ")));
            QVERIFY(app.text(QStringLiteral("film-cut-review")).startsWith(QStringLiteral("Review  0:23 ")));
            QVERIFY(app.text(QStringLiteral("film-cut-full")).startsWith(QStringLiteral("Full  0:53 ")));
            // The band recorded every shot's window: no note that the film holds target and score only.
            QVERIFY(!app.shown(QStringLiteral("film-no-biometrics")));

            makeSixShotShareFilm(app);
            if (QTest::currentTestFailed()) {
                return;
            }
            const QString share = savedFilm(app);
            QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(downloads)
                         + QStringLiteral("/Velorin_[A-Za-z0-9]+_") + event
                         + QStringLiteral("_\\d{4}-\\d\\d-\\d\\d_share\\.mp4$"))
                         .match(share)
                         .hasMatch(),
                qPrintable(share));
            QCOMPARE(filesIn(films), QStringList { QFileInfo(share).fileName() });
            checkShareCopy(share, films);
            if (QTest::currentTestFailed()) {
                return;
            }

            QVERIFY(app.click(QStringLiteral("film-make-another")));
            QVERIFY(app.waitShown(QStringLiteral("film-cut-review")));
            QVERIFY(app.click(QStringLiteral("film-cut-review")));
            QVERIFY(app.click(QStringLiteral("film-generate")));
            const QString reviewStopped = waitFilmSaved(app);
            QVERIFY2(reviewStopped.isEmpty(), qPrintable(reviewStopped));
            const QString review = savedFilm(app);
            QCOMPARE(QFileInfo(review).absolutePath(), QFileInfo(share).absolutePath());
            QVERIFY(review.endsWith(QStringLiteral("_review.mp4")));
            QCOMPARE(probeFrames(review),
                QStringLiteral("width=1920\nheight=1080\nduration=23.000000\nnb_read_frames=690"));
            wholeFilms = filesIn(films);
            QCOMPARE(wholeFilms.size(), 2);
            downloadsBefore = filesIn(downloads);
            QCOMPARE(downloadsBefore.size(), 2);

            QVERIFY(app.click(QStringLiteral("film-make-another")));
            QVERIFY(startFullFilm(app));
            QVERIFY(waitUntil([&] { return framesCounted(app) >= 100; }, 240000));
            QCOMPARE(filesIn(films).size(), 3);

            QCOMPARE(app.call({ QStringLiteral("close") }), QStringLiteral("ok"));
            // The process ends on its own; how long its exit takes (a sanitizer's leak scan, a busy
            // machine) is no part of what the quit decides.
            QVERIFY(waitUntil([&] { return !app.isRunning(); }, 15000));
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            if (app.exitCode() != 0) {
                // What the process printed at its end tells why it did not end well (a sanitizer's report).
                const QStringList said = app.logLines();
                const qsizetype from = std::max<qsizetype>(0, said.size() - 200);
                for (const QString& line : said.mid(from)) {
                    qWarning("%s", qPrintable(line));
                }
            }
            QCOMPARE(app.exitCode(), 0);
            // The application answered the quit question mid-film: the quit did not wait out the
            // handshake.
            QCOMPARE(app.logCount(QStringLiteral("tarvex: quit approved")), 1);
            QCOMPARE(app.logCount(QStringLiteral("tarvex: quit approved (Answered)")), 1);
        }

        QCOMPARE(filesIn(films), wholeFilms);
        QCOMPARE(filesIn(downloads), downloadsBefore);

        {
            AppProcess app(home.path(), driver, withSimulatedBand());
            QVERIFY(openSoloHome(app));
            QVERIFY(openStoredPracticeReport(app));
            QVERIFY(app.click(QStringLiteral("reportAction_matchVideo")));
            QVERIFY(startFullFilm(app));
            const QString fullStopped = waitFilmSaved(app);
            QVERIFY2(fullStopped.isEmpty(), qPrintable(fullStopped));
            const QString saved = savedFilm(app);
            QVERIFY(saved.endsWith(QStringLiteral("_full.mp4")));
            QCOMPARE(filesIn(downloads).size(), downloadsBefore.size() + 1);
            QCOMPARE(filesIn(films).size(), wholeFilms.size() + 1);
            QCOMPARE(probeFrames(saved),
                QStringLiteral("width=1920\nheight=1080\nduration=53.000000\nnb_read_frames=1590"));
            QVERIFY(app.closeAndWait());
        }
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoQuitRoad)
#include "tst_match_video_quit_road.moc"
