/*
 * Checks how a screen refreshes its player: the list is read asynchronously, the record with the
 * same id is chosen, and the result is stored through one of two callbacks. Which callback runs
 * depends on whether the screen is still shown once the read has ended. A plain record and a fake
 * screen that counts calls take the place of the real ones, and QCoro::waitFor turns each refresh
 * into a blocking call. A failed read is logged and changes nothing.
 */
#include "solo/screen/screen_player_refresh.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>
#include <stdexcept>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;

namespace
{

// A minimal player: the id decides the match, and the name shows which record was taken.
struct Record {
    QString id;
    QString name;

    // QCOMPARE on two records needs this comparison, and it covers the name as well as the id.
    bool operator==(const Record&) const = default;
};

using Records = QList<Record>;

// The screen's side of a refresh: what it holds and how it was stored.
struct FakeScreen {
    bool shown = true;
    // Stays empty until a callback stores something, so a test can tell "never stored" from
    // "stored the same record".
    std::optional<Record> held;
    int redraws = 0;
    int assignments = 0;

    // The three callbacks go by position: is the screen shown, store with a redraw, store without
    // one. They hold this, so the fake screen must outlive the refresh, which it does because
    // waitFor returns only when the refresh has ended.
    ScreenPlayerSlot<Record> slot()
    {
        return { [this] { return shown; },
            [this](const Record& r) {
                held = r;
                ++redraws;
            },
            [this](const Record& r) {
                held = r;
                ++assignments;
            } };
    }
};

} // namespace

// The table has a column of type QList<Record>, and Qt needs the element type registered to carry
// such a list.
Q_DECLARE_METATYPE(Record)

class tst_ScreenPlayerRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesTheStoredRecordOfTheSamePlayer_data()
    {
        QTest::addColumn<Records>("stored");
        QTest::addColumn<QString>("expectedName");
        const Record current { QStringLiteral("7"), QStringLiteral("opened with") };
        QTest::newRow("stored record differs") << Records { { QStringLiteral("3"), QStringLiteral("other") },
            { QStringLiteral("7"), QStringLiteral("renamed") } }
                                               << QStringLiteral("renamed");
        // Should an id occur twice, the first entry in list order wins.
        QTest::newRow("first of two with that id")
            << Records { { QStringLiteral("7"), QStringLiteral("first") },
                   { QStringLiteral("7"), QStringLiteral("second") } }
            << QStringLiteral("first");
        // If the player is no longer stored, the screen keeps the record it was opened with; an
        // empty list ends the same way.
        QTest::newRow("deleted meanwhile")
            << Records { { QStringLiteral("3"), QStringLiteral("other") } } << QStringLiteral("opened with");
        QTest::newRow("empty list") << Records {} << QStringLiteral("opened with");
        // "07" and "7" are equal as numbers but not as text, so this counts as a different player.
        QTest::newRow("id compared as text") << Records { { QStringLiteral("07"), QStringLiteral("padded") } }
                                             << QStringLiteral("opened with");
    }

    void choosesTheStoredRecordOfTheSamePlayer()
    {
        QFETCH(Records, stored);
        const Record current { QStringLiteral("7"), QStringLiteral("opened with") };
        QTEST(chooseRefreshedPlayer(stored, current).name, "expectedName");
    }

    void shownScreenStoresWithARedraw()
    {
        tarvex::test::TestHome home;
        FakeScreen screen;
        const Record current { QStringLiteral("7"), QStringLiteral("old") };
        const Record result = QCoro::waitFor(refreshScreenPlayerRecord<Record>(
            []() -> QCoro::Task<Records> {
                co_return Records { { QStringLiteral("7"), QStringLiteral("stored") } };
            },
            current, screen.slot()));
        // The chosen record is both returned to the caller and stored on the screen.
        QCOMPARE(result.name, QStringLiteral("stored"));
        QCOMPARE(screen.held->name, QStringLiteral("stored"));
        QCOMPARE(screen.redraws, 1);
        QCOMPARE(screen.assignments, 0);
    }

    void screenClosedDuringTheReadIsAssignedWithoutRedraw()
    {
        tarvex::test::TestHome home;
        FakeScreen screen;
        const Record current { QStringLiteral("7"), QStringLiteral("old") };
        // The captured screen lives in the lambda object and not in the coroutine's frame, so the
        // lambda must exist until the read ends. Waiting inside the same expression keeps it alive
        // that long.
        const Record result = QCoro::waitFor(refreshScreenPlayerRecord<Record>(
            [&screen]() -> QCoro::Task<Records> {
                // A real suspension is needed here: only then does the screen close between the
                // start of the read and the decision how to store.
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                // The user leaves while the read waits.
                screen.shown = false;
                co_return Records { { QStringLiteral("7"), QStringLiteral("stored") } };
            },
            current, screen.slot()));
        QCOMPARE(result.name, QStringLiteral("stored"));
        QCOMPARE(screen.held->name, QStringLiteral("stored"));
        // A closed screen must still receive the new record, but a redraw of it would be wrong.
        QCOMPARE(screen.redraws, 0);
        QCOMPARE(screen.assignments, 1);
    }

    void failedReadIsLoggedAndKeepsTheCurrentRecord()
    {
        tarvex::test::TestHome home;
        tarvex::test::LogCapture log;
        FakeScreen screen;
        const Record current { QStringLiteral("7"), QStringLiteral("old") };
        const Record result = QCoro::waitFor(refreshScreenPlayerRecord<Record>(
            []() -> QCoro::Task<Records> {
                throw std::runtime_error("disk gone");
                // Never reached, but it makes the lambda a coroutine. The exception is then kept
                // in the task and appears where the task is awaited, instead of being thrown by
                // the call itself.
                co_return Records {};
            },
            current, screen.slot()));
        QCOMPARE(result, current);
        // Neither callback ran: the old record is returned but not stored a second time.
        QVERIFY(!screen.held);
        QVERIFY(log.contains(QStringLiteral("[HomeScreen] [ERROR] Error refreshing player: disk gone")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ScreenPlayerRefresh)
#include "tst_screen_player_refresh.moc"
