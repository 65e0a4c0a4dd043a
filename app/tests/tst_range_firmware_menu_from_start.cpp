#include "practice_range_dashboard.h"

#include "range/controller/controller_seams.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/firmware/range_ota_batch.h"
#include "range/firmware/ui/range_firmware_update_screen.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "shell/service_locator.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "target/firmware/firmware_assets.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "tests/support/test_runner.h"

namespace tst_range_firmware_menu_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

using test::laneTarget;

namespace
{

// Whether Firmware Update can be chosen: on the bar when the window is wide enough, else in ⋮.
bool firmwareUpdateOffered(range::RangeDashboardScreen* dashboard)
{
    if (auto* direct = qobject_cast<QAbstractButton*>(dashboard->appBar()->control(range::AppBarControl::firmwareUpdate))) {
        return direct->isEnabled();
    }
    auto* more = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::more));
    QAction* item = more != nullptr ? more->menu()->findChild<QAction*>(QStringLiteral("ota")) : nullptr;
    return item != nullptr && item->isEnabled();
}

} // namespace

class TstRangeFirmwareMenuFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    void firmwareUpdateFollowsTheLanesAsTheyDropAndComeBackByThemselves()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        QVERIFY(firmwareUpdateOffered(dashboard));
        // Every target goes away for a while.
        for (test::FakeTarget& target : run.fakes->targets) {
            target.refuseConnections(true);
            target.closeClient();
        }
        QVERIFY(test::waitUntil([&] { return !firmwareUpdateOffered(dashboard); }, 20000));
        // They come back; the controller links them again on its own, and the item follows.
        for (test::FakeTarget& target : run.fakes->targets) {
            target.refuseConnections(false);
        }
        QVERIFY(test::waitUntil([&] { return firmwareUpdateOffered(dashboard); }, 60000));
    }

};

TARVEX_TEST_MAIN(TstRangeFirmwareMenuFromStart)
} // namespace tst_range_firmware_menu_from_start
#include "tst_range_firmware_menu_from_start.moc"
