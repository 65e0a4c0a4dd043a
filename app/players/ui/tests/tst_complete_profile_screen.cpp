/*
 * Drives the completion form through its named child widgets, then compares the player it hands
 * back with the row in the database. Each test stores a player through its own fixture, opens the
 * form with openCompletion and keeps the task that carries the outcome. Skipping or saving ends
 * that task with a player, while going back or popping the page ends it with an empty optional.
 * The clicks come before QCoro::waitFor, which runs the event loop until the task is done and
 * would otherwise never return.
 */
#include "player_screen_fixture.h"
#include "players/ui/complete_profile_screen.h"
#include "players/ui/date_of_birth_field.h"
#include "shell/service_lookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::PlayerScreenFixture;
using training::EventType;

namespace
{

// Sets a mobile number and a coach but no email, club, state, country or date of birth, so tests
// can both clear a stored value and fill in a missing one. No id is set here either.
Player incompleteShooter()
{
    Player player;
    player.name = QStringLiteral("Ravi");
    player.pin = QStringLiteral("1234");
    player.eventType = EventType::airPistol10m;
    player.mobile = QStringLiteral("+91 99999 11111");
    player.coachName = QStringLiteral("Coach K");
    return player;
}

// The screen is a plain pointer that this struct never deletes. It is used only while the page is
// still on the navigator, since the tests read widgets through it.
struct OpenedCompletion {
    CompleteProfileScreen* screen;
    QCoro::Task<std::optional<Player>> result;
};

// The player must already have been stored, because the tests look for the outcome in that
// player's row. The screen shares f.actions with the fixture, which lets a test queue answers for
// it.
OpenedCompletion openCompletion(PlayerScreenFixture& f, const Player& player)
{
    shell::ServiceLocator& locator = tarvex::test::registry();
    auto* screen = new CompleteProfileScreen(
        player, shell::registeredOrNull<storage::DatabaseHelper>(locator), f.actions);
    return { screen, pushForPlayer(*f.nav, screen) };
}

} // namespace

class TstCompleteProfileScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void skipWritesOnlyTheProfileVersion()
    {
        PlayerScreenFixture f;
        // The player that store returns is the one to use from here on: its id finds the row.
        const Player player = f.store(incompleteShooter());
        const Json before = f.row(player.id);
        // Lets the clock move on, so that a lastActive written by the skip differs from the stored
        // one and shows up among the changed columns.
        QTest::qWait(5);
        auto [screen, result] = openCompletion(f, player);
        // Skipping must drop what was typed. If the form were saved, the email column would appear
        // in the comparison below.
        screen->findChild<QLineEdit*>(QStringLiteral("completeEmail"))
            ->setText(QStringLiteral("typed@not.saved"));
        screen->findChild<QPushButton*>(QStringLiteral("skipProfileButton"))->click();
        const std::optional<Player> back = QCoro::waitFor(std::move(result));
        QVERIFY(back);
        QCOMPARE(back->profileVersion, 1);
        const Json after = f.row(player.id);
        // The comparison covers the whole row and the list must match exactly, so any further
        // column written by a skip fails here.
        QCOMPARE(tarvex::players::test::changedColumns(before, after),
            QStringList({ QStringLiteral("lastActive"), QStringLiteral("profileVersion") }));
        QVERIFY(after["profileVersion"] == Json(1));
        QCOMPARE(f.nav->depth(), 1);
    }

    // The first value is the line edit's object name and the second its caption. The caption's own
    // object name is the first value with "Label" added, as in "completeMobileLabel".
    void theFieldsKeepTheirNamesWhenFilled_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("mobile") << "completeMobile"
                                << "Mobile Number";
        QTest::newRow("email") << "completeEmail"
                               << "Email";
        QTest::newRow("club") << "completeClub"
                              << "Club Name";
        QTest::newRow("coach") << "completeCoach"
                               << "Coach Name (optional)";
        QTest::newRow("state") << "completeState"
                               << "State";
        QTest::newRow("country") << "completeCountry"
                                 << "Country";
    }

    // Every field shows its name above it while it holds the player's stored value: the names were
    // only hints, so the form opened with unnamed texts.
    void theFieldsKeepTheirNamesWhenFilled()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        PlayerScreenFixture f;
        Player player = incompleteShooter();
        // The mobile number and coach come from incompleteShooter; these four values fill the
        // remaining lines, so none of the six is empty.
        player.email = QStringLiteral("ravi@example.com");
        player.club = QStringLiteral("Pune Rifles");
        player.state = QStringLiteral("Maharashtra");
        player.country = QStringLiteral("India");
        player = f.store(player);
        OpenedCompletion opened = openCompletion(f, player);
        CompleteProfileScreen* screen = opened.screen;
        // Children of a hidden page are not visible, and their positions are not settled until the
        // layout has run, so the geometry checks have to wait for this.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->isVisible(); }));
        auto* line = screen->findChild<QLineEdit*>(field);
        QVERIFY(line && !line->text().isEmpty());
        auto* caption = screen->findChild<QLabel*>(field + QStringLiteral("Label"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), name);
        // Both rectangles are mapped to the screen's coordinates, because positions relative to
        // different parents could not be compared.
        const QRect above(caption->mapTo(screen, QPoint(0, 0)), caption->size());
        const QRect box(line->mapTo(screen, QPoint(0, 0)), line->size());
        // QRect::bottom() is top + height - 1. A caption at 100 that is 16 high has its bottom at
        // 115, so the box may start anywhere from 116 to 123.
        QVERIFY(above.bottom() < box.top() && box.top() - above.bottom() <= 8);
        QCOMPARE(above.left(), box.left());
        f.nav->pop();
    }

    void primaryEventIsNotOfferedAndEventsAreAddedOnce()
    {
        PlayerScreenFixture f;
        Player player = incompleteShooter();
        player.additionalEventTypes = { EventType::sportsPistol25m };
        player = f.store(player);
        auto [screen, result] = openCompletion(f, player);
        QVERIFY(!screen->findChild<QCheckBox*>(QStringLiteral("otherEvent_airPistol10m")));
        // Counts every check box on the screen, so adding one for another purpose changes this
        // number too.
        QCOMPARE(screen->findChildren<QCheckBox*>().size(), 8);
        screen->findChild<QCheckBox*>(QStringLiteral("otherEvent_freePistol50m"))->setChecked(true);
        // The player already has this event, so choosing it again must not list it twice.
        screen->findChild<QCheckBox*>(QStringLiteral("otherEvent_sportsPistol25m"))->setChecked(true);
        QCOMPARE(screen->chosenEvents(),
            QList<EventType>({ EventType::freePistol50m, EventType::sportsPistol25m }));
        screen->findChild<QLineEdit*>(QStringLiteral("completeClub"))
            ->setText(QStringLiteral("  Pune Rifles  "));
        // The two emptied fields come back differently: the returned player has no mobile number
        // but still has its coach, while both columns are null in the row.
        screen->findChild<QLineEdit*>(QStringLiteral("completeMobile"))->clear();
        screen->findChild<QLineEdit*>(QStringLiteral("completeCoach"))->clear();
        // The answer has to be queued before the click that asks for the date.
        f.actions->dateAnswers << QDate(1999, 4, 30);
        QTest::mouseClick(screen->findChild<DateOfBirthField*>(), Qt::LeftButton);
        screen->findChild<QPushButton*>(QStringLiteral("completeProfileButton"))->click();
        const std::optional<Player> back = QCoro::waitFor(std::move(result));
        QVERIFY(back);
        QCOMPARE(back->club, std::optional<QString>(QStringLiteral("Pune Rifles")));
        QCOMPARE(back->mobile, std::optional<QString>());
        QCOMPARE(back->coachName, std::optional<QString>(QStringLiteral("Coach K")));
        QCOMPARE(back->dob, std::optional<QDate>(QDate(1999, 4, 30)));
        const Json row = f.row(player.id);
        QVERIFY(row["club"] == Json("Pune Rifles"));
        QVERIFY(row["mobile"].is_null());
        QVERIFY(row["coachName"].is_null());
        QVERIFY(row["profileVersion"] == Json(1));
        // Computed with the same helper instead of a fixed number, since the age grows with the
        // calendar.
        QVERIFY(row["age"] == Json(ageInYears(QDate(1999, 4, 30))));
        // The primary event is stored in this table beside the additional ones. Sorting by
        // eventType gives the alphabetical order expected below.
        const auto events = f.db().query(QStringLiteral("player_events"), QStringLiteral("playerId = ?"),
            { player.id }, QStringLiteral("eventType"));
        QStringList names;
        for (const Json& e : events) {
            names << QString::fromStdString(e["eventType"].get<std::string>());
        }
        QCOMPARE(names,
            QStringList({ QStringLiteral("airPistol10m"), QStringLiteral("freePistol50m"),
                QStringLiteral("sportsPistol25m") }));
    }

    void invalidFieldsShowTheirMessagesAndSaveNothing()
    {
        PlayerScreenFixture f;
        const Player player = f.store(incompleteShooter());
        const Json before = f.row(player.id);
        auto [screen, result] = openCompletion(f, player);
        // The leading space alone makes this address invalid, whereas spaces around a club name
        // are trimmed away on saving.
        screen->findChild<QLineEdit*>(QStringLiteral("completeEmail"))->setText(QStringLiteral(" a@b.com"));
        screen->findChild<QLineEdit*>(QStringLiteral("completeMobile"))->setText(QStringLiteral("12345"));
        screen->findChild<QPushButton*>(QStringLiteral("completeProfileButton"))->click();
        // The task cannot be awaited here, as a rejected form stays open. The short spin gives a
        // wrongly started save time to reach the row before it is compared.
        tarvex::test::spinFor(30);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("completeEmailError"))->text(),
            QStringLiteral("Enter a valid email address"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("completeMobileError"))->text(),
            QStringLiteral("Enter a valid mobile number"));
        QVERIFY(f.row(player.id) == before);
        QCOMPARE(f.nav->top(), screen);
        screen->findChild<QAbstractButton*>(QStringLiteral("screenBack"))->click();
        QCOMPARE(QCoro::waitFor(std::move(result)), std::optional<Player>());
    }

    void failedSaveKeepsTheForm()
    {
        PlayerScreenFixture f;
        const Player player = f.store(incompleteShooter());
        auto [screen, result] = openCompletion(f, player);
        // The form is already open with its player, so only the writes that follow fail.
        f.db().execute(QStringLiteral("DROP TABLE players"));
        screen->findChild<QPushButton*>(QStringLiteral("skipProfileButton"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.snackText().isEmpty(); }));
        QCOMPARE(f.snackText(), QStringLiteral("Couldn't skip - please retry"));
        // The form must leave its saving state after a failure, so that the next button can be
        // tried.
        QVERIFY(!screen->isSaving());
        screen->findChild<QPushButton*>(QStringLiteral("completeProfileButton"))->click();
        // The skip message may still be showing, so waiting for any text would end too early. What
        // follows the prefix is left unchecked.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText().startsWith(QStringLiteral("Error saving profile: ")); }));
        QCOMPARE(f.nav->top(), screen);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("completeProfileButton"))->isEnabled());
        f.nav->pop();
        QCOMPARE(QCoro::waitFor(std::move(result)), std::optional<Player>());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
TARVEX_TEST_MAIN(TstCompleteProfileScreen)
#include "tst_complete_profile_screen.moc"
