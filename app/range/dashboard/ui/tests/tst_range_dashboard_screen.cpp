/*
 * Runs the whole range dashboard over a real controller, a test database and fake targets on
 * loopback addresses, and checks it as a user meets it. Most tests build a DashboardRig, connect
 * targets or write lanes straight into the lane manager, click in the window and then read back
 * the widgets, the lane state, the stored sessions or the lines a target received. Work between
 * the controller, the targets and the screen runs through the event loop, so results are mostly
 * polled with waitUntil() and not read right after a click. Other tests measure the layout at
 * fixed window sizes, compare reference pictures, or take the screen away and fire the
 * controller's notifiers once more to see that nothing is still listening.
 */
#include "players/player_repository.h"
#include "range/controller/lane_commands.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/lane_tools/ui/lane_session_sections.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;
using training::MatchPhase;

Q_DECLARE_METATYPE(QList<AppBarControl>)

namespace
{

// The deleter does nothing, so the fixture stays the owner of the object. Such a pointer keeps
// nothing alive: the fixture has to outlive every copy handed to a screen, which the member order
// of DashboardRig sees to.
template <typename T> std::shared_ptr<T> borrowed(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// Starts from the fixture's fast timings and sets the relay's own two: 150 ms of waiting holds
// three retry intervals of 50 ms. A target that sends no acknowledgement therefore delays a
// session start only briefly.
ControllerTiming dashboardTiming()
{
    ControllerTiming timing = range::test::fastControllerTiming();
    timing.relay.retryMs = 50;
    timing.relay.awaitLimitMs = 150;
    return timing;
}

// Returns the first overlay that is both visible and unfinished, or null. A finished overlay can
// stay in the widget tree until it is deleted, so without the second test a caller that opens a
// dialog twice could be given the old one. Callers poll this, as an overlay need not be there
// right after the click.
shell::ModalOverlay* openOverlay(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

// The same lane gives the same id and name each time, such as "player3" and "Shooter 3".
// configure() also stores that id in the database; fire() uses the shooter for a virtual lane
// without storing it.
players::Player shooter(int lane)
{
    players::Player player;
    player.id = QStringLiteral("player%1").arg(lane);
    player.name = QStringLiteral("Shooter %1").arg(lane);
    return player;
}

// A dashboard over a real controller, its database and loopback targets, in a navigator window.
struct DashboardRig {
    // The fixture is declared first and so destroyed last, after the navigator with the screen in
    // it. The screen holds borrowed pointers into the fixture, which would dangle if these two
    // members changed places.
    range::test::ControllerFixture fixture { dashboardTiming() };
    shell::Navigator navigator;
    RangeDashboardScreen* screen = nullptr;

    std::shared_ptr<players::PlayerRepository> players;

    explicit DashboardRig(
        QSize size = QSize(1280, 800), bool withPlayers = false, LaneDetailTiming laneDetail = {})
    {
        // The window gets its size and is shown before the screen is pushed, so the screen is laid
        // out at the size under test and its widgets can count as visible.
        navigator.resize(size);
        navigator.show();
        RangeDashboardScreen::Options options;
        options.laneDetail = std::move(laneDetail);
        // Without a repository the options carry no players. The tests that pick a shooter from
        // the lane panel's list ask for one; it works on the fixture's own database.
        if (withPlayers) {
            players = std::make_shared<players::PlayerRepository>(*fixture.session.helper);
            options.players = players;
        }
        screen = new RangeDashboardScreen(services(), options);
        navigator.push(screen);
    }

    // Builds a new set of borrowed pointers on each call, so a test can put a second screen over
    // the same controller, as the competition test does.
    DashboardServices services()
    {
        DashboardServices services;
        services.controller = borrowed(fixture.controller.get());
        services.lanes = borrowed(&fixture.lanes);
        services.sessions = borrowed(fixture.repository.get());
        services.health = borrowed(&fixture.health);
        return services;
    }

    // Targets on 127.0.0.(lane + 1) as lanes 1..count.
    bool connectTargets(int count)
    {
        for (int lane = 1; lane <= count; ++lane) {
            tarvex::test::FakeTarget& target = fixture.addTarget(lane, lane + 1);
            if (!fixture.registerTarget(target, std::nullopt, lane)) {
                return false;
            }
        }
        // A registered target is not yet a card: the grid follows through the event loop. Waiting
        // here lets tests call card(lane) right away. The grid must hold exactly count lanes, so
        // this is meant for a rig without other lanes.
        return tarvex::test::waitUntil([this, count] { return screen->laneGrid()->lanes().size() == count; });
    }

    tarvex::test::FakeTarget& target(int lane)
    {
        // Targets are kept in the order they were added, so lane 1 is at index 0. This holds for
        // lanes connected by connectTargets(), which adds them from 1 upwards.
        return *fixture.targets[static_cast<std::size_t>(lane - 1)];
    }

    // Puts the shooter in the database as well as on the lane. The session type decides where a
    // start leads: a 60-shot match begins in the sighting phase, an unlimited session goes
    // straight to the match phase. Tests that want shots to count at once pass unlimited.
    void configure(int lane, SessionType type = SessionType::match60)
    {
        const players::Player player = shooter(lane);
        storage::test::insertPlayer(*fixture.session.db, player.id);
        fixture.lanes.configureLane(lane, player, EventType::airRifle10m, type, RuleSet::issf, false);
    }

    // Scrolls the panel to the widget first, as the user would.
    void clickInPanel(QWidget* widget)
    {
        // The search ends at the nearest scroll area above the widget. A widget outside any scroll
        // area is clicked where it is.
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(widget);
                break;
            }
        }
        // A check box answers on its box and label, at its left.
        const int x = qobject_cast<QCheckBox*>(widget) ? 8 : widget->width() / 2;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, widget->height() / 2));
    }

    // The middle of a card selects its lane. The black box shield has a rectangle of its own on
    // the card and starts a check instead, so a test for the shield clicks there and does not use
    // this method. The card has to exist.
    void clickLane(int lane)
    {
        LaneCard* card = screen->laneGrid()->card(lane);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    }
    // Returns false, and clicks nothing, while the panel or the button is missing, hidden or
    // disabled. That makes it fit for waitUntil(): the polling goes on until the button can be
    // used, and the first true ends it, so there is one click.
    bool press(const QString& name)
    {
        auto* button = screen->laneDetailPanel() ? screen->laneDetailPanel()->button(name) : nullptr;
        if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
};

// The callbacks and notifiers the dashboard listens to while it lives.
enum class Notifier { connectionHealth, zeroReview, sightingExpired, expiredLanes, laneState, laneSet };

// A spy on the presenter signal that passes the notifier on.
std::unique_ptr<QSignalSpy> spyFor(RangeDashboardPresenter& presenter, Notifier notifier)
{
    // The lane set's case leaves the switch and gets its spy from the return at the end, which
    // also gives the function a result on every path.
    switch (notifier) {
    case Notifier::connectionHealth:
        return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::connectionNotice);
    case Notifier::zeroReview:
        return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::zeroReviewChanged);
    case Notifier::sightingExpired:
        return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::sightingExpiredChanged);
    case Notifier::expiredLanes:
        return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::relayLanesDone);
    case Notifier::laneState:
        return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::laneChanged);
    case Notifier::laneSet:
        break;
    }
    return std::make_unique<QSignalSpy>(&presenter, &RangeDashboardPresenter::laneSetChanged);
}

// Fires the notifier once more; round numbers keep each firing a real change.
void fire(range::test::ControllerFixture& fixture, Notifier notifier, int round)
{
    // Each case goes through the part of the controller that owns the notifier and not through the
    // presenter, so a firing travels the same path as in use. The round serves as a lane number
    // where the case needs one.
    switch (notifier) {
    case Notifier::connectionHealth:
        fixture.health.logDisconnect(round, std::nullopt, -60, std::nullopt, false);
        break;
    case Notifier::zeroReview: {
        training::Shot shot;
        shot.score = 0.0;
        fixture.controller->zeroReview().hold(round, shot, Json::object(), false);
        break;
    }
    case Notifier::sightingExpired:
        fixture.controller->relayClock().sightingExpired().set(true);
        break;
    case Notifier::expiredLanes:
        fixture.controller->relayClock().expiredLanes().set({ { round, MatchPhase::match } });
        break;
    case Notifier::laneState:
        // Round 1 disconnects lane 1, round 2 connects it and round 3 disconnects it again. Lane 1
        // starts out connected, so all three rounds change its state.
        fixture.lanes.setLaneConnected(1, round % 2 == 0);
        break;
    case Notifier::laneSet:
        // Rounds 1 to 3 add lanes 11, 12 and 13. A new number each time is what makes the set of
        // lanes change; the same number again would only update a lane.
        fixture.lanes.registerVirtualLane(
            10 + round, EventType::airRifle10m, SessionType::unlimited, shooter(10 + round), false);
        break;
    }
}

// Counts the stored rows, so it sees a session as complete once that is in the database and not
// just in the lane's state. Without a result row it gives -1, which matches no count a test waits
// for.
int completedSessions(range::test::ControllerFixture& fixture)
{
    auto count = fixture.session.db->prepare(
        std::string_view("SELECT COUNT(*) FROM sessions WHERE status = 'complete'"));
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

} // namespace

// QTest's data columns carry their values in a QVariant, so the enum has to be known as a meta
// type before addColumn<Notifier>() is used. The macro specialises a template of Qt's and
// therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Notifier)

class tst_RangeDashboardScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyRangeShowsTheScanState()
    {
        DashboardRig rig;
        QVERIFY(rig.screen->emptyState()->isVisible());
        QVERIFY(rig.screen->targetControlsSlot() != nullptr);
        QCOMPARE(rig.screen->targetControlsSlot()->objectName(), QStringLiteral("targetControlsSlot"));
        QCOMPARE(rig.screen->appBar()->title(), QStringLiteral("10M RANGE DASHBOARD"));
    }

    void connectedTargetsBecomeCardsAndAShotRedrawsItsCardOnly()
    {
        DashboardRig rig;
        QVERIFY(rig.connectTargets(3));
        QVERIFY(!rig.screen->emptyState()->isVisible());
        // Three in one row: in two columns the second row would reach below the view.
        QCOMPARE(rig.screen->laneGrid()->columns(), 3);
        // An unlimited session has no sighting phase, so the start below goes to MATCH and the
        // shot counts on the card at once.
        rig.configure(2, SessionType::unlimited);
        // The card is held through the start and the shot. That relies on cards being redrawn and
        // not replaced while the set of lanes stays the same.
        LaneCard* card = rig.screen->laneGrid()->card(2);
        QCOMPARE(card->status(), CardStatus::ready);

        rig.clickLane(2);
        QCOMPARE(rig.screen->presenter().selectedLane(), std::optional<int>(2));
        QVERIFY(rig.screen->laneDetailPanel()->isVisible());
        QVERIFY(rig.screen->laneGrid()->card(2)->inputs().isFocused);
        // The capture has to exist before the start button is pressed, or the line it waits for
        // could be written first.
        tarvex::test::LogCapture log;
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        QVERIFY(tarvex::test::waitUntil([card] { return card->status() == CardStatus::live; }));
        // The fake target has no reply set for the start, so the session runs without an
        // acknowledgement and the log says so with "ACKed: false".
        QVERIFY(tarvex::test::waitUntil([&log] {
            return log.contains(
                QStringLiteral("[Dashboard] Started session on lane 2 (phase: MATCH, ACKed: false)"));
        }));
        // Written once, as nothing behind the target answers; the target reads it a moment later.
        QVERIFY(tarvex::test::waitUntil([&rig] {
            return range::test::relayLinesOf(rig.target(2), QStringLiteral("SESSION_START")).size() >= 1;
        }));

        // Both spies are made after the session has started, so the signals of the start are not
        // counted. From here a shot may report lane 2 alone and must not report a changed set,
        // which would rebuild the cards.
        QSignalSpy changed(&rig.screen->presenter(), &RangeDashboardPresenter::laneChanged);
        QSignalSpy rebuilt(&rig.screen->presenter(), &RangeDashboardPresenter::laneSetChanged);
        rig.target(2).sendShot(1.0, 1.5);
        // The card's text is the last step of the shot's way from the socket to the screen.
        // Waiting for it means that the signals have been sent by the time the spies are read.
        QVERIFY(
            tarvex::test::waitUntil([card] { return card->progressText() == QStringLiteral("1 shots"); }));
        for (const QList<QVariant>& signal : changed) {
            QCOMPARE(signal.at(0).toInt(), 2);
        }
        QCOMPARE(rebuilt.count(), 0);
        QVERIFY(!card->scoreText().isEmpty());
    }

    void stoppingAPracticeLaneSendsStopAndCompletesItsTrainingRecord()
    {
        DashboardRig rig;
        QVERIFY(rig.connectTargets(1));
        // The default type is the 60-shot match, which begins with sighting; the test needs that
        // phase to press the skip button.
        rig.configure(1);
        rig.clickLane(1);
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return rig.fixture.lanes.getLane(1)->isSessionActive == true; }));
        QVERIFY(rig.fixture.repository->hasActiveSession(1));
        QCOMPARE(rig.fixture.lanes.getLane(1)->phase, MatchPhase::sighting);
        // The button comes with the panel's next redraw after the start, so the press is repeated
        // until it lands.
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.press(QStringLiteral("laneSkipSighting")); }));
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return bool(rig.fixture.lanes.getLane(1)->phase == MatchPhase::match); }));
        // The shot is sent after the target has been told of the new phase and the lane is in it.
        // Sent earlier, it could be taken as a sighting shot and matchShots would stay empty.
        QVERIFY(tarvex::test::waitUntil([&rig] {
            return !range::test::relayLinesOf(rig.target(1), QStringLiteral("PHASE_CHANGE")).isEmpty();
        }));
        rig.target(1).sendShot(0.5, 0.5);
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return bool(rig.fixture.lanes.getLane(1)->matchShots.size() == 1); }));
        // Empties the target's record so that the count of 1 below belongs to this stop alone.
        rig.target(1).clearReceived();
        QVERIFY(rig.press(QStringLiteral("laneStop")));
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return rig.target(1).countReceived(QStringLiteral("{\"STOP\":1}")) == 1; }));
        // The session's row is completed some time after the stop message has gone out, so the
        // database is polled.
        QVERIFY(tarvex::test::waitUntil([&rig] { return completedSessions(rig.fixture) == 1; }));
        QCOMPARE(rig.screen->laneGrid()->card(1)->status(), CardStatus::done);
    }

    void laneDetailPanelDisconnectsReconnectsAndClearsItsLane()
    {
        DashboardRig rig;
        QVERIFY(rig.connectTargets(2));
        rig.configure(2, SessionType::unlimited);
        rig.clickLane(2);
        LaneDetailPanel* panel = rig.screen->laneDetailPanel();
        QVERIFY(panel != nullptr && panel->isVisible());
        QCOMPARE(panel->width(), 360);
        QCOMPARE(panel->text(QStringLiteral("laneDetailTitle")), QStringLiteral("LANE 2"));
        QCOMPARE(panel->text(QStringLiteral("laneDetailLink")), QStringLiteral("● Connected"));
        QPushButton* connection = panel->button(QStringLiteral("laneDetailConnection"));
        QCOMPARE(connection->text(), QStringLiteral("DISCONNECT"));

        // DISCONNECT releases the target and leaves the lane waiting for RECONNECT.
        QTest::mouseClick(connection, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return rig.target(2).countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) == 1; }));
        // By the time the target has read the unlock, the lane is already marked as disconnected.
        // The notice and the closed socket can come later and are waited for.
        QVERIFY(!rig.fixture.lanes.getLane(2)->connected);
        QVERIFY(tarvex::test::waitUntil([&rig] {
            return shell::SnackBarMessenger::of(rig.screen)->currentText()
                == QStringLiteral("Disconnected Lane 2");
        }));
        QCOMPARE(panel->text(QStringLiteral("laneDetailLink")), QStringLiteral("● Disconnected"));
        QCOMPARE(connection->text(), QStringLiteral("RECONNECT"));
        // The controller's links are looked up by the target's address. It is still on the lane
        // after the disconnect, which is what lets RECONNECT find the target again.
        const QString key = *rig.fixture.lanes.getLane(2)->targetIp;
        // The old socket has to be gone before RECONNECT is pressed, or the link found afterwards
        // could still be the first one.
        QVERIFY(tarvex::test::waitUntil([&] { return !rig.fixture.controller->links().hasSocket(key); }));
        QVERIFY(panel->button(QStringLiteral("laneAssignShooter"))->isVisible());
        QVERIFY(!panel->button(QStringLiteral("laneMotorSettings"))->isVisible());

        QTest::mouseClick(connection, Qt::LeftButton);
        // Read straight after the click, before the event loop runs again: the button changes
        // within the click itself. It is disabled too, so a second click cannot start another
        // attempt.
        QCOMPARE(connection->text(), QStringLiteral("CONNECTING..."));
        QVERIFY(!connection->isEnabled());
        QVERIFY(tarvex::test::waitUntil([&] { return connection->text() == QStringLiteral("DISCONNECT"); }));
        QVERIFY(rig.fixture.lanes.getLane(2)->connected);
        QVERIFY(!panel->reconnecting());

        // A running session keeps its target; CLEAR on a ready lane empties it and closes the panel.
        QVERIFY(panel->button(QStringLiteral("laneClear"))->isVisible());
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        // While a session runs the button is disabled, so the lane cannot lose its target in the
        // middle of it.
        QVERIFY(tarvex::test::waitUntil([&] { return !connection->isEnabled(); }));
        QVERIFY(rig.press(QStringLiteral("laneStop")));
        // CLEAR can be pressed again once the stop has been worked through, hence the polling.
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.press(QStringLiteral("laneClear")); }));
        QVERIFY(!rig.fixture.lanes.getLane(2)->shooter);
        // Clearing the lane takes the panel away, so the panel and connection pointers from above
        // must not be used from here on.
        QCOMPARE(rig.screen->laneDetailPanel(), nullptr);
        QCOMPARE(rig.screen->presenter().selectedLane(), std::nullopt);
    }

    void aLongShooterNameEndsInAnEllipsis_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    // The lane's shooter list names a shooter whose name is longer than the panel: the name ends in
    // an ellipsis with the whole name as its tooltip, and a tap still puts that shooter on the lane.
    void aLongShooterNameEndsInAnEllipsis()
    {
        QFETCH(QSize, size);
        DashboardRig rig(size, true);
        const QString longName = QStringLiteral("Asha Ramanathan-Whitfield Konstantinopoulou");
        players::Player player;
        player.name = longName;
        player.pin = QStringLiteral("4821");
        // waitFor() runs an event loop until the coroutine is done, so the player is stored before
        // the lane's list is opened.
        QVERIFY(QCoro::waitFor(rig.players->createPlayer(player)).has_value());
        QVERIFY(rig.connectTargets(1));
        rig.clickLane(1);
        LaneDetailPanel* panel = rig.screen->laneDetailPanel();
        QLabel* name = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            // Every row of the list uses the same object name for its label, and the visible text
            // is shortened. The tooltip holds the whole name, so it is what identifies the row.
            for (auto* label : panel->findChildren<QLabel*>(QStringLiteral("shooterResultName"))) {
                if (label->isVisible() && label->toolTip() == longName) {
                    name = label;
                }
            }
            return name != nullptr;
        }));
        QStringList faults;
        // The check covers the whole window but keeps the faults of this one label, so the test
        // speaks for the long name and for nothing else on the page.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(*rig.screen->window())) {
            if (fault.widget == name) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
        // The label sits inside the row's button. The button is what takes the tap, so the click
        // goes to the parent.
        rig.clickInPanel(qobject_cast<QPushButton*>(name->parentWidget()));
        QVERIFY(tarvex::test::waitUntil([&] { return bool(rig.fixture.lanes.getLane(1)->shooter); }));
        QCOMPARE(rig.fixture.lanes.getLane(1)->shooter->name, longName);
    }

    void laneSettingsPickAShooterAndLockWhileTheSessionRuns()
    {
        DashboardRig rig(QSize(1280, 800), true);
        for (const char* name : { "Qzana Berg", "Jonas Lind", "Marqzana Holt" }) {
            players::Player player;
            player.name = QString::fromUtf8(name);
            player.pin = QStringLiteral("4821");
            QVERIFY(QCoro::waitFor(rig.players->createPlayer(player)).has_value());
        }
        QVERIFY(rig.connectTargets(1));
        rig.clickLane(1);
        LaneDetailPanel* panel = rig.screen->laneDetailPanel();
        LaneSessionSections* sections = panel->sections();
        QVERIFY(tarvex::test::waitUntil([&] { return sections->shownPlayers().size() >= 3; }));
        // The number is taken from the list and not written as 3, as the wait above accepts a
        // longer list. It is compared again once the search has been cleared.
        const qsizetype everyone = sections->shownPlayers().size();
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("laneShooterSection"))->isVisible());
        QVERIFY(panel->button(QStringLiteral("laneAssignShooter"))->isVisible());

        // The search narrows the list; a tap puts the shooter on the lane with the shooter's own event.
        QTest::keyClicks(sections->searchField(), QStringLiteral("QZAN"));
        // Two of the three names contain the typed letters, one of them inside a word and in lower
        // case. The result of 2 shows that the search ignores case and does not look at the start
        // of a word only.
        QCOMPARE(sections->shownPlayers().size(), 2);
        // Copied before the tap, because the tap empties the search and the list then starts with
        // the full set again.
        const players::Player anna = sections->shownPlayers().first();
        QPushButton* row = panel->findChild<QPushButton*>(QStringLiteral("shooterResult"));
        rig.clickInPanel(row);
        QVERIFY(tarvex::test::waitUntil([&] { return bool(rig.fixture.lanes.getLane(1)->shooter); }));
        QCOMPARE(rig.fixture.lanes.getLane(1)->shooter->name, anna.name);
        // The lane takes the shooter's primary event. The session type has no such source and
        // begins as unlimited.
        QCOMPARE(rig.fixture.lanes.getLane(1)->eventType, std::optional(players::primaryEventType(anna)));
        QCOMPARE(rig.fixture.lanes.getLane(1)->sessionType, std::optional(SessionType::unlimited));
        QVERIFY(sections->searchField()->text().isEmpty());
        QCOMPARE(sections->shownPlayers().size(), everyone);

        // Looks the chip up anew on each call instead of keeping a pointer, so a chip replaced by
        // a redraw is no danger. It goes by the chipLabel property, as the chips share one object
        // name. The answer is null when no chip has the label.
        const auto chipNamed = [panel](const QString& label) -> QPushButton* {
            for (QPushButton* chip : panel->findChildren<QPushButton*>(QStringLiteral("sessionTypeChip"))) {
                if (chip->property("chipLabel").toString() == label) {
                    return chip;
                }
            }
            return nullptr;
        };
        rig.clickInPanel(chipNamed(QStringLiteral("60-Shot")));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.fixture.lanes.getLane(1)->sessionType == std::optional(SessionType::match60);
        }));
        QVERIFY(tarvex::test::waitUntil([&] { return chipNamed(QStringLiteral("60-Shot"))->isChecked(); }));

        // A running session locks the session type; the scoring switch still changes the totals.
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.fixture.lanes.getLane(1)->isSessionActive; }));
        // The badge shows that the panel has drawn the running session. Clicked before that, the
        // chip might still be in its unlocked state.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return panel->findChild<QLabel*>(QStringLiteral("sectionBadge")); }));
        // The chip can still be clicked while it is locked: the click is answered with a notice
        // and the lane keeps the type it had.
        rig.clickInPanel(chipNamed(QStringLiteral("40-Shot")));
        QCOMPARE(shell::SnackBarMessenger::of(rig.screen)->currentText(),
            QStringLiteral("Cannot change session type while session is active"));
        QCOMPARE(rig.fixture.lanes.getLane(1)->sessionType, std::optional(SessionType::match60));
        // With whole-number scoring the total reads "0 (0.0)", the decimal figure in brackets.
        // With the decimal switch on, the decimal figure stands alone as "0.0".
        QCOMPARE(panel->text(QStringLiteral("scoringTotal")), QStringLiteral("0 (0.0)"));
        rig.clickInPanel(panel->findChild<QCheckBox*>(QStringLiteral("decimalScoringSwitch")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return panel->text(QStringLiteral("scoringTotal")) == QStringLiteral("0.0"); }));
        QVERIFY(rig.fixture.lanes.getLane(1)->useDecimal);

        // "Change shooter" ends the lane's session state and keeps its event and session type.
        rig.clickInPanel(panel->findChild<QPushButton*>(QStringLiteral("changeShooter")));
        QVERIFY(tarvex::test::waitUntil([&] { return !rig.fixture.lanes.getLane(1)->shooter; }));
        QVERIFY(!rig.fixture.lanes.getLane(1)->isSessionActive);
        QCOMPARE(rig.fixture.lanes.getLane(1)->sessionType, std::optional(SessionType::match60));
        QVERIFY(tarvex::test::waitUntil([&] { return sections->searchField()->isVisible(); }));
    }

    void laneSettingsHeadingsDrawTheKitsSigns_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("sign");
        // True for the two sections that may not change during a session, the event and the
        // session type. Shooter, scoring and series carry no lock.
        QTest::addColumn<bool>("locks");
        QTest::newRow("shooter") << QStringLiteral("laneShooterSection") << int(shell::KitIcon::person)
                                 << false;
        QTest::newRow("event") << QStringLiteral("laneEventSection") << int(shell::KitIcon::targetCross)
                               << true;
        QTest::newRow("session type")
            << QStringLiteral("laneSessionTypeSection") << int(shell::KitIcon::timer) << true;
        QTest::newRow("scoring") << QStringLiteral("laneScoringSection") << int(shell::KitIcon::table)
                                 << false;
        QTest::newRow("series") << QStringLiteral("laneSeriesSection") << int(shell::KitIcon::rankedList)
                                << false;
    }

    void laneSettingsHeadingsDrawTheKitsSigns()
    {
        QFETCH(QString, section);
        QFETCH(int, sign);
        QFETCH(bool, locks);
        DashboardRig rig(QSize(1280, 800), true);
        players::Player player;
        player.name = QStringLiteral("Qzana Berg");
        player.pin = QStringLiteral("4821");
        QVERIFY(QCoro::waitFor(rig.players->createPlayer(player)).has_value());
        QVERIFY(rig.connectTargets(1));
        rig.clickLane(1);
        LaneDetailPanel* panel = rig.screen->laneDetailPanel();
        LaneSessionSections* sections = panel->sections();
        QVERIFY(tarvex::test::waitUntil([&] { return !sections->shownPlayers().isEmpty(); }));
        rig.clickInPanel(panel->findChild<QPushButton*>(QStringLiteral("shooterResult")));
        QVERIFY(tarvex::test::waitUntil([&] { return bool(rig.fixture.lanes.getLane(1)->shooter); }));
        // The locks are drawn for a running session only, so one is started before the sections
        // are read.
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.fixture.lanes.getLane(1)->isSessionActive; }));

        // The heading's sign is the kit's, painted in the heading's grey; no picture character is left
        // in the section, the running session's lock included.
        QWidget* part = panel->findChild<QWidget*>(section);
        QVERIFY(part != nullptr);
        QVERIFY(
            tarvex::test::waitUntil([&] { return part->findChild<QLabel*>(QStringLiteral("sectionSign")); }));
        auto* heading = part->findChild<QLabel*>(QStringLiteral("sectionSign"));
        QCOMPARE(heading->property("kitSign").toInt(), sign);
        // Compares the pixels with the same sign drawn afresh at 14 pixels in the heading's grey,
        // so a sign in another colour or size fails even if the property names the right one.
        QCOMPARE(heading->pixmap().toImage(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), QColor(0x8B, 0x94, 0x9E), 14)
                .pixmap(14, 14)
                .toImage());
        auto* lock = part->findChild<QLabel*>(QStringLiteral("sectionBadgeSign"));
        // Checks both ways: a locking section has to have the sign, and a section that does not
        // lock must not have one.
        QCOMPARE(lock != nullptr, locks);
        if (locks) {
            QCOMPARE(lock->property("kitSign").toInt(), int(shell::KitIcon::lock));
            QVERIFY(!lock->pixmap().isNull());
            QCOMPARE(
                part->findChild<QLabel*>(QStringLiteral("sectionBadge"))->text(), QStringLiteral("LOCKED"));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*part).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*part).join(QLatin1Char('|'))));
    }

    void theLanePanelsSignsAreTheKits_data()
    {
        // The enums travel through the table as plain ints and are cast back in the test, so they
        // need no meta type of their own.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("clock");
        QTest::newRow("unlimited counts up") << int(SessionType::unlimited) << int(shell::KitIcon::timer);
        QTest::newRow("60 shots count down") << int(SessionType::match60) << int(shell::KitIcon::hourglass);
    }

    // The lane panel's close, its shot details heading, its clock and its paused status draw the
    // kit's signs: the range machine's fonts drew the cross, menu, stopwatch, hourglass and pause
    // characters in colour or as empty boxes.
    void theLanePanelsSignsAreTheKits()
    {
        QFETCH(int, type);
        QFETCH(int, clock);
        DashboardRig rig;
        QVERIFY(rig.connectTargets(1));
        rig.configure(1, static_cast<SessionType>(type));
        rig.clickLane(1);
        LaneDetailPanel* panel = rig.screen->laneDetailPanel();
        QPushButton* close = panel->button(QStringLiteral("laneDetailClose"));
        QVERIFY(close->text().isEmpty());
        QVERIFY(!close->icon().isNull());
        // The button has no text, so its accessible name is what tells a screen reader its
        // purpose, and the kitSign property tells the test which picture it carries.
        QCOMPARE(close->property("kitSign").toInt(), int(shell::KitIcon::close));
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.fixture.lanes.getLane(1)->isSessionActive; }));
        // The shot details are there from the start but hidden until the lane has a shot, so one
        // is sent before the heading is read.
        rig.target(1).sendShot(0.5, 0.5);
        QWidget* details = panel->findChild<QWidget*>(QStringLiteral("laneShotDetails"));
        QVERIFY(tarvex::test::waitUntil([&] { return details->isVisible(); }));
        auto* heading = details->findChild<QLabel*>(QStringLiteral("sectionSign"));
        QCOMPARE(heading->property("kitSign").toInt(), int(shell::KitIcon::menu));
        QCOMPARE(details->findChild<QLabel*>(QStringLiteral("sectionTitle"))->text(),
            QStringLiteral("SHOT DETAILS"));
        auto* clockSign = panel->findChild<QLabel*>(QStringLiteral("laneClockSign"));
        QVERIFY(tarvex::test::waitUntil([&] { return clockSign->isVisible(); }));
        QCOMPARE(clockSign->property("kitSign").toInt(), clock);
        QVERIFY(!clockSign->pixmap().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));

        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.press(QStringLiteral("lanePause")); }));
        auto* paused = panel->findChild<QLabel*>(QStringLiteral("laneStatusSign"));
        QVERIFY(tarvex::test::waitUntil([&] { return paused->isVisible(); }));
        QCOMPARE(paused->property("kitSign").toInt(), int(shell::KitIcon::pause));
        // The other states put a dot in front of the title as a character. The paused state has a
        // painted sign, so the title must not start with the dot as well.
        QVERIFY(!panel->text(QStringLiteral("laneStatusTitle")).startsWith(QStringLiteral("●")));
        // The characters are searched for a second time because pausing puts new texts on the
        // panel.
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));
    }

    void blackBoxShieldOfAPracticeMatchChecksTheTargetsCounts()
    {
        DashboardRig rig;
        QVERIFY(rig.connectTargets(1));
        tarvex::test::FakeTarget& target = rig.target(1);
        // The replies have to be in place before the session starts, as the black box is armed
        // through them. The last one answers the later check with SYNCED true, which leads to the
        // "in sync" notice.
        target.setReply(QStringLiteral("SET_COMP"), Json { { "ACK", "SET_COMP" }, { "OK", true } });
        target.setReply(QStringLiteral("COMP_PHASE"), Json { { "ACK", "COMP_PHASE" } });
        target.setReply(QStringLiteral("COMP_CHECK"), Json { { "ACK", "COMP_CHECK" }, { "SYNCED", true } });
        rig.configure(1, SessionType::match60);
        rig.clickLane(1);
        QVERIFY(rig.press(QStringLiteral("laneStart")));
        LaneCard* card = rig.screen->laneGrid()->card(1);
        // There is no black box session for the lane until the start has got that far, so the null
        // test comes before armed().
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.fixture.controller->practiceBlackBoxes().session(1) != nullptr
                && rig.fixture.controller->practiceBlackBoxes().session(1)->armed();
        }));
        // The shield shows with the card's next redraw.
        target.sendShot(0.5, 0.5);
        QVERIFY(tarvex::test::waitUntil([&] { return card->inputs().blackBoxArmed; }));
        // Clears the record before the click on the shield, so that the one COMP_CHECK counted
        // below is the answer to this click.
        target.clearReceived();
        // The shield's rectangle is in the card's own coordinates, which are also what
        // mouseClick() takes. A click elsewhere on the card would select the lane instead.
        const QPoint shield = card->shieldRect().center().toPoint();
        QTest::mouseClick(card, Qt::LeftButton, {}, shield);
        QVERIFY(tarvex::test::waitUntil([&] {
            return shell::SnackBarMessenger::of(rig.screen)->currentText()
                == QStringLiteral("Black Box: lane 1 in sync");
        }));
        // The session is still in its sighting phase, so the one shot counts as a sighter: SIGHT
        // is 1 and MATCH is 0.
        QVERIFY(target.countReceived(QStringLiteral("{\"COMP_CHECK\":1,\"MATCH\":0,\"SIGHT\":1}")) == 1);
    }

    void heldZeroScoresAreDecidedOnOneCardInQueueOrder()
    {
        DashboardRig rig;
        ZeroReviewQueue& queue = rig.fixture.controller->zeroReview();
        training::Shot zero;
        zero.decimalScore = 0.0;
        // Both shots are held before the event loop runs, so the card finds two entries waiting
        // and has to start with the one held first, lane 2.
        queue.hold(2, zero, Json { { "N", 0 } }, false);
        queue.hold(6, zero, Json::object(), true);
        // The card on show; a closed one may linger until its overlay is gone.
        const auto card = [&]() -> ZeroReviewCard* {
            for (ZeroReviewCard* shown : rig.screen->window()->findChildren<ZeroReviewCard*>()) {
                if (shown->isVisible()) {
                    return shown;
                }
            }
            return nullptr;
        };
        // Several buttons may share the name, so the first one that is visible and enabled is
        // clicked. It calls card() without a null test: a card has to be on show when it is used.
        const auto press = [&](const char* name) {
            for (QPushButton* button : card()->findChildren<QPushButton*>(QLatin1String(name))) {
                if (button->isVisible() && button->isEnabled()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            }
            return false;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return card() != nullptr; }));
        QCOMPARE(rig.screen->window()->findChildren<ZeroReviewCard*>().size(), 1);
        QCOMPARE(card()->shownLane(), std::optional<int>(2));
        // The claim marks the queue's prompt as taken while a card is open. Two holds and still
        // one card is what it stands for.
        QVERIFY(queue.reviewPromptClaimed());

        QVERIFY(press("zeroReviewReshoot"));
        QVERIFY(!queue.hasHold(2));
        // The decision takes lane 2 out of the queue and the same card moves on to lane 6 within
        // the click, so nothing is waited for.
        QCOMPARE(card()->shownLane(), std::optional<int>(6));
        QVERIFY(press("zeroReviewAccept"));
        QVERIFY(tarvex::test::waitUntil([&] { return card() == nullptr; }));
        // The claim is given back after the card has closed. The test waits for that, as the next
        // hold is to open a new card, which needs the prompt to be free.
        QVERIFY(tarvex::test::waitUntil([&] { return !queue.reviewPromptClaimed(); }));

        // The next held 0.0 opens a card of its own.
        queue.hold(9, zero, Json::object(), false);
        QVERIFY(tarvex::test::waitUntil([&] { return card() != nullptr && card()->shownLane() == 9; }));
    }

    void zeroScoreReviewsOpenThisRunsReviewLog()
    {
        DashboardRig rig;
        QWidget* control = rig.screen->appBar()->control(AppBarControl::zeroReviews);
        QVERIFY(control != nullptr);
        QTest::mouseClick(control, Qt::LeftButton);
        ZeroReviewLogPanel* page = nullptr;
        // The condition also stores the page it finds, so page is set when the wait succeeds. The
        // cast gives null while another screen is on top.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<ZeroReviewLogPanel*>(rig.navigator.top())) != nullptr; }));
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->emptyText(), QStringLiteral("No zero-score reviews in this session."));

        // A held 0.0 of this run is listed after a refresh.
        training::ZeroReviewEntry entry;
        entry.lane = 5;
        entry.shotNumber = 9;
        // The page lists the entries of the current run, which it knows by the controller's id. An
        // entry with another id would not belong to this run's list.
        entry.sessionId = rig.fixture.controller->controllerId();
        // The insert gives back the new row's number, so a value above 0 means that it was stored.
        QVERIFY(QCoro::waitFor(rig.fixture.controller->zeroReviewLog().insertPendingReview(entry)) > 0);
        QTest::mouseClick(
            page->findChild<QPushButton*>(QStringLiteral("zeroReviewLogRefresh")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return page->shownRows().size() == 1; }));
        QCOMPARE(page->shownRows().first().at(1), QStringLiteral("PENDING"));
        // The lane is padded to two digits, 5 as "05", while the shot number is shown as it is.
        QVERIFY(page->shownRows().first().at(0).startsWith(QStringLiteral("LANE 05   Shot 9")));
    }

    void appBarControlsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        // Tells whether the Players button has room for its word. At 850 pixels it has not, and
        // the tooltip still gives the name.
        QTest::addColumn<bool>("wideText");
        QTest::newRow("850") << 850 << false;
        QTest::newRow("1200") << 1200 << true;
        QTest::newRow("1600") << 1600 << true;
    }
    void appBarControlsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wideText);
        DashboardRig rig(QSize(width, 800));
        QVERIFY(tarvex::test::waitUntil([&rig, width] { return rig.screen->width() == width; }));
        // The expected controls come from appBarControls() for the width's class and not from a
        // list written here. The test thus checks that the bar follows that rule, with the other
        // facts at their defaults.
        AppBarFacts facts;
        facts.width = widthClassFor(width);
        QCOMPARE(rig.screen->appBar()->controls(), appBarControls(facts));
        for (AppBarControl control : appBarControls(facts)) {
            QVERIFY2(
                rig.screen->appBar()->control(control) != nullptr, qPrintable(appBarControlName(control)));
        }
        auto* players = qobject_cast<QToolButton*>(rig.screen->appBar()->control(AppBarControl::players));
        QCOMPARE(players->toolTip(), QStringLiteral("Players"));
        QCOMPARE(players->text() == QStringLiteral("PLAYERS"), wideText);
        QVERIFY(rig.screen->appBar()->homeButton()->isVisible());
    }

    void competitionModeHasNoHomeAndExitNeedsTheWord()
    {
        DashboardRig rig;
        // The rig's own screen was made before the controller had a competition, so the context is
        // set first and a second screen is then built over the same controller and takes the first
        // one's place.
        rig.fixture.controller->setCompetitionContext(range::test::competitionRelayOn({ 1 }));
        auto* screen = new RangeDashboardScreen(rig.services(), {});
        rig.navigator.replace(screen);
        QVERIFY(
            tarvex::test::waitUntil([&] { return rig.navigator.top() == screen && screen->isVisible(); }));
        QCOMPARE(screen->appBar()->title(), QStringLiteral("COMPETITION DASHBOARD"));
        QVERIFY(!screen->appBar()->homeButton()->isVisible());
        QCOMPARE(screen->appBar()->controls().last(), AppBarControl::exitCompetition);

        screen->runExitCompetitionFlow();
        shell::ModalOverlay* overlay = nullptr;
        // The overlay is stored by the condition itself and is not null once the wait has
        // succeeded.
        QVERIFY(tarvex::test::waitUntil([&] { return (overlay = openOverlay(rig.navigator)) != nullptr; }));
        auto* field = overlay->findChild<QLineEdit*>(QStringLiteral("exitConfirmField"));
        auto* confirm = overlay->findChild<QPushButton*>(QStringLiteral("exitConfirm"));
        field->setText(QStringLiteral("EXI"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Gives a wrongly accepted word time to close the dialog, so that the check after it means
        // something. Three letters of the word must leave it open.
        tarvex::test::spinFor(50);
        QVERIFY(!overlay->isFinished());
        // Blanks around the word and small letters are accepted, so " exit " counts as the word.
        field->setText(QStringLiteral(" exit "));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::RangeUseChooser*>(rig.navigator.top()) != nullptr; }));
        // The chooser stands alone in the navigator, so there is no dashboard left below it to go
        // back to.
        QCOMPARE(rig.navigator.depth(), 1);
    }

    void homeAsksFirst()
    {
        DashboardRig rig;
        QTest::mouseClick(rig.screen->appBar()->homeButton(), Qt::LeftButton);
        shell::ModalOverlay* overlay = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (overlay = openOverlay(rig.navigator)) != nullptr; }));
        QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("homeCancel")), Qt::LeftButton);
        // Leaves time for a wrong change of screen to happen before the dashboard is checked to be
        // still on top.
        tarvex::test::spinFor(50);
        QCOMPARE(rig.navigator.top(), rig.screen);
        QTest::mouseClick(rig.screen->appBar()->homeButton(), Qt::LeftButton);
        // The cancelled overlay may still be in the tree. openOverlay() passes over finished ones,
        // so this is the second dialog.
        QVERIFY(tarvex::test::waitUntil([&] { return (overlay = openOverlay(rig.navigator)) != nullptr; }));
        QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("homeConfirm")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::RangeUseChooser*>(rig.navigator.top()) != nullptr; }));
    }

    void selectAllTakesConnectedLanesOnly()
    {
        DashboardRig rig;
        QVERIFY(rig.connectTargets(3));
        rig.fixture.lanes.setLaneConnected(2, false);
        QVERIFY(tarvex::test::waitUntil(
            [&rig] { return rig.screen->laneGrid()->card(2)->status() == CardStatus::disconnected; }));
        QCOMPARE(rig.screen->laneGrid()->card(2)->overlayText(), QStringLiteral("DISCONNECTED"));
        // Takes lanes 1 and 3, as lane 2 is disconnected. The second call finds the connected
        // lanes selected and clears the selection instead of adding lane 2.
        rig.screen->presenter().toggleSelectAllLanes();
        QCOMPARE(rig.screen->presenter().selectedLanes(), QSet<int>({ 1, 3 }));
        QVERIFY(rig.screen->laneGrid()->card(3)->inputs().isChecked);
        QCOMPARE(rig.screen->presenter().targetLanes().size(), 2);
        rig.screen->presenter().toggleSelectAllLanes();
        QVERIFY(rig.screen->presenter().selectedLanes().isEmpty());
    }

    void eightShootingLanesAtTwoWindowSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("columns");
        // The lane panel takes 360 pixels: 920 left give three columns, 1560 four (two rows of eight).
        QTest::newRow("1280x800") << QSize(1280, 800) << "dashboard_8_lanes_1280x800.png" << 3;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << "dashboard_8_lanes_1920x1080.png" << 4;
    }
    void eightShootingLanesAtTwoWindowSizes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, reference);
        // The panel's clock stands 7 s into the selected lane's session, however long the set-up took.
        LaneManager* lanes = nullptr;
        LaneDetailTiming still;
        // The clock is made before the rig, and the lane manager exists only inside the rig, so
        // the pointer is captured by reference and filled in afterwards. Until then, and until
        // lane 3 has a running timer, the clock gives the real time. The pointer is declared ahead
        // of the rig and so outlives the screen that calls this.
        still.clockUs = [&lanes] {
            const LaneState* lane = lanes ? lanes->lanePointer(3) : nullptr;
            return lane && lane->timerStartedAt ? *lane->timerStartedAt + 7'000'000 : nowMicros();
        };
        DashboardRig rig(size, false, still);
        lanes = &rig.fixture.lanes;
        // Sets a fixed name and sends the signal by hand, so the chip in the picture reads the
        // same on every machine.
        rig.fixture.controller->setControllerName(QStringLiteral("Range A"));
        Q_EMIT rig.fixture.controller->changed();
        // The lanes are written straight into the manager, without targets. Even lanes are 60-shot
        // matches in their sighting phase and odd ones unlimited sessions in the match phase, so
        // the picture holds both kinds of card.
        for (int lane = 1; lane <= 8; ++lane) {
            rig.fixture.lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane + 1));
            rig.configure(lane, lane % 2 == 0 ? SessionType::match60 : SessionType::unlimited);
            rig.fixture.lanes.startLaneSession(
                lane, lane % 2 == 0 ? MatchPhase::sighting : MatchPhase::match);
            rig.fixture.lanes.updateLane(lane, [lane](const LaneState& state) {
                LaneChanges changes;
                // Gives four signal strengths that repeat: lanes 1 to 4 get -53, -61, -69 and -45,
                // and lane 5 begins again at -53.
                changes.rssi = -45 - 8 * (lane % 4);
                return state.with(changes);
            });
            // Lane n gets n shots, with places, scores and times all worked out from the two
            // numbers, so the picture repeats exactly. Lane 2's second shot (shot 1) lies at 0.2,
            // 1.0 and scores 9, or 10.1 in decimals. The last argument of addShot() is true for
            // the even lanes, which are still sighting.
            for (int shot = 0; shot < lane; ++shot) {
                training::Shot hit;
                hit.x = (shot % 3) * 1.5 - 1.5 + lane * 0.1;
                hit.y = (shot % 2) * 2.0 - 1.0;
                hit.score = 10 - shot % 2;
                hit.decimalScore = 10.4 - shot * 0.3;
                hit.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + lane * 1000 + shot);
                rig.fixture.lanes.addShot(lane, hit, lane % 2 == 0);
            }
        }
        // Lane 3 is the one shown in the panel and lane 5 is ticked, so the picture and the text
        // check below see a focused and a chosen card.
        rig.screen->presenter().selectLane(3);
        rig.screen->presenter().toggleLaneSelection(5);
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.screen->laneGrid()->lanes().size() == 8; }));
        tarvex::test::spinFor(50);

        // The regions of the page: app bar on top, the grid under it, the target controls slot under
        // the grid, the lane panel at the right.
        const auto frameOf = [&rig](QWidget* widget) {
            return QRect(widget->mapTo(rig.screen, QPoint(0, 0)), widget->size());
        };
        const QRect bar = frameOf(rig.screen->appBar());
        const QRect grid = frameOf(rig.screen->laneGrid()->parentWidget());
        const QRect slot = frameOf(rig.screen->targetControlsSlot());
        const QRect panel = frameOf(rig.screen->laneDetailPanel());
        QCOMPARE(bar.top(), 0);
        QCOMPARE(bar.width(), size.width());
        // QRect's bottom() and right() give the last row and column inside the rectangle, so a
        // widget that joins directly below starts at bottom() + 1.
        QVERIFY(grid.top() >= bar.bottom());
        QVERIFY(slot.top() >= grid.bottom());
        QVERIFY(panel.left() >= grid.right());
        QVERIFY(rig.screen->laneDetailPanel()->isVisible());
        QTEST(rig.screen->laneGrid()->columns(), "columns");
        const QRect first = frameOf(rig.screen->laneGrid()->card(1));
        QCOMPARE(first.topLeft() - grid.topLeft(), QPoint(16, 16));
        // The ratio of width to height is compared to one decimal place: 11 stands for anything
        // that rounds to 1.1.
        QCOMPARE(qRound(first.width() / double(first.height()) * 10), 11);

        // Every pending layout settles first: on a busy machine the app bar may not have laid out yet.
        tarvex::test::spinFor(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString why = tarvex::test::referencePictureMismatch(
            rig.screen->grab().toImage(), tarvex::test::testDataPath(reference));
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // Every text the lane cards paint reads on the card (lane, state, bib, shooter, event,
        // figures), the chosen and the focused card's too.
        QStringList faults;
        for (int lane = 1; lane <= 8; ++lane) {
            LaneCard* card = rig.screen->laneGrid()->card(lane);
            // Eight lanes in three columns make three rows, and a card scrolled out of the view
            // has no visible region and is left out.
            if (card->visibleRegion().isEmpty()) {
                continue;
            }
            // A card on which no text was found would have no faults either. Asking for at least
            // four texts keeps the check from passing on nothing.
            QVERIFY(tarvex::test::paintedTexts(*card).size() >= 4);
            faults += tarvex::test::unreadablePaintedTexts(*card);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every button of the bar says what it does by its name or its sign, not by a first letter.
    void theBarsButtonsCarryTheirNamesOrSigns_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void theBarsButtonsCarryTheirNamesOrSigns()
    {
        QFETCH(QSize, size);
        DashboardRig rig(size);
        QVERIFY(rig.connectTargets(2));
        int checked = 0;
        for (QToolButton* button : rig.screen->appBar()->findChildren<QToolButton*>()) {
            if (!button->isVisible()) {
                continue;
            }
            // A drawn icon, or a one-glyph sign such as the operations heart; never a lone letter.
            const bool sign = !button->icon().isNull()
                || (button->text().size() == 1 && !button->text().at(0).isLetterOrNumber());
            const bool name = button->text().size() > 1;
            QVERIFY2(sign || name, qPrintable(button->objectName() + QStringLiteral(": ") + button->text()));
            // A button known by its sign alone has to explain itself in a tooltip; one with a
            // written name may do without.
            QVERIFY2(!button->toolTip().isEmpty() || name, qPrintable(button->objectName()));
            ++checked;
        }
        // The loop passes over hidden buttons, so this makes sure that it has looked at a full bar
        // and not at an empty one.
        QVERIFY(checked >= 8);
    }

    // A few lanes on a large window: every card, its name and score strip too, inside the view.
    void aFewLanesFitTheView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("lanes");
        QTest::newRow("1920 x 1080, 4 lanes") << QSize(1920, 1080) << 4;
        QTest::newRow("1920 x 1080, 2 lanes") << QSize(1920, 1080) << 2;
        QTest::newRow("1920 x 1080, 6 lanes") << QSize(1920, 1080) << 6;
        QTest::newRow("1280 x 800, 4 lanes") << QSize(1280, 800) << 4;
    }
    void aFewLanesFitTheView()
    {
        QFETCH(QSize, size);
        QFETCH(int, lanes);
        DashboardRig rig(size);
        QVERIFY(rig.connectTargets(lanes));
        tarvex::test::spinFor(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* view = rig.screen->laneGrid()->parentWidget();
        // The view is the widget the grid lies in, and each card's place is worked out in that
        // widget's coordinates. A card that reaches one pixel beyond it, and would need scrolling,
        // fails.
        const QRect shown(QPoint(0, 0), view->size());
        for (int lane = 1; lane <= lanes; ++lane) {
            LaneCard* card = rig.screen->laneGrid()->card(lane);
            const QRect place(card->mapTo(view, QPoint(0, 0)), card->size());
            QVERIFY2(shown.contains(place),
                qPrintable(QStringLiteral("lane %1 at %2,%3 %4x%5 in a view of %6x%7")
                               .arg(lane)
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height())
                               .arg(shown.width())
                               .arg(shown.height())));
        }
    }

    // The lane detail, TV, lane displays and operations panels opened together from the app bar: the
    // window keeps its size, no lane card is squeezed below the smallest card, and every panel is
    // inside the window or reached by scrolling the row sideways.
    void everySidePanelOpensInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << false;
    }
    void everySidePanelOpensInsideTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        DashboardRig rig(size);
        QVERIFY(rig.connectTargets(4));
        // Opens the lane panel first; the three buttons below then add their panels beside it, so
        // four are open at once.
        rig.clickLane(1);
        QVERIFY(tarvex::test::waitUntil([&] { return rig.screen->laneDetailPanel() != nullptr; }));
        for (const AppBarControl control :
            { AppBarControl::tvDisplays, AppBarControl::laneDisplays, AppBarControl::opsButton }) {
            QWidget* button = rig.screen->appBar()->control(control);
            QVERIFY2(button != nullptr && button->isVisible(), qPrintable(appBarControlName(control)));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.screen->findChild<QWidget*>(QStringLiteral("opsMonitorPanel")) != nullptr; }));
        tarvex::test::spinFor(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A row of panels with large minimum widths could push the window wider. It has to keep
        // its size and leave the excess to scrolling.
        QCOMPARE(rig.navigator.size(), size);
        for (int lane = 1; lane <= 4; ++lane) {
            QVERIFY2(rig.screen->laneGrid()->card(lane)->width() >= 160,
                qPrintable(QStringLiteral("lane %1 is %2 wide")
                               .arg(lane)
                               .arg(rig.screen->laneGrid()->card(lane)->width())));
        }
        auto* body = rig.screen->findChild<QScrollArea*>(QStringLiteral("dashboardBody"));
        QVERIFY(body != nullptr);
        // At 1280 pixels the panels and the grid do not fit side by side and the row has to
        // scroll; at 1920 it must not.
        QCOMPARE(body->horizontalScrollBar()->maximum() > 0, scrolls);
        // Goes to the far right, where the operations panel has to come into view. Where there is
        // nothing to scroll the maximum is 0 and this changes nothing.
        body->horizontalScrollBar()->setValue(body->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        auto* ops = rig.screen->findChild<QWidget*>(QStringLiteral("opsMonitorPanel"));
        const QRect place(ops->mapTo(&rig.navigator, QPoint(0, 0)), ops->size());
        QVERIFY2(rig.navigator.rect().contains(place),
            qPrintable(QStringLiteral("operations at %1,%2 %3x%4")
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height())));
    }

    void identityChipNamesTheController()
    {
        DashboardRig rig;
        auto* chip = qobject_cast<ControllerIdentityChip*>(
            rig.screen->appBar()->control(AppBarControl::identityChip));
        QVERIFY(chip != nullptr);
        // No name has been saved yet, so the start of the text depends on the machine and only the
        // end is checked: a dash in the place of the address, then the port.
        QVERIFY(chip->text().endsWith(QStringLiteral(" · —:11090")));
        // The blanks around the name are dropped before it is kept. A name of nothing but blanks,
        // as below, removes the saved name.
        saveControllerName(*rig.fixture.controller, nullptr, QStringLiteral("  Range A "));
        QCOMPARE(chip->text(), QStringLiteral("Range A · —:11090"));
        saveControllerName(*rig.fixture.controller, nullptr, QStringLiteral("   "));
        QVERIFY(!rig.fixture.controller->controllerName().has_value());

        chip->openIdentityDialog();
        QLineEdit* field = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (field = rig.navigator.findChild<QLineEdit*>(QStringLiteral("controllerNameField")))
                != nullptr;
        }));
        // The field is filled in although no name is saved at this point, so the dialog does not
        // open empty.
        QVERIFY(!field->text().isEmpty());
        field->setText(QStringLiteral("Range B"));
        QTest::mouseClick(
            rig.navigator.findChild<QPushButton*>(QStringLiteral("saveControllerName")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return chip->text().startsWith(QStringLiteral("Range B · ")); }));
    }

    // A machine or user name of any length leaves every app-bar control whole inside the window:
    // the chip gives way with an ellipsis and keeps its whole text.
    void aLongControllerNameLeavesTheAppBarWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("1280 x 800, short") << QSize(1280, 800) << QStringLiteral("Range A") << false;
        QTest::newRow("1280 x 800, long")
            << QSize(1280, 800) << QStringLiteral("Northern Pavilion Air Rifle Hall Controller 12") << true;
        // The name is 47 characters long with its closing blank, so six of them make 282. The last
        // blank is cut off when the name is saved, which is why the expected text uses
        // name.trimmed().
        QTest::newRow("1920 x 1080, long")
            << QSize(1920, 1080) << QStringLiteral("Northern Pavilion Air Rifle Hall Controller 12 ").repeated(6)
            << true;
    }
    void aLongControllerNameLeavesTheAppBarWhole()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        DashboardRig rig(size);
        auto* chip = qobject_cast<ControllerIdentityChip*>(
            rig.screen->appBar()->control(AppBarControl::identityChip));
        QVERIFY(chip != nullptr);
        saveControllerName(*rig.fixture.controller, nullptr, name);
        const QString whole = name.trimmed() + QStringLiteral(" · —:11090");
        // text() keeps the whole name, while shownText() is what has been fitted into the chip's
        // width. The two differ only when the name is shortened, so the whole text is checked
        // again after the layout.
        QCOMPARE(chip->text(), whole);
        tarvex::test::spinFor(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        QCOMPARE(rig.navigator.size(), size);
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(rig.navigator)) {
            faults.append(fault.detail);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QRect window = rig.navigator.rect();
        for (AppBarControl control : rig.screen->appBar()->controls()) {
            if (QWidget* widget = rig.screen->appBar()->control(control); widget && widget->isVisible()) {
                const QRect place(widget->mapTo(&rig.navigator, QPoint(0, 0)), widget->size());
                QVERIFY2(window.contains(place), qPrintable(appBarControlName(control)));
                // Lying inside the window is not enough, as a squeezed control would do so too.
                // Each one also has to keep the width its contents need.
                QVERIFY2(widget->width() >= widget->minimumSizeHint().width(),
                    qPrintable(appBarControlName(control)));
            }
        }
        QCOMPARE(chip->text(), whole);
        QCOMPARE(chip->shownText() != whole, shortened);
        // The name gives way; the address and port stay whole at its end.
        QCOMPARE(chip->shownText().contains(QStringLiteral("…")), shortened);
        QVERIFY(chip->shownText().endsWith(QStringLiteral(" · —:11090")));
        // The tooltip is there to give back what the ellipsis hides, so a chip that shows its
        // whole text has none.
        QCOMPARE(chip->toolTip(), shortened ? whole : QString());
    }

    // However little room the bar leaves it, the chip shows the whole address and port a tablet needs.
    void theIdentityChipKeepsTheWholeAddress_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("name");
        QTest::newRow("short name, little room") << 40 << QStringLiteral("vm");
        QTest::newRow("long name, some room") << 260 << QStringLiteral("Northern Pavilion Air Rifle Hall");
        QTest::newRow("long name, plenty of room")
            << 900 << QStringLiteral("Northern Pavilion Air Rifle Hall");
    }
    void theIdentityChipKeepsTheWholeAddress()
    {
        QFETCH(int, room);
        QFETCH(QString, name);
        range::test::ControllerFixture fixture { dashboardTiming() };
        saveControllerName(*fixture.controller, nullptr, name);
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        // The chip is built alone in a bare row, with a function that supplies one address, so its
        // text holds a real address in place of the dash. The stretch after it takes the room the
        // chip does not want.
        auto* chip = new ControllerIdentityChip(
            borrowed(fixture.controller.get()), nullptr,
            [] { return QStringList { QStringLiteral("127.0.0.1") }; }, &bar);
        row->addWidget(chip);
        row->addStretch(1);
        bar.resize(room, 40);
        bar.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(chip->text(), name + QStringLiteral(" · 127.0.0.1:11090"));
        QVERIFY2(
            chip->shownText().endsWith(QStringLiteral(" · 127.0.0.1:11090")), qPrintable(chip->shownText()));
        // In the row with 40 pixels the address alone needs more than the room asked for. The chip
        // has to keep its minimum width, and the text it shows has to fit the width it got.
        QVERIFY(chip->width() >= chip->minimumWidth());
        QVERIFY(chip->fontMetrics().horizontalAdvance(chip->shownText()) <= chip->width());
    }

    void aLaneLinkDropAndReturnAreNoticedWithTheirSign_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("drop") << true << QStringLiteral("Lane 3 DISCONNECTED (RSSI: -62 dBm) — SESSION ACTIVE")
                              << QColor(0xF8, 0x51, 0x49) << 4000;
        QTest::newRow("return") << false << QStringLiteral("Lane 3 RECONNECTED (down 0s)") << QColor(0x3F, 0xB9, 0x50)
                                << 2000;
    }

    // A lane target that drops or comes back is told in a notice led by the Wi-Fi sign of its state.
    void aLaneLinkDropAndReturnAreNoticedWithTheirSign()
    {
        QFETCH(bool, drop);
        QFETCH(QString, text);
        QFETCH(QColor, background);
        QFETCH(int, durationMs);
        DashboardRig rig;
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.screen->isVisible(); }));
        // The last argument says that a session is running, which adds "SESSION ACTIVE" to the
        // notice, and -62 is the signal strength in its text.
        rig.fixture.health.logDisconnect(3, std::nullopt, -62, std::nullopt, true);
        // A return can be told only after a drop, so both cases log the drop first. The return
        // follows at once, which gives "down 0s".
        if (!drop) {
            rig.fixture.health.logReconnect(3);
        }
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(rig.screen);
        // In the return case the drop's notice may be shown first, so the wait is for the expected
        // text and not for just any notice.
        QVERIFY(tarvex::test::waitUntil([&] { return messenger->isShowing() && messenger->currentText() == text; }));
        QCOMPARE(messenger->background(), background);
        QCOMPARE(messenger->durationMs(), durationMs);
        auto* sign = messenger->findChild<QLabel*>(QStringLiteral("snackBarIcon"));
        QVERIFY(sign && sign->isVisible());
        QCOMPARE(sign->pixmap().size(), QSize(18, 18));
        // Drawn in the ink of the text: some of its pixels are not the bar's colour.
        const QImage drawn = sign->pixmap().toImage();
        // The empty part of an icon is transparent, so a single pixel with an alpha above 200 of
        // 255 shows that something has been drawn. Both loops stop at the first one.
        bool inked = false;
        for (int y = 0; y < drawn.height() && !inked; ++y) {
            for (int x = 0; x < drawn.width() && !inked; ++x) {
                inked = drawn.pixelColor(x, y).alpha() > 200;
            }
        }
        QVERIFY(inked);
    }

    void disposalRemovesTheHealthCallbackAndStopsTheTimer()
    {
        DashboardRig rig;
        QVERIFY(rig.screen->presenter().isLaneReconnectTimerActive());
        // Puts an empty page in the screen's place. The short spin below lets a deferred deletion
        // run, so that the screen is gone before the event is recorded.
        rig.navigator.replace(new QWidget);
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.navigator.depth() == 1; }));
        tarvex::test::spinFor(20);
        target::ConnectionEvent event;
        event.laneNumber = 4;
        // Would reach a destroyed screen if the callback had stayed.
        rig.fixture.health.recordEvent(event);
    }

    void disposalSilencesEveryNotifier_data()
    {
        QTest::addColumn<Notifier>("notifier");
        QTest::newRow("connection health") << Notifier::connectionHealth;
        QTest::newRow("zero-review queue") << Notifier::zeroReview;
        QTest::newRow("sighting expired") << Notifier::sightingExpired;
        QTest::newRow("relay lanes done") << Notifier::expiredLanes;
        QTest::newRow("lane state") << Notifier::laneState;
        QTest::newRow("lane set") << Notifier::laneSet;
    }

    void disposalSilencesEveryNotifier()
    {
        QFETCH(Notifier, notifier);
        DashboardRig rig;
        QVERIFY(rig.connectTargets(1));
        RangeDashboardPresenter& presenter = rig.screen->presenter();
        std::unique_ptr<QSignalSpy> spy = spyFor(presenter, notifier);
        // The first firing has to reach the spy. Without that proof, the silence after dispose()
        // could just as well come from a notifier that was never connected.
        fire(rig.fixture, notifier, 1);
        QVERIFY(tarvex::test::waitUntil([&spy] { return spy->count() > 0; }));

        // Called directly while the screen is still there, so the presenter can be watched
        // afterwards: a signal that still came through would be counted.
        presenter.dispose();
        QVERIFY(!presenter.isLaneReconnectTimerActive());
        // Drops what the first firing left, so the 0 below speaks for the second one alone.
        spy->clear();
        fire(rig.fixture, notifier, 2);
        tarvex::test::spinFor(20);
        QCOMPARE(spy->count(), 0);

        // Gone with its screen: a late notifier reaches nothing.
        spy.reset();
        rig.navigator.replace(new QWidget);
        QVERIFY(tarvex::test::waitUntil([&rig] { return rig.navigator.depth() == 1; }));
        tarvex::test::spinFor(20);
        // Nothing is compared after this firing. The test passes if the notifier runs without
        // touching the presenter or the screen that has been destroyed.
        fire(rig.fixture, notifier, 3);
        tarvex::test::spinFor(20);
    }
};

TARVEX_TEST_MAIN(tst_RangeDashboardScreen)
#include "tst_range_dashboard_screen.moc"
