#include "host/quit_handshake.h"
#include "tests/e2e/solo_road_steps.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/film_probe.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::digest;
using tarvex::test::FakeTarget;
using tarvex::test::probe;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::test::solo_road::connectThroughPanel;
using tarvex::test::solo_road::databaseIn;

namespace
{

// The real executable with the simulated headband, the only band a confined machine has.
QProcessEnvironment withSimulatedBand()
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TARVEX_HEADBAND"), QStringLiteral("simulated"));
    return extra;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The frames decoded, not the count the file states.
QString probeFrames(const QString& path)
{
    return probe(path,
        { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=width,height,duration,nb_read_frames") });
}

// The copy in Downloads that the done view names.
QString savedFilm(AppProcess& app)
{
    const QString shown = app.text(QStringLiteral("film-saved-path"));
    return shown.startsWith(QStringLiteral("Saved to ")) ? shown.mid(9) : QString();
}

// The frame the progress view counts, 0 before its first record.
int framesCounted(AppProcess& app)
{
    const QString text = app.text(QStringLiteral("film-progress-text"));
    return text.startsWith(QStringLiteral("Frame ")) ? text.section(QLatin1Char(' '), 1, 1).toInt() : 0;
}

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
    const QString practice = QStringLiteral("matchModeCard_practice");
    // The profile and event questions come until answered, the tour once.
    for (const QString& step : { QStringLiteral("completeProfileLater"), QStringLiteral("eventRow0"),
             QStringLiteral("academy_tour_close") }) {
        if (!waitUntil([&] { return app.shown(step) || app.shown(practice); }, 10000)) {
            return false;
        }
        spinFor(300);
        if (app.shown(step)) {
            app.click(step);
        }
    }
    return app.waitShown(practice) && !app.shown(QStringLiteral("notAvailablePage"));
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
    // Closing the window mid-film ends the process within the quit handshake's wait, leaving only the
    // whole films made before; the next start films the session whole.
    void closingTheWindowMidFilmLeavesOnlyWholeFilms()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        const QString films = home.filePath(QStringLiteral(".cache/tarvex/match_films"));
        const QString downloads = home.filePath(QStringLiteral("Downloads"));
        QStringList wholeFilms;
        QStringList downloadsBefore;

        {
            AppProcess app(home.path(), driver, withSimulatedBand());
            QVERIFY(openSoloHome(app));
            QVERIFY(app.click(QStringLiteral("matchModeCard_practice")));
            QVERIFY(app.waitShown(QStringLiteral("matchModeDialogStart")));
            QVERIFY(app.click(QStringLiteral("matchModeDialogStart")));
            QVERIFY(connectThroughPanel(app, target));
            QVERIFY(app.click(QStringLiteral("headbandStatusButton")));
            QVERIFY(app.waitShown(QStringLiteral("headbandConnect_0")));
            QVERIFY(app.click(QStringLiteral("headbandConnect_0")));
            QVERIFY(app.waitShown(QStringLiteral("headbandConnectedView"), 20000));
            for (int shot = 0; shot < 6; ++shot) {
                target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
                spinFor(300);
            }
            const QString db = databaseIn(home.path());
            QVERIFY(waitUntil(
                [&] {
                    return tarvex::test::sqliteRead(
                               db, QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))
                        == QLatin1String("6");
                },
                30000));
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

            QVERIFY(app.click(QStringLiteral("film-generate")));
            QStringList counted;
            QVERIFY(waitUntil(
                [&] {
                    const QString shown = app.text(QStringLiteral("film-progress-text"));
                    if (shown.startsWith(QStringLiteral("Frame ")) && !counted.contains(shown)) {
                        counted << shown;
                    }
                    return app.shown(QStringLiteral("film-saved-path"));
                },
                240000));
            const QRegularExpression progress(
                QStringLiteral("^Frame (\\d+)0 of 330( · about \\d+:\\d\\d left)?$"));
            QVERIFY(!counted.isEmpty());
            for (const QString& shown : std::as_const(counted)) {
                const QRegularExpressionMatch match = progress.match(shown);
                QVERIFY2(match.hasMatch(), qPrintable(shown));
                QCOMPARE(match.hasCaptured(2), match.captured(1).toInt() >= 6);
            }
            QVERIFY(QRegularExpression(QStringLiteral("^Share · 0:11 · \\d+\\.\\d MB$"))
                        .match(app.text(QStringLiteral("film-done-summary")))
                        .hasMatch());
            const QString share = savedFilm(app);
            QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(downloads)
                         + QStringLiteral("/Velorin_[A-Za-z0-9]+_") + event
                         + QStringLiteral("_\\d{4}-\\d\\d-\\d\\d_share\\.mp4$"))
                         .match(share)
                         .hasMatch(),
                qPrintable(share));
            QCOMPARE(filesIn(films), QStringList { QFileInfo(share).fileName() });
            QCOMPARE(digest(share), digest(QDir(films).filePath(QFileInfo(share).fileName())));
            QCOMPARE(probe(share,
                         { QStringLiteral("-show_entries"),
                             QStringLiteral("stream=codec_name,profile,pix_fmt,width,height,r_frame_rate") }),
                QStringLiteral("codec_name=h264\nprofile=High\nwidth=1280\nheight=720\npix_fmt=yuv420p\nr_"
                               "frame_rate=30/1"));
            QCOMPARE(probeFrames(share),
                QStringLiteral("width=1280\nheight=720\nduration=11.000000\nnb_read_frames=330"));

            QVERIFY(app.click(QStringLiteral("film-make-another")));
            QVERIFY(app.waitShown(QStringLiteral("film-cut-review")));
            QVERIFY(app.click(QStringLiteral("film-cut-review")));
            QVERIFY(app.click(QStringLiteral("film-generate")));
            QVERIFY(app.waitShown(QStringLiteral("film-saved-path"), 240000));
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

            QElapsedTimer closing;
            closing.start();
            QCOMPARE(app.call({ QStringLiteral("close") }), QStringLiteral("ok"));
            QVERIFY(waitUntil([&] { return !app.isRunning(); }, 15000));
            const qint64 exitMs = closing.elapsed();
            qInfo("closed mid-film: the process ended %lld ms after the window's close", exitMs);
            QVERIFY2(exitMs < qint64(tarvex::host::QuitHandshake::kDefaultTimeout.count()),
                qPrintable(QString::number(exitMs)));
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
        }

        QCOMPARE(filesIn(films), wholeFilms);
        QCOMPARE(filesIn(downloads), downloadsBefore);

        {
            AppProcess app(home.path(), driver, withSimulatedBand());
            QVERIFY(openSoloHome(app));
            QVERIFY(app.click(QStringLiteral("matchModeCard_practice")));
            QVERIFY(app.waitShown(QStringLiteral("matchModeDialogLoad")));
            QVERIFY(app.click(QStringLiteral("matchModeDialogLoad")));
            // A practice stays open until it is ended: the browser offers it to resume, and the solo
            // screen's review opens its report.
            QVERIFY(app.waitShown(QStringLiteral("resumeSession"), 15000));
            QVERIFY(app.click(QStringLiteral("resumeSession")));
            QVERIFY(app.waitShown(QStringLiteral("reviewButton"), 15000));
            QVERIFY(app.click(QStringLiteral("reviewButton")));
            QVERIFY(app.waitShown(QStringLiteral("reportAction_matchVideo")));
            QVERIFY(app.click(QStringLiteral("reportAction_matchVideo")));
            QVERIFY(startFullFilm(app));
            QVERIFY(app.waitShown(QStringLiteral("film-saved-path"), 480000));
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
