/*
 * Checks how the tour's state is kept in a player's trainingPreferences column: which calls write,
 * what they store, and what comes back when the stored text is unreadable or the write fails. A
 * call that marks something takes a player record and gives back the record to use next, which the
 * tests compare with the database through AcademyHome. Writes are judged by the counter's change
 * between two readings.
 */
#include "modes/academy/ui/tests/academy_ui_fixture.h"
#include "players/academy_tour_service.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::academy::test::AcademyHome;
using tarvex::players::AcademyTourService;
using tarvex::shell::AcademyTourState;

class tst_AcademyTourService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aModeSeenIsStoredOnceAndOtherColumnsKeepTheirEdits()
    {
        AcademyHome h;
        AcademyTourService& service = *h.tour;
        const players::Player seen = QCoro::waitFor(service.markModeSeen(h.player, QStringLiteral("spread")));
        QCOMPARE(h.storedTour(),
            QStringLiteral("{\"tourDismissed\":false,\"modeDetailsSeen\":{\"spread\":true}}"));
        QCOMPARE(seen.trainingPreferences, h.column(QStringLiteral("trainingPreferences")));
        // The profile renames the player; a later change of the tour does not undo it.
        h.db->execute(
            QStringLiteral("UPDATE players SET name = 'Renamed' WHERE id = ?"), { Json(h.player.id) });
        const qint64 before = h.writes();
        // The record passed in already lists spread, so there is nothing to store: the counter
        // stands still and an equal record comes back.
        const players::Player again = QCoro::waitFor(service.markModeSeen(seen, QStringLiteral("spread")));
        QCOMPARE(h.writes(), before);
        QCOMPARE(again, seen);
        // This record was taken before the rename and still holds the old name. The new name
        // survives only because the update leaves that column alone.
        QCoro::waitFor(service.markDismissed(seen));
        QCOMPARE(h.column(QStringLiteral("name")), QStringLiteral("Renamed"));
        QCOMPARE(
            h.storedTour(), QStringLiteral("{\"tourDismissed\":true,\"modeDetailsSeen\":{\"spread\":true}}"));
    }

    // Unlike markModeSeen, a repeated dismissal is not skipped: it costs exactly one more write.
    void dismissingADismissedTourWritesAgain()
    {
        AcademyHome h;
        AcademyTourService& service = *h.tour;
        const players::Player dismissed = QCoro::waitFor(service.markDismissed(h.player));
        const qint64 before = h.writes();
        QCoro::waitFor(service.markDismissed(dismissed));
        QCOMPARE(h.writes(), before + 1);
    }

    void badStoredPreferencesReadAsANewPlayer_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{not json";
        QTest::newRow("tour is a number") << R"({"v":2,"pro":{},"training":{"academyTour":1}})";
        // Only real JSON booleans count as set, so the text "true" and the number 1 both read as
        // false.
        QTest::newRow("flags as text and numbers")
            << R"({"v":2,"pro":{},"training":{"academyTour":{"tourDismissed":"true","modeDetailsSeen":{"spread":1,"rankMe":"true"}}}})";
    }

    void badStoredPreferencesReadAsANewPlayer()
    {
        QFETCH(QString, stored);
        AcademyHome h(stored);
        const AcademyTourState state = AcademyTourService::academyTourStateOf(h.player);
        QVERIFY(!state.tourDismissed);
        for (const QString& key : { QStringLiteral("spread"), QStringLiteral("rankMe") }) {
            QVERIFY(!state.modeDetailsSeen.value(key, false));
        }
        QVERIFY(AcademyTourService::isAcademyTourOpen(h.player));
        // Only a real change overwrites it.
        QCOMPARE(h.column(QStringLiteral("trainingPreferences")), stored);
        // Marking a mode on unreadable preferences starts from the default state: rankMe becomes
        // true and tourDismissed is written as false.
        const players::Player seen = QCoro::waitFor(h.tour->markModeSeen(h.player, QStringLiteral("rankMe")));
        QVERIFY(AcademyTourService::academyTourStateOf(seen).modeDetailsSeen.value(QStringLiteral("rankMe")));
        // SQLite's json_extract gives true and false as 1 and 0. A missing path would give null,
        // so the comparison with 0 below also proves that the flag is really stored.
        QVERIFY(
            h.db->queryValue(
                QStringLiteral("SELECT json_extract(trainingPreferences, "
                               "'$.training.academyTour.modeDetailsSeen.rankMe') FROM players WHERE id = ?"),
                { Json(h.player.id) })
            == Json(1));
        QVERIFY(h.db->queryValue(
                    QStringLiteral("SELECT json_extract(trainingPreferences, "
                                   "'$.training.academyTour.tourDismissed') FROM players WHERE id = ?"),
                    { Json(h.player.id) })
            == Json(0));
    }

    void aFailedWriteLeavesTheRecordAsItWasAndLogsOnce()
    {
        AcademyHome h;
        // The trigger makes the database itself refuse updates of players. It comes after
        // AcademyHome has set up its data, so only the calls below are hit.
        h.db->execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON players BEGIN SELECT RAISE(ABORT, "
                           "'attempt to write a readonly database'); END"));
        tarvex::test::LogCapture log;
        const players::Player kept = QCoro::waitFor(h.tour->markModeSeen(h.player, QStringLiteral("spread")));
        // The given record comes back unchanged, so a caller never holds a state that was not
        // stored.
        QCOMPARE(kept, h.player);
        QCOMPARE(kept.trainingPreferences, h.player.trainingPreferences);
        QCOMPARE(log.count(QStringLiteral("AcademyTourService.markModeSeen: update failed: ")), 1);
        const players::Player notDismissed = QCoro::waitFor(h.tour->markDismissed(h.player));
        // The failed dismissal must not look like a success either: the tour still counts as open.
        QVERIFY(AcademyTourService::isAcademyTourOpen(notDismissed));
        QCOMPARE(h.storedTour(), QString());
    }

    void theLaneRouteWritesOnlyWithARecord()
    {
        AcademyHome h;
        AcademyTourService& service = *h.tour;
        // Without a record there is no row to update, and the empty result tells the caller so.
        QVERIFY(!QCoro::waitFor(service.markDismissedViaRepository(std::nullopt)));
        const std::optional<players::Player> seen
            = QCoro::waitFor(service.markModeSeenIfNeeded(h.player, QStringLiteral("catchMe")));
        QVERIFY(seen);
        QCOMPARE(h.storedTour(),
            QStringLiteral("{\"tourDismissed\":false,\"modeDetailsSeen\":{\"catchMe\":true}}"));
        const qint64 before = h.writes();
        // A second call with the returned record gives an equal one and writes nothing, just as
        // markModeSeen does.
        QCOMPARE(QCoro::waitFor(service.markModeSeenIfNeeded(seen, QStringLiteral("catchMe"))), seen);
        QCOMPARE(h.writes(), before);
    }

    void theEventGroupFollowsEventAndGender_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("male");
        QTest::addColumn<QString>("group");
        QTest::newRow("rifle woman") << training::EventType::airRifle10m << false << "ARW";
        QTest::newRow("pistol man") << training::EventType::airPistol10m << true << "APM";
        // The empty text stands for no group at all, which the test gets by reading the optional
        // code with value_or.
        QTest::newRow("25 m standard") << training::EventType::standardPistol25m << true << "";
    }

    void theEventGroupFollowsEventAndGender()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, male);
        QFETCH(QString, group);
        players::Player player;
        player.eventType = event;
        player.isMale = male;
        // Built without a database, since the group is worked out from the player's event and
        // gender alone.
        AcademyTourService service;
        service.setTourEventGroup(player);
        QCOMPARE(service.eventGroupCode().value_or(QString()), group);
    }
};

TARVEX_TEST_MAIN(tst_AcademyTourService)
#include "tst_academy_tour_service.moc"
