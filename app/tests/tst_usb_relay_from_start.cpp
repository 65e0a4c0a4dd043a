/*
 * Walks the app from the setup wizard to a running relay while a plain folder under the test
 * home's volumes path plays the USB drive, then compares that folder with the app's own database
 * and screens. In the tests that have a drive, the backup is started first and the relay loaded
 * after it, so the files are followed from the relay's beginning. The helpers return false or null
 * when a step fails, and the tests check that at once. The test home is shared by the whole class
 * while each test makes its own app object, so a drive folder lasts into the next test unless it
 * is removed.
 */
#include "relay_run_app.h"
#include "range/usb_backup/usb_backup_service.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_usb_relay_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
namespace comp = tarvex::competition;

using tarvex::relayrun::RelayRunApp;

namespace
{

// Step 2 with every target, one relay made for the players, START, loaded without lane displays.
bool usbRelayStarted(RelayRunApp& app, tarvex::range::contest::CompSetupScreen* wizard, int targets)
{
    // The chain stops at the first step that fails, and each click on a dialog or on START comes
    // after a wait for it to appear. True means that Load Anyway was clicked, not that the relay
    // has loaded: callers wait for the next screen themselves.
    return app.connectAllAndContinue(wizard, targets) && app.waitForDialog(QStringLiteral("noRelaysDialog"))
        && app.clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create"))
        && tarvex::test::waitUntil([&] { return app.find(QStringLiteral("startButton")) != nullptr; })
        && app.click(QStringLiteral("startButton"))
        && app.waitForDialog(QStringLiteral("missingPrimaryDialog"))
        && app.clickTextInDialog(QStringLiteral("missingPrimaryDialog"), QStringLiteral("Load Anyway"));
}

// The drive chosen for the competition's backup, and its backup started, as the officer's USB
// set-up does; with polling the service also watches the drive.
bool backupOnDrive(RelayRunApp& app, const QString& drive, bool polling = false)
{
    // The registry is asked for the general service type, and the cast reaches the concrete class
    // that has the drive calls used here. It gives null when nothing, or another implementation,
    // is registered.
    auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(
        tarvex::test::registry().lookup<range::UsbBackupService>());
    // The drive has to be chosen before the backup is started, and the chain keeps that order.
    // waitFor runs the event loop until the coroutine is done, so the tests can stay plain
    // synchronous code.
    if (!usb || !QCoro::waitFor(usb->selectUsbDrive(drive))
        || !QCoro::waitFor(usb->startCompetitionBackup(app.competition))) {
        return false;
    }
    if (polling) {
        usb->startDrivePolling();
    }
    return true;
}

// From the wizard to the running relay's dashboard over targets targets; null when a step does not
// come.
range::RangeDashboardScreen* relayDashboard(RelayRunApp& app, int targets)
{
    tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
    // The cards may come after the wizard itself, so one is awaited before the choice is made.
    // Step 2 is awaited as well, because usbRelayStarted begins with that step's targets.
    if (wizard == nullptr
        || !tarvex::test::waitUntil([&] { return app.find(QStringLiteral("competitionCard")) != nullptr; })
        || !app.chooseCompetitionAndGroup()
        || !tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; })
        || !usbRelayStarted(app, wizard, targets)) {
        return nullptr;
    }
    range::RangeDashboardScreen* dashboard = nullptr;
    // The result of the wait is not needed: after a timeout the last cast has left dashboard null,
    // which is the value callers check for.
    tarvex::test::waitUntil(
        [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(app.nav()->top())) != nullptr; },
        15000);
    return dashboard;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and these share one volumes folder. A
// test must therefore make the drive it needs, or clear away what earlier tests left, and not
// count on an empty folder.
class tst_usb_relay_from_start : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanupTestCase() { m_home.reset(); }
    // Runs after each test, a failed one too, when the test's own app object has already gone out
    // of scope.
    void cleanup() { tarvex::relayrun::endRelayRunApp(); }

    // Four lanes fire five shots each. The twenty are counted in the app's database first and on
    // the drive second, so a failure shows whether shots were lost before they were stored or on
    // their way to the drive.
    void everyAcceptedShotReachesTheDrive()
    {
        RelayRunApp app(4);
        QVERIFY(app.started());
        app.seedCompetition(4);
        const QString drive = m_home->volumesPath() + QStringLiteral("/PEN");
        QVERIFY(QDir().mkpath(drive));
        QVERIFY(backupOnDrive(app, drive, true));
        const QString folder = drive + QStringLiteral("/Tarvex/") + app.competition.id;
        range::RangeDashboardScreen* dashboard = relayDashboard(app, 4);
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);

        // The live relay is in the drive's state.
        QVERIFY(tarvex::test::waitUntil([&] {
            QFile meta(folder + QStringLiteral("/sync_meta.json"));
            // The file is opened anew in each round because the service writes it while the test
            // waits. The search is for literal text, so it depends on the space after the colon in
            // the written JSON.
            return meta.open(QIODevice::ReadOnly)
                && meta.readAll().contains("\"activeRelayName\": \"Relay 1\"");
        }));
        QVERIFY(QFileInfo(folder + QStringLiteral("/connection_map.json")).isFile());
        // Export to USB Now, enabled while the backup runs, writes everything again.
        auto* tools = dashboard->findChild<QMenu*>(QStringLiteral("relayBarToolsMenu"));
        QVERIFY(tools != nullptr);
        QAction* exportNow = nullptr;
        // The entry is found by the key in its data and not by its text, so rewording the menu
        // does not break the test.
        for (QAction* action : tools->actions()) {
            if (action->data().toString() == QStringLiteral("usb_export")) {
                exportNow = action;
            }
        }
        QVERIFY(exportNow != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return exportNow->isEnabled(); }));
        // Without this removal the file the backup had already written would satisfy the check
        // below. That remove succeeds also shows the file was there before the export.
        QVERIFY(QFile::remove(folder + QStringLiteral("/competition_state.txc")));
        exportNow->trigger();
        QVERIFY(app.waitForSnack(QStringLiteral("Full export to USB complete")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/competition_state.txc")).isFile());
        QVERIFY(QFileInfo(folder + QStringLiteral("/timer_state.json")).isFile());

        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 4; }, 10000));
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarToMatch")));
        // The question may or may not come, so the wait is short and a missing dialog is no
        // failure. The lane loop below is what proves the change to match.
        if (app.waitForDialog(QStringLiteral("confirmDialog"), 1000)) {
            QVERIFY(app.clickInDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        }
        for (int lane = 1; lane <= 4; ++lane) {
            // Both ends in match: the controller takes its lane to match once the target's answer is read.
            QVERIFY(tarvex::test::waitUntil([&] {
                return app.target(lane).compPhase() == QStringLiteral("MATCH")
                    && controller->lanes().getLane(lane)->phase == training::MatchPhase::match;
            }));
            for (int shot = 0; shot < 5; ++shot) {
                // The offsets keep the times apart even if the clock does not move between two
                // calls: lane 1 gets +1000 to +1080 ms, lane 2 gets +2000 to +2080 ms, with 20 ms
                // between a lane's shots.
                const qint64 ts = QDateTime::currentMSecsSinceEpoch() + lane * 1000 + shot * 20;
                // No two shots share a position: lane 1 starts at x = 0.4 + 2.5 = 2.9 and ends at
                // 2.94, and lane 4 runs from 10.4 to 10.44.
                app.target(lane).sendShot(0.4 + lane * 2.5 + shot * 0.01, 0.3, Json { { "ts", ts } });
            }
        }
        // This file is read directly, past the service. In the per-lane text below, 1:5:5:0 stands
        // for lane 1, five rows, highest shot number 5 and no sighters; a shot stored twice would
        // make the row count 6.
        const QString shotsDb = folder + QStringLiteral("/live_shots.db");
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("20");
            },
            15000));
        QVERIFY(tarvex::test::waitUntil([&] {
            return tarvex::test::sqliteRead(shotsDb, QStringLiteral("SELECT COUNT(*) FROM usb_shots"))
                == QStringLiteral("20");
        }));
        // One row per shot, numbered within its lane, each naming the lane's assignment.
        QCOMPARE(tarvex::test::sqliteRead(shotsDb,
                     QStringLiteral(
                         "SELECT group_concat(n, ',') FROM (SELECT laneNumber || ':' || COUNT(*) || ':' "
                         "|| MAX(shotNumber) || ':' || SUM(isSighter) AS n FROM usb_shots GROUP BY "
                         "laneNumber ORDER BY laneNumber)")),
            QStringLiteral("1:5:5:0,2:5:5:0,3:5:5:0,4:5:5:0"));
        const QString internalIds
            = app.sql(QStringLiteral("SELECT group_concat(id, ',') FROM (SELECT DISTINCT assignmentId AS id "
                                     "FROM comp_shots ORDER BY id)"));
        // The cast gives both sides integers to sort and print, so ids kept as text on the drive
        // could not put 10 before 9 and fail an otherwise equal list.
        QCOMPARE(tarvex::test::sqliteRead(shotsDb,
                     QStringLiteral("SELECT group_concat(id, ',') FROM (SELECT DISTINCT CAST(assignmentId AS "
                                    "INTEGER) AS id FROM usb_shots ORDER BY id)")),
            internalIds);

        // The drive pulled: the status says so.
        QVERIFY(QDir(drive).removeRecursively());
        // This test started its backup with polling on, which is what watches the drive; the
        // removal of the folder is then noticed without any further write to it.
        const auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(
            tarvex::test::registry().lookup<range::UsbBackupService>());
        QVERIFY(usb);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return usb->usbStatusLine() == QStringLiteral("USB: ⚠ disconnected"); }, 10000));
        QVERIFY(app.waitForSnack(QStringLiteral("USB backup disconnected")));
    }

    // Export to USB Now that cannot write the competition file says so, in red, rather than
    // reporting a complete export.
    void aFailedExportToUsbSaysSo()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        const QString drive = m_home->volumesPath() + QStringLiteral("/STICK");
        QVERIFY(QDir().mkpath(drive));
        // The tests after this one see the volumes folder: the drive goes with the test.
        const auto unplug = qScopeGuard([drive] { QDir(drive).removeRecursively(); });
        QVERIFY(backupOnDrive(app, drive));
        const QString folder = drive + QStringLiteral("/Tarvex/") + app.competition.id;
        range::RangeDashboardScreen* dashboard = relayDashboard(app, 2);
        QVERIFY(dashboard != nullptr);
        auto* tools = dashboard->findChild<QMenu*>(QStringLiteral("relayBarToolsMenu"));
        QVERIFY(tools != nullptr);
        QAction* exportNow = nullptr;
        for (QAction* action : tools->actions()) {
            if (action->data().toString() == QStringLiteral("usb_export")) {
                exportNow = action;
            }
        }
        QVERIFY(exportNow != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return exportNow->isEnabled(); }));
        // The competition file's place is taken by a folder: the drive refuses the write.
        const QString state = folder + QStringLiteral("/competition_state.txc");
        // The result is ignored because the next line checks it anyway: mkpath cannot make a
        // folder below a path that is still a file. The inner folder keeps the blocking one from
        // being empty, so a plain remove or rename cannot clear it out of the way.
        QFile::remove(state);
        QVERIFY(QDir().mkpath(state + QStringLiteral("/held")));
        exportNow->trigger();
        // Just the start of the message is compared, so whatever follows it may change.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.snack().startsWith(QStringLiteral("USB export failed")); }, 10000));
        QVERIFY(app.snack() != QStringLiteral("Full export to USB complete"));
        // The blocking folder must still stand, which shows that the export did not get its file
        // in some other way.
        QVERIFY(QFileInfo(state).isDir());
    }

    // After the officer ends the relay the drive says what it holds: the relay's lanes, and no relay
    // still live; its restore screen shows the same.
    void anEndedRelayLeavesTheDrivesSummaryTrue()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        const QString drive = m_home->volumesPath() + QStringLiteral("/PEN");
        QVERIFY(QDir().mkpath(drive));
        QVERIFY(backupOnDrive(app, drive));
        const QString folder = drive + QStringLiteral("/Tarvex/") + app.competition.id;
        range::RangeDashboardScreen* dashboard = relayDashboard(app, 2);
        QVERIFY(dashboard != nullptr);
        const auto meta = [&] {
            QFile file(folder + QStringLiteral("/sync_meta.json"));
            return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll().toStdString(), nullptr, false)
                                                  : Json();
        };
        QVERIFY(
            tarvex::test::waitUntil([&] { return meta().value("activeRelayName", Json()) == "Relay 1"; }));

        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<tarvex::range::contest::RelayResultsScreen*>(app.nav()->top()) != nullptr; }, 15000));
        // The default is a null value, so a name that is null and a name that is absent both count
        // as no live relay.
        QVERIFY(tarvex::test::waitUntil([&] { return meta().value("activeRelayName", Json()).is_null(); }));
        // The count has to outlive the relay. The default of 0 makes a missing entry fail here
        // instead of passing unnoticed.
        QCOMPARE(meta().value("laneCount", 0), 2);

        // The competitions' Restore from USB lists the drive as it is.
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog"), 15000));
        QVERIFY(
            app.clickInDialog(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        // The dialog has to be gone before the next screen is pushed, or it could still lie over
        // the button to be clicked.
        QVERIFY(tarvex::test::waitUntil([&] { return app.overlay() == nullptr; }));
        app.nav()->push(buildCompetitionListScreen(app.nav()->shellRoutes().roles));
        QToolButton* restore = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (restore = app.nav()->top()->findChild<QToolButton*>(QStringLiteral("restoreFromUsb")))
                != nullptr;
        }));
        restore->click();
        QWidget* screen = nullptr;
        // The top screen is read again in each round, since the click replaces it. Waiting for the
        // lanes row as well means the details have been drawn when the checks below run.
        QVERIFY(tarvex::test::waitUntil([&] {
            screen = app.nav()->top();
            return screen->objectName() == QStringLiteral("usbResumeScreen")
                && screen->findChild<QLabel*>(QStringLiteral("detail_Lanes")) != nullptr;
        }));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("detail_Lanes"))->text(), QStringLiteral("2"));
        // A missing row proves something only because the lanes row was found first: the details
        // are there, and the active relay is not among them.
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("detail_ActiveRelay")) == nullptr);
    }

    // The same road to START with no drive at all: the prompt has to hold the dashboard back until
    // it is answered, and skipping it must lead on to the relay.
    void startWithoutDriveOffersToGoOn()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        // The other tests leave this setting alone. Here the prompt has to stay open, because the
        // test reads its text and answers it itself.
        app.declineUsbOffer = false;
        app.seedCompetition(2);
        // The whole volumes folder goes, not one drive, so that a drive left by an earlier test,
        // such as the PEN of the ended relay, cannot be detected.
        QVERIFY(QDir(m_home->volumesPath()).removeRecursively());
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(
            tarvex::test::waitUntil([&] { return app.find(QStringLiteral("competitionCard")) != nullptr; }));
        QVERIFY(app.chooseCompetitionAndGroup());
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; }));
        // The header's USB button appears once a competition is chosen.
        auto* usbButton = wizard->findChild<QToolButton*>(QStringLiteral("usbBackup"));
        QVERIFY(usbButton != nullptr && usbButton->isVisible());
        QCOMPARE(usbButton->toolTip(), QStringLiteral("Setup USB Backup"));
        // True here means that loading was asked for; the prompt comes after that, with its own
        // longer wait.
        QVERIFY(usbRelayStarted(app, wizard, 2));

        QVERIFY(app.waitForDialog(QStringLiteral("usbPromptDialog"), 15000));
        QVERIFY(app.dialogTexts(QStringLiteral("usbPromptDialog"), QStringLiteral("usbMessage"))
                    .first()
                    .startsWith(QStringLiteral("No USB drive detected.\n\nFor failover protection")));
        QCOMPARE(app.dialog(QStringLiteral("usbPromptDialog"))
                     ->findChild<QPushButton*>(QStringLiteral("skipButton"))
                     ->text(),
            QStringLiteral("CONTINUE WITHOUT USB"));
        // The dashboard waits for the answer.
        QVERIFY(qobject_cast<range::RangeDashboardScreen*>(app.nav()->top()) == nullptr);
        QVERIFY(app.clickInDialog(QStringLiteral("usbPromptDialog"), QStringLiteral("skipButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<range::RangeDashboardScreen*>(app.nav()->top()) != nullptr; }, 15000));
    }

private:
    // Held by pointer so that the first and last slots decide its lifetime: it has to be there
    // before the first app starts and outlast the last one.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_MAIN(tst_usb_relay_from_start)
} // namespace tst_usb_relay_from_start
#include "tst_usb_relay_from_start.moc"
