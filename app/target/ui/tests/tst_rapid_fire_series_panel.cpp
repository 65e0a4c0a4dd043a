/*
 * Checks a panel of five target tiles, first through its static helpers for the total text, score
 * colour and tile side, then through live widgets. The static checks run from data tables, so each
 * edge case is a named row. The widget tests build a panel from a list of shots, find its children
 * by object name and drive the zoom with mouse clicks. Object names are therefore part of what the
 * tests rely on.
 */
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/rapid_fire_series_panel.h"
#include "target/ui/target_face_view.h"

#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::training::Shot;

namespace
{

// The whole score is the decimal cut off, not rounded: 9.8 gives 9. An empty target or time stays
// empty, which the total and the zoom treat as cases of their own.
Shot rapidShot(double decimal, std::optional<int> target, std::optional<double> time = std::nullopt)
{
    Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.targetNumber = target;
    shot.shotTime = time;
    return shot;
}

QString textOf(QWidget* parent, const QString& name)
{
    auto* label = parent ? parent->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class tst_RapidFireSeriesPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void seriesTotalCountsNumberedShots_data();
    void seriesTotalCountsNumberedShots();
    void scoreColours_data();
    void scoreColours();
    void tileSizeFollowsTheWidth_data();
    void tileSizeFollowsTheWidth();
    void tilesShowTheirTargetsShot();
    void zoomStaysOpenAcrossRebuilds();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_RapidFireSeriesPanel::seriesTotalCountsNumberedShots_data()
{
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<QString>("line");

    QTest::newRow("empty") << QList<Shot> {} << "Series Total: 0.0 (0/5)";
    // The decimals are summed: 9.8 + 10.1 + 8.4 is 28.3, where the whole scores would give 27.
    QTest::newRow("three shots") << QList<Shot> { rapidShot(9.8, 1), rapidShot(10.1, 2), rapidShot(8.4, 3) }
                                 << "Series Total: 28.3 (3/5)";
    // The shot without a target and the one at target 6 drop out of both the sum and the count,
    // leaving 8.4 and 1.
    QTest::newRow("no target number, or out of range") << QList<Shot> { rapidShot(9.8, std::nullopt),
        rapidShot(10.1, 6), rapidShot(8.4, 3) } << "Series Total: 8.4 (1/5)";
    // The count is of shots, not of distinct targets: two shots at target 2 give 2/5, and both add
    // to 16.5.
    QTest::newRow("two shots at target 2")
        << QList<Shot> { rapidShot(9.0, 2), rapidShot(7.5, 2) } << "Series Total: 16.5 (2/5)";
}

void tst_RapidFireSeriesPanel::seriesTotalCountsNumberedShots()
{
    QFETCH(QList<Shot>, shots);
    QFETCH(QString, line);
    QCOMPARE(RapidFireSeriesPanel::seriesTotalText(shots), line);
}

void tst_RapidFireSeriesPanel::scoreColours_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<bool>("finals");
    QTest::addColumn<QColor>("colour");

    const QColor grey(158, 158, 158), green(76, 175, 80), lightGreen(139, 195, 74), yellow(255, 235, 59),
        orange(255, 152, 0), red(244, 67, 54);
    QTest::newRow("miss") << 0.0 << false << grey;
    QTest::newRow("miss in finals") << 0.0 << true << grey;
    QTest::newRow("10.0") << 10.0 << false << green;
    QTest::newRow("9.7") << 9.7 << false << lightGreen;
    // With the next row this pins the finals limit: 9.7 passes and 9.6 fails, with no colours
    // between green and red at that edge.
    QTest::newRow("9.7 in finals") << 9.7 << true << green;
    QTest::newRow("9.6 in finals") << 9.6 << true << red;
    QTest::newRow("8.5") << 8.5 << false << yellow;
    QTest::newRow("7.0") << 7.0 << false << orange;
    QTest::newRow("6.9") << 6.9 << false << red;
}

void tst_RapidFireSeriesPanel::scoreColours()
{
    QFETCH(double, score);
    QFETCH(bool, finals);
    QFETCH(QColor, colour);
    QCOMPARE(RapidFireSeriesPanel::scoreColour(score, finals), colour);
}

void tst_RapidFireSeriesPanel::tileSizeFollowsTheWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("side");

    // The side is not proportional to the width: half of 600 still gives 60, and double gives only
    // 120.
    QTest::newRow("600") << 600.0 << 104.0;
    QTest::newRow("300") << 300.0 << 60.0;
    QTest::newRow("1200") << 1200.0 << 120.0;
}

void tst_RapidFireSeriesPanel::tileSizeFollowsTheWidth()
{
    QFETCH(double, width);
    QFETCH(double, side);
    QCOMPARE(RapidFireSeriesPanel::tileSide(width), side);
}

void tst_RapidFireSeriesPanel::tilesShowTheirTargetsShot()
{
    // Target 2 is hit twice, so its tile has to choose one shot. It shows the later 7.5, while the
    // total keeps both: 9.0 + 7.5 + 10.4 is 26.9.
    RapidFireSeriesPanel panel({ .shots = { rapidShot(9.0, 2), rapidShot(7.5, 2), rapidShot(10.4, 5) } });
    panel.resize(600, 700);
    panel.show();

    auto* tile2 = panel.findChild<QWidget*>(QStringLiteral("tile_2"));
    QCOMPARE(textOf(tile2, "tileLabel"), QStringLiteral("T2"));
    QCOMPARE(textOf(tile2, "tileScore"), QStringLiteral("7.5"));
    QCOMPARE(textOf(panel.findChild<QWidget*>(QStringLiteral("tile_1")), "tileScore"), QStringLiteral("---"));
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("seriesTotalLine"))->accessibleName(),
        QStringLiteral("Series Total: 26.9 (3/5)"));

    // The series face shows every numbered shot on the rapid-fire face, 5.6 mm holes.
    auto* seriesFace = panel.findChild<QWidget*>(QStringLiteral("seriesFace"));
    // The cast gives null for any other painter type, and the check after it stops the test before
    // the pointer is used.
    const auto* painter = dynamic_cast<const overlay::RapidFireTargetPainter*>(
        seriesFace->findChild<TargetFaceView*>()->painter());
    QVERIFY(painter);
    QCOMPARE(painter->shots().size(), 3);
    QCOMPARE(painter->calibre(), 5.6);
    QVERIFY(!painter->sightingMark());
}

void tst_RapidFireSeriesPanel::zoomStaysOpenAcrossRebuilds()
{
    RapidFireSeriesPanel::Inputs inputs { .shots = { rapidShot(9.0, 1) } };
    RapidFireSeriesPanel panel(inputs);
    panel.resize(600, 700);
    panel.show();

    // Target 4 has no shot yet, so this also covers opening the zoom on an empty tile.
    QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("tile_4")), Qt::LeftButton);
    QVERIFY(tarvex::test::waitUntil([&] { return panel.selectedTarget() == 4; }));
    auto* zoom = panel.findChild<QWidget*>(QStringLiteral("rapidFireZoom"));
    QCOMPARE(textOf(zoom, "zoomTitle"), QStringLiteral("Target 4"));
    QCOMPARE(textOf(zoom, "zoomScore"), QStringLiteral("No shot"));

    inputs.shots.append(rapidShot(9.6, 4, 1.84));
    panel.setInputs(inputs);
    // The zoom is looked up afresh because a rebuild may replace the widget found before
    // setInputs.
    zoom = panel.findChild<QWidget*>(QStringLiteral("rapidFireZoom"));
    // The new inputs change only the shots, so the selection has to survive inside the panel.
    QCOMPARE(panel.selectedTarget(), std::optional(4));
    QCOMPARE(textOf(zoom, "zoomScore"), QStringLiteral("9.6"));
    QCOMPARE(textOf(zoom, "zoomTime"), QStringLiteral("1.84s"));

    QTest::mouseClick(zoom->findChild<QWidget*>(QStringLiteral("zoomedTarget")), Qt::LeftButton);
    QVERIFY(tarvex::test::waitUntil([&] { return !panel.selectedTarget(); }));
    QVERIFY(panel.findChild<QWidget*>(QStringLiteral("rapidFireOverview")));
}

TARVEX_TEST_MAIN(tst_RapidFireSeriesPanel)
#include "tst_rapid_fire_series_panel.moc"
