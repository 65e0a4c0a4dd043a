/*
 * Checks that a lane's series grid can be read at three stages: sighting only, a few match shots,
 * and a second series begun. The data slot gives the shot counts, the test turns made-up shots
 * into a lane state, and the shown window is scanned for readability faults. A final count proves
 * that empty places were among what was scanned.
 */
#include "range/controller/lane_series.h"
#include "range/lane_tools/ui/lane_series_grid.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/layout_check.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// Shots differ only in place and time: 0.3 further along x and one second later each. The whole
// score is the decimal one cut off, so 9.4 gives 9 and 10.2 gives 10.
std::vector<training::Shot> shotsOf(int count, double decimal)
{
    std::vector<training::Shot> list;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.decimalScore = decimal;
        shot.score = static_cast<int>(decimal);
        shot.x = 0.3 * i;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + i * 1000);
        list.push_back(shot);
    }
    return list;
}

} // namespace

class tst_LaneSeriesGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCellReads_data()
    {
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("sighters");
        QTest::newRow("sighting, no match shot yet") << 0 << 3;
        QTest::newRow("into the first series") << 4 << 2;
        QTest::newRow("second series begun") << 12 << 0;
    }

    void everyCellReads()
    {
        // The empty places and the totals of series not shot yet are read as much as the shots:
        // the officer counts what is left from them.
        QFETCH(int, match);
        QFETCH(int, sighters);
        LaneState lane = LaneState::forLane(2);
        lane.eventType = training::EventType::airRifle10m;
        lane.sessionType = SessionType::match60;
        // The series are built from this list before it is moved into matchShots; after the move
        // it must not be read.
        std::vector<training::Shot> shots = shotsOf(match, 9.4);
        lane.series = rebuildSeries(shots, training::EventType::airRifle10m, SessionType::match60);
        // With no series the signed subtraction gives -1, which is raised to 0; the cast has to
        // come before the subtraction for that.
        lane.currentSeriesIndex = std::max<qint64>(0, static_cast<qint64>(lane.series.size()) - 1);
        lane.matchShots = ShotList(std::move(shots));
        lane.sightingShots = ShotList(shotsOf(sighters, 10.2));
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: #161B22;"));
        auto* column = new QVBoxLayout(&window);
        auto* grid = new LaneSeriesGrid(&window);
        column->addWidget(grid);
        column->addStretch(1);
        grid->showLane(lane);
        window.resize(420, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(window)) {
            faults << fault.kind + QStringLiteral(": ") + fault.detail;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The empty places are there to be read.
        int empty = 0;
        for (QLabel* cell : grid->findChildren<QLabel*>(QStringLiteral("seriesGridCell"))) {
            empty += cell->text() == QStringLiteral("-") ? 1 : 0;
        }
        QVERIFY(empty > 0);
    }
};

TARVEX_TEST_MAIN(tst_LaneSeriesGrid)
#include "tst_lane_series_grid.moc"
