/*
 * Backs a competition up to a folder that plays the USB drive, then brings it back through the
 * resume screen, either on a second machine played in the same process or on the one that still
 * has its local copy. The helpers start the backup, carry the drive's files, end a machine and
 * find or sample widgets on the screens. Services and the database are reached through one
 * process-wide registry, so a machine must be ended before the next one starts, and cleanup does
 * the same after each test. Results are read from the database files, the drive and the painted
 * pixels.
 */
#include "app_services_reset.h"
#include "competition/publishing/firebase_push_service.h"
#include "desk_registers.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/controller/timer_service.h"
#include "range/usb_backup/ui/usb_resume_screen.h"
#include "range/usb_backup/usb_backup_service.h"
#include "relay_run_app.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "competition_list_from_start.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_usb_resume_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
namespace comp = tarvex::competition;

using tarvex::relayrun::RelayRunApp;

namespace
{

// The drive carried to another machine: its files copied into that machine's volumes folder.
bool resumeCopyDrive(const QString& from, const QString& to)
{
    // The iterator gives the files of all subfolders but not the folders themselves, so an empty
    // folder on the drive is not carried over.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The cut keeps the leading slash: with from /a/PEN and to /b/PEN, the file
        // /a/PEN/Tarvex/x leaves /Tarvex/x and becomes /b/PEN/Tarvex/x. Both paths must come
        // without a slash at the end.
        const QString target = to + file.mid(from.size());
        // QFile::copy makes no folders and does not overwrite, so the parent is made first, and a
        // file already at the target makes the whole copy fail. What was copied before a failure
        // stays.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) {
            return false;
        }
    }
    return true;
}

void resumeWriteJson(const QString& path, const Json& json)
{
    // The old content is replaced as a whole. The folder must exist already: when the file cannot
    // be opened nothing is written and the caller is not told.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QByteArray::fromStdString(json.dump(2)));
    }
}

// The competition's backup running on a drive at that path: the service, none when it did not start.
std::shared_ptr<range::usb_backup::UsbBackupService> resumeBackUpTo(
    const QString& drive, const comp::Competition& competition)
{
    auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(
        tarvex::test::registry().lookup<range::UsbBackupService>());
    // The folder is made first so that there is a drive to select. Any failing step ends in null,
    // which callers check before they go on.
    if (!usb || !QDir().mkpath(drive) || !QCoro::waitFor(usb->selectUsbDrive(drive))
        || !QCoro::waitFor(usb->startCompetitionBackup(competition))) {
        return nullptr;
    }
    return usb;
}

// Everything of the first machine gone: its services, screens and database.
void resumeEndMachine()
{
    // The running app goes first, while its services are still registered, and the two entries
    // after it. With the database entry gone the next machine does not pick up this one's data.
    // The first test calls this itself and cleanup calls it again, so it has to work when little
    // or nothing is left to end.
    tarvex::relayrun::endRelayRunApp();
    tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
}

// A start with the controller role already stored on this machine.
void resumeStoreControllerRole()
{
    // Starts the app once to have its settings storage registered, saves the role there and drops
    // the services again. The test home of the machine meant must exist already. The function
    // returns nothing because QVERIFY leaves it with a plain return.
    tarvex::test::DeskRegisters desk;
    tarvex::test::AppWindow first;
    tarvex::range::contest::registerCompetitionScreens(first.routes.roles, tarvex::test::registry(), desk.competition);
    AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), first.routes, first.host));
    QVERIFY(root != nullptr);
    AppSettings settings;
    settings.appMode = AppMode::controller;
    settings.lastUpdated = QDateTime::currentDateTime();
    QVERIFY(QCoro::waitFor(
        tarvex::test::registry().lookup<AppSettingsRepository>()->saveAppSettings(settings)));
    // The services are dropped so that the next start is a fresh one, which has to read the role
    // from storage instead of finding it in memory.
    tarvex::test::resetAppServices();
    CloudBackend::resetForTests();
}

// Waits for an open overlay that has a child of that name and returns the child, or null after the
// timeout. The overlay is looked up in each round, so one that opens late or replaces another is
// still found.
QWidget* resumeOverlayChild(tarvex::test::AppWindow& app, const QString& name)
{
    QWidget* found = nullptr;
    tarvex::test::waitUntil([&] {
        shell::ModalOverlay* overlay = tarvex::test::openOverlay(app.window);
        return overlay && (found = overlay->findChild<QWidget*>(name)) != nullptr;
    });
    return found;
}

// The shown label of that name (a view drawn again leaves its old one until it is deleted).
QString resumeLabel(QWidget* screen, const QString& name)
{
    // A missing screen gives an empty text, so the comparison in the test fails with a message
    // instead of a crash.
    if (screen == nullptr) {
        return {};
    }
    for (QLabel* label : screen->findChildren<QLabel*>(name)) {
        // Visibility is asked relative to the screen: a label counts as shown when nothing between
        // it and the screen is hidden, whether or not the screen's own window is up.
        if (label->isVisibleTo(screen)) {
            return label->text();
        }
    }
    return {};
}

// Whether the shown label of that name paints the kit's sign in ink (as it reads on the screen's
// near-black page), side pixels square.
bool resumeSignIs(QWidget* screen, const QString& name, KitIcon sign, const QColor& ink, int side)
{
    for (QLabel* label : screen->findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(screen)) {
            // Callers pass the plain colour. It goes through the kit's readability rule against
            // the dark page first, as the label's ink is expected to, so the pixels can be
            // compared exactly.
            const QColor shown = readableInkOn(ink, QColor(0x12, 0x12, 0x12));
            // Three things must agree: the recorded sign, an empty text so that no character
            // stands in for the sign, and the pixels. Both images get the same format first, since
            // images of different formats do not compare as equal.
            return label->property("sign").toInt() == int(sign) && label->text().isEmpty()
                && label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
                == kitIcon(sign, shown, side)
                       .pixmap(side, side)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32);
        }
    }
    // With no shown label of that name the answer is no, so a missing sign fails the test just as
    // a wrong one does.
    return false;
}

// Restore from USB on the list: the resume screen it opens, in its details view.
range::usb_backup::UsbResumeScreen* resumeScreenFromList(Navigator* nav, tarvex::range::contest::CompetitionListScreen* list)
{
    list->findChild<QToolButton*>(QStringLiteral("restoreFromUsb"))->click();
    range::usb_backup::UsbResumeScreen* screen = nullptr;
    // The cast stays null until the resume screen is on top; after a timeout null is returned and
    // the caller's check fails.
    tarvex::test::waitUntil(
        [&] { return (screen = qobject_cast<range::usb_backup::UsbResumeScreen*>(nav->top())) != nullptr; });
    return screen;
}

// The button of that name as it is on screen, laid out and shown (a view drawn again leaves its old
// one until it is deleted).
QPushButton* resumeShownButton(QWidget* screen, const QString& name)
{
    for (QPushButton* button : screen->findChildren<QPushButton*>(name)) {
        // Stricter than the label search: the button must really be on screen and have a height,
        // because callers click it or sample pixels at its position, and neither works before the
        // layout has run.
        if (button->isVisible() && button->height() > 0) {
            return button;
        }
    }
    return nullptr;
}

// The colour a button's face shows inside its edge, away from its text, as drawn on its screen.
// (at), or beside it on its left when at is negative.
QColor resumeButtonFace(QWidget* screen, QWidget* button, int at = 6)
{
    // The screen is grabbed and not the button alone, so the picture also holds what lies behind
    // and beside the button. A negative at needs that.
    const QImage drawn = screen->grab().toImage();
    // In a button 40 pixels high the default gives the point (6, 20), left of the centred text; at
    // = -3 gives a point 3 pixels outside the left edge. Both are then turned into the screen's
    // coordinates.
    const QPoint inside = button->mapTo(screen, QPoint(at, button->height() / 2));
    // The grabbed image is in device pixels. At a ratio of 2 the point (106, 220) on the screen is
    // pixel (212, 440) in the image.
    return drawn.pixelColor(inside * drawn.devicePixelRatio());
}

bool resumeIsOrange(const QColor& face)
{
    // The bounds leave room for shades: 255, 152, 0 passes, while the amber 255, 193, 7 fails on
    // its green and white fails on green and blue.
    return face.red() > 200 && face.green() > 80 && face.green() < 180 && face.blue() < 100;
}

} // namespace

// There are no members here. Each test makes its own home and app, and what could leak from one to
// the next is the registry's content, which cleanup clears even when a test stopped halfway.
class tst_usb_resume_from_start : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { resumeEndMachine(); }

    // The first machine lives in the inner block. What crosses to the second is the carried
    // folder, the targets and the two id strings, which are all declared outside it; the rest of
    // the first machine must be gone before the second starts.
    void aSecondMachineResumesTheRangeFromTheDrive()
    {
        // The drive and the lane targets outlive the first machine.
        QTemporaryDir carried;
        // A list, because splice can move its elements over without copying or moving the objects.
        // The targets keep running at the host and port the first machine knew them by.
        std::list<tarvex::test::FakeTarget> targets;
        QString competitionId;
        QString assignmentIds;
        {
            tarvex::test::TestHome homeA;
            RelayRunApp app(2);
            QVERIFY(app.started());
            app.seedCompetition(2);
            const QString drive = homeA.volumesPath() + QStringLiteral("/PEN");
            // The backup begins before the relay is loaded, so the lanes' connections and the
            // shots reach the drive while the relay runs.
            const std::shared_ptr<range::usb_backup::UsbBackupService> usb = resumeBackUpTo(drive, app.competition);
            QVERIFY(usb);
            tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
            QVERIFY(wizard != nullptr);
            QVERIFY(tarvex::test::waitUntil(
                [&] { return app.find(QStringLiteral("competitionCard")) != nullptr; }));
            QVERIFY(app.chooseCompetitionAndGroup());
            QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; }));
            QVERIFY(app.connectAllAndContinue(wizard, 2)
                && app.waitForDialog(QStringLiteral("noRelaysDialog"))
                && app.clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create"))
                && tarvex::test::waitUntil([&] { return app.find(QStringLiteral("startButton")) != nullptr; })
                && app.click(QStringLiteral("startButton"))
                && app.waitForDialog(QStringLiteral("missingPrimaryDialog"))
                && app.clickTextInDialog(
                    QStringLiteral("missingPrimaryDialog"), QStringLiteral("Load Anyway")));
            range::RangeDashboardScreen* dashboard = nullptr;
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return (dashboard = qobject_cast<range::RangeDashboardScreen*>(app.nav()->top()))
                        != nullptr;
                },
                15000));
            std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
            QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
            QVERIFY(tarvex::test::waitUntil(
                [&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
            QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarToMatch")));
            // This question is optional, so its absence after a second is accepted; the phase
            // check in the loop below decides whether the match has begun.
            if (app.waitForDialog(QStringLiteral("confirmDialog"), 1000)) {
                QVERIFY(app.clickInDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
            }
            for (int lane = 1; lane <= 2; ++lane) {
                QVERIFY(tarvex::test::waitUntil([&] {
                    return app.target(lane).compPhase() == QStringLiteral("MATCH")
                        && controller->lanes().getLane(lane)->phase == training::MatchPhase::match;
                }));
                for (int shot = 0; shot < 3; ++shot) {
                    // Position and time both differ from shot to shot: lane 1 fires at x = 1.4,
                    // 1.41 and 1.42, lane 2 at 2.4 and on, with 20 ms between a lane's shots and
                    // about a second between the lanes.
                    app.target(lane).sendShot(0.4 + lane + shot * 0.01, 0.3,
                        Json { { "ts", QDateTime::currentMSecsSinceEpoch() + lane * 1000 + shot * 20 } });
                }
            }
            const QString folder = drive + QStringLiteral("/Tarvex/") + app.competition.id;
            // Two lanes with three shots each make six. The wait is for the drive's own count,
            // because the copy carried away below must already hold them all.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return tarvex::test::sqliteRead(folder + QStringLiteral("/live_shots.db"),
                               QStringLiteral("SELECT COUNT(*) FROM usb_shots"))
                        == QStringLiteral("6");
                },
                15000));
            // One row per shot, each under its own number.
            QCOMPARE(
                tarvex::test::sqliteRead(folder + QStringLiteral("/live_shots.db"),
                    QStringLiteral(
                        "SELECT group_concat(laneNumber || ':' || abs(shotNumber), ',') FROM (SELECT * FROM "
                        "usb_shots ORDER BY laneNumber, abs(shotNumber))")),
                QStringLiteral("1:1,1:2,1:3,2:1,2:2,2:3"));
            QVERIFY(QFileInfo(folder + QStringLiteral("/connection_map.json")).isFile());
            // Kept now because the app object ends with the block. The second machine must show
            // the same competition id and the same assignment ids, not new ones.
            competitionId = app.competition.id;
            assignmentIds
                = app.sql(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM player_assignments "
                                         "ORDER BY id)"));
            // The machine fails; lane 2 fires once more, only its target knows.
            app.target(2).recordBlackBoxShot(1.5, 0.5, QDateTime::currentMSecsSinceEpoch() + 5000);
            // Copied while the first machine is still up, so the second gets the drive as a sudden
            // failure leaves it, without anything a proper shutdown might still write.
            QVERIFY(resumeCopyDrive(drive, carried.path() + QStringLiteral("/PEN")));
            // Moves the live targets out of the app before it is destroyed; otherwise they would
            // end with it and the second machine would have nothing to connect to.
            targets.splice(targets.end(), app.targets);
            // Done inside the block, while the first home's folders still exist.
            resumeEndMachine();
        }

        tarvex::test::TestHome homeB;
        const QString pen = homeB.volumesPath() + QStringLiteral("/PEN");
        // The first home is gone by now, which is why the files went by way of the carried folder.
        // The new home's drive folder is empty, as the copy needs.
        QVERIFY(resumeCopyDrive(carried.path() + QStringLiteral("/PEN"), pen));
        const QString folder = pen + QStringLiteral("/Tarvex/") + competitionId;
        // The timer as the first machine saved it a minute before it failed; the drive names another
        // results database.
        resumeWriteJson(folder + QStringLiteral("/timer_state.json"),
            Json { { "globalPhase", "match" }, { "timerRunning", true }, { "timerPaused", false },
                { "remainingMs", 600000 }, { "totalMs", 3000000 },
                { "savedAt", QDateTime::currentMSecsSinceEpoch() - 60000 } });
        // A host that is not this machine's own makes the resume screen ask which one to publish
        // to, and the answer is tested below.
        resumeWriteJson(folder + QStringLiteral("/firebase_path.json"),
            Json { { "databaseUrl", "http://127.0.0.9:9000" }, { "pushEnabled", true } });
        // Must come after the second home is made, so that the role is stored there, and before
        // the real start, which has to find it.
        resumeStoreControllerRole();

        tarvex::test::DeskRegisters desk;
        tarvex::test::AppWindow app;
        // The screens are registered before the start, because the resume goes on from its own
        // screen to the dashboard of a relay.
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), desk.dashboard);
        tarvex::range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        tarvex::range::contest::registerSchedulingScreens(
            tarvex::test::registry(), desk.competition, desk.dashboard);
        tarvex::range::contest::registerRelayRunScreens(app.routes.roles,
            tarvex::test::registry(), desk.competition, desk.dashboard);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        range::usb_backup::UsbResumeScreen* screen = nullptr;
        // The test clicks nothing to get here: with the role stored and a backup on the drive, the
        // start itself must lead to the resume screen.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (screen = qobject_cast<range::usb_backup::UsbResumeScreen*>(root->navigator()->top()))
                    != nullptr;
            },
            15000));
        QCOMPARE(
            resumeLabel(screen, QStringLiteral("resumeTitle")), QStringLiteral("Competition Backup Found"));
        // The drive holds one backup, so it is the selected one without any choice being made.
        QCOMPARE(screen->selectedBackup().competitionId, competitionId);

        screen->findChild<QPushButton*>(QStringLiteral("resumeButton"))->click();
        // Publishing stays where it is unless the operator takes the drive's host.
        QWidget* question = resumeOverlayChild(app, QStringLiteral("databaseHostDialog"));
        QVERIFY(question != nullptr);
        QVERIFY(resumeLabel(question, QStringLiteral("questionText"))
                    .startsWith(QStringLiteral("The backup publishes live results to 127.0.0.9.")));
        // The answer is No: the import must go on all the same, and the host on the drive must not
        // be taken over. The push service is asked about that further down.
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("noButton")), Qt::LeftButton);

        range::RangeDashboardScreen* dashboard = nullptr;
        // The longest wait of the test, since the restore has to finish before the dashboard takes
        // the resume screen's place.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (dashboard = qobject_cast<range::RangeDashboardScreen*>(root->navigator()->top()))
                    != nullptr;
            },
            30000));
        // The queries go to the database file itself, so they see what was stored and not what a
        // service holds in memory.
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        const auto sql = [&](const QString& query) { return tarvex::test::sqliteRead(database, query); };
        // The competition and its assignments with the first machine's ids, and every shot: six from the
        // drive, the seventh from lane 2's target.
        QCOMPARE(sql(QStringLiteral("SELECT id FROM competitions")), competitionId);
        QCOMPARE(sql(QStringLiteral(
                     "SELECT group_concat(id) FROM (SELECT id FROM player_assignments ORDER BY id)")),
            assignmentIds);
        // Six shots come with the import. The seventh was recorded by lane 2's target alone and
        // has to be fetched over the new connection, so the count is awaited instead of being read
        // once.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == "7"; }, 10000));
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller && controller->competitionContext().active);
        // The second machine was never told where the targets are; it has to have a connection to
        // each one at the address the first machine used.
        for (const tarvex::test::FakeTarget& target : targets) {
            QVERIFY(controller->links().hasSocket(target::hostPortLabel(target.host(), target.port())));
        }
        const range::TimerState timer = tarvex::test::registry().lookup<range::TimerService>()->state();
        QVERIFY(timer.isRunning);
        // The drive said 600000 ms left, saved 60000 ms ago, with the timer running. The time away
        // counts, so at most 540000 ms may remain, and the lower bound allows the resume itself 10
        // seconds.
        QVERIFY(timer.remaining.count() > 530000 && timer.remaining.count() <= 540000);
        auto push = tarvex::test::registry().lookup<comp::FirebasePushService>();
        // A service with no address set passes as well: what is ruled out is that the drive's host
        // was taken in spite of the No.
        QVERIFY(push->baseUrl().value_or(QString()) != QStringLiteral("http://127.0.0.9:9000"));
        // The backup goes on on the drive.
        auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(
            tarvex::test::registry().lookup<range::UsbBackupService>());
        // The backup must be active without anyone starting it again, and in the very folder the
        // first machine wrote, not in a new one beside it.
        QVERIFY(usb->isUsbBackupActive());
        QCOMPARE(usb->competitionFolder(), std::optional(folder));

        // The dashboard's tools: the sync check counts both databases, the settings show the drive.
        auto* tools = dashboard->findChild<QMenu*>(QStringLiteral("relayBarToolsMenu"));
        QVERIFY(tools != nullptr);
        const auto tool = [&](const QString& key) -> QAction* {
            for (QAction* action : tools->actions()) {
                if (action->data().toString() == key) {
                    return action;
                }
            }
            return nullptr;
        };
        // The tool is awaited, since the dashboard can be on top before its backup entries are
        // enabled.
        QVERIFY(tarvex::test::waitUntil([&] { return tool(QStringLiteral("usb_verify"))->isEnabled(); }));
        tool(QStringLiteral("usb_verify"))->trigger();
        QWidget* verify = resumeOverlayChild(app, QStringLiteral("usbVerifyDialog"));
        QVERIFY(verify != nullptr);
        const QString internal = sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots"));
        const QString onDrive = tarvex::test::sqliteRead(
            folder + QStringLiteral("/live_shots.db"), QStringLiteral("SELECT COUNT(*) FROM usb_shots"));
        QCOMPARE(resumeLabel(verify, QStringLiteral("verify_InternalDBShots")), internal);
        QCOMPARE(resumeLabel(verify, QStringLiteral("verify_USBShots")), onDrive);
        // The expected text is worked out from the two counts, so the check holds in either state:
        // 7 and 7 must read In Sync, while 7 and 6 must read MISMATCH (1 shots behind).
        QCOMPARE(resumeLabel(verify, QStringLiteral("verify_Status")),
            internal == onDrive
                ? QStringLiteral("In Sync")
                : QStringLiteral("MISMATCH (%1 shots behind)").arg(internal.toInt() - onDrive.toInt()));
        // The drive's name is the last part of its path under the volumes folder.
        QCOMPARE(resumeLabel(verify, QStringLiteral("verify_USBDrive")), QStringLiteral("PEN"));
        // Its title, its status and each row's label stay on one line each, with room round the
        // dialog's texts.
        QList<QLabel*> lines { verify->findChild<QLabel*>(QStringLiteral("dialogTitle")),
            verify->findChild<QLabel*>(QStringLiteral("verify_Status")) };
        lines += verify->findChildren<QLabel*>(QStringLiteral("verifyLabel"));
        for (QLabel* line : std::as_const(lines)) {
            QVERIFY(line != nullptr);
            // A text wrapped onto a second line needs at least two line spacings. With a spacing
            // of 16 pixels, a label 20 high passes and one 32 high fails.
            QVERIFY2(line->height() < 2 * line->fontMetrics().lineSpacing(), qPrintable(line->text()));
        }
        QVERIFY(verify->layout()->contentsMargins().left() >= 20);
        // The check in green when both hold the same shots, else the warning in amber: the kit's signs.
        QCOMPARE(verify->findChild<QLabel*>(QStringLiteral("verifyIcon"))
                     ->pixmap()
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(internal == onDrive ? shell::KitIcon::checkCircle : shell::KitIcon::warning,
                internal == onDrive ? QColor(0x4C, 0xAF, 0x50) : QColor(0xFF, 0xC1, 0x07), 24)
                .pixmap(24, 24)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QTest::mouseClick(verify->findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        // The first overlay must be gone before the next tool is triggered, so that the search for
        // the settings dialog cannot meet the old one.
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.window) == nullptr; }));

        tool(QStringLiteral("usb_settings"))->trigger();
        QWidget* settingsDialog = resumeOverlayChild(app, QStringLiteral("usbSettingsDialog"));
        QVERIFY(settingsDialog != nullptr);
        QCOMPARE(resumeLabel(settingsDialog, QStringLiteral("usbSettingsStatus")),
            QStringLiteral("Status: Active"));
        QCOMPARE(
            resumeLabel(settingsDialog, QStringLiteral("usbSettingsDrive")), QStringLiteral("Drive: PEN"));
        QVERIFY(settingsDialog->findChild<QLabel*>(QStringLiteral("currentDrive")) != nullptr);
        QLabel* settingsTitle = settingsDialog->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        QVERIFY(settingsTitle != nullptr);
        QVERIFY2(settingsTitle->height() < 2 * settingsTitle->fontMetrics().lineSpacing(),
            qPrintable(settingsTitle->text()));
        // The current drive's sign is the drive sign in green.
        QCOMPARE(settingsDialog->findChild<QLabel*>(QStringLiteral("driveIcon"))
                     ->pixmap()
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::usb, QColor(0x4C, 0xAF, 0x50), 20)
                .pixmap(20, 20)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QTest::mouseClick(
            settingsDialog->findChild<QPushButton*>(QStringLiteral("disableButton")), Qt::LeftButton);
        // Drawn again: inactive, the drive still named, no DISABLE.
        QVERIFY(tarvex::test::waitUntil([&] {
            // The dialog is looked up again in each round. Disabling the backup draws it anew, and
            // a pointer kept from before the click could point to a deleted widget.
            settingsDialog = tarvex::test::openOverlay(app.window)
                ? tarvex::test::openOverlay(app.window)
                      ->findChild<QWidget*>(QStringLiteral("usbSettingsDialog"))
                : nullptr;
            return settingsDialog
                && resumeLabel(settingsDialog, QStringLiteral("usbSettingsStatus"))
                == QStringLiteral("Status: Inactive");
        }));
        QVERIFY(settingsDialog->findChild<QPushButton*>(QStringLiteral("disableButton")) == nullptr);
        // The service is asked too, so that it is the backup that has ended and not just the text
        // that has changed.
        QVERIFY(!usb->isUsbBackupActive());
        QTest::mouseClick(
            settingsDialog->findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.window) == nullptr; }));
    }

    // The same question is answered twice. After No the database must be exactly as before; after
    // Yes the drive's copy must have replaced the local one.
    void aLocalCopyIsDeletedOnlyAfterTheOperatorsAnswer()
    {
        tarvex::test::TestHome home;
        RelayRunApp app(0);
        QVERIFY(app.started());
        app.seedCompetition(2);
        const comp::RelayGroup group = app.addGroup();
        // The active relay is added before the backup starts, so the drive holds it too, and the
        // resume at the end of this test can go on to a dashboard.
        app.addRelay(group, 1, 2, { 1, 2 }, 0, comp::RelayStatus::active);
        const QString drive = home.volumesPath() + QStringLiteral("/PEN");
        const std::shared_ptr<range::usb_backup::UsbBackupService> usb = resumeBackUpTo(drive, app.competition);
        QVERIFY(usb);
        // The backup is stopped before the late player is entered, so the drive cannot learn of
        // that entry and the two copies differ by one known row.
        usb->stopUsbBackup();
        // Entered here after the backup: only the local copy has it.
        comp::CompPlayer late = comp::newCompPlayer(app.competition.id, QStringLiteral("Late Entry"));
        // Written straight to the table, so that no service takes part in the change.
        app.db().insert(QStringLiteral("comp_players"), comp::compPlayerToMap(late));

        tarvex::range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(app.nav());
        QVERIFY(list != nullptr);
        range::usb_backup::UsbResumeScreen* screen = resumeScreenFromList(app.nav(), list);
        QVERIFY(screen != nullptr);
        // Whether the competition is here already may be settled after the screen opens, so the
        // answer is awaited before the warning is looked for.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->existsLocally(); }));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("existsWarning")) != nullptr);
        // The page's disk and the warning beside the local copy's line are the kit's painted signs.
        QVERIFY(tarvex::test::waitUntil([&] {
            return resumeLabel(screen, QStringLiteral("existsWarning"))
                .startsWith(QStringLiteral("This competition exists on this device\n"));
        }));
        QVERIFY(resumeSignIs(screen, QStringLiteral("usbIcon"), KitIcon::save, Qt::white, 56));
        // RESUME COMPETITION leads with the kit's play sign in the ink of its words on the orange face.
        QPushButton* resume = resumeShownButton(screen, QStringLiteral("resumeButton"));
        QVERIFY(resume != nullptr);
        QCOMPARE(resume->text(), QStringLiteral("RESUME COMPETITION"));
        QCOMPARE(resume->property("sign").toInt(), int(KitIcon::play));
        QCOMPARE(resume->icon().pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32),
            kitIcon(KitIcon::play, readableTextOn(palette::primary), 18)
                .pixmap(18, 18)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QVERIFY(resumeSignIs(
            screen, QStringLiteral("existsWarningSign"), KitIcon::warning, QColor(0xFF, 0x98, 0x00), 20));
        // When the check fails, the message lists the characters found, joined by bars.
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        // Taken after the late entry and right before the first click, so any change between the
        // click and the No would show.
        const QString before = app.dump();

        screen->findChild<QPushButton*>(QStringLiteral("resumeButton"))->click();
        QWidget* question = resumeOverlayChild(app.app, QStringLiteral("replaceLocalDialog"));
        QVERIFY(question != nullptr);
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("noButton")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.app.window) == nullptr; }));
        // The question is closed and nothing may run on behind it. A resume still going could
        // change the database after the comparison below.
        QVERIFY(!screen->isResuming());
        QCOMPARE(app.dump(), before);
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE name = 'Late Entry'")),
            QStringLiteral("1"));

        // The screen must still work after a No: the same button has to put the same question
        // again.
        screen->findChild<QPushButton*>(QStringLiteral("resumeButton"))->click();
        question = resumeOverlayChild(app.app, QStringLiteral("replaceLocalDialog"));
        QVERIFY(question != nullptr);
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("yesButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<range::RangeDashboardScreen*>(app.nav()->top()) != nullptr; }, 30000));
        // The late player was in the local copy alone, so a count of 0 shows that the copy was
        // replaced and not merged with the drive's.
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE name = 'Late Entry'")),
            QStringLiteral("0"));
        // The two seeded players come back from the drive, once each.
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_players")), QStringLiteral("2"));
    }

    // The ways out (CANCEL, and the question's No) are drawn light, on the page; the ways on are
    // the filled orange buttons.
    void theWayOutIsDrawnLighterThanTheWayOn()
    {
        tarvex::test::TestHome home;
        RelayRunApp app(0);
        QVERIFY(app.started());
        app.seedCompetition(2);
        const QString drive = home.volumesPath() + QStringLiteral("/PEN");
        const std::shared_ptr<range::usb_backup::UsbBackupService> usb
            = resumeBackUpTo(drive, app.competition);
        QVERIFY(usb);
        // The competition stays in the local database, so the resume screen has to offer the
        // question whose buttons are sampled below.
        usb->stopUsbBackup();
        tarvex::range::contest::CompetitionListScreen* list
            = tarvex::test::competitionListFromStart(app.nav());
        QVERIFY(list != nullptr);
        range::usb_backup::UsbResumeScreen* screen = resumeScreenFromList(app.nav(), list);
        QVERIFY(screen != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->existsLocally(); }));
        QPushButton* cancel = nullptr;
        QPushButton* resume = nullptr;
        // Both buttons must be laid out before any pixel is read, or the sampled points would lie
        // in the wrong place.
        QVERIFY(tarvex::test::waitUntil([&] {
            cancel = resumeShownButton(screen, QStringLiteral("cancelButton"));
            resume = resumeShownButton(screen, QStringLiteral("resumeButton"));
            return cancel != nullptr && resume != nullptr;
        }));
        QCOMPARE(cancel->text(), QStringLiteral("CANCEL"));
        QVERIFY2(resumeIsOrange(resumeButtonFace(screen, resume)),
            qPrintable(resumeButtonFace(screen, resume).name()));
        QVERIFY2(!resumeIsOrange(resumeButtonFace(screen, cancel)),
            qPrintable(resumeButtonFace(screen, cancel).name()));
        // With the screen given as its own button, the sample is taken 6 pixels from its left edge
        // at half its height, which is the bare page. CANCEL must show exactly that colour, so it
        // has no filled face.
        QCOMPARE(resumeButtonFace(screen, cancel), resumeButtonFace(screen, screen));

        resume->click();
        QWidget* question = resumeOverlayChild(app.app, QStringLiteral("replaceLocalDialog"));
        QVERIFY(question != nullptr);
        QPushButton* no = nullptr;
        QPushButton* yes = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            no = resumeShownButton(question, QStringLiteral("noButton"));
            yes = resumeShownButton(question, QStringLiteral("yesButton"));
            return no != nullptr && yes != nullptr;
        }));
        // The whole window is sampled from here on, so the dialog's surface and its buttons come
        // from the same kind of picture.
        QWidget* window = question->window();
        // Three pixels to the left of No lies the surface the buttons stand on. No must have the
        // same colour inside its edge, and Yes must differ from it.
        const QColor surface = resumeButtonFace(window, no, -3);
        QCOMPARE(resumeButtonFace(window, no), surface);
        QVERIFY2(resumeButtonFace(window, yes) != surface, qPrintable(surface.name()));
        QTest::mouseClick(no, Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(app.app.window) == nullptr; }));
    }

    // An intact backup and a damaged one lie on the same drive. Resuming the damaged one must end
    // in a failure shown on the screen, with the local database as it was before.
    void aTruncatedCompetitionFileFailsAndChangesNothing()
    {
        tarvex::test::TestHome home;
        RelayRunApp app(0);
        QVERIFY(app.started());
        app.seedCompetition(2);
        const QString drive = home.volumesPath() + QStringLiteral("/PEN");
        const std::shared_ptr<range::usb_backup::UsbBackupService> usb = resumeBackUpTo(drive, app.competition);
        QVERIFY(usb);
        usb->stopUsbBackup();
        // Another machine's competition, whose file the pulled drive left half written.
        const QString own = drive + QStringLiteral("/Tarvex/") + app.competition.id;
        const QString other = drive + QStringLiteral("/Tarvex/elsewhere");
        QVERIFY(QDir().mkpath(other));
        QFile whole(own + QStringLiteral("/competition_state.txc"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(other + QStringLiteral("/competition_state.txc"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Half of a real file: it begins as a good one does and then breaks off, which tries the
        // reader harder than a missing or empty file would.
        cut.write(bytes.left(bytes.size() / 2));
        // Closed here so that the bytes are in the file before the resume screen reads it.
        cut.close();
        // This small file is whole, so the backup can still be listed by its name and the damage
        // comes to light during the import, not before.
        resumeWriteJson(other + QStringLiteral("/sync_meta.json"),
            Json { { "competitionId", "elsewhere" }, { "competitionName", "Elsewhere Open" },
                { "lastShotTimestamp", QDateTime::currentMSecsSinceEpoch() } });
        const QString before = app.dump();

        tarvex::range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(app.nav());
        QVERIFY(list != nullptr);
        range::usb_backup::UsbResumeScreen* screen = resumeScreenFromList(app.nav(), list);
        QVERIFY(screen != nullptr);
        // With two backups on the drive the screen must let the operator choose, instead of going
        // to the details of one.
        QVERIFY(screen->showsList());
        // Each backup's card leads with the kit's trophy in the ink of its words on the orange face.
        int trophies = 0;
        for (QPushButton* card : screen->findChildren<QPushButton*>()) {
            if (card->objectName().startsWith(QStringLiteral("backupCard_")) && card->isVisibleTo(screen)) {
                QCOMPARE(card->property("sign").toInt(), int(KitIcon::trophy));
                QCOMPARE(card->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32),
                    kitIcon(KitIcon::trophy, readableTextOn(palette::primary), 24)
                        .pixmap(24, 24)
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32));
                ++trophies;
            }
        }
        // The loop above would pass without checking anything if no card were found. The count
        // proves that both backups have one.
        QCOMPARE(trophies, 2);
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        for (QPushButton* card : screen->findChildren<QPushButton*>()) {
            if (card->objectName().startsWith(QStringLiteral("backupCard_"))
                && card->text().contains(QStringLiteral("Elsewhere Open"))) {
                card->click();
                // The click may draw the screen anew and delete the cards, so the loop must not
                // touch the rest of its list.
                break;
            }
        }
        QCOMPARE(screen->selectedBackup().competitionId, QStringLiteral("elsewhere"));
        screen->findChild<QPushButton*>(QStringLiteral("resumeButton"))->click();
        // This competition is not in the local database, so no question about replacing a copy is
        // answered on the way; the click leads straight to the progress view.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return resumeLabel(screen, QStringLiteral("progressTitle")) == "Resume Failed"; }));
        QCOMPARE(resumeLabel(screen, QStringLiteral("progressMessage")),
            QStringLiteral("Failed to import competition from USB"));
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("retryButton")) != nullptr);
        // The import step must not be marked as done, since it is the one that failed.
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("step_importing"))->property("done").toBool());
        // The failure's cross is the kit's, in red; no step is ticked, each shows its ring.
        QVERIFY(resumeSignIs(
            screen, QStringLiteral("progressIcon"), KitIcon::close, QColor(0xE5, 0x39, 0x35), 56));
        QCOMPARE(resumeLabel(screen, QStringLiteral("step_importing")), QStringLiteral("Import Data"));
        QCOMPARE(resumeLabel(screen, QStringLiteral("stepSign_importing")), QStringLiteral("\u25CB"));
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
        // The comparison covers the whole dump, so even a few rows left by a broken import would
        // fail the test.
        QCOMPARE(app.dump(), before);
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM competitions")), QStringLiteral("1"));
        // BACK leaves the screen.
        screen->findChild<QPushButton*>(QStringLiteral("failBackButton"))->click();
        // The list on top must be the same object the resume screen was opened from, not a new
        // one.
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav()->top() == list; }));
    }
};

TARVEX_TEST_MAIN(tst_usb_resume_from_start)
} // namespace tst_usb_resume_from_start
#include "tst_usb_resume_from_start.moc"
