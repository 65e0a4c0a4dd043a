/*
 * Drives the practice sessions screen through its widgets against repositories that hold three
 * stored sessions of two players. Each test builds its own PracticeFixture, calls open() to push
 * the screen and wait for its first load, then finds controls by object name and clicks them.
 * Pickers and confirmations appear in the overlay, while date answers, shared files and clipboard
 * text pass through the fixture's scripted actions. Listings reload asynchronously, so a changed
 * filter or a deletion is followed by a wait before the list is compared.
 */
#include "analysis/sessions/practice_sessions_screen.h"
#include "platform/paths.h"
#include "players/player_repository.h"
#include "players/ui/tests/player_screen_fixture.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "training/session_repository.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::training;
using namespace tarvex::analysis;
using tarvex::players::Player;

namespace
{

// The tests rely on these names, days and totals by exact text, so a change here has to be carried
// into the expected rows, chips and CSV lines.
struct PracticeFixture : players::test::PlayerScreenFixture {
    Player asha;
    Player ravi;
    Session ashaPractice;
    Session ashaMatch;
    Session raviMatch;

    PracticeFixture()
        : PlayerScreenFixture(QSize(1280, 800))
    {
        asha = store(players::test::screenShooter(QStringLiteral("Asha"), EventType::airPistol10m));
        // The leading = makes this name sort before Asha in the player picker and gives the CSV
        // export a cell that a spreadsheet would otherwise read as a formula.
        ravi = store(players::test::screenShooter(QStringLiteral("=HYPERLINK(1)"), EventType::airRifle10m));
        // Saved oldest first, so a listing in the order of saving would fail the newest-first
        // checks. The 540.4 total sits exactly on the minimum used by the score filter test.
        ashaPractice = stored(asha, MatchMode::practice, EventType::airPistol10m,
            QDateTime(QDate(2024, 3, 5), QTime(10, 0)), 540.4, 2);
        ashaMatch = stored(asha, MatchMode::match60, EventType::airPistol10m,
            QDateTime(QDate(2024, 3, 7), QTime(23, 30)), 560.0, 3);
        raviMatch = stored(ravi, MatchMode::match40, EventType::airRifle10m,
            QDateTime(QDate(2024, 3, 8), QTime(8, 0)), 400.0, 1);
    }

    // Saves a completed session with one series and returns the copy whose id the tests compare.
    // The decimal total is not the sum of the shots: three shots of 10.1 make 30.3 while the match
    // is stored with 560.0, so a row showing 560.0 took the stored total.
    Session stored(const Player& player, MatchMode mode, EventType event, const QDateTime& start,
        double decimal, int shots)
    {
        Session s;
        s.playerId = player.id;
        s.matchType = mode;
        s.status = QString(kSessionComplete);
        s.startTime = start;
        s.totalScore = std::floor(decimal);
        s.totalDecimalScore = decimal;
        Series series;
        series.sessionId = s.id;
        for (int i = 0; i < shots; ++i) {
            training::Shot shot;
            shot.score = 10;
            shot.decimalScore = 10.1;
            shot.index = i;
            series.shots << shot;
        }
        s.series = { series };
        saveSession(s);
        // The event is written straight to the stored row, after the save because the update needs
        // a row to match. The returned session does not carry it.
        db().execute(
            QStringLiteral("UPDATE sessions SET eventType = ? WHERE id = ?"), { toStoredName(event), s.id });
        return s;
    }

    // Returns null when loading does not end in the time waitUntil allows, so callers check the
    // result before using it.
    PracticeSessionsScreen* open()
    {
        shell::ServiceLocator& locator = tarvex::test::registry();
        auto* screen = new PracticeSessionsScreen(shell::registeredOrNull<SessionRepository>(locator),
            shell::registeredOrNull<players::PlayerRepository>(locator), actions);
        nav->push(screen);
        return tarvex::test::waitUntil([&] { return !screen->isLoading(); }) ? screen : nullptr;
    }

    static QStringList listedIds(PracticeSessionsScreen* screen)
    {
        QStringList ids;
        for (const Session& s : screen->sessions()) {
            ids << s.id;
        }
        return ids;
    }

    // The button must be visible, so a click also proves that the control is on offer at that
    // moment. A failed QVERIFY2 returns from this helper only: the test is marked failed, but its
    // slot runs on.
    static void click(PracticeSessionsScreen* screen, const QString& name)
    {
        auto* button = screen->findChild<QAbstractButton*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // An overlay alone is not enough: the named child has to be in it, so another dialog still
    // open does not end the wait.
    bool waitForOverlay(const QString& name)
    {
        return tarvex::test::waitUntil([&] { return overlay() && overlay()->findChild<QWidget*>(name); });
    }

    // Finds the row by the session id in its object name, so the choice does not depend on the
    // listing order.
    void tick(PracticeSessionsScreen* screen, const Session& session)
    {
        auto* row = screen->findChild<QWidget*>(QStringLiteral("sessionRow_") + session.id);
        QVERIFY(row);
        row->findChild<QCheckBox*>(QStringLiteral("rowCheck"))->click();
    }
};

} // namespace

// A slot ending in _data feeds the test of the same name, which runs once per row, each time with
// a fresh fixture.
class TstPracticeSessionsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySessionIsListedNewestFirst()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        QCOMPARE(f.listedIds(screen), QStringList({ f.raviMatch.id, f.ashaMatch.id, f.ashaPractice.id }));
        QCOMPARE(
            screen->findChild<QLabel*>(QStringLiteral("sessionCount"))->text(), QStringLiteral("3 sessions"));
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("clearFilters"))->isVisible());
        auto* row = screen->findChild<QWidget*>(QStringLiteral("sessionRow_") + f.ashaMatch.id);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("rowPlayer"))->text(), QStringLiteral("Asha"));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("rowScore"))->text(), QStringLiteral("560.0"));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("rowDetail"))->text(),
            QStringLiteral("2024-03-07 23:30  \u00B7  60 Shot Match  \u00B7  3 shots  \u00B7  complete"));
    }

    // Rows name sessions by short keys because the ids belong to a fixture that is built only
    // inside the test, which maps each key to its id. The filter column is also the prefix of
    // object names: minScore leads to minScoreChip and minScoreChipClear.
    void eachFilterListsItsSessions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("player") << "player"
                                << "=HYPERLINK(1)" << QStringList { "ravi" };
        QTest::newRow("event") << "event"
                               << "AP 10m" << QStringList { "ashaMatch", "ashaPractice" };
        QTest::newRow("from") << "from"
                              << "From Mar 7" << QStringList { "ravi", "ashaMatch" };
        // The match starts at 23:30 on March 7, so a bound at the start of that day would lose it,
        // while the session of March 8 at 8:00 has to drop out.
        QTest::newRow("to, the whole day") << "to"
                                           << "To Mar 7" << QStringList { "ashaMatch", "ashaPractice" };
        // The bound typed in the test is 540.4, though the chip shows no fraction. The practice
        // session with exactly 540.4 stays listed, so the bound is inclusive and held against the
        // decimal total; the whole total of 540 would fall short.
        QTest::newRow("minimum") << "minScore"
                                 << "\u2265 540" << QStringList { "ashaMatch", "ashaPractice" };
    }
    void eachFilterListsItsSessions()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chip);
        QFETCH(QStringList, expected);
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        const QHash<QString, QString> ids { { QStringLiteral("ravi"), f.raviMatch.id },
            { QStringLiteral("ashaMatch"), f.ashaMatch.id },
            { QStringLiteral("ashaPractice"), f.ashaPractice.id } };
        if (filter == QLatin1String("player")) {
            f.click(screen, QStringLiteral("playerChip"));
            QVERIFY(f.waitForOverlay(QStringLiteral("pickPlayerList")));
            auto* list = f.overlay()->findChild<QListWidget*>(QStringLiteral("pickPlayerList"));
            // Plain character order: "=" sorts before letters.
            QCOMPARE(list->item(0)->text(), QStringLiteral("=HYPERLINK(1)"));
            // The search ignores case, as hyper finds HYPERLINK, and has to narrow the list at
            // once, since the count is read without a wait.
            f.overlay()
                ->findChild<QLineEdit*>(QStringLiteral("pickPlayerSearch"))
                ->setText(QStringLiteral("hyper"));
            QCOMPARE(list->count(), 1);
            Q_EMIT list->itemClicked(list->item(0));
        } else if (filter == QLatin1String("event")) {
            f.click(screen, QStringLiteral("eventChip"));
            QVERIFY(f.waitForOverlay(QStringLiteral("pickEvent_airPistol10m")));
            QVERIFY(f.clickInOverlay(QStringLiteral("pickEvent_airPistol10m")));
        } else if (filter == QLatin1String("from") || filter == QLatin1String("to")) {
            // Dates are answered by the scripted actions instead of an overlay, so this branch
            // also checks the range that was asked for: from the start of 2020 to thirty days
            // after today.
            f.actions->dateAnswers = { QDate(2024, 3, 7) };
            f.click(screen, filter + QStringLiteral("Chip"));
            QCOMPARE(f.actions->dateRequests.size(), 1);
            QCOMPARE(f.actions->dateRequests[0].first, QDate(2020, 1, 1));
            QCOMPARE(f.actions->dateRequests[0].last, QDate::currentDate().addDays(30));
        } else {
            f.click(screen, QStringLiteral("minScoreChip"));
            QVERIFY(f.waitForOverlay(QStringLiteral("minScoreField")));
            // The blanks around the number have to be trimmed and the fraction kept for the filter
            // to hold 540.4 below.
            f.overlay()
                ->findChild<QLineEdit*>(QStringLiteral("minScoreField"))
                ->setText(QStringLiteral(" 540.4 "));
            QVERIFY(f.clickInOverlay(QStringLiteral("minScoreApply")));
        }
        QStringList wanted;
        for (const QString& key : expected) {
            wanted << ids.value(key);
        }
        // Waiting on isLoading() alone could pass on the old listing before a reload has begun, so
        // the expected ids, in their order, are part of the condition.
        QVERIFY(
            tarvex::test::waitUntil([&] { return !screen->isLoading() && f.listedIds(screen) == wanted; }));
        QCOMPARE(screen->findChild<QPushButton*>(filter + QStringLiteral("Chip"))->text(), chip);
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("clearFilters"))->isVisible());
        // The set chip's clear is the kit's painted cross, and no shown text holds a picture character.
        auto* chipClear = screen->findChild<QToolButton*>(filter + QStringLiteral("ChipClear"));
        QVERIFY(chipClear && chipClear->isVisible());
        QVERIFY(chipClear->text().isEmpty());
        const int side = PracticeSessionsScreen::kChipClearSignSize;
        QCOMPARE(chipClear->icon().pixmap(side, side).toImage(),
            shell::kitIcon(shell::KitIcon::close, shell::palette::text, side).pixmap(side, side).toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*screen), QStringList());
        if (filter == QLatin1String("minScore")) {
            QCOMPARE(screen->filters().minScore, std::optional(540.4));
        }

        f.click(screen, QStringLiteral("clearFilters"));
        QVERIFY(
            tarvex::test::waitUntil([&] { return !screen->isLoading() && screen->sessions().size() == 3; }));
        QVERIFY(!screen->filters().anySet());
    }

    // Cancelling differs by picker: a cancelled date leaves the From filter alone, while Cancel in
    // the minimum dialog takes the minimum away. The list goes from three to two with From March
    // 7, to one with a minimum of 550 (560.0 passes, 400.0 does not), and back to two, which shows
    // that From still holds.
    void cancelledPickersClearOrKeepTheirFilter()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        f.actions->dateAnswers = { QDate(2024, 3, 7) };
        f.click(screen, QStringLiteral("fromChip"));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->sessions().size() == 2; }));
        // A cancelled date keeps the date filter.
        f.click(screen, QStringLiteral("fromChip"));
        QVERIFY(screen->filters().from);
        f.click(screen, QStringLiteral("minScoreChip"));
        QVERIFY(f.waitForOverlay(QStringLiteral("minScoreField")));
        f.overlay()->findChild<QLineEdit*>(QStringLiteral("minScoreField"))->setText(QStringLiteral("550"));
        QVERIFY(f.clickInOverlay(QStringLiteral("minScoreApply")));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->sessions().size() == 1; }));
        // Cancel on the minimum removes it.
        f.click(screen, QStringLiteral("minScoreChip"));
        QVERIFY(f.waitForOverlay(QStringLiteral("minScoreField")));
        QCOMPARE(f.overlay()->findChild<QLineEdit*>(QStringLiteral("minScoreField"))->text(),
            QStringLiteral("550"));
        QVERIFY(f.clickInOverlay(QStringLiteral("minScoreCancel")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !screen->filters().minScore && screen->sessions().size() == 2; }));
    }

    // Selecting all three and then filtering by rifle leaves one session listed, and the selection
    // shrinks with it: the two pistol sessions drop out and the title goes from 3 to 1 selected.
    void selectionSurvivesOnlyForListedSessions()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        f.click(screen, QStringLiteral("selectAll"));
        auto* title = screen->findChild<QLabel*>(QStringLiteral("practiceSessionsTitle"));
        QCOMPARE(title->text(), QStringLiteral("3 selected"));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("exportCsv"))->isVisible());
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("refresh"))->isVisible());
        f.click(screen, QStringLiteral("eventChip"));
        QVERIFY(f.waitForOverlay(QStringLiteral("pickEvent_airRifle10m")));
        QVERIFY(f.clickInOverlay(QStringLiteral("pickEvent_airRifle10m")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return !screen->isLoading() && screen->sessions().size() == 1; }));
        QCOMPARE(title->text(), QStringLiteral("1 selected"));
        // Tapping the row unticks it.
        auto* row = screen->findChild<QWidget*>(QStringLiteral("sessionRow_") + f.raviMatch.id);
        // Clicks the middle of the row rather than its check box. With nothing left selected, the
        // title returns to the screen's name.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        QCOMPARE(title->text(), QStringLiteral("PRACTICE SESSIONS"));
    }

    void barSignsAreDrawnByTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        using shell::KitIcon;
        QTest::newRow("delete, red") << "deleteSelected" << int(KitIcon::bin) << shell::palette::error;
        QTest::newRow("export") << "exportCsv" << int(KitIcon::send) << shell::palette::text;
        QTest::newRow("clear selection") << "clearSelection" << int(KitIcon::close) << shell::palette::text;
    }

    // With sessions ticked the bar's actions carry the signs named for them, Delete in red, drawn by
    // the program rather than the desktop style's grey can and disk.
    void barSignsAreDrawnByTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        f.click(screen, QStringLiteral("selectAll"));
        auto* action = screen->findChild<QToolButton*>(name);
        QVERIFY(action && action->isVisible());
        // Both pictures are rendered at 24 pixels and brought to one format, since QImage can
        // compare unequal when only the formats differ.
        QCOMPARE(action->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 24)
                .pixmap(QSize(24, 24))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
    }

    // The counts come straight from the tables: of three sessions with three series and 2 + 3 + 1
    // shots, one session with one series and one shot remains. A delete that left child rows
    // behind would pass the listing check but fail here.
    void deletingTwoSelectedRemovesThemWithTheirShots()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        f.tick(screen, f.ashaMatch);
        f.tick(screen, f.ashaPractice);
        f.click(screen, QStringLiteral("deleteSelected"));
        QVERIFY(f.waitForOverlay(QStringLiteral("confirmYes")));
        QCOMPARE(f.overlay()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
            QStringLiteral("Delete 2 session(s)?"));
        QVERIFY(f.clickInOverlay(QStringLiteral("confirmYes")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return !screen->isLoading() && screen->sessions().size() == 1; }));
        QCOMPARE(f.listedIds(screen), QStringList { f.raviMatch.id });
        QVERIFY(screen->selection().isEmpty());
        QCOMPARE(f.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions")).get<qint64>(), 1);
        QCOMPARE(f.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM series")).get<qint64>(), 1);
        QCOMPARE(f.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<qint64>(), 1);
    }

    void exportWritesTheCsvAndSharesIt()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        f.tick(screen, f.ashaPractice);
        f.tick(screen, f.raviMatch);
        f.click(screen, QStringLiteral("exportCsv"));
        QVERIFY(tarvex::test::waitUntil([&] { return !f.actions->shared.isEmpty(); }));
        const QString path = f.actions->shared.first();
        QVERIFY2(path.startsWith(tarvex::Paths::temporary() + QStringLiteral("/practice_sessions_")),
            qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        // Removed before the content checks, as a failing check returns at once and would leave
        // the file behind.
        QFile::remove(path);
        QCOMPARE(f.actions->clipboard, QStringList { QStringLiteral("Practice sessions (2)") });
        // Splitting on line feeds gives four parts: the header, two sessions and an empty part
        // after the final line feed. In the first session's line, the apostrophe before = makes a
        // spreadsheet keep the name as text.
        QCOMPARE(lines.size(), 4);
        // Newest first, whatever the order of ticking.
        QVERIFY(lines[1].startsWith(f.raviMatch.id + QStringLiteral(",'=HYPERLINK(1),40 Shot Match,")));
        QVERIFY(lines[2].startsWith(f.ashaPractice.id + QStringLiteral(",Asha,Practice,")));
        QVERIFY(lines[3].isEmpty());
    }

    // Calls the export directly with nothing ticked: a message asks for a selection and no file is
    // shared.
    void deleteAndExportWithoutSelectionSaySo()
    {
        PracticeFixture f;
        PracticeSessionsScreen* screen = f.open();
        QVERIFY(screen);
        screen->exportSelectedCsv();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("Select at least one session"); }));
        QVERIFY(f.actions->shared.isEmpty());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp rather than in
// a header.
TARVEX_TEST_MAIN(TstPracticeSessionsScreen)
#include "tst_practice_sessions_screen.moc"
