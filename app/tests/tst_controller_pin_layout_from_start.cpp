#include "composition/composition_root.h"
#include "app_services_reset.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/tappable_card.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_controller_pin_layout_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

class TstControllerPinLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void thePinDialogTextHasTheRoomItsLinesNeed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The dialog opened on the way to the range, with the error line of a short PIN, left open as a
    // user reads it: its text keeps the lines it needs, none cut at the bottom.
    void thePinDialogTextHasTheRoomItsLinesNeed()
    {
        QFETCH(QSize, size);
        test::TestHome appHome;
        test::AppWindow app(size);
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000));
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
        auto* screen = qobject_cast<range::RangeTypeScreen*>(nav->top());
        QVERIFY(screen != nullptr);
        QTest::mouseClick(screen->cards().first(), Qt::LeftButton);
        QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
        range::ControllerPinSetupDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            dialog = app.window.findChild<range::ControllerPinSetupDialog*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("controllerPinText"));
        QVERIFY(text);
        // A PIN too short: the error line comes in under the fields, and the dialog grows for it.
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("12"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
        QCOMPARE(dialog->errorText(), QStringLiteral("PIN must be at least 4 digits"));
        // Shown, styled and drawn: what the user sees from here on.
        QVERIFY(test::waitUntil([&] { return text->height() >= text->heightForWidth(text->width()); }, 3000));
        QTest::qWait(500);
        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
            qPrintable(QStringLiteral("%1 high, needs %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
        for (const test::LayoutFault& fault : test::layoutFaults(app.window)) {
            QVERIFY2(!fault.key.contains(QStringLiteral("controllerPin")), qPrintable(fault.detail));
        }
    }
};

TARVEX_TEST_MAIN(TstControllerPinLayoutFromStart)
} // namespace tst_controller_pin_layout_from_start
#include "tst_controller_pin_layout_from_start.moc"
