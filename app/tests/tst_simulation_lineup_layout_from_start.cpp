/*
 * Opens the women's rifle lineup with three fake targets and checks what its lanes panel shows and
 * where it stands next to the ghost field. The helpers above the class look widgets up by object
 * name and turn visibility and geometry into plain answers, which the test polls with waitUntil
 * because layout and scan results arrive through the event loop. The single test moves in one
 * direction: no lane, one lane, then three lanes, and each stage relies on the clicks before it.
 * Window resizes at the end switch the panels between the two arrangements.
 */
#include "range/dashboard/ui/range_status_views.h"
#include "range_simulation_app.h"

#include "tests/support/test_runner.h"

namespace tst_simulation_lineup_layout_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// Counts by name prefix and visibility together, because a chip that is hidden but still a child
// of the lineup would otherwise be counted as on offer.
int shownTargetChips(QWidget* lineup)
{
    int shown = 0;
    for (QPushButton* chip : lineup->findChildren<QPushButton*>()) {
        shown += chip->objectName().startsWith(QStringLiteral("lineupTargetChip_")) && chip->isVisible() ? 1
                                                                                                         : 0;
    }
    return shown;
}

// A widget that does not exist and one that is hidden, itself or through a parent, both give
// false. The negated checks in the test therefore accept either way of taking a widget off the
// screen.
bool shown(QWidget* root, const QString& name)
{
    auto* widget = root->findChild<QWidget*>(name);
    return widget != nullptr && widget->isVisible();
}

// Where a widget stands in the lineup's coordinates.
QRect placeOf(QWidget* lineup, const QString& name)
{
    auto* widget = lineup->findChild<QWidget*>(name);
    return widget != nullptr ? QRect(widget->mapTo(lineup, QPoint(0, 0)), widget->size()) : QRect();
}

// The names belong to widgets carrying the panels' heading texts, so it is those that are
// compared. A missing widget gives a null rectangle, which isValid() rejects. The last condition
// demands that the ghost heading starts above the bottom of the lanes heading; without it, a
// diagonal placement would pass as side by side.
bool panelsSideBySide(QWidget* lineup)
{
    const QRect lanes = placeOf(lineup, QStringLiteral("lineupYourLanes"));
    const QRect ghosts = placeOf(lineup, QStringLiteral("lineupGhostField"));
    return lanes.isValid() && ghosts.isValid() && lanes.right() < ghosts.left()
        && ghosts.top() < lanes.bottom();
}

// Equal left edges are required as well as the vertical order. With lanes at left 16 and bottom
// 120, a ghost heading at left 16 and top 400 passes, while one at left 20 does not.
bool panelsStacked(QWidget* lineup)
{
    const QRect lanes = placeOf(lineup, QStringLiteral("lineupYourLanes"));
    const QRect ghosts = placeOf(lineup, QStringLiteral("lineupGhostField"));
    return lanes.isValid() && ghosts.isValid() && lanes.left() == ghosts.left()
        && lanes.bottom() < ghosts.top();
}

} // namespace

class TstSimulationLineupLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function even when a QVERIFY has returned from it early,
    // so the run is ended on failure too.
    void cleanup() { SimulationRun::end(); }

    // The lanes panel opens with its heading, the hint and the count of the targets still to add,
    // stands beside the ghost field on a desktop window and above it below 900 wide.
    void theLanesPanelLeadsWithItsHintsAndStandsBesideTheField()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        // Sized before the lineup opens, so the first layout checked is the wide one.
        app.window.resize(1280, 800);
        SimulationTargets fakes;
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        // The long limit covers the scan: the chips appear when the targets have been found, and
        // the count of 3 in the heading below depends on them.
        QVERIFY(waitUntil([&] { return shownTargetChips(lineup) == 3; }, 15000));

        QVERIFY(shown(lineup, QStringLiteral("lineupYourLanes")));
        QCOMPARE(text(lineup, QStringLiteral("lineupYourLanes")), QStringLiteral("YOUR LANES"));
        QVERIFY(shown(lineup, QStringLiteral("lineupScanForMore")));
        QCOMPARE(text(lineup, QStringLiteral("lineupHint")),
            QStringLiteral(
                "Tap an available target to add it as a lane, then assign a player to each lane."));
        QVERIFY(shown(lineup, QStringLiteral("lineupHint")));
        QVERIFY(waitUntil([&] {
            return text(lineup, QStringLiteral("lineupAvailableTargets"))
                == QStringLiteral("AVAILABLE TARGETS (3)");
        }));
        QVERIFY(shown(lineup, QStringLiteral("lineupAvailableTargets")));
        QVERIFY(shown(lineup, QStringLiteral("lineupAddAll")));
        QCOMPARE(text(lineup, QStringLiteral("lineupEmptyLanes")),
            QStringLiteral("Tap an available target above to add it as a lane."));
        // With targets on offer and no lane, the hint is the only way shown: no manual lane.
        QVERIFY(!shown(lineup, QStringLiteral("lineupAddManual")));
        QVERIFY(!shown(lineup, QStringLiteral("lineupScanAgain")));
        QVERIFY(waitUntil([&] { return panelsSideBySide(lineup); }));
        // The title bar names the controller this range runs on.
        auto* identity
            = lineup->findChild<range::ControllerIdentityChip*>(QStringLiteral("lineupIdentityChip"));
        QVERIFY(identity != nullptr && identity->isVisible());
        QVERIFY(identity->geometry().left()
            > lineup->findChild<QWidget*>(QStringLiteral("lineupTitle"))->geometry().left());

        // One target on a lane leaves two, and ADD ALL stays while at least two are offered.
        QPushButton* chip = nullptr;
        // Any visible chip serves, since the checks that follow depend on how many targets remain
        // and not on which one became a lane.
        for (QPushButton* button : lineup->findChildren<QPushButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("lineupTargetChip_")) && button->isVisible()) {
                chip = button;
                break;
            }
        }
        QVERIFY(chip != nullptr);
        QVERIFY(clickWhenShown(lineup, chip->objectName()));
        QVERIFY(waitUntil([&] {
            return text(lineup, QStringLiteral("lineupAvailableTargets"))
                == QStringLiteral("AVAILABLE TARGETS (2)");
        }));
        // Two targets are left here, the smallest number for which the button is still expected.
        QVERIFY(shown(lineup, QStringLiteral("lineupAddAll")));
        QVERIFY(!shown(lineup, QStringLiteral("lineupEmptyLanes")));
        // Once a lane stands, the list ends with the row that adds a lane without hardware.
        QVERIFY(waitUntil([&] { return shown(lineup, QStringLiteral("lineupAddManual")); }));
        QCOMPARE(lineup->findChild<QPushButton*>(QStringLiteral("lineupAddManual"))->text(),
            QStringLiteral("Add manual lane"));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        // Nothing is left to offer now, so the heading goes away altogether instead of counting
        // down to zero.
        QVERIFY(waitUntil([&] { return !shown(lineup, QStringLiteral("lineupAvailableTargets")); }));
        QVERIFY(!shown(lineup, QStringLiteral("lineupAddAll")));
        // Three lanes come from one tapped chip plus the two added together. None has a player,
        // hence 0 of 3.
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("0 of 3 real lanes assigned"));

        // Each pass goes narrow first, 860 being under the 900 limit, and then wide, so both
        // directions of the switch are exercised at two heights. The lanes added above stay in
        // place throughout.
        for (const QSize desktop : { QSize(1920, 1080), QSize(1280, 800) }) {
            app.window.resize(860, desktop.height());
            QVERIFY(waitUntil([&] { return panelsStacked(lineup); }));
            app.window.resize(desktop);
            // The desktop width is the failure message, telling which of the two passes did not
            // return to the wide arrangement.
            QVERIFY2(waitUntil([&] { return panelsSideBySide(lineup); }),
                qPrintable(QString::number(desktop.width())));
            QVERIFY(shown(lineup, QStringLiteral("lineupHint")));
        }
    }
};

TARVEX_TEST_MAIN(TstSimulationLineupLayoutFromStart)
} // namespace tst_simulation_lineup_layout_from_start
#include "tst_simulation_lineup_layout_from_start.moc"
