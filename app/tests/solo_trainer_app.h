#pragma once

#include "analysis/sessions/training_screen_registration.h"
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/preference_store.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "shell/ui/training_door.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "target/connection_handler.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace tarvex::test
{

using shell::AppRoot;
using players::ui::MatchSelectorScreen;
using shell::ModalOverlay;
using shell::ModeSelectionScreen;
using shell::Navigator;
using shell::TrainingDoor;
using training::MatchMode;

// What a test case leaves behind in the process-wide slots of a running application.
inline void endSoloTrainerApp()
{
    tarvex::test::resetAppServices();
    shell::CloudBackend::resetForTests();
}

// The stored guest becomes a shooter of that gender with the one event named; run it once the
// application is up, before the guest is opened.
inline void storeGuestAs(bool male, const QString& event)
{
    storage::Database* db
        = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    db->execute(QStringLiteral("UPDATE players SET gender = ?, eventType = ?, additionalEventTypes = '' WHERE id = 'builtin-guest'"),
        { Json(male ? "male" : "female"), Json(event.toStdString()) });
    db->execute(QStringLiteral("DELETE FROM player_events WHERE playerId = 'builtin-guest' AND isPrimary = 0"));
    db->execute(
        QStringLiteral("UPDATE player_events SET eventType = ? WHERE playerId = 'builtin-guest' AND isPrimary = 1"),
        { Json(event.toStdString()) });
}

// The stored guest becomes a man with these events, the first its main one and never used, the
// others added after it; run it once the application is up, before the guest is opened.
inline void storeGuestWithEvents(const QStringList& events)
{
    storeGuestAs(true, events.first());
    storage::Database* db
        = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    db->execute(QStringLiteral("UPDATE players SET additionalEventTypes = ? WHERE id = 'builtin-guest'"),
        { Json(events.mid(1).join(QLatin1Char(',')).toStdString()) });
    db->execute(QStringLiteral("UPDATE player_events SET lastUsedAt = NULL WHERE playerId = 'builtin-guest'"));
    for (int i = 1; i < events.size(); ++i) {
        db->execute(QStringLiteral("INSERT INTO player_events (playerId, eventType, isPrimary, addedAt) "
                                   "VALUES ('builtin-guest', ?, 0, ?)"),
            { Json(events[i].toStdString()),
                Json(QDateTime::currentDateTime().addSecs(i).toString(Qt::ISODate).toStdString()) });
    }
}

// The running application in a desktop window, walked as a new user does: athlete space, the
// guest, its first event, the solo trainer home. Every target it looks for is the fake one.
struct SoloTrainerApp {
    explicit SoloTrainerApp(QSize size = QSize(1280, 800))
        : windowSize(size)
        , window(std::make_unique<tarvex::test::AppWindow>(size))
    {
        target.listen();
        PreferenceStore preferences;
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
    }

    bool clickWhenShown(const QString& name)
    {
        QAbstractButton* button = nullptr;
        const bool shown = tarvex::test::waitUntil([&] {
            button = window->window.findChild<QAbstractButton*>(name);
            return button && button->isVisible();
        });
        if (shown) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return shown;
    }

    // Start screen to the solo trainer home of the guest; beforeDoors runs once the application
    // is up, before the doors are walked (to change the stored guest, say).
    MatchSelectorScreen* openSoloHome(const std::function<void()>& beforeDoors = {})
    {
        solo::registerSoloScreen(tarvex::test::registry(), engines, pages, routes);
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        players::registerPlayersHub(routes.roles, tarvex::test::registry(), pages);
        analysis::registerTrainingScreens(tarvex::test::registry(), pages.home);
        root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), routes, window->host));
        if (root == nullptr) {
            return nullptr;
        }
        nav = root->navigator();
        if (beforeDoors) {
            beforeDoors();
        }
        return reachSoloHome();
    }

    // From the start screen on top (or the training door) to the solo trainer home of the guest.
    MatchSelectorScreen* reachSoloHome()
    {
        if (!tarvex::test::waitUntil([&] {
                return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr
                    || qobject_cast<TrainingDoor*>(nav->top()) != nullptr;
            }, 15000)) {
            return nullptr;
        }
        if (auto* doors = qobject_cast<ModeSelectionScreen*>(nav->top())) {
            doors->doorChooser()->chooseDoor(0);
        }
        if (!tarvex::test::waitUntil([&] { return qobject_cast<TrainingDoor*>(nav->top()) != nullptr; }, 10000)) {
            return nullptr;
        }
        QWidget* guestCard = nullptr;
        if (!tarvex::test::waitUntil([&] {
                guestCard = nav->top()->findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
                return guestCard && guestCard->isVisible();
            })) {
            return nullptr;
        }
        QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
        QLineEdit* pin = nullptr;
        if (!tarvex::test::waitUntil([&] {
                return (pin = window->window.findChild<QLineEdit*>(QStringLiteral("pinPromptField"))) != nullptr;
            })) {
            return nullptr;
        }
        pin->setText(storage::defaultGuestPin());
        if (!clickWhenShown(QStringLiteral("pinPromptVerify"))) {
            return nullptr;
        }
        // The profile and event questions come on each opening of the guest until answered, the
        // event one alone once the profile is complete. Each round waits for whichever comes next,
        // a question still due or the home, so it ends on what the screen shows and its deadline
        // only guards a hang: a starved machine takes seconds to open a question (2.8 s seen under
        // CPU starvation), and a round that gave up early left the question unanswered and the home
        // never came.
        MatchSelectorScreen* home = nullptr;
        QStringList due { QStringLiteral("completeProfileLater"), QStringLiteral("eventRow0") };
        while (!due.isEmpty()) {
            QAbstractButton* button = nullptr;
            qsizetype shown = -1;
            const bool next = tarvex::test::waitUntil([&] {
                if (shownHome() != nullptr) {
                    return true;
                }
                for (qsizetype i = 0; i < due.size(); ++i) {
                    button = window->window.findChild<QAbstractButton*>(due.at(i));
                    if (button && button->isVisible() && due.at(i).startsWith(QStringLiteral("eventRow"))) {
                        if (atEventSheet) {
                            atEventSheet();
                        }
                        if (!eventChoice.isEmpty()) {
                            button = eventRowNamed(eventChoice);
                        }
                    }
                    if (button && button->isVisible()) {
                        shown = i;
                        return true;
                    }
                }
                button = nullptr;
                return false;
            }, 20000);
            if (!next) {
                qWarning("The road to the solo home stopped: neither %s nor the home came", qPrintable(due.join(QStringLiteral(", "))));
                return nullptr;
            }
            if (shown < 0) {
                break;
            }
            due = due.mid(shown + 1);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        if (!tarvex::test::waitUntil([&] { return (home = shownHome()) != nullptr; }, 10000)
            || !tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; })) {
            return nullptr;
        }
        return home;
    }

    // The home on top, or under the academy tour: the home opens the tour over itself as soon as
    // it shows, for a shooter who has not closed it, so one slice of the event loop can take the
    // new home and the tour that covers it together.
    MatchSelectorScreen* shownHome() const
    {
        if (auto* top = qobject_cast<MatchSelectorScreen*>(nav->top())) {
            return top;
        }
        if (nav->top() != nullptr && nav->top()->objectName() == QStringLiteral("academyTourPage")
            && nav->depth() >= 2) {
            return qobject_cast<MatchSelectorScreen*>(nav->widget(nav->depth() - 2));
        }
        return nullptr;
    }

    // The row of the event selection sheet that names the event, as the user reads it.
    QAbstractButton* eventRowNamed(const QString& longName)
    {
        for (QAbstractButton* row : window->window.findChildren<QAbstractButton*>()) {
            auto* title = row->objectName().startsWith(QStringLiteral("eventRow"))
                ? row->findChild<QLabel*>(QStringLiteral("rowTitle"))
                : nullptr;
            if (title != nullptr && title->text() == longName && row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    }

    // From the home, the mode's dialog and one of its buttons.
    bool chooseInModeDialog(MatchSelectorScreen& home, MatchMode mode, const QString& button)
    {
        home.onMatchModeSelected(mode);
        QPushButton* found = nullptr;
        if (!tarvex::test::waitUntil([&] {
                ModalOverlay* overlay = tarvex::test::openOverlay(window->window);
                return overlay && (found = overlay->findChild<QPushButton*>(button)) != nullptr && found->isVisible();
            })) {
            return false;
        }
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }

    solo::HomeScreen* soloScreen()
    {
        solo::HomeScreen* screen = nullptr;
        tarvex::test::waitUntil([&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }, 10000);
        return screen;
    }

    // Start screen to a practice on the solo screen, connected to the fake target.
    solo::HomeScreen* startConnectedPractice()
    {
        MatchSelectorScreen* home = openSoloHome();
        if (home == nullptr || !chooseInModeDialog(*home, MatchMode::practice, QStringLiteral("matchModeDialogStart"))) {
            return nullptr;
        }
        solo::HomeScreen* screen = soloScreen();
        if (screen == nullptr
            || !tarvex::test::waitUntil([&] { return screen->controller().state.isConnected; }, 10000)) {
            return nullptr;
        }
        return screen;
    }

    QString labelText(const QString& name)
    {
        QLabel* label = nullptr;
        tarvex::test::waitUntil([&] {
            label = window->window.findChild<QLabel*>(name);
            return label != nullptr && label->isVisible();
        });
        return label != nullptr ? label->text() : QString();
    }

    // The application ends as the host ends it, and starts again in the same home.
    void restart()
    {
        window.reset();
        tarvex::test::finishPendingWork();
        endSoloTrainerApp();
        root = nullptr;
        nav = nullptr;
        window = std::make_unique<tarvex::test::AppWindow>(windowSize);
    }

    QWidget& shown() { return window->window; }

    // What the modes bring to the solo screen; first, so that it outlives the window.
    solo::SoloModeEngines engines;
    // What the solo home, the profiles and the players hub open of the modules above, for this
    // application alone; it outlives every window a restart opens.
    players::PlayerPages pages;
    // Where the application's shell screens lead, over the engines; it outlives every window a
    // restart opens.
    shell::ShellRoutes routes;
    // How the desktop challenge runs are told, for a test that registers the modes.
    modes::ChallengeDesktopPresenters challengePresenters;
    shadow::ShadowDesktopPresenters shadowPresenters;
    field::FieldModePresenter fieldPresenter;
    // The lane's share of the modes' installs: unused on the solo road.
    historical::LaneHistoricalStarts laneStarts;
    // What the modes' lobbies and history pages find of each other, for a test that registers them.
    historical::ModeHistoryHooks history;
    tarvex::test::TestHome home;
    tarvex::test::FakeTarget target;
    QSize windowSize;
    // The event the sheet is answered with, by its long name; empty takes its first row.
    QString eventChoice;
    // Runs while the event selection sheet is up, before it is answered.
    std::function<void()> atEventSheet;
    std::unique_ptr<tarvex::test::AppWindow> window;
    AppRoot* root = nullptr;
    Navigator* nav = nullptr;
};

} // namespace tarvex::test
