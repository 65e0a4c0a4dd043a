/*
 * Plays whole finals on the live screen in simulated time and checks the panels and dialogs it
 * raises over itself. LiveRig owns the screen and a hand-driven tick source: a test advances the
 * ticks, the screen's engine moves its windows on, and the rig adds the shots its real lanes owe.
 * Tests then find widgets by object name, click them, and compare both the texts and the engine's
 * state. Two clocks are at work: the final moves only when the rig advances the ticks, while
 * dialogs come and go with the real event loop. A test therefore waits for isStarted() first, and
 * ends the sighting time before it needs a firing window.
 */
#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/ui/tx_finals_lane_panel.h"
#include "modes/range_simulation/ui/tx_finals_live_screen.h"
#include "platform/preference_store.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "shell/ui/modal_overlay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"
#include "tests/support/window_contrast.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace tx_live
{

// Rank r scores 10.0 + (8 − r) × 0.1 on every shot: a series shot k at k × 20 s, a single or medal
// shot at 20 s.
HistoricalField rankedField()
{
    HistoricalField field;
    // Rank 1 scores 10.7 a shot and rank 8 scores 10.0, so a real lane firing 9.5 is behind each
    // of these finalists after any number of shots. The tests rely on this to know who goes out
    // first.
    for (int rank = 1; rank <= 8; ++rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Finalist %1").arg(rank);
        competitor.nation = QStringLiteral("N%1").arg(rank);
        for (int n = 1; n <= 24; ++n) {
            // Shots 1 to 5 belong to series1, 6 to 10 to series2, and 11 to 24 each have a tag of
            // their own, such as single_11.
            const QString tag = n <= 5 ? QStringLiteral("series1")
                : n <= 10              ? QStringLiteral("series2")
                                       : QStringLiteral("single_%1").arg(n);
            // Time starts again with each series: shot 7 gives (7 - 1) % 5 + 1 = 2, so 40000, the
            // same as shot 2.
            const qint64 t = n <= 10 ? 20000 * ((n - 1) % 5 + 1) : 20000;
            competitor.shots.append(
                CompetitorShot { n, t, 10.0 + 0.1 * (8 - rank), false, 0.2 * rank, -0.1 * n, tag });
        }
        field.append(competitor);
    }
    return field;
}

// Places only the given players on lanes; the whole field of eight goes along for the ghosts. A
// player's id is the name in lower case, so names in one lineup must differ by more than case.
TxFinalsLineup lineupOf(const QList<QPair<int, QString>>& real)
{
    TxFinalsLineup lineup;
    lineup.event.id = QStringLiteral("apm_final");
    lineup.event.discipline = QStringLiteral("AP");
    lineup.event.gender = QStringLiteral("M");
    lineup.field = rankedField();
    for (const auto& [lane, name] : real) {
        RealLaneAssignment assignment;
        assignment.lane = lane;
        players::Player player;
        player.id = name.toLower();
        player.name = name;
        assignment.player = player;
        lineup.realLanes.append(assignment);
    }
    return lineup;
}

training::Shot laneShot(double decimal, int index)
{
    training::Shot shot;
    // The whole score is the decimal one cut off, not rounded: 9.5 gives 9. The x position grows
    // with the index, so two shots of equal value still lie at different places.
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.x = 0.3 * index;
    shot.index = index;
    return shot;
}

// The live screen without a range on the injected clock; the real lanes in scores fire all they owe
// as soon as a firing window opens, the others stay silent.
struct LiveRig {
    // Shared with the screen through its services, so that advancing it here moves the clock
    // inside the screen.
    std::shared_ptr<ManualSimTickSource> ticks = std::make_shared<ManualSimTickSource>();
    std::unique_ptr<TxFinalsLiveScreen> live;
    // Decimal score per shot, by lane. Lanes can be added in the middle of a test: the expiry test
    // leaves this empty until the window is held, then fills it to let the missing shots arrive.
    QHash<int, double> scores;

    // The screen is shown at once because tap() and openPanel() work only on visible widgets.
    // Construction does not mean that the final has started, so callers wait for isStarted()
    // before they use the engine.
    explicit LiveRig(const QList<QPair<int, QString>>& real
        = { { 3, QStringLiteral("Ann") }, { 4, QStringLiteral("Bea") } },
        std::shared_ptr<shell::SystemActions> actions = nullptr)
    {
        SimulationServices services;
        services.actions = std::move(actions);
        services.ticks = ticks;
        live = std::make_unique<TxFinalsLiveScreen>(lineupOf(real), services);
        live->resize(1000, 700);
        live->show();
    }

    // Takes the screen down while the tick source and the scores still exist.
    ~LiveRig() { live.reset(); }

    // The engine belongs to the screen, so this reference must not be used once the screen is
    // gone.
    AcademyFinalsSessionService& engine() { return live->engine(); }
    range::LaneManager& lanes() { return engine().lanes(); }

    // Brings each scoring lane up to the number of shots the open window asks for. It does nothing
    // when the window is closed or asks for no shots, so it can be called after each simulated
    // second.
    void fire()
    {
        const AcademyFinalsClockState& state = engine().clock().state();
        const int owed = expectedShotsOf(state.window);
        if (!state.windowOpen || owed == 0) {
            return;
        }
        for (auto it = scores.constBegin(); it != scores.constEnd(); ++it) {
            // A seat with a final rank is out and fires no more, though its lane is still in
            // scores.
            if (engine().rules().finalRankOf(it.key())) {
                continue;
            }
            // Counts what the lane already has in this window, so only the gap is filled: with 5
            // owed and 2 there, 3 are added, and a second call adds none.
            while (shotsOfWindow(state.window, state.shotNumber, lanes().getLane(it.key())->matchShots).size()
                < owed) {
                // The index runs through the whole match and not the window: after the five shots
                // of series 1 the next one is number 6.
                const int index = static_cast<int>(lanes().getLane(it.key())->matchShots.size()) + 1;
                // A refused shot leaves the count as it was, and without this return the loop
                // would never end. Lanes not yet served get their turn on the next call.
                if (!lanes().addShot(it.key(), laneShot(it.value(), index))) {
                    return;
                }
            }
        }
    }

    // Second by second until the condition holds; false after the limit (simulated seconds).
    bool runUntil(const std::function<bool()>& done, int limitSeconds = 3000)
    {
        // The condition is tested before time moves, so one that already holds costs no simulated
        // time. Events run after the tick, so that fire() sees a window that has just opened, and
        // again after the shots, so that queued reactions are done before the next test.
        for (int i = 0; i < limitSeconds; ++i) {
            if (done()) {
                return true;
            }
            ticks->advance(1000);
            QCoreApplication::processEvents();
            fire();
            QCoreApplication::processEvents();
        }
        // The loop tests before each step, so the outcome of the last second has to be looked at
        // here.
        return done();
    }

    // The window alone is not enough: the clock can be in a window that has not opened yet or has
    // closed, and shots count only while it is open.
    bool inFiringWindow(AcademyFinalsWindow window)
    {
        const AcademyFinalsClockState& state = engine().clock().state();
        return state.window == window && state.windowOpen;
    }

    // The shown dialogs and sheets over the screen, as they are now.
    QList<QWidget*> shownContents()
    {
        QList<QWidget*> shown;
        for (shell::ModalOverlay* overlay : live->findChildren<shell::ModalOverlay*>()) {
            // An overlay can still be a child of the screen after it has finished, so hidden and
            // finished ones are left out. This is what makes the counts of shown dialogs exact.
            if (overlay->isVisible() && !overlay->isFinished() && overlay->content() != nullptr) {
                shown.append(overlay->content());
            }
        }
        return shown;
    }

    QWidget* shownNow(const QString& name)
    {
        for (QWidget* content : shownContents()) {
            // findChild looks at descendants only, so the content's own name is compared first.
            QWidget* found = content->objectName() == name ? content : content->findChild<QWidget*>(name);
            if (found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    // For dialogs that come up only once the event loop has run. Use shownNow() where the widget
    // must be there already.
    QWidget* shown(const QString& name) { return test::shownOverlayContent(*live, name); }

    QString notice() const
    {
        // A hidden label counts as no notice, so a test can expect an empty text whether the label
        // is absent or merely out of sight.
        auto* label = live->findChild<QLabel*>(QStringLiteral("txFinalsStartError"));
        return label != nullptr && label->isVisible() ? label->text() : QString();
    }

    // Clicks only what a user could click. A missing, hidden or disabled button gives false, so
    // callers wrap this in QVERIFY to stop at the step that failed.
    bool tap(QWidget* root, const QString& name)
    {
        auto* button = root != nullptr ? root->findChild<QPushButton*>(name) : nullptr;
        if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    QWidget* openPanel(int lane)
    {
        // The card may need a moment to appear, hence the wait. After the click one pass of the
        // event loop is enough for the panel, so null means that no card came up or that tapping
        // it opened no panel.
        auto* card = live->findChild<QWidget*>(QStringLiteral("tx_finals_target_%1").arg(lane));
        if (card == nullptr || !test::waitUntil([&] { return card->isVisible(); })) {
            return nullptr;
        }
        QTest::mouseClick(card, Qt::LeftButton);
        QCoreApplication::processEvents();
        return shownNow(QStringLiteral("txFinalsLanePanel"));
    }

    QString labelOf(QWidget* root, const QString& name) const
    {
        auto* label = root != nullptr ? root->findChild<QLabel*>(name) : nullptr;
        return label != nullptr ? label->text() : QString();
    }
};

} // namespace tx_live

using namespace tx_live;

// Each test builds its own rig or lanes, so none depends on what another left behind or on the
// order in which they run.
class TstTxFinalsLiveScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolsNeedAControllerAndAConnectedLane_data()
    {
        QTest::addColumn<bool>("controller");
        QTest::addColumn<int>("lane");
        QTest::addColumn<bool>("enabled");
        // Lane 1 is connected, lane 2 known but not connected, lane 9 unknown.
        QTest::newRow("connected lane, no controller") << false << 1 << false;
        QTest::newRow("connected lane") << true << 1 << true;
        QTest::newRow("lane not connected") << true << 2 << false;
        QTest::newRow("lane unknown") << true << 9 << false;
    }
    void toolsNeedAControllerAndAConnectedLane()
    {
        QFETCH(bool, controller);
        QFETCH(int, lane);
        QFETCH(bool, enabled);
        QTemporaryDir home;
        range::LaneManager lanes;
        lanes.registerVirtualLane(1, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        lanes.registerVirtualLane(2, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        // A newly registered virtual lane counts as connected, so lane 2 has to be disconnected
        // explicitly. The update hands back a changed copy of the state.
        lanes.updateLane(2, [](const range::LaneState& state) {
            range::LaneState next = state;
            next.connected = false;
            return next;
        });
        QVERIFY(lanes.getLane(1)->connected);
        range::OpsLog ops(nullptr);
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        // The parts hold plain pointers to the locals above. These are declared before the service
        // and so outlive it; keep that order.
        range::ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &ops;
        parts.preferences = &preferences;
        range::ControllerService service(parts);
        // The rule is asked directly first, then the panel's buttons are compared with the same
        // expected value, so the two cannot drift apart.
        QCOMPARE(TxFinalsLanePanel::toolsEnabled(&lanes, controller ? &service : nullptr, lane), enabled);

        // The panel greys the four hardware entries alike; reshoot and correction always work.
        QWidget host;
        host.resize(800, 600);
        host.show();
        // The panel opens in each of the rows, even for the unknown lane 9: a lane without tools
        // still needs its reshoot and correction entries.
        shell::ModalOverlay* sheet = TxFinalsLanePanel::open(&host,
            TxFinalsSeat { lane, SeatKind::real, QStringLiteral("Ann"), QString(), 8 }, &lanes,
            controller ? &service : nullptr, nullptr, {});
        QVERIFY(sheet != nullptr);
        QWidget* panel = sheet->content();
        for (const char* entry : { "TestLed", "TestPaper", "Brightness", "Motor" }) {
            QCOMPARE(
                panel->findChild<QPushButton*>(QStringLiteral("txFinalsLanePanel") + QLatin1String(entry))
                    ->isEnabled(),
                enabled);
        }
        for (const char* entry : { "Reshoot", "Correct" }) {
            QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("txFinalsLanePanel") + QLatin1String(entry))
                        ->isEnabled());
        }
        // Dismissed while the host, the lanes and the service it was given still exist.
        sheet->dismiss();
    }

    // An empty name marks the ghost row, where no panel is expected.
    void aRealSeatsCardOpensItsPanelAndAGhostsDoesNothing_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("name");
        QTest::newRow("real lane 3") << 3 << "Ann";
        QTest::newRow("real lane 4") << 4 << "Bea";
        QTest::newRow("ghost lane 5") << 5 << "";
    }
    void aRealSeatsCardOpensItsPanelAndAGhostsDoesNothing()
    {
        QFETCH(int, lane);
        QFETCH(QString, name);
        LiveRig rig;
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        QWidget* panel = rig.openPanel(lane);
        if (name.isEmpty()) {
            QVERIFY(panel == nullptr);
            QVERIFY(rig.shownContents().isEmpty());
            return;
        }
        QVERIFY(panel != nullptr);
        QCOMPARE(rig.labelOf(panel, QStringLiteral("txFinalsLanePanelName")), name);
        QCOMPARE(
            rig.labelOf(panel, QStringLiteral("txFinalsLanePanelLane")), QStringLiteral("Lane %1").arg(lane));
        // Without a controller the hardware entries are greyed.
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("txFinalsLanePanelTestLed"))->isEnabled());
        // Its words lie on its own dark face, as the panel draws it, and read there.
        QVERIFY(test::waitUntil([&] { return panel->isVisible(); }));
        QCOMPARE(panel->grab().toImage().pixelColor(4, 4), QColor(0x16, 0x1B, 0x22));
        QCOMPARE(test::lowContrastTexts(*panel), QStringList {});
        // A second tap while it is up opens no second panel.
        rig.openPanel(lane);
        // QTest delivers the click to the card itself although the panel lies over it, so this
        // exercises the screen's own guard against a second panel.
        QCOMPARE(rig.shownContents().size(), 1);
        // An entry closes the panel, then acts: no reshoot in the sighting window.
        QVERIFY(rig.tap(panel, QStringLiteral("txFinalsLanePanelReshoot")));
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QCOMPARE(rig.notice(), QStringLiteral("Reshoot not available (window closed or no shot to void)."));
    }

    void theCorrectionDialogReadsADecimalScore_data()
    {
        // An empty notice means that the screen says nothing. The total tells whether the
        // correction took hold: 9.5 is the score of the shot fired before it.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<double>("total");
        QTest::newRow("10.9 taken") << "10.9"
                                    << "Lane 3 — last shot corrected to 10.9." << 10.9;
        QTest::newRow("trimmed") << " 10.4 "
                                 << "Lane 3 — last shot corrected to 10.4." << 10.4;
        QTest::newRow("11.0 refused") << "11.0"
                                      << "Correction not applied (invalid score or window closed)." << 9.5;
        QTest::newRow("-0.1 refused") << "-0.1"
                                      << "Correction not applied (invalid score or window closed)." << 9.5;
        // NaN is answered like a number out of range, while "ten" and an empty entry bring no
        // notice at all: the dialog tells a refused value from text that is no number.
        QTest::newRow("NaN refused") << "NaN"
                                     << "Correction not applied (invalid score or window closed)." << 9.5;
        QTest::newRow("not a number: nothing") << "ten"
                                               << "" << 9.5;
        QTest::newRow("empty: nothing") << ""
                                        << "" << 9.5;
    }
    void theCorrectionDialogReadsADecimalScore()
    {
        QFETCH(QString, entry);
        QFETCH(QString, notice);
        QFETCH(double, total);
        LiveRig rig;
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        rig.engine().clock().endSighting();
        QVERIFY(rig.runUntil([&] { return rig.inFiringWindow(AcademyFinalsWindow::series1); }));
        // Added by hand with scores left empty, so lane 3 has exactly one shot. Its total is then
        // that shot's value, and a correction to 10.9 must give 10.9 and not 20.4.
        QVERIFY(rig.lanes().addShot(3, laneShot(9.5, 1)));
        QCoreApplication::processEvents();
        QCOMPARE(rig.engine().rules().totalOf(3), 9.5);
        QWidget* panel = rig.openPanel(3);
        QVERIFY(panel != nullptr);
        QVERIFY(rig.tap(panel, QStringLiteral("txFinalsLanePanelCorrect")));
        QWidget* dialog = rig.shown(QStringLiteral("txFinalsCorrectionDialog"));
        QVERIFY(dialog != nullptr);
        // One content in all: the panel has gone by the time the dialog is up.
        QCOMPARE(rig.shownContents().size(), 1);
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsCorrectionDialogTitle")),
            QStringLiteral("Lane 3 — corrected score"));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txFinalsCorrectionField"));
        QCOMPARE(field->placeholderText(), QStringLiteral("e.g. 10.4"));
        field->setText(entry);
        QVERIFY(rig.tap(dialog, QStringLiteral("txFinalsCorrectionApply")));
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QCOMPARE(rig.notice(), notice);
        QCOMPARE(rig.engine().rules().totalOf(3), total);
    }

    void theExpiryDialogRisesOnceAfterTheFrame_data()
    {
        // The choice is the object name of the button to tap; the other two columns give the
        // seconds left and whether the window is open right after it.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("open");
        QTest::newRow("+15 s") << "txFinalsExpiryAdd_15" << 15 << true;
        QTest::newRow("+30 s") << "txFinalsExpiryAdd_30" << 30 << true;
        QTest::newRow("+60 s") << "txFinalsExpiryAdd_60" << 60 << true;
        QTest::newRow("close window") << "txFinalsCloseHeld" << 0 << false;
    }
    void theExpiryDialogRisesOnceAfterTheFrame()
    {
        QFETCH(QString, choice);
        QFETCH(int, remaining);
        QFETCH(bool, open);
        LiveRig rig;
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        rig.engine().clock().endSighting();
        bool shownAtOnce = false;
        // Looks at the overlays while the signal is being delivered. A dialog already up at that
        // moment would mean it was opened inside the engine's own call and not after it. Using the
        // screen as context ends the connection with the screen.
        connect(&rig.engine(), &AcademyFinalsSessionService::windowHeldChanged, rig.live.get(),
            [&] { shownAtOnce = shownAtOnce || !rig.shownContents().isEmpty(); });
        // Both real seats stay silent: series 1 runs out with their shots missing.
        QVERIFY(rig.runUntil([&] { return rig.engine().isWindowHeld(); }));
        QVERIFY(!shownAtOnce);
        QWidget* dialog = rig.shown(QStringLiteral("txFinalsExpiryDialog"));
        QVERIFY(dialog != nullptr);
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsExpiryDialogTitle")),
            QStringLiteral("Time expired — shots missing"));
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsExpiryDialogText")),
            QStringLiteral(
                "The window is held: a shooter has not fired all shots for this window. Extend the time, or "
                "close it — the missing shot counts as 0."));
        // Told again while it is up, and tapped outside: still the one dialog.
        Q_EMIT rig.engine().windowHeldChanged();
        Q_EMIT rig.engine().windowHeldChanged();
        QCoreApplication::processEvents();
        // The point (2, 2) is in the overlay's corner, outside the dialog it holds.
        QTest::mouseClick(test::overlayHolding(dialog), Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::processEvents();
        QCOMPARE(rig.shownContents().size(), 1);
        QVERIFY(rig.tap(dialog, choice));
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QVERIFY(!rig.engine().isWindowHeld());
        QCOMPARE(rig.engine().clock().state().windowOpen, open);
        if (open) {
            // Waiting for the dialog to close takes real time but no ticks, so the full extension
            // is still on the clock.
            QCOMPARE(rig.engine().clock().state().remainingSeconds, remaining);
            // Held once more when that time is gone: the dialog comes back.
            QVERIFY(rig.runUntil([&] { return rig.engine().isWindowHeld(); }, remaining + 5));
            QVERIFY(rig.shown(QStringLiteral("txFinalsExpiryDialog")) != nullptr);
            // The missing shots arriving answer it.
            rig.scores.insert(3, 9.5);
            rig.scores.insert(4, 9.4);
            QVERIFY(rig.runUntil([&] { return !rig.engine().isWindowHeld(); }, 5));
            QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        } else {
            // Nobody fired in series 1, so closing the window leaves lane 3 at zero.
            QCOMPARE(rig.engine().rules().totalOf(3), 0.0);
        }
    }

    void aRealShootOffIsPickedFromItsDialog()
    {
        LiveRig rig;
        // Equal scores keep lanes 3 and 4 level, and 9.5 a shot puts both behind the weakest ghost
        // at 10.0. The first elimination therefore falls between these two, and it is the officer
        // who has to settle it.
        rig.scores.insert(3, 9.5);
        rig.scores.insert(4, 9.5);
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        rig.engine().clock().endSighting();
        QVERIFY(rig.runUntil([&] { return rig.engine().isTiePending(); }));
        QWidget* dialog = rig.shown(QStringLiteral("txFinalsShootOffDialog"));
        QVERIFY(dialog != nullptr);
        QCOMPARE(rig.shownContents().size(), 1);
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsShootOffDialogTitle")),
            QStringLiteral("Real shoot-off"));
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsShootOffDialogText")),
            QStringLiteral(
                "Lanes 3, 4 tied for the line. Have them fire one extra shot on the line, then pick who lost "
                "the shoot-off."));
        QCOMPARE(rig.labelOf(rig.live.get(), QStringLiteral("txFinalsTieBannerText")),
            QStringLiteral("Real shoot-off pending — lanes 3, 4 tied. Resolve from the dialog to continue."));
        // The final cannot be ended over an open tie.
        QVERIFY(!rig.live->findChild<QPushButton*>(QStringLiteral("txFinalsEndNow"))->isEnabled());
        // Neither a tap outside nor the same signal sent again may close the dialog or add
        // another.
        QTest::mouseClick(test::overlayHolding(dialog), Qt::LeftButton, {}, QPoint(2, 2));
        Q_EMIT rig.engine().tieLanesChanged();
        QCoreApplication::processEvents();
        QCOMPARE(rig.shownContents().size(), 1);

        // The number in the button's name is the lane that lost, so this puts Bea out and keeps
        // Ann in.
        QVERIFY(rig.tap(dialog, QStringLiteral("txFinalsShootOffLoser_4")));
        // Checked without running the event loop in between: the choice is settled within the
        // click. The rank is 8 because nobody has left the final before her.
        QCOMPARE(rig.engine().rules().finalRankOf(4), std::optional<int>(8));
        QVERIFY(!rig.engine().isTiePending());
        QVERIFY(rig.live->findChild<QWidget*>(QStringLiteral("txFinalsTieBanner")) == nullptr);
        // Bea is out: her elimination sheet follows.
        QWidget* sheet = rig.shown(QStringLiteral("txFinalsEliminationSheet"));
        QVERIFY(sheet != nullptr);
        QCOMPARE(rig.labelOf(sheet, QStringLiteral("txFinalsEliminationHeadline")),
            QStringLiteral("ELIMINATED — Bea finished 8th"));
        QCOMPARE(rig.shownContents().size(), 1);
    }

    void theEliminationSheetWatchesOnOrSkipsToTheReport_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("complete");
        QTest::newRow("continue watching") << "txFinalsContinueWatching" << false;
        QTest::newRow("skip to final report") << "txFinalsSkipToReport" << true;
    }
    void theEliminationSheetWatchesOnOrSkipsToTheReport()
    {
        QFETCH(QString, choice);
        QFETCH(bool, complete);
        test::TestHome home;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        // With Ann as the only real seat no two real lanes can tie, and at 9.5 she cannot draw
        // level with a ghost. She goes out first, with no shoot-off dialog before the sheet.
        LiveRig rig({ { 3, QStringLiteral("Ann") } }, actions);
        rig.scores.insert(3, 9.5);
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        rig.engine().clock().endSighting();
        bool shownAtOnce = false;
        // The same probe as in the expiry test: the sheet must not be up while the signal is still
        // being delivered.
        connect(&rig.engine(), &AcademyFinalsSessionService::lastEliminationChanged, rig.live.get(),
            [&] { shownAtOnce = shownAtOnce || !rig.shownContents().isEmpty(); });
        QVERIFY(rig.runUntil([&] { return rig.engine().rules().finalRankOf(3).has_value(); }));
        QVERIFY(!shownAtOnce);
        QWidget* sheet = rig.shown(QStringLiteral("txFinalsEliminationSheet"));
        QVERIFY(sheet != nullptr);
        QCOMPARE(rig.labelOf(sheet, QStringLiteral("txFinalsEliminationHeadline")),
            QStringLiteral("ELIMINATED — Ann finished 8th"));
        QCOMPARE(rig.labelOf(sheet, QStringLiteral("txFinalsEliminationText")),
            QStringLiteral("You can keep watching the rest of the final live, or jump straight to your own "
                           "final report."));
        // Neither a tap outside nor a drag takes it away, and the same elimination told again raises no
        // second one.
        shell::ModalOverlay* overlay = test::overlayHolding(sheet);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        // A downward drag of 390 pixels, made of press, move and release, as one would pull a
        // sheet away.
        QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(sheet, QPoint(10, 400));
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(10, 400));
        Q_EMIT rig.engine().lastEliminationChanged();
        QCoreApplication::processEvents();
        // Compared by pointer, so a sheet that was closed and replaced by an equal one would fail
        // as well.
        QCOMPARE(rig.shownContents(), QList<QWidget*>({ overlay->content() }));

        QVERIFY(rig.tap(sheet, choice));
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QCOMPARE(rig.engine().isComplete(), complete);
        if (complete) {
            // Skipped to the report: the rest of the final was decided at once and Ann's scoresheet shared.
            QVERIFY(rig.engine().clock().isEnded());
            QCOMPARE(actions->sharedSubjects, QStringList({ QStringLiteral("TX Finals — Ann") }));
            QVERIFY(actions->shared.first().contains(QStringLiteral("Tarvex Academy/txfinals_")));
            // The shared path must lead to a file with content, not just carry the right name.
            QVERIFY(QFileInfo(actions->shared.first()).size() > 0);
        } else {
            QVERIFY(actions->shared.isEmpty());
            // Watching on: the final runs to its end by itself.
            QVERIFY(!rig.engine().clock().isEnded());
            // Ann's lane is still in scores, but fire() skips her now that she has a final rank,
            // so the rest plays out among the ghosts. The default limit of 3000 simulated seconds
            // has to be enough.
            QVERIFY(rig.runUntil([&] { return rig.engine().isComplete(); }));
        }
    }

    void endNowAsksOnceThenEndsTheFinal()
    {
        LiveRig rig;
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        auto* endNow = rig.live->findChild<QPushButton*>(QStringLiteral("txFinalsEndNow"));
        // Two clicks with no event loop between them: both arrive before the dialog is up, and
        // still only one may appear.
        QTest::mouseClick(endNow, Qt::LeftButton);
        QTest::mouseClick(endNow, Qt::LeftButton);
        // The dialog is not opened within the click, so nothing is shown yet.
        QVERIFY(rig.shownContents().isEmpty());
        QWidget* dialog = rig.shown(QStringLiteral("txFinalsEndFinalDialog"));
        QVERIFY(dialog != nullptr);
        QCOMPARE(rig.shownContents().size(), 1);
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsEndFinalDialogTitle")),
            QStringLiteral("End final now?"));
        QCOMPARE(rig.labelOf(dialog, QStringLiteral("txFinalsEndFinalDialogText")),
            QStringLiteral(
                "Skips straight to final standings — the ghosts still in go out in the order of their real "
                "final, then the lowest totals, and the last two take gold and silver by total. This cannot "
                "be undone."));
        QVERIFY(rig.tap(dialog, QStringLiteral("txFinalsEndCancel")));
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QVERIFY(!rig.engine().isComplete());

        // Asking again after a cancel must work, so the guard against a second dialog has to be
        // released when the first one closes.
        QTest::mouseClick(endNow, Qt::LeftButton);
        dialog = rig.shown(QStringLiteral("txFinalsEndFinalDialog"));
        QVERIFY(dialog != nullptr);
        QVERIFY(rig.tap(dialog, QStringLiteral("txFinalsEndConfirm")));
        // Complete right after the click, with no ticks advanced: the remaining ranks are decided
        // in one go.
        QVERIFY(rig.engine().isComplete());
        for (const TxFinalsStanding& standing : rig.engine().standings()) {
            QVERIFY(standing.finalRank.has_value());
        }
        // FINAL COMPLETE in the clock bar's place, the standings filling the page under it.
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
            rig.live->resize(size);
            // Lets events run so that the layout has followed the new size before positions are
            // read.
            test::spinFor(50);
            auto* summary = rig.live->findChild<QWidget*>(QStringLiteral("txFinalsCompletePanel"));
            auto* view = rig.live->findChild<QWidget*>(QStringLiteral("txFinalsWindowView"));
            auto* standings = rig.live->findChild<QWidget*>(QStringLiteral("txFinalsLeaderboard"));
            QVERIFY(summary && summary->isVisible() && view && standings);
            // Both positions are mapped to the screen, since y() alone is relative to each
            // widget's own parent.
            QVERIFY2(summary->mapTo(rig.live.get(), QPoint(0, 0)).y()
                    < view->mapTo(rig.live.get(), QPoint(0, 0)).y(),
                qPrintable(
                    QStringLiteral("summary at %1").arg(summary->mapTo(rig.live.get(), QPoint(0, 0)).y())));
            // At a height of 800 the summary has to start above 266, at 1080 above 360.
            QVERIFY(summary->mapTo(rig.live.get(), QPoint(0, 0)).y() < size.height() / 3);
            QVERIFY(standings->isVisible());
            // More than half the page: over 640 at a width of 1280, over 960 at 1920.
            QVERIFY2(standings->width() > size.width() / 2, qPrintable(QString::number(standings->width())));
        }
    }

    void closingTheScreenTakesItsDialogsAlong()
    {
        LiveRig rig;
        QVERIFY(test::waitUntil([&] { return rig.live->isStarted(); }));
        QTest::mouseClick(
            rig.live->findChild<QPushButton*>(QStringLiteral("txFinalsEndNow")), Qt::LeftButton);
        QWidget* dialog = rig.shown(QStringLiteral("txFinalsEndFinalDialog"));
        QVERIFY(dialog != nullptr);
        // Closing takes the open dialog away without answering it, so the final must not count as
        // complete afterwards.
        rig.live->closeFinal();
        QVERIFY(test::waitUntil([&] { return rig.shownContents().isEmpty(); }));
        QVERIFY(!rig.engine().isComplete());
        // A question raised but not yet up when the screen closes never comes up.
        LiveRig second;
        QVERIFY(test::waitUntil([&] { return second.live->isStarted(); }));
        QTest::mouseClick(
            second.live->findChild<QPushButton*>(QStringLiteral("txFinalsEndNow")), Qt::LeftButton);
        // No events run between the click and this call, so the dialog is still waiting to be
        // raised. The pass of the event loop that follows would bring it up if closing did not
        // drop it.
        second.live->closeFinal();
        QCoreApplication::processEvents();
        QVERIFY(second.shownContents().isEmpty());
    }
};

// The test class and its Q_OBJECT are in a .cpp, so the moc output is included at the end, after
// the class it needs to see.
TARVEX_TEST_MAIN(TstTxFinalsLiveScreen)
#include "tst_tx_finals_live_screen.moc"
