/*
 * Sets up a player screen test: a window with a navigator, a database in a test home, and the
 * services the screens fetch from the shared test registry. The constructor builds the database
 * helper first and the repositories on top of it, registers them, and shows the window last; the
 * destructor takes the navigator down before it empties the registry. Tests write players and
 * sessions through store and saveSession, act on the open modal through the overlay helpers, and
 * check the outcome through row and snackText.
 */
#pragma once

#include "app/shell/tests/recording_system_actions.h"
#include "platform/app_logger.h"
#include "platform/json.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace tarvex::players::test
{

// A stored-looking shooter: name, PIN and primary event.
inline Player screenShooter(
    const QString& name, training::EventType event, const QString& pin = QStringLiteral("1234"))
{
    Player player;
    player.name = name;
    player.pin = pin;
    player.eventType = event;
    return player;
}

// The columns whose values differ between two rows of one table.
inline QStringList changedColumns(const Json& before, const Json& after)
{
    // Walks the later row only, so a column that is in before but gone from after is not reported,
    // while one that is new in after is.
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()) || before[it.key()] != it.value()) {
            changed << QString::fromStdString(it.key());
        }
    }
    return changed;
}

// A shown window with a navigator over a fresh home; the database, the player repository and
// recording system actions are registered where the player screens look them up.
struct PlayerScreenFixture {
    // Declared first and so destroyed last, because the helper's database file lies in it.
    tarvex::test::TestHome home;
    std::shared_ptr<storage::DatabaseHelper> helper;
    std::shared_ptr<PlayerRepository> players;
    std::shared_ptr<training::SessionStore> sessionStore;
    std::shared_ptr<training::SessionRepository> sessions;
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    // Where the shell's screens lead, for a test that puts a builder in; the navigator carries it.
    shell::ShellRoutes routes;
    QWidget window;
    shell::Navigator* nav = new shell::Navigator(routes, &window);

    explicit PlayerScreenFixture(QSize size = QSize(1024, 768))
    {
        AppLogger::resetForTests();
        helper = std::make_shared<storage::DatabaseHelper>(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        players = std::make_shared<PlayerRepository>(*helper);
        sessionStore = std::make_shared<training::SessionStore>(*helper);
        sessions = std::make_shared<training::SessionRepository>(*sessionStore, *players);
        auto& locator = tarvex::test::registry();
        locator.registerInstance<shell::AppSettingsRepository>(
            std::make_shared<shell::AppSettingsRepository>(*helper));
        locator.registerInstance<training::SessionStore>(sessionStore);
        locator.registerInstance<training::SessionRepository>(sessions);
        locator.registerInstance<storage::DatabaseHelper>(helper);
        locator.registerInstance<PlayerRepository>(players);
        // Registered under the interface the screens ask for, while the fixture keeps the
        // recording type to set answers and read requests.
        locator.registerInstance<shell::SystemActions>(actions);
        window.resize(size);
        nav->resize(size);
        // A blank bottom page, so that a screen under test has something to close back to.
        nav->push(new QWidget);
        window.show();
    }

    ~PlayerScreenFixture()
    {
        // The screens go with the navigator while the repositories they use still stand. A deleted
        // child leaves its parent, so the window does not delete it a second time.
        delete nav;
        nav = nullptr;
        tarvex::test::registry().reset();
        AppLogger::flush();
        AppLogger::resetForTests();
    }

    PlayerScreenFixture(const PlayerScreenFixture&) = delete;
    PlayerScreenFixture& operator=(const PlayerScreenFixture&) = delete;

    storage::Database& db() { return *QCoro::waitFor(helper->database()); }

    Player store(Player player)
    {
        // Stored and then read back, so a test holds what the repository loads, events included,
        // and not the value it passed in. The insert must have gone through, as the result is
        // dereferenced.
        QCoro::waitFor(players->insertPlayerRow(player));
        return *QCoro::waitFor(players->getPlayerWithEvents(player.id));
    }

    void saveSession(const training::Session& session)
    {
        QCoro::waitFor(sessionStore->saveSessionCritical(session));
    }

    Json row(const QString& id)
    {
        const QList<Json> rows = db().query(QStringLiteral("players"), QStringLiteral("id = ?"), { id });
        // A missing row gives a null Json, which is how a test sees that a player is gone.
        return rows.isEmpty() ? Json() : rows.first();
    }

    // The open modal surface over the window, or null.
    shell::ModalOverlay* overlay() const
    {
        for (shell::ModalOverlay* o : window.findChildren<shell::ModalOverlay*>()) {
            if (o->isVisible() && !o->isFinished()) {
                return o;
            }
        }
        return nullptr;
    }

    template <typename T = QAbstractButton> T* inOverlay(const QString& name) const
    {
        shell::ModalOverlay* o = overlay();
        return o ? o->findChild<T*>(name) : nullptr;
    }

    bool clickInOverlay(const QString& name) const
    {
        // Looks once without waiting, so the caller waits for the overlay first. click() does
        // nothing on a disabled button, yet the answer is still true.
        auto* button = inOverlay<QAbstractButton>(name);
        if (button == nullptr) {
            return false;
        }
        button->click();
        return true;
    }

    QString snackText() const
    {
        auto* messenger = window.findChild<shell::SnackBarMessenger*>();
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }
};

} // namespace tarvex::players::test
