/*
 * Checks how a lane's shots are laid out as a grid of series rows with padded cells, totals and
 * marks. The helpers build a lane directly from generated shots, using rebuildSeries to split the
 * match shots, and seriesGridModel turns that lane into the rows under test. Sighters go through
 * the same grid but into a separate block.
 */
#include "range/controller/lane_series.h"
#include "range/lane_tools/lane_series_grid_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;

namespace
{

// The integer score is the decimal cut off, not rounded, so 9.5 gives 9. at shifts both the
// position and the timestamp, one second per step, which keeps the shots in a known order.
training::Shot gridShot(double decimal, bool inner = false, qint64 at = 0)
{
    training::Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = inner;
    shot.x = at * 0.1;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + at * 1000);
    return shot;
}

std::vector<training::Shot> gridShots(int count, double decimal = 9.5)
{
    std::vector<training::Shot> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(gridShot(decimal, false, i));
    }
    return list;
}

LaneState gridLane(EventType event, std::vector<training::Shot> match,
    std::vector<training::Shot> sighters = {}, bool decimal = false)
{
    LaneState lane = LaneState::forLane(2);
    lane.eventType = event;
    lane.sessionType = SessionType::match60;
    lane.useDecimal = decimal;
    // The series have to be built before match is moved into the lane two lines below; afterwards
    // the vector no longer holds the shots.
    lane.series = rebuildSeries(match, event, SessionType::match60);
    // The last series is the current one.
    lane.currentSeriesIndex = static_cast<qint64>(lane.series.size()) - 1;
    lane.matchShots = ShotList(std::move(match));
    lane.sightingShots = ShotList(std::move(sighters));
    return lane;
}

QStringList cellTexts(const SeriesGridRow& row)
{
    QStringList out;
    for (const SeriesGridCell& cell : row.cells) {
        out << cell.text;
    }
    return out;
}

} // namespace

class tst_LaneSeriesGridModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowWidthFollowsTheEvent_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("width");
        QTest::newRow("25 m rapid fire") << EventType::rapidFire25m << 5;
        QTest::newRow("25 m sports pistol") << EventType::sportsPistol25m << 5;
        QTest::newRow("10 m air rifle") << EventType::airRifle10m << 10;
    }
    void rowWidthFollowsTheEvent()
    {
        QFETCH(EventType, event);
        QFETCH(int, width);
        // Three shots fill neither width, so the first row reaches 5 or 10 cells only through
        // padding.
        const SeriesGridModel model = seriesGridModel(gridLane(event, gridShots(3)));
        QCOMPARE(model.rowWidth, width);
        QCOMPARE(model.seriesRows.first().cells.size(), width);
    }

    void aPartSeriesIsPaddedAndTotalledSoFar()
    {
        const SeriesGridModel model = seriesGridModel(gridLane(EventType::airRifle10m, gridShots(4)));
        QCOMPARE(model.seriesRows.size(), 1);
        const SeriesGridRow& row = model.seriesRows.first();
        QCOMPARE(row.label, QStringLiteral("1"));
        QVERIFY(row.current);
        QCOMPARE(cellTexts(row), QStringList({ "9", "9", "9", "9", "-", "-", "-", "-", "-", "-" }));
        // The total covers the four shots fired: 4 times 9 is 36 and 4 times 9.5 is 38.0. Empty
        // cells add nothing.
        QCOMPARE(row.total, QStringLiteral("36 (38.0)"));
        QCOMPARE(row.cells[3].mark, SeriesCellMark::last);
        QCOMPARE(row.cells[2].mark, SeriesCellMark::plain);
        QCOMPARE(row.cells[4].mark, SeriesCellMark::empty);
    }

    // The tenth shot closes the series, so a second row is there at once, current and still
    // without a total. In decimal mode the total is the decimal sum alone, 10 times 10.4.
    void aFullSeriesOpensAnEmptyCurrentOne()
    {
        const SeriesGridModel model
            = seriesGridModel(gridLane(EventType::airRifle10m, gridShots(10, 10.4), {}, true));
        QCOMPARE(model.seriesRows.size(), 2);
        const SeriesGridRow& full = model.seriesRows[0];
        QVERIFY(!full.current);
        QCOMPARE(full.total, QStringLiteral("104.0"));
        // Only the current series marks its newest shot; tens in the others are marked as tens.
        QCOMPARE(full.cells[9].mark, SeriesCellMark::ten);
        QCOMPARE(full.cells[0].text, QStringLiteral("10.4"));
        QCOMPARE(model.seriesRows[1].total, QStringLiteral("-"));
        QVERIFY(model.seriesRows[1].current);
    }

    void sightersFillRowsWithTheirTotalOnTheFirst()
    {
        std::vector<training::Shot> sighters = gridShots(12);
        // The twelfth sighter differs from the rest, so it can be recognised as 10* in the second
        // cell of the second row.
        sighters[11] = gridShot(10.5, true, 11);
        const SeriesGridModel model = seriesGridModel(gridLane(EventType::airRifle10m, {}, sighters));
        QCOMPARE(model.sighterRows.size(), 2);
        QCOMPARE(model.sighterRows[0].label, QStringLiteral("S"));
        QCOMPARE(model.sighterRows[1].label, QString());
        // The first row carries the total of both rows: eleven nines and a ten make 109, and 11
        // times 9.5 plus 10.5 makes 115.0.
        QCOMPARE(model.sighterRows[0].total, QStringLiteral("109 (115.0)"));
        QVERIFY(model.sighterRows[1].total.isEmpty());
        QCOMPARE(cellTexts(model.sighterRows[1]),
            QStringList({ "9", "10*", "-", "-", "-", "-", "-", "-", "-", "-" }));
        // The newest sighter is marked once across the block, so the last cell of the full first
        // row stays plain.
        QCOMPARE(model.sighterRows[1].cells[1].mark, SeriesCellMark::last);
        QCOMPARE(model.sighterRows[0].cells[9].mark, SeriesCellMark::plain);
    }

    void noSightersNoBlock()
    {
        QVERIFY(seriesGridModel(gridLane(EventType::airPistol10m, gridShots(2))).sighterRows.isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_LaneSeriesGridModel)
#include "tst_lane_series_grid_model.moc"
