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
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_controller_lock_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// One run of the application in the same home; it ends as a kill does, without the quit handshake.
class Run
{
public:
    Run()
        : m_app(std::make_unique<test::AppWindow>())
    {
        range::registerRangeLaneScreens(m_app->routes.roles, tarvex::test::registry());
        m_root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), m_app->routes, m_app->host));
    }
    ~Run()
    {
        m_app.reset();
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    Navigator* nav() const { return m_root != nullptr ? m_root->navigator() : nullptr; }

    // The first screen the start settles on.
    QWidget* firstScreen()
    {
        QWidget* top = nullptr;
        test::waitUntil(
            [&] {
                top = nav() != nullptr ? nav()->top() : nullptr;
                return qobject_cast<ModeSelectionScreen*>(top) != nullptr
                    || qobject_cast<RangeUseChooser*>(top) != nullptr;
            },
            15000);
        return top;
    }

    // From the door choice through the range door and the controller card to the range type screen.
    range::RangeTypeScreen* openRangeTypeScreen()
    {
        auto* doors = qobject_cast<ModeSelectionScreen*>(nav()->top());
        if (doors == nullptr) {
            return nullptr;
        }
        doors->doorChooser()->chooseDoor(1);
        if (!test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav()->top()) != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav()->top())->cardViews().first(), Qt::LeftButton);
        return qobject_cast<range::RangeTypeScreen*>(nav()->top());
    }

    template <typename Dialog>
    Dialog* dialog()
    {
        Dialog* found = nullptr;
        test::waitUntil([&] {
            found = m_app->window.findChild<Dialog*>();
            return found != nullptr && found->isVisible();
        });
        return found;
    }

    bool reachesTheControllerHome()
    {
        return test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav()->top()) != nullptr; });
    }

private:
    std::unique_ptr<test::AppWindow> m_app;
    AppRoot* m_root = nullptr;
};

} // namespace

class TstControllerLockFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A set-up controller starts straight into its home; once the officer has left it for the PIN
    // screen, a kill and a restart ask for the PIN again, and after the PIN the quick start returns.
    void aControllerLeftBehindItsPinStaysLockedAcrossAKill()
    {
        test::TestHome home;
        {
            Run first;
            QVERIFY(qobject_cast<ModeSelectionScreen*>(first.firstScreen()) != nullptr);
            range::RangeTypeScreen* types = first.openRangeTypeScreen();
            QVERIFY(types != nullptr);
            QTest::mouseClick(types->cards().first(), Qt::LeftButton);
            QTest::mouseClick(types->continueButton(), Qt::LeftButton);
            auto* setup = first.dialog<range::ControllerPinSetupDialog>();
            QVERIFY(setup != nullptr);
            QTest::keyClicks(setup->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
            QTest::keyClicks(setup->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
            QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
            QVERIFY(first.reachesTheControllerHome());
        }
        {
            // The quick resume: no PIN asked.
            Run second;
            QVERIFY(qobject_cast<RangeUseChooser*>(second.firstScreen()) != nullptr);
            // The officer leaves for the door choice and goes as far as the PIN screen; then the kill.
            QTest::mouseClick(second.nav()->top()->findChild<QToolButton*>(QStringLiteral("rangeUseHome")), Qt::LeftButton);
            QVERIFY(test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(second.nav()->top()) != nullptr; }));
            range::RangeTypeScreen* types = second.openRangeTypeScreen();
            QVERIFY(types != nullptr);
            QTest::mouseClick(types->cards().first(), Qt::LeftButton);
            QTest::mouseClick(types->continueButton(), Qt::LeftButton);
            QVERIFY(second.dialog<range::ControllerPinEntryDialog>() != nullptr);
        }
        {
            Run third;
            QWidget* start = third.firstScreen();
            QVERIFY2(qobject_cast<ModeSelectionScreen*>(start) != nullptr,
                start != nullptr ? start->metaObject()->className() : "nothing");
            range::RangeTypeScreen* types = third.openRangeTypeScreen();
            QVERIFY(types != nullptr);
            QTest::mouseClick(types->cards().first(), Qt::LeftButton);
            QTest::mouseClick(types->continueButton(), Qt::LeftButton);
            auto* entry = third.dialog<range::ControllerPinEntryDialog>();
            QVERIFY(entry != nullptr);
            QTest::keyClicks(entry->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
            QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("controllerPinVerify")), Qt::LeftButton);
            QVERIFY(third.reachesTheControllerHome());
        }
        {
            // Opened with its PIN, the controller resumes at once again.
            Run fourth;
            QVERIFY(qobject_cast<RangeUseChooser*>(fourth.firstScreen()) != nullptr);
        }
    }
};

TARVEX_TEST_MAIN(TstControllerLockFromStart)
} // namespace tst_controller_lock_from_start
#include "tst_controller_lock_from_start.moc"
