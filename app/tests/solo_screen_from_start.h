#pragma once

// The road of a new user from the start screen to the solo screen: the athlete door, the seeded
// guest, the event, then a match card's "Start Match".

#include "app_main.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/solo_home_screens.h"
#include "shell/ui/solo_screen_route.h"
#include "shell/ui/match_selector_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/navigator.h"
#include "shell/ui/training_door.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/storage_settings.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "training/ui/training_screen_registration.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace tarvex::test
{

// What a run of the application leaves in the process, cleared for the next test.
inline void resetApplicationState()
{
    shell::soloHomeScreens() = {};
    shell::setSoloScreenFactory({});
    shell::ServiceLocator::instance().reset();
    shell::CloudBackend::resetForTests();
}

// Clicks the named button once it is shown in the window.
inline bool clickWhenShown(QWidget& window, const QString& name)
{
    QAbstractButton* button = nullptr;
    const bool shown = waitUntil([&] {
        button = window.findChild<QAbstractButton*>(name);
        return button && button->isVisible();
    });
    if (shown) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return shown;
}

// From the start screen to the match selector of the seeded guest; null when a step did not come.
inline shell::MatchSelectorScreen* guestMatchSelector(AppWindow& app, shell::AppRoot*& root)
{
    solo::registerSoloScreen();
    players::registerPlayerScreens();
    players::registerPlayersHub();
    training::registerTrainingScreens();
    root = QCoro::waitFor(runApplication(app.host));
    if (root == nullptr) {
        return nullptr;
    }
    shell::Navigator* nav = root->navigator();
    if (!waitUntil([&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(0);
    if (!waitUntil([&] { return qobject_cast<shell::TrainingDoor*>(nav->top()) != nullptr; }, 10000)) {
        return nullptr;
    }
    QWidget* guestCard = nullptr;
    if (!waitUntil([&] {
            guestCard = nav->top()->findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
            return guestCard && guestCard->isVisible();
        })) {
        return nullptr;
    }
    QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
    // The guest's PIN, when the guest has one.
    QLineEdit* pin = nullptr;
    if (waitUntil([&] { return (pin = app.window.findChild<QLineEdit*>(QStringLiteral("pinPromptField"))) != nullptr; }, 2000)) {
        pin->setText(storage::defaultGuestPin());
        if (!clickWhenShown(app.window, QStringLiteral("pinPromptVerify"))) {
            return nullptr;
        }
    }
    if (!clickWhenShown(app.window, QStringLiteral("completeProfileLater"))
        || !clickWhenShown(app.window, QStringLiteral("eventRow0"))) {
        return nullptr;
    }
    shell::MatchSelectorScreen* home = nullptr;
    if (!waitUntil([&] { return (home = qobject_cast<shell::MatchSelectorScreen*>(nav->top())) != nullptr; }, 10000)
        || !waitUntil([&] { return home->cardPanel() != nullptr; })) {
        return nullptr;
    }
    return home;
}

// The match card of the mode, its "Start Match", and the solo screen it opens.
inline solo::HomeScreen* startMatchFromCard(AppWindow& app, shell::AppRoot& root, shell::MatchSelectorScreen& home,
    training::MatchMode mode)
{
    home.onMatchModeSelected(mode);
    if (!clickWhenShown(app.window, QStringLiteral("matchModeDialogStart"))) {
        return nullptr;
    }
    solo::HomeScreen* solo = nullptr;
    waitUntil([&] { return (solo = qobject_cast<solo::HomeScreen*>(root.navigator()->top())) != nullptr; }, 10000);
    return solo;
}

} // namespace tarvex::test
