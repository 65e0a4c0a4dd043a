/*
 * Shoots six air pistol shots at a simulated target without biometrics, opens the match video from
 * the report and checks the film made from them. Control runs from the solo home through the mode
 * dialog, the live session and the review button to the report and the video screen. The database
 * is read along the way to know when the shots are stored. The film's length, its note and one
 * decoded frame are then compared with what the timeline and the painter give for the same shots.
 * The frame writer has to be registered before the render is started.
 */
#include "match_video_from_start.h"
#include "report_pages.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_match_video_paper_from_start
{

using namespace tarvex;
using namespace tarvex::test::match_video;

// A session shot without the headband, filmed from its Match Report through the host's real writer.
class tst_MatchVideoPaperFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tarvex::shell::ServiceLocator& locator = tarvex::test::registry();
        reports::registerMatchVideo(locator, tarvex::test::registerReportPages(locator));
    }

    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // A 10 m air pistol session shot without the headband: the cards and the note that the film holds
    // target and score only, and a Share film of the paper target card.
    void aSessionWithoutTheBandFilmsThePaperCard()
    {
        SoloTrainerApp app;
        host::FrameEncoderChannel writer;
        writer.registerOn(app.window->link.hostSide());
        // The guest is stored with airPistol10m as its event, which the film's heading shows
        // further down as AIR PISTOL 10M.
        players::ui::MatchSelectorScreen* home
            = app.openSoloHome([] { tarvex::test::storeGuestAs(true, QStringLiteral("airPistol10m")); });
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(
            *home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        // The shots are sent once the session's controller reports its connection, not as soon as
        // the screen is up.
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        // The shots step sideways by 0.5, from 0 to 2.5, so no two share a place. qWait() keeps
        // the event loop running for 300 ms after each one, so the application can take it in
        // before the next.
        for (int shot = 0; shot < 6; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        // All six rows have to be in the database before the review button is clicked, because the
        // film's length depends on the number of shots.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return tarvex::test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM shots"))
                    == QLatin1String("6");
            },
            20000));
        QVERIFY(app.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        // The cast gives null while another page is on top, so the assignment serves as the
        // condition and leaves report set once the wait succeeds.
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr;
        }));
        reports::MatchVideoScreen* screen = openMatchVideoFrom(app, report);
        QVERIFY(screen);
        QVERIFY(
            labelText(screen, QStringLiteral("film-heading")).endsWith(QStringLiteral(" · AIR PISTOL 10M")));
        QStringList lengths;
        for (const QString& cut :
            { QStringLiteral("share"), QStringLiteral("review"), QStringLiteral("full") }) {
            auto* card = screen->findChild<QPushButton*>(QStringLiteral("film-cut-") + cut);
            QVERIFY(card);
            lengths << card->property("length").toString();
        }
        // The values follow the loop's order: share, review, full.
        QCOMPARE(lengths,
            (QStringList { QStringLiteral("0:11"), QStringLiteral("0:23"), QStringLiteral("0:53") }));
        QCOMPARE(labelText(screen, QStringLiteral("film-no-biometrics")),
            QStringLiteral("Target and score only — connect Velorin for biometrics."));
        // The note above is what the user reads; this asks the film's own data for the same fact.
        QVERIFY(!biometrics::hasBiometrics(*screen->film()));

        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->copyEnded(); }, 240000));
        QVERIFY(screen->savedPath());
        const QString copy = *screen->savedPath();
        // 330 frames are the 11 seconds shown on the share card, at 30 frames a second.
        QCOMPARE(probe(copy,
                     { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                         QStringLiteral("stream=nb_read_frames,width,height") }),
            QStringLiteral("width=1280\nheight=720\nnb_read_frames=330"));
        // Shot 4 landed: the decoded frame is the painter's, whose card is the paper target's.
        const QList<biometrics::FrameSpec> timeline
            = biometrics::buildFilmTimeline(biometrics::FilmCut::share, screen->film()->shots());
        // Gives 115: three shots of 30 frames each have passed, and the fourth is 25 frames into
        // its own second. The next check confirms that this shot is on the target by then.
        const int index = 3 * 30 + 25;
        QVERIFY(timeline.at(index).shot == 4 && timeline.at(index).onTarget == 4);
        const QString still = QFileInfo(copy).absoluteDir().filePath(QStringLiteral("paper.png"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), copy,
                QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,%1)").arg(index),
                QStringLiteral("-frames:v"), QStringLiteral("1"), still });
        QVERIFY(ffmpeg.waitForFinished(60000));
        const QImage decoded = QImage(still).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(decoded.size(), QSize(1280, 720));
        const QImage painted = reports::renderFilmFrame(screen->film(), timeline.at(index),
            biometrics::FilmCut::share, shell::SupportContact::fromBuild().website)
                                   .convertToFormat(QImage::Format_RGB32);
        // The painter gets the same film, timeline entry, cut and website as the render, so what
        // remains between the pictures is the loss from video coding.
        const double difference = tarvex::test::comparePictures(decoded, painted, 48).fraction();
        QVERIFY2(difference < 0.02, qPrintable(QString::number(difference)));
        // A failed check returns before this line and leaves the still beside the film for
        // inspection; -y overwrites it on the next run.
        QFile::remove(still);
        writer.shutdown();
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoPaperFromStart)
} // namespace tst_match_video_paper_from_start
#include "tst_match_video_paper_from_start.moc"
