#include "range/controller/zero_review_queue.h"
#include "range/finals_ui/champion_hold_card.h"
#include "range/finals_ui/finals_console.h"
#include "range/finals_ui/finals_dialogs.h"
#include "range/finals_ui/finals_live_control_screen.h"
#include "range/finals_ui/finals_prompt_watchers.h"
#include "range/finals_ui/lane_targets_panel.h"
#include "range/finals_ui/ld_standings_switch.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "range/ops/ops_event.h"
#include "range/setup/ui/range_led_dialog.h"
#include "shell/app_settings_repository.h"
#include "shell/process_state.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "finals_screen_rig.h"
#include "finals_ui_test_types.h"
#include "range/controller/tests/controller_fixture.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::range::finals_ui::test::FinalsScreenRig;

namespace
{

// Counts the dialogs by the type of their content. Finished overlays are skipped, since they can
// remain children of the window for a while after closing and would be counted as shown. The
// returned pointers are borrowed from the window.
template <typename T> QList<T*> shownDialogs(QWidget& window)
{
    QList<T*> found;
    for (auto* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (!overlay->isFinished()) {
            if (auto* content = qobject_cast<T*>(overlay->content())) {
                found.append(content);
            }
        }
    }
    return found;
}

} // namespace

class tst_FinalsLiveControlScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsScreenRig> m_screens;
    // Supplies the lane list, the zero review queue and the operations log that the screen works
    // with. Tests change and read them here directly.
    std::unique_ptr<range::test::ControllerFixture> m_controller;
    std::shared_ptr<shell::AppSettingsRepository> m_settings;
    // The page under the live screen. Going back from a final that is still running has to land on
    // exactly this widget.
    QWidget* m_below = nullptr;
    // The answer of the next manual sync. It is read when the callback runs, so a test fills it
    // before clicking the sync button.
    range::LaneSyncResult m_sync;
    // Counts how often competition mode was left, so that leaving twice would be noticed as well
    // as not leaving at all.
    int m_leaves = 0;

    // Without a controller the service pointer stays empty, and the target tools are then missing
    // from the bar altogether. The short spin lets queued work run before the test looks at the
    // screen.
    FinalsLiveControlScreen* open(bool withController = true)
    {
        FinalsLiveControlServices services;
        // The empty deleter leaves ownership with the rig; the same holds for the controller,
        // which its fixture owns.
        services.session = std::shared_ptr<FinalsSessionService>(m_screens->rig->service.get(), [](auto*) {});
        if (withController) {
            services.controller
                = std::shared_ptr<range::ControllerService>(m_controller->controller.get(), [](auto*) {});
        }
        services.settings = m_settings;
        services.manualSync = [this]() -> QCoro::Task<range::LaneSyncResult> { co_return m_sync; };
        services.leaveCompetitionMode = [this]() -> QCoro::Task<> {
            ++m_leaves;
            co_return;
        };
        auto* screen = new FinalsLiveControlScreen(services, QStringLiteral("10m Air Rifle Final"));
        m_screens->nav->push(screen);
        tarvex::test::spinFor(10);
        return screen;
    }

    // Marks lanes as connected in the controller's own lane list. It works before open() as well
    // as on an open screen, whose buttons then follow.
    void connectLanes(const QList<int>& lanes)
    {
        for (int lane : lanes) {
            m_controller->lanes.addOrUpdateLane(lane);
            m_controller->lanes.setLaneConnected(lane, true);
        }
    }

    // Searches the title bar alone, not the screen's body. Null means the button is not in the
    // bar, which one test expects for the tools when there is no controller.
    QToolButton* item(FinalsLiveControlScreen* screen, const char* name)
    {
        return screen->titleBar()->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Reads the settings back through the repository instead of the values held in the process, so
    // it shows what was really stored. Loading has to succeed, since the value is dereferenced
    // unchecked.
    shell::AppSettings storedSettings() { return *storage::test::run(m_settings->loadAppSettings())->value; }

private Q_SLOTS:
    void init()
    {
        m_screens = std::make_unique<FinalsScreenRig>(QSize(1600, 900));
        m_controller = std::make_unique<range::test::ControllerFixture>();
        // Uses the database helper of the rig, so the rig has to be built before it and released
        // after it.
        m_settings = std::make_shared<shell::AppSettingsRepository>(*m_screens->fx->helper);
        m_below = new QWidget;
        m_screens->nav->push(m_below);
        m_sync = {};
        m_leaves = 0;
    }

    void cleanup()
    {
        // The screens let go of the controller and the settings before the database goes.
        m_screens->window.reset();
        m_screens->rig.reset();
        m_controller.reset();
        m_settings.reset();
        m_screens.reset();
        // These two values belong to the process, not to the rig, and tests change them. Without
        // putting them back, a test that expects the standings on or a hold of "6s" would depend
        // on which test ran before it.
        shell::setFinalsLdStandingsEnabled(true);
        shell::setFinalsChampionHoldSeconds(6);
    }

    void consoleComesAndGoesWithTheEngine()
    {
        FinalsLiveControlScreen* screen = open(false);
        QCOMPARE(screen->titleBar()->title(), QStringLiteral("10m Air Rifle Final — Live"));
        auto* none = screen->findChild<QLabel*>(QStringLiteral("noFinalRunning"));
        QVERIFY(none->isVisible());
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("announcementStyleSelector"))->isVisible());
        // Without a controller the bar has only the style selector.
        QVERIFY(!item(screen, "testLed"));
        QCOMPARE(m_screens->rig->start(), QString());
        QVERIFY(screen->console() && screen->console()->isVisible());
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("announcementStyleSelector"))->isVisible());
        FinalsConsole* console = screen->console();
        // Closing the final brings the notice back but does not throw the console away: after the
        // second start the pointer must be the same, so the console is reused, not rebuilt.
        m_screens->rig->service->closeFinal();
        QVERIFY(none->isVisible());
        QCOMPARE(m_screens->rig->start(), QString());
        QCOMPARE(screen->console(), console);
    }

    void targetToolsNeedAConnectedLane()
    {
        FinalsLiveControlScreen* screen = open();
        // No final is running here, so the tools depend on a connected lane alone. Lane 12 is
        // enough to open them.
        for (const char* name : { "testLed", "testPaper", "motorSettings", "ledBrightness", "shotSync" }) {
            QVERIFY2(!item(screen, name)->isEnabled(), name);
            QCOMPARE(item(screen, name)->toolTip(), QStringLiteral("Connect targets first"));
        }
        connectLanes({ 12 });
        QVERIFY(item(screen, "testLed")->isEnabled());
        QCOMPARE(item(screen, "testLed")->toolTip(), QStringLiteral("Test LED"));
        QCOMPARE(item(screen, "shotSync")->toolTip(), QStringLiteral("Sync shots with targets"));
    }

    // The bar's buttons are the kit's painted signs: the target tools in the theme's words while a
    // lane is connected and in the disabled words' colour while they are closed, never the toolkit's
    // faded copy; no button of the bar shows a picture character.
    void theBarsSignsAreTheKits_data()
    {
        // The text column is empty except for add time, whose "+" stands beside its sign. The last
        // column marks the tools that stay closed until a lane connects.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("needsLane");
        QTest::newRow("test LED") << "testLed" << int(shell::KitIcon::lightbulb) << "" << true;
        QTest::newRow("test paper") << "testPaper" << int(shell::KitIcon::page) << "" << true;
        QTest::newRow("motor settings") << "motorSettings" << int(shell::KitIcon::gear) << "" << true;
        QTest::newRow("LED brightness") << "ledBrightness" << int(shell::KitIcon::sun) << "" << true;
        QTest::newRow("shot sync") << "shotSync" << int(shell::KitIcon::refresh) << "" << true;
        QTest::newRow("add time") << "addTime" << int(shell::KitIcon::timer) << "+" << false;
        QTest::newRow("lane displays") << "laneDisplaysButton" << int(shell::KitIcon::phone) << "" << false;
        QTest::newRow("TV displays") << "tvDisplaysButton" << int(shell::KitIcon::tv) << "" << false;
    }

    void theBarsSignsAreTheKits()
    {
        QFETCH(QString, name);
        QFETCH(int, sign);
        QFETCH(QString, text);
        QFETCH(bool, needsLane);
        FinalsLiveControlScreen* screen = open();
        QToolButton* button = item(screen, name.toLatin1().constData());
        QVERIFY(button != nullptr);
        // Both helpers paint at the same 20 by 20 size and return images, so comparing them
        // catches a wrong shape as well as a wrong colour. The sign property alone would show only
        // which sign was meant.
        const auto drawn
            = [button](QIcon::Mode mode) { return button->icon().pixmap(QSize(20, 20), mode).toImage(); };
        const auto kit = [sign](const QColor& ink) {
            return shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 20).pixmap(QSize(20, 20)).toImage();
        };
        QCOMPARE(button->text(), text);
        QCOMPARE(button->property("sign").toInt(), sign);
        // The closed colour has to keep a contrast ratio of at least 4.5 against the bar's
        // background, so that a disabled sign stays readable.
        const QColor closed = shell::disabledTextOn(shell::palette::background);
        QVERIFY(shell::contrastRatio(closed, shell::palette::background) >= 4.5);
        QCOMPARE(drawn(QIcon::Disabled), kit(closed));
        // The disabled picture was compared before this point. Lane tools are now opened by
        // connecting a lane, so that the normal picture below is checked on an enabled button; the
        // other signs need no lane.
        if (needsLane) {
            QVERIFY(!button->isEnabled());
            connectLanes({ 12 });
            QVERIFY(tarvex::test::waitUntil([&] { return button->isEnabled(); }));
        }
        QCOMPARE(drawn(QIcon::Normal), kit(shell::palette::text));
        // The operations button is the range dashboard's own part.
        const QStringList left
            = tarvex::test::shownPictureCharacters(*screen->titleBar(), item(screen, "opsButton"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    void addTimeNeedsAnOpenWindowOrTheExpiryDecision()
    {
        FinalsLiveControlScreen* screen = open();
        QToolButton* add = item(screen, "addTime");
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), QStringLiteral("No window is open"));
        // Series one leaves a window open, which enables the button. A pause closes it to added
        // time and a resume has to come before the window can run out.
        m_screens->shootSeriesOne(true);
        QVERIFY(add->isEnabled());
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::pause);
        QVERIFY(!add->isEnabled());
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::resume);
        // Moves the clock far enough for the window to expire. The session then waits for a
        // decision, and adding time has to stay possible because it is one of the answers.
        m_screens->clock->advance(250);
        QVERIFY(m_screens->rig->service->awaitingExpiryDecision());
        QVERIFY(m_screens->rig->service->engine()->state().armedLanes.isEmpty()
            || m_screens->rig->service->awaitingExpiryDecision());
        QVERIFY(add->isEnabled());
        QCOMPARE(add->toolTip(), QStringLiteral("Add time to the window"));
    }

    void addTimeTakesOnlyPositiveWholeSeconds_data()
    {
        // The last column is the change expected in the countdown. Spaces around a number are
        // ignored, so " 20 " adds 20, while zero, a negative number, letters and cancel add
        // nothing.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("added");
        QTest::newRow("thirty") << "30" << false << 30;
        QTest::newRow("padded") << " 20 " << false << 20;
        QTest::newRow("zero") << "0" << false << 0;
        QTest::newRow("negative") << "-5" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("cancel") << "30" << true << 0;
    }

    void addTimeTakesOnlyPositiveWholeSeconds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        QFETCH(int, added);
        FinalsLiveControlScreen* screen = open();
        QCOMPARE(m_screens->rig->start(), QString());
        m_screens->rig->service->sendFinalsCommand(FinalsCommand::beginShooting);
        // The clock is not advanced in this test, so the difference from this value is exactly the
        // time added, for example before + 30.
        const int before = m_screens->rig->service->countdownRemaining();
        QTest::mouseClick(item(screen, "addTime"), Qt::LeftButton);
        QWidget* dialog
            = tarvex::test::shownOverlayContent(*m_screens->window, QStringLiteral("addTimeDialog"));
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("secondsToAdd"));
        // The dialog opens with 50 filled in. The test overwrites it; the expiry prompt test
        // further down confirms it untouched.
        QCOMPARE(field->text(), QStringLiteral("50"));
        field->setText(typed);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(
                              cancel ? QStringLiteral("addTimeCancel") : QStringLiteral("addTimeConfirm")),
            Qt::LeftButton);
        tarvex::test::spinFor(20);
        QCOMPARE(m_screens->rig->service->countdownRemaining(), before + added);
    }

    void toolLanePrefersConnectedFinalists_data()
    {
        // A tool lane of 0 stands for none. Lanes 3, 5 and 9 connected give the finalists 3 and 5
        // in ascending order and the lower one as tool lane; 9 is dropped. Without a connected
        // finalist the lowest other lane is taken, 10 out of 12 and 10, and the scope widens to
        // all lanes.
        QTest::addColumn<QList<int>>("connected");
        QTest::addColumn<int>("toolLane");
        QTest::addColumn<QList<int>>("finalists");
        QTest::addColumn<bool>("scopeAll");
        QTest::newRow("finalists connected") << QList<int> { 9, 5, 3 } << 3 << QList<int> { 3, 5 } << false;
        QTest::newRow("eliminated finalist counts") << QList<int> { 10, 8 } << 8 << QList<int> { 8 } << false;
        QTest::newRow("only other lanes") << QList<int> { 12, 10 } << 10 << QList<int>() << true;
        QTest::newRow("nothing connected") << QList<int>() << 0 << QList<int>() << true;
    }

    void toolLanePrefersConnectedFinalists()
    {
        QFETCH(QList<int>, connected);
        QFETCH(int, toolLane);
        QFETCH(QList<int>, finalists);
        QFETCH(bool, scopeAll);
        FinalsEngineState state;
        // The state is built by hand with finalists on lanes 1 to 8, of whom just lane 8 is
        // eliminated. No screen is needed, since finalsToolLanes() works from its two arguments.
        for (int lane = 1; lane <= 8; ++lane) {
            FinalsLaneState entry;
            entry.lane = lane;
            entry.eliminated = lane == 8;
            state.entries.append(entry);
        }
        const FinalsToolLanes lanes = finalsToolLanes(state, connected);
        QCOMPARE(lanes.toolLane.value_or(0), toolLane);
        QCOMPARE(lanes.finalists, finalists);
        QCOMPARE(lanes.scopeAll, scopeAll);
    }

    // LED Brightness opens on the connected finalists' lanes, not on every lane of the range.
    void ledBrightnessTakesTheFinalistLanes_data()
    {
        QTest::addColumn<QList<int>>("connected");
        QTest::addColumn<bool>("scopeAll");
        QTest::addColumn<QList<int>>("selection");
        // Lane 11 is connected but belongs to no finalist, so it must not turn up in the
        // selection.
        QTest::newRow("finalists connected") << QList<int> { 11, 5, 3 } << false << QList<int> { 3, 5 };
        QTest::newRow("only other lanes") << QList<int> { 12, 10 } << true << QList<int>();
    }

    void ledBrightnessTakesTheFinalistLanes()
    {
        QFETCH(QList<int>, connected);
        QFETCH(bool, scopeAll);
        QFETCH(QList<int>, selection);
        QCOMPARE(m_screens->rig->start(), QString());
        connectLanes(connected);
        FinalsLiveControlScreen* screen = open();
        QTest::mouseClick(item(screen, "ledBrightness"), Qt::LeftButton);
        auto* dialog = m_screens->window->findChild<range::RangeLedDialog*>();
        // The dialog may open some event loop turns after the click, so it is looked up again on
        // each try.
        QVERIFY(tarvex::test::waitUntil([&] {
            dialog = m_screens->window->findChild<range::RangeLedDialog*>();
            return dialog != nullptr;
        }));
        QCOMPARE(dialog->scope(), scopeAll ? range::ApplyScope::all : range::ApplyScope::selected);
        if (!scopeAll) {
            // The selection is a set without a fixed order, so the values are sorted before they
            // are compared with the list. With the scope set to all lanes the selection is not
            // checked.
            QList<int> chosen = dialog->selection().values();
            std::sort(chosen.begin(), chosen.end());
            QCOMPARE(chosen, selection);
        }
    }

    // A finalist's target that does not answer the count check is named, never reported in sync.
    void manualSyncReportsAndFilesItsEvent_data()
    {
        // Recovered maps a lane to its number of shots, so { 3, 2 } and { 5, 1 } make a total of
        // 3. Green is for nothing to do, orange for recovered shots or some failing lanes, and red
        // for the case where both finalist lanes fail.
        QTest::addColumn<LaneCounts>("recovered");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("total");
        const QColor green(0x3F, 0xB9, 0x50);
        const QColor orange(0xFF, 0x98, 0x00);
        const QColor red(0xF8, 0x51, 0x49);
        QTest::newRow("in sync") << LaneCounts() << QList<int>() << "All lanes in sync" << green << 0;
        QTest::newRow("recovered") << LaneCounts { { 3, 2 }, { 5, 1 } } << QList<int>() << "Recovered 3 shots"
                                   << orange << 3;
        QTest::newRow("one lane failing")
            << LaneCounts() << QList<int> { 5 } << "Lane 5: sync failed" << orange << 0;
        QTest::newRow("recovered and one failing")
            << LaneCounts { { 3, 2 } } << QList<int> { 5 } << "Recovered 2 shots — Lane 5: sync failed"
            << orange << 2;
        QTest::newRow("all failing") << LaneCounts() << QList<int> { 3, 5 } << "Lanes 3, 5: sync failed"
                                     << red << 0;
    }

    void manualSyncReportsAndFilesItsEvent()
    {
        QFETCH(LaneCounts, recovered);
        QFETCH(QList<int>, failed);
        QFETCH(QString, snack);
        QFETCH(QColor, colour);
        QFETCH(int, total);
        m_sync.recovered = recovered;
        m_sync.failedLanes = failed;
        // Splits the two finalist lanes between answered and failed, so each lane stands in
        // exactly one list. With lane 5 failing, just lane 3 has answered.
        for (int lane : { 3, 5 }) {
            if (!failed.contains(lane)) {
                m_sync.answeredLanes.append(lane);
            }
        }
        QCOMPARE(m_screens->rig->start(), QString());
        // Lane 11 is connected without a finalist. The event must still speak of 2 lanes, which
        // shows that the lane is left out of the check.
        connectLanes({ 3, 5, 11 });
        FinalsLiveControlScreen* screen = open();
        QTest::mouseClick(item(screen, "shotSync"), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return m_screens->snackText() == snack; }));
        QCOMPARE(shell::SnackBarMessenger::of(m_screens->window.get())->background(), colour);
        const QList<range::OpsEvent> events = m_controller->opsLog.allOpsEvents();
        QVERIFY(!events.isEmpty());
        // The sync files its event last, and with the same severity and lane count in each row:
        // failed lanes are counted as checked and are reported by the snack bar, not by this
        // message.
        const range::OpsEvent& event = events.last();
        QCOMPARE(event.type, range::OpsEventType::shotSynced);
        QCOMPARE(event.severity, range::OpsEventSeverity::info);
        QCOMPARE(event.message,
            QStringLiteral("Manual sync (finals): 2 lanes checked, %1 shots recovered").arg(total));
        // The numbers also have to stand in the event's structured data, where they can be read
        // without parsing the message.
        QCOMPARE(event.data->at("lanesChecked").get<int>(), 2);
        QCOMPARE(event.data->at("recovered").get<int>(), total);
    }

    void promptsOpenOncePerNotice()
    {
        FinalsLiveControlScreen* screen = open();
        // Series one is shot and its window then runs out, which raises the first prompt of the
        // chain: time expired, then the window's confirmation.
        m_screens->shootSeriesOne(true);
        m_screens->clock->advance(250);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<TimeExpiredDialog>(*m_screens->window).size() == 1; }));
        // Another word of the same decision brings no second dialog.
        Q_EMIT m_screens->rig->service->expiryNoticeChanged();
        tarvex::test::spinFor(20);
        QCOMPARE(shownDialogs<TimeExpiredDialog>(*m_screens->window).size(), 1);
        // Closing with DNF answers the expiry decision. That dialog has to go, and the
        // confirmation of the closed window follows it.
        QTest::mouseClick(
            screen->watchers()->expiryDialog()->findChild<QAbstractButton*>(QStringLiteral("closeWithDnf")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<WindowConfirmDialog>(*m_screens->window).size() == 1; }));
        // A click beside the dialog must not close it, so the window has to be confirmed by its
        // own button.
        QVERIFY(!screen->watchers()->confirmDialog()->isBarrierDismissible());
        QVERIFY(shownDialogs<TimeExpiredDialog>(*m_screens->window).isEmpty());
        // Announces the same pending review once more; the fixed spin gives a second dialog time
        // to appear if the notice were not recognised as known.
        Q_EMIT m_screens->rig->service->pendingReviewChanged();
        tarvex::test::spinFor(20);
        QCOMPARE(shownDialogs<WindowConfirmDialog>(*m_screens->window).size(), 1);
        // Two late shots are two reports.
        m_screens->rig->shot(5, 9.8, true);
        m_screens->rig->shot(6, 10.2, true);
        QCOMPARE(shownDialogs<LateShotDialog>(*m_screens->window).size(), 2);
        // The late shot reports come on top of the confirmation, neither replacing it nor opening
        // another.
        QCOMPARE(shownDialogs<WindowConfirmDialog>(*m_screens->window).size(), 1);
        QTest::mouseClick(screen->watchers()->confirmDialog()->findChild<QAbstractButton*>(
                              QStringLiteral("confirmAndContinue")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<WindowConfirmDialog>(*m_screens->window).isEmpty(); }));
    }

    // One review card at a time, and none while another screen holds the queue's one-dialog flag.
    void zeroReviewCardTakesTheQueuesFlag()
    {
        range::ZeroReviewQueue& queue = m_controller->controller->zeroReview();
        // The test takes the flag itself, in the role of another screen, before the live screen
        // exists.
        QVERIFY(queue.claimReviewPrompt());
        FinalsLiveControlScreen* screen = open();
        training::Shot zero;
        zero.decimalScore = 0.0;
        queue.hold(3, zero, Json::object(), false);
        // Nothing is supposed to happen, so there is no condition to wait for, just a span of time
        // in which a card could wrongly appear.
        tarvex::test::spinFor(30);
        QVERIFY(!screen->watchers()->zeroReviewShown());
        queue.releaseReviewPrompt();
        // The flag is free again when this shot is held, so a card may open now, and the screen
        // must hold the flag while the card is up.
        queue.hold(4, zero, Json::object(), false);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<range::ZeroReviewCard>(*m_screens->window).size() == 1; }));
        QVERIFY(queue.reviewPromptClaimed());
        // A further held shot arrives while the card is open and has to wait its turn without a
        // second card.
        queue.hold(5, zero, Json::object(), false);
        tarvex::test::spinFor(30);
        QCOMPARE(shownDialogs<range::ZeroReviewCard>(*m_screens->window).size(), 1);
    }

    void addTimeClosesTheExpiryPrompt()
    {
        FinalsLiveControlScreen* screen = open();
        m_screens->shootSeriesOne(true);
        m_screens->clock->advance(250);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<TimeExpiredDialog>(*m_screens->window).size() == 1; }));
        // Time is added through the bar's button, not through the expiry dialog, and the dialog
        // must still notice that its question is settled.
        QTest::mouseClick(item(screen, "addTime"), Qt::LeftButton);
        QWidget* dialog
            = tarvex::test::shownOverlayContent(*m_screens->window, QStringLiteral("addTimeDialog"));
        QVERIFY(dialog);
        QTest::mouseClick(
            dialog->findChild<QAbstractButton*>(QStringLiteral("addTimeConfirm")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownDialogs<TimeExpiredDialog>(*m_screens->window).isEmpty(); }));
        // The window had run out, so the default of 50 is all that is left on the countdown: 0 +
        // 50.
        QCOMPARE(m_screens->rig->service->countdownRemaining(), 50);
    }

    void switchesFlipAndAreStored()
    {
        QCOMPARE(m_screens->rig->start(), QString());
        storage::test::run(m_settings->loadAppSettings());
        FinalsLiveControlScreen* screen = open();
        QVERIFY(screen->perWindowConfirm());
        QVERIFY(screen->console()->laneTargets()->autoZoom());
        // Each switch is the kit's painted sign in its state's colour: green while on, grey while off,
        // and the confirm switch a ticked or an empty box.
        const auto signOf = [&](const char* name) {
            QToolButton* button = item(screen, name);
            return std::pair { button->property("sign").toInt(),
                button->property("signInk").value<QColor>() };
        };
        const QColor on(0x3F, 0xB9, 0x50);
        const QColor off(0x8B, 0x94, 0x9E);
        QCOMPARE(signOf("zoomSwitch"), std::pair(int(shell::KitIcon::search), on));
        QCOMPARE(signOf("perWindowConfirm"), std::pair(int(shell::KitIcon::checkBox), on));
        // The properties say what the button claims to show; comparing the painted images proves
        // that the icon agrees with them.
        QCOMPARE(item(screen, "perWindowConfirm")->icon().pixmap(QSize(20, 20)).toImage(),
            shell::kitIcon(shell::KitIcon::checkBox, on, 20).pixmap(QSize(20, 20)).toImage());
        QTest::mouseClick(item(screen, "zoomSwitch"), Qt::LeftButton);
        QVERIFY(!screen->console()->laneTargets()->autoZoom());
        QCOMPARE(item(screen, "zoomSwitch")->toolTip(), QStringLiteral("Manual Zoom (1.0x)"));
        QCOMPARE(signOf("zoomSwitch"), std::pair(int(shell::KitIcon::search), off));

        QTest::mouseClick(item(screen, "perWindowConfirm"), Qt::LeftButton);
        // The switch acts on the running session at once. Whether it was also stored is checked at
        // the end of the test.
        QVERIFY(!m_screens->rig->service->confirmGateEnabled());
        QCOMPARE(item(screen, "perWindowConfirm")->toolTip(), QStringLiteral("Per-window confirm: OFF"));
        QCOMPARE(signOf("perWindowConfirm"), std::pair(int(shell::KitIcon::checkBoxEmpty), off));
        QCOMPARE(item(screen, "perWindowConfirm")->icon().pixmap(QSize(20, 20)).toImage(),
            shell::kitIcon(shell::KitIcon::checkBoxEmpty, off, 20).pixmap(QSize(20, 20)).toImage());
        QVERIFY(item(screen, "perWindowConfirm")->text().isEmpty());

        auto* ld = screen->titleBar()->findChild<LdStandingsSwitch*>();
        QVERIFY(ld->isOn());
        // Its words and the kit's painted list, no trigram character.
        QCOMPARE(ld->text(), QStringLiteral("LD"));
        QVERIFY(!ld->icon().isNull());
        QTest::mouseClick(ld, Qt::LeftButton);
        QVERIFY(!ld->isOn());
        QVERIFY(!shell::finalsLdStandingsEnabled());
        QCOMPARE(ld->toolTip(), QStringLiteral("LD Standings OFF — tap to show on tablets"));
        // Storing may finish after the click has returned, so the database is polled until both
        // switches are off there. Checking them together also shows that storing one does not put
        // the other back.
        QVERIFY(tarvex::test::waitUntil([&] {
            const shell::AppSettings stored = storedSettings();
            return !stored.finalsConfirmGateEnabled && !stored.finalsLdStandingsEnabled;
        }));
    }

    void championHoldIsStoredThenCarried()
    {
        // The card is created on the stack without the live screen and loads its value after
        // construction, so the slider is touched only once loading is done.
        ChampionHoldCard card(m_settings);
        QVERIFY(tarvex::test::waitUntil([&] { return card.isLoaded(); }));
        QCOMPARE(card.valueText(), QStringLiteral("6s"));
        card.slider()->setValue(0);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("championHoldValue"))->text(), QStringLiteral("Off"));
        auto* sign = card.findChild<QLabel*>(QStringLiteral("championHoldSign"));
        QVERIFY(sign != nullptr && sign->text().isEmpty() && !sign->pixmap().isNull());
        // Waits for the value in the process and then reads the stored one without waiting. That
        // works only if the value is stored before it is carried into the process, which is the
        // order this test guards.
        QVERIFY(tarvex::test::waitUntil([] { return shell::finalsChampionHoldSeconds() == 0; }));
        QCOMPARE(storedSettings().finalsChampionHoldSeconds, 0);
        // A second card starts from the stored settings, so "Off" here shows that 0 is kept as a
        // real value and not replaced by the default of 6.
        ChampionHoldCard again(m_settings);
        QVERIFY(tarvex::test::waitUntil([&] { return again.isLoaded(); }));
        QCOMPARE(again.valueText(), QStringLiteral("Off"));
    }

    void panelsOpenSideBySideInOrder()
    {
        FinalsLiveControlScreen* screen = open();
        // The buttons are clicked in the reverse of the expected order. The panels still have to
        // stand as TV, lane displays, operations, so their place does not depend on which was
        // opened first.
        QTest::mouseClick(item(screen, "opsButton"), Qt::LeftButton);
        QTest::mouseClick(item(screen, "laneDisplaysButton"), Qt::LeftButton);
        QTest::mouseClick(item(screen, "tvDisplaysButton"), Qt::LeftButton);
        QStringList names;
        for (QWidget* panel : screen->sidePanels()) {
            names << panel->objectName();
        }
        QCOMPARE(names, (QStringList { "tvColumn", "laneDisplaysColumn", "opsMonitorPanel" }));
        QCOMPARE(screen->sidePanels().at(0)->width(), 300);
        QCOMPARE(screen->sidePanels().at(1)->width(), 320);
        QVERIFY(screen->findChild<ChampionHoldCard*>());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("laneDisplaysNotReady")));
        QCOMPARE(item(screen, "tvDisplaysButton")->styleSheet(), QStringLiteral("color: #FF9800;"));
        // An open panel's button paints its sign in the same orange; the panel closes by the kit's cross.
        QCOMPARE(
            item(screen, "tvDisplaysButton")->property("signInk").value<QColor>(), QColor(0xFF, 0x98, 0x00));
        auto* close = screen->findChild<QToolButton*>(QStringLiteral("closeLaneDisplays"));
        QVERIFY(close->text().isEmpty() && !close->icon().isNull());
        const QStringList left
            = tarvex::test::shownPictureCharacters(*screen->titleBar(), item(screen, "opsButton"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
        // Closing one panel by its own cross must leave its neighbours on both sides open.
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->laneDisplaysPanelOpen(); }));
        QVERIFY(screen->tvPanelOpen() && screen->operationsPanelOpen());
    }

    void backLeavesByTheStageOfTheFinal_data()
    {
        // Stage 0 starts no final, 1 stops at the first series, 2 ends the final by pause and
        // stop, and 3 aborts it. Only stage 1 is still running, so it alone goes back to the page
        // below instead of leaving the range.
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("leavesRange");
        QTest::newRow("series 1 running") << 1 << false;
        QTest::newRow("after the medals") << 2 << true;
        QTest::newRow("aborted") << 3 << true;
        QTest::newRow("no final") << 0 << true;
    }

    void backLeavesByTheStageOfTheFinal()
    {
        QFETCH(int, stage);
        QFETCH(bool, leavesRange);
        if (stage > 0) {
            QCOMPARE(m_screens->rig->start(), QString());
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::beginShooting);
        }
        // The stop command is sent after a pause, which ends the final without shooting all its
        // series.
        if (stage == 2) {
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::pause);
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::stop);
        } else if (stage == 3) {
            m_screens->rig->service->sendFinalsCommand(FinalsCommand::abort);
        }
        FinalsLiveControlScreen* screen = open();
        QTest::mouseClick(screen->titleBar()->backButton(), Qt::LeftButton);
        // Leaving replaces the whole stack with the chooser: a depth of 1 means that neither the
        // live screen nor the page below is left, and competition mode is left exactly once.
        if (leavesRange) {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return qobject_cast<shell::RangeUseChooser*>(m_screens->nav->top()) != nullptr; }));
            QCOMPARE(m_screens->nav->top()->findChild<QLabel*>(QStringLiteral("rangeUseQuestion"))->text(),
                QStringLiteral("How do you want to use the range?"));
            QCOMPARE(m_screens->nav->depth(), 1);
            QCOMPARE(m_leaves, 1);
        } else {
            // Going back from a running final must not disturb it. The session still holds it and
            // its lanes are still armed, so shots keep counting while the screen is gone.
            QVERIFY(tarvex::test::waitUntil([&] { return m_screens->nav->top() == m_below; }));
            QCOMPARE(m_leaves, 0);
            QVERIFY(m_screens->rig->service->isLoaded());
            QVERIFY(!m_screens->rig->service->engine()->state().armedLanes.isEmpty());
        }
    }
};

// The class is declared in a .cpp file, so its generated meta object code has to be included here,
// after the class definition.
TARVEX_TEST_MAIN(tst_FinalsLiveControlScreen)
#include "tst_finals_live_control_screen.moc"
