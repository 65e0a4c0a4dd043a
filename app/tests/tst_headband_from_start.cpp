/*
 * Drives the solo screen with the simulated band through pairing, the live and Shot Review panels,
 * and the stored flags that decide whether those panels come back. Each test starts its own
 * application, reaches the solo screen through the mode dialog, and then acts through clicks and
 * menu entries or sets values on the band service directly. Results that need the event loop are
 * polled with waitUntil, while labels fed by the service's values are read at once. Preferences
 * link the steps: the panels store their visibility there, and two tests write it before the solo
 * screen opens.
 */
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/headband_panel.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "biometrics/ui/panels/shot_review_replay_area.h"
#include "platform/ble/simulated_band.h"
#include "platform/preference_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/views/score_panel.h"
#include "solo/views/shot_table.h"
#include "headband_from_start.h"
#include "solo_trainer_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_from_start
{


// The headband from the start screen, on the simulated band the deployment setting chooses.
class tst_HeadbandFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even when a failed QVERIFY
    // has returned early. The test's local application object is already destroyed by then.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aShooterPairsTheBandFromTheSoloScreen()
    {
        // The rest of the test needs the simulated band, so a run with another setting stops here
        // and not at a later, less clear check.
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        tarvex::test::SoloTrainerApp app;
        tarvex::players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);

        auto band = tarvex::test::registry().lookup<tarvex::biometrics::VelorinBandService>();
        // The pointer form of dynamic_cast gives null for any other kind of central, which the
        // next check reports. The simulated central is needed later for its recorded writes and
        // its device options.
        auto* simulated = dynamic_cast<tarvex::ble::SimulatedBandCentral*>(&band->central());
        QVERIFY(simulated);
        QWidget* control = solo->findChild<QWidget*>(QStringLiteral("headbandControl"));
        QVERIFY(control);
        // This one button is followed through the whole pairing: its text is SCAN before the link,
        // and its object name changes once the band is connected.
        auto* status = control->findChild<tarvex::biometrics::HoldButton*>();
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("SCAN"));
        QTest::mouseClick(status, Qt::LeftButton);

        tarvex::biometrics::HeadbandScanDialog* dialog = nullptr;
        // The assignment inside the condition keeps the dialog found by the successful poll. The
        // search starts at the application's shown window, not at the solo screen.
        QVERIFY(tarvex::test::waitUntil([&] { return (dialog = app.shown().findChild<tarvex::biometrics::HeadbandScanDialog*>()) != nullptr; }));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("headbandScanningText"))->text(),
            QStringLiteral("Scanning for Velorin devices..."));
        QPushButton* connect = nullptr;
        // The dialog opens before a device is listed, so the connect button needs a wait of its
        // own. Once it is there, the signal bars and the reading beside it can be checked without
        // waiting.
        QVERIFY(tarvex::test::waitUntil([&] { return (connect = dialog->findChild<QPushButton*>(QStringLiteral("headbandConnect_0"))) != nullptr; }));
        auto* bars = dialog->findChild<tarvex::biometrics::SignalBars*>(QStringLiteral("headbandBandSignal"));
        // The bars, their green colour and the text must agree on one reading: -50 dBm gives four
        // bars.
        QCOMPARE(bars->bars(), 4);
        QCOMPARE(bars->colour(), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("headbandBandRssi"))->text(), QStringLiteral("-50 dBm"));
        QTest::mouseClick(connect, Qt::LeftButton);

        // The service reports the link first and the view follows, so the two are awaited in turn.
        // A failure then shows which side is stuck.
        QVERIFY(tarvex::test::waitUntil([&] { return band->isBandConnected(); }, 5000));
        QVERIFY(tarvex::test::waitUntil([&] { return status->objectName() == QStringLiteral("headbandConnectedView"); }));
        auto* panel = solo->findChild<tarvex::biometrics::HeadbandPanel*>();
        QVERIFY(
            tarvex::test::waitUntil([&] { return panel->statusLabel().contains(QStringLiteral("%  ")); }));
        QVERIFY(status->findChild<QLabel*>(QStringLiteral("headbandBlinkSign"))->isVisible());
        // Comparing the whole list checks the order as well, and that connecting sent no other and
        // no repeated command.
        QCOMPARE(simulated->controlWrites(), QStringList({ QStringLiteral("CH1_ON"), QStringLiteral("CH2_ON") }));
        // Read through a new store object, so the check concerns the stored values and not the
        // state of the dialog or the service.
        const tarvex::PreferenceStore preferences;
        QCOMPARE(preferences.getString(QStringLiteral("vl_last_device_id")), simulated->options().id);
        QCOMPARE(preferences.getString(QStringLiteral("vl_last_device_name")), simulated->options().name);
        QCOMPARE(solo->controller().serviceHooks().headbandConnected(), true);
    }

    void theLivePanelFollowsTheBandOverTheSoloScreen()
    {
        using tarvex::biometrics::LiveHeadbandPanel;
        // The large window leaves room for the panel's full height, which the size check below
        // relies on.
        tarvex::test::SoloTrainerApp app(QSize(1920, 1080));
        tarvex::players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<tarvex::biometrics::VelorinBandService>();
        // The panel must be absent before the connection, otherwise finding it afterwards would
        // not show that connecting brought it up.
        QVERIFY(solo->findChild<LiveHeadbandPanel*>() == nullptr);
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));

        LiveHeadbandPanel* live = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (live = solo->findChild<LiveHeadbandPanel*>()) != nullptr; }));
        QVERIFY(live->isVisible());
        QCOMPARE(live->pos(), QPoint(20, 100));
        QVERIFY(band->ecgEnabled() && band->emgEnabled());
        // Both sensors on: 300 + 120 + 150, within the host's maximum height.
        const double maxHeight = std::max(300.0, std::min(solo->height() * 0.92, 1100.0));
        // With a solo screen 1000 high the limit is 920, so the height stays 570. At 500 high the
        // limit would be 460 and would cut the panel, and at 300 high the product 276 is raised to
        // the floor of 300.
        QCOMPARE(live->size(), QSize(320, int(std::min(570.0, maxHeight))));
        QVERIFY(live->tickerRunning());

        // The Focus card follows the band.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return live->displayedFocus() > 1 && std::abs(live->displayedFocus() - band->focus.value()) < 15; },
            8000));

        auto* bpm = live->findChild<QLabel*>(QStringLiteral("liveBpm"));
        auto* caption = live->findChild<QLabel*>(QStringLiteral("liveBpmCaption"));
        // The rate is set first and stays 72.5 throughout, so only the quality decides what is
        // shown. No event loop runs between a set and its checks: the labels must follow
        // immediately, and queued band data cannot come in between.
        band->bpm.set(72.5);
        band->ecgQuality.set(0.40);
        QCOMPARE(bpm->text(), QStringLiteral("--"));
        QCOMPARE(caption->text(), QStringLiteral("calibrating"));
        // One hundredth above the previous value is enough to show the rate, so 0.40 itself still
        // counts as calibrating. The rate 72.5 is rounded up to 73.
        band->ecgQuality.set(0.41);
        QCOMPARE(bpm->text(), QStringLiteral("73"));
        QCOMPARE(caption->text(), QStringLiteral("BPM"));

        // Two blinks 100 ms apart: the flash lasts until 160 ms after the second, so it is never
        // seen off sooner; a busy machine can only make the test see it go off later.
        band->blinkCount.set(band->blinkCount.value() + 1);
        QVERIFY(live->blinkFlash());
        QTest::qWait(100);
        // Raised from the current value and not set to a fixed number, because the band may have
        // counted blinks of its own meanwhile.
        band->blinkCount.set(band->blinkCount.value() + 1);
        QElapsedTimer sinceSecondBlink;
        sinceSecondBlink.start();
        QVERIFY(live->blinkFlash());
        QVERIFY(tarvex::test::waitUntil([&] { return !live->blinkFlash(); }, 1000));
        // The timer starts just after the second blink is set, so it can read slightly less than
        // the flash really lasted. The limit of 150 leaves 10 ms for that. A flash still timed
        // from the first blink would end about 60 ms after the second and fail.
        QVERIFY2(sinceSecondBlink.elapsed() >= 150, qPrintable(QString::number(sinceSecondBlink.elapsed())));

        // click() runs the connected slots before it returns, so the cells below are read in their
        // reset state, before new band data can change them. Lowest starts at 100% and Highest at
        // 0%, the usual starting points of a running minimum and maximum.
        live->findChild<QToolButton*>(QStringLiteral("liveResetButton"))->click();
        const auto cell = [&](const QString& name) {
            return live->findChild<QLabel*>(QStringLiteral("liveStat_") + name)->text();
        };
        QCOMPARE(cell(QStringLiteral("Lowest")), QStringLiteral("100%"));
        QCOMPARE(cell(QStringLiteral("Highest")), QStringLiteral("0%"));
        QCOMPARE(cell(QStringLiteral("Average")), QStringLiteral("0%"));
        QCOMPARE(cell(QStringLiteral("Stability")), QStringLiteral("0%"));
        QCOMPARE(cell(QStringLiteral("Blinks")), QStringLiteral("0"));
        QCOMPARE(live->findChild<QLabel*>(QStringLiteral("liveDuration"))->text(), QStringLiteral("0m 0s"));

        // The close button hides it and keeps it hidden after a restart.
        QTest::mouseClick(live->findChild<QToolButton*>(QStringLiteral("panelCloseButton")), Qt::LeftButton);
        // The panel must leave the widget tree, not merely be hidden, since findChild would still
        // return a hidden one.
        QVERIFY(tarvex::test::waitUntil([&] { return solo->findChild<LiveHeadbandPanel*>() == nullptr; }));
        // The default passed in is the opposite of the expected value, so a flag that was never
        // stored would fail here.
        QCOMPARE(tarvex::PreferenceStore().getBool(QStringLiteral("vl_live_widget_visible"), true), false);

        // Shot Review from the control's menu, waiting for its first shot.
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuReview")));
        tarvex::biometrics::ShotReviewPanel* review = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (review = solo->findChild<tarvex::biometrics::ShotReviewPanel*>()) != nullptr; }));
        QVERIFY(review->isVisible());
        QCOMPARE(review->size(), QSize(320, 340));
        // The card is already there before the first shot, with no focus windows in its inputs.
        QVERIFY(review->replayArea()->card());
        QVERIFY(review->replayArea()->card()->inputs().focusWindows.isEmpty());
        QCOMPARE(tarvex::PreferenceStore().getBool(QStringLiteral("vl_shot_review_visible")), true);

        // A user disconnect hides both without storing their flags.
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuLive")));
        QVERIFY(tarvex::test::waitUntil([&] { return solo->findChild<LiveHeadbandPanel*>() != nullptr; }));
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuDisconnect")));
        QVERIFY(tarvex::test::waitUntil([&] {
            return solo->findChild<LiveHeadbandPanel*>() == nullptr
                && solo->findChild<tarvex::biometrics::ShotReviewPanel*>() == nullptr;
        }));
        // The close button had stored false, and opening the panel again from the menu turned the
        // flag to true. The disconnect must leave it so, and the default false makes sure that a
        // stored value is read.
        QCOMPARE(tarvex::PreferenceStore().getBool(QStringLiteral("vl_live_widget_visible"), false), true);
        QCOMPARE(tarvex::PreferenceStore().getBool(QStringLiteral("vl_shot_review_visible")), true);
    }

    // Qt Test pairs this with the test of the same name without the suffix and runs that test once
    // for each row.
    void bothPanelsLeaveTheShotTableAndTheScorePanelFree_data()
    {
        // The column name and type must match the QFETCH in the test, which looks the value up by
        // this name.
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void bothPanelsLeaveTheShotTableAndTheScorePanelFree()
    {
        QFETCH(QSize, window);
        tarvex::test::SoloTrainerApp app;
        app.shown().resize(window);
        tarvex::players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        {
            // Both flags are written and synced before the solo screen is opened, so the panels
            // find them set when the band connects. The block ends the store's life before the
            // application goes on.
            tarvex::PreferenceStore preferences;
            preferences.setBool(QStringLiteral("vl_live_widget_visible"), true);
            preferences.setBool(QStringLiteral("vl_shot_review_visible"), true);
            preferences.sync();
        }
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<tarvex::biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        tarvex::biometrics::LiveHeadbandPanel* live = nullptr;
        tarvex::biometrics::ShotReviewPanel* review = nullptr;
        tarvex::solo::ShotTable* table = nullptr;
        tarvex::solo::ScorePanel* score = nullptr;
        // All four pointers are looked up again at each poll, and each is tested for null before
        // its visibility is asked.
        QVERIFY(tarvex::test::waitUntil([&] {
            live = solo->findChild<tarvex::biometrics::LiveHeadbandPanel*>();
            review = solo->findChild<tarvex::biometrics::ShotReviewPanel*>();
            table = solo->findChild<tarvex::solo::ShotTable*>();
            score = solo->findChild<tarvex::solo::ScorePanel*>();
            return live && review && table && score && live->isVisible() && review->isVisible() && table->isVisible()
                && score->isVisible();
        }));
        // The content or the window system may force another size on a window. The positions below
        // would then be checked for a size the row doesn't name.
        QCOMPARE(app.shown().size(), window);
        // Gives pending layout and move events time to run before positions are read.
        tarvex::test::spinFor(300);
        const auto rectText = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        // The widgets may have different parents, so their own geometry can't be compared
        // directly. Mapping their origin to the solo screen puts all rectangles in one coordinate
        // system.
        const auto inScreen = [solo](QWidget* widget) { return QRect(widget->mapTo(solo, QPoint(0, 0)), widget->size()); };
        // Where the solo screen first lays them: the live panel at (20, 100), the Shot Review panel beside it.
        QCOMPARE(inScreen(live).topLeft(), QPoint(20, 100));
        // The live panel starts at 20 and is 320 wide, so a gap of 20 puts its neighbour at 360.
        QCOMPARE(inScreen(review).topLeft(), QPoint(360, 100));
        // Neither covers the score panel with its series rows; the Shot Review panel leaves the shot table free.
        for (QWidget* panel : { static_cast<QWidget*>(live), static_cast<QWidget*>(review) }) {
            // Rectangles that only touch don't intersect: a panel covering x 360 to 679 passes
            // beside a score panel that starts at 680. The failure text names the panel and gives
            // both rectangles.
            QVERIFY2(!inScreen(panel).intersects(inScreen(score)),
                qPrintable(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(panel->metaObject()->className()),
                    rectText(inScreen(panel)), rectText(inScreen(score)))));
        }
        // Only the Shot Review panel is held to this; the live panel's place relative to the table
        // is not checked.
        QVERIFY2(!inScreen(review).intersects(inScreen(table)), qPrintable(rectText(inScreen(review))));
    }

    void aClosedLivePanelStaysHiddenAfterARestart()
    {
        tarvex::test::SoloTrainerApp app;
        {
            // Stands in for a panel closed in an earlier run: the flag is stored before the solo
            // screen opens, so no close button is needed here.
            tarvex::PreferenceStore preferences;
            preferences.setBool(QStringLiteral("vl_live_widget_visible"), false);
            preferences.sync();
        }
        tarvex::players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<tarvex::biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        // An absence can't be awaited, so the event loop runs a short while to give a wrongly
        // shown panel the chance to appear.
        tarvex::test::spinFor(100);
        QVERIFY(solo->findChild<tarvex::biometrics::LiveHeadbandPanel*>() == nullptr);
        // Opening the panel by hand shows that it can be created in this very session, so its
        // absence above came from the stored flag and not from a failed connection.
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuLive")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return solo->findChild<tarvex::biometrics::LiveHeadbandPanel*>() != nullptr; }));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandFromStart)
} // namespace tst_headband_from_start
#include "tst_headband_from_start.moc"
