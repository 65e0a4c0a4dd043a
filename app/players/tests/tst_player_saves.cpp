/*
 * Exercises the ways a player record gets written: the add/edit form, validated updates, profile
 * updates, event inserts, managed profiles, club assignment, deletion and the date and photo
 * pickers. Tests that need a player seed one through the same repository the code under test uses,
 * run the operation to its end with finished(), and then mostly read the table directly with SQL,
 * so that a wrong write cannot hide behind the repository's own reading. Qt Test calls init() and
 * cleanup() around each test function and each data row, so no row sees the players of another and
 * ids such as "upd-1" can be reused.
 */
#include "players/add_player_save.h"
#include "players/player_data_actions.h"
#include "players/player_form_rules.h"
#include "players/player_operations.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/player_saves.h"
#include "players/tests/json_compare.h"
#include "players/tests/players_test_home.h"
#include "players/tests/task_finish.h"
#include "shell/controller_pin.h"
#include "shell/tests/recording_system_actions.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::players::test::finished;
using tarvex::players::test::PlayersTestHome;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::training::EventType;

namespace
{

// Stands in for the club lookup with whatever list the test has put in it. It does no sorting, so
// a test that cares about creation order has to fill the list oldest first.
class SavesClubSource : public PlayerClubSource
{
public:
    QList<PlayerClub> clubs;
    QCoro::Task<QList<PlayerClub>> clubsByCreation() override { co_return clubs; }
};

} // namespace

// Qt Test runs the private slots as tests, so the two helpers stay outside the slots section,
// where they can take arguments and return values.
class tst_PlayerSaves : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlayersTestHome> m_h;

    // Reads the raw stored row. An id without a row gives a null Json, which the delete test
    // relies on.
    Json row(const QString& id) { return m_h->playerRow(id); }
    // Creates a player with PIN 1234 and air rifle as its event, then returns the record as read
    // back rather than the one passed in, so callers hold what an edit screen would have loaded.
    // The id must not be in use yet in this test's database.
    Player stored(const QString& id, const QString& name = QStringLiteral("Saved Player"))
    {
        Player player { .id = id, .name = name, .pin = QStringLiteral("1234") };
        player.eventType = EventType::airRifle10m;
        // QVERIFY leaves the enclosing function with a plain return on failure, which does not fit
        // a function returning Player. The void lambda gives it something to return from; a
        // failure is recorded there and the helper itself carries on.
        [&] { QVERIFY(finished(m_h->players->createPlayer(player)).has_value()); }();
        return *finished(m_h->players->getPlayerWithEvents(id));
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<PlayersTestHome>();
        // A failure here makes Qt Test skip the test function, so tests can use the database
        // without checking it again.
        QVERIFY(m_h->db);
    }
    void cleanup() { m_h.reset(); }

    // Each bad row breaks one rule only, so the expected list has one message and the comparison
    // also catches an extra one.
    void formChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QStringList>("errors");
        // The PIN is text, not a number: 0123 has to count as four digits, and the leading zero
        // has to survive.
        QTest::newRow("fine") << "Ann"
                              << "0123"
                              << ""
                              << "" << QStringList {};
        QTest::newRow("blank name") << "   "
                                    << "1234"
                                    << ""
                                    << "" << QStringList { "Name is required" };
        QTest::newRow("no pin") << "Ann"
                                << ""
                                << ""
                                << "" << QStringList { "PIN is required for every player" };
        // Four characters but only three digits, so a check of the length alone would let it
        // through. The field is not empty either, which is why the digits message is expected and
        // not the required one.
        QTest::newRow("blank and three digits") << "Ann"
                                                << " 123"
                                                << ""
                                                << "" << QStringList { "PIN must be exactly 4 digits" };
        // There is an @ with text on both sides, but the domain has no dot.
        QTest::newRow("bad email") << "Ann"
                                   << "1234"
                                   << "a@b"
                                   << "" << QStringList { "Enter a valid email address" };
        // Spaces and a leading plus are accepted in a mobile number. The rows with empty strings
        // show that both contact fields may be left out.
        QTest::newRow("good email and spaced mobile") << "Ann"
                                                      << "1234"
                                                      << "ann.b-c@club.org"
                                                      << "+91 98765 4321" << QStringList {};
        // Seven characters with the spaces but only five digits, so the spaces must not count
        // towards the length.
        QTest::newRow("short mobile") << "Ann"
                                      << "1234"
                                      << ""
                                      << "12 34 5" << QStringList { "Enter a valid mobile number" };
    }
    void formChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(QString, email);
        QFETCH(QString, mobile);
        QFETCH(QStringList, errors);
        AddPlayerForm form { .name = name, .pin = pin, .mobile = mobile, .email = email };
        // The second argument is left at its default, which applies the rules for a new player,
        // where the PIN is required.
        QCOMPARE(addPlayerFormErrors(form), errors);
    }

    void formRecordForNewAndEditedPlayers()
    {
        AddPlayerForm form { .name = QStringLiteral("  Ann  "),
            .dob = QDate(2010, 12, 31),
            .pin = QStringLiteral("0123"),
            .primaryEvent = EventType::rifleProne50m,
            .mobile = QStringLiteral("  "),
            .club = QStringLiteral(" Club ") };
        // The day is passed in to keep the age fixed. 2024 minus 2010 is 14, but the birthday on
        // 31 December is still one day away on the 30th, so the age is 13.
        const Player fresh = playerFromForm(form, std::nullopt, QDate(2024, 12, 30));
        QCOMPARE(fresh.name, QStringLiteral("Ann"));
        QCOMPARE(fresh.age, 13);
        QVERIFY(!fresh.isAirPistol);
        QCOMPARE(fresh.profileVersion, 1);
        // A field holding only spaces becomes no value at all, not an empty string, while the name
        // and club lose just their outer spaces.
        QVERIFY(!fresh.mobile);
        QCOMPARE(fresh.club, QStringLiteral("Club"));
        // Without a date of birth the age falls back to 25.
        QCOMPARE(
            playerFromForm(AddPlayerForm { .primaryEvent = EventType::freePistol50m }, std::nullopt).age, 25);
        // The flag is also set for the 50 m free pistol, so it cannot be read as meaning the air
        // pistol event alone.
        QVERIFY(playerFromForm(AddPlayerForm { .primaryEvent = EventType::freePistol50m }, std::nullopt)
                    .isAirPistol);

        Player edited = stored(QStringLiteral("edit-1"));
        // These are values the form has no say over. Each is set to something recognisable, so a
        // conversion that built a new record instead of starting from the edited one would lose
        // them.
        edited.avatarId = QStringLiteral("avatar_3");
        edited.undo_system_enabled = true;
        edited.profileVersion = 4;
        edited.lastActive = QDateTime(QDate(2023, 5, 5), QTime(8, 0));
        const Player again = playerFromForm(form, edited);
        QCOMPARE(again.id, edited.id);
        QCOMPARE(again.avatarId, edited.avatarId);
        QCOMPARE(again.lastActive, edited.lastActive);
        QVERIFY(again.undo_system_enabled);
        // An edit carries the version over as it was, 4 here, where a new record starts at 1.
        QCOMPARE(again.profileVersion, 4);
        QCOMPARE(again.pin, QStringLiteral("0123"));

        // An edit whose PIN field stayed empty keeps the stored PIN; a new player needs one.
        AddPlayerForm keep = form;
        keep.pin.clear();
        QCOMPARE(playerFromForm(keep, edited).pin, edited.pin);
        // The second argument marks an edit and lifts only the demand for a PIN. Calling it
        // without the argument on the same form, as below, must bring the demand back.
        QVERIFY(addPlayerFormErrors(keep, true).isEmpty());
        QCOMPARE(
            addPlayerFormErrors(keep), QStringList { QStringLiteral("PIN is required for every player") });
    }

    void saveFormCreatesAndJoinsTheClub()
    {
        SavesClubSource clubs;
        // No source at all and a source with no clubs both have to end in "no club" and not in a
        // failure.
        QVERIFY(!finished(loadDefaultClub(nullptr)));
        QVERIFY(!finished(loadDefaultClub(&clubs)));
        clubs.clubs = { PlayerClub {
                            QStringLiteral("c1"), QStringLiteral("owner"), QStringLiteral("Range Club") },
            PlayerClub { QStringLiteral("c2"), QStringLiteral("owner"), QStringLiteral("Later Club") } };
        const std::optional<PlayerClub> club = finished(loadDefaultClub(&clubs));
        // With two clubs on offer the first in the list wins, which is the oldest one because the
        // source lists clubs by creation.
        QCOMPARE(club->name, QStringLiteral("Range Club"));

        AddPlayerForm form {
            .name = QStringLiteral("Joiner"), .pin = QStringLiteral("4321"), .addToClub = true
        };
        // Passing no edited player makes this a creation. The club is used because the form asks
        // for it with addToClub; the form's own club text is left empty.
        const AddPlayerSaveResult result
            = finished(saveAddPlayerForm(*m_h->helper, *m_h->players, form, std::nullopt, club));
        QVERIFY(result.saved);
        // The form carries no id and the id is needed for the queries below, so the row is found
        // by its name, which is unique in this test.
        const QString id = QString::fromStdString(
            m_h->db->queryValue(QStringLiteral("SELECT id FROM players WHERE name = 'Joiner'"))
                .get<std::string>());
        // Joining leaves three traces besides the player: a membership, a share grant and an audit
        // entry. Each count must be exactly 1, so both a missing row and a doubled one fail. The
        // roles column is compared as a whole, so it must hold athlete and nothing else.
        QCOMPARE(
            m_h->db
                ->queryValue(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM club_memberships WHERE profileId = ? AND roles = 'athlete'"),
                    { id })
                .get<int>(),
            1);
        QCOMPARE(
            m_h->db
                ->queryValue(
                    QStringLiteral("SELECT COUNT(*) FROM share_grants WHERE profileId = ? AND scope = 'all'"),
                    { id })
                .get<int>(),
            1);
        QCOMPARE(m_h->db
                     ->queryValue(QStringLiteral("SELECT COUNT(*) FROM club_audit_log WHERE targetProfileId "
                                                 "= ? AND action = 'addPlayer'"),
                         { id })
                     .get<int>(),
            1);
        // The club's name is also copied into the player's own row, although the form did not
        // supply it.
        QCOMPARE(QString::fromStdString(row(id)["club"].get<std::string>()), QStringLiteral("Range Club"));

        AddPlayerForm invalid { .name = QStringLiteral("No Pin") };
        const AddPlayerSaveResult refused
            = finished(saveAddPlayerForm(*m_h->helper, *m_h->players, invalid, std::nullopt, club));
        // Bad input is reported through the result with the same messages as the form checks, not
        // by throwing, so the form can show them beside its fields.
        QVERIFY(!refused.saved);
        QCOMPARE(refused.fieldErrors, QStringList { QStringLiteral("PIN is required for every player") });
    }

    void saveFormOfAPlayerDeletedMeanwhileIsNotSaved()
    {
        // Another screen deleted the player while its edit form was open: nothing is written, and the
        // form says so instead of reporting the edit saved.
        const Player edited = stored(QStringLiteral("gone-1"), QStringLiteral("Gone Player"));
        // The edited copy stays in memory after its row has gone, so the save below takes the edit
        // path with an id that matches nothing.
        QVERIFY(finished(m_h->players->deletePlayer(edited.id)));
        AddPlayerForm form { .name = QStringLiteral("Renamed"), .pin = QStringLiteral("4321") };
        const AddPlayerSaveResult result
            = finished(saveAddPlayerForm(*m_h->helper, *m_h->players, form, edited, std::nullopt));
        QVERIFY(!result.saved);
        QCOMPARE(result.notice, QStringLiteral("Error saving player: the player could not be updated"));
        // The condition covers both ways of going wrong: the old id coming back, or a fresh row
        // being inserted under the new name.
        QCOMPARE(m_h->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM players WHERE id = 'gone-1' "
                                                    "OR name = 'Renamed'"))
                     .get<int>(),
            0);
    }

    // Ages 7 and 101 lie just outside the accepted range of 8 to 100. The unknown id comes with a
    // valid name and age, so that the lookup is what fails and not an earlier check.
    void validatedUpdateChecksAndKeepsUntouchedColumns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << 30 << "upd-1"
                                    << "Player name cannot be empty";
        QTest::newRow("age 7") << "Val" << 7 << "upd-1"
                               << "Age must be between 8 and 100";
        QTest::newRow("age 101") << "Val" << 101 << "upd-1"
                                 << "Age must be between 8 and 100";
        QTest::newRow("unknown id") << "Val" << 30 << "nobody"
                                    << "No player found with ID: nobody";
    }
    void validatedUpdateChecksAndKeepsUntouchedColumns()
    {
        QFETCH(QString, name);
        QFETCH(int, age);
        QFETCH(QString, id);
        QFETCH(QString, message);
        Player player = stored(QStringLiteral("upd-1"));
        const Json before = row(QStringLiteral("upd-1"));
        // Only the copy in memory changes here; the row keeps its values from the snapshot taken
        // above.
        player.id = id;
        player.name = name;
        player.age = age;
        try {
            finished(inDatabaseTransaction(*m_h->helper, player));
            // The message is compared only inside the catch block, so without this line an update
            // that wrongly succeeded would pass unnoticed.
            QFAIL("no failure");
        } catch (const tarvex::storage::DatabaseException& e) {
            QCOMPARE(e.message(), message);
        }
        Json after = row(QStringLiteral("upd-1"));
        // The row read is upd-1 in every case. For the unknown id this shows that the failed
        // update did not land on another player.
        QCOMPARE(after["name"], before["name"]);
        QCOMPARE(after["age"], before["age"]);
    }

    void validatedUpdateWritesRowAndEvents()
    {
        Player player = stored(QStringLiteral("upd-2"));
        // Changes the row behind the record's back, so the record now holds an outdated email and
        // version. If the update wrote those two columns, the values checked below would be lost.
        m_h->db->execute(QStringLiteral(
            "UPDATE players SET email = 'keep@me.org', profileVersion = 3 WHERE id = 'upd-2'"));
        player.name = QStringLiteral("Renamed");
        player.age = 40;
        player.email = QStringLiteral("other@me.org");
        // The record's events list wins over the additional events when it is loaded.
        player.events.clear();
        // With the events list emptied, the additional types decide. Air rifle, the player's main
        // event, plus air pistol make the two rows counted below.
        player.additionalEventTypes = { EventType::airPistol10m };
        finished(inDatabaseTransaction(*m_h->helper, player));
        const Json after = row(QStringLiteral("upd-2"));
        QCOMPARE(QString::fromStdString(after["name"].get<std::string>()), QStringLiteral("Renamed"));
        QCOMPARE(after["email"], Json("keep@me.org"));
        QCOMPARE(after["profileVersion"].get<int>(), 3);
        QCOMPARE(
            m_h->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'upd-2'"))
                .get<int>(),
            2);
        // The record goes through the update with the PIN field as it was read back, and the
        // original digits must still be accepted afterwards.
        QVERIFY(finished(verifyPlayerPin(*m_h->helper, QStringLiteral("upd-2"), QStringLiteral("1234"))));
    }

    void profileSaveWritesOnlyGivenColumns()
    {
        stored(QStringLiteral("prof-1"));
        // The stored age of 24 is deliberately not tied to today's date: from 2025 on, an age
        // worked out from this date of birth would be at least 25. An unchanged 24 therefore
        // proves that nobody recalculated it.
        m_h->db->execute(QStringLiteral("UPDATE players SET dob = '2000-01-01T00:00:00.000', age = 24, "
                                        "mobile = '123' WHERE id = 'prof-1'"));
        // Fields that are not set mean "leave the column alone", so only the version may change.
        finished(updatePlayerProfile(
            *m_h->helper, QStringLiteral("prof-1"), PlayerProfileValues { .profileVersion = 1 }));
        Json after = row(QStringLiteral("prof-1"));
        QCOMPARE(after["profileVersion"].get<int>(), 1);
        QCOMPARE(after["mobile"], Json("123"));
        QCOMPARE(after["age"].get<int>(), 24);

        // A field that is set but blank is different from one that is not set: it clears the
        // column to NULL. Other text is trimmed, so " C " is stored as C. No date of birth is
        // given, so the age stays at 24.
        finished(updatePlayerProfile(*m_h->helper, QStringLiteral("prof-1"),
            PlayerProfileValues { .mobile = QStringLiteral("  "),
                .email = QString(),
                .club = QStringLiteral(" C "),
                .coachName = QString(),
                .state = QString(),
                .country = QString(),
                .profileVersion = 1 }));
        after = row(QStringLiteral("prof-1"));
        QVERIFY(after["mobile"].is_null());
        QVERIFY(after["email"].is_null());
        QCOMPARE(after["club"], Json("C"));
        QCOMPARE(after["age"].get<int>(), 24);

        // The update works the age out from the real current date, so the dates are built from
        // today. Someone born on this day 30 years ago has just turned 30.
        const QDate today = QDate::currentDate();
        const QDate dob(today.year() - 30, today.month(), today.day());
        finished(
            updatePlayerProfile(*m_h->helper, QStringLiteral("prof-1"), PlayerProfileValues { .dob = dob }));
        QCOMPARE(row(QStringLiteral("prof-1"))["age"].get<int>(), 30);
        // The day is moved on before the years are taken off, so month and year ends roll over
        // correctly. On 31 December 2024 this gives 1 January 1995, a birthday still one day off,
        // hence 29.
        const QDate later = today.addDays(1);
        finished(updatePlayerProfile(*m_h->helper, QStringLiteral("prof-1"),
            PlayerProfileValues { .dob = QDate(later.year() - 30, later.month(), later.day()) }));
        QCOMPARE(row(QStringLiteral("prof-1"))["age"].get<int>(), 29);
    }

    void insertEventIgnoresAnExistingRow()
    {
        stored(QStringLiteral("ev-1"));
        const PlayerEvent rifle {
            .playerId = QStringLiteral("ev-1"), .eventType = EventType::airRifle10m, .bestScore = 99
        };
        // The player already has an air rifle row from stored(). The insert must neither fail nor
        // replace it, so the best score stays 0 and the 99 is dropped.
        finished(insertPlayerEvent(*m_h->helper, rifle));
        QCOMPARE(m_h->db
                     ->queryValue(QStringLiteral("SELECT bestScore FROM player_events WHERE playerId = "
                                                 "'ev-1' AND eventType = 'airRifle10m'"))
                     .get<double>(),
            0.0);
        // A different event for the same player does add a row, so it is the pair of player and
        // event that counts as a duplicate.
        finished(insertPlayerEvent(*m_h->helper,
            PlayerEvent { .playerId = QStringLiteral("ev-1"), .eventType = EventType::rifle3P50m }));
        QCOMPARE(
            m_h->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'ev-1'"))
                .get<int>(),
            2);
    }

    void managedProfileAndClubApplication()
    {
        // Only a name is given; age, gender and PIN have to be filled in by the creation itself.
        const QString id = finished(createManagedProfile(*m_h->players, QStringLiteral("Managed One")));
        const Json managed = row(id);
        QCOMPARE(managed["age"].get<int>(), 18);
        QCOMPARE(managed["gender"], Json("male"));
        const QString pin = QString::fromStdString(managed["pin"].get<std::string>());
        QVERIFY(playerHasPin(pin));
        // Trying all 9,000 four-digit PINs against the stored value is the search the slow form is
        // there to make too costly (minutes here); the value is checked to be that form instead.
        QVERIFY2(pin.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(tarvex::shell::kPinIterations)),
            qPrintable(pin));
        // A freshly made PIN must already count as being in the current form, or it would be
        // flagged for rehashing straight away.
        QVERIFY(!tarvex::shell::pinNeedsRehash(pin));
        // None of these can be the real PIN by chance, as none is four digits long: 999 and 10000
        // sit just outside the four-digit range. The last entry is the stored text itself, which
        // must not work as a PIN for anyone who has read the row.
        for (const QString& wrong : { QString(), QStringLiteral("999"), QStringLiteral("10000"), pin }) {
            QVERIFY(!playerPinMatches(pin, wrong));
        }

        stored(QStringLiteral("club-1"));
        // The result counts the profiles that changed, not the ids passed in. Of the three ids one
        // has no player, which leaves 2; the repeat below finds club-1 already in Blue and gives
        // 0.
        QCOMPARE(finished(applyClubToProfiles(*m_h->players, QStringLiteral("Blue"),
                     { QStringLiteral("club-1"), id, QStringLiteral("none") })),
            2);
        QCOMPARE(finished(applyClubToProfiles(
                     *m_h->players, QStringLiteral("Blue"), { QStringLiteral("club-1") })),
            0);
    }

    void deleteProfileTakesItsSessions()
    {
        tarvex::training::SessionRepository sessions(*m_h->store, *m_h->players);
        stored(QStringLiteral("del-1"));
        // The session is written with plain SQL, as all that matters here is a row that belongs to
        // the player through playerId.
        m_h->db->execute(
            QStringLiteral("INSERT INTO sessions (id, playerId, matchType, eventType, status, totalScore, "
                           "totalDecimalScore, startTime, currentPhase, lastUpdated, createdAt, updatedAt) "
                           "VALUES ('s-del', 'del-1', 'MatchMode.match60', 'airRifle10m', 'complete', 0, 0, "
                           "'2024-01-01T10:00:00', 'MatchPhase.complete', '2024-01-01T10:00:00', "
                           "'2024-01-01T10:00:00', '2024-01-01T10:00:00')"));
        QVERIFY(finished(deleteProfileWithSessions(*m_h->players, sessions, QStringLiteral("del-1"))));
        QCOMPARE(m_h->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = 's-del'"))
                     .get<int>(),
            0);
        QVERIFY(row(QStringLiteral("del-1")).is_null());

        bool linked = false;
        // An empty function is allowed and means there is nothing to link; the task must still run
        // to its end.
        finished(linkAccountToProfile({}, QStringLiteral("uid"), QStringLiteral("p")));
        // The lambda is a coroutine, and its capture lives in the closure object, not in the
        // coroutine frame, so the closure has to last until the task has ended.
        finished(linkAccountToProfile(
            [&linked](QString, QString) -> QCoro::Task<> {
                linked = true;
                co_return;
            },
            QStringLiteral("uid"), QStringLiteral("p")));
        QVERIFY(linked);
    }

    void pickersUseTheBoundsAndCopyThePhoto()
    {
        tarvex::shell::test::RecordingSystemActions actions;
        const QDate today(2024, 6, 15);
        // One scripted answer for three calls: the first gets this date and the later ones get
        // none, as if the user had cancelled.
        actions.dateAnswers = { QDate(2000, 1, 2) };
        // The starting date of 1900 is too early, so the picker opens at the oldest allowed date
        // instead, 100 years before the given day. The latest is 8 years before it, the same
        // limits as the age check on updates.
        QCOMPARE(pickDateOfBirth(actions, QDate(1900, 1, 1), std::nullopt, today), QDate(2000, 1, 2));
        QCOMPARE(actions.dateRequests.last().initial, QDate(1924, 6, 15));
        QCOMPARE(actions.dateRequests.last().last, QDate(2016, 6, 15));
        QCOMPARE(actions.dateRequests.last().helpText, QStringLiteral("Select Date of Birth"));
        // 2020 is past the latest allowed date, so the picker opens at 2016. No answer is left, so
        // no date comes back.
        QVERIFY(!pickDateOfBirth(actions, QDate(2020, 1, 1), std::nullopt, today));
        QCOMPARE(actions.dateRequests.last().initial, QDate(2016, 6, 15));
        // With no date to start from, the picker opens 20 years before the given day.
        pickDateOfBirth(actions, std::nullopt, std::nullopt, today);
        QCOMPARE(actions.dateRequests.last().initial, QDate(2004, 6, 15));

        // No image answer has been set yet, which stands for a cancelled choice: there is no path
        // to use.
        QVERIFY(!pickPlayerPhoto(actions).path);
        const QString source = m_h->home.filePath(QStringLiteral("picked.png"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really a picture");
        // Closing flushes the text to disk, so the picker finds the complete file when it copies
        // it.
        file.close();
        // The answers are used in order: first a file that exists, then one that does not. The
        // first gives a copy under a new name, the second only a notice.
        actions.imageAnswers = { source, m_h->home.filePath(QStringLiteral("missing.png")) };
        const PickedPhoto picked = pickPlayerPhoto(actions);
        QVERIFY(picked.path && picked.path->contains(QStringLiteral("/player_photo_")));
        QVERIFY(QFile::exists(*picked.path));
        QCOMPARE(pickPlayerPhoto(actions).notice, QStringLiteral("Failed to pick image"));
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so its moc code is included
// below, where the full class is already known.
TARVEX_TEST_GUILESS_MAIN(tst_PlayerSaves)
#include "tst_player_saves.moc"
