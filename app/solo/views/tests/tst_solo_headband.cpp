/*
 * Runs the solo screen against a test target and a simulated headband and checks what passes
 * between them: the readings a shot carries, the signal windows cut around it, the panels that
 * show them and the drawing of the pills. A test typically links the band, builds the screen on
 * the band's service, waits for the connection, feeds synthetic signal and then sends shots.
 * Signal goes in synchronously through feedSignal, while shots arrive through the event loop, so a
 * shot is waited for in the match state before more signal follows it. Shots and windows are
 * matched by their timestamp in milliseconds.
 */
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "biometrics/ui/panels/shot_review_replay_area.h"
#include "home_screen_test_screen.h"
#include "platform/ble/band_signal_synth.h"
#include "shell/ui/bundled_fonts.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/solo_training_aids.h"
#include "solo/views/shot_table.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/square_pills.h"

#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::solo::home_screen_test::Screen;

namespace
{

// Signal the band would send over the given seconds, handed to the service at once.
void feedSignal(tarvex::biometrics::VelorinBandService& band, tarvex::ble::BandSignalSynth& synth, double seconds)
{
    // 50 notifications of 10 records make 500 records a second: 5.2 s gives 260 notifications and
    // 2600 records. The cast cuts off a part notification, so less than 0.02 s feeds nothing. The
    // synth comes in by reference, so a later call carries on with the same generator.
    const int notifications = static_cast<int>(seconds * 50);
    for (int i = 0; i < notifications; ++i) {
        QByteArray notification;
        for (int r = 0; r < 10; ++r) {
            notification.append(synth.nextRecord());
        }
        band.processing().onBandPacket(notification);
    }
}

// Joins the shots of the series in series order, so an index counts through the whole match. The
// result is a snapshot: a test waiting for a shot has to call this again in each poll.
QList<tarvex::training::Shot> matchShots(Screen& s)
{
    QList<tarvex::training::Shot> shots;
    for (const tarvex::training::Series& series : s.state().series) {
        shots += series.shots;
    }
    return shots;
}

} // namespace

// The slots build their objects as locals, the band before the screen. Locals are destroyed in
// reverse order, so the screen, which was given a bare pointer to the band's service, goes before
// the service does. Keep that order in new tests.
class tst_SoloHeadband : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's own faces: the pills' heights follow them.
    void initTestCase() { tarvex::shell::registerBundledFonts(); }

    void aShotOnTheSoloScreenGetsItsWindowsAndReadings()
    {
        tarvex::test::SimulatedHeadband band;
        QVERIFY(band.connect());
        Screen s(tarvex::training::MatchMode::practice, QSize(1280, 800), band.service.get());
        // This flag turns true without a band as well, as the last test shows, so it says nothing
        // about the headband; that link is checked separately below.
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QVERIFY(s.controller->serviceHooks().headbandConnected());
        tarvex::ble::BandSignalSynth synth;
        feedSignal(*band.service, synth, 20.0);

        // The band streams on while the shot travels, at its own pace: the shot carries the focus the
        // band had published when the shot came, the newest value or one just before it.
        QList<double> published { band.service->focus.value() };
        const int listener = band.service->focus.addListener([&](const double& focus) { published.append(focus); });
        s.target.sendShot(1.0, 1.0);
        QVERIFY(tarvex::test::waitUntil([&] { return matchShots(s).size() == 1; }));
        // The listener writes into a local list by reference, so it is taken off once the shot is
        // there.
        band.service->focus.removeListener(listener);
        const tarvex::training::Shot shot = matchShots(s).first();
        QVERIFY(shot.focusLevel.has_value());
        QVERIFY(published.contains(*shot.focusLevel));
        QCOMPARE(band.service->currentSeriesId, std::optional<QString>(s.state().series.first().id));
        // The windows reach past the break, so they can't be complete until signal from after the
        // shot has come in.
        feedSignal(*band.service, synth, 5.2);
        const auto emg = band.service->lastEmgShotWindow.value();
        QVERIFY(emg);
        QCOMPARE(emg->shotTs, shot.timestamp.toMSecsSinceEpoch());
        QCOMPARE(emg->envelope.size(), 750);
        // The break sits two thirds into the window, 500 of 750, leaving 250 samples after it. The
        // focus curve below keeps the same proportion with 100 of 150.
        QCOMPARE(emg->breakIndex, 500);
        const auto focus = band.service->lastFocusShotWindow.value();
        QVERIFY(focus);
        QCOMPARE(focus->curve.size(), 150);
        QCOMPARE(focus->breakIndex, 100);
    }

    // The shots are 1.5 s of signal apart and more signal follows the last one, so several windows
    // can be open together. Each must still be published once, under its own shot's timestamp.
    void quickShotsEachGetTheirOwnWindowsInShotOrder()
    {
        tarvex::test::SimulatedHeadband band;
        QVERIFY(band.connect());
        Screen s(tarvex::training::MatchMode::practice, QSize(1280, 800), band.service.get());
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        tarvex::ble::BandSignalSynth synth;
        feedSignal(*band.service, synth, 12.0);
        QList<qint64> focusShots;
        QList<qint64> ecgShots;
        QList<qint64> emgShots;
        band.service->lastFocusShotWindow.addListener([&](const auto& w) {
            // The value is an optional, and an empty one belongs to no shot.
            if (w) {
                focusShots << w->shotTs;
            }
        });
        band.service->lastEcgShotWindow.addListener([&](const auto& w) {
            if (w) {
                ecgShots << w->shotTs;
            }
        });
        band.service->lastEmgShotWindow.addListener([&](const auto& w) {
            if (w) {
                emgShots << w->shotTs;
            }
        });
        for (int i = 0; i < 5; ++i) {
            s.target.sendShot(0.5 * i, 1.0);
            // The shot has to be in the match before the next 1.5 s is fed, or that signal would
            // count as coming before it.
            QVERIFY(tarvex::test::waitUntil([&] { return matchShots(s).size() == i + 1; }));
            feedSignal(*band.service, synth, 1.5);
        }
        feedSignal(*band.service, synth, 5.0);
        QList<qint64> shots;
        for (const tarvex::training::Shot& shot : matchShots(s)) {
            shots << shot.timestamp.toMSecsSinceEpoch();
        }
        // Comparing whole lists catches a missing window, a doubled one and a wrong order alike.
        QCOMPARE(focusShots, shots);
        QCOMPARE(ecgShots, shots);
        QCOMPARE(emgShots, shots);
        // The listeners write into lists that are destroyed before the screen and the band, so
        // these values are disposed of while the lists still exist.
        band.service->lastFocusShotWindow.dispose();
        band.service->lastEcgShotWindow.dispose();
        band.service->lastEmgShotWindow.dispose();
    }

    void shotReviewReplaysTheWindowsOfEachShot()
    {
        using tarvex::biometrics::ShotReviewPanel;
        tarvex::test::SimulatedHeadband band;
        QVERIFY(band.connect());
        Screen s(tarvex::training::MatchMode::practice, QSize(1280, 800), band.service.get());
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QVERIFY(s.screen->findChild<ShotReviewPanel*>() == nullptr);
        s.controller->trainingAids().toggleShotReview();
        ShotReviewPanel* review = nullptr;
        // The assignment inside the condition keeps the pointer found by the poll that succeeded.
        QVERIFY(tarvex::test::waitUntil([&] { return (review = s.screen->findChild<ShotReviewPanel*>()) != nullptr; }));
        QVERIFY(review->isVisible());
        QCOMPARE(review->size(), QSize(320, 340));
        const auto& card = review->replayArea()->card();
        // The card exists before the first shot, with no windows in it.
        QVERIFY(card && card->inputs().heartWindows.isEmpty());

        tarvex::ble::BandSignalSynth synth;
        feedSignal(*band.service, synth, 12.0);
        for (int i = 0; i < 6; ++i) {
            s.target.sendShot(0.3 * i, 1.0);
            QVERIFY(tarvex::test::waitUntil([&] { return matchShots(s).size() == i + 1; }));
            feedSignal(*band.service, synth, 5.2);
        }
        // Six shots were sent and five windows are kept, so the oldest falls out: shots 0 to 5
        // leave 1 to 5, which is why the first window is compared with shot 1.
        QCOMPARE(review->focusWindows().size(), 5);
        QCOMPARE(review->heartWindows().size(), 5);
        QCOMPARE(review->triggerWindows().size(), 5);
        QCOMPARE(review->triggerWindows().last().shotTs, matchShots(s).last().timestamp.toMSecsSinceEpoch());
        QCOMPARE(review->triggerWindows().first().shotTs, matchShots(s).at(1).timestamp.toMSecsSinceEpoch());
        // The replay sweeps over 2 s; the break marker shows from playhead 0 on.
        QCOMPARE(review->replay().state(), QAbstractAnimation::Running);
        // Nothing waits between the last feed and this read, so the replay is still ahead of the
        // break. The 3000 ms allowed next is longer than one sweep.
        QVERIFY(card->inputs().playhead < 0);
        QVERIFY(tarvex::test::waitUntil([&] { return card->inputs().playhead >= 0; }, 3000));
        QVERIFY(!review->beatLineText().isEmpty());
        QVERIFY(review->beatLineText().contains(QStringLiteral(" beats \u00B7 ")));

        // The close button hides it for now, without storing.
        s.controller->trainingAids().closeShotReview();
        QVERIFY(tarvex::test::waitUntil([&] { return s.screen->findChild<ShotReviewPanel*>() == nullptr; }));
        QVERIFY(s.preferences.getBool(QStringLiteral("vl_shot_review_visible")));
    }

    void aDropInTheMiddleOfAReplayKeepsTheStoredLayout()
    {
        using tarvex::biometrics::ShotReviewPanel;
        tarvex::test::SimulatedHeadband band;
        QVERIFY(band.connect());
        Screen s(tarvex::training::MatchMode::practice, QSize(1280, 800), band.service.get());
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        const QStringList layout { "330", "360", "500", "140", "-1" };
        // Stored before the panel is opened, because the panel takes its place from it: 330 by 360
        // is the size and 500, 140 the position, as the geometry check shows.
        s.preferences.setStringList(ShotReviewPanel::kLayoutKey, layout);
        s.controller->trainingAids().toggleLiveWidget();
        s.controller->trainingAids().toggleShotReview();
        ShotReviewPanel* review = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (review = s.screen->findChild<ShotReviewPanel*>()) != nullptr; }));
        QCOMPARE(review->geometry(), QRect(500, 140, 330, 360));
        QVERIFY(s.screen->findChild<tarvex::biometrics::LiveHeadbandPanel*>() != nullptr);
        review->restartReplay();
        // 200 ms is well inside the 2 s sweep, so the link drops while the replay is running.
        tarvex::test::spinFor(200);

        band.band->dropLink();
        QVERIFY(tarvex::test::waitUntil([&] { return s.screen->findChild<ShotReviewPanel*>() == nullptr; }));
        // The live panel follows its flag alone on the solo screen.
        QVERIFY(s.screen->findChild<tarvex::biometrics::LiveHeadbandPanel*>() != nullptr);
        // The test makes no connect call here: once the band is in range again, the service has to
        // find its own way back.
        band.band->options().inRange = true;
        QVERIFY(tarvex::test::waitUntil([&] { return band.service->isBandConnected(); }, 4000));
        // The earlier panel is gone, so the pointer must be found afresh before it is used.
        QVERIFY(tarvex::test::waitUntil([&] { return (review = s.screen->findChild<ShotReviewPanel*>()) != nullptr; }));
        QCOMPARE(review->geometry(), QRect(500, 140, 330, 360));
        // The whole list is compared, so closing and reopening the panel must not have rewritten
        // any entry.
        QCOMPARE(s.preferences.getStringList(ShotReviewPanel::kLayoutKey), layout);
    }

    // The screen is made before its window places it: the shot table with the focus column takes
    // the window's size class, not the compact widths of the size the screen had while being made.
    void theShotTableTakesTheWidthsOfTheWindowItIsShownIn()
    {
        tarvex::test::SimulatedHeadband band;
        QVERIFY(band.connect());
        Screen s(tarvex::training::MatchMode::practice, QSize(1280, 800), band.service.get());
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        auto* table = s.screen->findChild<tarvex::solo::ShotTable*>();
        QVERIFY(table);
        QCOMPARE(table->columnHeaders().last(), QStringLiteral("Fo"));
        // Scale 0.9 at 1280 by 800: 170 units and 28 for the focus column.
        QCOMPARE(table->width(), qRound(0.9 * (170 + 28)));
        // 0.9 * 198 is 178.2, so 178 px are expected both before and after a shot.
        s.target.sendShot(1.0, 1.0);
        QVERIFY(tarvex::test::waitUntil([&] { return matchShots(s).size() == 1; }));
        // Looked up again, so the check doesn't depend on the table surviving the shot.
        table = s.screen->findChild<tarvex::solo::ShotTable*>();
        QVERIFY(table);
        QCOMPARE(table->width(), qRound(0.9 * (170 + 28)));
    }

    // Every pill and chip of the solo screen, the headband's status button among them, is drawn
    // rounded: a style sheet radius over half the height is dropped and the pill drawn square.
    void theSoloScreensPillsAreDrawnRound_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("linked");
        // Four sizes, wide and tall, each with and without a link, make eight rows.
        for (const QSize size : { QSize(1280, 800), QSize(1024, 768), QSize(800, 1280), QSize(900, 560) }) {
            const QByteArray name
                = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(name + ", band linked") << size << true;
            QTest::newRow(name + ", band not linked") << size << false;
        }
    }

    // Every pill and chip of the solo screen, the headband's status button among them (SCAN, the
    // band's readings, RECONNECTING), is drawn rounded: a style sheet radius over half the height is
    // dropped and the pill drawn square.
    void theSoloScreensPillsAreDrawnRound()
    {
        QFETCH(QSize, size);
        QFETCH(bool, linked);
        tarvex::test::SimulatedHeadband band;
        if (linked) {
            QVERIFY(band.connect());
        }
        // The screen gets the service in both cases; without a link the service is there but not
        // connected.
        Screen s(tarvex::training::MatchMode::practice, size, band.service.get());
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QWidget& window = *s.screen->window();
        tarvex::test::spinFor(50);
        // The linked band's readings and the status button are separate widgets with their own
        // names, so the lookup proves that the intended state is on show before the pills are
        // measured.
        const QString button
            = linked ? QStringLiteral("headbandConnectedView") : QStringLiteral("headbandStatusButton");
        QVERIFY(window.findChild<QWidget*>(button) != nullptr);
        QCOMPARE(tarvex::test::squarePills(window), QStringList());
        if (linked) {
            band.band->dropLink();
            QVERIFY(tarvex::test::waitUntil([&] { return !band.service->isBandConnected(); }, 4000));
            // The service's state and the view are waited for separately, as the view may follow
            // later. The pills are then measured again in this second state.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return window.findChild<QWidget*>(QStringLiteral("headbandStatusButton")) != nullptr; },
                4000));
            tarvex::test::spinFor(50);
            QCOMPARE(tarvex::test::squarePills(window), QStringList());
        }
    }

    // The screen is built with no band service, and the shot must still arrive. Its focus level
    // has to be empty, not zero, so that a missing reading can't pass for a measured one.
    void withoutABandAShotCarriesNoReadings()
    {
        Screen s(tarvex::training::MatchMode::practice);
        QVERIFY(tarvex::test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QVERIFY(!s.controller->serviceHooks().headbandConnected());
        s.target.sendShot(1.0, 1.0);
        QVERIFY(tarvex::test::waitUntil([&] { return matchShots(s).size() == 1; }));
        QVERIFY(!matchShots(s).first().focusLevel);
        QVERIFY(!matchShots(s).first().eyeBlinkDetected);
    }
};

// The class is declared in this source file, so its moc output is included below the class;
// without it the Q_OBJECT members would have no definitions.
TARVEX_TEST_MAIN(tst_SoloHeadband)
#include "tst_solo_headband.moc"
