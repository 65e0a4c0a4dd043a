/*
 * Starts the app with a real frame writer and checks what a Full film leaves on disk when it is
 * cancelled, when its screen is closed midway, and when it is allowed to finish. The three runs
 * share one app, one writer and one films folder, so a file left by an earlier run would show up
 * in the later checks. Progress is followed through the screen's frame count, and the finished
 * copy is probed for its size, length and frames.
 */
#include "match_video_from_start.h"
#include "report_pages.h"
#include "shell/service_locator.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_match_video_cancel_from_start
{

using namespace tarvex;
using namespace tarvex::test::match_video;

// Full films of a session shot with the headband, left half-made through the host's real writer.
class tst_MatchVideoCancelFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tarvex::shell::ServiceLocator& locator = tarvex::test::registry();
        // The inner call runs first, so the report pages are registered before the match video
        // that is given its result.
        reports::registerMatchVideo(locator, tarvex::test::registerReportPages(locator));
    }

    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // A Full film cancelled near frame 200, and one left by closing its screen, leave no file in the
    // films folder or Downloads; a Full film made afterwards is whole.
    void cancelledAndClosedFullFilmsLeaveNoPartialFile()
    {
        SoloTrainerApp app;
        host::FrameEncoderChannel writer;
        // The writer is attached to the host side of the window's link before the film screen is
        // opened, so it is in place when the first film starts.
        writer.registerOn(app.window->link.hostSide());
        reports::MatchVideoScreen* screen = shootAndOpenMatchVideo(app, 6);
        QVERIFY(screen);
        const QString films = reports::MatchFilmStore::filmsDirectory();
        // Downloads may already hold files, so its listing is taken now and later compared with,
        // rather than expected to be empty.
        const QStringList downloads = filesIn(tarvex::downloadsDirectory());
        // The page just below the top of the stack is the report that the film screen was opened
        // from. It is kept to check the way back and to open a second film screen.
        auto* report = qobject_cast<match_report::MatchReportScreen*>(app.nav->widget(app.nav->count() - 2));
        QVERIFY(report);
        // Captures the screen variable by reference, so after it is reassigned further down the
        // same lambda clicks the buttons of the new screen.
        const auto startFull = [&] {
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-cut-full")), Qt::LeftButton);
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-generate")), Qt::LeftButton);
        };
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("film-cut-full"))->property("length").toString(),
            QStringLiteral("0:53"));

        startFull();
        // The full film has 1590 frames, so 200 is well before its end and the cancel lands in the
        // middle of the work.
        QVERIFY(tarvex::test::waitUntil([&] { return framesCounted(screen) >= 200; }, 240000));
        // Proves that a partial file exists at this point; without it, the empty folder awaited
        // after the cancel would prove nothing.
        QVERIFY(!filesIn(films).isEmpty());
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-cancel")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return filesIn(films).isEmpty(); }, 10000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return labelText(screen, QStringLiteral("film-error")) == QStringLiteral("Render failed: Bad state: Cancelled"); },
            10000));
        QCOMPARE(filesIn(tarvex::downloadsDirectory()), downloads);

        startFull();
        QVERIFY(tarvex::test::waitUntil([&] { return framesCounted(screen) >= 100; }, 240000));
        QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("matchVideoBack")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav->top() == report; }));
        // The closed screen goes as the event loop deletes it; the test's waits run no such turn.
        QPointer<reports::MatchVideoScreen> closed(screen);
        QVERIFY(tarvex::test::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return closed.isNull();
        }));
        QVERIFY(tarvex::test::waitUntil([&] { return filesIn(films).isEmpty(); }, 10000));
        QCOMPARE(filesIn(tarvex::downloadsDirectory()), downloads);

        // The old screen is gone by now, so the variable must be given the new one before
        // startFull uses it again.
        screen = openMatchVideoFrom(app, report);
        QVERIFY(screen);
        startFull();
        QVERIFY(tarvex::test::waitUntil([&] { return screen->copyEnded(); }, 480000));
        // The copy can end without a saved path, so the path is checked before it is dereferenced.
        QVERIFY(screen->savedPath());
        const QString copy = *screen->savedPath();
        // An exact match: the finished film is the only file in the folder, with nothing left from
        // the two abandoned runs.
        QCOMPARE(filesIn(films), QStringList { QFileInfo(*screen->outputPath()).fileName() });
        QCOMPARE(filesIn(tarvex::downloadsDirectory()).size(), downloads.size() + 1);
        // Counts the frames by decoding the saved copy instead of relying on its header: 53
        // seconds at 30 frames a second are 1590, in line with the 0:53 shown on the button.
        QCOMPARE(probe(copy,
                     { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                         QStringLiteral("stream=nb_read_frames,duration,width,height") }),
            QStringLiteral("width=1920\nheight=1080\nduration=53.000000\nnb_read_frames=1590"));
        writer.shutdown();
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoCancelFromStart)
} // namespace tst_match_video_cancel_from_start
#include "tst_match_video_cancel_from_start.moc"
