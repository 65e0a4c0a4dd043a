/*
 * Renders the calibration overlay at a fixed size and checks it both against a stored picture and
 * by single pixels at positions given in millimetres. Most tests paint the overlay alone on a
 * transparent ground, so alpha tells what was drawn; only the reference picture puts the face
 * underneath. The last test compares painters without drawing.
 */
#include "target/ui/faces/calibration_overlay_painter.h"
#include "target/ui/faces/painter_factory.h"

#include "shell/ui/bundled_fonts.h"
#include "target/ui/tests/face_test_support.h"

#include "tests/support/picture_compare.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::training::EventType;

namespace
{

constexpr int kSide = 408;
// Pixels per millimetre of the air pistol face at 408 px and zoom 1.
constexpr double kPistolScale = 2.5;

// The marked position is optional: without it the shot has only its reported place.
CalibrationShot calibrationShot(int number, CalibrationShotType type, double x, double y,
    std::optional<double> markedX = {}, std::optional<double> markedY = {})
{
    CalibrationShot shot;
    shot.number = number;
    shot.type = type;
    shot.x = x;
    shot.y = y;
    shot.markedX = markedX;
    shot.markedY = markedY;
    return shot;
}

// Shots 1 and 3 carry a marked position, 2 and 4 do not. Several tests rely on these numbers and
// places, and the reference picture was drawn from them, so a change here reaches all of those.
QList<CalibrationShot> fourShots()
{
    return { calibrationShot(1, CalibrationShotType::sensorOffset, -28, -33, -31.0, -29.0),
        calibrationShot(2, CalibrationShotType::sensorOffset, 32, -27),
        calibrationShot(3, CalibrationShotType::sensorOffset, 27, 33, 30.0, 30.5),
        calibrationShot(4, CalibrationShotType::doppler, 52, 4) };
}

QImage paintOverlay(const CalibrationOverlayPainter::Inputs& inputs, bool withFace = false)
{
    const CalibrationOverlayPainter overlay(inputs);
    if (!withFace) {
        return tarvex::target::test::render(overlay, QSize(kSide, kSide));
    }
    // The face is built from the overlay's own event and zoom, so both layers share one scale.
    QImage image = tarvex::target::test::render(
        *buildTargetPainter(inputs.eventType, {}, inputs.zoom), QSize(kSide, kSide));
    QPainter p(&image);
    overlay.paint(p, QSizeF(kSide, kSide));
    p.end();
    return image;
}

// Colour channels within a few steps: faint tints lose precision in the premultiplied image.
bool sameColour(const QColor& actual, const QColor& expected)
{
    // Alpha is left out of the comparison; tests that care about opacity check it separately.
    return std::abs(actual.red() - expected.red()) <= 10 && std::abs(actual.green() - expected.green()) <= 10
        && std::abs(actual.blue() - expected.blue()) <= 10;
}

// Converts millimetres from the centre into a pixel, with y growing downwards. At 2.5 px per mm,
// (55, 0) gives x = 204 + 137.5, cut to 341, and y = 204.
QPoint pixelAt(double xMm, double yMm, double scale = kPistolScale)
{
    return { static_cast<int>(kSide / 2 + xMm * scale), static_cast<int>(kSide / 2 + yMm * scale) };
}

} // namespace

class tst_CalibrationOverlayPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void matchesReferencePicture();
    void aimZoneIsDrawnOnItsCentre_data();
    void aimZoneIsDrawnOnItsCentre();
    void markersTakeTheColoursOfTheirType();
    void ringOnlyAroundAShotInTheList_data();
    void ringOnlyAroundAShotInTheList();
    void errorLineIsDashed();
    void precisionEventsUseThePrecisionScale();
    void newInputsRepaint();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_CalibrationOverlayPainter::initTestCase()
{
    // The bundled sans face, so that the labels do not depend on the machine's fonts.
    QVERIFY(tarvex::shell::registerBundledFonts());
    QFont font(tarvex::shell::kArialFamily);
    // Hinting fits glyphs to the pixel grid differently from platform to platform, which would
    // shift label pixels against the stored picture.
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
}

void tst_CalibrationOverlayPainter::matchesReferencePicture()
{
    // Brings face, markers, selection ring and aim zone together in one picture. An empty mismatch
    // text means the pictures agree.
    const QImage picture = paintOverlay({ .calibrationShots = fourShots(),
                                            .selectedShotNumber = 2,
                                            .zoom = 1.0,
                                            .eventType = EventType::airPistol10m,
                                            .showAimZone = true,
                                            .aimZoneIndex = 6 },
        true);
    const QString mismatch = tarvex::test::referencePictureMismatch(
        picture, tarvex::test::testDataPath(QStringLiteral("calibration_overlay.png")));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_CalibrationOverlayPainter::aimZoneIsDrawnOnItsCentre_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("centreMm");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("4: centre") << 4 << QPointF(0, 0) << QColor(0xFF, 0x98, 0x00);
    QTest::newRow("0: above left") << 0 << QPointF(-30, -30) << QColor(0xFF, 0x98, 0x00);
    QTest::newRow("6: right, white ring") << 6 << QPointF(55, 0) << QColor(0x9C, 0x27, 0xB0);
    // An invalid colour marks the rows where nothing may be drawn: 9 and -1 lie outside the zone
    // indexes.
    QTest::newRow("9: none") << 9 << QPointF() << QColor();
    QTest::newRow("-1: none") << -1 << QPointF() << QColor();
}

void tst_CalibrationOverlayPainter::aimZoneIsDrawnOnItsCentre()
{
    QFETCH(int, index);
    QFETCH(QPointF, centreMm);
    QFETCH(QColor, colour);

    const QImage image = paintOverlay({ .showAimZone = true, .aimZoneIndex = index });
    if (!colour.isValid()) {
        // An index without a zone must leave the picture identical to one painted from default
        // inputs, not merely blank at one spot.
        QCOMPARE(image, paintOverlay({}));
        return;
    }
    const QColor inside = image.pixelColor(pixelAt(centreMm.x(), centreMm.y()));
    // The fill is faint, alpha 30. For the central zone the edge samples below fall on row 204 -
    // 50 = 154, on the outline, and row 204 - 55 = 149, just outside it.
    QCOMPARE(inside.alpha(), 30);
    QVERIFY(sameColour(inside, colour));
    // The 20 mm edge is outlined more strongly; a little beyond it nothing is drawn.
    QVERIFY(sameColour(image.pixelColor(pixelAt(centreMm.x(), centreMm.y() - 20)), colour));
    QVERIFY(image.pixelColor(pixelAt(centreMm.x(), centreMm.y() - 20)).alpha() > 60);
    QCOMPARE(image.pixelColor(pixelAt(centreMm.x(), centreMm.y() - 22)).alpha(), 0);
    // Hidden aim zones are not drawn at all.
    QCOMPARE(paintOverlay({ .showAimZone = false, .aimZoneIndex = index }), paintOverlay({}));
}

void tst_CalibrationOverlayPainter::markersTakeTheColoursOfTheirType()
{
    const QImage image = paintOverlay({ .calibrationShots = fourShots() });
    // Beside the label, inside the 2.25 mm marker.
    const auto at = [&image](double x, double y) { return image.pixelColor(pixelAt(x - 1.5, y)); };
    // For sensor offset shots the reported marker is red and the marked one blue, as shot 1 shows
    // with both. The reported marker of a Doppler shot is orange.
    QVERIFY(sameColour(at(-28, -33), QColor(0xF4, 0x43, 0x36)));
    QVERIFY(sameColour(at(-31, -29), QColor(0x21, 0x96, 0xF3)));
    QVERIFY(sameColour(at(32, -27), QColor(0xF4, 0x43, 0x36)));
    QVERIFY(sameColour(at(52, 4), QColor(0xFF, 0x98, 0x00)));

    // A Doppler shot marked: green, and a shot with one marked coordinate shows its reported marker alone.
    const QImage doppler = paintOverlay(
        { .calibrationShots = { calibrationShot(6, CalibrationShotType::doppler, 0, -52, 1.0, -56.0),
              calibrationShot(7, CalibrationShotType::doppler, 52, 0, 56.0, std::nullopt) } });
    QVERIFY(sameColour(doppler.pixelColor(pixelAt(-0.5, -56)), QColor(0x4C, 0xAF, 0x50)));
    // Shot 7 has a marked x but no marked y, so no marker may appear at x = 56. Its reported
    // marker at x = 52 is 4 mm away and does not reach this pixel.
    QCOMPARE(doppler.pixelColor(pixelAt(56, 0)).alpha(), 0);
}

void tst_CalibrationOverlayPainter::ringOnlyAroundAShotInTheList_data()
{
    QTest::addColumn<std::optional<int>>("selected");
    QTest::addColumn<bool>("ring");

    QTest::newRow("second shot") << std::optional<int>(2) << true;
    // The list holds shots 1 to 4, so 5 matches none of them and must be ignored rather than
    // ringed.
    QTest::newRow("the shot still to come") << std::optional<int>(5) << false;
    QTest::newRow("zero") << std::optional<int>(0) << false;
    QTest::newRow("none") << std::optional<int>() << false;
}

void tst_CalibrationOverlayPainter::ringOnlyAroundAShotInTheList()
{
    QFETCH(std::optional<int>, selected);
    QFETCH(bool, ring);

    const QImage image = paintOverlay({ .calibrationShots = fourShots(), .selectedShotNumber = selected });
    // The ring's 4.5 mm radius, above shot 2 at (32, -27).
    const QColor pixel = image.pixelColor(pixelAt(32, -27 - 4.5));
    // The sample is at (32, -31.5) mm, which is pixel (284, 125). The ring has the red of the
    // shot's reported marker but is translucent, hence the alpha range.
    if (ring) {
        QVERIFY(sameColour(pixel, QColor(0xF4, 0x43, 0x36)));
        QVERIFY(pixel.alpha() > 40 && pixel.alpha() <= 120);
    } else {
        // Comparing the whole picture also rules out a ring drawn somewhere else.
        QCOMPARE(image, paintOverlay({ .calibrationShots = fourShots() }));
    }
}

void tst_CalibrationOverlayPainter::errorLineIsDashed()
{
    // From (-30, 0) to (30, 0): 150 px on row 204, starting at x = 129.
    const QImage image = paintOverlay(
        { .calibrationShots = { calibrationShot(1, CalibrationShotType::sensorOffset, -30, 0, 30.0, 0.0) } });
    // The line runs at y = 204, the boundary between rows 203 and 204, so its ink may fall on
    // either; the stronger of the two is taken.
    const auto alphaAt
        = [&image](int x) { return std::max(qAlpha(image.pixel(x, 203)), qAlpha(image.pixel(x, 204))); };
    // Past the marker: the dash from 7 to 11 px, the gap up to 14, the next dash.
    QVERIFY(alphaAt(129 + 8) > 0);
    QVERIFY(sameColour(image.pixelColor(129 + 8, 204), QColor(0x75, 0x75, 0x75)));
    // Dashes of 4 px and gaps of 3 start at offsets 0, 7 and 14. Offset 8 is in the second dash,
    // 12 in the gap after it and 15 in the third dash. The first dash is hidden under the marker.
    QCOMPARE(alphaAt(129 + 12), 0);
    QVERIFY(alphaAt(129 + 15) > 0);

    // Marked within a pixel of the report: both markers, no line.
    const QImage close = paintOverlay({ .calibrationShots
        = { calibrationShot(1, CalibrationShotType::sensorOffset, -30, 0, -29.8, 0.0) } });
    // Here the two positions are 0.2 mm apart, which is 0.5 px. The scan starts at offset 8, clear
    // of both markers, and covers the stretch where the long line ran above.
    for (int x = 129 + 8; x < 129 + 150; ++x) {
        QCOMPARE(std::max(qAlpha(close.pixel(x, 203)), qAlpha(close.pixel(x, 204))), 0);
    }
}

void tst_CalibrationOverlayPainter::precisionEventsUseThePrecisionScale()
{
    // The precision face: 408 / (550 × 0.95) px per mm.
    const double s = kSide / (550.0 * 0.95);
    const QImage image
        = paintOverlay({ .eventType = EventType::sportsPistol25m, .showAimZone = true, .aimZoneIndex = 6 });
    // The scale is about 0.78 px per mm, so the 20 mm edge is under 16 px from the centre and the
    // sample at 22 mm is less than 2 px beyond it. A painter still using the pistol scale would
    // put the zone elsewhere.
    QCOMPARE(image.pixelColor(pixelAt(55, 0, s)).alpha(), 30);
    QVERIFY(sameColour(image.pixelColor(pixelAt(55, -20, s)), QColor(0x9C, 0x27, 0xB0)));
    QCOMPARE(image.pixelColor(pixelAt(55, -22, s)).alpha(), 0);
}

void tst_CalibrationOverlayPainter::newInputsRepaint()
{
    const CalibrationOverlayPainter::Inputs base { .calibrationShots = fourShots(), .selectedShotNumber = 1 };
    const CalibrationOverlayPainter before(base);
    // Equal inputs in a separate painter must not count as a change. Each case after this one
    // alters a single aspect of the copied base, so a field left out of the comparison shows up by
    // itself.
    QVERIFY(!CalibrationOverlayPainter(base).differsFrom(before));

    auto marked = base;
    // Index 1 is shot 2, which has no marked position in the base; setting one is what happens
    // when a shot gets marked.
    marked.calibrationShots[1].markedX = 30.0;
    marked.calibrationShots[1].markedY = -30.0;
    QVERIFY(CalibrationOverlayPainter(marked).differsFrom(before));
    auto selected = base;
    selected.selectedShotNumber = 2;
    QVERIFY(CalibrationOverlayPainter(selected).differsFrom(before));
    auto zone = base;
    zone.showAimZone = true;
    QVERIFY(CalibrationOverlayPainter(zone).differsFrom(before));
    auto event = base;
    event.eventType = EventType::sportsPistol25m;
    QVERIFY(CalibrationOverlayPainter(event).differsFrom(before));
}

TARVEX_TEST_MAIN(tst_CalibrationOverlayPainter)

#include "tst_calibration_overlay_painter.moc"
