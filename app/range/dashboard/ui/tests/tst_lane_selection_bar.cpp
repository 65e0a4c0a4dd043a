/*
 * Clicks the lane selection bar's buttons and chips and checks the sets it hands to its callback.
 * The bar is built from the lanes, a selected set, the callback and a text for a range without
 * lanes. A click hands over a new set but leaves the bar's own selection as it was, so a caller
 * has to pass the new set back with setSelected() before the bar works from it.
 */
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_selection_bar.h"

#include <QPushButton>
#include <QTest>

#include "tests/support/drawn_contrast.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// Lanes 1 to 6 with 2 and 5 disconnected.
void sixLanes(LaneManager& lanes)
{
    for (int lane = 1; lane <= 6; ++lane) {
        lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane + 1));
    }
    lanes.setLaneConnected(2, false);
    lanes.setLaneConnected(5, false);
}

} // namespace

class tst_LaneSelectionBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allTakesConnectedLanesAndNoneClears()
    {
        LaneManager lanes;
        sixLanes(lanes);
        QSet<int> given;
        LaneSelectionBar bar(
            lanes, {}, [&given](const QSet<int>& selected) { given = selected; },
            QStringLiteral("No lanes configured"));
        QTest::mouseClick(bar.allButton(), Qt::LeftButton);
        QCOMPARE(given, QSet<int>({ 1, 3, 4, 6 }));
        bar.setSelected(given);
        // The second figure counts the connected lanes, 6 - 2 = 4, and not the six known ones.
        QCOMPARE(bar.counterText(), QStringLiteral("Selected: 4 / 4"));
        QTest::mouseClick(bar.noneButton(), Qt::LeftButton);
        QVERIFY(given.isEmpty());
    }

    void chipsToggleAndHandOverANewSet()
    {
        LaneManager lanes;
        sixLanes(lanes);
        QSet<int> held { 3 };
        QSet<int> given;
        LaneSelectionBar bar(lanes, held, [&given](const QSet<int>& selected) { given = selected; }, {});
        QCOMPARE(bar.chip(4)->text(), QStringLiteral("L4"));
        // The picked chip's name reads on its orange (white read at 2.8 : 1 there).
        const double picked = tarvex::test::drawnContrast(*bar.chip(3));
        QVERIFY2(picked >= 4.5, qPrintable(QString::number(picked)));
        QTest::mouseClick(bar.chip(4), Qt::LeftButton);
        QCOMPARE(given, QSet<int>({ 3, 4 }));
        QCOMPARE(held, QSet<int>({ 3 }));
        // The bar still works from { 3 }, as setSelected() was not called after the first click:
        // taking 3 out leaves nothing, where a bar that had kept { 3, 4 } would hand over { 4 }.
        QTest::mouseClick(bar.chip(3), Qt::LeftButton);
        QVERIFY(given.isEmpty());
    }

    void aDisconnectedSelectedLaneStaysCountedAndCannotBeTapped()
    {
        LaneManager lanes;
        sixLanes(lanes);
        int calls = 0;
        LaneSelectionBar bar(lanes, { 1, 2 }, [&calls](const QSet<int>&) { ++calls; }, {});
        QCOMPARE(bar.counterText(), QStringLiteral("Selected: 2 / 4"));
        QVERIFY(!bar.chip(2)->isEnabled());
        QTest::mouseClick(bar.chip(2), Qt::LeftButton);
        QCOMPARE(calls, 0);
    }

    void noLanesShowsTheEmptyText()
    {
        LaneManager lanes;
        LaneSelectionBar bar(lanes, { 7 }, {}, QStringLiteral("No lanes available."));
        QVERIFY(bar.showsEmptyText());
        // Lane 7 is selected but unknown to the manager: it counts on the left, adds nothing on
        // the right and gets no chip.
        QCOMPARE(bar.counterText(), QStringLiteral("Selected: 1 / 0"));
        QVERIFY(bar.chip(7) == nullptr);
    }
};

TARVEX_TEST_MAIN(tst_LaneSelectionBar)
#include "tst_lane_selection_bar.moc"
