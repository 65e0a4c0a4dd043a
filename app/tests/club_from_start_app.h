#pragma once

#include "accounts/auth_service.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/ui/account_club_section.h"
#include "accounts/clubs/ui/cloud_club_screen.h"
#include "accounts/clubs/ui/club_admin_panel.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/ui/club_screen_registration.h"
#include "accounts/clubs/ui/club_sharing_list.h"
#include "accounts/clubs/ui/workspace_switcher.h"
#include "accounts/tests/test_browser.h"
#include "accounts/ui/account_chip.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/account_screen_registration.h"
#include "accounts/ui/club_screen_slots.h"
#include "accounts/ui/management_hub.h"
#include "accounts/ui/sign_in_screen.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/player_analysis_screen.h"
#include "composition/composition_root.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_card.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_cloud_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace tarvex::clubtest
{

using namespace tarvex::shell;
// The tree's test helpers, not the shell's own test namespace.
namespace test = ::tarvex::test;

// The running application against the fake cloud, with the club screens put in.
struct ClubApp {
    // The club screens the account pages open, and the pages the player screens open; they outlive
    // the window.
    accounts::ClubScreenSlots clubScreens;
    players::PlayerPages pages;
    test::TestHome home;
    test::FakeCloudServer cloud;
    std::shared_ptr<test::MemorySecretStore> secrets = std::make_shared<test::MemorySecretStore>();
    std::shared_ptr<accounts::test::TestBrowser> browser = std::make_shared<accounts::test::TestBrowser>();
    std::unique_ptr<test::AppWindow> app;
    // Null until start() has run the application. nav(), messenger() and the helpers built on them
    // use it without a check, so call them only after start() has returned true.
    AppRoot* root = nullptr;
    QSize size;

    explicit ClubApp(QSize windowSize = QSize(1280, 800))
        : size(windowSize)
    {
        // The server listens before its options are read. The file is closed when the constructor
        // ends, so the options are on disk before start() can run the application.
        cloud.listen();
        const QString path = CloudBackend::optionsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(cloud.cloudOptions().dump()));
    }

    bool start()
    {
        // Both go into the registry ahead of runApplication(), so they are already there when the
        // application starts. The members share ownership, which lets a test look at them
        // afterwards.
        tarvex::test::registry().registerInstance<SecretStore>(secrets);
        tarvex::test::registry().registerInstance<SystemActions>(browser);
        app = std::make_unique<test::AppWindow>(size);
        // The screens are registered before the application runs. The same clubScreens and pages
        // objects go through several of these calls, which is how the pages of one module are
        // offered to another.
        accounts::registerAccountScreens(app->routes.roles, tarvex::test::registry(), clubScreens);
        clubs::registerClubScreens(tarvex::test::registry(), clubScreens, pages);
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        analysis::registerAnalysisScreens(tarvex::test::registry(), pages.home);
        players::registerPlayersHub(app->routes.roles, tarvex::test::registry(), pages);
        root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app->routes, app->host));
        // The null check comes first because nav() dereferences root. Success means more than a
        // finished start: the start screen must be on top within 15 seconds.
        return root != nullptr
            && test::waitUntil(
                [&] { return qobject_cast<ModeSelectionScreen*>(nav()->top()) != nullptr; }, 15000);
    }

    Navigator* nav() const { return root->navigator(); }
    QString database() const { return tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath(); }
    QString sql(const QString& query) const { return test::sqliteRead(database(), query); }
    SnackBarMessenger* messenger() const { return SnackBarMessenger::of(root); }

    accounts::AccountChip* chip() const
    {
        auto* start = qobject_cast<ModeSelectionScreen*>(nav()->top());
        // Null whenever another screen is on top, so callers that dereference the chip first make
        // sure that the start screen is showing.
        return start ? qobject_cast<accounts::AccountChip*>(start->accountChip()) : nullptr;
    }

    QString addShooter(const QString& name, const std::optional<QString>& email)
    {
        players::Player player;
        player.name = name;
        player.email = email;
        player.pin = QStringLiteral("2468");
        const auto created = QCoro::waitFor(
            tarvex::test::registry().lookup<players::PlayerRepository>()->createPlayer(player));
        // An empty id tells the caller that the player was not created.
        return created ? created->id : QString();
    }

    bool click(const QString& name)
    {
        QAbstractButton* button = nullptr;
        const bool shown = test::waitUntil([&] {
            // Looked up again at every poll, so a button that appears late or replaces an earlier
            // one of the same name is still found. A visible but disabled button keeps the wait
            // going.
            button = shownChild<QAbstractButton>(name);
            return button && button->isEnabled();
        });
        if (shown) {
            // The button itself, wherever the page's scrolling has put it.
            button->click();
        }
        return shown;
    }

    // A closed dialog lingers until it is deleted: the shown one of that name.
    template <typename Widget> Widget* shownChild(const QString& name) const
    {
        for (Widget* widget : app->window.findChildren<Widget*>(name)) {
            // isVisible() also requires every ancestor to be shown, so a match inside a hidden
            // page is passed over.
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    template <typename Widget> Widget* waitShown(const QString& name) const
    {
        Widget* widget = nullptr;
        // The result of the wait can be ignored: each poll assigns the widget, so after a timeout
        // it holds the null of the last attempt.
        test::waitUntil([&] { return (widget = shownChild<Widget>(name)) != nullptr; }, 2000);
        return widget;
    }

    template <typename Screen> Screen* waitForTop(int ms = 5000)
    {
        Screen* screen = nullptr;
        // The cast accepts subclasses of Screen as well. Only the top of the stack counts: a
        // matching screen further down leaves the wait running, and null comes back once the time
        // is up.
        test::waitUntil([&] { return (screen = qobject_cast<Screen*>(nav()->top())) != nullptr; }, ms);
        return screen;
    }

    // Signs in from the start screen's chip with the browser's Google account and ties the
    // suggested shooter; true once the chip shows the account.
    bool signInTying(const QString& displayName)
    {
        // Each press waits for its own button, so the chain follows the pages as they open and
        // stops at the first step that does not appear.
        if (!(click(QStringLiteral("accountChipSignIn")) && waitForTop<accounts::SignInScreen>()
                && click(QStringLiteral("signInGoogle")) && click(QStringLiteral("shooterLinkLink")))) {
            return false;
        }
        return test::waitUntil(
            [&] {
                // The short inner wait confirms the start screen before chip() is dereferenced, as
                // chip() is null on any other screen. The outer wait repeats the pair for up to 10
                // seconds, until the name has arrived too.
                return waitForTop<ModeSelectionScreen>(100) && chip()->shownText().startsWith(displayName);
            },
            10000);
    }

    accounts::AccountScreen* openAccount()
    {
        // Needs the start screen on top. The action is triggered directly, without popping up the
        // menu, and is null when the menu has no account entry.
        QAction* account = chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        if (account == nullptr) {
            return nullptr;
        }
        account->trigger();
        return waitForTop<accounts::AccountScreen>();
    }

    // Types into the open one-line dialog and presses its action.
    bool answerDialog(const QString& dialog, const QString& text)
    {
        QLineEdit* field = nullptr;
        // The widgets are found by a naming rule: for "createClubDialog" the input is
        // "createClubDialogField" and the button "createClubDialogAction".
        if (!test::waitUntil(
                [&] { return (field = shownChild<QLineEdit>(dialog + QStringLiteral("Field"))); })) {
            return false;
        }
        field->setText(text);
        return click(dialog + QStringLiteral("Action"));
    }

    // Fills the account screen's "Create a club" dialog and presses "Create".
    bool answerNewClub(const QString& name, const QString& pin, const QString& repeat)
    {
        const QString dialog = QStringLiteral("createClubDialog");
        // The two PIN fields are filled first because answerDialog() ends by pressing the action,
        // which submits whatever the dialog then holds.
        if (!answerFields({ { dialog + QStringLiteral("Pin"), pin }, { dialog + QStringLiteral("Repeat"), repeat } })) {
            return false;
        }
        return answerDialog(dialog, name);
    }

    bool answerFields(const QList<std::pair<QString, QString>>& fields)
    {
        for (const std::pair<QString, QString>& entry : fields) {
            QLineEdit* field = nullptr;
            const QString name = entry.first;
            // Every field is awaited in turn. When one does not appear the result is false, and
            // the fields before it keep their new text.
            if (!test::waitUntil([&] { return (field = shownChild<QLineEdit>(name)); })) {
                return false;
            }
            field->setText(entry.second);
        }
        return true;
    }

    // From the start screen (or Management, when it is shown) to the cloud view of the account's club.
    clubs::CloudClubScreen* openCloudClub()
    {
        // With Management already on top, the way through the door and the role card is skipped.
        if (!qobject_cast<accounts::ManagementHub*>(nav()->top())) {
            auto* start = waitForTop<ModeSelectionScreen>();
            if (start == nullptr) {
                return nullptr;
            }
            start->doorChooser()->chooseDoor(1);
            RoleChooserScreen* roles = waitForTop<RoleChooserScreen>();
            if (roles == nullptr) {
                return nullptr;
            }
            // Cards are picked by position, counted from zero, so this is the fifth one; a card
            // added or moved ahead of it changes what is opened.
            QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        }
        if (!waitForTop<accounts::ManagementHub>() || !click(QStringLiteral("managementCloudClub"))) {
            return nullptr;
        }
        auto* screen = waitForTop<clubs::CloudClubScreen>();
        // The screen is handed back only once it is no longer busy, so the caller can read its
        // contents at once. Still busy after 10 seconds counts as a failure and gives null.
        return screen && test::waitUntil([&] { return !screen->isBusy(); }, 10000) ? screen : nullptr;
    }

    // Back to the Management screen.
    void backToManagement()
    {
        // The depth check keeps the bottom screen in place and ends the loop when no Management
        // screen is on the stack.
        while (nav()->depth() > 1 && !qobject_cast<accounts::ManagementHub*>(nav()->top())) {
            nav()->pop();
        }
    }

    // The text of the shown label of that name, once one is shown.
    QString text(const QString& name) const
    {
        QLabel* label = nullptr;
        test::waitUntil([&] { return (label = shownChild<QLabel>(name)) != nullptr; }, 2000);
        return label ? label->text() : QString();
    }

    bool waitForCloudQuiet()
    {
        // No request count equals -1, so the first poll can't pass as quiet. With counts of 5, 7
        // and 7 the third poll is the first to match its predecessor. The 300 ms wait between
        // readings keeps the event loop running, so that requests under way can still be counted.
        int seen = -1;
        return test::waitUntil(
            [&] {
                const int now = cloud.http().requestCount();
                const bool quiet = now == seen;
                seen = now;
                QTest::qWait(300);
                return quiet;
            },
            10000);
    }

    // A snack bar lies over the bottom of the window, as it would under a finger: a click waits
    // until it is gone.
    bool clickPastSnack(const QString& name)
    {
        if (messenger()->isShowing()) {
            messenger()->hideCurrent();
        }
        // Hiding is not taken as immediate: the press waits until the messenger reports that
        // nothing is showing.
        return test::waitUntil([&] { return !messenger()->isShowing(); }) && click(name);
    }

    bool snackShows(const QString& text)
    {
        return test::waitUntil([&] { return messenger()->currentText() == text; }, 5000);
    }

    // Writes to the running application's database, as a second program on the machine would.
    void execute(const QString& statement) const
    {
        QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database())->execute(statement);
    }

    // From the start screen: the account screen with its club block drawn.
    accounts::AccountScreen* openAccountWithClubs()
    {
        accounts::AccountScreen* account = openAccount();
        // The switcher is looked for only after the link and the devices have loaded. Each of the
        // two waits has its own 10 seconds.
        if (!account
            || !test::waitUntil([&] { return !account->linkLoading() && !account->devicesLoading(); }, 10000)
            || !test::waitUntil([&] { return switcher() != nullptr; }, 10000)) {
            return nullptr;
        }
        return account;
    }

    // On the account screen: a club of the account, current and with its admin panel loaded.
    QString createClubHere(const QString& name)
    {
        if (!clickPastSnack(QStringLiteral("workspaceCreateClub"))
            || !answerNewClub(name, QStringLiteral("4812"), QStringLiteral("4812"))
            || !test::waitUntil([&] { return panel() && !panel()->isLoading(); })) {
            return {};
        }
        return panel()->clubId();
    }

    // Signs the account out from the account screen; true once the start screen shows "Sign in".
    bool signOutHere()
    {
        // The wait for the start screen precedes chip(), which would be null while the account
        // screen is still on top.
        return clickPastSnack(QStringLiteral("accountSignOut")) && waitForTop<ModeSelectionScreen>()
            && test::waitUntil([&] { return chip()->shownText() == QStringLiteral("Sign in"); });
    }

    // From the signed-out start screen: another Google account, tying the shooter of its e-mail.
    bool signInAnother(const QString& subject, const QString& email, const QString& displayName)
    {
        // The identity must be in place before the sign-in begins. It stays set on the fake
        // server, so later sign-ins use it too until it is changed again.
        cloud.googleSubject = subject;
        cloud.googleEmail = email;
        cloud.googleName = displayName;
        return signInTying(displayName);
    }

    clubs::WorkspaceSwitcher* switcher() const { return app->window.findChild<clubs::WorkspaceSwitcher*>(); }
    clubs::ClubAdminPanel* panel() const
    {
        auto* section = app->window.findChild<clubs::AccountClubSection*>();
        // Null covers both an absent club section and a section without a panel.
        return section ? section->adminPanel() : nullptr;
    }
};

// Builds a completed one-series air rifle session without storing it. The match type is match60
// whatever number of shots is asked for.
inline training::Session clubSession(const QString& playerId, const QDateTime& start, int firstShot, int shots)
{
    training::Session session;
    session.playerId = playerId;
    session.matchType = training::MatchMode::match60;
    session.targetType = training::TargetType::airRifle;
    session.status = training::kSessionComplete;
    session.startTime = start;
    training::Series series;
    series.sessionId = session.id;
    // firstShot shifts both place and time, so sessions can be given different shots. With
    // firstShot 10 and 5 shots, i runs from 10 to 14, x from 1.0 to 1.4, and the timestamps from
    // 330 to 450 seconds after the start.
    for (int i = firstShot; i < firstShot + shots; ++i) {
        training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.2;
        shot.x = 0.1 * i;
        shot.y = -0.1 * i;
        shot.timestamp = start.addSecs(30 * (i + 1));
        series.shots.append(shot);
    }
    session.series = { series };
    return session;
}

} // namespace tarvex::clubtest
