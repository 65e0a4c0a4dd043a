#include "practice_range_dashboard.h"

#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "tests/support/popped_menu.h"
#include "tests/support/test_home.h"

#include <QSize>
#include <QToolButton>

#include "tests/support/test_runner.h"

namespace tst_range_more_menu_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

class TstRangeMoreMenuFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    // At 1280 x 800 the bar keeps its rarer controls in ⋮: the menu stands on a panel of its own, so
    // the lane cards behind it do not show through between its entries.
    void theMoreMenuHidesWhatLiesBehindIt()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        QCOMPARE(run.app.window.size(), QSize(1280, 800));
        auto* more = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::more));
        QVERIFY(more != nullptr);
        QVERIFY(test::waitUntil([&] { return more->isVisible(); }));
        const test::PoppedMenu menu = test::popMenu(more);
        QVERIFY(menu.opened);
        QCOMPARE(menu.opaqueShare(), 1.0);
        QVERIFY2(menu.texts.join(u'|').contains(QStringLiteral("Firmware Update")), qPrintable(menu.texts.join(u'|')));
    }
};

TARVEX_TEST_MAIN(TstRangeMoreMenuFromStart)
} // namespace tst_range_more_menu_from_start
#include "tst_range_more_menu_from_start.moc"
