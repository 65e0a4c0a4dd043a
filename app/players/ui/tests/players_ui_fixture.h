/*
 * Holds a test's window, navigator, database and player services, with helpers that act on the
 * screens as a user does. PlayersUiHome builds the services and hands them to a screen through
 * services(), with RecordingActions in place of the desktop's dialogs. The free functions find
 * widgets by object name from the top-level window; clickShown, answerPin and tapCard wait up to
 * three seconds for each widget, since lists and prompts may show only after the event loop has
 * run. A test can thus add a player, open the list, tap the card, answer the PIN and read the
 * snack bar.
 */
#pragma once

#include "platform/preference_store.h"
#include "players/player_file_service.h"
#include "players/player_repository.h"
#include "players/ui/player_card.h"
#include "players/ui/player_management_screen.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/session_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace tarvex::players::test
{

// The desktop actions of a test: pickers answer what the test put in, shares are recorded.
class RecordingActions : public shell::SystemActions
{
public:
    bool canOpenUrl(const QUrl&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool revealFile(const QString&) override { return false; }
    QCoro::Task<shell::AppVersionInfo> appVersion() override
    {
        co_return shell::AppVersionInfo { QStringLiteral("1.0.0"), QStringLiteral("1") };
    }
    // Gives the same list on each call; nothing is used up.
    QList<shell::PickedFile> openFiles(const QString&, const QString&, const QString&) override { return picked; }
    std::optional<QString> saveFile(const QString&, const QString& proposedPath, const QString&) override
    {
        // Noted before the answer is given, so the proposed path can be checked even when
        // saveAnswer is empty and the caller gets no path.
        proposed.append(proposedPath);
        return saveAnswer;
    }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return folderAnswer; }
    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        shared.append(path);
        subjects.append(subject);
        return path;
    }
    void setClipboardText(const QString& text) override { clipboard = text; }

    QList<shell::PickedFile> picked;
    std::optional<QString> saveAnswer;
    std::optional<QString> folderAnswer;
    QStringList proposed;
    QStringList shared;
    QStringList subjects;
    QString clipboard;
};

// The widget named so that is shown, searched from the top-level widget.
template <typename T = QWidget> T* shownWidget(QWidget* root, const QString& name)
{
    // Starts at the window because a dialog may lie outside root. Hidden widgets of the same name,
    // such as those on a covered page, are passed over.
    for (T* widget : root->window()->findChildren<T*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

inline bool clickShown(QWidget* root, const QString& name)
{
    QAbstractButton* button = nullptr;
    // The condition also stores the button it finds, so after a successful wait the pointer is the
    // one just seen shown.
    if (!tarvex::test::waitUntil([&] { return (button = shownWidget<QAbstractButton>(root, name)) != nullptr; }, 3000)) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Types into the shown PIN prompt and presses "Verify".
inline bool answerPin(QWidget* root, const QString& pin)
{
    QLineEdit* field = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (field = shownWidget<QLineEdit>(root, QStringLiteral("pinPromptField"))) != nullptr; }, 3000)) {
        return false;
    }
    // Sets the whole text at once, so no keyboard focus is needed and anything left in the field
    // is replaced.
    field->setText(pin);
    return clickShown(root, QStringLiteral("pinPromptVerify"));
}

inline QString snackText(QWidget* root)
{
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(root);
    return messenger && messenger->isShowing() ? messenger->currentText() : QString();
}

inline void tap(QWidget* widget)
{
    // Ten pixels from the left edge at half height, so (10, 40) on a widget 80 high, instead of
    // the centre that mouseClick takes by default.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, widget->height() / 2));
}

// Waits for the player's card and taps it.
inline bool tapCard(QWidget* root, const QString& playerId)
{
    QWidget* card = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (card = shownWidget(root, QStringLiteral("playerCard_") + playerId)) != nullptr; }, 3000)) {
        return false;
    }
    tap(card);
    return true;
}

// A fresh home with the player services and a shown window holding a navigator.
struct PlayersUiHome {
    // Members are destroyed in reverse order: the window and the services go before the helper,
    // and the home with the database file goes last.
    tarvex::test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<PlayerRepository> players;
    std::unique_ptr<training::SessionStore> store;
    std::shared_ptr<PlayerFileService> files;
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>();
    QWidget window;
    shell::Navigator* nav = new shell::Navigator(&window);

    PlayersUiHome()
    {
        helper = std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        players = std::make_unique<PlayerRepository>(*helper);
        store = std::make_unique<training::SessionStore>(*helper);
        files = std::make_shared<PlayerFileService>(*helper, *players, *store);
        window.resize(1280, 800);
        nav->resize(1280, 800);
        window.show();
    }
    ~PlayersUiHome()
    {
        // removeWidget only takes a page out and does not delete it, so each is deleted here,
        // while the repositories its screen points to still exist.
        while (nav->count() > 0) {
            QWidget* w = nav->widget(0);
            nav->removeWidget(w);
            delete w;
        }
        // Lets events still queued by the closed screens run before the services go.
        tarvex::test::spinFor(20);
    }

    storage::Database& db() { return *QCoro::waitFor(helper->database()); }

    PlayerScreenServices services(int divisor = 1)
    {
        PlayerScreenServices s;
        s.helper = helper.get();
        // Not owned: the repository outlives every screen of the test.
        s.players = std::shared_ptr<PlayerRepository>(players.get(), [](PlayerRepository*) {});
        s.files = files;
        s.actions = actions;
        s.preferences = preferences;
        s.timings = PlayerFlowTimings {}.scaledDown(divisor);
        // Read from the test registry, which this home does not fill; a test that needs these
        // services registers them before it calls services().
        s.profile = ProfileServices::registered(tarvex::test::registry());
        return s;
    }

    Player addPlayer(const QString& name, const QString& pin, int profileVersion = 1,
        QList<training::EventType> extra = {})
    {
        Player player;
        player.name = name;
        player.pin = pin;
        player.profileVersion = profileVersion;
        player.eventType = training::EventType::airPistol10m;
        player.additionalEventTypes = extra;
        QCoro::waitFor(players->insertPlayerRow(player));
        // The insert leaves the version at its column default.
        db().rawQuery(QStringLiteral("UPDATE players SET profileVersion = ? WHERE id = ?"), { profileVersion, player.id });
        // One flag for each player id, for id 42 the key handedness_asked_42, marking the
        // handedness question as already asked.
        preferences->setBool(QStringLiteral("handedness_asked_") + player.id, true);
        return player;
    }

    PlayerManagementScreen* openList(int divisor = 1)
    {
        auto* screen = new PlayerManagementScreen(services(divisor));
        nav->push(screen);
        // Ends when the first load is over or when the wait runs out; the screen is returned in
        // both cases.
        tarvex::test::waitUntil([screen] { return !screen->loadState().isLoading; });
        return screen;
    }

    PlayerCard* cardOf(PlayerManagementScreen* screen, const QString& id)
    {
        // Stays null when the card is not shown in time, so callers check the result before they
        // use it.
        PlayerCard* card = nullptr;
        tarvex::test::waitUntil(
            [&] { return (card = shownWidget<PlayerCard>(screen, QStringLiteral("playerCard_") + id)) != nullptr; });
        return card;
    }
};

} // namespace tarvex::players::test
