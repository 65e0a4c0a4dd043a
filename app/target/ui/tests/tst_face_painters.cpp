/*
 * Paints target faces into images and checks what comes out: geometry in pixels, marker colours,
 * readable numbers, log lines and untouched painter state. Most tests come in pairs, where a _data
 * function fills a table with ready-built painters behind shared pointers and the test body
 * fetches one, paints it and measures the result. The small helpers at the top turn pixels into
 * diameters, line positions and colour matches. A separate test paints nothing and asks
 * differsFrom whether two painters would draw different pictures. Expected pixel values follow
 * from the view size, so changing a render size means recalculating the sample points and limits
 * beside it.
 */
#include "target/ui/faces/basic_target_painter.h"
#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/faces/shot_group_overlay_painter.h"
#include "target/ui/faces/split_target_face_painter.h"

#include "target/ui/tests/face_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/painted_texts.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"
#include <cmath>

using namespace tarvex::target;
using tarvex::target::test::render;
using tarvex::target::test::shotAt;
using tarvex::training::Shot;
using tarvex::training::ShotType;
using tarvex::training::TargetType;

namespace
{

// Expected fill of the last shot in the list; the two greys below are the fills of earlier shots
// on the basic and the overlay faces.
const QColor kLastGreen { 0x8B, 0xC3, 0x4A };
const QColor kBasicGrey { 0x6B, 0x72, 0x80 };
const QColor kOverlayGrey { 0x8B, 0x94, 0x9E };

// Two sighters then three match shots, spread over a face of the given ring-1 diameter.
QList<Shot> fiveShots(double outerRing)
{
    // One sixteenth of the diameter is an eighth of the radius, so the same pattern suits faces of
    // any size. The farthest shot, (1.8, -2.4), lies 3 units out of 8, which is about 29 mm on a
    // 155.5 mm face.
    const double u = outerRing / 16.0;
    return { shotAt(-2.2 * u, -1.6 * u, ShotType::sighting), shotAt(1.8 * u, -2.4 * u, ShotType::sighting),
        shotAt(0.6 * u, 0.4 * u), shotAt(-0.9 * u, 1.1 * u), shotAt(0.3 * u, -0.7 * u) };
}

// Fraction of black disc coverage over the whole image, as a diameter in pixels.
double darkAreaDiameter(const QImage& image)
{
    // Each pixel adds 0 for white up to 1 for black, so half-covered edge pixels count in part and
    // the area is finer than whole pixels. The result is a diameter only when a single black disc
    // lies on white, since other dark marks would add to it.
    double darkness = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            darkness += 1.0 - qGray(image.pixel(x, y)) / 255.0;
        }
    }
    // Area = pi * d * d / 4, solved for d.
    return 2.0 * std::sqrt(darkness / M_PI);
}

// Darkness-weighted mean position of the pixels in [from, to) of a row or column.
double darkCentre(const QImage& image, bool horizontal, int line, int from, int to)
{
    double weight = 0.0;
    double sum = 0.0;
    for (int i = from; i < to; ++i) {
        const QRgb pixel = horizontal ? image.pixel(i, line) : image.pixel(line, i);
        const double dark = 1.0 - qGray(pixel) / 255.0;
        weight += dark;
        // Pixel i spans i to i + 1, so its middle is i + 0.5. One dark pixel at index 5 gives 5.5,
        // and two equally dark ones at 5 and 6 give 6.0.
        sum += dark * (i + 0.5);
    }
    // A window without any dark pixel yields -1, which no real position can be, and avoids
    // dividing by zero.
    return weight > 0 ? sum / weight : -1.0;
}

// Compares channel by channel with the tolerance included, so a difference of exactly 6 still
// passes by default. Alpha is ignored.
bool near(QColor actual, QColor expected, int tolerance = 6)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The name is the row's data tag, so renaming a row also means renaming its picture.
QString referencePath(const QString& name)
{
    return tarvex::test::testDataPath(QStringLiteral("%1.png").arg(name));
}

} // namespace

class tst_FacePainters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around every data row, but runs the _data function before the
    // first of them. Painters stored in a table are therefore built before this home exists, and
    // only their painting happens inside it.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void airPistolGeometryAt408();
    void matchesReferencePicture_data();
    void matchesReferencePicture();
    void lastShotIsHighlighted_data();
    void lastShotIsHighlighted();
    void everyPaintedNumberReads_data();
    void everyPaintedNumberReads();
    void leavesPainterStateAlone();
    void zoomIsClampedAndLogged_data();
    void zoomIsClampedAndLogged();
    void ringsCanBeHidden();
    void groupCircleTurnsRedOnlyWhenLarger_data();
    void groupCircleTurnsRedOnlyWhenLarger();
    void groupOverlayNeedsHits();
    void repaintsWheneverAnInputChanges();
    void zoomedFaceOnARasterShowsAllItsRecordingShows_data();
    void zoomedFaceOnARasterShowsAllItsRecordingShows();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

// Runs once before the other tests, so the application font is in place before the first picture
// is painted.
void tst_FacePainters::initTestCase()
{
    // The bundled sans face, so that pictures do not depend on the machine's fonts.
    const int regular = QFontDatabase::addApplicationFont(
        tarvex::test::sourcePath(QStringLiteral("assets/fonts/LiberationSans-Regular.ttf")));
    QFontDatabase::addApplicationFont(
        tarvex::test::sourcePath(QStringLiteral("assets/fonts/LiberationSans-Bold.ttf")));
    // addApplicationFont returns -1 when the file cannot be loaded. Stopping here prevents later
    // pictures from being drawn in a substitute font and failing for a confusing reason.
    QVERIFY(regular >= 0);
    QFont font(QFontDatabase::applicationFontFamilies(regular).value(0));
    // Hinting moves glyph outlines onto the pixel grid differently from one platform to the next;
    // without it the text stays closer to the stored pictures.
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

void tst_FacePainters::airPistolGeometryAt408()
{
    const FaceGeometry& face = faceGeometry(TargetFace::airPistol10m);
    // A 408 px view at zoom 1 has 2.5 px per mm: 155.5 mm * 2.5 = 388.75 px for the 1 ring, and
    // 59.5 mm * 2.5 = 148.75 px for the black.
    QCOMPARE(face.scale(408, 1.0) * 155.5, 388.75);
    QCOMPARE(face.scale(408, 1.0) * face.blackDiameter, 148.75);

    // The black alone: its drawn area gives its diameter.
    const overlay::AirPistolTargetPainter bare({}, 1.0, false, false, { .showRings = false });
    // With the rings off there are no lines or numbers to disturb the sum of darkness, so the
    // measured area belongs to the black alone.
    QVERIFY(std::abs(darkAreaDiameter(render(bare, QSize(408, 408))) - 148.75) < 0.2);

    // The 1 ring line, found at each of the four edges of the view.
    const QImage image = render(basic::AirPistolTargetPainter({}, 1.0), QSize(408, 408));
    // The ring should lie (408 - 388.75) / 2 = 9.625 px from each edge, at about 9.6 and 398.4.
    // The 14 px windows hold those positions and stay clear of the black. Row and column 204 run
    // through the centre, where the distance between opposite crossings is the full diameter.
    const double left = darkCentre(image, true, 204, 0, 14);
    const double right = darkCentre(image, true, 204, 394, 408);
    const double top = darkCentre(image, false, 204, 0, 14);
    const double bottom = darkCentre(image, false, 204, 394, 408);
    // The difference of two crossings is compared, not their positions, so a small offset common
    // to both sides does not matter here.
    QVERIFY2(std::abs((right - left) - 388.75) < 0.5, qPrintable(QString::number(right - left)));
    QVERIFY2(std::abs((bottom - top) - 388.75) < 0.5, qPrintable(QString::number(bottom - top)));
}

void tst_FacePainters::matchesReferencePicture_data()
{
    QTest::addColumn<std::shared_ptr<TargetPainter>>("painter");

    // Each face gets shots spread to its own ring size, and the row tag doubles as the reference
    // picture's file name. Test data has to be copyable, hence shared rather than unique pointers.
    QTest::newRow("air_pistol") << std::shared_ptr<TargetPainter>(
        new basic::AirPistolTargetPainter(fiveShots(155.5), 1.0, false, true));
    QTest::newRow("air_rifle") << std::shared_ptr<TargetPainter>(
        new basic::AirRifleTargetPainter(fiveShots(45.5), 1.0, false, true));
    QTest::newRow("precision") << std::shared_ptr<TargetPainter>(
        new basic::PrecisionTargetPainter(fiveShots(500.0), 1.0, false, true));
    QTest::newRow("rapid_fire") << std::shared_ptr<TargetPainter>(
        new basic::RapidFireTargetPainter(fiveShots(500.0), 1.0, true, true));
    QTest::newRow("rifle_50m") << std::shared_ptr<TargetPainter>(
        new basic::Rifle50mTargetPainter(fiveShots(154.4), 1.0, false, true));
    QTest::newRow("split") << std::shared_ptr<TargetPainter>(new SplitTargetFacePainter);
}

void tst_FacePainters::matchesReferencePicture()
{
    QFETCH(std::shared_ptr<TargetPainter>, painter);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QImage actual = render(*painter, QSize(408, 408));

    // With this variable set, whatever the painters draw now becomes the reference. The row then
    // ends as skipped, so a writing run cannot be mistaken for a comparison that passed.
    if (qEnvironmentVariableIsSet("TARVEX_UPDATE_REFERENCES")) {
        QVERIFY(actual.save(referencePath(name)));
        QSKIP("Reference picture written");
    }
    QImage expected(referencePath(name));
    // A missing or unreadable picture loads as a null image; the message names the path that was
    // tried.
    QVERIFY2(!expected.isNull(), qPrintable(referencePath(name)));
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(expected.size(), actual.size());

    // Text rasterising may differ slightly between font builds; the shapes may not.
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QColor a = actual.pixelColor(x, y);
            const QColor e = expected.pixelColor(x, y);
            // The wide tolerance of 48 per channel lets slightly different smoothing pass, while a
            // shape that moved or changed colour still counts.
            if (!near(a, e, 48)) {
                ++differing;
            }
        }
    }
    // The limit is 0.2 % of 408 * 408 = 166464 pixels, so 332 differing pixels pass and 333 fail.
    const double fraction = static_cast<double>(differing) / (actual.width() * actual.height());
    QVERIFY2(fraction < 0.002, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void tst_FacePainters::lastShotIsHighlighted_data()
{
    QTest::addColumn<std::shared_ptr<TargetPainter>>("painter");
    QTest::addColumn<QColor>("last");
    QTest::addColumn<QColor>("other");

    // Shots on the paper outside the rings' reach of the labels.
    const QList<Shot> shots { shotAt(-30, -55), shotAt(30, -55, ShotType::sighting), shotAt(0, 55) };
    // The last list entry is (0, 55), straight below the centre, and it alone should be green. The
    // sighting shot in the middle of the list must look like the other earlier shot, so the
    // highlight depends on list order and not on shot type.
    QTest::newRow("basic") << std::shared_ptr<TargetPainter>(new basic::AirPistolTargetPainter(shots, 1.0))
                           << kLastGreen << kBasicGrey;
    QTest::newRow("overlay") << std::shared_ptr<TargetPainter>(new overlay::AirPistolTargetPainter(shots,
        1.0)) << kLastGreen << kOverlayGrey;
    // A chosen marker colour replaces both the green and the grey, so the last shot no longer
    // stands out.
    QTest::newRow("marker colour") << std::shared_ptr<TargetPainter>(new overlay::AirPistolTargetPainter(
        shots, 1.0, false, false, { .markerColour = QColor(0xE9, 0x1E, 0x63) }))
                                   << QColor(0xE9, 0x1E, 0x63) << QColor(0xE9, 0x1E, 0x63);
    // A default QColor is invalid and tells the test that there are no other shots to sample.
    QTest::newRow("one shot") << std::shared_ptr<TargetPainter>(
        new basic::AirPistolTargetPainter({ shotAt(0, 55) }, 1.0))
                              << kLastGreen << QColor();
}

void tst_FacePainters::lastShotIsHighlighted()
{
    QFETCH(std::shared_ptr<TargetPainter>, painter);
    QFETCH(QColor, last);
    QFETCH(QColor, other);

    // 1632 px wide: 10 px per mm, a marker radius of 22.5 px.
    const QImage image = render(*painter, QSize(1632, 1632));
    const auto colourBelowLabel = [&image](double xMm, double yMm) {
        // Samples 18 px below the marker's centre: still inside the 22.5 px radius, but under the
        // number printed in the middle. Image y grows downwards, as the shots' y does here. For
        // (0, 55) that is pixel (816, 816 + 550 + 18) = (816, 1384).
        return image.pixelColor(816 + qRound(xMm * 10.0), 816 + qRound(yMm * 10.0 + 18.0));
    };
    QVERIFY2(near(colourBelowLabel(0, 55), last), qPrintable(colourBelowLabel(0, 55).name()));
    if (other.isValid()) {
        QVERIFY(near(colourBelowLabel(-30, -55), other));
        QVERIFY(near(colourBelowLabel(30, -55), other));
    }
}

void tst_FacePainters::everyPaintedNumberReads_data()
{
    QTest::addColumn<std::shared_ptr<TargetPainter>>("painter");
    QTest::addColumn<int>("side");
    // Match and sighting shots on the paper, in the black and on the ten, the last one on its own.
    const QList<Shot> shots { shotAt(-30, -55), shotAt(30, -55, ShotType::sighting), shotAt(-6, 8),
        shotAt(0.5, -0.5), shotAt(0, 55) };
    // The same faces are tried large and small because contrast that holds for big digits can be
    // lost to smoothing when they shrink.
    for (const int side : { 1632, 408 }) {
        const QByteArray size = " at " + QByteArray::number(side);
        QTest::newRow("basic" + size)
            << std::shared_ptr<TargetPainter>(new basic::AirPistolTargetPainter(shots, 1.0)) << side;
        QTest::newRow("overlay" + size)
            << std::shared_ptr<TargetPainter>(new overlay::AirPistolTargetPainter(shots, 1.0)) << side;
        QTest::newRow("marker colour" + size)
            << std::shared_ptr<TargetPainter>(new overlay::AirPistolTargetPainter(
                   shots, 1.0, false, false, { .markerColour = QColor(0xE9, 0x1E, 0x63) }))
            << side;
        // At zoom 3 the rifle view reaches only 24 / 3 = 8 mm from the centre, so the three shots
        // 55 mm up or down fall outside it.
        QTest::newRow("air rifle, zoomed" + size)
            << std::shared_ptr<TargetPainter>(new basic::AirRifleTargetPainter(shots, 3.0)) << side;
    }
}

// The rings' numbers and each shot's number read on what they are drawn on: white read at 2.1 : 1 on
// the last shot's green and 3.0 : 1 on the overlay's grey.
void tst_FacePainters::everyPaintedNumberReads()
{
    QFETCH(std::shared_ptr<TargetPainter>, painter);
    QFETCH(int, side);
    const auto [picture, texts]
        = tarvex::test::paintedTextsOf([&](QPainter& p) { painter->paint(p, QSizeF(side, side)); },
            QSize(side, side), QColor(0x16, 0x1B, 0x22));
    // An empty list of texts would have no faults and pass without testing anything, so a minimum
    // number of texts is required first.
    QVERIFY(texts.size() >= 4);
    // Collects all unreadable texts of the face, so that one failure message lists them together.
    const QStringList faults
        = tarvex::test::unreadableTexts(picture, texts, QPoint(), QStringLiteral("face"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_FacePainters::leavesPainterStateAlone()
{
    QImage image(QSize(200, 100), QImage::Format_ARGB32);
    QPainter p(&image);
    // A shifted origin and a clip different from the defaults are set first; otherwise a painter
    // that reset them instead of restoring them would go unnoticed.
    p.translate(3, 4);
    p.setClipRect(QRect(0, 0, 50, 50));
    const QTransform transform = p.transform();
    const QRegion clip = p.clipRegion();
    // Zoom, both flags and a group with a threshold are all switched on, to run as many drawing
    // steps as possible that might change the transform or the clip.
    overlay::AirRifleTargetPainter(
        { shotAt(1, 1), shotAt(2, 2) }, 3.0, true, true, { .groupSize = 2.0, .thresholdDiameter = 5.0 })
        .paint(p, QSizeF(200, 100));
    // The caller may go on painting with the same QPainter, so both must come back as they were.
    QCOMPARE(p.transform(), transform);
    QCOMPARE(p.clipRegion(), clip);
}

void tst_FacePainters::zoomIsClampedAndLogged_data()
{
    QTest::addColumn<std::shared_ptr<TargetPainter>>("painter");
    QTest::addColumn<QStringList>("lines");

    // Passes the zoom through unchecked. Too large ends at 10.0 and too small at 0.1; NaN, which
    // compares false with everything, is expected to end at the upper limit.
    const auto pistol = [](double zoom) {
        return std::shared_ptr<TargetPainter>(new basic::AirPistolTargetPainter({}, zoom));
    };
    QTest::newRow("12") << pistol(12.0)
                        << QStringList { "AirPistolTargetPainter: Clamped invalid zoom 12.0 to 10.0" };
    QTest::newRow("0.05") << pistol(0.05)
                          << QStringList { "AirPistolTargetPainter: Clamped invalid zoom 0.05 to 0.1" };
    QTest::newRow("NaN") << pistol(std::nan(""))
                         << QStringList { "AirPistolTargetPainter: Clamped invalid zoom NaN to 10.0" };
    QTest::newRow("minus infinity") << pistol(
        -INFINITY) << QStringList { "AirPistolTargetPainter: Clamped invalid zoom -Infinity to 0.1" };
    QTest::newRow("1.0") << pistol(1.0) << QStringList {};
    QTest::newRow("overlay air rifle 25")
        << std::shared_ptr<TargetPainter>(new overlay::AirRifleTargetPainter({}, 25.0))
        << QStringList { "AirRifleTargetPainter: Clamped invalid zoom 25.0 to 10.0" };
    // Zoom 12 is outside the limits used above, yet this face is expected to log nothing.
    QTest::newRow("precision 12 is silent")
        << std::shared_ptr<TargetPainter>(new overlay::PrecisionTargetPainter({}, 12.0, false, false, 5.6))
        << QStringList {};
}

void tst_FacePainters::zoomIsClampedAndLogged()
{
    QFETCH(std::shared_ptr<TargetPainter>, painter);
    QFETCH(QStringList, lines);

    // The painter was built while the table was filled, before capturing began, so the expected
    // line has to come from painting. The whole log is compared: a second warning or any unrelated
    // line fails the row as well.
    tarvex::test::LogCapture log;
    render(*painter, QSize(100, 100));
    QCOMPARE(log.lines(), lines);
}

void tst_FacePainters::ringsCanBeHidden()
{
    // A single white ring line or number on the black shows up as light
    // pixels inside the black's edge.
    const auto lightInsideBlack = [](const TargetPainter& painter) {
        const QImage image = render(painter, QSize(408, 408));
        int light = 0;
        for (int y = 0; y < 408; ++y) {
            for (int x = 0; x < 408; ++x) {
                // The black's radius is 148.75 / 2 = 74.4 px. Stopping at 72 leaves out the
                // smoothed edge, whose half-light pixels would otherwise be counted. On the rifle
                // face at zoom 3, with 25.5 px per mm, the same circle covers the inner 2.8 mm.
                if (std::hypot(x + 0.5 - 204, y + 0.5 - 204) < 72 && qGray(image.pixel(x, y)) > 128) {
                    ++light;
                }
            }
        }
        return light;
    };
    // Proves first that the count does notice rings; without this the two zeros below would mean
    // little.
    QVERIFY(lightInsideBlack(overlay::AirPistolTargetPainter({}, 1.0)) > 50);
    QCOMPARE(
        lightInsideBlack(overlay::AirPistolTargetPainter({}, 1.0, false, false, { .showRings = false })), 0);
    QCOMPARE(
        lightInsideBlack(overlay::AirRifleTargetPainter({}, 3.0, false, false, { .showRings = false })), 0);
}

void tst_FacePainters::groupCircleTurnsRedOnlyWhenLarger_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("red");

    // The comparison is strict: a group of 8.0 against a threshold of 8.0 stays green, and 7.9 is
    // enough to turn it red.
    QTest::newRow("exactly the group") << 8.0 << false;
    QTest::newRow("larger than the group") << 12.0 << false;
    QTest::newRow("smaller than the group") << 7.9 << true;
}

void tst_FacePainters::groupCircleTurnsRedOnlyWhenLarger()
{
    QFETCH(double, threshold);
    QFETCH(bool, red);

    // Group of diameter 8 mm about the centre; 8.5 px per mm on a 408 px air rifle face.
    const overlay::AirRifleTargetPainter painter({ shotAt(-4, 0), shotAt(4, 0) }, 1.0, false, false,
        { .groupSize = 8.0, .thresholdDiameter = threshold });
    // The circle's radius is 4 mm * 8.5 = 34 px, so its top is at (204, 170). The shots sit at
    // (170, 204) and (238, 204), each 48 px from that point, so the sample meets the outline and
    // not a marker.
    const QColor outline = render(painter, QSize(408, 408)).pixelColor(204, 204 - 34);
    // Both orders are checked so that a colour with equal red and green, such as plain grey, fails
    // whichever result is expected.
    QCOMPARE(outline.red() > outline.green(), red);
    QCOMPARE(outline.green() > outline.red(), !red);
}

void tst_FacePainters::groupOverlayNeedsHits()
{
    const auto painted = [](const QList<Shot>& shots) {
        const QImage image
            = render(ShotGroupOverlayPainter(shots, 1.0, TargetType::airPistol), QSize(204, 204));
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counts touched pixels of any colour, which works because the overlay brings no
                // background and leaves the rest of the image transparent.
                count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        return count;
    };
    QCOMPARE(painted({}), 0);
    // Shots built with 0 as the fourth argument are not hits, even one lying exactly on the
    // centre, so the overlay stays empty.
    QCOMPARE(painted({ shotAt(0, 0, ShotType::match, 0), shotAt(10, 10, ShotType::match, 0) }), 0);

    // One hit: the mean-point disc of radius 1.2 mm (1.5 px per mm here) and no circle.
    const int single = painted({ shotAt(20, 0), shotAt(-40, 0, ShotType::match, 0) });
    // The disc's radius is 1.2 * 1.5 = 1.8 px, about 10 px of area plus its smoothed rim. If the
    // second shot were taken for a hit there would be a circle too, and the count would go well
    // past 40.
    QVERIFY(single > 0 && single < 40);
    // These hits lie 40 mm, or 60 px, apart, so a circle about them touches many times more pixels
    // than the disc.
    QVERIFY(painted({ shotAt(20, 0), shotAt(-20, 0) }) > 200);
}

void tst_FacePainters::repaintsWheneverAnInputChanges()
{
    const QList<Shot> three { shotAt(1, 1), shotAt(2, 2), shotAt(3, 3) };
    QList<Shot> moved = three;
    // QList shares its data until written to, so this write detaches the copy and leaves the
    // original alone. The length stays the same, which catches a comparison that only looks at the
    // number of shots.
    moved[1].x = 5;
    QList<Shot> grown = three;
    grown.append(shotAt(4, 4));

    // Equal inputs: nothing to draw again, even from a different list object.
    QVERIFY(!basic::AirRifleTargetPainter(QList<Shot>(three), 1.0)
                 .differsFrom(basic::AirRifleTargetPainter(three, 1.0)));
    // A replaced list of the same length, and an appended one, both repaint on either 10 m face.
    QVERIFY(basic::AirRifleTargetPainter(moved, 1.0).differsFrom(basic::AirRifleTargetPainter(three, 1.0)));
    QVERIFY(basic::AirPistolTargetPainter(grown, 1.0).differsFrom(basic::AirPistolTargetPainter(three, 1.0)));
    QVERIFY(
        overlay::AirRifleTargetPainter(moved, 1.0).differsFrom(overlay::AirRifleTargetPainter(three, 1.0)));
    // Only the fifth argument differs from the default here, and that alone must call for a
    // repaint.
    QVERIFY(basic::AirPistolTargetPainter(three, 1.0, false, false, 10)
                .differsFrom(basic::AirPistolTargetPainter(three, 1.0)));
    QVERIFY(basic::AirPistolTargetPainter(three, 2.0).differsFrom(basic::AirPistolTargetPainter(three, 1.0)));
    // Another class always differs.
    QVERIFY(
        basic::AirPistolTargetPainter(three, 1.0).differsFrom(overlay::AirPistolTargetPainter(three, 1.0)));
    // The marker colour and the empty group's centre change the picture, so they count.
    QVERIFY(overlay::AirPistolTargetPainter(three, 1.0, false, false, { .markerColour = QColor(Qt::red) })
                .differsFrom(overlay::AirPistolTargetPainter(three, 1.0)));
    // Without shots the centre cannot come from them, so centreX is the only difference between
    // these two.
    QVERIFY(overlay::AirPistolTargetPainter(
        {}, 1.0, false, false, { .thresholdDiameter = 5, .centreX = 1, .centreY = 1 })
                .differsFrom(overlay::AirPistolTargetPainter(
                    {}, 1.0, false, false, { .thresholdDiameter = 5, .centreX = 2, .centreY = 1 })));
    // Same shots and zoom with another calibre: the faces must count as different.
    QVERIFY(overlay::PrecisionTargetPainter(three, 1.0, false, false, 7.62)
                .differsFrom(overlay::PrecisionTargetPainter(three, 1.0, false, false, 5.6)));
    // This painter takes no inputs, so two separate instances are equal.
    QVERIFY(!SplitTargetFacePainter().differsFrom(SplitTargetFacePainter()));
    QVERIFY(ShotGroupOverlayPainter(three, 1.0, TargetType::airRifle)
                .differsFrom(ShotGroupOverlayPainter(three, 1.0, TargetType::airPistol)));
}

// Two test bodies follow below. That is allowed because the moc include needs the class
// declaration, not the bodies of its functions.
TARVEX_TEST_MAIN(tst_FacePainters)
#include "tst_face_painters.moc"

void tst_FacePainters::zoomedFaceOnARasterShowsAllItsRecordingShows_data()
{
    // The event travels as an int and is cast back in the test.
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<double>("zoom");
    // The painter's scale and its clip (empty: none), in the face's own units.
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("clip");
    QTest::addColumn<QPointF>("shift");
    const auto rifle = static_cast<int>(tarvex::training::EventType::airRifle10m);
    const auto pistol = static_cast<int>(tarvex::training::EventType::airPistol10m);
    const auto rifle50 = static_cast<int>(tarvex::training::EventType::rifleProne50m);
    QTest::newRow("air rifle at the widest zoom") << rifle << false << 4.0 << 1.0 << QRectF() << QPointF();
    QTest::newRow("air pistol zoomed, overlay face") << pistol << true << 3.5 << 1.0 << QRectF() << QPointF();
    QTest::newRow("50 m rifle, scaled painter") << rifle50 << false << 2.5 << 1.5 << QRectF() << QPointF();
    QTest::newRow("air rifle, clipped corner") << rifle << false << 3.0 << 1.0 << QRectF(20, 30, 90, 70)
                                               << QPointF();
    // The fractions put the face between whole pixels, so both renderings must agree on smoothed
    // edges as well.
    QTest::newRow("air pistol, face moved off the picture's middle")
        << pistol << false << 4.0 << 1.0 << QRectF() << QPointF(70.5, -40.25);
    QTest::newRow("air rifle unzoomed") << rifle << true << 1.0 << 1.0 << QRectF() << QPointF();
    // Ring numbers cut by the view's edge.
    for (const double edge : { 1.4, 1.8, 2.2, 2.6 }) {
        QTest::addRow("air pistol at %.1f", edge) << pistol << false << edge << 1.0 << QRectF() << QPointF();
    }
}

void tst_FacePainters::zoomedFaceOnARasterShowsAllItsRecordingShows()
{
    // A zoomed face reaches far past its view; on a raster what cannot show is left out. The same
    // face drawn whole on a raster wide enough to hold all of it, whole pixels away, must show the
    // same pixels where the small one has them: anything left out that could show would differ.
    QFETCH(int, event);
    QFETCH(bool, overlay);
    QFETCH(double, zoom);
    QFETCH(double, scale);
    QFETCH(QRectF, clip);
    QFETCH(QPointF, shift);
    const auto type = static_cast<tarvex::training::EventType>(event);
    // Shots close to the centre stay in view even at zoom 4.
    const QList<Shot> shots { shotAt(0.4, -0.3), shotAt(-1.1, 0.8), shotAt(1.6, 1.2) };
    const std::unique_ptr<TargetPainter> face
        = overlay ? buildTargetPainter(type, shots, zoom) : targetFaceFor(type, shots, zoom);
    // The raster is 180 units wide and the face is told 160, leaving a strip of 20 where parts
    // beyond the face's own view can still show and must not be dropped. At scale 1.5 the raster
    // becomes 270 px.
    const QSize size = QSize(180, 180) * scale;
    const QSizeF faceSize(160, 160);
    // Margin in pixels on each side of the large raster. At zoom 4 the air pistol's 1 ring is
    // about 610 px wide, reaching from -225 to 385 around a centre at 80, well within it. A whole
    // number keeps smoothing identical in both pictures.
    constexpr int kRoom = 900;
    const auto draw = [&](QImage& image, int room, bool clipped) {
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        // The order matters: the margin comes before the scale and so stays in whole device
        // pixels, while the shift comes after it and is in the face's units. The clip is set last,
        // so it moves along with the face.
        painter.translate(room, room);
        painter.scale(scale, scale);
        painter.translate(shift);
        if (clipped && !clip.isEmpty()) {
            painter.setClipRect(clip);
        }
        face->paint(painter, faceSize);
    };
    QImage view(size, QImage::Format_ARGB32_Premultiplied);
    draw(view, 0, true);
    QImage whole(size + QSize(2 * kRoom, 2 * kRoom), QImage::Format_ARGB32_Premultiplied);
    draw(whole, kRoom, false);
    QRect compared(QPoint(0, 0), size);
    if (!clip.isEmpty()) {
        // Outside the clip the small picture keeps its grey fill while the large one is painted,
        // so only the clipped part is comparable. The shift and then the scale are applied to the
        // rectangle, as the painter does to its points.
        compared = QTransform::fromScale(scale, scale).mapRect(clip.translated(shift)).toRect();
    }
    // Moving the rectangle by the margin picks the same part of the face out of the large picture.
    const tarvex::test::PictureDifference difference
        = tarvex::test::comparePictures(view.copy(compared), whole.copy(compared.translated(kRoom, kRoom)), 8);
    QVERIFY(difference.sizesMatch);
    QCOMPARE(difference.differingPixels, 0);
}
