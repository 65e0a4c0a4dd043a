/*
 * Starts the whole application in a window and drives the players hub as a user would, then checks
 * what the screens show and what the database holds. Each test builds its own RunningApp, enters
 * through the start screen's first door and gets back the loaded player list, from which the
 * dialogs, PIN prompts and page changes follow. The tests share one global registry, which the
 * harness resets when it is destroyed, so no test may rely on players or settings left by another.
 * Most steps finish asynchronously, so a test waits for a message, a widget or a navigator change
 * before it reads the result.
 */
#include "channel/messenger_link.h"
#include "composition/composition_root.h"
#include "platform/preference_store.h"
#include "players/player_preference_lookups.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_stats_screen.h"
#include "players/ui/players_hub_screen.h"
#include "players/ui/tests/players_ui_fixture.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/training_door.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/clear_text.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "tests/support/wheel_turn.h"

using namespace tarvex;
using namespace tarvex::players;
using namespace tarvex::players::test;

namespace
{

// The application as the host starts it, in a fresh home, with test pickers.
struct RunningApp {
    // Declared first and so destroyed last: the window and the other members are gone before the
    // home is.
    tarvex::test::TestHome home;
    // What the hub opens of the modules above: nothing unless a test puts it in.
    PlayerPages pages;
    // Filled by registerPlayersHub before the start, then passed to runApplication, which gets the
    // athlete door's content from it.
    shell::ShellRoutes routes;
    channel::MessengerLink link;
    QMainWindow window;
    // Stays null until the constructor's start has finished; nav() dereferences it without a
    // check.
    shell::AppRoot* root = nullptr;
    // Shared with the registry, so a test can set the picker answers here and read back the file
    // names the application proposed.
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();

    // The default timings keep the normal limits; a test of the limits passes scaled ones. The
    // size is given to the window before it is shown, so the first layout already uses it.
    explicit RunningApp(PlayerFlowTimings timings = {}, QSize size = QSize(1280, 800))
    {
        // The routes have to be filled before runApplication receives them. The pages can still
        // change afterwards: a test may put builders into them as long as it does so before the
        // hub opens.
        registerPlayersHub(routes.roles, tarvex::test::registry(), pages, timings);
        auto* area = new QWidget;
        window.setCentralWidget(area);
        window.resize(size);
        window.show();
        channel::HostInterface host;
        host.contentArea = area;
        host.messenger = link.appSide();
        // Runs the start coroutine to its end with the event loop turning, so root is set when the
        // constructor returns. The start screen may still take longer to appear, which
        // openAthleteSpace waits for.
        root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), routes, host));
        // Comes after the start, so the recording actions are the last ones registered under
        // shell::SystemActions and the file tests get their answers from them.
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
    }
    // This body runs before the members are destroyed, so the registry is emptied while the window
    // and the home still exist. Without the two resets the next test in the process would begin
    // with this one's services and cloud backend.
    ~RunningApp()
    {
        tarvex::test::registry().reset();
        shell::CloudBackend::resetForTests();
    }

    // The top of this stack tells the tests which screen is open, and its depth whether a screen
    // was pushed above another or took its place.
    shell::Navigator* nav() const { return root->navigator(); }

    // Through the athlete door, as a user does.
    PlayerManagementScreen* openAthleteSpace()
    {
        // Gives the start screen up to 8 seconds to become the top page. Null is returned when it
        // doesn't, so callers check the pointer before using the list.
        if (!tarvex::test::waitUntil(
                [this] { return qobject_cast<shell::ModeSelectionScreen*>(nav()->top()) != nullptr; },
                8000)) {
            return nullptr;
        }
        // Door 0 is the athlete door. The choice opens the hub asynchronously, hence the wait that
        // follows.
        qobject_cast<shell::ModeSelectionScreen*>(nav()->top())->doorChooser()->chooseDoor(0);
        return waitForList();
    }

    // Finds the hub in both places it can be: inside the training door after a door choice, or as
    // the top page itself after leaving a player's home. It then waits for the list's first load
    // to end, so callers can read the players at once.
    PlayerManagementScreen* waitForList()
    {
        PlayersHubScreen* hub = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    // The assignments are inside the condition so that the successful poll also
                    // leaves the pointer in hub. The search among children comes first; when it
                    // finds nothing, the top page itself is tried.
                    return (hub = nav()->top()->findChild<PlayersHubScreen*>()) != nullptr
                        || (hub = qobject_cast<PlayersHubScreen*>(nav()->top())) != nullptr;
                },
                8000)) {
            return nullptr;
        }
        PlayerManagementScreen* list = hub->playerList();
        tarvex::test::waitUntil([list] { return !list->loadState().isLoading; });
        return list;
    }

    // The path comes from the same helper the application uses, so it points at this run's own
    // database.
    QString databasePath() const
    {
        return tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
    }

    // Opening the database is a coroutine, so this blocks until it is ready. The reference belongs
    // to the helper in the registry and must not be kept past the reset in the destructor.
    storage::Database& db()
    {
        return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    }

    // Binds id to the statement's single placeholder and reads one value. Anything that isn't a
    // string, such as the null for a missing row, gives an empty string, which the tests use as
    // the sign that nothing was stored.
    QString column(const QString& sql, const QString& id)
    {
        const Json value = db().queryValue(sql, { id });
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    }

    // Gives -1 when the value isn't a number, so a failed read can't pass for a count of 0: after
    // a deletion COUNT(*) must come back as a real 0.
    int count(const QString& sql, const QString& id)
    {
        const Json value = db().queryValue(sql, { id });
        return value.is_number() ? value.get<int>() : -1;
    }

    // Fills the add-player form and presses "Add Player".
    void addPlayer(PlayerManagementScreen* list, const QString& name, const QString& pin, const QString& hand)
    {
        // A failed QVERIFY here leaves only this helper. The test is marked as failed, but the
        // caller goes on, so its own waits are what stop it.
        QVERIFY(clickShown(list, QStringLiteral("addPlayerButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("addNewPlayerDialog")) != nullptr; }));
        shownWidget<QLineEdit>(list, QStringLiteral("addPlayerName"))->setText(name);
        shownWidget<QLineEdit>(list, QStringLiteral("addPlayerPin"))->setText(pin);
        // An empty hand leaves neither side chosen, which is how a test reaches the message about
        // the dominant hand.
        if (!hand.isEmpty()) {
            QVERIFY(clickShown(list, hand));
        }
        // Returns right after the press, before the player is stored. Callers wait for the message
        // or the row before they ask for the id.
        QVERIFY(clickShown(list, QStringLiteral("addPlayerSubmit")));
    }

    // Looks up by name, so a test needs distinct names for its players. An empty result means
    // there is no such player.
    QString idOf(const QString& name)
    {
        return column(QStringLiteral("SELECT id FROM players WHERE name = ?"), name);
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the test with the same name before the suffix.
class tst_PlayersHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one player from the refused drafts to the stored row. The first draft lacks the PIN
    // and the second the hand, so each refusal can have only one cause.
    void theAthleteDoorListsTheGuestAndAddsAPlayer()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        // On this first way in the hub sits inside the training door, which is the top page. After
        // leaving a player's home the hub is the top page itself.
        QVERIFY(qobject_cast<shell::TrainingDoor*>(app.nav()->top()) != nullptr);
        // Collected only for the failure message: if the guest's card never appears, the output
        // lists the players that were loaded as id=name.
        QStringList names;
        for (const Player& p : list->loadState().players) {
            names << p.id + QLatin1Char('=') + p.name;
        }
        QVERIFY2(tarvex::test::waitUntil([&] {
            return shownWidget(list, QStringLiteral("playerCard_") + QLatin1String(storage::kGuestPlayerId))
                != nullptr;
        }),
            qPrintable(names.join(QLatin1Char(','))));

        // Refused drafts store nothing and keep the dialog.
        app.addPlayer(list, QStringLiteral("Nora Quist"), QString(), QStringLiteral("addPlayerRight"));
        // The message appears some time after the press, so it is waited for. Only then do the
        // checks on the dialog and the missing row mean anything.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("PIN is required for all players"); }));
        QVERIFY(shownWidget(list, QStringLiteral("addNewPlayerDialog")) != nullptr);
        QVERIFY(app.idOf(QStringLiteral("Nora Quist")).isEmpty());
        // A wheel turn over the Event box, scrolling down the form, leaves the event as it was.
        auto* event = shownWidget<QComboBox>(list, QStringLiteral("addPlayerEvent"));
        QVERIFY(event != nullptr);
        // Compared with whatever the box held before, so this check doesn't depend on which event
        // the form starts with.
        const int chosen = event->currentIndex();
        tarvex::test::turnWheelOver(event);
        QCOMPARE(event->currentIndex(), chosen);
        QVERIFY(!event->hasFocus());
        // Closes the refused draft, because addPlayer begins by pressing the list's own button and
        // opens a fresh form.
        QVERIFY(clickShown(list, QStringLiteral("addPlayerCancel")));
        app.addPlayer(list, QStringLiteral("Nora Quist"), QStringLiteral("0123"), QString());
        QVERIFY(tarvex::test::waitUntil([&] {
            return snackText(list) == QStringLiteral("Please select the dominant hand (Right or Left)");
        }));
        QVERIFY(shownWidget(list, QStringLiteral("addNewPlayerDialog")) != nullptr);
        QVERIFY(app.idOf(QStringLiteral("Nora Quist")).isEmpty());

        // The dialog still holds the name and PIN of the refused draft, so choosing the hand is
        // all it needs before the second submit.
        QVERIFY(clickShown(list, QStringLiteral("addPlayerRight")));
        QVERIFY(clickShown(list, QStringLiteral("addPlayerSubmit")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("addNewPlayerDialog")) == nullptr; }));
        const QString id = app.idOf(QStringLiteral("Nora Quist"));
        QVERIFY(!id.isEmpty());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("playerCard_") + id) != nullptr; }));
        // A player added through the full form starts at version 1 and so isn't sent to the
        // completion screen, unlike a player at version 0.
        QCOMPARE(app.count(QStringLiteral("SELECT profileVersion FROM players WHERE id = ?"), id), 1);
        // The stored PIN must exist and yet not show the typed 0123. Both checks are needed,
        // because an empty column would pass the second one alone.
        const QString pin = app.column(QStringLiteral("SELECT pin FROM players WHERE id = ?"), id);
        QVERIFY(!pin.isEmpty());
        QVERIFY(!tarvex::test::showsInClear(pin, QStringLiteral("0123")));
        // Opens the preference file directly to see what reached it. The flag is true because the
        // form already asked for the hand, under a key that ends with the player's id.
        QSettings stored(PreferenceStore::defaultFilePath(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("handedness_asked_") + id).toBool(), true);
    }

    // The column name must match the QFETCH in the test. Each row is a separate run with a new
    // application.
    void aWheelTurnOverTheEventBoxLeavesTheEvent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // Add Player's Event box sits on a page the wheel scrolls at both desktop sizes: a turn over it
    // neither changes the event nor takes the focus, whether or not the form is taller than the window.
    void aWheelTurnOverTheEventBoxLeavesTheEvent()
    {
        QFETCH(QSize, size);
        RunningApp app({}, size);
        // Makes sure the window really got the requested size. If the desktop had shrunk it, the
        // row would be testing a different layout.
        QCOMPARE(app.window.size(), size);
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        QVERIFY(clickShown(list, QStringLiteral("addPlayerButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("addNewPlayerDialog")) != nullptr; }));
        // Each field with a sign shows it at its start, drawn whatever icon theme the desktop has.
        for (const char* name : { "addPlayerName", "addPlayerPin", "addPlayerMobile", "addPlayerEmail",
                 "addPlayerClub", "addPlayerCoach" }) {
            auto* field = shownWidget<QLineEdit>(list, QString::fromLatin1(name));
            QVERIFY2(field != nullptr, name);
            // The leading sign is a QAction on the line edit, so exactly one action means one
            // sign.
            QCOMPARE(field->actions().size(), 1);
        }
        // Only blank icons fail here. The layout check may report other kinds of fault, and this
        // test lets them pass.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(app.window)) {
            QVERIFY2(fault.kind != QLatin1String("blank icon"), qPrintable(fault.detail));
        }
        auto* event = shownWidget<QComboBox>(list, QStringLiteral("addPlayerEvent"));
        QVERIFY(event != nullptr);
        // With a single entry the index couldn't move and the wheel check below would hold without
        // proving anything.
        QVERIFY(event->count() > 1);
        // A turn away from the user steps the first entry to the second where the box takes it.
        event->setCurrentIndex(0);
        // Focus left over from opening the form would make the later check fail for the wrong
        // reason, so it is dropped before the turn.
        event->clearFocus();
        tarvex::test::turnWheelOver(event);
        QCOMPARE(event->currentIndex(), 0);
        QVERIFY(!event->hasFocus());
        QVERIFY(clickShown(list, QStringLiteral("addPlayerCancel")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("addNewPlayerDialog")) == nullptr; }));
    }

    // Covers a wrong PIN, a right one, and both ways back from the player's home to the hub.
    void choosingAPlayerAsksThePinAndOpensTheHome()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        app.addPlayer(
            list, QStringLiteral("Ivo Rask"), QStringLiteral("4321"), QStringLiteral("addPlayerLeft"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Ivo Rask"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("playerCard_") + id) != nullptr; }));
        // Puts the last activity far in the past, so that a later value not starting with 2000
        // proves that the selection wrote a new time.
        app.db().rawQuery(
            QStringLiteral("UPDATE players SET lastActive = '2000-01-01T00:00:00.000' WHERE id = ?"), { id });

        // The player's PIN is 4321, so 9999 must be refused and the hub must stay open for the
        // next try.
        QVERIFY(tapCard(list, id));
        QVERIFY(answerPin(list, QStringLiteral("9999")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Incorrect PIN. Please try again."); }));
        QCOMPARE(shell::SnackBarMessenger::of(list)->background(), shell::palette::error);

        // Lets pending events run, so that the refused attempt can finish before the same card is
        // tapped again.
        tarvex::test::spinFor(20);
        QVERIFY(tapCard(list, id));
        QVERIFY(answerPin(list, QStringLiteral("4321")));
        // The page name carries the player's id, so this also proves that the home belongs to the
        // tapped player.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("match_selector_") + id; }, 5000));
        auto* home = qobject_cast<players::ui::MatchSelectorScreen*>(app.nav()->top());
        QVERIFY(home != nullptr);
        QCOMPARE(home->selectedPlayer()->id, id);
        // The home took the hub's place above the start screen.
        QCOMPARE(app.nav()->depth(), 2);
        QVERIFY(!app.column(QStringLiteral("SELECT lastActive FROM players WHERE id = ?"), id)
                     .startsWith(QLatin1String("2000")));

        // Back and "Change Player" both lead to the hub.
        home->requestBack();
        QVERIFY(app.waitForList() != nullptr);
        QVERIFY(qobject_cast<PlayersHubScreen*>(app.nav()->top()) != nullptr);
        // The list is fetched again because the earlier one belonged to the hub that the home
        // replaced. The old pointer must not be used after that.
        list = app.waitForList();
        QVERIFY(tapCard(list, id));
        QVERIFY(answerPin(list, QStringLiteral("4321")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<players::ui::MatchSelectorScreen*>(app.nav()->top()) != nullptr; },
            5000));
        // The second selection opened a new home, so the earlier pointer is replaced before it is
        // used.
        home = qobject_cast<players::ui::MatchSelectorScreen*>(app.nav()->top());
        home->showPlayerOptions();
        QVERIFY(clickShown(home, QStringLiteral("playerOptionsChange")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<PlayersHubScreen*>(app.nav()->top()) != nullptr; }));
    }

    // Uses two players: Lea is edited and then deleted, while Mia remains to show that a newly
    // opened list selects without a PIN.
    void editAndDeleteAskThePinEvenWithTheRuleOff()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        app.addPlayer(
            list, QStringLiteral("Lea Moss"), QStringLiteral("2468"), QStringLiteral("addPlayerRight"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Lea Moss"));
        app.addPlayer(
            list, QStringLiteral("Mia Lund"), QStringLiteral("1357"), QStringLiteral("addPlayerRight"));
        QVERIFY(tarvex::test::waitUntil([&] { return !app.idOf(QStringLiteral("Mia Lund")).isEmpty(); }));
        const QString mia = app.idOf(QStringLiteral("Mia Lund"));

        // The rule off, through the security settings; the list opened afterwards reads it.
        QVERIFY(clickShown(list, QStringLiteral("securitySettingsButton")));
        // Assigned inside the wait below, so it points at the switch once the settings page shows
        // it.
        QCheckBox* rule = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (rule = shownWidget<QCheckBox>(app.nav()->top(), QStringLiteral("requirePinSwitch")))
                != nullptr;
        }));
        rule->click();
        QVERIFY(clickShown(app.nav()->top(), QStringLiteral("pinSettingsBack")));
        // The list already open keeps the value it read earlier, so it still reports true after
        // the switch is off. The list opened at the end of the test reports false.
        QVERIFY(list->requirePin());

        // Gives Lea one finished session, so the deletion has match history to remove along with
        // the player.
        app.db().rawQuery(
            QStringLiteral(
                "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, "
                "lastUpdated, createdAt, "
                "updatedAt) VALUES ('s-lea', ?, 'MatchType.practice', 'complete', '2026-01-01T10:00:00', "
                "'MatchPhase.complete', '2026-01-01T10:00:00', '2026-01-01T10:00:00', "
                "'2026-01-01T10:00:00')"),
            { id });
        // Proves that the row went in. Otherwise the 0 expected after the deletion would hold even
        // if no session had ever existed.
        QCOMPARE(app.count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ?"), id), 1);

        QWidget* card = shownWidget(list, QStringLiteral("playerCard_") + id);
        QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("playerCardEdit")), Qt::LeftButton);
        // Read before the PIN is answered, because the profile opens only after that. The expected
        // depth + 1 means that the profile is pushed above the hub, where a player's home takes
        // the hub's place.
        const int depth = app.nav()->depth();
        QVERIFY(answerPin(list, QStringLiteral("2468")));
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav()->depth() == depth + 1; }));
        auto* profile = qobject_cast<PlayerStatsScreen*>(app.nav()->top());
        QVERIFY(profile != nullptr);
        QCOMPARE(profile->player().id, id);
        QVERIFY(app.nav()->pop());

        // The card is looked up afresh after the return from the profile, as the pointer from
        // before need not be valid any more.
        card = shownWidget(list, QStringLiteral("playerCard_") + id);
        QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("playerCardDelete")), Qt::LeftButton);
        QVERIFY(answerPin(list, QStringLiteral("2468")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("deletePlayerDialog")) != nullptr; }));
        QCOMPARE(shownWidget<QLabel>(list, QStringLiteral("deletePlayerMessage"))->text(),
            QStringLiteral("Are you sure you want to delete Lea Moss?\nThis will delete all their match "
                           "history and cannot be undone."));
        QVERIFY(clickShown(list, QStringLiteral("deletePlayerConfirm")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player deleted successfully"); }));
        // The player and the session must both be gone from the database, as the dialog's text
        // promised. The card's disappearance is checked separately, since the list refreshes on
        // its own time.
        QCOMPARE(app.count(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = ?"), id), 0);
        QCOMPARE(app.count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = ?"), id), 0);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("playerCard_") + id) == nullptr; }));

        // A newly opened list selects without a PIN.
        QVERIFY(clickShown(list, QStringLiteral("exitButton")));
        QVERIFY(clickShown(list, QStringLiteral("exitTrainingConfirm")));
        // Depth 1 with the start screen on top means that the whole athlete space was closed, so
        // the next way in builds a new hub and a new list.
        QVERIFY(tarvex::test::waitUntil([&] {
            return app.nav()->depth() == 1
                && qobject_cast<shell::ModeSelectionScreen*>(app.nav()->top()) != nullptr;
        }));
        list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->requirePin(); }));
        // No PIN is answered here. If a prompt came up, Mia's home would not open within the 5
        // seconds and the test would fail.
        QVERIFY(tapCard(list, mia));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("match_selector_") + mia; }, 5000));
    }

    // The form's own Event box is left as it is, so it gives the primary event, and the extra air
    // rifle becomes the second.
    void aPlayerWithTwoEventsChoosesOneAndDismissingTrainsOnTheFirst()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        QVERIFY(clickShown(list, QStringLiteral("addPlayerButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("addNewPlayerDialog")) != nullptr; }));
        shownWidget<QLineEdit>(list, QStringLiteral("addPlayerName"))->setText(QStringLiteral("Duo Event"));
        shownWidget<QLineEdit>(list, QStringLiteral("addPlayerPin"))->setText(QStringLiteral("1111"));
        QVERIFY(clickShown(list, QStringLiteral("addPlayerRight")));
        QVERIFY(clickShown(list, QStringLiteral("addPlayerMoreEvents")));
        QVERIFY(clickShown(list, QStringLiteral("addPlayerExtra_airRifle10m")));
        QVERIFY(clickShown(list, QStringLiteral("addPlayerSubmit")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Duo Event"));
        // Two rows: the primary event and the extra one.
        QCOMPARE(app.count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = ?"), id), 2);

        QVERIFY(tapCard(list, id));
        QVERIFY(answerPin(list, QStringLiteral("1111")));
        QWidget* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = shownWidget(list, QStringLiteral("eventSelectionSheet"))) != nullptr; },
            5000));
        // The sheet sits two levels below the overlay that covers the page, and the overlay is
        // what takes the dismissal. A change in that nesting makes the cast give null and stops
        // the test here.
        auto* overlay = qobject_cast<shell::ModalOverlay*>(sheet->parentWidget()->parentWidget());
        QVERIFY(overlay != nullptr);
        // Closes the sheet with no event chosen. The selection still goes on to the home instead
        // of being given up.
        overlay->dismiss();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("match_selector_") + id; }, 5000));
        auto* home = qobject_cast<players::ui::MatchSelectorScreen*>(app.nav()->top());
        // The first of the player's events: the primary one, used last.
        QCOMPARE(home->selectedPlayer()->selectedEventType, std::optional(training::EventType::airPistol10m));
    }

    void anOlderProfileGoesThroughTheCompletionScreenAndLeavingItKeepsTheHub()
    {
        RunningApp app;
        {
            // Written before the hub opens, because a list reads the rule when it is opened.
            PreferenceStore preferences;
            players::setPlayerPinRequired(preferences, false);
        }
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        app.addPlayer(
            list, QStringLiteral("Old Timer"), QStringLiteral("2020"), QStringLiteral("addPlayerRight"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Old Timer"));
        // Turns a finished profile back into an older one: a new player has version 1, and 0 is
        // what sends the selection to the completion screen.
        app.db().rawQuery(QStringLiteral("UPDATE players SET profileVersion = 0 WHERE id = ?"), { id });
        // The change was made directly in the database, so the list still holds the player as
        // loaded before and has to read it again.
        list->reloadPlayerList();

        QVERIFY(tarvex::test::waitUntil([&] { return !list->requirePin(); }));
        QVERIFY(tapCard(list, id));
        // Asked once although the rule is off, then the intro.
        QVERIFY(answerPin(list, QStringLiteral("2020")));
        QVERIFY(clickShown(list, QStringLiteral("profileCompletionContinue")));
        // The PIN given before the intro covers this step too, so continuing must not bring up a
        // second prompt.
        QVERIFY(shownWidget(list, QStringLiteral("pinPromptDialog")) == nullptr);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("completeProfileScreen"); }));
        QVERIFY(clickShown(app.nav()->top(), QStringLiteral("screenBack")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->findChild<PlayersHubScreen*>() != nullptr; }));
        // A check that something does not happen needs time for it to happen: a late step to the
        // home would show up within these 100 ms.
        tarvex::test::spinFor(100);
        QVERIFY(qobject_cast<players::ui::MatchSelectorScreen*>(app.nav()->top()) == nullptr);

        // Completed, the selection goes on to the home.
        QVERIFY(tapCard(list, id));
        QVERIFY(answerPin(list, QStringLiteral("2020")));
        QVERIFY(clickShown(list, QStringLiteral("profileCompletionContinue")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("completeProfileScreen"); }));
        QVERIFY(clickShown(app.nav()->top(), QStringLiteral("skipProfileButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.nav()->top()->objectName() == QStringLiteral("match_selector_") + id; }, 5000));
        // Skipping the optional details counts as completing the profile: the version goes from 0
        // to 1, so later selections go straight on.
        QCOMPARE(app.count(QStringLiteral("SELECT profileVersion FROM players WHERE id = ?"), id), 1);
    }

    void theLimitsHoldFromTheStartScreen()
    {
        // Declared before the application, so it listens from the start and is still there while
        // the application is taken down.
        tarvex::test::LogCapture log;
        // A tenth: 1 s around a card tap's PIN, 12 s for the prompt itself.
        RunningApp app(PlayerFlowTimings {}.scaledDown(10));
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        app.addPlayer(
            list, QStringLiteral("Tim Limit"), QStringLiteral("8080"), QStringLiteral("addPlayerRight"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Tim Limit"));

        QVERIFY(tapCard(list, id));
        // An empty answer is refused at once and the prompt stays open, so the card tap's own
        // limit keeps running.
        QVERIFY(answerPin(list, QString()));
        QCOMPARE(snackText(list), QStringLiteral("Please enter a PIN"));
        // The wait of 3 seconds leaves room around the scaled limit of 1 second.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("PIN verification timed out")); }, 3000));
        // The prompt outlives the card tap's limit, so it can still be answered, but the selection
        // that asked for it has ended. Even the right PIN must then leave the hub open.
        QVERIFY(answerPin(list, QStringLiteral("8080")));
        tarvex::test::spinFor(300);
        QVERIFY(app.nav()->top()->findChild<PlayersHubScreen*>() != nullptr);

        QWidget* card = shownWidget(list, QStringLiteral("playerCard_") + id);
        QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("playerCardDelete")), Qt::LeftButton);
        // 1.5 seconds is past the card tap's limit of 1 second but well within the prompt's 12.
        // The delete button has only the prompt's limit, so the PIN given now still leads to the
        // confirmation.
        tarvex::test::spinFor(1500);
        QVERIFY(answerPin(list, QStringLiteral("8080")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("deletePlayerDialog")) != nullptr; }));
        QVERIFY(clickShown(list, QStringLiteral("deletePlayerCancel")));
        // Cancelling at the confirmation keeps the player, even though the PIN was right.
        QCOMPARE(app.count(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = ?"), id), 1);
    }

    // Takes one player out to a file, deletes the player and brings the same one back, next to a
    // file that can't be imported.
    void filesGoOutAndComeInFromTheStartScreen()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        app.addPlayer(
            list, QStringLiteral("Flo Files"), QStringLiteral("5151"), QStringLiteral("addPlayerLeft"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(list) == QStringLiteral("Player added successfully"); }));
        const QString id = app.idOf(QStringLiteral("Flo Files"));

        // With nothing picked the import only says so.
        QVERIFY(clickShown(list, QStringLiteral("importPlayersButton")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return snackText(list) == QStringLiteral("No files selected"); }));
        // A cancelled import must also end the loading state, or the list would stay blocked
        // behind its progress sign.
        QVERIFY(!list->loadState().isLoading);

        const QString path = QDir(app.home.path()).filePath(QStringLiteral("flo.txplayer"));
        // The answer the save picker will give, set before the export asks for it.
        app.actions->saveAnswer = path;
        QWidget* card = shownWidget(list, QStringLiteral("playerCard_") + id);
        QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("playerCardExport")), Qt::LeftButton);
        QVERIFY(answerPin(list, QStringLiteral("5151")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("exportSuccessDialog")) != nullptr; }));
        QCOMPARE(shownWidget<QLabel>(list, QStringLiteral("exportSuccessFile"))->text(),
            QStringLiteral("File: ") + path);
        // The proposed name is built from the player's name, the event's short form and the id.
        // Only the ending is compared, so a folder in front of it makes no difference.
        QVERIFY(app.actions->proposed.last().endsWith(
            QStringLiteral("Flo Files_AP 10mM_") + id + QStringLiteral(".txplayer")));
        QVERIFY(clickShown(list, QStringLiteral("exportSuccessOk")));

        // The file back in, once the player is gone, beside a file of the wrong kind.
        QVERIFY(QCoro::waitFor(tarvex::test::registry().lookup<PlayerRepository>()->deletePlayer(id)));
        const QString pdf = QDir(app.home.path()).filePath(QStringLiteral("notes.pdf"));
        QFile other(pdf);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("%PDF-1.4");
        // Closed before the import starts, so the content is on disk when the file is read.
        other.close();
        app.actions->picked
            = { { QStringLiteral("flo.txplayer"), path }, { QStringLiteral("notes.pdf"), pdf } };
        list->reloadPlayerList();
        // The card must be gone first. Otherwise the one found at the end could be left over from
        // before the import.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("playerCard_") + id) == nullptr; }));
        QVERIFY(clickShown(list, QStringLiteral("importPlayersButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("importResultsDialog")) != nullptr; }));
        // The two files are judged one by one: the refused PDF gets its own failed row and doesn't
        // stop the player file from being imported.
        QWidget* ok = shownWidget(list, QStringLiteral("importRowOk"));
        QWidget* failed = shownWidget(list, QStringLiteral("importRowFailed"));
        QVERIFY(ok != nullptr && failed != nullptr);
        QCOMPARE(
            ok->findChild<QLabel*>(QStringLiteral("importRowTitle"))->text(), QStringLiteral("flo.txplayer"));
        QCOMPARE(failed->findChild<QLabel*>(QStringLiteral("importRowTitle"))->text(),
            QStringLiteral("notes.pdf"));
        // The card is looked up under the old id, so the import has to restore the player with the
        // same id and not as a new one.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(list, QStringLiteral("playerCard_") + id) != nullptr; }));
    }

    void coachesAndClubAreNotAvailableYet()
    {
        RunningApp app;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        auto* hub = app.nav()->top()->findChild<PlayersHubScreen*>();
        // A tab's page doesn't exist until the tab is first chosen, so the hub opens without
        // building it.
        QVERIFY(hub->page(PlayersHubScreen::coachesTab) == nullptr);
        hub->tabBar()->setCurrentIndex(PlayersHubScreen::coachesTab);
        QCOMPARE(hub->page(PlayersHubScreen::coachesTab)
                     ->findChild<QLabel*>(QStringLiteral("notAvailableText"))
                     ->text(),
            QStringLiteral("Coaches is not available yet."));
        QVERIFY(hub->page(PlayersHubScreen::coachesTab)->isVisible());
        hub->tabBar()->setCurrentIndex(PlayersHubScreen::clubTab);
        QCOMPARE(hub->page(PlayersHubScreen::clubTab)
                     ->findChild<QLabel*>(QStringLiteral("notAvailableText"))
                     ->text(),
            QStringLiteral("Club is not available yet."));
        hub->tabBar()->setCurrentIndex(PlayersHubScreen::playersTab);
        // Going through the other tabs keeps the same list, which is shown again on return.
        QVERIFY(list->isVisible());
    }

    // One row for each tab as the chosen one, so each sign is seen both highlighted and muted.
    void eachTabCarriesItsSignAndTheChosenOneStandsOut_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Players") << int(PlayersHubScreen::playersTab);
        QTest::newRow("Coaches") << int(PlayersHubScreen::coachesTab);
        QTest::newRow("Club") << int(PlayersHubScreen::clubTab);
    }

    // A person, a coach's whistle and a group lead the three tabs; the chosen tab's sign is drawn
    // in the highlight and the others in the muted ink, so the bar says where one is.
    void eachTabCarriesItsSignAndTheChosenOneStandsOut()
    {
        QFETCH(int, tab);
        RunningApp app;
        QVERIFY(app.openAthleteSpace() != nullptr);
        auto* hub = app.nav()->top()->findChild<PlayersHubScreen*>();
        QVERIFY(hub != nullptr);
        hub->tabBar()->setCurrentIndex(tab);
        // If the two colours were equal, the image comparison below couldn't tell the chosen tab
        // from the others.
        QVERIFY(hub->tabSignColour(true) != hub->tabSignColour(false));
        // In the order of the tab bar, as the loop uses one index for both the tab and its sign.
        const shell::KitIcon signs[]
            = { shell::KitIcon::person, shell::KitIcon::whistle, shell::KitIcon::groups };
        const int size = PlayersHubScreen::kTabSignSize;
        for (int each = 0; each < 3; ++each) {
            // Both icons are drawn at the same size and compared pixel by pixel, so a wrong shape
            // and a wrong colour both fail. In the Coaches row, for instance, only the whistle is
            // expected in the highlight.
            const QImage shown = hub->tabBar()->tabIcon(each).pixmap(size, size).toImage();
            const QImage expected = shell::kitIcon(signs[each], hub->tabSignColour(each == tab), size)
                                        .pixmap(size, size)
                                        .toImage();
            QVERIFY2(shown == expected, qPrintable(hub->tabBar()->tabText(each)));
        }
    }
    // Each row gives a builder to one tab and leaves the other without, so both kinds of page are
    // seen in the same hub.
    void aClubTabIsBuiltOnceFromTheHubsOwnPages_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("otherTab");
        QTest::newRow("Coaches") << int(PlayersHubScreen::coachesTab) << int(PlayersHubScreen::clubTab);
        QTest::newRow("Club") << int(PlayersHubScreen::clubTab) << int(PlayersHubScreen::coachesTab);
    }

    // The builder the application put into the hub's pages makes the tab's page, inside the hub, on
    // its first choice only; the other tab, whose builder is empty, stays the not-yet page.
    void aClubTabIsBuiltOnceFromTheHubsOwnPages()
    {
        QFETCH(int, tab);
        QFETCH(int, otherTab);
        RunningApp app;
        // Gets one entry for each call of the builder, so its size is the number of times the page
        // was built.
        QList<QWidget*> parents;
        ClubWorkspaceTabs::Builder builder = [&parents](QWidget* parent) {
            parents << parent;
            auto* page = new QWidget(parent);
            page->setObjectName(QStringLiteral("builtClubTab"));
            return page;
        };
        (tab == PlayersHubScreen::coachesTab ? app.pages.clubTabs.coaches : app.pages.clubTabs.club)
            = builder;
        PlayerManagementScreen* list = app.openAthleteSpace();
        QVERIFY(list != nullptr);
        auto* hub = app.nav()->top()->findChild<PlayersHubScreen*>();
        QVERIFY(hub != nullptr);
        // Opening the hub alone must not call the builder, although it was set before the hub
        // opened.
        QVERIFY(parents.isEmpty());

        hub->tabBar()->setCurrentIndex(tab);
        QCOMPARE(parents.size(), 1);
        QWidget* page = hub->page(tab);
        QVERIFY(page != nullptr && page->objectName() == QStringLiteral("builtClubTab"));
        // The page may lie at any depth below the hub, so ancestry is checked and not the direct
        // parent.
        QVERIFY(hub->isAncestorOf(page) && page->isVisible());

        hub->tabBar()->setCurrentIndex(otherTab);
        QVERIFY(hub->page(otherTab)->findChild<QLabel*>(QStringLiteral("notAvailableText")) != nullptr);
        // Coming back to the tab must show the very same page: the builder's count stays at 1 and
        // the pointer is unchanged, so whatever state the page holds is kept.
        hub->tabBar()->setCurrentIndex(tab);
        QCOMPARE(parents.size(), 1);
        QCOMPARE(hub->page(tab), page);
        QVERIFY(page->isVisible());
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in this source file
// and not in a header.
TARVEX_TEST_MAIN(tst_PlayersHub)
#include "tst_players_hub.moc"
