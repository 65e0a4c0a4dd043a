/*
 * Follows a solo player's hardware settings from connect to disconnect, checking both the JSON
 * lines that reach the fake target and the lines the screen logs. The stored guest's settings go
 * out once, are repeated by re-confirmations, give way to a series of stop commands when another
 * player is loaded, and cease with the link. A LineClock keeps each line with its arrival time, so
 * order and spacing can be checked as well as content. The steps share one connection, so the
 * counts add up from step to step.
 */
#include "solo_target_setup_app.h"

namespace tst_solo_hardware_sync_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstSoloHardwareSyncFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void connectSyncsThePlayersSettingsReconfirmsAndStopsWithTheLink()
    {
        SoloTrainerApp app;
        // The scaled timings are registered before the home opens, so they are in place when the
        // practice connects and syncs.
        tarvex::test::registry().registerInstance<solo::HardwareSyncTimings>(
            std::make_shared<solo::HardwareSyncTimings>(scaledSyncTimings()));
        players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home != nullptr);
        storeGuest([](players::Player& guest) {
            shell::HardwarePreferences hardware;
            hardware.useBirchPaper = true;
            hardware.stepTime = 15;
            hardware.stepCount = 1;
            hardware.ledBrightness = 75;
            hardware.paperEco = 0;
            guest.hardwarePreferences = hardware.toColumn();
        });
        // Created before the dialog starts the practice; a later start could miss the first sync's
        // lines.
        LineClock clock(app.target);
        QVERIFY(app.chooseInModeDialog(
            *home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* screen = app.soloScreen();
        QVERIFY(screen != nullptr);
        solo::HomeScreenController& controller = screen->controller();
        const QString led = QStringLiteral("{\"LED_BRIGHT\":75}");
        const QString paper = QStringLiteral("{\"PAPER_TIME\":0,\"STEP_TIME\":15,\"STEP_COUNT\":1}");
        const auto logged = [&](const QString& line) { return logCount(*screen, line); };
        QVERIFY(waitUntil(
            [&] { return logged(QStringLiteral(">> Player settings synced to hardware")) == 1; }, 15000));
        QCOMPARE(clock.timesOf(led).size(), 1);
        QCOMPARE(clock.timesOf(paper).size(), 1);
        // Equal times are allowed, as both lines can arrive within the same millisecond.
        QVERIFY(clock.timesOf(paper).first() >= clock.timesOf(led).first());
        // An eco value of 0 is expected to send no PAPER_ECO line at all, rather than one carrying
        // 0.
        QCOMPARE(app.target.receivedCommands(QStringLiteral("PAPER_ECO")).size(), 0);

        // Once shortly after, then on every period.
        QVERIFY(waitUntil(
            [&] { return logged(QStringLiteral(">> Player settings re-confirmed to hardware")) == 1; }));
        QCOMPARE(clock.timesOf(led).size(), 2);
        // The pause shows that the second LED line is a delayed repeat and not a double send at
        // connect.
        QVERIFY(clock.timesOf(led)[1] - clock.timesOf(led)[0] >= 250);
        QVERIFY(waitUntil(
            [&] { return logged(QStringLiteral(">> Player settings re-confirmed to hardware")) == 2; }));
        // One sync and two re-confirmations make three, and the paper line is repeated along with
        // the LED line.
        QCOMPARE(clock.timesOf(paper).size(), 3);

        // Another player: every training aid goes off, 30 ms apart.
        players::Player other = *controller.state.selectedPlayer;
        // The copy differs from the selected player in id and name alone; its hardware settings
        // stay the same.
        other.id = QStringLiteral("other-player");
        other.name = QStringLiteral("Other");
        const qsizetype before = clock.lines.size();
        const qint64 loadedAt = clock.clock.elapsed();
        QCoro::waitFor(controller.loadProfileSettings(other));
        QVERIFY(waitUntil([&] { return logged(QStringLiteral(">> All training modes stopped")) == 1; }));
        QStringList stops;
        QList<qint64> stopTimes;
        // Looks just at lines that came after the load began, and leaves out LED and PAPER lines,
        // since settings sent in the same stretch would break the exact list of stops.
        for (qsizetype i = before; i < clock.lines.size(); ++i) {
            if (!clock.lines[i].second.startsWith(QStringLiteral("{\"LED"))
                && !clock.lines[i].second.startsWith(QStringLiteral("{\"PAPER"))) {
                stops << clock.lines[i].second;
                stopTimes << clock.lines[i].first;
            }
        }
        QCOMPARE(stops,
            QStringList({ "{\"TABATA_ENABLE\":0}", "{\"TABATA_WARN_ON\":0}", "{\"TABATA_WARN_OFF\":0}",
                "{\"TABATA_ON\":0}", "{\"TABATA_REST\":0}", "{\"STAMINA_ENABLE\":0}",
                "{\"STAMINA_HOLD_TIME\":0}", "{\"FOLLOW_THROUGH\":0}" }));
        // The last goes out seven pauses after the first, which went out after the load began.
        QVERIFY(stopTimes.last() - loadedAt >= 7 * 30);

        // A disconnect ends both re-confirmations.
        QCoro::waitFor(controller.connection()->disconnect());
        QVERIFY(waitUntil([&] { return !controller.state.isConnected; }));
        QVERIFY(!controller.hardwareSync().reconfirmationsRunning());
        // Counted once the link is down; a re-confirmation firing during the next 1200 ms would
        // raise the count.
        const int reconfirmed = logged(QStringLiteral(">> Player settings re-confirmed to hardware"));
        test::spinFor(1200);
        QCOMPARE(logged(QStringLiteral(">> Player settings re-confirmed to hardware")), reconfirmed);
    }
};

TARVEX_TEST_MAIN(TstSoloHardwareSyncFromStart)
} // namespace tst_solo_hardware_sync_from_start
#include "tests/support/test_registry.h"
#include "tst_solo_hardware_sync_from_start.moc"
