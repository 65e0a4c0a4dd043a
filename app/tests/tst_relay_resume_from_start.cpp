/*
 * Runs competition relays against fake targets and checks what happens around their end: a relay
 * cut off by a kill is offered again at the next opening or start, and a finished one leads to its
 * results, its documents and the next relay. Each test builds a RelayRunApp, seeds rows through
 * its helpers or plain SQL, and then acts through the screens, dialogs and the running controller.
 * Outcomes are read both from the widgets and from the database, since screens and stored rows
 * have to agree. The home directory outlives the single test, which lets one test stop the
 * application and start it again on the same data.
 */
#include "relay_run_app.h"

#include "platform/paths.h"
#include "platform/preference_store.h"
#include "range/controller/target_links.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "shell/app_settings_repository.h"
#include "shell/controller_lock.h"
#include "shell/controller_pin.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_relay_resume_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
namespace comp = tarvex::competition;

using tarvex::relayrun::RelayRunApp;

namespace
{

// The reconnect run cut to a tenth.
range::CrashRecoveryTiming scaledRecoveryTiming()
{
    // Fields not set here keep their defaults. 1500 ms at one poll every 50 ms allows about 30
    // polls, and a lane whose target stays away can use up the whole budget, so the wait for the
    // dashboard below is measured against it.
    range::CrashRecoveryTiming timing;
    timing.scanBudgetMs = 1500;
    timing.pollMs = 50;
    return timing;
}

// The lane's fake target connected to the running controller as that lane.
bool connectLane(RelayRunApp& app, int lane)
{
    // Needs a controller service that is already running, as the pointer is used without a check.
    // The device is put together by hand from the fake target's address, so no discovery has to
    // happen first; the lane number travels in the name, "LANE 2" for lane 2. The wait runs the
    // event loop until the registration has finished and hands back its result.
    target::DiscoveredDevice device;
    device.ip = app.target(lane).host();
    device.port = app.target(lane).port();
    device.name = QStringLiteral("LANE %1").arg(lane);
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    return QCoro::waitFor(controller->links().registerTargetSocket(device));
}

} // namespace

// The home is made once for all tests, while the application is built anew in each and ended in
// cleanup. Files and settings in the home can therefore outlast a test, and a test that leaves
// something there which the next start would read has to remove it.
class TstRelayResumeFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanupTestCase() { m_home.reset(); }
    // Runs after each data row, also after a failed check, so a row does not inherit the
    // application of the one before it.
    void cleanup() { tarvex::relayrun::endRelayRunApp(); }

    // Both rows share the set-up and the question, and part ways at the answer.
    void anInterruptedRelayIsOffered_data()
    {
        QTest::addColumn<bool>("resume");
        QTest::newRow("resume and reconnect") << true;
        QTest::newRow("start fresh") << false;
    }
    void anInterruptedRelayIsOffered()
    {
        QFETCH(bool, resume);
        RelayRunApp app(4);
        QVERIFY(app.started());
        // Lane 4's target is gone.
        app.target(4).setAnnounce(std::nullopt);
        // With the announcement gone and connections refused, lane 4 can be reached neither by
        // discovery nor at its old address. That makes the result three targets out of four.
        app.target(4).refuseConnections();
        app.seedCompetition(4);
        const comp::RelayGroup group = app.addGroup();
        comp::Relay relay = app.addRelay(group, 1, 4, { 1, 2, 3, 4 }, 0, comp::RelayStatus::active);
        // A start ten minutes ago. The statement needs no WHERE because this relay is the only one
        // stored.
        app.db().execute(QStringLiteral("UPDATE relays SET startedAt = ?"),
            { Json(QDateTime::currentDateTime().addSecs(-600).toString(Qt::ISODate)) });
        // The three lanes get one status each and lane 4 keeps the one it was created with, so the
        // answer "start fresh" meets both finished and unfinished lanes.
        if (!resume) {
            // Lanes that ended keep their status; the others did not finish.
            app.db().execute(
                QStringLiteral("UPDATE player_assignments SET status = 'completed' WHERE laneNumber = 1"));
            app.db().execute(
                QStringLiteral("UPDATE player_assignments SET status = 'dns' WHERE laneNumber = 2"));
            app.db().execute(
                QStringLiteral("UPDATE player_assignments SET status = 'assigned' WHERE laneNumber = 3"));
        }

        // The application was killed: the next opening of the wizard asks.
        app.nav()->replace(new RangeUseChooser);
        tarvex::range::contest::CompSetupServices services
            = tarvex::range::contest::CompSetupScreen::registeredServices(
                tarvex::test::registry());
        // Changed in the local services object handed to this one wizard, before the wizard is
        // built from it.
        services.recoveryTiming = scaledRecoveryTiming();
        auto* wizard = new tarvex::range::contest::CompSetupScreen(services, [&app] {
            return tarvex::range::contest::CompetitionUiServices::registered(
                tarvex::test::registry(), &app.desk.competition);
        });
        app.nav()->push(wizard);
        QVERIFY(app.waitForDialog(QStringLiteral("resumeDialog")));
        QCOMPARE(app.dialogTexts(QStringLiteral("resumeDialog"), QStringLiteral("resumeTitle")),
            QStringList { QStringLiteral("Resume Competition?") });
        QCOMPARE(app.dialogTexts(QStringLiteral("resumeDialog"), QStringLiteral("resumeEvent")),
            QStringList { QStringLiteral("Event: airRifle10m") });
        QCOMPARE(app.dialogTexts(QStringLiteral("resumeDialog"), QStringLiteral("resumeRelay")),
            QStringList { QStringLiteral("Relay: #1") });
        // A tap beside it does not close it.
        QTest::mouseClick(app.overlay(), Qt::LeftButton, {}, QPoint(2, 2));
        // There is no event to wait for when nothing should happen, so the loop runs for 100 ms to
        // give a wrongly started close the time to show.
        tarvex::test::spinFor(100);
        QVERIFY(app.dialog(QStringLiteral("resumeDialog")) != nullptr);

        if (!resume) {
            QVERIFY(app.clickInDialog(QStringLiteral("resumeDialog"), QStringLiteral("startFreshButton")));
            QVERIFY(tarvex::test::waitUntil(
                [&] { return app.find(QStringLiteral("competitionCard")) != nullptr; }));
            // The second half of the text is 1 when completedAt is set, so "completed 1" checks
            // the status and the time stamp in one value.
            QCOMPARE(app.sql(QStringLiteral("SELECT status || ' ' || (completedAt IS NOT NULL) FROM relays")),
                QStringLiteral("completed 1"));
            // group_concat joins rows in the order they reach it, so the inner query sorts them by
            // lane first. Lanes 1 and 2 keep completed and dns; lane 3, which was assigned, and
            // lane 4 become dnf.
            QCOMPARE(app.sql(QStringLiteral("SELECT group_concat(status, ',') FROM (SELECT status FROM "
                                            "player_assignments ORDER BY laneNumber)")),
                QStringLiteral("completed,dns,dnf,dnf"));
            // After a fresh start the wizard stands on its first step, the choice of a
            // competition, and not on the step of the old relay.
            QCOMPARE(wizard->flow().state().currentStep, 0);
            return;
        }
        // Started before the click, so that the measured time covers the whole recovery.
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        QVERIFY(app.clickInDialog(QStringLiteral("resumeDialog"), QStringLiteral("resumeButton")));
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().isRecovering; }));
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (dashboard = qobject_cast<range::RangeDashboardScreen*>(app.nav()->top())) != nullptr;
            },
            10000));
        // The scan budget plus 3000 ms of slack, 4500 ms in all. The wait above allows 10 s, so
        // without this check a recovery that ignored the shortened timing could still pass.
        QVERIFY(sinceAnswer.elapsed() < 1500 + 3000);
        QCOMPARE(app.snack(), QStringLiteral("Found 3 of 4 targets. Resuming with available targets."));
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller->competitionContext().active);
        QCOMPARE(controller->competitionContext().relay->id, relay.id);
        // The three reachable lanes are connected and the relay stays active: a missing target
        // does not stop the resume.
        QCOMPARE(controller->lanes().getConnectedLanes().size(), qsizetype(3));
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays")), QStringLiteral("active"));
        controller.reset();
    }

    // A 40-shot relay whose lanes' last shots (and one past the count) were fired while the controller
    // was down: the resume brings them from the Black Boxes, the relay completes during it, and the
    // dashboard it opens hands over to the results with both relay-end documents.
    void aRelayCompletingDuringItsResumeGetsItsScreenAndDocuments()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        // Set before the wizard creates the relays, so that they are made for a match of 40 shots.
        app.db().execute(QStringLiteral("UPDATE comp_events SET matchType = 'match40'"));
        tarvex::range::contest::CompSetupScreen* first = app.createRelaysInWizard(2);
        QVERIFY(first != nullptr);
        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarToMatch")));
        // The confirmation is optional here: it is answered if it comes up within a second, and
        // otherwise the test goes on.
        if (app.waitForDialog(QStringLiteral("confirmDialog"), 1000)) {
            QVERIFY(app.clickInDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        }
        for (int lane = 1; lane <= 2; ++lane) {
            // Both ends have to be in the match, the target by its own phase and the controller by
            // its lane. A shot sent earlier could reach a controller that does not yet count it
            // for the match.
            QVERIFY(tarvex::test::waitUntil([&] {
                return app.target(lane).compPhase() == QStringLiteral("MATCH")
                    && controller->lanes().getLane(lane)->phase == training::MatchPhase::match;
            }));
            // 39 shots, one short of the match, so that no lane can finish before the break.
            for (int shot = 0; shot < 39; ++shot) {
                // Each shot gets its own rising time: for lane 1 the first lies 1000 ms ahead of
                // the clock and the 39th 1760 ms ahead, while lane 2 begins at 2000 ms.
                const qint64 ts = QDateTime::currentMSecsSinceEpoch() + lane * 1000 + shot * 20;
                app.target(lane).sendShot(0.4 + lane + shot * 0.01, 0.3, Json { { "ts", ts } });
            }
        }
        // Two lanes with 39 shots each make 78. The recorded shots below have to wait for this, or
        // they would not be the 40th and 41st.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("78"); },
            15000));
        // The controller is gone; each target fires its 40th and one more.
        for (int lane = 1; lane <= 2; ++lane) {
            // The first recorded shot completes the lane's 40 and the second goes beyond them.
            // Lane 1 gets them at x -1.7 and 2.1, lane 2 at -2.7 and 3.1, so no two share a
            // position.
            app.target(lane).recordBlackBoxShot(-0.7 - lane, 0.9);
            app.target(lane).recordBlackBoxShot(1.1 + lane, -0.6);
        }
        app.nav()->replace(new RangeUseChooser);
        tarvex::range::contest::CompSetupServices services
            = tarvex::range::contest::CompSetupScreen::registeredServices(
                tarvex::test::registry());
        services.recoveryTiming = scaledRecoveryTiming();
        auto* wizard = new tarvex::range::contest::CompSetupScreen(services, [&app] {
            return tarvex::range::contest::CompetitionUiServices::registered(
                tarvex::test::registry(), &app.desk.competition);
        });
        app.nav()->push(wizard);
        QVERIFY(app.waitForDialog(QStringLiteral("resumeDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("resumeDialog"), QStringLiteral("resumeButton")));

        tarvex::range::contest::RelayResultsScreen* results = nullptr;
        // The dashboard may be on top for a while in between, so the wait looks for the results
        // screen alone. On a timeout the message gives the relay's stored status, which tells
        // whether the relay failed to complete or its screen failed to open.
        QVERIFY2(tarvex::test::waitUntil(
                     [&] {
                         return (results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(
                                     app.nav()->top()))
                             != nullptr;
                     },
                     20000),
            qPrintable(app.sql(QStringLiteral("SELECT status FROM relays"))));
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog"), 15000));
        QCOMPARE(app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTitle")),
            QStringList { QStringLiteral("Relay 1 Complete") });
        QCOMPARE(
            app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteReport")),
            (QStringList { QStringLiteral("Safety Record \u2014 Relay_1_Scoresheets.pdf"),
                QStringLiteral("Relay Summary \u2014 Relay_1_Results.pdf") }));
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays")), QStringLiteral("completed"));
        // The count stays at 40 on both lanes although 41 shots were fired on each.
        QCOMPARE(app.sql(QStringLiteral("SELECT group_concat(shotsFired || ':' || status, ',') FROM (SELECT * FROM "
                                        "player_assignments ORDER BY laneNumber)")),
            QStringLiteral("40:completed,40:completed"));
        // The 41st shot is kept as a voided row, one for each lane. The doubled quote is SQL's way
        // of writing the apostrophe in "match's".
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE isVoided = 1 AND shotNumber = 41 "
                                        "AND voidReason = 'beyond the match''s shots'")),
            QStringLiteral("2"));
        // The signed scoresheets hold each shooter's 40, the shot kept aside left out.
        const QString sheets
            = Paths::documents() + QStringLiteral("/Tarvex Results/Winter_Cup/Relay_1_Scoresheets.pdf");
        // The shooter's detail page is taken as page 2 for lane 1 and page 4 for lane 2. Each
        // listed shot carries a time such as 10:15:30, so counting the times counts the shots; a
        // voided shot in the list would make it 41.
        for (int lane = 1; lane <= 2; ++lane) {
            const QString detail = tarvex::test::pdfToText(sheets, true, 2 * lane, 2 * lane);
            QCOMPARE(detail.count(QRegularExpression(QStringLiteral(R"(\d\d:\d\d:\d\d)"))), 40);
        }
        // Once: the next dashboard of this range does not open it again.
        QCOMPARE(controller->takeUnshownRelayCompletion(), false);
        controller.reset();
    }

    // A 200-character name stays inside its own cell of the final results: the score column stays
    // in the window, and the whole name is in the cell's tooltip.
    void theFinalResultsKeepALongNameInItsCell()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        QString longName;
        // One piece has 30 characters, so the loop stops after seven pieces at 210. The cut to 200
        // then ends inside the last word and not on a space, so trimming the name could not change
        // it.
        while (longName.size() < 200) {
            longName += QStringLiteral("Maximiliana-Konstantinopoulou ");
        }
        longName = longName.left(200);
        app.db().execute(QStringLiteral("UPDATE comp_players SET name = ? WHERE id = ?"),
            { Json(longName), Json(app.players.first().id) });
        const comp::RelayGroup group = app.addGroup();
        comp::Relay only = app.addRelay(group, 1, 2, { 1, 2 }, 0, comp::RelayStatus::completed);
        // Both lanes get the same finished result; the score cells checked below need a value with
        // its full width.
        app.db().execute(QStringLiteral("UPDATE player_assignments SET status = 'completed', totalScore = 618, "
                                        "totalDecimalScore = 618.4, shotsFired = 60"));

        app.nav()->replace(new RangeUseChooser);
        // No wizard runs in this test, so the controller is started by hand and then told which
        // relay has just ended.
        std::shared_ptr<range::ControllerService> controller
            = range::startControllerService(tarvex::test::registry());
        range::CompetitionContext done;
        done.active = true;
        done.competition = app.competition;
        done.event = app.event;
        done.relay = only;
        // The single relay is also the last one, which is why the title reads "Final Results". In
        // the next test, with a second relay waiting, it is "Relay 1 Complete".
        done.relayCount = 1;
        controller->setCompetitionContext(done);
        auto* results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(range::buildRelayResultsScreen(&app.desk.dashboard, app.competition, only));
        QVERIFY(results != nullptr);
        app.nav()->push(results);
        QVERIFY(tarvex::test::waitUntil([&] { return !results->flow().isLoading(); }));
        QCOMPARE(results->titleBar()->title(), QStringLiteral("Final Results"));
        // Lets pending layout and paint work finish, since the checks below measure positions.
        tarvex::test::spinFor(300);
        QWidget* window = results->window();
        // Fixes the frame for the geometry checks. A window that had grown to fit the long name
        // would hold the score column too, and the checks would then prove nothing.
        QCOMPARE(window->size(), QSize(1280, 800));
        const QRect inside = window->rect();
        const QList<QLabel*> scores = results->findChildren<QLabel*>(QStringLiteral("scoreCell"));
        QVERIFY(!scores.isEmpty());
        // Two conditions for each cell: its rectangle lies inside the window, and the visible part
        // is as large as the cell, so no parent such as a scroll area cuts it off. The text width
        // is then compared with the room in the cell, because a label may be fully visible and
        // still cut its text.
        for (QLabel* score : scores) {
            const QRect area(score->mapTo(window, QPoint(0, 0)), score->size());
            QVERIFY2(inside.contains(area) && score->visibleRegion().boundingRect().size() == score->size(),
                qPrintable(QStringLiteral("%1 at %2..%3").arg(score->text()).arg(area.left()).arg(area.right())));
            QVERIFY2(score->fontMetrics().horizontalAdvance(score->text()) <= score->contentsRect().width(),
                qPrintable(score->text()));
        }
        bool found = false;
        // The long name is recognised by its tooltip, as the text in the cell is expected to be
        // shortened. The text has to differ from the tooltip and still show the beginning of the
        // name.
        for (QLabel* name : results->findChildren<QLabel*>(QStringLiteral("nameCell"))) {
            if (name->toolTip().startsWith(longName)) {
                found = true;
                QVERIFY(name->text() != name->toolTip());
                QVERIFY(name->text().startsWith(QStringLiteral("Maximiliana")));
                const QRect area(name->mapTo(window, QPoint(0, 0)), name->size());
                QVERIFY(inside.contains(area));
            }
        }
        // Without this the loop would pass when no cell carried the name at all.
        QVERIFY(found);
        controller.reset();
    }

    // The three rows stand for the ways out of the load button: some lanes confirm, no lane
    // confirms at first, or the wizard takes over without a load.
    void theResultsScreenLoadsTheNextRelay_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("two lanes fail, cancel") << "partial";
        QTest::newRow("no lane confirms, retry") << "retry";
        QTest::newRow("combined group") << "combined";
    }
    void theResultsScreenLoadsTheNextRelay()
    {
        QFETCH(QString, road);
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(6);
        const comp::RelayGroup group = app.addGroup(road == QStringLiteral("combined"));
        comp::Relay first = app.addRelay(group, 1, 3, { 1, 2 }, 0, comp::RelayStatus::completed);
        // Lane 5 has no target in an application built for two. In this row lane 1 accepts, lane 2
        // refuses and lane 5 cannot answer, which gives the "2, 5" in the question below.
        const QList<int> nextLanes
            = road == QStringLiteral("partial") ? QList<int> { 1, 2, 5 } : QList<int> { 1, 2 };
        const comp::Relay next = app.addRelay(group, 2, 3, nextLanes, 2);
        if (road == QStringLiteral("partial")) {
            app.target(2).setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::refuse);
        } else if (road == QStringLiteral("retry")) {
            app.target(1).setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::refuse);
            app.target(2).setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::refuse);
        }

        // The relay just shot, as the dashboard hands it over.
        app.nav()->replace(new RangeUseChooser);
        std::shared_ptr<range::ControllerService> controller
            = range::startControllerService(tarvex::test::registry());
        // Both targets are connected before the results screen opens, so a lane that does not
        // confirm is due to the answer set above and not to a missing connection.
        QVERIFY(connectLane(app, 1));
        QVERIFY(connectLane(app, 2));
        range::CompetitionContext done;
        done.active = true;
        done.competition = app.competition;
        done.event = app.event;
        first.status = comp::RelayStatus::completed;
        done.relay = first;
        // Two relays in the group, the source of "Relay 1 of 2" on the screen.
        done.relayCount = 2;
        controller->setCompetitionContext(done);
        QWidget* page = range::buildRelayResultsScreen(&app.desk.dashboard, app.competition, first);
        // The builder hands back a plain QWidget; the cast both checks its type and gives access
        // to the flow and title bar.
        auto* results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(page);
        QVERIFY(results != nullptr);
        app.nav()->push(results);
        QVERIFY(tarvex::test::waitUntil([&] { return !results->flow().isLoading(); }));
        QCOMPARE(results->titleBar()->title(), QStringLiteral("Relay 1 Complete"));
        QCOMPARE(app.textOf(QStringLiteral("relayOfTotal")), QStringLiteral("Relay 1 of 2"));
        QVERIFY(app.textOf(QStringLiteral("nextRelayLine")).startsWith(QStringLiteral("NEXT: Relay 2 — ")));
        // LOAD RELAY leads with the kit's skip sign and the strip of relays holds no picture character:
        // the range machine's fonts drew the skip and large circle characters in colour or as boxes.
        auto* load = app.find<QPushButton>(QStringLiteral("loadRelayButton"));
        QVERIFY(load != nullptr);
        QCOMPARE(load->text(), QStringLiteral("LOAD RELAY 2"));
        QCOMPARE(load->property("sign").toInt(), int(tarvex::shell::KitIcon::skipNext));
        QVERIFY(!load->icon().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(*results).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*results).join(QLatin1Char('|'))));
        QVERIFY(app.click(QStringLiteral("loadRelayButton")));

        if (road == QStringLiteral("combined")) {
            tarvex::range::contest::CompSetupScreen* wizard = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                return (wizard = qobject_cast<tarvex::range::contest::CompSetupScreen*>(app.nav()->top())) != nullptr;
            }));
            // A combined group is not loaded from here. The wizard opens on step 2 with the next
            // relay chosen, and target 1 has received no SET_COMP.
            QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; }));
            QCOMPARE(wizard->flow().state().selectedRelay->id, next.id);
            QCOMPARE(app.received(1, QStringLiteral("SET_COMP")), 0);
            controller.reset();
            return;
        }
        if (road == QStringLiteral("partial")) {
            QVERIFY(app.waitForDialog(QStringLiteral("questionDialog"), 20000));
            QCOMPARE(app.dialogTexts(QStringLiteral("questionDialog"), QStringLiteral("questionText")),
                QStringList { QStringLiteral("Lane(s) 2, 5 did not confirm the relay load.\n\nProceed to the "
                                             "dashboard anyway, or cancel and retry?") });
            QVERIFY(app.clickInDialog(QStringLiteral("questionDialog"), QStringLiteral("confirmNo")));
            // Time for a wrong move to the dashboard to show before the test checks that the
            // results are still on top.
            tarvex::test::spinFor(200);
            QCOMPARE(app.nav()->top(), static_cast<QWidget*>(results));
            QVERIFY(controller->competitionContext().active);
            // Cancelling does not undo a partial load: lane 1 holds the competition, the context
            // names the next relay and its row is active. This differs from the row where no lane
            // confirmed and the context was rolled back.
            QCOMPARE(controller->competitionContext().relay->id, next.id);
            QVERIFY(app.target(1).heldCompetition().has_value());
            QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays WHERE relayNumber = 2")),
                QStringLiteral("active"));
            controller.reset();
            return;
        }
        QVERIFY(app.waitForDialog(QStringLiteral("questionDialog"), 20000));
        QCOMPARE(app.dialogTexts(QStringLiteral("questionDialog"), QStringLiteral("questionTitle")),
            QStringList { QStringLiteral("Relay 2 did not start") });
        QVERIFY(app.dialogTexts(QStringLiteral("questionDialog"), QStringLiteral("questionText"))
                    .first()
                    .startsWith(QStringLiteral(
                        "None of the 2 targets confirmed the relay load. Nothing was started.")));
        // The load rolled the controller's context back; the targets answer now.
        QVERIFY(!controller->competitionContext().active);
        // Both answers are changed before the click, because confirming sends the load again at
        // once.
        app.target(1).setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::accept);
        app.target(2).setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::accept);
        QVERIFY(app.clickInDialog(QStringLiteral("questionDialog"), QStringLiteral("confirmYes")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<range::RangeDashboardScreen*>(app.nav()->top()) != nullptr; }, 20000));
        QCOMPARE(controller->competitionContext().relay->id, next.id);
        // The count has to be right again after the retry, although the context was inactive in
        // between.
        QCOMPARE(controller->competitionContext().relayCount, 2);
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays WHERE relayNumber = 2")),
            QStringLiteral("active"));
        controller.reset();
    }

    // However the machine was used before the kill, the start offers the relay it left running; a
    // stored controller set-up is not asked again behind it.
    void everyRoadOffersTheInterruptedRelayAtStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("drive");
        QTest::addColumn<QString>("under");
        QTest::newRow("organiser, nothing stored") << "none" << false << "ModeSelectionScreen";
        QTest::newRow("organiser, athlete role") << "training" << false << "ModeSelectionScreen";
        QTest::newRow("controller role without a PIN") << "controller" << false << "ModeSelectionScreen";
        QTest::newRow("set-up controller") << "pin" << false << "RangeUseChooser";
        QTest::newRow("set-up controller with a drive") << "pin" << true << "UsbResumeScreen";
    }
    void everyRoadOffersTheInterruptedRelayAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(bool, drive);
        QFETCH(QString, under);
        QString relayId;
        {
            // The first run lives in its own block, so it is ended and destroyed before the second
            // is built. The id is kept outside the block, as the second run checks the same relay.
            RelayRunApp first(4);
            QVERIFY(first.started());
            first.seedCompetition(4);
            const comp::RelayGroup group = first.addGroup();
            relayId = first.addRelay(group, 1, 4, { 1, 2, 3, 4 }, 0, comp::RelayStatus::active).id;
            first.db().execute(QStringLiteral("UPDATE relays SET startedAt = ?"),
                { Json(QDateTime::currentDateTime().addSecs(-300).toString(Qt::ISODate)) });
            // Removes whatever settings the first run stored, so the row alone decides them; for
            // "none" the table stays empty.
            first.db().execute(QStringLiteral("DELETE FROM app_settings"));
            if (stored != QStringLiteral("none")) {
                AppSettings settings;
                // "training" gives the training mode, while "controller" and "pin" both give the
                // controller mode and differ in the PIN alone, which is stored in salted form.
                settings.appMode
                    = stored == QStringLiteral("training") ? AppMode::training : AppMode::controller;
                settings.rangeType = RangeType::range10m;
                if (stored == QStringLiteral("pin")) {
                    settings.controllerPin = saltControllerPin(QStringLiteral("5093"));
                }
                settings.lastUpdated = QDateTime::currentDateTime();
                QVERIFY(QCoro::waitFor(
                    tarvex::test::registry().lookup<AppSettingsRepository>()->saveAppSettings(settings)));
            }
            PreferenceStore preferences;
            // Written in each row, so that a lock left in the shared home by an earlier row cannot
            // change the start.
            setControllerLocked(preferences, false);
            if (drive) {
                // Another competition's backup on the drive, which this machine does not hold.
                const QString folder = m_home->volumesPath() + QStringLiteral("/PEN/Tarvex/other-cup");
                QVERIFY(QDir().mkpath(folder));
                QFile meta(folder + QStringLiteral("/sync_meta.json"));
                // The file is closed, and its content written out, when the block ends and the
                // QFile is destroyed, well before the second start looks at the drive.
                QVERIFY(meta.open(QIODevice::WriteOnly));
                meta.write(R"({"competitionId":"other-cup","competitionName":"Spring Open","laneCount":8})");
            }
            tarvex::relayrun::endRelayRunApp();
        }

        // A restart without any seeding: the relay offered below can come from nothing but the
        // data the first run left in the home.
        RelayRunApp again(4, RelayRunApp::Start::restart,
            [](RoleScreens& roles) { range::registerRangeLaneScreens(roles, tarvex::test::registry()); });
        QVERIFY(again.root != nullptr);
        QVERIFY(again.waitForDialog(QStringLiteral("resumeDialog"), 15000));
        auto* wizard = qobject_cast<tarvex::range::contest::CompSetupScreen*>(again.nav()->top());
        QVERIFY(wizard != nullptr);
        QCOMPARE(again.dialogTexts(QStringLiteral("resumeDialog"), QStringLiteral("resumeRelay")),
            QStringList { QStringLiteral("Relay: #1") });
        // Two screens deep: the start's own first screen at the bottom and the wizard with its
        // question above it.
        QCOMPARE(again.nav()->depth(), 2);
        QWidget* below = again.nav()->widget(0);
        // The class name includes its namespace, so only its end is compared. The leading "::"
        // keeps a longer class name with the same ending from matching.
        QVERIFY2(QString::fromLatin1(below->metaObject()->className()).endsWith(QStringLiteral("::") + under),
            below->metaObject()->className());

        // Started fresh and left, the start's own first screen is back; leaving the drive's offer opens
        // the controller on its stored range type, not the range type question.
        QVERIFY(again.clickInDialog(QStringLiteral("resumeDialog"), QStringLiteral("startFreshButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return again.find(QStringLiteral("competitionCard")) != nullptr; }));
        // Looked up by the id from the first run, which proves that the answer ended that relay
        // and not another.
        QCOMPARE(again.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(relayId)),
            QStringLiteral("completed"));
        QTest::mouseClick(wizard->titleBar()->backButton(), Qt::LeftButton);
        // The same widget has to return, not a new one of its class, so "below" can be used for
        // the drive's offer.
        QVERIFY(tarvex::test::waitUntil([&] { return again.nav()->top() == below; }));
        if (drive) {
            QPushButton* leave = below->findChild<QPushButton*>(QStringLiteral("cancelButton"));
            QVERIFY(leave != nullptr);
            QTest::mouseClick(leave, Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil(
                [&] { return qobject_cast<RangeUseChooser*>(again.nav()->top()) != nullptr; }));
            // The home is shared by the rows and tests, so the drive has to go or a later start
            // would find its backup. The settings are deleted below for the same reason.
            QDir(m_home->volumesPath() + QStringLiteral("/PEN")).removeRecursively();
        }
        again.db().execute(QStringLiteral("DELETE FROM app_settings"));
    }

private:
    // A pointer, so that the home exists just from initTestCase to cleanupTestCase. It is released
    // after the last cleanup has ended the application that used it.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_MAIN(TstRelayResumeFromStart)
} // namespace tst_relay_resume_from_start
#include "tst_relay_resume_from_start.moc"
