/*
 * Checks which painter the factory picks for an event, stage or target type, whether the options
 * arrive in it, and how far the automatic zoom goes in for a set of shots. Painters are built but
 * never painted: their concrete class is turned into a short text and compared with the table. The
 * zoom tests call two separate functions with different rules, one that logs its calculation and
 * takes a maximum, and one that does neither. A last pair checks that placeholder shots do not
 * influence either zoom.
 */
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/basic_target_painter.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/faces/painter_factory.h"

#include "storage/placeholder_shot.h"
#include "target/ui/tests/face_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include "tests/support/test_runner.h"
#include <cmath>

using namespace tarvex::target;
using tarvex::target::test::shotAt;
using tarvex::training::EventType;
using tarvex::training::Shot;
using tarvex::training::TargetType;

namespace
{

// The painter's class and, for the 25/50 m overlay faces, its calibre.
template <class Painter> bool isPainter(const TargetPainter& painter)
{
    // A pointer cast gives null on a mismatch instead of throwing. It also accepts derived
    // classes, so if one face ever inherits from another, the derived one has to be asked about
    // first.
    return dynamic_cast<const Painter*>(&painter) != nullptr;
}

// Returns the first match as text, so that a failed comparison prints both faces by name. For the
// faces with a calibre the number is appended, as in "overlay precision 7.62", and is thereby
// tested along with the class.
QString describe(const TargetPainter& p)
{
    if (isPainter<basic::AirPistolTargetPainter>(p))
        return QStringLiteral("basic air pistol");
    if (isPainter<basic::AirRifleTargetPainter>(p))
        return QStringLiteral("basic air rifle");
    if (isPainter<basic::PrecisionTargetPainter>(p))
        return QStringLiteral("basic precision");
    if (isPainter<basic::RapidFireTargetPainter>(p))
        return QStringLiteral("basic rapid fire");
    if (isPainter<basic::Rifle50mTargetPainter>(p))
        return QStringLiteral("basic rifle 50m");
    if (isPainter<overlay::AirPistolTargetPainter>(p))
        return QStringLiteral("overlay air pistol");
    if (isPainter<overlay::AirRifleTargetPainter>(p))
        return QStringLiteral("overlay air rifle");
    if (const auto* c = dynamic_cast<const overlay::PrecisionTargetPainter*>(&p))
        return QStringLiteral("overlay precision %1").arg(c->calibre());
    if (const auto* c = dynamic_cast<const overlay::RapidFireTargetPainter*>(&p))
        return QStringLiteral("overlay rapid fire %1").arg(c->calibre());
    if (const auto* c = dynamic_cast<const overlay::Rifle50mTargetPainter*>(&p))
        return QStringLiteral("overlay rifle 50m %1").arg(c->calibre());
    // No table row expects this text, so a painter class not handled above fails its row.
    return QStringLiteral("unknown");
}

} // namespace

class tst_PainterFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void facesByEvent_data();
    void facesByEvent();
    void fallbackByTargetType_data();
    void fallbackByTargetType();
    void tenMetreOptionsReachThePainter();
    void autoZoomFor_data();
    void autoZoomFor();
    void autoZoomForShots_data();
    void autoZoomForShots();
    void placeholdersAreNotZoomedTo_data();
    void placeholdersAreNotZoomedTo();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_PainterFactory::facesByEvent_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<std::optional<StageType25m>>("stage");
    QTest::addColumn<QString>("basicFace");
    QTest::addColumn<QString>("overlayFace");

    // An empty optional stands for an event without a course stage.
    const std::optional<StageType25m> none;
    QTest::newRow("air pistol") << EventType::airPistol10m << none << "basic air pistol"
                                << "overlay air pistol";
    QTest::newRow("air rifle") << EventType::airRifle10m << none << "basic air rifle"
                               << "overlay air rifle";
    QTest::newRow("sports pistol, no stage") << EventType::sportsPistol25m << none << "basic precision"
                                             << "overlay precision 5.6";
    QTest::newRow("sports pistol, precision stage")
        << EventType::sportsPistol25m << std::optional(StageType25m::precision150s) << "basic precision"
        << "overlay precision 5.6";
    // The stage changes the overlay face only; the basic face remains precision.
    QTest::newRow("sports pistol, rapid3s")
        << EventType::sportsPistol25m << std::optional(StageType25m::rapid3s) << "basic precision"
        << "overlay rapid fire 5.6";
    // The same rapid stage has no effect on this event, so the stage counts for the sports pistol
    // and must not be applied to others.
    QTest::newRow("standard pistol") << EventType::standardPistol25m << std::optional(StageType25m::rapid3s)
                                     << "basic precision"
                                     << "overlay precision 5.6";
    // The one event in this table whose overlay face has a calibre of 7.62 instead of 5.6.
    QTest::newRow("centre fire") << EventType::centreFire25m << none << "basic precision"
                                 << "overlay precision 7.62";
    QTest::newRow("rapid fire") << EventType::rapidFire25m << none << "basic rapid fire"
                                << "overlay rapid fire 5.6";
    QTest::newRow("rifle prone") << EventType::rifleProne50m << none << "basic rifle 50m"
                                 << "overlay rifle 50m 5.6";
    QTest::newRow("rifle 3P") << EventType::rifle3P50m << none << "basic rifle 50m"
                              << "overlay rifle 50m 5.6";
    // A 50 m event that gets the precision face, unlike the two rifle events above, so distance
    // alone does not decide.
    QTest::newRow("free pistol") << EventType::freePistol50m << none << "basic precision"
                                 << "overlay precision 5.6";
}

void tst_PainterFactory::facesByEvent()
{
    QFETCH(EventType, event);
    QFETCH(std::optional<StageType25m>, stage);
    QFETCH(QString, basicFace);
    QFETCH(QString, overlayFace);

    // The basic face is built from the event alone; the stage goes only into the overlay's options
    // below.
    QCOMPARE(describe(*targetFaceFor(event, {}, 1.0)), basicFace);
    OverlayFaceOptions options;
    options.courseStage = stage;
    QCOMPARE(describe(*buildTargetPainter(event, {}, 1.0, options)), overlayFace);
}

void tst_PainterFactory::fallbackByTargetType_data()
{
    QTest::addColumn<TargetType>("targetType");
    QTest::addColumn<QString>("face");

    QTest::newRow("air pistol") << TargetType::airPistol << "overlay air pistol";
    QTest::newRow("air rifle") << TargetType::airRifle << "overlay air rifle";
    QTest::newRow("smallbore") << TargetType::smallbore << "overlay rifle 50m 5.6";
    // The custom type has no face of its own and falls back to precision.
    QTest::newRow("custom") << TargetType::custom << "overlay precision 5.6";
}

void tst_PainterFactory::fallbackByTargetType()
{
    QFETCH(TargetType, targetType);
    QFETCH(QString, face);
    QCOMPARE(describe(*fallbackFacePainter(false, {}, targetType, 1.0)), face);
}

void tst_PainterFactory::tenMetreOptionsReachThePainter()
{
    const QList<Shot> shots { shotAt(1, 2) };
    OverlayFaceOptions options;
    // The values are chosen to stand out, such as a zoom of 2.5 and an emphasis of 0.25, so that
    // an option lost on the way shows up in the checks below.
    options.paperTint = true;
    options.sightingMark = true;
    options.tenMetre.showRings = false;
    options.tenMetre.thresholdDiameter = 8.0;
    options.tenMetre.opponentShots = QList<Shot> { shotAt(3, 3) };
    options.tenMetre.opponentEmphasis = 0.25;
    options.tenMetre.markerColour = QColor(Qt::red);
    const auto painter = buildTargetPainter(EventType::airRifle10m, shots, 2.5, options);
    const auto* rifle = dynamic_cast<const overlay::AirRifleTargetPainter*>(painter.get());
    // Ends the test on a wrong class before the pointer is used. The pointer is borrowed, and the
    // painter above keeps ownership.
    QVERIFY(rifle);
    QCOMPARE(rifle->shots(), shots);
    QCOMPARE(rifle->zoom(), 2.5);
    QVERIFY(rifle->paperTint());
    QVERIFY(rifle->sightingMark());
    // Compares the whole group of options at once, including the opponent's shots and the marker
    // colour.
    QCOMPARE(rifle->options(), options.tenMetre);

    // Without an event the opponent and the marker colour do not apply.
    const auto fallback = fallbackFacePainter(true, shots, TargetType::airRifle, 2.5, true, options.tenMetre);
    const auto* fallbackRifle = dynamic_cast<const overlay::AirRifleTargetPainter*>(fallback.get());
    QVERIFY(fallbackRifle);
    QVERIFY(!fallbackRifle->options().opponentShots);
    QVERIFY(!fallbackRifle->options().markerColour);
    // The 0.25 passed in is dropped together with the opponent and reads as 1.0 again, while the
    // threshold and the hidden rings below are kept.
    QCOMPARE(fallbackRifle->options().opponentEmphasis, 1.0);
    QCOMPARE(fallbackRifle->options().thresholdDiameter, std::optional(8.0));
    QVERIFY(!fallbackRifle->options().showRings);
}

// The expected values follow visibleR / (1.3 * maxDist), held between 1 and maxZoom. maxDist is
// the largest single coordinate, ignoring sign: (3, 4) counts as 4, not 5, giving 24 / 5.2 = 4.6,
// which is cut to 4.0. For (10, -20) and (5, 5) it is 20, giving 81.6 / 26 = 3.14.
void tst_PainterFactory::autoZoomFor_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<double>("maxZoom");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("no shots") << EventType::airPistol10m << QList<Shot> {} << 4.0 << 1.0 << QString();
    // Shots practically on the centre go straight to the maximum, and no log line is expected
    // because there is no calculation to report.
    QTest::newRow("at the centre") << EventType::airPistol10m << QList<Shot> { shotAt(0.05, -0.05) } << 4.0
                                   << 4.0 << QString();
    QTest::newRow("at the centre, max 3")
        << EventType::airRifle10m << QList<Shot> { shotAt(0.05, -0.05) } << 3.0 << 3.0 << QString();
    QTest::newRow("air rifle (3, 4)") << EventType::airRifle10m << QList<Shot> { shotAt(3, 4) } << 4.0 << 4.0
                                      << "AutoZoom: 1 shots, maxDist=4.0mm, visibleR=24.0mm, zoom=4.0x";
    QTest::newRow("air pistol two shots")
        << EventType::airPistol10m << QList<Shot> { shotAt(10, -20), shotAt(5, 5) } << 4.0 << 81.6 / 26.0
        << "AutoZoom: 2 shots, maxDist=20.0mm, visibleR=81.6mm, zoom=3.1x";
    QTest::newRow("air pistol two shots, max 3")
        << EventType::airPistol10m << QList<Shot> { shotAt(10, -20), shotAt(5, 5) } << 3.0 << 3.0
        << "AutoZoom: 2 shots, maxDist=20.0mm, visibleR=81.6mm, zoom=3.0x";
    QTest::newRow("standard pistol") << EventType::standardPistol25m << QList<Shot> { shotAt(100, -150) }
                                     << 4.0 << 330.0 / 195.0
                                     << "AutoZoom: 1 shots, maxDist=150.0mm, visibleR=330.0mm, zoom=1.7x";
    // 330 / (1.3 * 400) is about 0.63, but the zoom never goes below 1, even though the shot then
    // lies outside the visible radius.
    QTest::newRow("standard pistol, far out")
        << EventType::standardPistol25m << QList<Shot> { shotAt(400, 0) } << 4.0 << 1.0
        << "AutoZoom: 1 shots, maxDist=400.0mm, visibleR=330.0mm, zoom=1.0x";
    QTest::newRow("rapid fire") << EventType::rapidFire25m << QList<Shot> { shotAt(0, 200) } << 4.0
                                << (1000.0 / 3.0) / 260.0
                                << "AutoZoom: 1 shots, maxDist=200.0mm, visibleR=333.3mm, zoom=1.3x";
    QTest::newRow("rifle 50m") << EventType::rifle3P50m << QList<Shot> { shotAt(-20, 0) } << 4.0
                               << (250.0 / 3.0) / 26.0
                               << "AutoZoom: 1 shots, maxDist=20.0mm, visibleR=83.3mm, zoom=3.2x";
}

void tst_PainterFactory::autoZoomFor()
{
    QFETCH(EventType, event);
    QFETCH(QList<Shot>, shots);
    QFETCH(double, maxZoom);
    QFETCH(double, zoom);
    QFETCH(QString, logLine);

    tarvex::test::LogCapture log;
    // The namespace is needed because the test function of the same name would hide the free one.
    // Expected zooms are written as quotients so that they match within 1e-12; the log line rounds
    // to one decimal.
    QVERIFY(std::abs(tarvex::target::autoZoomFor(shots, event, maxZoom) - zoom) < 1e-12);
    if (logLine.isEmpty()) {
        // Only zoom lines are ruled out here, whereas the other branch requires the entire log to
        // be that one line.
        QCOMPARE(log.count(QStringLiteral("AutoZoom:")), 0);
    } else {
        QCOMPARE(log.lines(), QStringList { logLine });
    }
}

// This function has no maximum to pass, and its results stay between 1 and 4. It is not
// interchangeable with autoZoomFor: the same shot at (3, 4) gives 1.95 here and 4.0 there.
void tst_PainterFactory::autoZoomForShots_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<double>("zoom");

    QTest::newRow("no shots") << EventType::airRifle10m << QList<Shot> {} << 1.0;
    QTest::newRow("air rifle (3, 4)") << EventType::airRifle10m << QList<Shot> { shotAt(3, 4) } << 1.95;
    QTest::newRow("air pistol (30, 40)")
        << EventType::airPistol10m << QList<Shot> { shotAt(30, 40) } << 74.64 / 70.0;
    // The first shot is about 0.085 from the centre in a straight line, and so close a group gets
    // the full 4.0.
    QTest::newRow("within 0.1 of the centre")
        << EventType::rifleProne50m << QList<Shot> { shotAt(0.06, 0.06), shotAt(-0.05, 0) } << 4.0;
    QTest::newRow("close, clamped to 4") << EventType::airPistol10m << QList<Shot> { shotAt(1, 0) } << 4.0;
    // The outlying shot at 20 decides, although the other one is close in.
    QTest::newRow("far, clamped to 1")
        << EventType::airRifle10m << QList<Shot> { shotAt(20, 0), shotAt(1, 1) } << 1.0;
}

void tst_PainterFactory::autoZoomForShots()
{
    QFETCH(EventType, event);
    QFETCH(QList<Shot>, shots);
    QFETCH(double, zoom);

    tarvex::test::LogCapture log;
    QVERIFY(std::abs(tarvex::target::autoZoomForShots(shots, event) - zoom) < 1e-12);
    // Unlike autoZoomFor, this calculation is silent even when it computes a zoom.
    QCOMPARE(log.count(QStringLiteral("AutoZoom:")), 0);
}

void tst_PainterFactory::placeholdersAreNotZoomedTo_data()
{
    QTest::addColumn<EventType>("event");
    QTest::newRow("10 m air rifle") << EventType::airRifle10m;
    QTest::newRow("25 m precision") << EventType::centreFire25m;
    QTest::newRow("50 m rifle") << EventType::rifleProne50m;
}

// Recovery's stand-ins sit at the centre: the automatic zoom goes by the real shots alone.
void tst_PainterFactory::placeholdersAreNotZoomedTo()
{
    QFETCH(EventType, event);
    QList<Shot> standIns;
    for (int i = 0; i < 7; ++i) {
        Shot shot = shotAt(0, 0);
        shot.score = 10;
        // This reason is what marks a shot as a placeholder; position and score look like a
        // perfect real shot.
        shot.undoReason = QString::fromLatin1(tarvex::storage::kPlaceholderShotReason);
        standIns.append(shot);
    }
    QList<Shot> mixed = standIns;
    mixed.append(shotAt(12, -9));
    const QList<Shot> real { shotAt(12, -9) };
    // Both sides should depend on (12, -9) only. For the air rifle that gives 24 / (1.3 * 12) =
    // 1.54 with or without the seven placeholders.
    QCOMPARE(tarvex::target::autoZoomFor(mixed, event, 8.0), tarvex::target::autoZoomFor(real, event, 8.0));
    QCOMPARE(tarvex::target::autoZoomForShots(mixed, event), tarvex::target::autoZoomForShots(real, event));
    // Placeholders alone count as no shots, so the result is 1.0. Taken as real shots on the
    // centre they would give 4.0.
    QCOMPARE(tarvex::target::autoZoomForShots(standIns, event), 1.0);
}

// Constructing painters and calculating zooms needs no window system, so a main without a GUI is
// enough.
TARVEX_TEST_GUILESS_MAIN(tst_PainterFactory)
#include "tst_painter_factory.moc"
