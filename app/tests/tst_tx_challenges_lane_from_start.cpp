/*
 * Starts a stand-alone lane display against a fake target and plays two kinds of challenge run
 * through the real widgets, from the Academy hub to the dialog or certificate that ends the run. A
 * case builds a TxLaneApp, calls its open(), taps a hub card to get a level chooser, taps a stage
 * to start a run, skips to the match phase and then sends shots. Results are read back from the
 * screen, the run's outcome, the captured speech and the database. That order matters: saved
 * progress has to be inserted before the chooser loads, and shots count as match shots once the
 * match phase has begun.
 */
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "lane_speech.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/academy/ui/solo_certificate_screen.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/challenge_level_chooser.h"
#include "modes/ui/green_red_counter.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/ui/streak_counter.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "modes/ui/tx_spread_level_chooser.h"
#include "modes/ui/tx_spread_result_dialog.h"
#include "modes/ui/tx_trainer_level_chooser.h"
#include "modes/ui/tx_trainer_result_dialog.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "standalone_lane_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection/display_target.h"
#include "target/ui/faces/spread_rings_painter.h"
#include "target/ui/spread_target_view.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/window_contrast.h"
#include "training/record_values.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_tx_challenges_lane_from_start
{

using namespace tarvex;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

// Looks up a widget by object name and type among those currently shown, giving null when there is
// none. The waits below rely on that null to poll for widgets that appear later.
template <typename T> T* txLaneChild(QWidget& root, const QString& name)
{
    return tarvex::test::shownWindowChild<T>(root, name);
}

// The run's status view inside the panel that the shooting screen keeps in its control bar.
QWidget* txControlBarPanel(QWidget& root, const QString& name)
{
    // A mount counts when its panel has the same parent as the mount itself; a panel that has been
    // placed elsewhere is passed over, so a view of the same name in another place is not returned
    // by mistake. Null means that no such panel shows the view yet, which lets callers poll.
    for (auto* mount : root.findChildren<lane_display::ModeStatusPanelMount*>()) {
        QWidget* panel = mount->panel();
        if (panel == nullptr || panel->parent() != mount->parent()) {
            continue;
        }
        if (QWidget* view = txLaneChild<QWidget>(*panel, name)) {
            return view;
        }
    }
    return nullptr;
}

// QVERIFY returns from this helper alone, so a null widget marks the test as failed while the
// calling code carries on to its next line. Callers therefore check the effect of the tap as well.
void txLaneTap(QWidget* widget)
{
    QVERIFY(widget);
    // The click lands six pixels inside the right edge at half height: on a card 300 wide and 80
    // high that is (294, 40), away from the middle of the card.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() - 6, widget->height() / 2));
}

// A missing label gives a placeholder holding its name instead of an empty string, so a failed
// QCOMPARE shows which label was absent.
QString txLaneText(QWidget& root, const QString& name)
{
    auto* label = txLaneChild<QLabel>(root, name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// The stand-alone lane display started from the start screen with a saved player on the TX ACADEMY
// hub: Direct Mode, the target's hello, the Academy and the player.
struct TxLaneApp {
    // The run's own mode views; first, so that it outlives the window.
    lane_display::LaneModeViews views;
    // What the Academy's desktop pages are put into: unused on the lane.
    players::PlayerPages pages;
    // What the lane's historical choosers start and open: none here.
    historical::LaneHistoricalStarts laneStarts;
    historical::ModeHistoryHooks history;
    // Members are destroyed in reverse order of declaration, so the home declared here outlives
    // the window and the target below it. Keep that order when adding members.
    tarvex::test::TestHome appHome;
    tarvex::test::AppWindow app { QSize(1280, 800) };
    tarvex::test::FakeTarget target;
    modes::test::ManualModeTimers clock;
    // These three stay null until open() has succeeded, and this struct does not delete them. The
    // helpers below dereference them without a check, so a case has to stop when open() returns
    // false.
    Navigator* nav = nullptr;
    DisplayMain* main = nullptr;
    SoloAcademyScreen* hub = nullptr;
    // Filled in by open(). Its id, "local-7", is what the progress rows are keyed by, so rows
    // inserted by a test must use saved.id for the chooser to find them.
    players::Player saved;

    // The destructor body runs before the members are destroyed and before the test class's
    // cleanup(), so the registry can still supply the settings repository and the home still
    // exists. Clearing here keeps one case's settings out of the next.
    ~TxLaneApp() { QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings()); }

    // Brings the app to the hub in dependent steps and returns false at the first one that fails.
    // The link argument selects how the lane reaches the target; by default it is the saved LAN
    // connection.
    bool open(training::EventType event, tarvex::test::LaneLink link = tarvex::test::LaneLink::savedOnLan)
    {
        // Port 0 asks the system for a free port, so the address is known only after this call. It
        // therefore comes before the lane starts and needs the target to connect to.
        if (!target.listen(0, QStringLiteral("127.0.0.1"))) {
            return false;
        }
        // The three registrations fill the same views object that is then passed to the starting
        // lane, so the Academy screens and both challenge views are in place before anything can
        // open them.
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        modes::installAcademyModeLauncher(tarvex::test::registry(), views, laneStarts, history, clock);
        modes::installTxChallengeLaneViews(tarvex::test::registry(), views);
        shell::AppRoot* root = nullptr;
        main = tarvex::test::startStandaloneLane(app, target, views, root, link);
        if (main == nullptr) {
            return false;
        }
        nav = root->navigator();
        saved.id = QStringLiteral("local-7");
        saved.name = QStringLiteral("Asha");
        saved.eventType = event;
        saved.pin = QStringLiteral("2468");
        // The shooter is stored before the Academy is opened with the same player, so the hub
        // works for somebody the app already knows.
        if (!tarvex::test::saveLaneShooter(saved)) {
            return false;
        }
        hub = tarvex::test::openLaneAcademy(app, *nav, lane_display::PracticeShooter(saved));
        if (hub == nullptr) {
            return false;
        }
        hub->setEvent(event);
        return true;
    }

    // Needs main, so it comes after open(). Cases that count spoken lines call it before starting
    // a run, because those lines are spoken while the run goes on.
    bool listen() { return speech.listen(lane()); }
    qsizetype spokenCount(const QString& line) const { return speech.spokenCount(line); }
    tarvex::test::LaneSpeech speech;
    // Blocks until the helper hands over its open database, then exposes that same connection.
    // Tests use it to alter the schema under the running application.
    storage::Database& db() const
    {
        return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    }
    lane_display::DisplayStateService& lane() { return main->service(); }
    // Reads the database by its file path, so what it returns has reached the file. Queries join
    // their columns with '/' inside the SQL, which makes one comparison cover a whole row.
    QString sql(const QString& query)
    {
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        // The file the running application has open.
        return tarvex::test::sqliteRead(QCoro::waitFor(helper->database())->path(), query);
    }
    // The first row of the table through the application's own connection, the columns joined by "/".
    QString row(const QString& table, const QStringList& columns)
    {
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        const QList<Json> rows = QCoro::waitFor(helper->database())->query(table);
        // An empty table gives a marker text rather than an access to a first row that does not
        // exist, and the marker shows up in the failed comparison.
        if (rows.isEmpty()) {
            return QStringLiteral("<no row>");
        }
        QStringList values;
        for (const QString& column : columns) {
            values.append(training::textOf(rows.first()[column.toStdString()]));
        }
        return values.join(QLatin1Char('/'));
    }
    // A match shot that the lane has counted.
    bool fire(double x, double y)
    {
        // The count is taken before the shot is sent; taken afterwards, a quickly handled shot
        // would already be included and the wait would time out. Waiting for the count to grow
        // also keeps successive shots in order. False means the lane did not count the shot within
        // five seconds, so the lane has to be in its match phase first.
        const qsizetype before = lane().state().matchShots.size();
        target.sendShot(x, y);
        return tarvex::test::waitUntil([&] { return lane().state().matchShots.size() > before; }, 5000);
    }
    // The lane hub's card opens its level chooser, read once it has loaded.
    template <typename Chooser> Chooser* openChooser(const QString& card)
    {
        // Two waits follow the tap: the cast stays null while another screen is on top, then the
        // chooser has to finish loading. Null covers both timeouts. A chooser that is returned has
        // finished loading but may still have failed to read its progress, which failed() tells.
        txLaneTap(txLaneChild<QWidget>(*hub, card));
        Chooser* chooser = nullptr;
        if (!tarvex::test::waitUntil([&] { return (chooser = qobject_cast<Chooser*>(nav->top())) != nullptr; })) {
            return nullptr;
        }
        return tarvex::test::waitUntil([&] { return !chooser->loading(); }) ? chooser : nullptr;
    }
    // A stage of the chooser starts its run on the lane, once the run is ready to take shots.
    template <typename Run> Run* startRun(QWidget& chooser, const QString& stage, const std::function<bool(Run&)>& ready)
    {
        // The lane's mode adapter is null until a run is attached, and the cast also rejects a run
        // of another kind. The second wait matters because an attached run may not be ready for
        // shots yet; it gets ten seconds instead of the default wait.
        txLaneTap(txLaneChild<QWidget>(chooser, stage));
        Run* run = nullptr;
        if (!tarvex::test::waitUntil([&] { return (run = dynamic_cast<Run*>(lane().modeAdapter())) != nullptr; })) {
            return nullptr;
        }
        return tarvex::test::waitUntil([&] { return ready(*run); }, 10000) ? run : nullptr;
    }
    modes::SoloTxTrainer* startTrainerRun(QWidget& chooser, const QString& stage)
    {
        // A trainer run signals that it can take shots through tracked(), while a spread run does
        // so through ready(). That difference is why startRun takes the condition as an argument.
        return startRun<modes::SoloTxTrainer>(chooser, stage, [](modes::SoloTxTrainer& run) { return run.tracked(); });
    }
    modes::SoloTxSpread* startSpreadRun(QWidget& chooser, const QString& stage)
    {
        return startRun<modes::SoloTxSpread>(chooser, stage, [](modes::SoloTxSpread& run) { return run.ready(); });
    }
    // The player has climbed DI Vedevu to champion before.
    void climbSpreadToChampion()
    {
        // Call this after open(), which sets the player id, and before openChooser(), which loads
        // the stored progress. The row is made for 10 m air rifle, so it suits a case opened with
        // that event.
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        modes::TXSpreadProgress climbed = modes::newSpreadProgress(training::EventType::airRifle10m, saved.id);
        // Every stage gets an unlock date, not just the last one, so the stored row looks like a
        // ladder climbed step by step.
        for (auto& date : climbed.stageUnlockDates) {
            date = climbed.createdAt;
        }
        climbed.currentStage = modes::TXSpreadStage::champion;
        QCoro::waitFor(helper->insertSpreadProgress(climbed.toMap()));
    }
    // The run's one result dialog, once shown.
    template <typename Dialog> Dialog* resultDialog(const QString& name)
    {
        Dialog* dialog = nullptr;
        // The result of the wait is dropped on purpose: after a timeout dialog is still null, and
        // that is what the caller checks.
        tarvex::test::waitUntil([&] { return (dialog = txLaneChild<Dialog>(app.window, name)) != nullptr; });
        return dialog;
    }
    // Clicks past what comes before the match and waits for the phase to change. fire() watches
    // the match shots, so this has to succeed before the first call to it.
    bool skipToMatch()
    {
        QPushButton* skip = nullptr;
        if (!tarvex::test::waitUntil([&] {
                return (skip = txLaneChild<QPushButton>(app.window, QStringLiteral("standalone_skip")))
                    != nullptr;
            })) {
            return false;
        }
        skip->click();
        return tarvex::test::waitUntil([&] { return lane().state().phase == training::MatchPhase::match; });
    }
};

} // namespace

// Qt Test runs each private slot as a case, taking its rows from the slot of the same name ending
// in _data where there is one. Cases share no fixture: each builds its own TxLaneApp on the stack,
// so it is gone again before cleanup() runs.
class TstTxChallengesLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each case and each data row, including failed ones, so services
    // left in the registry by one do not reach the next.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // A new player's VE Divodavodo: only Beginner open, the 10 m air rifle Champion card's rule, the
    // panel's counts, and the first RED shot ending the run in one dialog that CLOSE clears.
    void aVeDivodavodoRunEndsAtTheFirstRedShot()
    {
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airRifle10m));
        QVERIFY(f.listen());
        auto* chooser = f.openChooser<modes::TxTrainerLevelChooser>(QStringLiteral("solo_academy_card_challenger"));
        QVERIFY(chooser);
        QVERIFY(!chooser->failed());
        // A locked card differs in two ways that are checked together: its "unlocked" property is
        // false and it carries a graphics effect. For a player without progress that holds for
        // three of the four stages.
        for (const char* stage : { "beginner", "amateur", "pro", "champion" }) {
            QWidget* card = txLaneChild<QWidget>(*chooser, QStringLiteral("solo_tx_trainer_stage_") + stage);
            QVERIFY2(card, stage);
            QCOMPARE(card->property("unlocked").toBool(), QByteArray(stage) == "beginner");
            QCOMPARE(card->graphicsEffect() != nullptr, QByteArray(stage) != "beginner");
        }
        // The two halves of the rule are separate conditions. Sixty shots of exactly 10.0 meet the
        // first but add up to 600.0, short of the 632.0 in the second.
        QCOMPARE(txLaneText(*chooser, QStringLiteral("solo_tx_trainer_stage_champion_rule")),
            QStringLiteral("Every shot ≥10.0 AND total ≥632.0"));
        // A tap on a locked card must do nothing, and nothing gives no signal to wait for. The
        // test lets the event loop run for 50 ms and then checks that the chooser is still on top
        // and no run is attached.
        txLaneTap(txLaneChild<QWidget>(*chooser, QStringLiteral("solo_tx_trainer_stage_champion")));
        tarvex::test::spinFor(50);
        QCOMPARE(f.nav->top(), chooser);
        QVERIFY(!f.lane().modeAdapter());
        modes::SoloTxTrainer* run = f.startTrainerRun(*chooser, QStringLiteral("solo_tx_trainer_stage_beginner"));
        QVERIFY(run);
        QCOMPARE(run->currentStage(), std::optional(modes::TXTrainerStage::beginner));
        QVERIFY(f.skipToMatch());
        // The status panel appears some time after the match phase begins, so it is polled for.
        // The pointer stays in use for the counters below.
        QWidget* panel = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (panel = txControlBarPanel(f.app.window, QStringLiteral("solo_tx_trainer_status")))
                != nullptr;
        }));
        // These shots lie about 0.36 mm from the centre (the root of 0.09 + 0.04), well inside
        // what Beginner asks for, so they count as green and the run goes on.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(f.fire(0.3, 0.2));
        }
        auto* counts = txLaneChild<modes::GreenRedCounter>(*panel, QStringLiteral("solo_tx_trainer_counts"));
        QVERIFY(counts);
        // fire() returns once the lane has the shot, which can be before the panel has redrawn its
        // counts; hence the wait. The red count can be read directly afterwards.
        QVERIFY(tarvex::test::waitUntil([&] { return counts->green() == 3; }));
        QCOMPARE(counts->red(), 0);
        auto* streak = txLaneChild<modes::StreakCounter>(*panel, QStringLiteral("solo_tx_trainer_streak"));
        // Three good shots leave the streak at 0 of 1, so it does not count shots inside a run.
        QCOMPARE(streak->text(), QStringLiteral("0/1"));
        // Its flame is the kit's painted sign; the panel holds no picture character.
        auto* flame = streak->findChild<QLabel*>(QStringLiteral("streak_counter_flame"));
        QVERIFY(flame != nullptr && flame->isVisible() && !flame->pixmap().isNull());
        QCOMPARE(flame->property("kitSign").toInt(), int(shell::KitIcon::flame));
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));
        // A shot 20 mm off centre scores far below the 8.0 that Beginner requires. The outcome
        // holds no value while the run goes on, so its appearing marks the end of the run.
        QVERIFY(f.fire(20.0, 0.0));
        QVERIFY(tarvex::test::waitUntil([&] { return run->outcome().value().has_value(); }, 10000));
        const modes::SoloTxTrainerOutcome outcome
            = modes::SoloTxTrainerOutcome::fromJson(*run->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloTxTrainerOutcomeKind::shotFailed);
        // The failing shot is included in the total: three green and one red make 4, the same
        // number the dialog shows as "Shot #4".
        QCOMPARE(outcome.totalShots, std::optional<int>(4));
        QVERIFY(tarvex::test::waitUntil([&] {
            return f.spokenCount(QStringLiteral("Game over. Shot below the Beginner requirement.")) == 1;
        }));

        auto* dialog = f.resultDialog<modes::TxTrainerResultDialog>(QStringLiteral("solo_tx_trainer_game_over_dialog"));
        QVERIFY(dialog);
        // findChildren also returns hidden widgets, so a second dialog would be caught even if it
        // were not on screen.
        QCOMPARE(f.app.window.findChildren<modes::TxTrainerResultDialog*>().size(), 1);
        QCOMPARE(dialog->content().title, QStringLiteral("GAME OVER"));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Shot #4 failed to meet Beginner requirement")));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Required:  ≥8.0")));
        // Escape, which closes a QDialog by default, must leave this one open: the player
        // acknowledges the result with the CLOSE button, and that is what clears the outcome.
        QTest::keyClick(dialog, Qt::Key_Escape);
        tarvex::test::spinFor(50);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(txLaneChild<QPushButton>(*dialog, QStringLiteral("solo_tx_trainer_dialog_close")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !run->outcome().value().has_value(); }));
        // A dialog that was merely hidden would still be found as a child, so the check below
        // demands that it has been destroyed. The short spin gives the event loop time to do that.
        tarvex::test::spinFor(50);
        QVERIFY(f.app.window.findChildren<modes::TxTrainerResultDialog*>().isEmpty());
        // Three passed, one failed, and the session is stored as not successful.
        QCOMPARE(f.sql(QStringLiteral("SELECT successfulShots || '/' || failedShots || '/' || isSuccess FROM "
                                      "tx_trainer_sessions")),
            QStringLiteral("3/1/0"));
        // The progress id is built from the player id, an underscore and the event, so a player
        // has a separate ladder for each event. The lost run adds one to the losses.
        QCOMPARE(f.sql(QStringLiteral("SELECT id || '/' || totalLosses FROM tx_trainer_progress")),
            QStringLiteral("local-7_EventType.airRifle10m/1"));
    }

    // A champion DI Vedevu run on 10 m air rifle: the readout against "2.2mm", and a breach at shot 7
    // of series 3 ending the run in one GAME OVER dialog naming the threshold with its decimal.
    void aDiVedevuBreachEndsTheRunWhereItHappened()
    {
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airRifle10m));
        QVERIFY(f.listen());
        // Stored before the chooser opens, because a new player would find the Champion stage
        // locked and the tap on it would start nothing.
        f.climbSpreadToChampion();
        auto* chooser = f.openChooser<modes::TxSpreadLevelChooser>(QStringLiteral("solo_academy_card_spread"));
        QVERIFY(chooser);
        QCOMPARE(txLaneText(*chooser, QStringLiteral("solo_tx_spread_stage_pro_rule")),
            QStringLiteral("All 60 shots inside ≤3.5mm"));
        modes::SoloTxSpread* run = f.startSpreadRun(*chooser, QStringLiteral("solo_tx_spread_stage_champion"));
        QVERIFY(run);
        QVERIFY(f.skipToMatch());
        QWidget* panel = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (panel = txControlBarPanel(f.app.window, QStringLiteral("solo_tx_spread_status")))
                != nullptr;
        }));
        // Before the first shot the readout already shows the threshold, with a group size of 0.0.
        QCOMPARE(txLaneText(*panel, QStringLiteral("solo_tx_spread_readout")), QStringLiteral("0.0 / 2.2mm"));
        // Shots alternate between x = 0.1 and x = 1.1, so from the second shot of a series its
        // spread is 1.0 mm, under the limit of 2.2. With ten shots to a series, 26 shots fill two
        // series and put six into the third.
        for (int i = 0; i < 26; ++i) {
            QVERIFY2(f.fire(i % 2 == 0 ? 0.1 : 1.1, 0.0), qPrintable(QString::number(i)));
        }
        QVERIFY(tarvex::test::waitUntil([&] {
            return txLaneText(*panel, QStringLiteral("solo_tx_spread_readout"))
                == QStringLiteral("1.0 / 2.2mm");
        }));
        // The lane's target is the spread view: the run's group against its threshold, at the lane's zoom.
        target::SpreadTargetView* spread
            = txLaneChild<target::SpreadTargetView>(f.app.window, QStringLiteral("laneSpreadTargetView"));
        QVERIFY(spread);
        // The painter is given the shots of the whole run, 26 of them, and not just the six of the
        // current series. It is polled because the view follows the run with a delay.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return spread->ringsPainter().groupShots() == run->service().allShots(); }));
        QCOMPARE(spread->ringsPainter().groupShots().size(), 26);
        QCOMPARE(spread->ringsPainter().threshold(), std::optional<double>(2.2));
        QCOMPARE(spread->scale(), f.lane().state().options.zoom);
        QVERIFY(!run->outcome().value());
        // The nearest shots of this series lie at 0.1, so 3.1 opens its spread to 3.0 mm, past
        // 2.2. This is the 27th shot, which makes it the seventh of the third series, and the run
        // ends there without waiting for the series to be completed.
        QVERIFY(f.fire(3.1, 0.0));
        QVERIFY(tarvex::test::waitUntil([&] { return run->outcome().value().has_value(); }, 10000));
        const modes::SoloTxSpreadOutcome outcome
            = modes::SoloTxSpreadOutcome::fromJson(*run->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloTxSpreadOutcomeKind::spreadExceeded);
        // The series index counts from zero and the shot number from one: index 2 with shot 7 is
        // what the dialog words as "Series 3, Shot 7".
        QCOMPARE(outcome.failedSeriesIndex, std::optional<int>(2));
        QCOMPARE(outcome.failedAtShot, std::optional<int>(7));
        QCOMPARE(outcome.threshold, 2.2);
        // The spoken line rounds the threshold to whole millimetres.
        QVERIFY(tarvex::test::waitUntil([&] {
            return f.spokenCount(QStringLiteral("Game over. Your group opened past 2 millimetres.")) == 1;
        }));

        auto* dialog = f.resultDialog<modes::TxSpreadResultDialog>(QStringLiteral("solo_tx_spread_game_over_dialog"));
        QVERIFY(dialog);
        QCOMPARE(f.app.window.findChildren<modes::TxSpreadResultDialog*>().size(), 1);
        QVERIFY(
            dialog->shownLines().contains(QStringLiteral("Spread exceeded threshold at Series 3, Shot 7")));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Threshold:  2.2mm")));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Spread:  3.0mm")));
        QTest::mouseClick(
            txLaneChild<QPushButton>(*dialog, QStringLiteral("solo_tx_spread_dialog_close")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !run->outcome().value().has_value(); }));
        tarvex::test::spinFor(50);
        QVERIFY(f.app.window.findChildren<modes::TxSpreadResultDialog*>().isEmpty());
        // All 27 shots are counted, the breaching one included, but seriesSpreads lists the two
        // completed series. The 3.0 of the broken third series is not among them.
        QCOMPARE(f.row(QStringLiteral("tx_spread_sessions"),
                     { QStringLiteral("totalShots"), QStringLiteral("failedSeriesIndex"),
                         QStringLiteral("failedAtShot"), QStringLiteral("seriesSpreads") }),
            QStringLiteral("27/2/7/1.0,1.0"));
        // A loss is counted without moving the player down: the stage stays champion.
        QCOMPARE(f.row(QStringLiteral("tx_spread_progress"),
                     { QStringLiteral("currentStage"), QStringLiteral("totalLosses") }),
            QStringLiteral("champion/1"));
    }

    // A tablet in Direct Mode whose access point the settings put on loopback reaches the target and
    // its Academy: a VE Divodavodo and a DI Vedevu run each to their result, the row stored.
    void aRunReachesItsResultThroughTheAccessPoint_data()
    {
        QTest::addColumn<bool>("trainer");
        QTest::newRow("VE Divodavodo") << true;
        QTest::newRow("DI Vedevu") << false;
    }

    // Runs once per row, with the trainer flag choosing the mode. Both rows use short runs, since
    // the connection is the subject here and the details of the results are covered by the cases
    // above.
    void aRunReachesItsResultThroughTheAccessPoint()
    {
        QFETCH(bool, trainer);
        TxLaneApp f;
        // Created before open(), because the line about the automatic connection is logged while
        // the lane is starting.
        tarvex::test::LogCapture log;
        QVERIFY(f.open(training::EventType::airRifle10m, tarvex::test::LaneLink::accessPoint));
        // The logged host and port must be those of the fake target, which shows that the
        // configured address was used. The next check rules out a connection attempt to a
        // different address.
        QVERIFY(log.contains(QStringLiteral("Direct (AP) auto-connect to %1:%2 (no scan)")
                .arg(f.target.host())
                .arg(f.target.port())));
        QVERIFY(!log.contains(QStringLiteral("auto-connect to 192.168.109.109")));

        if (trainer) {
            auto* chooser = f.openChooser<modes::TxTrainerLevelChooser>(QStringLiteral("solo_academy_card_challenger"));
            QVERIFY(chooser);
            QVERIFY(f.startTrainerRun(*chooser, QStringLiteral("solo_tx_trainer_stage_beginner")));
            QVERIFY(f.skipToMatch());
            // One good shot and one 20 mm out give the stored "1/1/0": one success, one failure,
            // no win. The branch returns afterwards, so the rest of the function belongs to the
            // spread row.
            QVERIFY(f.fire(0.3, 0.2));
            QVERIFY(f.fire(20.0, 0.0));
            auto* over = f.resultDialog<modes::TxTrainerResultDialog>(QStringLiteral("solo_tx_trainer_game_over_dialog"));
            QVERIFY(over);
            QTest::mouseClick(
                txLaneChild<QPushButton>(*over, QStringLiteral("solo_tx_trainer_dialog_close")), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil(
                [&] { return f.app.window.findChildren<modes::TxTrainerResultDialog*>().isEmpty(); }));
            QCOMPARE(f.sql(QStringLiteral("SELECT successfulShots || '/' || failedShots || '/' || isSuccess "
                                          "FROM tx_trainer_sessions")),
                QStringLiteral("1/1/0"));
            return;
        }

        // The champion's DI Vedevu breaks at the second shot.
        f.climbSpreadToChampion();
        auto* chooser = f.openChooser<modes::TxSpreadLevelChooser>(QStringLiteral("solo_academy_card_spread"));
        QVERIFY(chooser);
        QVERIFY(f.startSpreadRun(*chooser, QStringLiteral("solo_tx_spread_stage_champion")));
        QVERIFY(f.skipToMatch());
        // Two shots at 0.1 and 3.1 are 3.0 mm apart, past the champion limit of 2.2. The row
        // therefore reads 2 shots, series index 0, shot 2.
        QVERIFY(f.fire(0.1, 0.0));
        QVERIFY(f.fire(3.1, 0.0));
        auto* breach = f.resultDialog<modes::TxSpreadResultDialog>(QStringLiteral("solo_tx_spread_game_over_dialog"));
        QVERIFY(breach);
        QTest::mouseClick(
            txLaneChild<QPushButton>(*breach, QStringLiteral("solo_tx_spread_dialog_close")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.app.window.findChildren<modes::TxSpreadResultDialog*>().isEmpty(); }));
        QCOMPARE(f.row(QStringLiteral("tx_spread_sessions"),
                     { QStringLiteral("totalShots"), QStringLiteral("failedSeriesIndex"),
                         QStringLiteral("failedAtShot") }),
            QStringLiteral("2/0/2"));
    }

    // A shot whose run write fails ends the run as not recorded: one outcome, the NOT RECORDED
    // dialog and the spoken line, never a result of the shooting.
    void aShotThatCannotBeWrittenIsNotRecordedOnTheLane_data()
    {
        // The columns tie a mode's hub card to the table its sessions are written to and to the
        // dialog expected at the end, so one test body can serve both modes.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("DI Vedevu") << QStringLiteral("solo_academy_card_spread")
                                   << QStringLiteral("tx_spread_sessions")
                                   << QStringLiteral("solo_tx_spread_not_recorded_dialog");
        QTest::newRow("VE Divodavodo") << QStringLiteral("solo_academy_card_challenger")
                                       << QStringLiteral("tx_trainer_sessions")
                                       << QStringLiteral("solo_tx_trainer_not_recorded_dialog");
    }
    void aShotThatCannotBeWrittenIsNotRecordedOnTheLane()
    {
        QFETCH(QString, card);
        QFETCH(QString, table);
        QFETCH(QString, dialogName);
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airRifle10m));
        QVERIFY(f.listen());
        txLaneTap(txLaneChild<QWidget>(*f.hub, card));
        // The base class common to both choosers is used here, since the row decides which of them
        // opens. That is also why this case repeats the steps of openChooser() and startRun()
        // instead of calling them.
        modes::ChallengeLevelChooser* chooser = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (chooser = qobject_cast<modes::ChallengeLevelChooser*>(f.nav->top())) != nullptr;
        }));
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        const QString prefix = card == QStringLiteral("solo_academy_card_spread") ? QStringLiteral("solo_tx_spread")
                                                                                  : QStringLiteral("solo_tx_trainer");
        txLaneTap(txLaneChild<QWidget>(*chooser, prefix + QStringLiteral("_stage_beginner")));
        QVERIFY(tarvex::test::waitUntil([&] { return f.lane().modeAdapter() != nullptr; }));
        // One of the two casts gives null, depending on the row. From here on a non-null spread
        // selects the spread branch, and otherwise trainer is used.
        auto* spread = dynamic_cast<modes::SoloTxSpread*>(f.lane().modeAdapter());
        auto* trainer = dynamic_cast<modes::SoloTxTrainer*>(f.lane().modeAdapter());
        QVERIFY(spread != nullptr || trainer != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return spread ? spread->ready() : trainer->tracked(); }, 10000));
        QVERIFY(f.skipToMatch());
        // The trigger aborts each UPDATE of the session table while inserts and reads still work.
        // It is created once the run is ready and in its match phase, so the start of the run is
        // undisturbed and the first write to fail is the one made for a shot. Both %1 are replaced
        // by the single arg() call.
        f.db().execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 BEGIN "
                                      "SELECT RAISE(ABORT, 'disk refused'); END")
                           .arg(table));
        // fire() still returns true, because the lane counts the shot whether or not the run can
        // store it. The shot is a good one at Beginner, so the end of the run cannot come from the
        // shooting.
        QVERIFY(f.fire(0.3, 0.2));
        // Reads the outcome of whichever run is active, afresh on each call, so the wait below
        // sees it change.
        const auto outcomeValue = [&] {
            return spread ? spread->outcome().value() : trainer->outcome().value();
        };
        QVERIFY(tarvex::test::waitUntil([&] { return outcomeValue().has_value(); }, 10000));
        if (spread) {
            QCOMPARE(modes::SoloTxSpreadOutcome::fromJson(*outcomeValue()).kind,
                modes::SoloTxSpreadOutcomeKind::notRecorded);
        } else {
            QCOMPARE(modes::SoloTxTrainerOutcome::fromJson(*outcomeValue()).kind,
                modes::SoloTxTrainerOutcomeKind::notRecorded);
        }
        // Looked up as a plain QWidget, because the two modes use different dialog classes and the
        // object name is enough to tell them apart.
        QWidget* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (dialog = txLaneChild<QWidget>(f.app.window, dialogName)) != nullptr; }));
        bool titled = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            titled = titled || label->text() == QStringLiteral("NOT RECORDED");
        }
        QVERIFY(titled);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.spokenCount(QStringLiteral("Session could not be recorded.")) == 1; }));
        // Later shots publish nothing more.
        f.target.sendShot(0.3, 0.2);
        tarvex::test::spinFor(200);
        QCOMPARE(f.spokenCount(QStringLiteral("Session could not be recorded.")), 1);
        // The two dialog types are added up, so one dialog of either kind passes and an additional
        // one of the other kind does not.
        QCOMPARE(f.app.window.findChildren<modes::TxSpreadResultDialog*>().size()
                + f.app.window.findChildren<modes::TxTrainerResultDialog*>().size(),
            1);
    }

    // A ladder that cannot be read is not taken for a new one: the chooser says so on screen,
    // starts nothing on a tap, and the stored ladder stays as it was.
    void theLiveRowReadsOnEveryStagesTint_data()
    {
        // The stage travels as an int so that one column can carry values of two different enums;
        // the spread flag tells which enum to turn it back into.
        QTest::addColumn<bool>("spread");
        QTest::addColumn<int>("stage");
        QTest::newRow("VE Divodavodo Beginner") << false << int(modes::TXTrainerStage::beginner);
        QTest::newRow("VE Divodavodo Champion") << false << int(modes::TXTrainerStage::champion);
        QTest::newRow("DI Vedevu Amateur") << true << int(modes::TXSpreadStage::amateur);
        QTest::newRow("DI Vedevu Pro") << true << int(modes::TXSpreadStage::pro);
    }

    // The live row in the control bar, tinted with the stage's colour, with a shot over the line in
    // it (a red VE Divodavodo shot, a DI Vedevu group past its threshold): every word of it — stage,
    // streak, counts, readout and its caption — reads on the tint as drawn.
    void theLiveRowReadsOnEveryStagesTint()
    {
        QFETCH(bool, spread);
        QFETCH(int, stage);
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airPistol10m));
        // The player has reached the stage before.
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        // A generic lambda, because the two progress types are unrelated but have the same
        // members. It works on its own copy, unlocks the stages, sets the stage through the
        // member's own enum type and returns the map the insert functions take.
        const auto climbed = [&](auto progress) {
            for (auto& date : progress.stageUnlockDates) {
                date = progress.createdAt;
            }
            progress.currentStage = decltype(progress.currentStage)(stage);
            return progress.toMap();
        };
        if (spread) {
            QCoro::waitFor(helper->insertSpreadProgress(
                climbed(modes::newSpreadProgress(training::EventType::airPistol10m, f.saved.id))));
        } else {
            QCoro::waitFor(helper->insertTrainerProgress(
                climbed(modes::newTrainerProgress(training::EventType::airPistol10m, f.saved.id))));
        }
        // A new player's tour comes up over the hub first: the shooter skips it.
        QPushButton* skip = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (skip = tarvex::test::shownWindowChild<QPushButton>(
                        f.app.window, QStringLiteral("academyTourSkipTour")))
                != nullptr;
        }));
        // The tour has to be gone, not just ignored: contrast is measured on a picture of the
        // whole window, and an overlay would be part of that picture. The check is repeated after
        // the picture is taken.
        QTest::mouseClick(skip, Qt::LeftButton);
        const auto tourShown = [&] {
            return tarvex::test::shownWindowChild<QWidget>(f.app.window, QStringLiteral("academyTourOverlay"))
                != nullptr;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return !tourShown(); }));
        // Indexed by the enum value from the data row, so the names must stay in the order of both
        // stage enums, from beginner at 0 to champion at 3.
        const QStringList stages { QStringLiteral("beginner"), QStringLiteral("amateur"),
            QStringLiteral("pro"), QStringLiteral("champion") };
        const QString key = spread ? QStringLiteral("solo_tx_spread") : QStringLiteral("solo_tx_trainer");
        // The cast on the first branch gives the conditional a common type, as the two choosers
        // are different classes. A null from either one passes through to the check.
        QWidget* chooser = spread
            ? static_cast<QWidget*>(
                f.openChooser<modes::TxSpreadLevelChooser>(QStringLiteral("solo_academy_card_spread")))
            : f.openChooser<modes::TxTrainerLevelChooser>(QStringLiteral("solo_academy_card_challenger"));
        QVERIFY(chooser);
        const QString card = key + QStringLiteral("_stage_") + stages.at(stage);
        QVERIFY(spread ? f.startSpreadRun(*chooser, card) != nullptr
                       : f.startTrainerRun(*chooser, card) != nullptr);
        QVERIFY(f.skipToMatch());
        QWidget* panel = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (panel = txControlBarPanel(f.app.window, key + QStringLiteral("_status"))) != nullptr;
        }));
        // The first shot a red one (VE Divodavodo), or two shots 70 mm apart (past every pistol threshold).
        QVERIFY(f.fire(spread ? 0.0 : 40.0, 0.0));
        if (spread) {
            QVERIFY(f.fire(70.0, 0.0));
        } else {
            // The red count must have reached the panel before the picture is taken, otherwise the
            // row would be measured without the colour this case is about.
            QVERIFY(tarvex::test::waitUntil([&] {
                return txLaneChild<modes::GreenRedCounter>(*panel, QStringLiteral("solo_tx_trainer_counts"))
                           ->red()
                    == 1;
            }));
        }
        // Gives the event loop time to lay out and repaint the row, because the grab below
        // measures what is drawn at that moment.
        tarvex::test::spinFor(300);
        QStringList low;
        QStringList read;
        for (const tarvex::test::LowContrastText& text :
            tarvex::test::lowContrastWidgets(f.app.window, f.app.window.grab().toImage())) {
            // The scan covers the whole window, so findings outside the status panel are dropped.
            // A finding is written with its object name, its text and its contrast ratio to two
            // decimals, such as 2.31:1.
            if (panel->isAncestorOf(text.widget)) {
                low << QStringLiteral("%1 \"%2\" %3:1")
                           .arg(text.widget->objectName(), text.text)
                           .arg(text.ratio, 0, 'f', 2);
            }
        }
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                read << label->text();
            }
        }
        QVERIFY(!tourShown());
        // Guards against an empty pass: a panel without visible text would have no badly readable
        // text either. At least four filled labels must be showing for the contrast result to mean
        // something.
        QVERIFY2(read.size() >= 4, qPrintable(read.join(QLatin1Char('|'))));
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));
    }

    // The rows differ in the card to tap, the progress table to break and the exact message the
    // chooser has to show.
    void aLadderThatCannotBeReadShowsTheChoosersError_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("DI Vedevu") << QStringLiteral("solo_academy_card_spread")
                                   << QStringLiteral("tx_spread_progress")
                                   << QStringLiteral("Could not load your DI Vedevu progress.");
        QTest::newRow("VE Divodavodo") << QStringLiteral("solo_academy_card_challenger")
                                       << QStringLiteral("tx_trainer_progress")
                                       << QStringLiteral("Could not load your VE Divodavodo progress.");
    }
    void aLadderThatCannotBeReadShowsTheChoosersError()
    {
        QFETCH(QString, card);
        QFETCH(QString, table);
        QFETCH(QString, text);
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airRifle10m));
        storage::DatabaseHelper& helper = *tarvex::test::registry().lookup<storage::DatabaseHelper>();
        // The mode's own service creates the ladder, so the stored row has the form the
        // application itself writes. It goes out of scope before the table is renamed.
        if (table == QStringLiteral("tx_spread_progress")) {
            modes::TXSpreadService seed(helper, modes::ChallengeServiceKind::lane);
            QVERIFY(QCoro::waitFor(seed.initialize(f.saved.id, training::EventType::airRifle10m)));
        } else {
            modes::TXTrainerService seed(helper, modes::ChallengeServiceKind::lane);
            QVERIFY(QCoro::waitFor(seed.initialize(f.saved.id, training::EventType::airRifle10m)));
        }
        // Reads of the ladder now fail inside SQLite (abs of the smallest integer overflows).
        f.db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_kept").arg(table));
        f.db().execute(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %1_kept WHERE abs(-9223372036854775808) > 0")
                           .arg(table));
        // Taken before the chooser opens, for comparison at the end. The check for the player's id
        // makes sure that this is a real row; two empty results would also compare equal.
        const QString before = f.sql(QStringLiteral("SELECT * FROM %1_kept").arg(table));
        QVERIFY2(before.contains(QStringLiteral("local-7")), qPrintable(before));

        txLaneTap(txLaneChild<QWidget>(*f.hub, card));
        modes::ChallengeLevelChooser* chooser = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (chooser = qobject_cast<modes::ChallengeLevelChooser*>(f.nav->top())) != nullptr;
        }));
        // Loading ends on failure too, so this wait does not tell success from failure. failed()
        // does, and it must be true here.
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        QVERIFY(chooser->failed());
        QLabel* failure = nullptr;
        for (QLabel* label : chooser->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text) {
                failure = label;
            }
        }
        QVERIFY2(failure != nullptr, qPrintable(text));
        // Chooses the first stage by calling the chooser directly, so the check does not depend on
        // a card being shown in the error state. No run may start and no other screen may open.
        chooser->chooseAt(0);
        tarvex::test::spinFor(50);
        QCOMPARE(f.nav->top(), chooser);
        QVERIFY(!f.lane().modeAdapter());
        // The rows must be unchanged, which shows that the chooser did not replace the unreadable
        // ladder with a fresh one.
        QCOMPARE(f.sql(QStringLiteral("SELECT * FROM %1_kept").arg(table)), before);
    }

    // A tenth perfect champion VE Divodavodo run in a row on the lane earns the Olympic certificate:
    // the lane's certificate page opens in place of a result dialog, and its close leads back to
    // the lane's own screen.
    void aVeDivodavodoOlympicRunOpensTheLaneCertificate()
    {
        TxLaneApp f;
        QVERIFY(f.open(training::EventType::airRifle10m));
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        modes::TXTrainerProgress climbed
            = modes::newTrainerProgress(training::EventType::airRifle10m, f.saved.id);
        for (auto& date : climbed.stageUnlockDates) {
            date = climbed.createdAt;
        }
        climbed.currentStage = modes::TXTrainerStage::champion;
        // Nine wins in a row are already stored, in the streak as well as in the champion entry of
        // stageWins, so one more perfect run makes ten.
        climbed.currentStreak = 9;
        climbed.stageWins = { 1, 3, 5, 9 };
        QCoro::waitFor(helper->insertTrainerProgress(climbed.toMap()));

        auto* chooser = f.openChooser<modes::TxTrainerLevelChooser>(QStringLiteral("solo_academy_card_challenger"));
        QVERIFY(chooser);
        modes::SoloTxTrainer* run = f.startTrainerRun(*chooser, QStringLiteral("solo_tx_trainer_stage_champion"));
        QVERIFY(run);
        QCOMPARE(run->currentStage(), std::optional(modes::TXTrainerStage::champion));
        QVERIFY(f.skipToMatch());
        // Sixty shots in the dead centre complete the run. Each scores the air rifle maximum of
        // 10.9, which gives 654.0 and satisfies both parts of the champion rule, 10.0 per shot and
        // 632.0 in total.
        for (int i = 0; i < 60; ++i) {
            QVERIFY2(f.fire(0.0, 0.0), qPrintable(QString::number(i)));
        }
        academy::SoloCertificateScreen* certificate = nullptr;
        // The page comes up after the last shot has been judged and the run has finished its work,
        // so this wait is longer than the others.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (certificate = qobject_cast<academy::SoloCertificateScreen*>(f.nav->top())) != nullptr;
            },
            15000));
        QVERIFY(f.app.window.findChildren<modes::TxTrainerResultDialog*>().isEmpty());
        QCOMPARE(txLaneText(*certificate, QStringLiteral("certificate_title")),
            QStringLiteral("OLYMPIC SHOOTER CERTIFIED"));
        // No next challenge is offered on this certificate, while the share button is there.
        QVERIFY(!txLaneChild<QLabel>(*certificate, QStringLiteral("certificate_next_challenge")));
        QVERIFY(txLaneChild<QPushButton>(*certificate, QStringLiteral("solo_tx_trainer_certificate_share")));
        QCOMPARE(f.row(QStringLiteral("tx_trainer_certificates"), { QStringLiteral("certificateType") }),
            QStringLiteral("olympicCompletion"));
        QTest::mouseClick(
            txLaneChild<QAbstractButton>(*certificate, QStringLiteral("solo_tx_trainer_certificate_close")),
            Qt::LeftButton);
        // Back on the lane's own screen, the run's outcome cleared.
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() == f.main; }, 10000));
        QVERIFY(tarvex::test::waitUntil([&] { return !run || !run->outcome().value().has_value(); }));
        QVERIFY(f.app.window.findChildren<modes::TxTrainerResultDialog*>().isEmpty());
    }
};

// Stays inside the namespace, where the class name is visible without a qualifier. The .moc file
// included after it is needed because a class with Q_OBJECT is defined in a .cpp file, and its
// meta-object code is what lets Qt Test find the slots.
TARVEX_TEST_MAIN(TstTxChallengesLaneFromStart)
} // namespace tst_tx_challenges_lane_from_start
#include "tst_tx_challenges_lane_from_start.moc"
