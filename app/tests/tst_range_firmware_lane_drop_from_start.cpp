#include "practice_range_dashboard.h"

#include "range/controller/controller_seams.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/firmware/range_ota_batch.h"
#include "range/firmware/ui/range_firmware_update_screen.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/progress_spinner.h"
#include "target/firmware/firmware_assets.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_firmware_lane_drop_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

using test::laneTarget;

namespace
{

bool openFirmwareUpdate(range::RangeDashboardScreen* dashboard)
{
    return test::pressAppBarControl(dashboard, range::AppBarControl::firmwareUpdate, "ota");
}

} // namespace

class TstRangeFirmwareLaneDropFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    void aBatchWaitsForALaneThatDropsAndComesBack()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        auto* nav = shell::Navigator::of(dashboard);
        QVERIFY(openFirmwareUpdate(dashboard));
        range::firmware::RangeFirmwareUpdateScreen* screen = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (screen = qobject_cast<range::firmware::RangeFirmwareUpdateScreen*>(nav->top()))
                != nullptr;
        }));
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("rangeOtaSelectAll")), Qt::LeftButton);
        const QStringList all = screen->selection();
        QVERIFY(!all.isEmpty());
        test::FakeTarget* lane = nullptr;
        for (test::FakeTarget& target : run.fakes->targets) {
            if (all.first().startsWith(target.host() + QLatin1Char(':'))) {
                lane = &target;
            }
        }
        QVERIFY(lane != nullptr);
        lane->setOtaMode();
        for (const QString& address : all.mid(1)) {
            screen->toggleTargetSelection(address);
        }
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("rangeOtaStart")), Qt::LeftButton);
        QWidget* confirm = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (confirm = screen->window()->findChild<QWidget*>(QStringLiteral("rangeOtaConfirm")))
                != nullptr;
        }));
        QTest::mouseClick(
            confirm->findChild<QPushButton*>(QStringLiteral("rangeOtaConfirmStart")), Qt::LeftButton);
        const QByteArray image = *target::firmware::loadBundledFirmware();
        QVERIFY(test::waitUntil([&] { return lane->otaImage().size() >= 10 * 4096; }, 30000));

        // The lane's link drops in the middle of the transfer, for longer than its retries take when a
        // send that finds no socket counts as a miss at once.
        lane->refuseConnections(true);
        lane->closeClient();
        auto ota = tarvex::test::registry().lookup<range::OtaService>();
        const auto headline = [&] {
            auto* label = screen->findChild<QLabel*>(QStringLiteral("rangeOtaHeadline"));
            return label != nullptr ? label->text() : QString();
        };
        const auto shown = [&](const QString& name) {
            auto* label = screen->findChild<QLabel*>(name);
            return label != nullptr && label->isVisible() ? label->text() : QString();
        };
        // The row says the lane is away, with the icon of a target under way; the back arrow is
        // unavailable and drawn so.
        QVERIFY(
            test::waitUntil([&] { return !shown(QStringLiteral("rangeOtaLinkLost_0")).isEmpty(); }, 30000));
        QCOMPARE(shown(QStringLiteral("rangeOtaLinkLost_0")), QStringLiteral("link lost \u2014 retrying"));
        // Under way, the row leads with a turning spinner, not a sign in the font.
        QPointer<shell::ProgressSpinner> spinner
            = screen->findChild<shell::ProgressSpinner*>(QStringLiteral("rangeOtaIcon_0"));
        QVERIFY(spinner != nullptr);
        QVERIFY(test::waitUntil([&] { return spinner->isVisible() && spinner->isSpinning(); }));
        QVERIFY(shown(QStringLiteral("rangeOtaIcon_0")).isEmpty());
        auto* back = screen->findChild<QPushButton*>(QStringLiteral("rangeOtaBack"));
        QVERIFY(back && !back->isEnabled());
        QVERIFY(back->palette().color(QPalette::Disabled, QPalette::ButtonText)
                != back->palette().color(QPalette::Active, QPalette::ButtonText)
            || back->styleSheet().contains(QStringLiteral(":disabled")));
        test::spinFor(8000);
        QVERIFY(ota->isUpdating());
        // The view was laid out anew every second meanwhile: the same spinner goes on turning in
        // the row, where one made anew each time would start its turn again at the top.
        QVERIFY(spinner != nullptr);
        QVERIFY(spinner->isVisible() && spinner->isSpinning());
        QCOMPARE(screen->findChildren<shell::ProgressSpinner*>().size(), 1);
        QCOMPARE(headline(), QStringLiteral("Updating target 1 of 1"));
        lane->refuseConnections(false);
        QVERIFY2(test::waitUntil([&] { return headline().startsWith(QStringLiteral("Finished")); }, 150000),
            qPrintable(headline()));
        QCOMPARE(headline(), QStringLiteral("Finished \u2014 1 updated"));
        // Back and done: the row's icon is the kit's green check and the lane no longer away.
        // The rows are laid out again after the headline: the check is there once they are.
        const auto shownSign = [&](const QString& name) -> QLabel* {
            for (QLabel* label : screen->findChildren<QLabel*>(name)) {
                if (label->isVisible() && label->property("sign").isValid()) {
                    return label;
                }
            }
            return nullptr;
        };
        QLabel* check = nullptr;
        QVERIFY(test::waitUntil([&] {
            check = shownSign(QStringLiteral("rangeOtaIcon_0"));
            return check != nullptr && check->property("sign").toInt() == int(shell::KitIcon::check);
        }));
        QVERIFY(check->text().isEmpty());
        const int side = check->pixmap().height();
        QVERIFY(side > 0);
        QCOMPARE(check->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::check, QColor(0x4A, 0xDE, 0x80), side)
                .pixmap(side, side)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        QVERIFY(shown(QStringLiteral("rangeOtaLinkLost_0")).isEmpty());
        QCOMPARE(lane->otaImage(), image);
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("rangeOtaElapsed"))
                    ->text()
                    .startsWith(QStringLiteral("Updated to ")));
    }
};

TARVEX_TEST_MAIN(TstRangeFirmwareLaneDropFromStart)
} // namespace tst_range_firmware_lane_drop_from_start
#include "tst_range_firmware_lane_drop_from_start.moc"
