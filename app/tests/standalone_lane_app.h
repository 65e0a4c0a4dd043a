#pragma once

#include "app_main.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "platform/preference_store.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QPushButton>
#include <QTest>

namespace tarvex::test
{

// A shown child of the window by name, or null.
template <typename T> T* shownWindowChild(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Saves the listening fake target as lane 5's, runs the application and walks from the start
// screen to a lane display in Direct Mode whose target answers with no controller: the tablet
// runs alone and offers the Academy. Gives the lane's main screen, or null when a step did not come.
inline lane_display::DisplayMain* startStandaloneLane(
    AppWindow& app, FakeTarget& target, shell::AppRoot*& root)
{
    {
        PreferenceStore preferences;
        preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
        target::saveDisplayTarget(preferences, target.host(), QStringLiteral("LANE05"), 5, target.port());
        preferences.sync();
    }
    root = QCoro::waitFor(runApplication(app.host));
    if (root == nullptr) {
        return nullptr;
    }
    shell::Navigator* nav = root->navigator();
    if (!waitUntil([&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    shell::RoleChooserScreen* roles = nullptr;
    if (!waitUntil([&] { return (roles = qobject_cast<shell::RoleChooserScreen*>(nav->top())) != nullptr; },
            10000)) {
        return nullptr;
    }
    QTest::mouseClick(roles->cardViews().at(1), Qt::LeftButton);
    lane_display::ConnectionModeCard* direct = nullptr;
    if (!waitUntil(
            [&] {
                return (direct = shownWindowChild<lane_display::ConnectionModeCard>(
                            app.window, QStringLiteral("directModeCard")))
                    != nullptr;
            },
            10000)) {
        return nullptr;
    }
    QTest::mouseClick(direct, Qt::LeftButton, {}, direct->rect().center());
    lane_display::DisplayMain* main = nullptr;
    if (!waitUntil(
            [&] { return (main = qobject_cast<lane_display::DisplayMain*>(nav->top())) != nullptr; }, 10000)
        || !waitUntil([&] { return target.hasClient(); }, 10000)) {
        return nullptr;
    }
    target.sendRaw("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
    const bool offered = waitUntil(
        [&] {
            return shownWindowChild<QPushButton>(app.window, QStringLiteral("standalone_open_academy"))
                != nullptr;
        },
        15000);
    return offered ? main : nullptr;
}

} // namespace tarvex::test
