#pragma once

#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "practice_range_targets.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace tarvex::test
{

// From the first start through the controller set-up to the practice dashboard that lists the eight
// fake targets as available; null when a step does not come.
inline range::RangeDashboardScreen* openPracticeDashboardListingTargets(
    AppWindow& app, std::unique_ptr<PracticeRangeTargets>& fakes)
{
    using namespace tarvex::shell;
    AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
    if (root == nullptr) {
        return nullptr;
    }
    Navigator* nav = root->navigator();
    // The targets and the scan that finds them, over the started application's services.
    fakes = std::make_unique<PracticeRangeTargets>();
    if (!waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    if (!waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000)) {
        return nullptr;
    }
    QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
    auto* screen = qobject_cast<range::RangeTypeScreen*>(nav->top());
    if (screen == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(screen->cards().first(), Qt::LeftButton);
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    range::ControllerPinSetupDialog* dialog = nullptr;
    if (!waitUntil([&] {
            dialog = app.window.findChild<range::ControllerPinSetupDialog*>();
            return dialog != nullptr && dialog->isVisible();
        })) {
        return nullptr;
    }
    QTest::keyClicks(
        dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
    QTest::keyClicks(
        dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
    if (!waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; })) {
        return nullptr;
    }
    static_cast<RangeUseChooser*>(nav->top())->cards().first()->activate();
    range::RangeDashboardScreen* dashboard = nullptr;
    if (!waitUntil([&] {
            return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr;
        })) {
        return nullptr;
    }
    range::TargetControlsBar* bar = dashboard->targetControlsBar();
    if (!waitUntil([&] { return bar->targetCards().size() == 8; }, 10000)) {
        return nullptr;
    }
    return dashboard;
}

// The same with the eight fake targets connected through "Connect All".
inline range::RangeDashboardScreen* openConnectedPracticeDashboard(
    AppWindow& app, std::unique_ptr<PracticeRangeTargets>& fakes)
{
    range::RangeDashboardScreen* dashboard = openPracticeDashboardListingTargets(app, fakes);
    if (dashboard == nullptr) {
        return nullptr;
    }
    range::TargetControlsBar* bar = dashboard->targetControlsBar();
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
    range::LaneManager& lanes = range::runningControllerService()->lanes();
    if (!waitUntil([&] { return lanes.getConnectedLanes().size() == 8; }, 15000)) {
        return nullptr;
    }
    return dashboard;
}

// The card of the available target at ip; null when none is listed.
inline range::TargetCard* availableTargetAt(range::TargetControlsBar* bar, const QString& ip)
{
    for (range::TargetCard* card : bar->targetCards()) {
        if (card->device().ip == ip) {
            return card;
        }
    }
    return nullptr;
}

// One run of the application as a range controller over the eight fake targets, in a home of its own.
struct PracticeRangeRun {
    // The pages the dashboard opens, as the application's start hands them over; it outlives the window.
    range::CompetitionDashboardPages pages;
    TestHome home;
    AppWindow app;
    std::unique_ptr<PracticeRangeTargets> fakes;

    // The connected practice dashboard; null when a step does not come.
    range::RangeDashboardScreen* openDashboard()
    {
        registerScreens();
        return openConnectedPracticeDashboard(app, fakes);
    }

    // The practice dashboard listing the eight targets, none connected yet.
    range::RangeDashboardScreen* openDashboardListingTargets()
    {
        registerScreens();
        return openPracticeDashboardListingTargets(app, fakes);
    }

    void registerScreens()
    {
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(app.routes.roles, tarvex::test::registry(), pages);
    }

    // What a run leaves in the process-wide slots.
    static void end()
    {
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
    }
};

// The fake target of a lane (lane n is the n-th).
inline FakeTarget& laneTarget(PracticeRangeTargets& fakes, int lane)
{
    auto it = fakes.targets.begin();
    std::advance(it, lane - 1);
    return *it;
}

// One of the dashboard's app bar controls: on the bar when the window is wide enough, else its
// item (named menuItem) in the More menu; false when it is not there or not enabled.
inline bool pressAppBarControl(
    range::RangeDashboardScreen* dashboard, range::AppBarControl control, const char* menuItem)
{
    if (auto* direct = qobject_cast<QAbstractButton*>(dashboard->appBar()->control(control))) {
        if (!direct->isEnabled()) {
            return false;
        }
        QTest::mouseClick(direct, Qt::LeftButton);
        return true;
    }
    auto* more = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::more));
    if (more == nullptr) {
        return false;
    }
    QAction* item = more->menu()->findChild<QAction*>(QString::fromLatin1(menuItem));
    if (item == nullptr || !item->isEnabled()) {
        return false;
    }
    item->trigger();
    return true;
}

inline QAbstractButton* button(QWidget* within, const char* name)
{
    return within->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

} // namespace tarvex::test
