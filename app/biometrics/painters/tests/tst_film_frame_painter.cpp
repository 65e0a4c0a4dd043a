/*
 * Renders single frames of a shooting film and judges the pixels: helpers build a FilmData and a
 * FrameSpec, render() paints them onto an image, and the tests count colours in fixed areas or
 * compare with stored reference pictures. The checks on card rows, texts and repainting call the
 * painter directly and need no image. A slot ending in _data supplies rows to the slot of the same
 * name, which runs once per row. The pixel rectangles hold for a 960 by 540 image, so a change of
 * that size invalidates them along with the reference pictures.
 */
#include "biometrics/painters/film_frame_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::training::EventType;
using tarvex::training::Series;
using tarvex::training::Shot;

namespace
{

// Frames are checked at half the film's size: one design unit is half a pixel.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
const QColor kBackground(0x0B, 0x0E, 0x11);
const QColor kScoreAccent(0xFF, 0xB3, 0x00);

// The score line of the frame, in pixels: (130, 864) to (700, 968) on the design canvas, below the face.
const QRect kScoreArea(65, 432, 285, 52);

Shot shotAt(double x, double y, int score, double decimal)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = decimal;
    return shot;
}

// Blink times are seconds relative to the shot, negative before it. The curves are fixed waves, 40
// to 80 and 10 to 30, so that a picture drawn from them comes out the same on each run.
FocusShotWindow focusWindow(QList<double> blinks)
{
    FocusShotWindow window;
    window.breakIndex = 100;
    for (int k = 0; k < 150; ++k) {
        window.curve.append(60 + 20 * std::sin(k / 9.0));
        window.alphaCurve.append(20 + 10 * std::cos(k / 13.0));
    }
    window.blinksRel = std::move(blinks);
    return window;
}

// At 50 samples a second, break index 500 puts 10 s before the shot and leaves 5 s of the 750
// samples from it on. A spike every 45 samples gives a pulse of 0.9 s, about 67 a minute. The
// spikes do not follow the beats passed in: around the break they stand at samples 495 and 540,
// whatever the list says.
EcgShotWindow heartWindow(QList<double> beats)
{
    EcgShotWindow window;
    window.fs = 50;
    window.breakIndex = 500;
    for (int k = 0; k < 750; ++k) {
        window.samples.append(k % 45 == 0 ? 1.0 : 0.1 * std::sin(k / 4.0));
    }
    // The count is read from the window's own list, because beats has just been moved from and its
    // size can no longer be relied on.
    window.beatsRel = std::move(beats);
    window.beatCount = int(window.beatsRel.size());
    return window;
}

// Two series of ten rifle shots; shot 13 (the third of the second series) carries its windows.
FilmData twoSeries(bool showDecimal)
{
    FilmData film;
    film.event = EventType::airRifle10m;
    film.shooterName = QStringLiteral("Ada Quill");
    film.caption = QStringLiteral("Club final");
    film.showDecimal = showDecimal;
    for (int s = 0; s < 2; ++s) {
        Series series;
        series.index = s;
        for (int i = 0; i < 10; ++i) {
            const double angle = 0.7 * (s * 10 + i);
            series.shots.append(shotAt(1.5 * std::cos(angle), 1.5 * std::sin(angle), 10, 10.4));
        }
        film.series.append(series);
    }
    // The totals are not summed from the series and must be kept in step with the loop above: 20
    // shots of 10 make 200, 20 of 10.4 make 208.0.
    film.totalScore = 200;
    film.totalDecimalScore = 208.0;
    // Shots are keyed from 1 while the loops count from 0, so key 13 belongs to the shot made with
    // s = 1 and i = 2.
    film.focusWindows.insert(13, focusWindow({ -7.5, -1.234, 1.0 }));
    film.heartWindows.insert(13, heartWindow({ -2.0, -0.3, 0.6 }));
    // 78 against the mean of 75 is a difference of exactly 3, just enough for the card to call the
    // rate elevated.
    film.heartRateAtShot.insert(13, 78);
    film.meanHeartRate = 75;
    film.zoom = 3;
    return film;
}

// onTarget counts the shots that have landed, so a value one below shot shows the moment before
// that shot lands.
FrameSpec shotFrame(int shot, int onTarget)
{
    FrameSpec frame;
    frame.shot = shot;
    frame.reveal = 5;
    frame.onTarget = onTarget;
    return frame;
}

// The magenta fill exposes pixels that the painter leaves untouched. The film is copied into a new
// shared pointer on each call, so a test may change its FilmData between two renders. The QPainter
// is ended first because it would otherwise still be active on the image while that is being
// returned.
QImage render(const FilmData& film, const FrameSpec& frame, const QString& webAddress = {})
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    FilmFramePainter(std::make_shared<const FilmData>(film), frame, webAddress)
        .paint(painter, QSizeF(kWidth, kHeight));
    painter.end();
    return image;
}

// QRect::right() and bottom() name the last column and row inside the rectangle, hence the <= in
// both loops. The area must lie within the image.
int pixelsNotNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!tarvex::biometrics::test::nearColour(image.pixelColor(x, y), colour, 16)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class tst_FilmFramePainter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots and skips them if it fails, so no reference picture
    // is compared with text in another font.
    void initTestCase() { QVERIFY(tarvex::biometrics::test::useBundledFont()); }

    // A rate or baseline of -1 means that the film gets none, and an empty list that it gets no
    // window. The numbers are written as -1.0 because QtTest requires the streamed type to match
    // the column's type exactly.
    void cardRowsFollowTheWindows_data()
    {
        QTest::addColumn<QList<double>>("blinks");
        QTest::addColumn<QList<double>>("beats");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("baseline");
        QTest::addColumn<QStringList>("rows");
        const QList<double> none;
        // The blinks at -7.5 and -1.234 precede the shot and are counted, the one at 0.5 is not,
        // which makes 2; the nearest earlier one gives 1.23 s.
        QTest::newRow("blink 1.234 s before")
            << QList<double> { -7.5, -1.234, 0.5 } << none << -1.0 << -1.0
            << QStringList { "2|blinks in the last ten seconds", "1.23 s|since the last blink" };
        QTest::newRow("blink 0.45 s before")
            << QList<double> { -0.45 } << none << -1.0 << -1.0
            << QStringList { "1|blinks in the last ten seconds", "450 ms|since the last blink" };
        // A window whose blinks all follow the shot still reports a count of 0, but has no earlier
        // blink to measure a time from.
        QTest::newRow("only blinks after the shot") << QList<double> { 0.2 } << none << -1.0 << -1.0
                                                    << QStringList { "0|blinks in the last ten seconds" };
        QTest::newRow("beat 300 ms before")
            << none << QList<double> { -1.2, -0.3, 0.4 } << -1.0 << -1.0
            << QStringList { "300 ms|since the last heartbeat · during beats" };
        // The limit is inclusive: 300 ms is still during a beat, one millisecond more is between
        // beats.
        QTest::newRow("beat 301 ms before")
            << none << QList<double> { -0.301 } << -1.0 << -1.0
            << QStringList { "301 ms|since the last heartbeat · between beats" };
        // Beats differ from blinks here: with none before the shot there is no row at all.
        QTest::newRow("beats only after") << none << QList<double> { 0.1 } << -1.0 << -1.0 << QStringList {};
        QTest::newRow("elevated") << none << none << 78.0 << 75.0
                                  << QStringList { "78|bpm at the break · elevated" };
        QTest::newRow("settled") << none << none << 72.4 << 75.4
                                 << QStringList { "72|bpm at the break · settled" };
        // The comparison uses the unrounded rate: 77.9 is 2.9 above 75 and gets no word, although
        // the card prints 78.
        QTest::newRow("within 3 bpm")
            << none << none << 77.9 << 75.0 << QStringList { "78|bpm at the break" };
        QTest::newRow("no baseline") << none << none << 90.0 << -1.0 << QStringList { "90|bpm at the break" };
    }

    void cardRowsFollowTheWindows()
    {
        QFETCH(QList<double>, blinks);
        QFETCH(QList<double>, beats);
        QFETCH(double, bpm);
        QFETCH(double, baseline);
        QFETCH(QStringList, rows);
        FilmData film;
        if (!blinks.isEmpty()) {
            film.focusWindows.insert(4, focusWindow(blinks));
        }
        if (!beats.isEmpty()) {
            film.heartWindows.insert(4, heartWindow(beats));
        }
        if (bpm >= 0) {
            film.heartRateAtShot.insert(4, bpm);
        }
        if (baseline >= 0) {
            film.meanHeartRate = baseline;
        }
        // A shot's rows never take another shot's data.
        film.heartRateAtShot.insert(5, 120);
        QStringList shown;
        for (const FilmFramePainter::CardRow& row : FilmFramePainter::shotCardRows(film, 4)) {
            shown << row.value + QLatin1Char('|') + row.label;
        }
        QCOMPARE(shown, rows);
    }

    void textsOfTheFrame()
    {
        // The unit is chosen before rounding: 999.6 is below 1000 and stays in milliseconds even
        // though it prints as 1000, while 1000 itself switches to seconds.
        QCOMPARE(FilmFramePainter::sinceText(999.6), QStringLiteral("1000 ms"));
        QCOMPARE(FilmFramePainter::sinceText(1000), QStringLiteral("1.00 s"));
        QCOMPARE(FilmFramePainter::eventTitle(EventType::airRifle10m), QStringLiteral("AIR RIFLE 10M"));
        QCOMPARE(FilmFramePainter::eventTitle(EventType::airPistol10m), QStringLiteral("AIR PISTOL 10M"));
        QCOMPARE(FilmFramePainter::eventTitle(EventType::rapidFire25m), QStringLiteral("RAPIDFIRE25M"));
    }

    // The score appears only once the shot has landed; the pictures hold the face, the card and the rows.
    void shotThirteenBeforeAndAfterItLands_data()
    {
        QTest::addColumn<int>("onTarget");
        QTest::addColumn<bool>("scoreShown");
        QTest::addColumn<QString>("reference");
        QTest::newRow("before") << 12 << false << "film_shot13_before.png";
        QTest::newRow("after") << 13 << true << "film_shot13_after.png";
    }

    void shotThirteenBeforeAndAfterItLands()
    {
        QFETCH(int, onTarget);
        QFETCH(bool, scoreShown);
        QFETCH(QString, reference);
        const QImage frame = render(twoSeries(false), shotFrame(13, onTarget));
        // Nothing of the underlying canvas shows through, and the frame is more than its background.
        QVERIFY(!anyPixelNear(frame, frame.rect(), Qt::magenta, 8));
        QVERIFY(pixelsNotNear(frame, QRect(65, 150, 280, 280), kBackground) > 20000);
        QVERIFY(pixelsNotNear(frame, QRect(400, 150, 495, 215), kBackground) > 5000);
        // Comparing the yes or no with scoreShown lets one line demand the score after the shot
        // and its absence before; the limit is 200 of the area's 14820 pixels.
        QCOMPARE(pixelsNotNear(frame, kScoreArea, kBackground) > 200, scoreShown);
        // The helper returns an empty string when the pictures match and otherwise a text that
        // serves as the failure message.
        const QString mismatch
            = tarvex::test::referencePictureMismatch(frame, tarvex::test::testDataPath(reference));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Integer scoring writes the decimal score beside the whole one; decimal scoring writes it alone.
    void theDecimalScoreStandsBesideTheIntegerOne_data()
    {
        QTest::addColumn<bool>("showDecimal");
        QTest::addColumn<bool>("besideShown");
        QTest::newRow("integer scoring") << false << true;
        QTest::newRow("decimal scoring") << true << false;
    }

    void theDecimalScoreStandsBesideTheIntegerOne()
    {
        QFETCH(bool, showDecimal);
        QFETCH(bool, besideShown);
        const QImage frame = render(twoSeries(showDecimal), shotFrame(13, 13));
        QCOMPARE(anyPixelNear(frame, kScoreArea, kScoreAccent, 40), besideShown);
        if (!showDecimal) {
            const QString mismatch = tarvex::test::referencePictureMismatch(
                frame.copy(kScoreArea), tarvex::test::testDataPath("film_score_integer.png"));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    void theEndCardHoldsTheTotalAndTheAddress()
    {
        FilmData film = twoSeries(false);
        film.logo = QImage(200, 100, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled, and one plain colour gives the
        // check below something definite to find.
        film.logo->fill(QColor(0x20, 0xC0, 0x60));
        const QImage frame = render(film, FrameSpec {}, QStringLiteral("tarvex.example"));
        // The logo stands at (130, 762), 216 by 108 design units.
        QVERIFY(anyPixelNear(frame, QRect(66, 382, 106, 52), QColor(0x20, 0xC0, 0x60), 4));
        // No shot card: the face's area is empty.
        QCOMPARE(pixelsNotNear(frame, QRect(400, 150, 100, 100), kBackground), 0);
        const QString mismatch
            = tarvex::test::referencePictureMismatch(frame, tarvex::test::testDataPath("film_end_card.png"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Without an address the line under the product name stays dark.
        const QImage bare = render(film, FrameSpec {});
        // The logo ends at x 173, so this rectangle starts to the right of it and its green cannot
        // spoil the zero count.
        const QRect addressLine(190, 415, 300, 22);
        QVERIFY(pixelsNotNear(frame, addressLine, kBackground) > 50);
        QCOMPARE(pixelsNotNear(bare, addressLine, kBackground), 0);
    }

    // A film without any window puts the paper target card in the panel; its holes run on a strip.
    void withoutWindowsThePaperCardHoldsTheShotsSoFar()
    {
        FilmData film = twoSeries(false);
        // Windows of both kinds have to go, while the heart rates may stay: a rate alone does not
        // count as a window.
        film.focusWindows.clear();
        film.heartWindows.clear();
        const QImage before = render(film, shotFrame(3, 2));
        const QImage landed = render(film, shotFrame(3, 3));
        const QColor paper(0xF3, 0xEC, 0xD8);
        QVERIFY(anyPixelNear(before, QRect(640, 90, 230, 50), paper, 8));
        // The card's face: the third hole changes the black only once it lands.
        const QRect face(705, 180, 90, 90);
        QVERIFY(tarvex::test::comparePictures(before.copy(face), landed.copy(face), 24).differingPixels > 0);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            before, tarvex::test::testDataPath("film_paper_card_before.png"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // With windows in the film, a shot without any leaves the panel empty.
        const QImage withWindows = render(twoSeries(false), shotFrame(3, 3));
        QCOMPARE(pixelsNotNear(withWindows, QRect(625, 85, 250, 280), kBackground), 0);
    }

    void aShotBeyondTheFilmDrawsNoScore()
    {
        // The film holds 20 shots, so there is no score to look up for 25, yet the rest of the
        // frame still has to be painted.
        const QImage frame = render(twoSeries(false), shotFrame(25, 25));
        QCOMPARE(pixelsNotNear(frame, kScoreArea, kBackground), 0);
        QVERIFY(pixelsNotNear(frame, QRect(400, 60, 200, 80), kBackground) > 100);
    }

    // The film is compared by identity and the frame by value. Two equal frames built separately
    // need no repaint, but a second FilmData with the same contents does, so successive painters
    // have to share one pointer to be spared the work.
    void repaintsWhenTheFrameChanges()
    {
        const auto film = std::make_shared<const FilmData>(twoSeries(false));
        const FilmFramePainter first(film, shotFrame(13, 12));
        QVERIFY(!FilmFramePainter(film, shotFrame(13, 12)).shouldRepaint(first));
        QVERIFY(FilmFramePainter(film, shotFrame(13, 13)).shouldRepaint(first));
        QVERIFY(FilmFramePainter(std::make_shared<const FilmData>(twoSeries(false)), shotFrame(13, 12))
                    .shouldRepaint(first));
    }
};

// A Q_OBJECT class defined in a .cpp needs its generated moc code included after the class, in the
// same file.
TARVEX_TEST_MAIN(tst_FilmFramePainter)
#include "tst_film_frame_painter.moc"
