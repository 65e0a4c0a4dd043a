/*
 * Drives the player list as a user would, through searching, PIN prompts, deleting, exporting,
 * importing and entering a match, and checks the rules for new and incomplete players.
 * PlayersUiHome holds the players, preferences, navigator and recorded actions of a test; a test
 * adds players, opens the list with openList() or pushes a screen built on altered services, and
 * then finds widgets by object name. The screen works asynchronously, so tests wait for a
 * condition, or spin for a fixed time to show that nothing happens. The number passed to
 * openList() and services() divides the screen's time limits: a card tap has 1 s at 10 and 100 ms
 * at 100.
 */
#include "players/new_player_draft.h"
#include "players/player_essentials.h"
#include "players/player_preference_lookups.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_card.h"
#include "players/ui/player_management_screen.h"
#include "players/ui/player_pin_settings_screen.h"
#include "players/ui/tests/players_ui_fixture.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "storage/built_in_players.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <QCoroTimer>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using namespace tarvex::players::test;

namespace
{

// Gives null unless the top screen is a match selector, so waiting for a non-null result means
// waiting until a player has been let in.
players::ui::MatchSelectorScreen* homeOf(shell::Navigator* nav)
{
    return qobject_cast<players::ui::MatchSelectorScreen*>(nav->top());
}

} // namespace

class tst_PlayerManagementScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. The colour comparisons and the reference picture further
    // down count on this theme, so they can't be judged without it.
    void initTestCase()
    {
        // The look of the running application.
        shell::applyDarkTheme(*qApp);
    }

    // An empty message stands for a draft that may be saved. A PIN of blanks counts as absent and
    // not as malformed, so it gets the "required" message rather than the one about four digits.
    void newPlayerChecksStopTheSave_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("handChosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty pin") << QString() << true << QStringLiteral("PIN is required for all players");
        QTest::newRow("blank pin") << QStringLiteral("   ") << true
                                   << QStringLiteral("PIN is required for all players");
        QTest::newRow("letter") << QStringLiteral("12a4") << true
                                << QStringLiteral("PIN must be exactly 4 digits");
        QTest::newRow("three digits")
            << QStringLiteral("123") << true << QStringLiteral("PIN must be exactly 4 digits");
        QTest::newRow("no hand") << QStringLiteral("0123") << false
                                 << QStringLiteral("Please select the dominant hand (Right or Left)");
        QTest::newRow("ready") << QStringLiteral("0123") << true << QString();
    }

    void newPlayerChecksStopTheSave()
    {
        QFETCH(QString, pin);
        QFETCH(bool, handChosen);
        QFETCH(QString, message);
        NewPlayerDraft draft;
        draft.name = QStringLiteral("Ana");
        draft.pin = pin;
        if (handChosen) {
            // The hand has three states: unset, right and left. Setting false means left was
            // chosen, and that must pass the check just as true would.
            draft.isRightHanded = false;
        }
        QCOMPARE(newPlayerCheck(draft).value_or(QString()), message);
    }

    // The ages are worked out for 17 December 2026, the moment passed in below. Born on 17
    // December 2000 the player is 26 that day; born one day later, still 25. Without a birth date
    // the age is set to 25.
    void newPlayerTakesTheDraftTrimmedWithItsAgeAndEvents_data()
    {
        QTest::addColumn<std::optional<QDate>>("dob");
        QTest::addColumn<int>("age");
        QTest::newRow("no date") << std::optional<QDate>() << 25;
        QTest::newRow("birthday today") << std::optional<QDate>(QDate(2000, 12, 17)) << 26;
        QTest::newRow("birthday tomorrow") << std::optional<QDate>(QDate(2000, 12, 18)) << 25;
    }

    void newPlayerTakesTheDraftTrimmedWithItsAgeAndEvents()
    {
        QFETCH(std::optional<QDate>, dob);
        QFETCH(int, age);
        NewPlayerDraft draft;
        // The number handed over here comes back as the player's id, in decimal text.
        draft.resetForOpening(1700000000123);
        draft.name = QStringLiteral("  Ana Pérez ");
        draft.pin = QStringLiteral(" 0123 ");
        // Blanks only: after trimming nothing is left, and the field must end up without a value
        // and not as an empty string.
        draft.mobile = QStringLiteral("   ");
        draft.club = QStringLiteral(" Riverside ");
        draft.dateOfBirth = dob;
        draft.isRightHanded = true;
        // Air rifle is ticked as an extra here and made primary two lines below, so simply putting
        // the primary in front of the extras would list it twice. The result must have two events,
        // not three.
        draft.toggleAdditionalEvent(training::EventType::airRifle10m);
        draft.toggleAdditionalEvent(training::EventType::rapidFire25m);
        draft.setPrimaryEvent(training::EventType::airRifle10m);
        const Player player = newPlayerFromDraft(draft, QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        QCOMPARE(player.id, QStringLiteral("1700000000123"));
        QCOMPARE(player.name, QStringLiteral("Ana Pérez"));
        QCOMPARE(player.pin, QStringLiteral("0123"));
        QCOMPARE(player.age, age);
        QVERIFY(!player.mobile.has_value());
        QCOMPARE(player.club, std::optional<QString>(QStringLiteral("Riverside")));
        QCOMPARE(player.profileVersion, 1);
        QVERIFY(!player.isAirPistol);
        // The primary event once, first; the extra events after it.
        QCOMPARE(player.events.size(), 2);
        QCOMPARE(player.events.at(0).eventType, training::EventType::airRifle10m);
        // Only the primary event counts as used at creation; the extra one has no time until
        // later.
        QVERIFY(player.events.at(0).lastUsedAt.has_value());
        QCOMPARE(player.events.at(1).eventType, training::EventType::rapidFire25m);
        QVERIFY(!player.events.at(1).lastUsedAt.has_value());
        const QStringList log = newPlayerLogLines(player, 1);
        QVERIFY(log.contains(QStringLiteral("- PIN: Set (4 characters)")));
        // The log may tell the PIN's length but not its digits. The id 1700000000123 also ends in
        // 0123, so a log line that prints the whole id would fail this check as well.
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QStringLiteral("0123")));
    }

    // A PIN is missing when it is empty, blank or a temp_pin_ placeholder. The hand is missing
    // when it was never asked about, whatever the PIN looks like, and both can be missing at once.
    void missingEssentials_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("pinMissing");
        QTest::addColumn<bool>("handMissing");
        QTest::newRow("complete") << true << QStringLiteral("1234") << false << false;
        QTest::newRow("placeholder") << true << QStringLiteral("temp_pin_77") << true << false;
        QTest::newRow("spaces") << true << QStringLiteral("   ") << true << false;
        QTest::newRow("never asked") << false << QStringLiteral("1234") << false << true;
        QTest::newRow("both") << false << QString() << true << true;
    }

    void missingEssentials()
    {
        QFETCH(bool, asked);
        QFETCH(QString, pin);
        QFETCH(bool, pinMissing);
        QFETCH(bool, handMissing);
        // The function gets no stored hand, only whether the player was asked: a stored value
        // alone can't show that somebody chose it.
        const QSet<MissingEssential> missing = missingProfileItems(asked, pin);
        QCOMPARE(missing.contains(MissingEssential::pin), pinMissing);
        QCOMPARE(missing.contains(MissingEssential::handedness), handMissing);
    }

    void searchFiltersByNameOnlyAndSelectAllTakesHiddenPlayers()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana Mendes"), QStringLiteral("1111"));
        h.addPlayer(QStringLiteral("Bruno Costa"), QStringLiteral("2222"));
        PlayerManagementScreen* screen = h.openList();
        // Taken from the loaded list and not assumed to be 2, because the store starts with a
        // seeded guest.
        const int all = screen->loadState().players.size();
        screen->setSearching(true);
        // Capitals against "Ana Mendes": the search ignores case and matches inside the name. The
        // id searched for next belongs to the same player, yet must find nothing.
        screen->setSearchQuery(QStringLiteral("MEN"));
        QCOMPARE(screen->visiblePlayers().size(), 1);
        QCOMPARE(screen->visiblePlayers().first().id, ana.id);
        screen->setSearchQuery(ana.id);
        QVERIFY(screen->visiblePlayers().isEmpty());
        QCOMPARE(shownWidget<QLabel>(screen, QStringLiteral("playerListEmptyTitle"))->text(),
            QStringLiteral("No players match your search"));
        screen->setSearchQuery(QStringLiteral("ana"));
        screen->toggleSelectionMode();
        // The search still narrows the list to names with "ana", but all loaded players are taken,
        // the hidden ones included. The tooltip turns to Deselect All on the same count.
        screen->toggleSelectAll();
        QCOMPARE(screen->selectedIds().size(), all);
        QCOMPARE(shownWidget<QToolButton>(screen, QStringLiteral("selectAllButton"))->toolTip(),
            QStringLiteral("Deselect All"));
        screen->toggleSelectionMode();
        // Leaving the selection mode drops the selection, so hidden players can't stay selected
        // unnoticed.
        QVERIFY(screen->selectedIds().isEmpty());
        screen->setSearchQuery(QStringLiteral("zzz"));
        QVERIFY(clickShown(screen, QStringLiteral("playerListClearSearch")));
        // Clearing removes the query altogether instead of leaving an empty one.
        QVERIFY(!screen->searchQuery());
        QCOMPARE(screen->visiblePlayers().size(), all);
    }

    void failedReadShowsTheErrorAndKeepsTheList()
    {
        PlayersUiHome h;
        PlayerScreenServices services = h.services();
        // The flag is shared between the test and the read function, so the same function fails on
        // opening and succeeds on retry once the flag is turned off.
        auto fail = std::make_shared<bool>(true);
        services.readPlayers = [fail]() -> QCoro::Task<QList<Player>> {
            // The function is a coroutine, so the exception is kept in the task and comes out
            // where the screen awaits it. Its text ends up in the error message.
            if (*fail) {
                throw std::runtime_error("disk gone");
            }
            Player one;
            one.name = QStringLiteral("Back");
            one.pin = QStringLiteral("1234");
            co_return QList<Player> { one };
        };
        auto* screen = new PlayerManagementScreen(services);
        h.nav->push(screen);
        QVERIFY(tarvex::test::waitUntil([screen] { return !screen->loadState().isLoading; }));
        QCOMPARE(screen->loadState().errorMessage.value_or(QString()),
            QStringLiteral("Failed to load players: disk gone"));
        QVERIFY(screen->loadState().players.isEmpty());
        // The failure leads with the kit's painted warning in the error red, not a picture character.
        auto* sign = screen->findChild<QLabel*>(QStringLiteral("playerListErrorSign"));
        QVERIFY(sign && sign->isVisible());
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::warning, shell::palette::error, 56).pixmap(56, 56).toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*screen), QStringList());
        *fail = false;
        QVERIFY(clickShown(screen, QStringLiteral("playerListRetry")));
        QVERIFY(tarvex::test::waitUntil([screen] { return screen->loadState().players.size() == 1; }));
        QVERIFY(!screen->loadState().errorMessage);
    }

    void aNameThatLooksLikeMarkupReadsAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << QStringLiteral("<b>Ana</b>");
        QTest::newRow("image") << QStringLiteral("<img src=x>");
        // The entity must stay as typed too: drawn as markup, &amp; would shrink to a single &.
        QTest::newRow("entity and italic") << QStringLiteral("Ana &amp; <i>Co</i>");
    }

    // A name is shown as the user typed it on every screen that shows it, never drawn as markup.
    void aNameThatLooksLikeMarkupReadsAsTyped()
    {
        QFETCH(QString, name);
        PlayersUiHome h;
        const Player player = h.addPlayer(name, QStringLiteral("1234"));
        // Looks at the visible labels whose text contains the name and demands plain text of them.
        // QLabel's default format guesses from the text, so a name with tags would be drawn as
        // markup. Finding no such label is a failure as well; otherwise a renamed or hidden label
        // would let the check pass without testing anything.
        const auto showsAsTyped = [&name](QWidget* root, const char* where) {
            int shown = 0;
            for (QLabel* label : root->findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->text().contains(name)) {
                    continue;
                }
                ++shown;
                if (label->textFormat() != Qt::PlainText) {
                    qWarning("%s: label %s shows the name as markup", where, qPrintable(label->objectName()));
                    return false;
                }
            }
            if (shown == 0) {
                qWarning("%s: no label shows the name", where);
            }
            return shown > 0;
        };
        PlayerManagementScreen* screen = h.openList(10);
        PlayerCard* card = h.cardOf(screen, player.id);
        QVERIFY(card);
        QVERIFY(showsAsTyped(card, "player card"));
        tap(card);
        // Set inside the wait condition, so the dialog that ended the wait is the one examined
        // below.
        QWidget* prompt = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (prompt = shownWidget(screen, QStringLiteral("pinPromptDialog"))) != nullptr; }));
        QCOMPARE(prompt->findChild<QLabel*>(QStringLiteral("pinPromptTitle"))->text(),
            QStringLiteral("Enter PIN for ") + name);
        QVERIFY(showsAsTyped(prompt, "PIN prompt"));
        QVERIFY(clickShown(screen, QStringLiteral("pinPromptCancel")));
    }

    // Verifying with nothing typed is a slip, not a wrong PIN: a message appears and the prompt
    // stays, so the user can type on.
    void verifyOnAnEmptyFieldKeepsThePromptOpen()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        PlayerManagementScreen* screen = h.openList(10);
        tap(h.cardOf(screen, ana.id));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("pinPromptDialog")) != nullptr; }));
        // The field's lock is drawn whatever icon theme the desktop has.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(h.window)) {
            // Only blank icons count here; other layout faults found in the window don't fail this
            // test.
            QVERIFY2(fault.kind != QLatin1String("blank icon"), qPrintable(fault.detail));
        }
        QVERIFY(answerPin(screen, QString()));
        QCOMPARE(snackText(screen), QStringLiteral("Please enter a PIN"));
        QVERIFY(shownWidget(screen, QStringLiteral("pinPromptDialog")) != nullptr);
        QVERIFY(clickShown(screen, QStringLiteral("pinPromptCancel")));
        // Cancelling must not let the player in, and an entry would come a little later, so it
        // gets time to appear before the top screen is checked.
        tarvex::test::spinFor(50);
        QCOMPARE(h.nav->top(), screen);
    }

    void aRightPinAfterTheCardLimitOpensNothing()
    {
        PlayersUiHome h;
        // Starts before the screen is opened, so that the messages of the whole run are caught.
        tarvex::test::LogCapture log;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        // 1 s for the tap, 12 s for the prompt.
        PlayerManagementScreen* screen = h.openList(10);
        tap(h.cardOf(screen, ana.id));
        // The tap's limit runs out after 1 s while the prompt is still up, because the prompt has
        // its own, longer limit. The wait allows 3 s, well beyond the first and well short of the
        // second.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("PIN verification timed out")); }, 3000));
        // The PIN is right and the prompt takes it, but the tap that asked for it has already
        // given up. The late answer must end like a cancelled one: same list on top, and the
        // failure in the log.
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        tarvex::test::spinFor(400);
        QCOMPARE(h.nav->top(), screen);
        QVERIFY(log.contains(QStringLiteral("PIN verification failed - user cancelled or wrong PIN")));
    }

    void theDeletePromptWaitsItsFullLimit()
    {
        PlayersUiHome h;
        tarvex::test::LogCapture log;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        // The card's limit would be 100 ms; the delete prompt has 1.2 s.
        PlayerManagementScreen* screen = h.openList(100);
        QTest::mouseClick(
            h.cardOf(screen, ana.id)->findChild<QToolButton*>(QStringLiteral("playerCardDelete")),
            Qt::LeftButton);
        // 600 ms lies between the two limits: past the 100 ms of a card tap and short of the 1.2 s
        // of the delete prompt. If deleting used the card's limit, the answer would come too late.
        tarvex::test::spinFor(600);
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        QVERIFY(clickShown(screen, QStringLiteral("deletePlayerConfirm")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(screen) == QStringLiteral("Player deleted successfully"); }));
        // Asks the store and not the list, so a player who merely vanished from view doesn't count
        // as deleted.
        QVERIFY(!QCoro::waitFor(h.players->playerExists(ana.id)));
        QVERIFY(!log.contains(QStringLiteral("PIN dialog timed out")));
    }

    void aSlowLastActiveUpdateIsLeftBehind()
    {
        PlayersUiHome h;
        tarvex::test::LogCapture log;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        PlayerScreenServices services = h.services(10);
        // Replaces the real update by one that takes 1.5 s, which is longer than the screen waits
        // for it at a divisor of 10. The match selector must open all the same, with the timeout
        // noted in the log.
        services.updateLastActive
            = [](QString) -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(1500)); };
        auto* screen = new PlayerManagementScreen(services);
        h.nav->push(screen);
        tap(h.cardOf(screen, ana.id));
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil([&] { return homeOf(h.nav) != nullptr; }, 3000));
        QVERIFY(log.contains(QStringLiteral("Player last active update timed out")));
        // The selector's object name carries the player's id, which shows that the tapped player
        // was the one taken in.
        QCOMPARE(homeOf(h.nav)->objectName(), QStringLiteral("match_selector_") + ana.id);
    }

    // Turning the rule off frees the way into a match and nothing more; deleting asks for the PIN
    // in either case.
    void pinRuleOffSelectsWithoutAPromptButDeleteStillAsks()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        players::setPlayerPinRequired(*h.preferences, false);
        PlayerManagementScreen* screen = h.openList(10);
        // The screen reads the setting asynchronously. A tap before it has arrived would still
        // follow the old rule and bring up the prompt.
        QVERIFY(tarvex::test::waitUntil([screen] { return !screen->requirePin(); }));
        QTest::mouseClick(
            h.cardOf(screen, ana.id)->findChild<QToolButton*>(QStringLiteral("playerCardDelete")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("pinPromptDialog")) != nullptr; }));
        // Closed before the card is tapped, so that this prompt can't be taken for one raised by
        // the tap.
        QVERIFY(clickShown(screen, QStringLiteral("pinPromptCancel")));
        tarvex::test::spinFor(50);
        tap(h.cardOf(screen, ana.id));
        QVERIFY(tarvex::test::waitUntil([&] { return homeOf(h.nav) != nullptr; }, 3000));
        QVERIFY(shownWidget(h.nav->top(), QStringLiteral("pinPromptDialog")) == nullptr);
    }

    void anOlderProfileIsAskedOnceThenSeesTheIntroAndLeavingTheCompletionKeepsTheList()
    {
        PlayersUiHome h;
        // The trailing 0 is what sets this player apart from the ones added elsewhere: it makes
        // the profile an older one, which is asked for its PIN even though the rule is switched
        // off in the next line.
        const Player old = h.addPlayer(QStringLiteral("Old"), QStringLiteral("1234"), 0);
        players::setPlayerPinRequired(*h.preferences, false);
        auto asked = std::make_shared<int>(0);
        PlayerScreenServices services = h.services(10);
        // Stands in for the completion page: it counts its calls and returns no player, as when
        // the user leaves the page. The counter is shared because the screen keeps the function.
        services.flowPages.completeProfile
            = [asked](shell::Navigator&, Player) -> QCoro::Task<std::optional<Player>> {
            ++*asked;
            co_return std::nullopt;
        };
        auto* screen = new PlayerManagementScreen(services);
        h.nav->push(screen);
        QVERIFY(tarvex::test::waitUntil(
            [screen] { return !screen->loadState().isLoading && !screen->requirePin(); }));
        tap(h.cardOf(screen, old.id));
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        QVERIFY(clickShown(screen, QStringLiteral("profileCompletionContinue")));
        QVERIFY(tarvex::test::waitUntil([asked] { return *asked == 1; }));
        // Without a completed player the flow must stop, so the list has to remain on top after
        // this pause.
        tarvex::test::spinFor(100);
        QCOMPARE(h.nav->top(), screen);
    }

    void aPlayerNeverAskedForTheHandGetsTheCompletionDialog()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        // Without this entry the player counts as never asked about the hand, although the row in
        // the database holds a value for it.
        h.preferences->remove(handednessAskedKey(ana.id));
        PlayerManagementScreen* screen = h.openList(10);
        tap(h.cardOf(screen, ana.id));
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("completeProfileDialog")) != nullptr; }));
        // The PIN is in order, so the dialog must not ask for it again; it shows just what is
        // missing.
        QVERIFY(shownWidget(screen, QStringLiteral("completeProfilePin")) == nullptr);
        // Saving before a side is chosen keeps the dialog open with an error. No side may be
        // assumed for the player.
        QVERIFY(clickShown(screen, QStringLiteral("completeProfileSave")));
        QCOMPARE(shownWidget<QLabel>(screen, QStringLiteral("completeProfileError"))->text(),
            QStringLiteral("Please select Right or Left"));
        QVERIFY(clickShown(screen, QStringLiteral("completeProfileLeft")));
        QVERIFY(clickShown(screen, QStringLiteral("completeProfileSave")));
        QVERIFY(tarvex::test::waitUntil([&] { return homeOf(h.nav) != nullptr; }, 3000));
        // The choice has to arrive in three places: the player handed to the match selector, the
        // note that the question was asked, and the database, where 0 stands for left. Without the
        // note the dialog would come back at the next tap.
        QVERIFY(!homeOf(h.nav)->selectedPlayer()->isRightHanded);
        QVERIFY(wasHandednessAsked(*h.preferences, ana.id));
        QCOMPARE(h.db()
                     .queryValue(QStringLiteral("SELECT isRightHanded FROM players WHERE id = ?"), { ana.id })
                     .get<qint64>(),
            0);
    }

    void singleExportShowsThePathAndShares()
    {
        PlayersUiHome h;
        // The name holds characters that don't belong in a file name. The slash and the opening
        // bracket turn into underscores and ".)" ends up as a single one, so the proposed name
        // begins "Team A_B _Jr_", followed by the separating underscore.
        const Player ana = h.addPlayer(QStringLiteral("Team A/B (Jr.)"), QStringLiteral("1234"));
        const QString path = QDir(h.home.path()).filePath(QStringLiteral("out.txplayer"));
        // Plays the user's answer to the save question. It differs from the proposed name, so the
        // checks below show that the chosen path is used for the file, the dialog and the share.
        h.actions->saveAnswer = path;
        PlayerManagementScreen* screen = h.openList(10);
        QTest::mouseClick(
            h.cardOf(screen, ana.id)->findChild<QToolButton*>(QStringLiteral("playerCardExport")),
            Qt::LeftButton);
        QVERIFY(answerPin(screen, QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("exportSuccessDialog")) != nullptr; }));
        QCOMPARE(shownWidget<QLabel>(screen, QStringLiteral("exportSuccessFile"))->text(),
            QStringLiteral("File: ") + path);
        // Compared by its ending, so a folder in front of the proposed name doesn't matter.
        QVERIFY(h.actions->proposed.first().endsWith(QStringLiteral("Team A_B _Jr_") + QLatin1Char('_')
            + QStringLiteral("AP 10mM_") + ana.id + QStringLiteral(".txplayer")));
        QVERIFY(QFile::exists(path));
        QVERIFY(clickShown(screen, QStringLiteral("exportSuccessShare")));
        QVERIFY(tarvex::test::waitUntil([&] { return h.actions->shared == QStringList { path }; }));
        QCOMPARE(h.actions->subjects.first(), QStringLiteral("Tarvex Player Export"));
        // The clipboard line has the bare file name, while the share itself gets the full path.
        QCOMPARE(h.actions->clipboard, QStringLiteral("Tarvex Player Data: out.txplayer"));
        QVERIFY(!screen->exporting());
    }

    // Gives the three players three different outcomes in one run: Alpha's file is written, Bravo
    // is refused for a wrong PIN, and Charlie's PIN is right but the write fails. One failure must
    // not stop the others or go unreported.
    void exportSelectedAsksEachPinAndReportsEveryPlayer()
    {
        PlayersUiHome h;
        const Player a = h.addPlayer(QStringLiteral("Alpha"), QStringLiteral("1111"));
        const Player b = h.addPlayer(QStringLiteral("Bravo"), QStringLiteral("2222"));
        const Player c = h.addPlayer(QStringLiteral("Charlie"), QStringLiteral("3333"));
        const QString folder = h.home.filePath(QStringLiteral("exports"));
        QDir().mkpath(folder);
        // A folder in the way of Charlie's file makes its write fail.
        QDir().mkpath(
            QDir(folder).filePath(QStringLiteral("Charlie_AP 10mM_") + c.id + QStringLiteral(".txplayer")));
        h.actions->folderAnswer = folder;
        PlayerManagementScreen* screen = h.openList(10);
        screen->toggleSelectionMode();
        for (const Player& p : { a, b, c }) {
            screen->togglePlayerSelected(p.id);
        }
        QVERIFY(clickShown(screen, QStringLiteral("exportSelectedButton")));
        // Three prompts come one after another. The PIN is picked by the name in the title, so the
        // test doesn't depend on the order of the players.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return shownWidget(screen, QStringLiteral("pinPromptDialog")) != nullptr; }));
            const QString title = shownWidget<QLabel>(screen, QStringLiteral("pinPromptTitle"))->text();
            const QString pin = title.endsWith(QLatin1String("Alpha")) ? QStringLiteral("1111")
                : title.endsWith(QLatin1String("Bravo"))               ? QStringLiteral("0000")
                                                                       : QStringLiteral("3333");
            QVERIFY(answerPin(screen, pin));
            // Gives the answered prompt time to close. Otherwise the next round could find the
            // same one again and answer it twice.
            tarvex::test::spinFor(30);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("exportResultsDialog")) != nullptr; }, 5000));
        QVERIFY(shownWidget(screen, QStringLiteral("exportRowOk_") + a.id) != nullptr);
        QWidget* refused = shownWidget(screen, QStringLiteral("exportRowFailed_") + b.id);
        QVERIFY(refused != nullptr);
        QCOMPARE(refused->findChild<QLabel*>(QStringLiteral("exportRowMessage"))->text(),
            QStringLiteral("Error: PIN not verified"));
        QWidget* failed = shownWidget(screen, QStringLiteral("exportRowFailed_") + c.id);
        QVERIFY(failed != nullptr);
        // There is no file to pass on for a failed row, so it must not offer the share button.
        QVERIFY(failed->findChild<QPushButton*>(QStringLiteral("exportRowShare")) == nullptr);
        QPushButton* share = shownWidget(screen, QStringLiteral("exportRowOk_") + a.id)
                                 ->findChild<QPushButton*>(QStringLiteral("exportRowShare"));
        QVERIFY(share);
        // A row's share closes the results and shares that row's file, named in the share's line.
        QTest::mouseClick(share, Qt::LeftButton);
        const QString alphaFile = QStringLiteral("Alpha_AP 10mM_") + a.id + QStringLiteral(".txplayer");
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.actions->shared == QStringList { QDir(folder).filePath(alphaFile) }; }));
        QCOMPARE(h.actions->clipboard, QStringLiteral("Tarvex Player Data: ") + alphaFile);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("exportResultsDialog")) == nullptr; }));
    }

    void importShowsARowPerFileAndReloads()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        const QString folder = h.home.filePath(QStringLiteral("in"));
        QDir().mkpath(folder);
        // Answers the folder question for the export below, which goes through the same actions
        // object as the screen.
        h.actions->folderAnswer = folder;
        // A file of a player written here, then the player removed so it can come back.
        PlayerFileService::SelectedExportResult written
            = QCoro::waitFor(h.files->writeSelectedPlayerFiles({ ana }, *h.actions));
        // Done before the list is opened, so the count taken as "before" leaves Ana out and her
        // return shows as one more.
        QVERIFY(QCoro::waitFor(h.players->deletePlayer(ana.id)));
        const QString pdf = QDir(folder).filePath(QStringLiteral("notes.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF");
        file.close();
        // The files picked by the user, as pairs of name and path: one real player file and one of
        // a foreign type.
        h.actions->picked = { { QFileInfo(written.first().second).fileName(), written.first().second },
            { QStringLiteral("notes.pdf"), pdf } };
        PlayerManagementScreen* screen = h.openList(10);
        const int before = screen->loadState().players.size();
        QVERIFY(clickShown(screen, QStringLiteral("importPlayersButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownWidget(screen, QStringLiteral("importResultsDialog")) != nullptr; }));
        QVERIFY(shownWidget(screen, QStringLiteral("importRowOk")) != nullptr);
        QVERIFY(shownWidget(screen, QStringLiteral("importRowFailed")) != nullptr);
        // One more and not two: the PDF gets its failed row but adds no player.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->loadState().players.size() == before + 1; }));
    }

    void importWithoutFilesSaysSoAndDoesNotReload()
    {
        PlayersUiHome h;
        PlayerScreenServices services = h.services(10);
        auto count = std::make_shared<int>(0);
        // A plain pointer is enough, because h owns the repository and outlives the uses of the
        // read function in this test.
        PlayerRepository* repo = h.players.get();
        // Wraps the real read with a counter, so a reload can be told from a list that merely
        // looks the same.
        services.readPlayers = [count, repo]() -> QCoro::Task<QList<Player>> {
            ++*count;
            co_return co_await repo->getAllPlayers();
        };
        auto* counted = new PlayerManagementScreen(services);
        h.nav->push(counted);
        QVERIFY(tarvex::test::waitUntil([counted] { return !counted->loadState().isLoading; }));
        QCOMPARE(*count, 1);
        // Nothing was put in the list of picked files, so this is an import the user backed out
        // of.
        QVERIFY(clickShown(counted, QStringLiteral("importPlayersButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(counted) == QStringLiteral("No files selected"); }));
        tarvex::test::spinFor(100);
        // Still the one read from opening the screen; after the pause a reload would have made it
        // 2.
        QCOMPARE(*count, 1);
    }

    void pinSettingsSwitchIsStoredAndTheCardSaysWhatTheScreensDo()
    {
        PlayersUiHome h;
        PlayerManagementScreen* screen = h.openList(10);
        QVERIFY(clickShown(screen, QStringLiteral("securitySettingsButton")));
        auto* settings = qobject_cast<PlayerPinSettingsScreen*>(h.nav->top());
        QVERIFY(settings != nullptr);
        // The switch shows the stored setting only once it has been read, so its state means
        // nothing before that. With nothing stored, the rule is on.
        QVERIFY(tarvex::test::waitUntil([settings] { return !settings->isLoading(); }));
        QVERIFY(settings->pinSwitch()->isChecked());
        // These sentences promise what other tests here check, such as deleting asking for the PIN
        // with the rule off. If the behaviour changes, the words must change with it.
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("requirePinSubtitle"))->text(),
            QStringLiteral("When disabled, players can start matches without PIN verification"));
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("requirePinWarning"))->text(),
            QStringLiteral("Edit/Delete/Training operations always require PIN"));
        const int side = PlayerPinSettingsScreen::kWarningSignSize;
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("requirePinWarningSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::warning, shell::palette::textMuted, side)
                .pixmap(side, side)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*settings), QStringList());
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("pinRuleAlways"))->text(),
            QStringLiteral("• Edit and Delete operations ALWAYS require PIN verification"));
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("pinRuleExport"))->text(),
            QStringLiteral("• Export operations require PIN verification while match entry PIN is on"));
        settings->pinSwitch()->click();
        // Read from the preferences and not from the switch, to show that the click was stored
        // without a separate save.
        QVERIFY(!QCoro::waitFor(players::isPlayerPinRequired(*h.preferences)));
        // The open list keeps what it read.
        QVERIFY(screen->requirePin());
    }

    // The bar's select all, export and import are the kit's painted tick, download and import in the
    // theme's words, which read on the bar's dark face: the style's stock drawings all but vanished
    // there. Select all and export show in the selection mode, import outside it.
    void theBarsSignsAreTheKits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("selecting");
        QTest::addColumn<int>("sign");
        QTest::newRow("select all") << QStringLiteral("selectAllButton") << true
                                    << int(shell::KitIcon::check);
        QTest::newRow("export selected")
            << QStringLiteral("exportSelectedButton") << true << int(shell::KitIcon::download);
        QTest::newRow("import") << QStringLiteral("importPlayersButton") << false
                                << int(shell::KitIcon::fileImport);
        QTest::newRow("security") << QStringLiteral("securitySettingsButton") << false
                                  << int(shell::KitIcon::shield);
        QTest::newRow("search") << QStringLiteral("searchToggleButton") << false << int(shell::KitIcon::search);
        QTest::newRow("select multiple")
            << QStringLiteral("selectionToggleButton") << false << int(shell::KitIcon::checklist);
        QTest::newRow("exit selection") << QStringLiteral("exitButton") << true << int(shell::KitIcon::close);
    }

    void theBarsSignsAreTheKits()
    {
        QFETCH(QString, button);
        QFETCH(bool, selecting);
        QFETCH(int, sign);
        PlayersUiHome h;
        h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        PlayerManagementScreen* screen = h.openList(10);
        if (selecting) {
            // Select all, export and exit are shown only after this switch; the other buttons must
            // be looked for without it.
            QVERIFY(clickShown(screen, QStringLiteral("selectionToggleButton")));
        }
        auto* action = shownWidget<QToolButton>(screen, button);
        QVERIFY(action);
        const QColor ink = shell::palette::text;
        // 4.5 to 1 is the contrast WCAG asks of normal text. The ratio is taken against the
        // theme's background, not measured from the painted bar.
        QVERIFY(shell::contrastRatio(ink, shell::palette::background) >= 4.5);
        QCOMPARE(action->icon().pixmap(QSize(22, 22)).toImage(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 22).pixmap(QSize(22, 22)).toImage());
    }

    // The card's edit reads as a pencil and its export as a download in the text colour, its delete as
    // a bin in the error red, the kit's painted signs rather than the style's stock drawings.
    void cardActionsDrawTheirOwnSigns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<int>("kitSign");
        QTest::newRow("edit") << QStringLiteral("playerCardEdit") << shell::palette::text
                              << int(shell::KitIcon::pencil);
        QTest::newRow("export") << QStringLiteral("playerCardExport") << shell::palette::text
                                << int(shell::KitIcon::download);
        QTest::newRow("delete") << QStringLiteral("playerCardDelete") << shell::palette::error
                                << int(shell::KitIcon::bin);
    }

    void cardActionsDrawTheirOwnSigns()
    {
        QFETCH(QString, button);
        QFETCH(QColor, ink);
        QFETCH(int, kitSign);
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        PlayerManagementScreen* screen = h.openList(10);
        auto* action = h.cardOf(screen, ana.id)->findChild<QToolButton*>(button);
        QVERIFY(action && action->isVisible());
        // The buttons paint the theme's dark face over the card's.
        QVERIFY(shell::contrastRatio(ink, shell::palette::background) >= 4.5);
        QCOMPARE(action->icon().pixmap(QSize(22, 22)).toImage(),
            shell::kitIcon(static_cast<shell::KitIcon>(kitSign), ink, 22).pixmap(QSize(22, 22)).toImage());
        // Drawn again at another size to look at the colour itself. The comparison above can't
        // show whether the kit paints in the ink it was given, because both of its sides come from
        // the kit.
        const QImage sign
            = action->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        int inked = 0;
        for (int y = 0; y < sign.height(); ++y) {
            for (int x = 0; x < sign.width(); ++x) {
                const QColor drawn = sign.pixelColor(x, y);
                // Pixels that are less than half opaque are left out, as the colour of faint edge
                // pixels is too coarse to judge. The others may differ from the ink by less than 8
                // in each channel.
                if (drawn.alpha() >= 128) {
                    QVERIFY2(qAbs(drawn.red() - ink.red()) < 8 && qAbs(drawn.green() - ink.green()) < 8
                            && qAbs(drawn.blue() - ink.blue()) < 8,
                        qPrintable(drawn.name()));
                    ++inked;
                }
            }
        }
        // An empty icon has no pixel that could fail the colour check, so a minimum of painted
        // pixels is needed too.
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    // A card's best score leads with the kit's gold star; the score's own line holds no picture
    // character, and no shown text of the list does.
    void theCardsBestScoreLeadsWithTheKitsStar()
    {
        PlayersUiHome h;
        const Player ana = h.addPlayer(QStringLiteral("Ana"), QStringLiteral("1234"));
        PlayerManagementScreen* screen = h.openList(10);
        PlayerCard* card = h.cardOf(screen, ana.id);
        QVERIFY(card);
        auto* best = card->findChild<QLabel*>(QStringLiteral("playerCardBest"));
        QVERIFY(best && best->isVisible());
        // The expected text comes from the card's own formatter, so this checks that the label
        // shows this player's score, not how a score is worded.
        QCOMPARE(best->text(), PlayerCard::bestScoreText(ana.bestScore));
        auto* star = card->findChild<QLabel*>(QStringLiteral("playerCardBestSign"));
        QVERIFY(star && star->isVisible());
        const int side = PlayerCard::kBestSignSize;
        QCOMPARE(star->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::star, QColor(0xF2, 0xC9, 0x4C), side)
                .pixmap(side, side)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*screen), QStringList());
    }

    void listOfThreePlayersLooksAsCommitted()
    {
        PlayersUiHome h;
        // The seeded guest is not one of the three.
        QCoro::waitFor(h.players->deletePlayer(QLatin1String(storage::kGuestPlayerId)));
        for (const char* name : { "Alpha Ames", "Bravo Berg", "Charlie Cruz" }) {
            Player player;
            // The ids are fixed and end in the code of the first letter, so Alpha gets 65, Bravo
            // 66 and Charlie 67. Ids taken from the clock would differ from run to run.
            player.id = QStringLiteral("17000000000%1").arg(int(name[0]));
            player.name = QString::fromLatin1(name);
            player.pin = QStringLiteral("1234");
            player.profileVersion = 1;
            player.eventType = training::EventType::airRifle10m;
            QCoro::waitFor(h.players->insertPlayerRow(player));
        }
        PlayerManagementScreen* screen = h.openList();
        QVERIFY(tarvex::test::waitUntil([screen] { return screen->visiblePlayers().size() == 3; }));
        // The list already holds three players at this point; the pause leaves time for the cards
        // to be laid out before they are painted.
        tarvex::test::spinFor(50);
        QImage picture(h.window.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Filling it first keeps spots the window doesn't
        // paint from changing between runs.
        picture.fill(Qt::black);
        h.window.render(&picture);
        // An empty text means the pictures match; otherwise it describes the difference and
        // becomes the failure message. A deliberate change to the look of the list needs a new
        // reference picture.
        const QString mismatch = tarvex::test::referencePictureMismatch(
            picture, tarvex::test::testDataPath(QStringLiteral("player_list_three.png")), 48, 0.02);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc file has to be included
// after it, under the name of this source file. Without the include the meta-object code would be
// absent and linking would fail.
TARVEX_TEST_MAIN(tst_PlayerManagementScreen)
#include "tst_player_management_screen.moc"
