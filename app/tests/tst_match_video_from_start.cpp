/*
 * Drives the running application to a finished match film and judges both the film and the screen
 * that makes it. Each case starts a SoloTrainerApp, registers a FrameEncoderChannel on the host
 * side of the window's link, has a session shot, clicks film-generate and waits for copyEnded().
 * The writer has to be registered before that click. One case then probes the saved file and
 * compares a decoded frame with the painter's own; the other measures where the controls lie
 * during and after the render. The registry is shared between cases, so init() fills it and
 * cleanup() takes the database helper out again.
 */
#include "match_video_from_start.h"
#include "report_pages.h"
#include "shell/service_locator.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_match_video_from_start
{

using namespace tarvex;
using namespace tarvex::test::match_video;

namespace
{

// The widget is shown and no ancestor up to its window cuts any part of it off (a scroll area's
// viewport included): the user sees all of it without scrolling.
bool wholeInWindow(QWidget* widget)
{
    // A null widget counts as not in sight, so callers can pass a findChild() result straight in
    // and a missing control fails like a clipped one.
    if (widget == nullptr || !widget->isVisible()) {
        return false;
    }
    // The check is repeated against each ancestor because the window's rectangle alone proves too
    // little. A button at y 900 lies inside a scrolled page 1200 high, yet a viewport 600 high
    // cuts it off.
    for (QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        const QRect placed(widget->mapTo(outer, QPoint(0, 0)), widget->size());
        if (!outer->rect().contains(placed)) {
            return false;
        }
        // A window can itself have a parent widget, which does not clip it, so the climb ends at
        // the first window.
        if (outer->isWindow()) {
            break;
        }
    }
    return true;
}

// Builds the failure text for the geometry checks, for instance "film-cancel@40,700 120x32;
// film-patience@none in 1280x800". Positions are relative to the window, whose size closes the
// line, so an overflow can be read off the numbers.
QString placesOf(reports::MatchVideoScreen* screen, const QStringList& names)
{
    QStringList places;
    for (const QString& name : names) {
        QWidget* widget = screen->findChild<QWidget*>(name);
        places << name + QLatin1Char('@')
                + (widget ? QStringLiteral("%1,%2 %3x%4")
                                .arg(widget->mapTo(widget->window(), QPoint(0, 0)).x())
                                .arg(widget->mapTo(widget->window(), QPoint(0, 0)).y())
                                .arg(widget->width())
                                .arg(widget->height())
                          : QStringLiteral("none"));
    }
    return places.join(QStringLiteral("; ")) + QStringLiteral(" in ")
        + QStringLiteral("%1x%2").arg(screen->window()->width()).arg(screen->window()->height());
}

// The names are looked up afresh on each call, so a polling caller also sees widgets the screen
// has built since the last turn. An empty list gives true.
bool allWholeInWindow(reports::MatchVideoScreen* screen, const QStringList& names)
{
    for (const QString& name : names) {
        if (!wholeInWindow(screen->findChild<QWidget*>(name))) {
            return false;
        }
    }
    return true;
}

} // namespace

// A session shot with the headband, filmed from its Match Report through the host's real writer.
class tst_MatchVideoFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt runs this before each case and before each data row.
    void init()
    {
        tarvex::shell::ServiceLocator& locator = tarvex::test::registry();
        reports::registerMatchVideo(locator, tarvex::test::registerReportPages(locator));
    }

    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    void aRecordedSessionBecomesAShareFilmInDownloads()
    {
        SoloTrainerApp app;
        // Declared after app, so it is destroyed before app, also when a failed check leaves the
        // case early.
        host::FrameEncoderChannel writer;
        writer.registerOn(app.window->link.hostSide());
        reports::MatchVideoScreen* screen = shootAndOpenMatchVideo(app, 4);
        QVERIFY(screen);
        QVERIFY(
            labelText(screen, QStringLiteral("film-heading")).endsWith(QStringLiteral(" · AIR PISTOL 10M"))
            || labelText(screen, QStringLiteral("film-heading"))
                   .endsWith(QStringLiteral(" · AIR RIFLE 10M")));
        QVERIFY(labelText(screen, QStringLiteral("film-summary")).startsWith(QStringLiteral("4 shots · ")));
        // Nine seconds here and the 270 frames counted below are the same length, at the 30 frames
        // a second the probe reports.
        QCOMPARE(
            screen->findChild<QPushButton*>(QStringLiteral("film-cut-share"))->property("length").toString(),
            QStringLiteral("0:09"));
        // The band recorded every shot's window: no note that the film holds target and score only.
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("film-no-biometrics")));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-generate")), Qt::LeftButton);
        // The end of the copy does not say that a file was saved, so savedPath() is checked
        // separately before it is dereferenced. The render gets up to four minutes.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->copyEnded(); }, 240000));
        QVERIFY(screen->savedPath());
        const QString copy = *screen->savedPath();
        QVERIFY(
            copy.startsWith(tarvex::downloadsDirectory() + QLatin1Char('/') + QStringLiteral("Velorin_")));
        QVERIFY(copy.endsWith(QStringLiteral("_share.mp4")));
        QCOMPARE(labelText(screen, QStringLiteral("film-saved-path")), QStringLiteral("Saved to ") + copy);
        QVERIFY(labelText(screen, QStringLiteral("film-done-summary"))
                    .startsWith(QStringLiteral("Share · 0:09 · ")));
        // The file in the downloads folder has to have the same digest as the rendered output it
        // was copied from.
        QCOMPARE(digest(copy), digest(*screen->outputPath()));
        // The probe prints the fields in its own order, not the requested one: pix_fmt comes
        // before r_frame_rate in the expected text although it was asked for last.
        QCOMPARE(probe(copy,
                     { QStringLiteral("-show_entries"),
                         QStringLiteral("stream=codec_name,width,height,r_frame_rate,pix_fmt") }),
            QStringLiteral("codec_name=h264\nwidth=1280\nheight=720\npix_fmt=yuv420p\nr_frame_rate=30/1"));
        // With -count_frames the stream is decoded and its frames are counted, so the number does
        // not rest on what the container states.
        QCOMPARE(probe(copy,
                     { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                         QStringLiteral("stream=nb_read_frames") }),
            QStringLiteral("nb_read_frames=270"));
        // Frame 73 holds shot 3 just landed: decoded from the film, it is the frame the painter gives.
        const QList<biometrics::FrameSpec> timeline
            = biometrics::buildFilmTimeline(biometrics::FilmCut::share, screen->film()->shots());
        // Pins the frame on which the third shot appears: the count on the target goes from 2 at
        // index 72 to 3 at index 73. Should the timeline change, the case stops here rather than
        // at a puzzling picture difference.
        QVERIFY(timeline.at(73).shot == 3 && timeline.at(73).onTarget == 3 && timeline.at(72).onTarget == 2);
        const QString still = QFileInfo(copy).absoluteDir().filePath(QStringLiteral("frame73.png"));
        QProcess ffmpeg;
        // The filter's n counts from 0, as timeline.at() does, so both mean the same frame by 73.
        // The comma is escaped because a bare one separates filters in ffmpeg's syntax, and -y
        // replaces a still left by an earlier run.
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), copy,
                QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,73)"), QStringLiteral("-frames:v"),
                QStringLiteral("1"), still });
        QVERIFY(ffmpeg.waitForFinished(60000));
        // If there is no still to load, the image is null and the size check below fails.
        const QImage decoded = QImage(still).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(decoded.size(), QSize(1280, 720));
        const QImage painted = reports::renderFilmFrame(screen->film(), timeline.at(73),
            biometrics::FilmCut::share, shell::SupportContact::fromBuild().website)
                                   .convertToFormat(QImage::Format_RGB32);
        // H.264 coding loses detail, so the two pictures can't be expected to be equal. The
        // fraction that differs has to stay below 0.02 instead.
        const tarvex::test::PictureDifference difference
            = tarvex::test::comparePictures(decoded, painted, 48);
        QVERIFY2(difference.fraction() < 0.02, qPrintable(QString::number(difference.fraction())));
        // Red and blue swapped would show: the film's colours are the painter's.
        const double swapped = tarvex::test::comparePictures(decoded, painted.rgbSwapped(), 48).fraction();
        // With a difference of 0.01 the swapped picture has to exceed 0.035. The added 0.005 keeps
        // a demand in place when the difference is 0.
        QVERIFY2(swapped > 3 * difference.fraction() + 0.005,
            qPrintable(QString::number(swapped) + QLatin1Char('/') + QString::number(difference.fraction())));
        // The frame before differs where shot 3's score appears.
        const QImage before = reports::renderFilmFrame(screen->film(), timeline.at(72),
            biometrics::FilmCut::share, shell::SupportContact::fromBuild().website)
                                  .convertToFormat(QImage::Format_RGB32);
        // The decoded frame has to be closer to index 73 than to 72, which rules out a film that
        // is one frame late.
        QVERIFY(tarvex::test::comparePictures(decoded, before, 48).fraction() > difference.fraction());
        QFile::remove(still);
        writer.shutdown();
    }

    // The count, Cancel and afterwards the saved line with Open Folder and Share are in sight at both
    // desktop sizes, during the render and after it.
    void theControlsStayInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theControlsStayInsideTheWindow()
    {
        QFETCH(QSize, size);
        SoloTrainerApp app(size);
        host::FrameEncoderChannel writer;
        writer.registerOn(app.window->link.hostSide());
        reports::MatchVideoScreen* screen = shootAndOpenMatchVideo(app, 2);
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-generate")), Qt::LeftButton);
        const QStringList running { QStringLiteral("film-progress-text"), QStringLiteral("film-patience"),
            QStringLiteral("film-cancel") };
        // Waiting for a counted frame puts the geometry check inside the render, when the progress
        // text already has a number to show.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->isRendering() && framesCounted(screen) > 0; }, 120000));
        // Polled for up to two seconds, since the layout may still be settling when the first
        // frame is counted.
        QVERIFY2(tarvex::test::waitUntil([&] { return allWholeInWindow(screen, running); }, 2000),
            qPrintable(placesOf(screen, running)));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->copyEnded(); }, 240000));
        QVERIFY(screen->savedPath());
        // These names are looked for after the copy has ended, when the saved line and its buttons
        // have taken the place of the running ones.
        const QStringList done { QStringLiteral("film-done-summary"), QStringLiteral("film-saved-path"),
            QStringLiteral("film-reveal"), QStringLiteral("film-share"), QStringLiteral("film-make-another") };
        QVERIFY2(tarvex::test::waitUntil([&] { return allWholeInWindow(screen, done); }, 2000),
            qPrintable(placesOf(screen, done)));
        writer.shutdown();
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoFromStart)
} // namespace tst_match_video_from_start
#include "tst_match_video_from_start.moc"
