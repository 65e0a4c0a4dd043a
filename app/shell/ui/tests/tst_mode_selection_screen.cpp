/*
 * Checks the first screen's two doors, from the data that describes them to the page that choosing
 * one opens. The cases that choose a door push the screen onto the fixture's navigator, pick the
 * door by index and move a hand-driven ticker past the moment the door acts, so no real animation
 * time has to pass. They then read the page on top of the navigator and its depth. What reaches
 * the database or the log comes later than the page does, so those checks wait on the event loop
 * instead of comparing at once.
 */
#include "entry_screen_fixture.h"
#include "shell/app_version.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/manual_ticker.h"
#include "players/ui/match_selector_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/training_door.h"
#include "shell/ui/version_footer.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QTest>
#include <QToolButton>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;

namespace
{

// Counts the launch shots one source's players play.
class CountingShotSound : public ShotSoundPlayer
{
public:
    // The counter is borrowed from the test, not owned, so it must still be alive at every play().
    explicit CountingShotSound(int* plays)
        : m_plays(plays)
    {
    }
    void setSource(const QString&) override { }
    void setVolume(double) override { }
    void seekToStart() override { }
    // Only play() counts. Loading, volume and rewinding do nothing, so a player that is prepared
    // but not started leaves the count at 0.
    void play() override { ++*m_plays; }

private:
    int* m_plays;
};

// Puts the doors on the navigator with a ticker the test moves by hand. The returned pointer is
// for driving the screen; the tests do not delete it.
ModeSelectionScreen* openDoors(test::EntryScreenFixture& f, ManualTicker& ticker)
{
    ModeSelectionScreen::Options options;
    options.ticker = &ticker;
    auto* screen = new ModeSelectionScreen(f.routes.roles, options);
    f.nav->push(screen);
    return screen;
}

} // namespace

class tst_ModeSelectionScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doorsDescribeTheTwoSpaces()
    {
        // The order matters: the athlete door comes first and the range door second, the same 0
        // and 1 that chooseDoor() takes below.
        const auto [athlete, range] = ModeSelectionScreen::doors(nullptr);
        QCOMPARE(athlete.badge, QStringLiteral("Quillon"));
        QCOMPARE(athlete.title, QStringLiteral("Athlete space"));
        QCOMPARE(athlete.tags, QStringList({ "Practice", "TX Academy", "Analysis" }));
        QCOMPARE(athlete.targets, QStringLiteral("Alder · Birch · Birch Score · Birch Pro"));
        QVERIFY(athlete.launchSequence);
        QCOMPARE(athlete.accent, QColor(0x3F, 0xB9, 0x50));
        QCOMPARE(athlete.background, QColor(0x0D, 0x11, 0x17));
        QCOMPARE(athlete.foreground, QColor(Qt::white));
        QCOMPARE(range.badge, QStringLiteral("PRO"));
        QCOMPARE(range.title, QStringLiteral("Range operations"));
        QCOMPARE(range.tags, QStringList({ "Controller", "Displays", "Competitions" }));
        QCOMPARE(range.targets, QStringLiteral("Birch Pro"));
        QVERIFY(!range.launchSequence);
        QCOMPARE(range.accent, QColor(0xFF, 0x6B, 0x35));
        QCOMPARE(range.background, QColor(0xF2, 0xF1, 0xED));
        QCOMPARE(range.foreground, QColor(0x15, 0x18, 0x1D));
        QVERIFY(athlete.illustration && range.illustration);
    }

    void athleteDoorOpensTheAthleteSpaceAndStoresTheTrainingRole()
    {
        test::EntryScreenFixture f;
        ManualTicker ticker;
        auto* screen = openDoors(f, ticker);
        screen->doorChooser()->chooseDoor(0);
        // Time stands still until this call. The extra 50 ms carry the launch just past the point
        // where the door acts, so the page is there on the next line. Depth 2 is the doors screen
        // with the athlete space on top.
        ticker.advance(DoorChooser::kActionAtMs + 50);
        QCOMPARE(f.nav->depth(), 2);
        auto* door = qobject_cast<TrainingDoor*>(f.nav->top());
        QVERIFY(door != nullptr);
        // Without the players hub the athlete space says that it is not there yet.
        QCOMPARE(f.notAvailableText(), QStringLiteral("Athlete space is not available yet."));
        QVERIFY(qobject_cast<MatchSelectorScreen*>(door->content()) == nullptr);
        // The role is written asynchronously, after the page has opened, so the column is polled
        // instead of read once.
        QVERIFY(test::waitUntil([&] { return f.column("app_mode") == QLatin1String("training"); }));
    }

    // Two places can supply the shot, the role screens and the screen's own options. The rows run
    // through all four combinations; when both supply one, the options win and the roles' player
    // stays unplayed (0 and 1, not 1 and 1).
    void athleteLaunchPlaysTheShotItsScreensGive_data()
    {
        QTest::addColumn<bool>("rolesGiveOne");
        QTest::addColumn<bool>("optionsGiveOne");
        QTest::addColumn<int>("rolesPlays");
        QTest::addColumn<int>("optionsPlays");
        QTest::newRow("the roles' shot") << true << false << 1 << 0;
        QTest::newRow("the screen's own shot before the roles'") << true << true << 0 << 1;
        QTest::newRow("the screen's own shot alone") << false << true << 0 << 1;
        QTest::newRow("none: a silent launch") << false << false << 0 << 0;
    }

    void athleteLaunchPlaysTheShotItsScreensGive()
    {
        QFETCH(bool, rolesGiveOne);
        QFETCH(bool, optionsGiveOne);
        QFETCH(int, rolesPlays);
        QFETCH(int, optionsPlays);
        test::EntryScreenFixture f;
        // Separate counters show which source was played, not merely that a shot was heard. An
        // exact count of 1 also catches a shot played twice.
        int fromRoles = 0;
        int fromOptions = 0;
        // A source the row leaves out keeps its factory unset, which is how the silent launch
        // comes about.
        if (rolesGiveOne) {
            f.routes.roles.doorShotSound
                = [&fromRoles] { return std::make_unique<CountingShotSound>(&fromRoles); };
        }
        ManualTicker ticker;
        ModeSelectionScreen::Options options;
        options.ticker = &ticker;
        if (optionsGiveOne) {
            options.shotSound = [&fromOptions] { return std::make_unique<CountingShotSound>(&fromOptions); };
        }
        auto* screen = new ModeSelectionScreen(f.routes.roles, options);
        f.nav->push(screen);
        screen->doorChooser()->chooseDoor(0);
        ticker.advance(DoorChooser::kActionAtMs + 50);
        QCOMPARE(fromRoles, rolesPlays);
        QCOMPARE(fromOptions, optionsPlays);
        // The launch runs to its end either way.
        QVERIFY(qobject_cast<TrainingDoor*>(f.nav->top()) != nullptr);
    }

    // The range door has no launch sequence, so the ticker goes past the zoom time and not the
    // launch's action point. Opening the role chooser is not yet a choice of role, hence the
    // settings row must still be null.
    void rangeDoorOpensTheRoleChooser()
    {
        test::EntryScreenFixture f;
        ManualTicker ticker;
        auto* screen = openDoors(f, ticker);
        screen->doorChooser()->chooseDoor(1);
        ticker.advance(DoorChooser::kZoomMs + 50);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(f.nav->top()) != nullptr; }));
        QCOMPARE(f.nav->depth(), 2);
        QVERIFY(f.row().is_null());
    }

    void trainingRoleFailureIsLoggedAndTheAthleteSpaceStillOpens()
    {
        test::EntryScreenFixture f;
        // A folder where the database file should be: the open fails.
        QDir(f.home.path()).mkpath(QStringLiteral("blocked.db"));
        storage::DatabaseHelper broken(
            storage::StorageSettings { f.home.filePath(QStringLiteral("blocked.db")) });
        // Capturing starts before the door is pushed, so a failure reported early is not missed.
        test::LogCapture log;
        f.nav->push(new TrainingDoor(f.routes.roles, std::make_shared<AppSettingsRepository>(broken)));
        QVERIFY(test::waitUntil([&] {
            return log.contains(QStringLiteral("[TrainingDoor] Could not persist appMode=training: "));
        }));
        // A failed write must not cost the user the page: the content is there although the role
        // could not be stored.
        QVERIFY(static_cast<TrainingDoor*>(f.nav->top())->content() != nullptr);
    }

    void theAthleteDoorOpensTheRegisteredPlayersHub()
    {
        test::EntryScreenFixture f;
        f.routes.roles.playersHub = [] {
            auto* hub = new QWidget;
            hub->setObjectName(QStringLiteral("hubStandIn"));
            return hub;
        };
        f.nav->push(new TrainingDoor(f.routes.roles, f.settings));
        auto* door = qobject_cast<TrainingDoor*>(f.nav->top());
        QVERIFY(door != nullptr);
        QCOMPARE(door->content()->objectName(), QStringLiteral("hubStandIn"));
    }

    void accountButtonSitsOnTheAthleteDoor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fromRight");
        // Side by side, the athlete door is the left half of 1000, so its right edge is 500 from
        // the window's. With the 12 margin the button ends 512 from the right, at x = 488.
        // Stacked, the door spans the full width and only the 12 remain.
        QTest::newRow("side by side") << QSize(1000, 600) << 12 + 500;
        QTest::newRow("stacked") << QSize(500, 800) << 12;
    }

    void accountButtonSitsOnTheAthleteDoor()
    {
        QFETCH(QSize, size);
        QFETCH(int, fromRight);
        ModeSelectionScreen screen { RoleScreens {} };
        // Shown before it is resized, because Qt delivers the resize event at once to a visible
        // widget but holds it back for a hidden one, and the geometry is read straight after.
        screen.show();
        screen.resize(size);
        const QRect button = screen.accountButton()->geometry();
        QCOMPARE(button.top(), 12);
        // left + width gives the true edge; QRect::right() would be one pixel less.
        QCOMPARE(size.width() - (button.left() + button.width()), fromRight);
        QCOMPARE(screen.footer()->height(), VersionFooter::kHeight);
        QCOMPARE(screen.footer()->text(), appVersionLabel());
    }

    void accountButtonOpensSignIn()
    {
        test::EntryScreenFixture f;
        ManualTicker ticker;
        bool opened = false;
        // The route has to exist before the click. Its factory sets the flag, so the test sees
        // that this very route was built, while depth 2 shows that the page was put on top of the
        // doors. The ticker is not advanced: signing in waits for no animation.
        f.nav->addRoute(QStringLiteral("/login"), [&opened] {
            opened = true;
            return new QWidget;
        });
        auto* screen = openDoors(f, ticker);
        QTest::mouseClick(screen->accountButton(), Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(f.nav->depth(), 2);
    }
};

TARVEX_TEST_MAIN(tst_ModeSelectionScreen)
#include "tst_mode_selection_screen.moc"
