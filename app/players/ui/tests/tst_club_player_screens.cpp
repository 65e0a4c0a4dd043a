/*
 * Drives the form that adds or edits a player, and the player's profile page, through their own
 * widgets over a real database in a test home. Each test builds its own ClubScreensFixture, opens
 * a screen with openForm or openProfile, and types and clicks by object name. Both open functions
 * go through push, which runs the screen as a coroutine and stores what it hands back when it
 * closes. Saving, loading and PIN prompts finish in the event loop, so tests wait for the result,
 * a snack bar message or an overlay before they read the stored row.
 */
#include "player_screen_fixture.h"
#include "players/account_sync_mapper.h"
#include "players/add_player_save.h"
#include "players/player_pin.h"
#include "players/player_transfer_service.h"
#include "players/ui/add_player_screen.h"
#include "players/ui/pin_prompt_dialog.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_screen_bar.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/progress_spinner.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "training/session.h"

#include "players/ui/player_pages.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::PlayerScreenFixture;
using training::EventType;

namespace
{

// Answers at once with the list the test put in. The list starts empty, so a test that sets no
// club sees a form that offers none.
class ClubScreensClubSource : public PlayerClubSource
{
public:
    QList<PlayerClub> clubs;
    QCoro::Task<QList<PlayerClub>> clubsByCreation() override { co_return clubs; }
};

// The fixture with the player file export of the application.
struct ClubScreensFixture : PlayerScreenFixture {
    // Built on the repository and helper of the base fixture, whose constructor has finished by
    // the time these members are made. The transfer service takes the mapper by reference, so the
    // mapper is declared before it.
    std::shared_ptr<AccountSyncMapper> mapper = std::make_shared<AccountSyncMapper>(*players, *helper);
    std::shared_ptr<PlayerTransferService> transfer
        = std::make_shared<PlayerTransferService>(*mapper, *players);
    std::shared_ptr<ClubScreensClubSource> clubs = std::make_shared<ClubScreensClubSource>();
    // What the views open of the modules above; a test puts in the pages it records.
    PlayerPages pages;

    PlayerViewServices services()
    {
        // Starts from what the base fixture registered and then replaces the parts a test
        // controls. The pages go in by address, so a builder that a test puts in after the screen
        // has opened is still found.
        PlayerViewServices s = PlayerViewServices::registered(tarvex::test::registry());
        s.transfer = transfer;
        s.actions = actions;
        s.clubs = clubs;
        s.pages = &pages;
        return s;
    }

    // The screen pushed as its openers push it, with the result it hands back once closed.
    template <typename Screen>
    Screen* push(Screen* screen, std::shared_ptr<std::optional<std::optional<Player>>> result)
    {
        // The lambda captures nothing and takes all it needs as parameters, because a coroutine
        // copies its parameters into its own frame while captures would end with this temporary
        // lambda. The outer optional stays empty while the screen is open. Once it is set the
        // screen has closed, and the inner one tells whether a player was handed back.
        [](shell::Navigator* nav, Screen* s, auto into) -> QCoro::Task<> {
            *into = co_await pushForPlayer(*nav, s);
        }(nav, screen, result);
        return screen;
    }

    AddPlayerScreen* openForm(std::optional<Player> edited = std::nullopt,
        std::shared_ptr<std::optional<std::optional<Player>>> result
        = std::make_shared<std::optional<std::optional<Player>>>())
    {
        auto* screen = push(new AddPlayerScreen(std::move(edited), services()), result);
        // Lets work queued by the opening run once, so that the form has settled before the test
        // looks at it.
        QCoreApplication::processEvents();
        return screen;
    }

    PlayerProfileScreen* openProfile(const Player& player,
        std::shared_ptr<std::optional<std::optional<Player>>> result
        = std::make_shared<std::optional<std::optional<Player>>>())
    {
        auto* screen = push(new PlayerProfileScreen(player, services()), result);
        // The profile reads its data after it is pushed; checks made sooner would see the loading
        // state and not the cards.
        tarvex::test::waitUntil([&] { return !screen->isLoading(); });
        return screen;
    }

    // Answers the open PIN prompt with the text.
    bool answerPin(const QString& pin)
    {
        // The prompt comes up only after the screen's coroutine has reached it, so the field is
        // waited for. Looking through the open overlay leaves out a field that belongs to a prompt
        // already finished.
        if (!tarvex::test::waitUntil(
                [&] { return inOverlay<QLineEdit>(QStringLiteral("pinPromptField")) != nullptr; })) {
            return false;
        }
        inOverlay<QLineEdit>(QStringLiteral("pinPromptField"))->setText(pin);
        return clickInOverlay(QStringLiteral("pinPromptVerify"));
    }
};

template <typename T> T* in(QWidget* where, const QString& name)
{
    // Null when there is no such child; tests use that as well, to show that a chip or a card was
    // not built.
    return where->findChild<T*>(name);
}

QString textOf(QWidget* where, const QString& name)
{
    auto* label = where->findChild<QLabel*>(name);
    // A missing label turns into a text that names it, such as <missing profileBest>, so the
    // comparison fails with the name in its message and no null pointer is followed.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

void typeInto(QWidget* where, const QString& name, const QString& text)
{
    // Replaces the whole content without key events. The field's own limits, such as its maximum
    // length, still apply to the text.
    in<QLineEdit>(where, name)->setText(text);
}

void clickSave(AddPlayerScreen* screen)
{
    // click() runs the handler before it returns, so a save has already started, or its field
    // errors are already set, when this call ends.
    in<QToolButton>(screen, QStringLiteral("addPlayerSave"))->click();
}

} // namespace

// Slots whose names end in _data supply the rows for the slot of the same name, which then runs
// once for each row.
class TstClubPlayerScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinRule_data()
    {
        // The blank and the letter rows are four characters long, so they show that length alone
        // does not pass. An empty PIN is accepted only when editing, and 0007 passes because the
        // PIN is handled as text, where leading zeros count.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("error");
        QTest::newRow("three digits") << false << "123"
                                      << "PIN must be exactly 4 digits";
        QTest::newRow("blank inside") << false << "12 4"
                                      << "PIN must be exactly 4 digits";
        QTest::newRow("letter inside") << false << "12a4"
                                       << "PIN must be exactly 4 digits";
        QTest::newRow("empty new") << false << ""
                                   << "PIN is required for every player";
        QTest::newRow("empty edit") << true << ""
                                    << "";
        QTest::newRow("leading zeros") << false << "0007"
                                       << "";
    }

    void pinRule()
    {
        QFETCH(bool, editing);
        QFETCH(QString, pin);
        QFETCH(QString, error);
        ClubScreensFixture f;
        // Stored in both modes, though only the editing rows hand it to the form.
        const Player stored
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Kept"), EventType::airPistol10m));
        AddPlayerScreen* screen = f.openForm(editing ? std::optional<Player>(stored) : std::nullopt);
        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("Kept"));
        // The field takes at most four characters; the rule is checked on what it holds.
        in<QLineEdit>(screen, QStringLiteral("addPlayerPin"))->setText(pin);
        clickSave(screen);
        auto* shown = in<QLabel>(screen, QStringLiteral("addPlayerPinError"));
        // A hidden error label may still hold text, so it counts as empty unless it would show
        // with the screen. isVisibleTo asks about the label's own state relative to the screen and
        // does not need the screen itself to be visible.
        QCOMPARE(shown->isVisibleTo(screen) ? shown->text() : QString(), error);
        // The same PIN goes straight to the rule, so the form and the function behind it have to
        // agree on the message.
        QCOMPARE(addPlayerPinError(pin, editing).value_or(QString()), error);
    }

    void newPlayerOpensWithIndiaAndIsStoredTrimmed()
    {
        ClubScreensFixture f;
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(std::nullopt, result);
        QCOMPARE(textOf(screen, QStringLiteral("screenTitle")), QStringLiteral("Add Player"));
        QCOMPARE(in<QLineEdit>(screen, QStringLiteral("addPlayerCountry"))->text(), QStringLiteral("India"));
        QCOMPARE(textOf(screen, QStringLiteral("addPlayerDobText")), QStringLiteral("Select date of birth"));
        // The date row leads with the kit's painted calendar in the caption's grey.
        QCOMPARE(in<QLabel>(screen, QStringLiteral("addPlayerDobSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::calendar, QColor(0x5F, 0x63, 0x68), kPlayerFieldSignSize)
                .pixmap(kPlayerFieldSignSize, kPlayerFieldSignSize)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*screen), QStringList());
        // The fixture's club source is empty here, so the box exists but stays hidden.
        QVERIFY(!in<QCheckBox>(screen, QStringLiteral("addPlayerAddToClub"))->isVisibleTo(screen));
        // Only blanks: the name is trimmed before it is judged, so this counts as no name.
        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("   "));
        clickSave(screen);
        QCOMPARE(textOf(screen, QStringLiteral("addPlayerNameError")), QStringLiteral("Name is required"));

        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("  Nisha Verma "));
        typeInto(screen, QStringLiteral("addPlayerPin"), QStringLiteral("0421"));
        // Clears the India the form opened with; an emptied country has to reach the database as
        // null and not as an empty text.
        typeInto(screen, QStringLiteral("addPlayerCountry"), QString());
        in<QPushButton>(screen, QStringLiteral("primaryEvent_rifleProne50m"))->click();
        clickSave(screen);
        // The first check says that the form closed, the second that it closed with a player and
        // was not just left.
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }));
        QVERIFY(result->value().has_value());
        const Json row = f.row(result->value()->id);
        QCOMPARE(QString::fromStdString(row["name"].get<std::string>()), QStringLiteral("Nisha Verma"));
        QVERIFY(row["country"].is_null());
        // The prone rifle event was picked above, so the air pistol column has to be 0.
        QCOMPARE(row["isAirPistol"].get<int>(), 0);
        // The stored value is a hash, so it is compared through playerPinMatches and not as text.
        // The leading zero of 0421 has to survive.
        QVERIFY(
            playerPinMatches(QString::fromStdString(row["pin"].get<std::string>()), QStringLiteral("0421")));
    }

    void failedSaveKeepsTheFormAndEnablesSave()
    {
        ClubScreensFixture f;
        // The trigger makes the database refuse each insert into players, so the save fails at its
        // last step, after the form's own checks have passed.
        f.db().execute(QStringLiteral("CREATE TRIGGER refuse_players BEFORE INSERT ON players BEGIN SELECT "
                                      "RAISE(ABORT, 'disk full'); END"));
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(std::nullopt, result);
        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("Lost"));
        typeInto(screen, QStringLiteral("addPlayerPin"), QStringLiteral("1357"));
        clickSave(screen);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText().startsWith(QStringLiteral("Error saving player: ")); }));
        // The form has to be usable again after the failure: no save running, the button enabled
        // with its word back, and the typed name kept for another try.
        QVERIFY(!screen->isSaving());
        auto* save = in<QToolButton>(screen, QStringLiteral("addPlayerSave"));
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("SAVE"));
        QCOMPARE(in<QLineEdit>(screen, QStringLiteral("addPlayerName"))->text(), QStringLiteral("Lost"));
        // Still empty, because a failed save must not close the form; the form is also still the
        // top screen.
        QVERIFY(!result->has_value());
        QCOMPARE(f.nav->top(), screen);
    }

    void eventChipsKeepThePrimaryOutOfTheAdditional()
    {
        ClubScreensFixture f;
        Player noEvent
            = tarvex::players::test::screenShooter(QStringLiteral("Plain"), EventType::airPistol10m);
        // The event is cleared before the player is stored, so the form opens on a row without one
        // and has to choose its own default, the 10 m air rifle.
        noEvent.eventType.reset();
        noEvent = f.store(noEvent);
        AddPlayerScreen* screen = f.openForm(noEvent);
        QCOMPARE(textOf(screen, QStringLiteral("screenTitle")), QStringLiteral("Edit Player"));
        QCOMPARE(screen->form().primaryEvent, EventType::airRifle10m);
        // The primary event has no chip among the additional ones, so the lookup finds nothing.
        QVERIFY(!in<QPushButton>(screen, QStringLiteral("additionalEvent_airRifle10m")));
        in<QPushButton>(screen, QStringLiteral("additionalEvent_sportsPistol25m"))->click();
        in<QPushButton>(screen, QStringLiteral("additionalEvent_airPistol10m"))->click();
        // The list keeps the order of the clicks, sports pistol before air pistol, and not the
        // order of the chips.
        QCOMPARE(screen->form().additionalEvents,
            QList<EventType>({ EventType::sportsPistol25m, EventType::airPistol10m }));
        // Makes an event primary that is already additional. It has to leave the additional list,
        // so {sports pistol, air pistol} becomes {air pistol}, and its additional chip has to go
        // too.
        in<QPushButton>(screen, QStringLiteral("primaryEvent_sportsPistol25m"))->click();
        QCOMPARE(screen->form().primaryEvent, EventType::sportsPistol25m);
        QCOMPARE(screen->form().additionalEvents, QList<EventType>({ EventType::airPistol10m }));
        QVERIFY(!in<QPushButton>(screen, QStringLiteral("additionalEvent_sportsPistol25m")));
        QVERIFY(in<QPushButton>(screen, QStringLiteral("primaryEvent_sportsPistol25m"))->isChecked());
    }

    void dateRowPicksWithinItsBounds()
    {
        ClubScreensFixture f;
        AddPlayerScreen* screen = f.openForm();
        // Two answers, used in order: the first picker is closed without a date, the second gives
        // one.
        f.actions->dateAnswers = { std::nullopt, QDate(2009, 3, 14) };
        screen->selectBirthDate();
        QCOMPARE(f.actions->dateRequests.size(), 1);
        QCOMPARE(f.actions->dateRequests[0].first, QDate(1940, 1, 1));
        QCOMPARE(f.actions->dateRequests[0].last, QDate::currentDate());
        QCOMPARE(f.actions->dateRequests[0].initial, QDate(2000, 1, 1));
        // A cancelled picker leaves the date unset; the first day offered, 1 January 2000, must
        // not be taken over as an answer.
        QVERIFY(!screen->form().dob);
        screen->selectBirthDate();
        QCOMPARE(screen->form().dob, QDate(2009, 3, 14));
        // The day to count from is passed in, so the texts do not change with the date of the run.
        // In June 2025 the player born on 14 March 2009 is 16; on 14 March 2026, the birthday
        // itself, the new age of 17 already counts and the group changes from Sub Youth to Youth.
        QCOMPARE(birthDateRowText(QDate(2009, 3, 14), QDate(2025, 6, 1)),
            QStringLiteral("14/3/2009  (Age: 16, Sub Youth)"));
        QCOMPARE(birthDateRowText(QDate(2009, 3, 14), QDate(2026, 3, 14)),
            QStringLiteral("14/3/2009  (Age: 17, Youth)"));
    }

    void editWithEmptyPinKeepsIt()
    {
        ClubScreensFixture f;
        const Player stored
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Arun"), EventType::airPistol10m));
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(stored, result);
        // The field opens empty even though a PIN is stored, and on an edit an empty field means
        // that the stored one stays.
        QVERIFY(in<QLineEdit>(screen, QStringLiteral("addPlayerPin"))->text().isEmpty());
        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("Arun K"));
        clickSave(screen);
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }));
        // No PIN prompt is open: changing only the name does not ask for the current PIN.
        QVERIFY(f.overlay() == nullptr);
        const Json row = f.row(stored.id);
        QCOMPARE(QString::fromStdString(row["name"].get<std::string>()), QStringLiteral("Arun K"));
        // 1234 is the PIN that screenShooter gives by default, so the edit has left it as it was.
        QVERIFY(
            playerPinMatches(QString::fromStdString(row["pin"].get<std::string>()), QStringLiteral("1234")));
    }

    void newPinOnEditAsksForTheCurrentOne()
    {
        ClubScreensFixture f;
        const Player stored
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Bela"), EventType::airRifle10m));
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(stored, result);
        // Checking the current PIN and storing the new one each take a digest of the PIN hash, slow on
        // purpose: a quarter of a second unloaded, up to six seconds on a starved machine. The waits for them
        // only guard against a save that never ends: they allow five digests at that pace.
        constexpr int kDigestsGuardMs = 30000;
        typeInto(screen, QStringLiteral("addPlayerPin"), QStringLiteral("9999"));
        clickSave(screen);
        // The save runs from the tap on: SAVE gives way to the ring.
        QVERIFY(screen->isSaving());
        QVERIFY(!in<QToolButton>(screen, QStringLiteral("addPlayerSave"))->isEnabled());
        QVERIFY(in<QWidget>(screen, QStringLiteral("addPlayerSaving"))->isVisibleTo(screen));
        // The ring turns while the save runs (a busy bar squeezed into a square drew a block).
        QVERIFY(in<tarvex::shell::ProgressSpinner>(screen, QStringLiteral("addPlayerSaving"))->isSpinning());
        // First round, with a wrong current PIN: the save has to end with a message, keep the form
        // open and leave the stored PIN alone.
        QVERIFY(f.answerPin(QStringLiteral("1111")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("Incorrect PIN"); }, kDigestsGuardMs));
        // Waited for on its own, as the message can show before the save has fully ended.
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isSaving(); }));
        QVERIFY(!result->has_value());
        // The new PIN stays typed, so the second round below only has to press SAVE and answer the
        // prompt again.
        QCOMPARE(in<QLineEdit>(screen, QStringLiteral("addPlayerPin"))->text(), QStringLiteral("9999"));
        QVERIFY(playerPinMatches(
            QString::fromStdString(f.row(stored.id)["pin"].get<std::string>()), QStringLiteral("1234")));

        clickSave(screen);
        QVERIFY(f.answerPin(QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }, kDigestsGuardMs));
        // The stored PIN changes only now, after the right current one was given.
        QVERIFY(playerPinMatches(
            QString::fromStdString(f.row(stored.id)["pin"].get<std::string>()), QStringLiteral("9999")));
    }

    void playerWithoutPinIsNotAsked()
    {
        ClubScreensFixture f;
        Player open = tarvex::players::test::screenShooter(QStringLiteral("Open"), EventType::airRifle10m);
        // A placeholder stands for a player who never set a PIN, so there is no current PIN to ask
        // for.
        open.pin = newPlaceholderPin();
        open = f.store(open);
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(open, result);
        typeInto(screen, QStringLiteral("addPlayerPin"), QStringLiteral("4455"));
        clickSave(screen);
        // No prompt is answered here. If one came up, the save would hang on it and this wait
        // would run out.
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }));
        QVERIFY(playerPinMatches(
            QString::fromStdString(f.row(open.id)["pin"].get<std::string>()), QStringLiteral("4455")));
    }

    void clubOfferedToNewPlayersOnly_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("memberships");
        // The tick alone decides whether a membership row is written; a guest is stored as a
        // player all the same.
        QTest::newRow("ticked") << true << 1;
        QTest::newRow("guest") << false << 0;
    }

    void clubOfferedToNewPlayersOnly()
    {
        QFETCH(bool, ticked);
        QFETCH(int, memberships);
        ClubScreensFixture f;
        f.clubs->clubs
            = { PlayerClub { QStringLiteral("c1"), QStringLiteral("owner"), QStringLiteral("Range Club") } };
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        AddPlayerScreen* screen = f.openForm(std::nullopt, result);
        // The box is part of the form from the start and is only hidden, so the pointer can be
        // taken before the clubs are known. It shows once the club source has answered.
        auto* box = in<QCheckBox>(screen, QStringLiteral("addPlayerAddToClub"));
        QVERIFY(tarvex::test::waitUntil([&] { return box->isVisibleTo(screen); }));
        QCOMPARE(box->text(), QStringLiteral("Add to Range Club"));
        // Joining the club is the default, so the guest row has to take the tick away.
        QVERIFY(box->isChecked());
        box->setChecked(ticked);
        typeInto(screen, QStringLiteral("addPlayerName"), QStringLiteral("Visitor"));
        typeInto(screen, QStringLiteral("addPlayerPin"), QStringLiteral("2468"));
        clickSave(screen);
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }));
        // Counted by the id that the closed form handed back, so only rows of the new player can
        // match.
        QCOMPARE(f.db()
                     .queryValue(QStringLiteral("SELECT COUNT(*) FROM club_memberships WHERE profileId = ?"),
                         { result->value()->id })
                     .get<int>(),
            memberships);

        // The club source still holds the club, so a hidden box on this form comes from editing
        // and not from a missing club.
        const Player stored
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Member"), EventType::airRifle10m));
        AddPlayerScreen* edit = f.openForm(stored);
        // Gives a late answer from the club source the chance to show the box before the check
        // that it is hidden.
        QCoreApplication::processEvents();
        QVERIFY(!in<QCheckBox>(edit, QStringLiteral("addPlayerAddToClub"))->isVisibleTo(edit));
    }

    void profileShowsCardsAndTheTenNewestSessions()
    {
        ClubScreensFixture f;
        Player player
            = tarvex::players::test::screenShooter(QStringLiteral("Chitra"), EventType::airRifle10m);
        player.email = QStringLiteral("chitra@example.org");
        player.state = QStringLiteral("Kerala");
        player.additionalEventTypes = { EventType::rifleProne50m };
        player = f.store(player);
        // The scores are written straight into the row and the player is read again below, so that
        // the profile is opened with them.
        f.db().execute(
            QStringLiteral("UPDATE players SET bestScore = 95, averageScore = 93.26 WHERE id = '%1'")
                .arg(player.id));
        player = *QCoro::waitFor(f.players->getPlayerWithEvents(player.id));
        const QDateTime start(QDate(2025, 3, 5), QTime(9, 7));
        QString newest;
        // One session a day from 5 March, so the last of the 25, with i = 24, starts on 29 March.
        // Its id is kept as the newest, and the first row of the profile has to be that one.
        for (int i = 0; i < 25; ++i) {
            training::Session s;
            s.playerId = player.id;
            s.matchType = training::MatchMode::match60;
            s.status = training::kSessionComplete;
            s.startTime = start.addDays(i);
            s.totalScore = 610.9;
            s.totalDecimalScore = 610.9;
            f.saveSession(s);
            newest = s.id;
        }
        PlayerProfileScreen* screen = f.openProfile(player);
        // The profile's ANALYSIS opens the player's own analysis, not the solo home's.
        QStringList analysed;
        // Put in after the profile has opened, which works because the screen reads the pages by
        // address. The builder only notes the player and makes no page.
        f.pages.home.playerAnalysis = [&analysed](const Player& shown) -> QWidget* {
            analysed << shown.id;
            return nullptr;
        };
        QTest::mouseClick(in<QPushButton>(screen, QStringLiteral("profileAnalysis")), Qt::LeftButton);
        // Taken out again because the builder refers to the local list, which ends before the
        // fixture does.
        f.pages.home.playerAnalysis = {};
        QCOMPARE(analysed, QStringList { player.id });
        // Takes off the page that the ANALYSIS click put on top, so the profile is the top screen
        // again.
        f.nav->pop();
        // Scores show one decimal place: 95 reads 95.0, and 93.26 is rounded to 93.3.
        QCOMPARE(textOf(screen, QStringLiteral("profileBest")), QStringLiteral("95.0"));
        QCOMPARE(textOf(screen, QStringLiteral("profileAverage")), QStringLiteral("93.3"));
        QCOMPARE(textOf(screen, QStringLiteral("profileAdditional")), QStringLiteral("R 50m Prone"));
        QVERIFY(in<QWidget>(screen, QStringLiteral("profileContactCard")));
        QCOMPARE(textOf(screen, QStringLiteral("profileContactEmail")), QStringLiteral("chitra@example.org"));
        QCOMPARE(textOf(screen, QStringLiteral("profileContactState")), QStringLiteral("Kerala"));
        // A contact line without a value is not built at all; this player has an email and a state
        // but no mobile number.
        QVERIFY(!in<QLabel>(screen, QStringLiteral("profileContactMobile")));
        QList<QPushButton*> rows;
        for (QPushButton* b : screen->findChildren<QPushButton*>()) {
            // Each row is named by the prefix and its session id, so rows are counted by prefix.
            // Children come in the order they were added, which makes the first one the top row.
            if (b->objectName().startsWith(QStringLiteral("profileSession_"))) {
                rows << b;
            }
        }
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.first()->objectName(), QStringLiteral("profileSession_") + newest);
        QCOMPARE(textOf(rows.first(), QStringLiteral("profileSessionDate")), QStringLiteral("Mar 29, 2025"));
        // The whole score is the decimal one cut off, not rounded: 610.9 shows as 610 and not 611.
        QCOMPARE(textOf(rows.first(), QStringLiteral("profileSessionScore")), QStringLiteral("610 (610.9)"));

        // Only state and country: no contact card.
        Player quiet = tarvex::players::test::screenShooter(QStringLiteral("Quiet"), EventType::airPistol10m);
        quiet.state = QStringLiteral("Goa");
        quiet.country = QStringLiteral("India");
        PlayerProfileScreen* other = f.openProfile(f.store(quiet));
        QVERIFY(!in<QWidget>(other, QStringLiteral("profileContactCard")));
        QCOMPARE(textOf(other, QStringLiteral("profileNoSessions")), QStringLiteral("No sessions recorded"));
    }

    void profileExportsUnderTheTransferName()
    {
        ClubScreensFixture f;
        Player player
            = tarvex::players::test::screenShooter(QStringLiteral("Team B-2"), EventType::airPistol10m);
        // A fixed id in place of a generated one, because the proposed file name contains it.
        player.id = QStringLiteral("42");
        player = f.store(player);
        const QString target = f.home.filePath(QStringLiteral("chosen.txplayer"));
        // The answer differs from the proposed name on purpose, so the test can tell the name that
        // was offered from the path that was written.
        f.actions->saveFileAnswers = { target };
        PlayerProfileScreen* screen = f.openProfile(player);
        in<QToolButton>(screen, QStringLiteral("profileExport"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return QFile::exists(target); }));
        QCOMPARE(f.actions->pickerRequests.last().title, QStringLiteral("Save Player Export"));
        // The name is put in lower case, its blank and hyphen become underscores, and the id
        // follows: Team B-2 with id 42 gives team_b_2_42.
        QCOMPARE(f.actions->pickerRequests.last().place, QStringLiteral("team_b_2_42.txplayer"));
        // The file can exist before the message shows, so the message has a wait of its own.
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.snackText() == QStringLiteral("Saved to ") + target; }));
        QVERIFY(f.overlay() == nullptr);
    }

    void profileDeletesOnlyAfterPinAndDelete()
    {
        ClubScreensFixture f;
        const Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Dev"), EventType::airPistol10m));
        auto result = std::make_shared<std::optional<std::optional<Player>>>();
        PlayerProfileScreen* screen = f.openProfile(player, result);
        auto* remove = in<QToolButton>(screen, QStringLiteral("profileDelete"));
        // Three rounds on the same button: a wrong PIN, the right PIN followed by cancel, and the
        // right PIN followed by confirm. Only the last may remove the row.
        remove->click();
        QVERIFY(f.answerPin(QStringLiteral("0000")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.snackText() == QStringLiteral("Incorrect PIN"); }));
        // The question whether to delete must not come up after a wrong PIN.
        QVERIFY(f.inOverlay(QStringLiteral("deletePlayerConfirm")) == nullptr);

        remove->click();
        QVERIFY(f.answerPin(QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("deletePlayerCancel")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("deletePlayerCancel")));
        // Lets work queued by the cancel run first, so a deletion started by mistake would have
        // its chance to show in the row.
        QCoreApplication::processEvents();
        QVERIFY(!f.row(player.id).is_null());

        remove->click();
        QVERIFY(f.answerPin(QStringLiteral("1234")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("deletePlayerConfirm")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("deletePlayerConfirm")));
        QVERIFY(tarvex::test::waitUntil([&] { return result->has_value(); }));
        // The profile closes with the deleted player and not with nothing, so its opener can tell
        // which player is gone, although the row no longer exists.
        QVERIFY(result->value().has_value());
        QVERIFY(f.row(player.id).is_null());
    }

    void theProfilesActionsDrawTheKitsSigns_data()
    {
        QTest::addColumn<QString>("button");
        // The sign travels as a plain int, a type that test columns take as it is, and is turned
        // back into a KitIcon where it is drawn.
        QTest::addColumn<int>("sign");
        QTest::addColumn<bool>("red");
        QTest::newRow("export") << QStringLiteral("profileExport") << int(shell::KitIcon::download) << false;
        QTest::newRow("edit") << QStringLiteral("profileEdit") << int(shell::KitIcon::pencil) << false;
        QTest::newRow("delete") << QStringLiteral("profileDelete") << int(shell::KitIcon::bin) << true;
    }

    // The bar's actions show the kit's painted signs, not the fonts' picture characters, and keep
    // their names as tooltips; the analysis button keeps its word beside a painted chart.
    void theProfilesActionsDrawTheKitsSigns()
    {
        QFETCH(QString, button);
        QFETCH(int, sign);
        QFETCH(bool, red);
        ClubScreensFixture f;
        const Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Ira"), EventType::airPistol10m));
        PlayerProfileScreen* screen = f.openProfile(player);
        auto* action = in<QToolButton>(screen, button);
        // A button without text needs another way to tell its name, so the tooltip has to be
        // there.
        QVERIFY(action->text().isEmpty());
        QVERIFY(!action->toolTip().isEmpty());
        // Delete is drawn in a fixed red; the other signs take the screen's own text colour, so
        // they follow the theme in use.
        const QColor ink = red ? QColor(0xD3, 0x2F, 0x2F) : screen->palette().color(QPalette::WindowText);
        const int size = PlayerScreenBar::kSignSize;
        // Icons have no useful comparison of their own, so both are drawn at the bar's size and
        // compared pixel by pixel.
        QCOMPARE(action->icon().pixmap(size, size).toImage(),
            shell::kitIcon(shell::KitIcon(sign), ink, size).pixmap(size, size).toImage());
        auto* analysis = in<QPushButton>(screen, QStringLiteral("profileAnalysis"));
        QCOMPARE(analysis->text(), QStringLiteral("ANALYSIS"));
        QVERIFY(!analysis->icon().isNull());
        auto* bar = in<QWidget>(screen, QStringLiteral("playerScreenBar"));
        QCOMPARE(tarvex::test::shownPictureCharacters(*bar), QStringList());
        QVERIFY(!tarvex::test::holdsPictureCharacter(analysis->text()));
    }

    void profileEditShowsTheNewName()
    {
        ClubScreensFixture f;
        const Player player
            = f.store(tarvex::players::test::screenShooter(QStringLiteral("Esha"), EventType::airPistol10m));
        PlayerProfileScreen* screen = f.openProfile(player);
        in<QToolButton>(screen, QStringLiteral("profileEdit"))->click();
        // Editing opens without a PIN prompt; the form is the top screen as soon as the click
        // returns.
        QVERIFY(f.overlay() == nullptr);
        auto* form = qobject_cast<AddPlayerScreen*>(f.nav->top());
        QVERIFY(form);
        typeInto(form, QStringLiteral("addPlayerName"), QStringLiteral("Esha Nair"));
        clickSave(form);
        // Both have to hold: the form is gone from the top, and the profile below has taken over
        // the saved player. The title and the name card are compared only after that.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.nav->top() == screen && screen->player().name == QStringLiteral("Esha Nair"); }));
        QCOMPARE(textOf(screen, QStringLiteral("screenTitle")), QStringLiteral("Esha Nair"));
        QCOMPARE(textOf(screen, QStringLiteral("profileName")), QStringLiteral("Esha Nair"));
    }

    void theFieldsReadUnderTheDarkProgram_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // A field's hint is drawn at half its ink (the style sheet's rule); 3:1 reads as a hint.
        QTest::addColumn<double>("least");
        // Rows with a typed text judge that text; the others judge the field as it opens, so the
        // country row reads the India filled in by the form. The date row is held to 4.5 even
        // without a date, since its text is a label and not a field's hint.
        QTest::newRow("name typed") << false << "addPlayerName"
                                    << "Ana Lima" << 4.5;
        QTest::newRow("name hint") << false << "addPlayerName" << QString() << 3.0;
        QTest::newRow("PIN typed") << false << "addPlayerPin"
                                   << "2468" << 4.5;
        QTest::newRow("PIN hint") << false << "addPlayerPin" << QString() << 3.0;
        QTest::newRow("country as opened") << false << "addPlayerCountry" << QString() << 4.5;
        QTest::newRow("date row hint") << false << "addPlayerDobText" << QString() << 4.5;
        QTest::newRow("date row with a date") << true << "addPlayerDobText" << QString() << 4.5;
        QTest::newRow("name as opened") << true << "addPlayerName" << QString() << 4.5;
    }

    // The form's fields are light boxes on the dark page: what is typed, the hints and the date row
    // read on them under the program's dark theme; they drew the program's light text on the box.
    void theFieldsReadUnderTheDarkProgram()
    {
        QFETCH(bool, editing);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, least);
        // The look belongs to the whole program, so it is noted here and put back later; without
        // that, the tests that run afterwards would see the dark theme.
        const QString programSheet = qApp->styleSheet();
        const QPalette programPalette = qApp->palette();
        const QString programStyle = qApp->style()->name();
        shell::applyDarkTheme(*qApp);
        // A failed check returns from the slot at once, and the guard restores the look on that
        // path as well. It is made before the fixture and so runs after the fixture's widgets are
        // gone.
        const auto restore = qScopeGuard([&] {
            qApp->setStyleSheet(programSheet);
            QApplication::setStyle(programStyle);
            // Comes last because setting a style can replace the program's palette.
            qApp->setPalette(programPalette);
        });
        ClubScreensFixture f;
        Player stored
            = tarvex::players::test::screenShooter(QStringLiteral("Ana Lima"), EventType::airPistol10m);
        // Reaches the form only in the editing rows, where the date row then shows a date and not
        // its hint.
        stored.dob = QDate(2009, 3, 14);
        if (editing) {
            stored = f.store(stored);
        }
        AddPlayerScreen* screen = f.openForm(editing ? std::optional<Player>(stored) : std::nullopt);
        // Looked up as a plain widget because the name may belong to a line edit or, for the date
        // row, to a label.
        QWidget* shown = screen->findChild<QWidget*>(field);
        QVERIFY(shown);
        if (!typed.isEmpty()) {
            auto* line = qobject_cast<QLineEdit*>(shown);
            QVERIFY(line);
            // Real key presses are used here, so the field has the focus first, as it would under
            // a user's hands.
            line->setFocus();
            QTest::keyClicks(line, typed);
            // Judged without the blinking text cursor, which is drawn in the box's own dark ink.
            line->clearFocus();
        }
        // Gives style changes and repaints time to finish before the box is drawn and measured.
        tarvex::test::spinFor(50);
        // Inside the box's rounded corners, where the page shows through.
        QWidget* box = qobject_cast<QLineEdit*>(shown) ? shown : shown->parentWidget();
        // A line edit is its own box, while the date label sits in its parent's. Of a box 300 by
        // 48 this leaves the 276 by 40 in the middle, which keeps the page behind the corners out
        // of the measurement.
        const QRect inside = box->rect().adjusted(12, 4, -12, -4);
        const double contrast = tarvex::test::drawnContrastWithin(*box, inside);
        // The failure message gives the field and the measured ratio to two places, so a miss
        // shows how far off it was.
        QVERIFY2(contrast >= least,
            qPrintable(QStringLiteral("%1 reads at %2:1").arg(field).arg(contrast, 0, 'f', 2)));
    }
};

// The test class carries Q_OBJECT and is defined in a source file, so its generated moc code has
// to be included below the class.
TARVEX_TEST_MAIN(TstClubPlayerScreens)
#include "tst_club_player_screens.moc"
