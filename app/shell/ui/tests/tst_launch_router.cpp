/*
 * Runs a real LaunchScreen inside the fixture's navigator and checks which screen takes its place
 * for a given settings row. A test saves settings if it needs them, swaps in a fresh repository,
 * starts capturing the log, pushes the launch screen and runs the event loop until the top of the
 * stack changes. The outcome is then read from the navigator's top and depth, the [AppLaunch] log
 * lines and the fixture's "not available" text. The capture has to exist before the launch starts,
 * or the routing lines could go unrecorded.
 */
#include "entry_screen_fixture.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/role_chooser_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QApplication>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// Hands the new screen to the navigator. Once routing has replaced it, the returned pointer serves
// for identity comparison and must not be dereferenced.
LaunchScreen* startLaunch(test::EntryScreenFixture& f, int delayMs = 0)
{
    LaunchScreen::Options options;
    options.delayMs = delayMs;
    auto* launch = new LaunchScreen(options);
    f.nav->push(launch);
    return launch;
}

// Matches through the meta-object, so the name needs its full namespace and a subclass matches
// too. An empty stack gives false, which lets waitUntil poll this while screens are being swapped.
bool topIs(test::EntryScreenFixture& f, const char* className)
{
    return f.nav->top() != nullptr && f.nav->top()->inherits(className);
}

} // namespace

class tst_LaunchRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashShowsTheProductName()
    {
        test::EntryScreenFixture f;
        // A delay of one minute keeps routing from replacing the screen while its children are
        // looked up.
        auto* launch = startLaunch(f, 60000);
        auto* mark = launch->findChild<QLabel*>(QStringLiteral("launchWordMark"));
        QVERIFY(mark != nullptr);
        QCOMPARE(mark->text(), QStringLiteral("TARVEX"));
        QVERIFY(launch->findChild<QWidget*>(QStringLiteral("launchSpinner")) != nullptr);
    }

    void firstLaunchShowsTheDoorChoice()
    {
        test::EntryScreenFixture f;
        test::LogCapture log;
        startLaunch(f);
        QVERIFY(test::waitUntil([&] { return topIs(f, "tarvex::shell::ModeSelectionScreen"); }));
        // Depth 1 shows that the launch screen was replaced; a screen pushed on top of it would
        // give 2.
        QCOMPARE(f.nav->depth(), 1);
        QVERIFY(log.contains(QStringLiteral("[AppLaunch] First launch - showing mode selection")));
        QVERIFY(!log.contains(QStringLiteral("[AppLaunch] Settings found")));
        QVERIFY(!log.contains(QStringLiteral("could not be loaded")));
    }

    void storedRoleDecidesTheFirstScreen_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<RangeType>("range");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rolePage");

        QTest::newRow("lane display")
            << AppMode::display << RangeType::range25m << "[AppLaunch] Settings found: display, 25m"
            << "Lane display";
        QTest::newRow("tv display") << AppMode::tvDisplay << RangeType::range10m
                                    << "[AppLaunch] Settings found: tvDisplay, 10m"
                                    << "TV display";
        // An empty role page marks the roles that are expected to land on the mode selection even
        // though settings were found.
        QTest::newRow("training") << AppMode::training << RangeType::range50m
                                  << "[AppLaunch] Settings found: training, 50m" << QString();
        QTest::newRow("controller") << AppMode::controller << RangeType::range10m
                                    << "[AppLaunch] Settings found: controller, 10m" << QString();
    }

    void storedRoleDecidesTheFirstScreen()
    {
        QFETCH(AppMode, mode);
        QFETCH(RangeType, range);
        QFETCH(QString, line);
        QFETCH(QString, rolePage);

        test::EntryScreenFixture f;
        AppSettings stored;
        stored.appMode = mode;
        stored.rangeType = range;
        // Blocks until the save has finished, so the row is in the database before the launch
        // reads it.
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(stored)));
        f.useFreshRepository();

        test::LogCapture log;
        auto* launch = startLaunch(f);
        // The destination differs from row to row, so this waits for any change of the top screen
        // and leaves the exact check to the end.
        QVERIFY(test::waitUntil([&] { return f.nav->top() != launch; }));
        QVERIFY(log.contains(line));
        QVERIFY(!log.contains(QStringLiteral("First launch")));
        QCOMPARE(f.nav->depth(), 1);
        if (rolePage.isEmpty()) {
            QVERIFY(topIs(f, "tarvex::shell::ModeSelectionScreen"));
        } else {
            QCOMPARE(f.notAvailableText(), rolePage + QStringLiteral(" is not available yet."));
        }
    }

    void unreadableRowCountsAsAFirstLaunch()
    {
        test::EntryScreenFixture f;
        AppSettings stored;
        stored.appMode = AppMode::display;
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(stored)));
        // The row still exists and still names the display role; just its timestamp is no date.
        // The launch must then behave as if nothing were stored.
        f.db().execute(QStringLiteral("UPDATE app_settings SET last_updated = 'soon' WHERE id = 1"));
        f.useFreshRepository();
        test::LogCapture log;
        startLaunch(f);
        QVERIFY(test::waitUntil([&] { return topIs(f, "tarvex::shell::ModeSelectionScreen"); }));
        QVERIFY(log.contains(QStringLiteral("[AppLaunch] First launch - showing mode selection")));
    }

    void routingStopsWhenTheLaunchScreenIsCovered()
    {
        test::EntryScreenFixture f;
        test::LogCapture log;
        // The cover is pushed before control returns to the event loop, so the 20 ms delay cannot
        // run out first.
        auto* launch = startLaunch(f, 20);
        auto* other = new QWidget;
        f.nav->push(other);
        // Something that must not happen gives no condition to wait for, so the loop runs for 150
        // ms, well past the 20 ms delay.
        test::spinFor(150);
        QCOMPARE(f.nav->top(), other);
        QCOMPARE(f.nav->depth(), 2);
        QVERIFY(f.nav->widget(0) == launch);
        QVERIFY(!log.contains(QStringLiteral("[AppLaunch]")));
    }

    // The whole first start of a lane tablet, then its next start.
    void laneDisplayChoiceDecidesTheNextStart()
    {
        test::EntryScreenFixture f;
        test::LogCapture log;
        startLaunch(f);
        QVERIFY(test::waitUntil([&] { return topIs(f, "tarvex::shell::ModeSelectionScreen"); }));
        auto* doors = qobject_cast<ModeSelectionScreen*>(f.nav->top());
        doors->doorChooser()->chooseDoor(1);
        QVERIFY(test::waitUntil([&] { return topIs(f, "tarvex::shell::RoleChooserScreen"); }));

        auto* chooser = qobject_cast<RoleChooserScreen*>(f.nav->top());
        QTest::mouseClick(chooser->cardViews().at(1), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !f.notAvailableText().isEmpty(); }));
        QCOMPARE(f.notAvailableText(), QStringLiteral("Lane display is not available yet."));
        QCOMPARE(f.nav->depth(), 1);
        QCOMPARE(f.column("app_mode"), QStringLiteral("display"));
        // The test picks no range, so this is the value stored along with the role.
        QCOMPARE(f.column("range_type"), QStringLiteral("range10m"));
        QVERIFY(!f.column("last_updated").isEmpty());

        // Next start: a cold cache and a new launch screen.
        f.nav->replaceAll(new QWidget);
        f.useFreshRepository();
        // Drops the lines of the first start, so the check below can be met by the second one
        // alone.
        log.clear();
        startLaunch(f);
        // The first start ended on this same text, so the wait proves something only because a
        // blank widget replaced that screen.
        QVERIFY(test::waitUntil([&] { return !f.notAvailableText().isEmpty(); }));
        QVERIFY(log.contains(QStringLiteral("[AppLaunch] Settings found: display, 10m")));
        QCOMPARE(f.notAvailableText(), QStringLiteral("Lane display is not available yet."));
    }
};

TARVEX_TEST_MAIN(tst_LaunchRouter)
#include "tst_launch_router.moc"
