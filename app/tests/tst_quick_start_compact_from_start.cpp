/*
 * Runs the real application window at heights below 600 pixels and drives Quick Start All through
 * it with mouse and keyboard events, on a practice range of eight lanes. The tests share one path:
 * a fresh home and window, the lane and dashboard screens registered, a helper that opens the
 * connected dashboard, then a click on the Quick Start button. Controls are found by object name,
 * and outcomes are read from the lane manager, the database and the painted picture. Screens and
 * lanes change through the event loop, so nearly every step waits for a condition before the next
 * one acts. The registry outlives a single test, which is why cleanup() has to drop the database
 * helper from it.
 */
#include "desk_registers.h"
#include "practice_range_dashboard.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/sqlite_tool.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_quick_start_compact_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

namespace
{

// What stays cut once the window has been laid out (the layout watch's rule: a fault that stands).
QStringList standingFaults(QWidget& window)
{
    // Polls for up to two seconds and returns as soon as a round finds nothing. The result of the
    // wait is not needed: an empty list means the layout came to rest whole, and after a timeout
    // the list holds the faults of the last round, each as "key: detail".
    QStringList texts;
    test::waitUntil([&] {
        // A null receiver means the pending layout requests of every widget are delivered, so the
        // measurement below does not meet geometry that is about to change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The lambda runs many times. Without the clear, a fault seen in the first round would
        // stay in the list and the wait could never succeed.
        texts.clear();
        for (const test::LayoutFault& fault : test::layoutFaults(window)) {
            texts << fault.key + QStringLiteral(": ") + fault.detail;
        }
        return texts.isEmpty();
    }, 2000);
    return texts;
}

// The part of a widget that lies outside the window, as "x,y wxh" of its rectangle there; empty when whole.
QString outsideWindow(QWidget* widget, QWidget& window)
{
    // mapTo() needs the window to be an ancestor of the widget. In a 1280 x 560 window, a button
    // named "b" of 100 x 40 at 1200,500 reaches past the right edge and gives "b at 1200,500
    // 100x40 in 1280x560". A widget of size 0 x 0 is reported as well, because QRect::contains()
    // rejects a null rectangle.
    const QRect at(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return window.rect().contains(at) ? QString()
                                      : QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                            .arg(widget->objectName())
                                            .arg(at.x())
                                            .arg(at.y())
                                            .arg(at.width())
                                            .arg(at.height())
                                            .arg(window.width())
                                            .arg(window.height());
}

} // namespace

// The one-shooter Quick Start, the form a window whose shorter side is below 600 pixels gets: from the
// start screen through the controller's set-up and "Connect All" to the dialog, one shooter, one event and
// one session type on every lane.
class TstQuickStartCompactFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each data row, also when a QVERIFY has left the test function
    // early. The test's own window, targets and home are already destroyed by then, since they are
    // locals of its body.
    void cleanup()
    {
        test::PracticeRangeRun::end();
        // Each case sets the range up from a first start: a fresh database.
        tarvex::test::registry().unregister<storage::DatabaseHelper>();
    }

    void theCompactDialogPutsOneShooterOnEveryLane_data()
    {
        QTest::addColumn<QSize>("size");
        // Both rows have 560 as the shorter side, so the height alone brings the compact form,
        // however wide the window is.
        QTest::newRow("1280 x 560") << QSize(1280, 560);
        QTest::newRow("1920 x 560") << QSize(1920, 560);
    }

    void theCompactDialogPutsOneShooterOnEveryLane()
    {
        QFETCH(QSize, size);
        // The order of these locals matters: they are destroyed in reverse, so the targets go
        // first, then the window, and the home outlives both.
        test::TestHome home;
        test::AppWindow app(size);
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        std::unique_ptr<test::PracticeRangeTargets> fakes;
        range::RangeDashboardScreen* dashboard = test::openConnectedPracticeDashboard(app, fakes);
        QVERIFY(dashboard != nullptr);
        // A screen whose minimum size did not fit would have grown the window, and the dialog
        // would then be tested at another size than the row names.
        QCOMPARE(app.window.size(), size);
        // A reference that owns nothing: it holds only as long as the controller service keeps
        // running.
        range::LaneManager& lanes = range::runningControllerService()->lanes();

        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        auto* quickStart = bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton"));
        QVERIFY(quickStart != nullptr);
        QVERIFY(test::waitUntil([&] { return quickStart->isVisible() && quickStart->isEnabled(); }));
        // A synthetic click goes straight to the widget, even where no user could reach it, so the
        // button's place in the window is checked on its own.
        QVERIFY2(outsideWindow(quickStart, app.window).isEmpty(), qPrintable(outsideWindow(quickStart, app.window)));
        QTest::mouseClick(quickStart, Qt::LeftButton);

        range::QuickStartAllDialog* dialog = nullptr;
        QComboBox* player = nullptr;
        // Both pointers are looked up again in each round, since the dialog appears only after the
        // click. The wait also asks for at least one entry, which the keyboard step further down
        // depends on.
        QVERIFY(test::waitUntil([&] {
            dialog = app.window.findChild<range::QuickStartAllDialog*>();
            player = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("quickStartPlayer")) : nullptr;
            return player != nullptr && player->isVisible() && player->count() > 0;
        }));
        // A matrix here would mean that the window's size had not led to the one-shooter form.
        QVERIFY(app.window.findChild<range::QuickStartMatrix*>() == nullptr);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("quickStartTitle"))->text(),
            QStringLiteral("▶  Quick Start All (8 lanes)"));
        auto* start = dialog->findChild<QPushButton*>(QStringLiteral("quickStartStart"));
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("quickStartCancel"));
        QCOMPARE(start->text(), QStringLiteral("▶  Start 8 Lanes"));
        QCOMPARE(cancel->text(), QStringLiteral("CANCEL"));
        QVERIFY(!start->isEnabled());

        // A 10 m range: two event chips; four session types, "Unlimited" chosen at first.
        QStringList events;
        // The search returns every button of the dialog, Start and Cancel included, so the chips
        // are told apart by the prefix of their object names. The lists are compared in the order
        // found, so a changed order of chips fails too.
        for (QPushButton* chip : dialog->findChildren<QPushButton*>()) {
            if (chip->objectName().startsWith(QStringLiteral("quickStartEvent_"))) {
                events << chip->text();
                QVERIFY(!chip->isChecked());
            }
        }
        QCOMPARE(events, (QStringList { QStringLiteral("AP 10m"), QStringLiteral("AR 10m") }));
        QStringList modes;
        // Kept as a list so that two checked chips fail the comparison just as none would.
        QStringList chosenModes;
        for (QPushButton* chip : dialog->findChildren<QPushButton*>()) {
            if (chip->objectName().startsWith(QStringLiteral("quickStartMode_"))) {
                modes << chip->text();
                if (chip->isChecked()) {
                    chosenModes << chip->text();
                }
            }
        }
        QCOMPARE(modes,
            (QStringList { QStringLiteral("Unlimited"), QStringLiteral("40-Shot"), QStringLiteral("60-Shot"),
                QStringLiteral("Finals") }));
        QCOMPARE(chosenModes, QStringList { QStringLiteral("Unlimited") });

        // Every control of the dialog inside the window and drawn whole.
        for (QWidget* control : std::initializer_list<QWidget*> { player, start, cancel }) {
            QVERIFY2(outsideWindow(control, app.window).isEmpty(), qPrintable(outsideWindow(control, app.window)));
        }
        for (QPushButton* chip : dialog->findChildren<QPushButton*>()) {
            QVERIFY2(outsideWindow(chip, app.window).isEmpty(), qPrintable(outsideWindow(chip, app.window)));
        }
        {
            const QStringList faults = standingFaults(app.window);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }

        // The player chosen with the keyboard, as in any drop-down list.
        player->setFocus();
        QVERIFY(test::waitUntil([&] { return player->hasFocus(); }));
        // Nothing is chosen beforehand, so Down moves from -1 to 0. Had the first player been
        // preselected, the same key would have gone on to the second.
        QCOMPARE(player->currentIndex(), -1);
        QTest::keyClick(player, Qt::Key_Down);
        QCOMPARE(player->currentIndex(), 0);
        // The name is taken from the list instead of being fixed here, and is compared with the
        // shooter of each lane after the start.
        const QString shooter = player->currentText();
        QVERIFY(!shooter.isEmpty());
        // A shooter and the preselected session type are not enough: the button stays disabled
        // while no event is chosen.
        QVERIFY(!start->isEnabled());

        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("quickStartEvent_airRifle10m")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("quickStartMode_match40")), Qt::LeftButton);
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("quickStartEvent_airRifle10m"))->isChecked());
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("quickStartEvent_airPistol10m"))->isChecked());
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("quickStartMode_match40"))->isChecked());
        // The chips of a row exclude each other: choosing 40-Shot has to release the "Unlimited"
        // that was checked at first.
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("quickStartMode_unlimited"))->isChecked());
        QVERIFY(start->isEnabled());
        {
            // Measured a second time because the chosen name and the checked chips can change the
            // room that the texts need.
            const QStringList faults = standingFaults(app.window);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }

        QTest::mouseClick(start, Qt::LeftButton);
        // The loop below expects a shooter on every lane, so it may run only once all eight are
        // active.
        QVERIFY(test::waitUntil([&] { return lanes.getActiveLanes().size() == 8; }, 15000));
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(dashboard);
        QVERIFY(messenger != nullptr);
        QVERIFY2(test::waitUntil([&] {
            return messenger->isShowing() && messenger->currentText() == QStringLiteral("Started 8 lanes: AR 10m / 40-Shot");
        }),
            qPrintable(messenger->currentText()));
        // The same shooter, event and session type on every lane, each begun with sighting.
        for (const range::LaneState& lane : lanes.allLanes()) {
            // QVERIFY leaves the test on a null shooter, so the name is read only where there is
            // one. For the optional fields that follow, an unset value fails the comparison.
            QVERIFY(lane.shooter != nullptr);
            QCOMPARE(lane.shooter->name, shooter);
            QCOMPARE(lane.eventType, std::optional(training::EventType::airRifle10m));
            QCOMPARE(lane.sessionType, std::optional(range::SessionType::match40));
            QCOMPARE(lane.phase, training::MatchPhase::sighting);
        }
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        // One open session per lane is expected. The count is read by the file's path, not through
        // the helper, and comes back as text, hence the string "8".
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'in_progress'")),
            QStringLiteral("8"));
        // Each target's shot is on its own lane.
        for (test::FakeTarget& target : fakes->targets) {
            target.sendShot(0.5, -0.5);
        }
        // Eight shots over eight lanes must leave exactly one on each. If two landed on one lane,
        // another would have none and the wait would run out. Sighting and match shots are added
        // up, so the check does not depend on which list takes the shot.
        QVERIFY(test::waitUntil([&] {
            for (const range::LaneState& lane : lanes.allLanes()) {
                if (lane.sightingShots.size() + lane.matchShots.size() != 1) {
                    return false;
                }
            }
            return true;
        }));
        QCOMPARE(app.window.size(), size);
    }

    // Cancel and a tap outside the dialog close it; no lane is touched.
    // With no player in the database the dialog says so, in its quiet grey: a colour set only on the
    // line's palette was covered by the dialog's light text.
    void withoutPlayersTheDialogSaysSoInItsQuietGrey()
    {
        test::TestHome home;
        test::AppWindow app(QSize(1280, 560));
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        std::unique_ptr<test::PracticeRangeTargets> fakes;
        range::RangeDashboardScreen* dashboard = test::openConnectedPracticeDashboard(app, fakes);
        QVERIFY(dashboard != nullptr);
        // The table is emptied before the button is pressed, so the dialog finds no player when it
        // opens.
        auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        QVERIFY(helper != nullptr);
        // The built-in guest goes too.
        QCoro::waitFor(helper->database())->rawQuery(QStringLiteral("DELETE FROM players"));
        auto* quickStart
            = dashboard->targetControlsBar()->findChild<QPushButton*>(QStringLiteral("quickStartAllButton"));
        QVERIFY(test::waitUntil([&] { return quickStart->isVisible() && quickStart->isEnabled(); }));
        QTest::mouseClick(quickStart, Qt::LeftButton);
        QLabel* noPlayers = nullptr;
        QVERIFY(test::waitUntil([&] {
            auto* dialog = app.window.findChild<range::QuickStartAllDialog*>();
            noPlayers = dialog ? dialog->findChild<QLabel*>(QStringLiteral("quickStartNoPlayers")) : nullptr;
            return noPlayers != nullptr && noPlayers->isVisible();
        }));
        QCOMPARE(noPlayers->text(), QStringLiteral("No players found. Add a player first."));
        // The colour is measured in the painted picture, because the label's palette does not show
        // what a style sheet makes of it. The label's rectangle is mapped to window coordinates to
        // match the grabbed image.
        const QImage drawn = app.window.grab().toImage();
        const QRect line(noPlayers->mapTo(&app.window, QPoint(0, 0)), noPlayers->size());
        const QColor ink = test::pictureInkWithin(drawn, line);
        // Lightness runs from 0 to 255 and edge smoothing shifts it a little, hence the margin:
        // for a muted grey of 120, an ink from 108 to 132 would pass.
        QVERIFY2(
            std::abs(ink.lightness() - shell::palette::textMuted.lightness()) <= 12, qPrintable(ink.name()));
        const double contrast = test::pictureContrastWithin(drawn, line);
        // Being near the right grey says nothing about the background, so the contrast is checked
        // separately against 4.5 : 1, the WCAG minimum for normal text.
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    void cancelOrATapOutsideStartsNoLane_data()
    {
        QTest::addColumn<bool>("tapOutside");
        QTest::newRow("CANCEL") << false;
        QTest::newRow("tap outside") << true;
    }

    void cancelOrATapOutsideStartsNoLane()
    {
        QFETCH(bool, tapOutside);
        test::TestHome home;
        test::AppWindow app(QSize(1280, 560));
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        std::unique_ptr<test::PracticeRangeTargets> fakes;
        range::RangeDashboardScreen* dashboard = test::openConnectedPracticeDashboard(app, fakes);
        QVERIFY(dashboard != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        auto* quickStart = dashboard->targetControlsBar()->findChild<QPushButton*>(QStringLiteral("quickStartAllButton"));
        QVERIFY(test::waitUntil([&] { return quickStart->isVisible() && quickStart->isEnabled(); }));
        QTest::mouseClick(quickStart, Qt::LeftButton);
        range::QuickStartAllDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            dialog = app.window.findChild<range::QuickStartAllDialog*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        shell::ModalOverlay* overlay = test::openOverlay(app.window);
        QVERIFY(overlay != nullptr);
        if (tapOutside) {
            // Without a position QTest clicks the middle of the widget. The point is in the
            // overlay's own coordinates, close to its top left corner, to land beside the dialog.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("quickStartCancel")), Qt::LeftButton);
        }
        // Closing may delete the dialog and its overlay, so neither pointer is used after this.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(app.window) == nullptr; }));
        // That nothing starts cannot be waited for as a condition. The pause gives a late start
        // the time to show itself before the lanes are read.
        test::spinFor(300);
        QVERIFY(lanes.getActiveLanes().isEmpty());
        // Besides not being active, no lane may have been given a shooter.
        for (const range::LaneState& lane : lanes.allLanes()) {
            QVERIFY(lane.shooter == nullptr);
        }
    }
};

TARVEX_TEST_MAIN(TstQuickStartCompactFromStart)
} // namespace tst_quick_start_compact_from_start
#include "tst_quick_start_compact_from_start.moc"
