/*
 * Runs a real controller application against fake targets and a fake live database, and compares
 * what the operator sees with what the database, the PDFs and the targets hold. Each test builds
 * its own RelayRunApp and takes the setup wizard as far as it needs; the longer ones go on over
 * the range dashboard to the results screen. Screens, scans, lane phases and stored shots change
 * in the event loop, so an action is followed by a bounded wait before the next check relies on
 * it. The tests share one home folder, made before the first test and released after the last, and
 * the running application is ended after each one.
 */
#include "relay_run_app.h"

#include "range/competition_ui/event_registrations_screen.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/ws_server.h"
#include "range/ops/ops_log.h"
#include "range/relay_run/ui/comp_setup_look.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <algorithm>

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include "tests/support/drawn_contrast.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "tests/support/tv_test_client.h"

namespace tst_relay_run_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
namespace comp = tarvex::competition;

using tarvex::relayrun::RelayRunApp;

// Where the user sees the bar's own action: the widget at the middle of the bar, as the window
// hands a press there. Null when something else (a notice) lies over it.
QWidget* relayRunBarAtItsMiddle(QPushButton* bar)
{
    // The point is mapped to the window because childAt takes coordinates of the widget it is
    // called on. A child of the button counts as the button, hence the ancestor test. Where no
    // child lies at the point, hit is null and so is the result.
    QWidget* window = bar->window();
    QWidget* hit = window->childAt(bar->mapTo(window, bar->rect().center()));
    return hit == bar || bar->isAncestorOf(hit) ? hit : nullptr;
}

// The notice shown in the window and the bar share no pixel.
bool relayRunNoticeClearOf(QPushButton* bar)
{
    // Both rectangles are expressed in window coordinates, as positions relative to different
    // parents cannot be compared.
    SnackBarMessenger* notice = SnackBarMessenger::of(bar);
    QWidget* window = bar->window();
    const QRect noticeRect(notice->mapTo(window, QPoint(0, 0)), notice->size());
    const QRect barRect(bar->mapTo(window, QPoint(0, 0)), bar->size());
    // A notice that is not showing gives false too, so waiting on this function also waits for the
    // notice. Edges may touch: a notice over rows 700 to 739 does not intersect a bar that begins
    // at row 740.
    return notice->isShowing() && !noticeRect.intersects(barRect);
}

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, and the helpers further down stand outside the slots
// section so that they are not run as tests.
class TstRelayRunFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs once, ahead of the first test, so the home folder exists before a
    // RelayRunApp is built.
    void initTestCase() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanupTestCase() { m_home.reset(); }

    // Qt Test calls cleanup after each test and each data row, also when a failed check has
    // returned early, which is why the run is ended here and not in the test bodies. The test's
    // local RelayRunApp is already destroyed by then.
    void cleanup() { tarvex::relayrun::endRelayRunApp(); }

    // One long scenario for four lanes, from the competition card to the role chooser. The order
    // is fixed: the PDF, CSV and live database checks read the shots fired earlier, and the stored
    // figures serve as the reference for the printed and published ones.
    void aRelayRunsFromTheWizardToItsResults()
    {
        // The argument is the number of fake targets, addressed as app.target(1) to app.target(4).
        RelayRunApp app(4);
        QVERIFY(app.started());
        app.seedCompetition(4);
        // The live results go to a Realtime Database on loopback.
        tarvex::test::FakeRealtimeDatabase live;
        // The fake database listens before its address is handed to the push service, and both
        // happen before the wizard opens, so the writes made from the relay's start onwards can be
        // checked at the end.
        QVERIFY(live.listen());
        tarvex::test::registry().lookup<comp::FirebasePushService>()->configure(live.baseUrl());
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        // The competition list is filled after the wizard opens, so the card is awaited before it
        // is chosen.
        QVERIFY(
            tarvex::test::waitUntil([&] { return app.find(QStringLiteral("competitionCard")) != nullptr; }));
        QCOMPARE(wizard->stepLabelText(), QStringLiteral("Step 1 of 4"));
        QVERIFY(app.chooseCompetitionAndGroup());
        // The flow counts its steps from 0 while the label counts from 1: the competition list is
        // step 0 and reads "Step 1 of 4", the relay choice is 1, the targets are 2 and the review
        // is 3.
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; }));
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Scan & Connect Targets"));
        QVERIFY(app.connectAllAndContinue(wizard, 4));

        // The group has no relays: one is made for the four players over the four lanes.
        QVERIFY(app.waitForDialog(QStringLiteral("noRelaysDialog")));
        // first() needs a list with at least one text, so the dialog is awaited above. Four
        // players over four lanes fill exactly one relay.
        QVERIFY(
            app.dialogTexts(QStringLiteral("noRelaysDialog"), QStringLiteral("choiceText"))
                .first()
                .contains(QStringLiteral("Auto-create 1 relays for 4 players across 4 connected targets?")));
        QVERIFY(app.clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create")));
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 3; }));
        // On failure the message gives the number of relays in the flow's state, which separates a
        // relay that was not made from a page that was not drawn.
        QVERIFY2(tarvex::test::waitUntil([&] { return app.find(QStringLiteral("startButton")) != nullptr; }),
            qPrintable(QString::number(wizard->flow().state().relays.size())));
        // A competition with a single relay is started as a whole; with several relays the same
        // button names the relay, as in "START RELAY 1 OF 4".
        QCOMPARE(app.textOf(QStringLiteral("startButton")), QStringLiteral("\u25B6 START COMPETITION"));
        // group_concat joins rows in the order it receives them, so the inner query sorts by lane
        // first. An entry such as "3:3" reads lane 3, bib 3.
        QCOMPARE(
            app.sql(QStringLiteral("SELECT group_concat(laneNumber || ':' || bibNumber, ',') FROM (SELECT * "
                                   "FROM player_assignments ORDER BY laneNumber)")),
            QStringLiteral("1:1,2:2,3:3,4:4"));

        // No lane display is connected: the operator loads anyway.
        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        // This shared pointer keeps the service object reachable for the checks after the
        // dashboard has been replaced by the results.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QCOMPARE(controller->competitionContext().relayCount, 1);
        // Status and target count are read as one string, which works because the table holds just
        // this one relay.
        QCOMPARE(app.sql(QStringLiteral("SELECT status || ' ' || targetCount FROM relays")),
            QStringLiteral("active 4"));
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM comp_events")), QStringLiteral("active"));
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM competitions")), QStringLiteral("active"));

        // Sighting, then the match: ten shots a lane, nearer the centre the lower the lane.
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        // Pressing the bar only asks for the start; the lanes become active one by one as their
        // sessions begin, so up to ten seconds are allowed.
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 4; }, 10000));
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarToMatch")));
        // Sighting time is left: the officer is asked, and told that the lanes wait for the answer.
        QVERIFY(app.waitForDialog(QStringLiteral("confirmDialog")));
        QCOMPARE(app.dialogTexts(QStringLiteral("confirmDialog"), QStringLiteral("dialogNote")),
            QStringList { QStringLiteral(
                "Until you switch, the lanes stay in sighting: shots fired meanwhile count as sighters.") });
        QVERIFY(app.clickInDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        // The controller's own view of the four lanes has to reach the match phase first. A shot
        // taken while a lane is still in sighting would count as a sighter, and the match totals
        // further down would come out short.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (int lane = 1; lane <= 4; ++lane) {
                if (controller->lanes().getLane(lane)->phase != training::MatchPhase::match) {
                    return false;
                }
            }
            return true;
        }));
        for (int lane = 1; lane <= 4; ++lane) {
            // The target's side of the switch is awaited as well, so that controller and target
            // agree on the phase before the lane's first shot.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return app.target(lane).compPhase() == QStringLiteral("MATCH"); }));
            for (int shot = 0; shot < 10; ++shot) {
                // Each shot gets its own time in milliseconds: lane 2's fourth shot is stamped
                // 2000 + 60 ms after the current time. Within a lane the times rise, so firing
                // order and time order agree.
                const qint64 ts = QDateTime::currentMSecsSinceEpoch() + lane * 1000 + shot * 20;
                // The first coordinate grows with the lane: lane 1 fires from 2.9 to 2.99 and lane
                // 4 from 10.4 to 10.49. Lower lanes therefore score higher, and the ranking
                // expected later is lane order.
                app.target(lane).sendShot(0.4 + lane * 2.5 + shot * 0.01, 0.3, Json { { "ts", ts } });
            }
        }
        // Four lanes with ten shots each make 40 rows. The failure message puts the stored count
        // beside the match shots lane 1 holds in memory, which shows whether shots were missing
        // before or after they reached the lane.
        QVERIFY2(tarvex::test::waitUntil(
                     [&] {
                         return app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots"))
                             == QStringLiteral("40");
                     },
                     15000),
            qPrintable(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) + QStringLiteral(" ")
                + QString::number(controller->lanes().getLane(1)->matchShots.size())));

        // The officer ends the relay; the results screen takes over the dashboard.
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        tarvex::range::contest::RelayResultsScreen* results = nullptr;
        // The cast gives null as long as another screen is on top, so the loop ends only when the
        // results screen is there, and leaves its pointer in results.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(app.nav()->top()))
                    != nullptr;
            },
            15000));
        // The screen appears before its data is read, so the loading flag is awaited before its
        // contents are checked.
        QVERIFY(tarvex::test::waitUntil([&] { return !results->flow().isLoading(); }));
        // The relay's records: its signed scoresheets and its summary, both in the competition's one folder.
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog")));
        QCOMPARE(
            app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteHeading")),
            QStringList { QStringLiteral("PDFs saved to Tarvex Results:") });
        QCOMPARE(
            app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteReport")),
            (QStringList { QStringLiteral("Safety Record \u2014 Relay_1_Scoresheets.pdf"),
                QStringLiteral("Relay Summary \u2014 Relay_1_Results.pdf") }));
        // The competition's name with its blank turned into an underscore is the folder's name:
        // "Winter Cup" becomes Winter_Cup.
        const QString folder = Paths::documents() + QStringLiteral("/Tarvex Results/Winter_Cup/");
        const QString sheets = folder + QStringLiteral("Relay_1_Scoresheets.pdf");
        // Two pages for each of the four lanes: a summary page followed by a page with the shots.
        QCOMPARE(tarvex::test::pdfPageCountOf(sheets), 8);
        QVERIFY(tarvex::test::pdfInfo(sheets).contains(QStringLiteral("595.28 x 841.89 pts (A4)")));
        for (int lane = 1; lane <= 4; ++lane) {
            // Pages count from 1, so the lane's summary is page 2 * lane - 1 and its detail page 2
            // * lane. Lane 3 has pages 5 and 6.
            const QString summary = tarvex::test::pdfToText(sheets, true, 2 * lane - 1, 2 * lane - 1);
            QVERIFY2(summary.contains(QStringLiteral("Shooter 0%1").arg(lane)), qPrintable(summary));
            QVERIFY(summary.contains(QStringLiteral("Lane: %1").arg(lane)));
            const QString detail = tarvex::test::pdfToText(sheets, true, 2 * lane, 2 * lane);
            QVERIFY(detail.contains(QStringLiteral("MATCH SHOTS")));
            // Each of the ten match shots is printed with its time of day. The count is exact, so
            // a further time in this form on the detail page would fail it.
            QCOMPARE(detail.count(QRegularExpression(QStringLiteral(R"(\d\d:\d\d:\d\d)"))), 10);
        }
        // The flag starts as true, so the check after the loop also proves that the call has set
        // it.
        bool embedded = true;
        for (const QString& font : tarvex::test::pdfFontNames(sheets, &embedded)) {
            // Helvetica and Symbol belong to the standard PDF fonts that a viewer provides itself,
            // which is why the file can do without embedded fonts.
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")) || font == QStringLiteral("Symbol"),
                qPrintable(font));
        }
        QVERIFY(!embedded);
        const QString ranking = tarvex::test::pdfToText(folder + QStringLiteral("Relay_1_Results.pdf"));
        QVERIFY2(ranking.contains(QStringLiteral("Relay 1 Results")), qPrintable(ranking));
        for (int lane = 1; lane <= 4; ++lane) {
            QVERIFY(ranking.contains(QStringLiteral("Shooter 0%1").arg(lane)));
        }
        // Each lane's one series and its total stand whole in their cells, "90 (97.9)" on one line.
        QFile summaryFile(folder + QStringLiteral("Relay_1_Results.pdf"));
        QVERIFY(summaryFile.open(QIODevice::ReadOnly));
        // The probe returns the first page's texts as separate entries. A figure broken over two
        // lines would come back in pieces and not match as a whole.
        const QStringList summaryTexts = tarvex::test::PdfProbe::read(summaryFile.readAll()).texts(0);
        for (int lane = 1; lane <= 4; ++lane) {
            // The expected cell is built from the stored row: the integer score, then the decimal
            // score with one place in brackets.
            const QString figure = app.sql(QStringLiteral("SELECT CAST(totalScore AS INTEGER) || ' (' || "
                                                          "printf('%.1f', totalDecimalScore) || ')' FROM "
                                                          "player_assignments WHERE laneNumber = %1")
                                               .arg(lane));
            // Ten shots make one series, so the series cell and the total cell read the same and
            // the figure must occur exactly twice.
            QVERIFY2(summaryTexts.count(figure) == 2,
                qPrintable(figure + QStringLiteral(" | ") + summaryTexts.join(QLatin1Char('|'))));
        }
        QVERIFY(
            app.clickInDialog(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        QCOMPARE(results->titleBar()->title(), QStringLiteral("Final Results"));
        QStringList ranked;
        // Only the first two words of the cell are kept, such as "Shooter 01", so anything printed
        // after the name does not disturb the comparison. The list follows the order in which the
        // rows' labels were created.
        for (QLabel* name : results->findChildren<QLabel*>(QStringLiteral("nameCell"))) {
            ranked.append(name->text().section(QLatin1Char(' '), 0, 1));
        }
        QCOMPARE(ranked,
            (QStringList { QStringLiteral("Shooter 01"), QStringLiteral("Shooter 02"),
                QStringLiteral("Shooter 03"), QStringLiteral("Shooter 04") }));
        // Each lane ended short of its shots: its row says so on a red chip of its own.
        QStringList chips;
        for (QLabel* chip : results->findChildren<QLabel*>(QStringLiteral("statusChip"))) {
            chips.append(chip->text());
        }
        // The whole list is compared, so a missing chip, a fifth one or another status fails
        // alike. Ten of sixty shots were fired on each lane.
        QCOMPARE(chips, QStringList(4, QStringLiteral("DNF")));
        QCOMPARE(app.textOf(QStringLiteral("relayOfTotal")), QStringLiteral("Relay 1 of 1"));
        // The last relay's results end in FINISH EVENT behind the kit's check, under the kit's trophy:
        // the range machine's fonts drew the check and cup characters in colour or as empty boxes.
        auto* finish = app.find<QPushButton>(QStringLiteral("finishEventButton"));
        QVERIFY(finish != nullptr);
        QCOMPARE(finish->text(), QStringLiteral("FINISH EVENT"));
        // The button carries the number of its kit icon in the property "sign", so the right
        // drawing can be checked without comparing pixels.
        QCOMPARE(finish->property("sign").toInt(), int(KitIcon::check));
        QVERIFY(!finish->icon().isNull());
        QCOMPARE(results->findChild<QLabel*>(QStringLiteral("resultsHeaderSign"))->property("sign").toInt(),
            int(KitIcon::trophy));
        // If a picture character is on show, the message lists those found, separated by bars.
        QVERIFY2(tarvex::test::shownPictureCharacters(*results).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*results).join(QLatin1Char('|'))));

        // Its two bar actions are signs, in the bar's ink, named by their tooltips.
        for (const char* name : { "printScoresheetsButton", "exportCsvButton" }) {
            auto* action = results->titleBar()->findChild<QToolButton*>(QLatin1String(name));
            QVERIFY2(action->text().isEmpty() && !action->icon().isNull(), name);
            QWidget* window = action->window();
            // The picture is cut out of the window and not taken from the button alone, so it
            // includes the bar's colour behind the sign, against which the contrast is measured.
            const QImage drawn
                = window->grab(QRect(action->mapTo(window, QPoint(0, 0)), action->size())).toImage();
            QVERIFY2(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 3.0, name);
        }
        // The results screen prints the same scoresheets again and hands them to the share sheet.
        QTest::mouseClick(
            results->titleBar()->findChild<QToolButton*>(QStringLiteral("printScoresheetsButton")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !app.actions->shared.isEmpty(); }));
        // takeFirst also empties the list again, which the next wait for a shared file depends on:
        // with this entry still in it that wait would end at once. The path is the same as before,
        // so the second print replaces the first file.
        QCOMPARE(app.actions->shared.takeFirst(), sheets);
        QCOMPARE(
            app.actions->sharedSubjects.takeFirst(), QStringLiteral("Winter Cup \u2014 Relay 1 Scoresheets"));
        // Still eight pages: printing again wrote the document anew and did not add to it.
        QCOMPARE(tarvex::test::pdfPageCountOf(sheets), 8);

        // The relay's CSV: a byte-order mark and the four shooters, read as CSV.
        QTest::mouseClick(
            results->titleBar()->findChild<QToolButton*>(QStringLiteral("exportCsvButton")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !app.actions->shared.isEmpty(); }));
        const QString csvPath = app.actions->shared.first();
        // The path is left in the list here, so the counting of shared files further down starts
        // from a length that already includes the CSV.
        QVERIFY2(csvPath.contains(QStringLiteral("Relay1")), qPrintable(csvPath));
        QProcess python;
        // Python's csv module acts as a reader independent of the application. It looks at the raw
        // bytes for the byte-order mark, then reads with utf-8-sig, which removes the mark before
        // parsing, and counts the rows with "Shooter" in some cell. "True 4" means the mark is
        // there and four rows match.
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import csv,sys\n"
                               "raw=open(sys.argv[1],'rb').read()\n"
                               "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig')))\n"
                               "names=[r for r in rows if any('Shooter' in c for c in r)]\n"
                               "print(raw.startswith(b'\\xef\\xbb\\xbf'), len(names))"),
                csvPath });
        // This is also false when the process could not be started, so the test needs python3 on
        // the search path.
        QVERIFY(python.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("True 4"));

        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays")), QStringLiteral("completed"));
        // The stored shots are counted again, since ending the relay, printing and exporting must
        // neither add nor remove a row.
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")), QStringLiteral("40"));
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM player_assignments WHERE shotsFired = 10")),
            QStringLiteral("4"));

        // The live database: the configuration, the relay's start and finish and each lane's node.
        const QString node = QStringLiteral("/competitions/") + app.competition.id;
        const QString relayId = app.sql(QStringLiteral("SELECT id FROM relays"));
        // The publisher writes in the background and may still be at work after the results are on
        // screen, so the final status is awaited. The message shows the first 3000 characters of
        // the tree and the number of requests received.
        QVERIFY2(tarvex::test::waitUntil([&] {
            return live.valueAt(node + QStringLiteral("/relays/") + relayId)["status"] == Json("completed");
        }),
            (live.tree().dump().substr(0, 3000) + " " + std::to_string(live.requests().size())).c_str());
        QVERIFY(!live.valueAt(node + QStringLiteral("/config")).is_null());
        // By now "completed" has replaced the earlier status in the tree, so the start can only be
        // seen in the recorded writes. The bodies written to the relay's node are searched for one
        // with the status "active"; bodies that are not objects are passed over.
        bool relayStarted = false;
        for (const Json& body : live.putsTo(node + QStringLiteral("/relays/") + relayId)) {
            relayStarted
                = relayStarted || (body.is_object() && body.value("status", Json()) == Json("active"));
        }
        QVERIFY(relayStarted);
        // The finished relay's results are the stored ones: each shooter's totals as their
        // assignment row and their match shots hold them.
        const Json published
            = live.valueAt(node + QStringLiteral("/relays/") + relayId + QStringLiteral("/results"));
        // The results are keyed by player id, one entry for each of the four shooters.
        QVERIFY2(published.is_object() && published.size() == 4, published.dump().c_str());
        for (int lane = 1; lane <= 4; ++lane) {
            // Lanes count from 1 and the player list from 0, so lane 1 belongs to the player at
            // index 0.
            const QString shooter = app.players.at(lane - 1).id;
            const Json& row = published.value(shooter.toStdString(), Json());
            QVERIFY2(row.is_object(), published.dump().c_str());
            const QString assignment = app.sql(
                QStringLiteral("SELECT id FROM player_assignments WHERE playerId = '%1'").arg(shooter));
            // The common tail of the queries below; its leading blank lets it follow a SELECT list
            // directly. Sighters and voided shots are left out, and a row whose isVoided is NULL
            // counts as not voided.
            const QString match = QStringLiteral(" FROM comp_shots WHERE assignmentId = %1 AND isSighter = 0 "
                                                 "AND (isVoided IS NULL OR isVoided = 0)")
                                      .arg(assignment);
            QCOMPARE(
                row["shotsFired"].get<int>(), app.sql(QStringLiteral("SELECT COUNT(*)") + match).toInt());
            QCOMPARE(row["shotsFired"].get<int>(), 10);
            // The published integer total is held against a fresh sum over the match shots, not
            // against another total kept by the application.
            QCOMPARE(row["totalScoreInt"].get<int>(),
                app.sql(QStringLiteral("SELECT CAST(SUM(score) AS INTEGER)") + match).toInt());
            // Without this the comparison above could pass with nothing scored: SUM over no rows
            // is NULL, which reads as 0 and would equal a published 0.
            QVERIFY(row["totalScoreInt"].get<int>() > 0);
            // Decimal totals are compared as text with one place, because sums of tenths in
            // floating point can differ in their last digits although both mean the same score.
            QCOMPARE(QString::number(row["totalScore"].get<double>(), 'f', 1),
                QString::number(
                    app.sql(QStringLiteral("SELECT SUM(decimalScore)") + match).toDouble(), 'f', 1));
            // The stored shots with a decimal score of 10.2 or more have to be as many as the
            // published inner tens.
            QCOMPARE(row["innerTens"].get<int>(),
                app.sql(QStringLiteral("SELECT COUNT(*)") + match
                       + QStringLiteral(" AND decimalScore >= 10.2"))
                    .toInt());
            // The same total is compared with the assignment row, so three sources have to agree:
            // the shots, the stored total and the published one.
            QCOMPARE(QString::number(row["totalScore"].get<double>(), 'f', 1),
                QString::number(
                    app.sql(QStringLiteral("SELECT totalDecimalScore FROM player_assignments WHERE id = ")
                           + assignment)
                        .toDouble(),
                    'f', 1));
            QCOMPARE(row["lane"].get<int>(), lane);
            // Shot for shot: the shots node holds every stored match shot once, in its order.
            const QStringList decimals
                = app.sql(
                         QStringLiteral("SELECT group_concat(printf('%.1f', decimalScore), ' ') FROM (SELECT "
                                        "decimalScore")
                         + match + QStringLiteral(" ORDER BY shotNumber)"))
                      .split(QLatin1Char(' '));
            // The publisher writes each shot's paths one after another, each awaiting its answer: a
            // slow (sanitized) build takes seconds for the ten.
            QVERIFY2(tarvex::test::waitUntil(
                         [&] {
                             // The shots node is read afresh on each try, since it grows while the
                             // publisher is still writing.
                             const Json shots
                                 = live.valueAt(node + QStringLiteral("/shots/%1/r1").arg(shooter));
                             QStringList seen;
                             // Shots are keyed by their number from 1. One that has not arrived
                             // adds an empty string, so the list keeps its length and differs from
                             // the stored one at just that place.
                             for (int shot = 1; shot <= decimals.size(); ++shot) {
                                 const Json one
                                     = shots.is_object() ? shots.value(std::to_string(shot), Json()) : Json();
                                 seen.append(one.is_object()
                                         ? QString::number(one["decimal"].get<double>(), 'f', 1)
                                         : QString());
                             }
                             // The lists prove that each expected shot is there with its value;
                             // the size proves that the node holds no further entries.
                             return seen == decimals && shots.size() == static_cast<size_t>(decimals.size());
                         },
                         20000),
                qPrintable(decimals.join(u',') + QStringLiteral(" | ")
                    + QString::fromStdString(
                        live.valueAt(node + QStringLiteral("/shots/%1/r1").arg(shooter)).dump())));
        }
        for (int lane = 1; lane <= 4; ++lane) {
            QVERIFY(!live.valueAt(node + QStringLiteral("/lanes/%1").arg(lane)).is_null());
            // Every match shot has its own nodes, also when the shots of a lane were committed together.
            const QString shooter = app.players.at(lane - 1).id;
            // A match shot is published in two places, under its lane and under its shooter. Both
            // are awaited for the numbers 1 to 10, and the first gap sends the wait into another
            // round.
            QVERIFY(tarvex::test::waitUntil([&] {
                for (int shot = 1; shot <= 10; ++shot) {
                    if (live.valueAt(node + QStringLiteral("/lanes/%1/shots/%2").arg(lane).arg(shot))
                            .is_null()
                        || live.valueAt(node + QStringLiteral("/shots/%1/r1/%2").arg(shooter).arg(shot))
                               .is_null()) {
                        return false;
                    }
                }
                return true;
            }));
            // The node's key and the number inside the node have to agree, tried on the third
            // shot.
            QVERIFY(live.valueAt(node + QStringLiteral("/shots/%1/r1/3").arg(shooter))["shotNum"] == Json(3));
            // The recorded requests are counted, not the tree, because a value written ten times
            // looks the same in the tree as one written once.
            QVERIFY(tarvex::test::waitUntil([&] {
                // The map is rebuilt on each try, so a request seen in an earlier round is not
                // counted twice.
                QMap<QString, int> writes;
                for (const tarvex::test::FakeHttpRequest& request : live.requests()) {
                    // Cutting off the competition's root leaves paths such as "/lanes/2/status",
                    // which can be compared directly.
                    const QString path
                        = tarvex::test::FakeRealtimeDatabase::nodePath(request).mid(node.size());
                    const QString lanePrefix = QStringLiteral("/lanes/%1/").arg(lane);
                    if (path == lanePrefix + QStringLiteral("lastShot")) {
                        writes[QStringLiteral("last shot")] += 1;
                    } else if (path.startsWith(QStringLiteral("/leaderboard/"))
                        && path.endsWith(QLatin1Char('/') + shooter)) {
                        writes[QStringLiteral("leaderboard")] += 1;
                    } else if (path == lanePrefix + QStringLiteral("status")) {
                        writes[QStringLiteral("status")] += 1;
                    } else if (path == lanePrefix + QStringLiteral("currentShooter")) {
                        writes[QStringLiteral("shooter")] += 1;
                    }
                }
                // all_of is true for an empty map, so the size has to be checked too: it shows
                // that all four kinds of write occurred. Ten is the lower limit, one write for
                // each shot, and additional writes are allowed.
                return writes.size() == 4
                    && std::all_of(writes.cbegin(), writes.cend(), [](int count) { return count >= 10; });
            }));
        }

        // The event's leaderboard counts the four who fired.
        app.nav()->push(tarvex::range::contest::buildEventLeaderboardScreen(
            &app.desk.competition, app.competition, app.event));
        // The counter and its label may not exist yet while the screen loads; both null cases
        // simply lead to another try.
        QVERIFY(tarvex::test::waitUntil([&] {
            QWidget* fired = app.find(QStringLiteral("firedCounter"));
            auto* value = fired ? fired->findChild<QLabel*>(QStringLiteral("counterValue")) : nullptr;
            return value && value->text() == QStringLiteral("4");
        }));
        // Its menu hands out the match results: the group's one relay is done, so they are final.
        const qsizetype sharedBefore = app.actions->shared.size();
        app.nav()->top()->findChild<QAction*>(QStringLiteral("menu_results"))->trigger();
        QVERIFY(tarvex::test::waitUntil([&] { return app.actions->shared.size() == sharedBefore + 1; }));
        const QString matchFile = app.actions->shared.last();
        // The match results land in the same folder as the relay's own documents. The slash is
        // added because path() gives none at the end while folder has one.
        QCOMPARE(QFileInfo(matchFile).dir().path() + QLatin1Char('/'), folder);
        QVERIFY(app.actions->sharedSubjects.last().startsWith(QStringLiteral("Winter Cup \u2014 ")));
        QVERIFY(app.actions->sharedSubjects.last().endsWith(QStringLiteral(" Results")));
        const QString matchText = tarvex::test::pdfToText(matchFile);
        QVERIFY2(matchText.contains(QStringLiteral("FINAL RESULTS")), qPrintable(matchText));
        // The relay was ended after ten of sixty shots: every shooter is listed as not finished, with
        // the score of the ten shots fired.
        QCOMPARE(matchText.count(QRegularExpression(
                     QStringLiteral(R"(DNF\s+00\d\s+Shooter 0\d\s+\d+ \(\d+\.\d\)\s+\d+x\s+1)"))),
            4);
        // The sides are swapped against the scoresheets' 595.28 x 841.89 points: this document is
        // A4 in landscape.
        QVERIFY(tarvex::test::pdfInfo(matchFile).contains(QStringLiteral("841.89 x 595.28 pts")));
        // And the start list: who shoots where, and how many fired.
        app.nav()->top()->findChild<QAction*>(QStringLiteral("menu_startlist"))->trigger();
        QVERIFY(tarvex::test::waitUntil([&] { return app.actions->shared.size() == sharedBefore + 2; }));
        QVERIFY(app.actions->shared.last().endsWith(QStringLiteral("_StartList.pdf")));
        QVERIFY(app.actions->sharedSubjects.last().endsWith(QStringLiteral(" Start List")));
        const QString startText = tarvex::test::pdfToText(app.actions->shared.last());
        QVERIFY2(startText.contains(QStringLiteral("START LIST")), qPrintable(startText));
        QVERIFY(startText.contains(QStringLiteral("4 registered \u00B7 4 assigned \u00B7 4 fired")));
        QCOMPARE(startText.count(QStringLiteral("DNF")), 4);
        // The entries screen's downloads: the officials' registration list with every personal field,
        // the noticeboard one without them.
        app.db().execute(QStringLiteral("UPDATE comp_players SET dob = '1990-05-01T00:00:00.000', mobile = "
                                        "'9845012345', email = 'fs@example.org' WHERE name = ?"),
            { "Shooter 01" });
        // Kept so that the screen that comes back after the entries can be recognised as this very
        // one.
        QWidget* leaderboard = app.nav()->top();
        leaderboard->findChild<QAction*>(QStringLiteral("menu_entries"))->trigger();
        tarvex::range::contest::EventRegistrationsScreen* entries = nullptr;
        // Until the entries screen is on top the cast gives null, and until it has loaded its
        // downloads are not used.
        QVERIFY(tarvex::test::waitUntil([&] {
            entries = qobject_cast<tarvex::range::contest::EventRegistrationsScreen*>(app.nav()->top());
            return entries != nullptr && !entries->isLoading();
        }));
        // Both lists go through the same steps, and the flag doubles as the expected answer of the
        // contains checks below: a personal field must be present in the internal list and absent
        // from the public one.
        for (const bool internal : { true, false }) {
            // The count is taken anew for each list, before the download is started, so the wait
            // below recognises this round's file.
            const qsizetype before = app.actions->shared.size();
            entries
                ->findChild<QAction*>(internal ? QStringLiteral("download_reg_internal_pdf")
                                               : QStringLiteral("download_reg_public_pdf"))
                ->trigger();
            const QString saved = internal ? QStringLiteral("Internal Registration PDF saved")
                                           : QStringLiteral("Public Registration PDF saved");
            // The exact text is awaited, since in the second round the notice of the first one may
            // still be showing.
            QVERIFY(tarvex::test::waitUntil([&] { return app.snack() == saved; }));
            // Here the download only saves the file and shows a notice; the notice's action is
            // what hands the file to the share sheet.
            QTest::mouseClick(
                SnackBarMessenger::of(entries)->findChild<QPushButton*>(QStringLiteral("snackBarAction")),
                Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] { return app.actions->shared.size() == before + 1; }));
            const QString list = app.actions->shared.last();
            QCOMPARE(QFileInfo(list).dir().path() + QLatin1Char('/'), folder);
            QVERIFY(list.endsWith(internal ? QStringLiteral("_Registration_Internal.pdf")
                                           : QStringLiteral("_Registration_Public.pdf")));
            const QString text = tarvex::test::pdfToText(list);
            // Line breaks and runs of blanks from the PDF's layout are collapsed first, so that
            // the heading can be searched for as one piece of text.
            QVERIFY2(text.simplified().contains(QStringLiteral("4 shooters registered \u00B7 ")
                         + (internal ? QStringLiteral("INTERNAL") : QStringLiteral("PUBLIC"))),
                qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("fs@example.org")), internal);
            // The birth date is stored with the year first and looked for as printed, with the day
            // first.
            QCOMPARE(text.contains(QStringLiteral("01-05-1990")), internal);
            QCOMPARE(text.contains(QStringLiteral("9845012345")), internal);
            QCOMPARE(text.contains(QStringLiteral("CONFIDENTIAL")), internal);
            if (!internal) {
                // Broader than the single address above: the public list may not contain an e-mail
                // address of anybody.
                QVERIFY(!text.contains(QLatin1Char('@')));
            }
        }
        app.nav()->pop();
        // The pointers are compared, so it must be the same screens that come back and not new
        // ones of the same kind.
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav()->top() == leaderboard; }));
        app.nav()->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav()->top() == results; }));

        // FINISH EVENT leaves competition mode and offers the roles.
        QVERIFY(app.click(QStringLiteral("finishEventButton")));
        // Leaving competition mode includes closing down the controller, so the role chooser is
        // given up to fifteen seconds.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<RoleChooserScreen*>(app.nav()->top()) != nullptr; }, 15000));
        // The application has let go of the service although this test still holds a share of it
        // in controller.
        QVERIFY(tarvex::test::waitUntil([] { return range::runningControllerService() == nullptr; }));
        // Gives up the last share the test holds, while the application object still exists.
        controller.reset();
    }

    // A relay whose lanes stop short: Print while it runs says it is still shooting; the End Relay
    // dialog keeps every lane's status in view beside a 200-character name; the results document
    // shows the stopped lane's shots beside its status, under a folder name that stays visible.
    void aShortRelayIsPrintedAndEndedWithItsShots()
    {
        // Two lanes are enough here: one stops after three match shots and the other after five.
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        // The name begins with a step to the parent folder. The documents are looked for under
        // Winter_Cup further down, which shows that only the visible part of the name goes into
        // the path.
        app.db().execute(QStringLiteral("UPDATE competitions SET name = '../Winter Cup'"));
        QString longName;
        // The piece has 30 characters, so the loop stops at 210 and the cut below brings the name
        // to 200. The cut falls inside a word, so the name does not end in a blank.
        while (longName.size() < 200) {
            longName += QStringLiteral("Maximiliana-Konstantinopoulou ");
        }
        longName = longName.left(200);
        app.db().execute(QStringLiteral("UPDATE comp_players SET name = ? WHERE id = ?"),
            { Json(longName), Json(app.players.first().id) });
        tarvex::range::contest::CompSetupScreen* wizard = app.createRelaysInWizard(2);
        QVERIFY(wizard != nullptr);
        // The review at both window sizes: the long name is shortened in its cell, every control of
        // the screen (Swap Lane, Remove (DNS), the start) lies inside the window.
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
            // The same page is measured at both sizes one after the other, which also covers the
            // change from the smaller to the larger layout.
            app.nav()->window()->resize(size);
            tarvex::test::spinFor(100);
            // Delivers the layout requests still in the queue at once, so that the positions
            // measured below are final for this size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QWidget* window = app.nav()->window();
            int controls = 0;
            for (QPushButton* button : wizard->findChildren<QPushButton*>()) {
                // Buttons that are not on show have no place on the screen to check and are
                // skipped.
                if (!button->isVisible()) {
                    continue;
                }
                const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
                // Two conditions: the button lies inside the window, and the region left visible
                // is as large as the button itself, so no parent or scroll area cuts off a part of
                // it.
                QVERIFY2(window->rect().contains(place)
                        && button->visibleRegion().boundingRect().size() == button->size(),
                    qPrintable(QStringLiteral("%1 at %2 x %3: %4,%5 %6x%7")
                                   .arg(button->text())
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(place.x())
                                   .arg(place.y())
                                   .arg(place.width())
                                   .arg(place.height())));
                ++controls;
            }
            // Without a lower limit the loop would also pass when it found no visible button at
            // all.
            QVERIFY(controls >= 5);
            // Whole where it fits, else shortened with an ellipsis and whole in the tooltip.
            int shown = 0;
            for (QLabel* name : wizard->findChildren<QLabel*>(QStringLiteral("rosterName"))) {
                // The full name in the cell goes without a tooltip, as there is nothing more to
                // tell.
                const bool whole = name->text() == longName && name->toolTip().isEmpty();
                // chopped(1) takes off the ellipsis, and what remains has to be the beginning of
                // the full name: "Maximil…" is checked as "Maximil".
                const bool shortened = name->text().endsWith(QStringLiteral("…"))
                    && name->toolTip() == longName && longName.startsWith(name->text().chopped(1));
                // The condition groups as (whole || shortened) ? 1 : 0. The other player's row
                // fits neither form, so exactly one row must be counted.
                shown += whole || shortened ? 1 : 0;
                // In the narrow window a tooltip with the full name is accepted only beside a
                // shortened text. In the wide one either form will do.
                if (size.width() == 1280 && name->toolTip() == longName) {
                    QVERIFY(shortened);
                }
            }
            QVERIFY2(shown == 1, qPrintable(QStringLiteral("at %1 wide").arg(size.width())));
        }
        // The rest of the test runs at the smaller size, where the End Relay dialog has the least
        // room.
        app.nav()->window()->resize(1280, 800);
        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
        // Two sighters on lane 2 first.
        for (int shot = 0; shot < 2; ++shot) {
            const qint64 ts = QDateTime::currentMSecsSinceEpoch() + shot * 20;
            app.target(2).sendShot(1.4 + shot * 0.5, 0.3, Json { { "ts", ts } });
        }
        // Both sighters must be stored before the phase changes, so that their place ahead of the
        // match is settled.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("2"); },
            15000));
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarToMatch")));
        // The question comes only if sighting time is left, so a missing dialog is accepted after
        // one second.
        if (app.waitForDialog(QStringLiteral("confirmDialog"), 1000)) {
            QVERIFY(app.clickInDialog(QStringLiteral("confirmDialog"), QStringLiteral("confirmYes")));
        }
        // Lane 1 fires three match shots, lane 2 five, of sixty.
        for (int lane = 1; lane <= 2; ++lane) {
            QVERIFY(tarvex::test::waitUntil([&] {
                // Target and controller both have to be in the match phase before the lane's shots
                // are sent.
                return app.target(lane).compPhase() == QStringLiteral("MATCH")
                    && controller->lanes().getLane(lane)->phase == training::MatchPhase::match;
            }));
            // lane * 2 + 1 gives three shots for lane 1 and five for lane 2.
            for (int shot = 0; shot < lane * 2 + 1; ++shot) {
                const qint64 ts = QDateTime::currentMSecsSinceEpoch() + lane * 1000 + shot * 20;
                app.target(lane).sendShot(0.4 + lane + shot * 0.01, 0.3, Json { { "ts", ts } });
            }
        }
        // Two sighters, three shots and five shots make the ten rows awaited here.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("10");
            },
            15000));

        // Print while both lanes still shoot.
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarPrint")));
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog")));
        QCOMPARE(app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTitle")),
            QStringList { QStringLiteral("Relay 1 in progress") });
        QVERIFY(app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTime"))
                    .first()
                    .startsWith(QStringLiteral("Scores as of ")));
        QVERIFY(
            app.clickInDialog(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        // The overlay has to be gone before the bar is pressed, as it would otherwise lie over it.
        QVERIFY(tarvex::test::waitUntil([&] { return app.overlay() == nullptr; }));

        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        // Gives the dialog time to be laid out before its boxes are measured.
        tarvex::test::spinFor(200);
        QWidget* window = app.nav()->window();
        for (int lane = 1; lane <= 2; ++lane) {
            auto* status = app.dialog(QStringLiteral("endRelayDialog"))
                               ->findChild<QComboBox*>(QStringLiteral("endRelayStatus_%1").arg(lane));
            QVERIFY(status != nullptr);
            // Nothing was chosen yet: the dialog itself proposes "dnf" for a lane that is short of
            // its sixty shots. The test saves this proposal and finds it in both assignment rows.
            QCOMPARE(status->currentData().toString(), QStringLiteral("dnf"));
            const QRect area(status->mapTo(window, QPoint(0, 0)), status->size());
            // As with the buttons of the review: the status box lies inside the window and no part
            // of it is cut off, even next to the long name.
            QVERIFY2(window->rect().contains(area)
                    && status->visibleRegion().boundingRect().size() == status->size(),
                qPrintable(QStringLiteral("lane %1 at %2,%3 %4x%5")
                               .arg(lane)
                               .arg(area.x())
                               .arg(area.y())
                               .arg(area.width())
                               .arg(area.height())));
        }
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog"), 15000));
        QCOMPARE(app.dialogTexts(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteTitle")),
            QStringList { QStringLiteral("Relay 1 Complete") });
        QCOMPARE(app.sql(QStringLiteral("SELECT group_concat(status, ',') FROM (SELECT status FROM "
                                        "player_assignments ORDER BY laneNumber)")),
            QStringLiteral("dnf,dnf"));
        // The folder under the name's visible part, and lane 2's five shots beside its DNF.
        const QString folder = Paths::documents() + QStringLiteral("/Tarvex Results/Winter_Cup/");
        // If the file is not there, the message lists the folders that do exist, which shows what
        // the name was turned into.
        QVERIFY2(QFileInfo(folder + QStringLiteral("Relay_1_Results.pdf")).isFile(),
            qPrintable(QDir(Paths::documents() + QStringLiteral("/Tarvex Results")).entryList().join(',')));
        const QString total
            = app.sql(QStringLiteral("SELECT CAST(totalScore AS INTEGER) || ' (' || printf('%.1f', "
                                     "totalDecimalScore) || ')' FROM player_assignments "
                                     "WHERE laneNumber = 2"));
        // Lane 2 has scored. A total of zero would make the search for it in the ranking a weak
        // proof.
        QVERIFY(!total.startsWith(QStringLiteral("0 ")));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        // The columns are set apart by varying numbers of blanks and line breaks; with each run
        // reduced to one blank a row can be compared as plain text.
        const QString ranking = tarvex::test::pdfToText(folder + QStringLiteral("Relay_1_Results.pdf"), false)
                                    .replace(blanks, QStringLiteral(" "));
        QVERIFY2(ranking.contains(QStringLiteral("2 DNF 002 Shooter 02")), qPrintable(ranking));
        QVERIFY2(ranking.contains(total), qPrintable(total + QStringLiteral(" | ") + ranking));
        // Lane 2's scoresheet lists its sighters in firing order, -1 before -2.
        QString sheet;
        // Lane 2's pages are 3 and 4, by the same count of two pages a lane. Both are joined so
        // that the search does not depend on which of them lists the sighters.
        for (int page = 3; page <= 4; ++page) {
            sheet += tarvex::test::pdfToText(
                folder + QStringLiteral("Relay_1_Scoresheets.pdf"), true, page, page);
        }
        // The number has to stand alone, with a blank or the start of the text before it and a
        // blank after it. A "-1" inside "10-1" or "-12" does not match.
        static const QRegularExpression first(QStringLiteral("(^|\\s)-1\\s"));
        static const QRegularExpression second(QStringLiteral("(^|\\s)-2\\s"));
        const qsizetype one = sheet.indexOf(first);
        const qsizetype two = sheet.indexOf(second);
        // The first condition matters as well: without a match indexOf gives -1, and the second
        // comparison alone would then pass with only "-2" found.
        QVERIFY2(one >= 0 && two > one, qPrintable(sheet));
        // A shot lane 2's target fires after the officer ended the relay is kept aside: stored once, not
        // counted, the lane's totals as they were.
        const int storedBefore = app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")).toInt();
        app.target(2).sendShot(-1.2, 0.7, Json { { "ts", QDateTime::currentMSecsSinceEpoch() } });
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // Two single quotes inside an SQL string stand for one, so the reason looked for
                // reads: after the lane's end.
                return app.sql(QStringLiteral(
                           "SELECT COUNT(*) FROM comp_shots WHERE isVoided = 1 AND voidReason = "
                           "'after the lane''s end'"))
                    == QStringLiteral("1");
            },
            10000));
        // The late shot is kept as a voided row and not thrown away, and it is stored once.
        QCOMPARE(app.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")).toInt(), storedBefore + 1);
        // The totals are read with the same expression as before the shot, so the two strings can
        // be compared directly.
        QCOMPARE(
            app.sql(QStringLiteral("SELECT CAST(totalScore AS INTEGER) || ' (' || printf('%.1f', "
                                   "totalDecimalScore) || ')' FROM player_assignments WHERE laneNumber = 2")),
            total);
        controller.reset();
    }

    // The officer's operations monitor on a relay whose targets have no display behind them: the
    // starts expect no acknowledgement, so none fails; a tablet on the display link and a TV are
    // counted as they connect; a lane's alert goes with the relay the officer ends.
    void theOperationsMonitorCountsWhatIsThere()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        tarvex::range::contest::CompSetupScreen* wizard = app.createRelaysInWizard(2);
        QVERIFY(wizard != nullptr);
        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        // Capturing begins just before the relay is started, so the messages examined below belong
        // to this start.
        tarvex::test::LogCapture log;
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
        // Past the relay's three writes and its failure at 2.4 s.
        tarvex::test::spinFor(3000);
        // This message shows that the start was sent to lane 1. The two checks after it could also
        // pass if nothing had been sent at all.
        QVERIFY(log.contains(
            QStringLiteral("[ReliableRelay] Sent SESSION_START to lane 1 (no display, no ACK expected)")));
        QVERIFY(!log.contains(QStringLiteral("ACK failed for SESSION_START")));
        QVERIFY(!log.contains(QStringLiteral("[ReliableRelay] Retry")));

        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // The port is 0 until the server listens, and the clients below need it to connect.
        QVERIFY(tarvex::test::waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        tarvex::test::LaneTabletClient tablet(1, QStringLiteral("tablet-1"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        // A result of 0 counts as found, so it is compared with >= 0 and not used as a truth
        // value.
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        tarvex::test::TvTestClient tv(QStringLiteral("tv-hall"), QStringLiteral("Hall"));
        QVERIFY(tv.open(link->server().port()));
        tv.hello(1, QStringLiteral("leaderboard"));
        // The TV's role has to be confirmed before the monitor opens, so that its count can
        // include the TV.
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        // Lane 2's target drops: a critical alert of this relay.
        app.target(2).closeClient();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !controller->opsLog().recentOpsEvents().isEmpty(); }, 10000));

        auto* opsButton = dashboard->findChild<QToolButton*>(QStringLiteral("opsButton"));
        QVERIFY(opsButton != nullptr);
        // The panel is opened the way the officer does it, and then searched for by name until it
        // is visible.
        QTest::mouseClick(opsButton, Qt::LeftButton);
        QWidget* monitor = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            monitor = dashboard->findChild<QWidget*>(QStringLiteral("opsMonitorPanel"));
            return monitor != nullptr && monitor->isVisible();
        }));
        // A label that is not there reads as an empty string, so a check on it fails and shows
        // that value.
        const auto shown = [&](const QString& name) {
            auto* label = monitor->findChild<QLabel*>(name);
            return label != nullptr ? label->text() : QString();
        };
        QCOMPARE(shown(QStringLiteral("opsCounter_ACKFails")), QStringLiteral("0"));
        // Only the beginning is compared, which leaves room for further text after the number of
        // connected displays.
        QVERIFY2(shown(QStringLiteral("opsHealth_Displays")).startsWith(QStringLiteral("1")),
            qPrintable(shown(QStringLiteral("opsHealth_Displays"))));
        QVERIFY2(shown(QStringLiteral("opsHealth_TVs")).startsWith(QStringLiteral("1")),
            qPrintable(shown(QStringLiteral("opsHealth_TVs"))));
        // The dropped lane's alert must be on show while the relay still runs. Otherwise the empty
        // log at the end would prove nothing.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return monitor->findChild<QWidget*>(QStringLiteral("opsAlertsBox")) != nullptr; }));

        // The ended relay takes its alerts with it.
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return qobject_cast<tarvex::range::contest::RelayResultsScreen*>(app.nav()->top()) != nullptr;
            },
            15000));
        // The list was not empty before the relay ended, so it is the ending that has cleared it.
        QVERIFY(controller->opsLog().recentOpsEvents().isEmpty());
        QCOMPARE(controller->opsLog().logFigures().ackFailures, 0);
    }

    // Each row names the reason for which the start is refused; the test chooses its preparation
    // and its expectations by this text.
    void refusedStartsLeaveTheRunningRelayAlone_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("relay already shooting") << "shooting";
        QTest::newRow("lane displays dialog cancelled") << "cancel";
    }
    // While relay 2 runs on the controller, the start of another relay is asked for and comes to
    // nothing. Afterwards the running relay's context, its lane and its connections have to be as
    // they were.
    void refusedStartsLeaveTheRunningRelayAlone()
    {
        QFETCH(QString, refusal);
        RelayRunApp app(4);
        QVERIFY(app.started());
        QList<comp::Relay> relays;
        // The relay on review must not be relay 2, which runs: relay 3 stands for a relay already
        // shooting, relay 1 for one that could start but is cancelled.
        const int number = refusal == QStringLiteral("shooting") ? 3 : 1;
        // In the first case relay 3 is marked active directly in the database, without a start
        // through the wizard.
        tarvex::range::contest::CompSetupScreen* wizard = app.reviewRelay(number, relays, [&] {
            if (refusal == QStringLiteral("shooting")) {
                app.db().execute(QStringLiteral("UPDATE relays SET status = 'active' WHERE relayNumber = 3"));
            }
        });
        QVERIFY(wizard != nullptr);
        QCOMPARE(
            app.textOf(QStringLiteral("startButton")), QStringLiteral("\u25B6 START RELAY %1").arg(number));

        // Relay 2 runs on the controller, its lane 2 set up for its shooter.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        // The running relay is set up by hand on the controller. relays.at(1) is relay 2, as the
        // list counts from 0.
        range::CompetitionContext running;
        running.active = true;
        running.competition = app.competition;
        running.event = app.event;
        running.relay = relays.at(1);
        controller->setCompetitionContext(running);
        // With four lanes a relay, the players of relay 2 begin at index 4, so its lane 2 belongs
        // to the player at index 5.
        controller->lanes().configureLane(2,
            range::LaneManager::shooterFromPlayer(app.players.at(5), QString()),
            training::EventType::airRifle10m, range::SessionType::match60, range::RuleSet::issf, false);
        // The shooter must be on the lane before the refused start, so that finding one there
        // afterwards means something.
        QVERIFY(controller->lanes().getLane(2)->shooter != nullptr);

        QVERIFY(app.click(QStringLiteral("startButton")));
        if (refusal == QStringLiteral("shooting")) {
            QVERIFY(app.waitForSnack(QStringLiteral("Relay 3 is already Shooting")));
            // This refusal comes before any question is asked: there is a notice and no dialog.
            QVERIFY(app.overlay() == nullptr);
        } else {
            QVERIFY(app.waitForDialog(QStringLiteral("missingPrimaryDialog")));
            QVERIFY(app.clickTextInDialog(QStringLiteral("missingPrimaryDialog"), QStringLiteral("Cancel")));
            QVERIFY(tarvex::test::waitUntil([&] { return app.overlay() == nullptr; }));
        }
        // A change made too late would be missed by an immediate check, so the event loop runs on
        // for a moment.
        tarvex::test::spinFor(200);
        QCOMPARE(app.nav()->top(), static_cast<QWidget*>(wizard));
        QCOMPARE(wizard->flow().state().currentStep, 3);
        // The context has to be active and still name relay 2; a start that had gone ahead would
        // have replaced it.
        QVERIFY(controller->competitionContext().active);
        QCOMPARE(controller->competitionContext().relay->id, relays.at(1).id);
        QVERIFY(controller->lanes().getLane(2)->shooter != nullptr);
        QCOMPARE(controller->lanes().getConnectedLanes().size(), qsizetype(4));
        // No target was sent a competition setup, so the refusal took effect before the lanes were
        // touched.
        for (int lane = 1; lane <= 4; ++lane) {
            QCOMPARE(app.received(lane, QStringLiteral("SET_COMP")), 0);
        }
        // In the shooting case the third status is the one the test wrote itself. No other relay
        // may have changed its status.
        QCOMPARE(app.sql(QStringLiteral(
                     "SELECT group_concat(status, ',') FROM (SELECT status FROM relays ORDER BY "
                     "relayNumber)")),
            refusal == QStringLiteral("shooting") ? QStringLiteral("pending,pending,active")
                                                  : QStringLiteral("pending,pending,pending"));
        controller.reset();
    }

    // Each roster carries its relay's number in a round badge, the next relay's green; the row picked
    // for a swap is tinted whole until the swap is done on another row.
    void theReviewRostersShowTheirRelayAndTheSwapPick()
    {
        RelayRunApp app(4);
        QVERIFY(app.started());
        QList<comp::Relay> relays;
        tarvex::range::contest::CompSetupScreen* wizard = app.reviewRelay(1, relays);
        QVERIFY(wizard != nullptr);
        // The cards are searched for on each use, because the roster is built anew after a pick or
        // a swap and a kept pointer would refer to a removed card.
        const auto cards = [&] { return wizard->findChildren<QWidget*>(QStringLiteral("rosterCard")); };
        QVERIFY(!cards().isEmpty());
        for (qsizetype i = 0; i < cards().size(); ++i) {
            auto* badge = cards()[i]->findChild<QLabel*>(QStringLiteral("rosterBadge"));
            QVERIFY(badge != nullptr && badge->isVisible());
            // The badge repeats what follows the first word of the title: "Relay 2" is split at
            // its blank and leaves "2".
            QCOMPARE(badge->text(),
                cards()[i]
                    ->findChild<QLabel*>(QStringLiteral("rosterTitle"))
                    ->text()
                    .section(QLatin1Char(' '), 1));
            const QImage drawn = badge->grab().toImage();
            const QColor face = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, drawn.rect()));
            // Green has to lead both red and blue by more than 40. The result is compared with i
            // == 0, so the first card must meet this and the others must not.
            QCOMPARE(face.green() > face.red() + 40 && face.green() > face.blue() + 40, i == 0);
            QVERIFY(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 4.5);
        }
        // Finds the first card's row by its lane number. Null means that the row is not there, as
        // may happen while the roster is being rebuilt.
        const auto rowAt = [&](int lane) -> QWidget* {
            for (QWidget* row : cards().first()->findChildren<QWidget*>(QStringLiteral("rosterRow"))) {
                if (row->property("lane").toInt() == lane) {
                    return row;
                }
            }
            return nullptr;
        };
        // Takes the row's main colour as the window shows it, including what lies behind a
        // transparent part. To be called only when rowAt finds the row.
        const auto faceOfRow = [&](int lane) {
            QWidget* row = rowAt(lane);
            const QImage drawn
                = app.app.window.grab(QRect(row->mapTo(&app.app.window, QPoint(0, 0)), row->size()))
                      .toImage();
            return tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, drawn.rect()));
        };
        // The reference colour comes from a row that is not picked. Both rows must look alike
        // beforehand, or the change could not be put down to the pick.
        const QColor plain = faceOfRow(2);
        QCOMPARE(faceOfRow(1), plain);
        QTest::mouseClick(
            rowAt(1)->findChild<QPushButton*>(QStringLiteral("swapLaneButton")), Qt::LeftButton);
        // The chip in the row shows that the pick has been taken and the roster redrawn.
        QVERIFY(tarvex::test::waitUntil([&] {
            return rowAt(1) != nullptr
                && rowAt(1)->findChild<QLabel*>(QStringLiteral("tapTargetChip")) != nullptr;
        }));
        // The new rows are laid out once the events after the redraw have run.
        QColor picked;
        // The result of this wait is not used: the check below decides, and its message gives both
        // colours.
        tarvex::test::waitUntil([&] { return (picked = faceOfRow(1)) != plain; });
        // The tint has to be warmer: more red than the plain row, and more red than blue.
        QVERIFY2(picked != plain && picked.red() > plain.red() && picked.red() > picked.blue(),
            qPrintable(picked.name() + QStringLiteral(" over ") + plain.name()));
        QCOMPARE(faceOfRow(2), plain);

        // The player on lane 1 is noted before the swap, in order to be found on lane 2
        // afterwards.
        const QString first
            = app.sql(QStringLiteral("SELECT playerId FROM player_assignments WHERE relayId = '%1' "
                                     "AND laneNumber = 1")
                          .arg(relays.first().id));
        // The second step of the swap is a click on the row itself, not on a button in it.
        QTest::mouseClick(rowAt(2), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] {
            return app.sql(QStringLiteral("SELECT laneNumber FROM player_assignments WHERE playerId = '%1'")
                               .arg(first))
                == QStringLiteral("2");
        }));
        // The chip disappears when the swap is done, and the row returns to the plain colour after
        // the redraw that follows.
        QVERIFY(tarvex::test::waitUntil([&] {
            return rowAt(1) != nullptr
                && rowAt(1)->findChild<QLabel*>(QStringLiteral("tapTargetChip")) == nullptr;
        }));
        QVERIFY(tarvex::test::waitUntil([&] { return faceOfRow(1) == plain; }));
    }

    // All four targets refuse the competition setup, so the start fails on every lane. The relay
    // must remain pending and the operator must stay on the review, from where it can be started
    // again.
    void noLaneStartingStaysOnTheReview()
    {
        RelayRunApp app(4);
        QVERIFY(app.started());
        // The loop goes by reference, so the setting reaches the application's own targets and not
        // copies.
        for (tarvex::test::FakeTarget& target : app.targets) {
            target.setSetCompAnswer(tarvex::test::FakeTarget::SetCompAnswer::refuse);
        }
        QList<comp::Relay> relays;
        tarvex::range::contest::CompSetupScreen* wizard = app.reviewRelay(1, relays);
        QVERIFY(wizard != nullptr);
        // Relay 1 has no day or time yet: the review says so, not "Day ? · ?".
        QCOMPARE(app.textOf(QStringLiteral("relaySummarySubtitle")),
            QStringLiteral("Not scheduled · 60 Shot Match"));
        // The cards lead with the kit's trophy, whistle and circuit board and end with a green check,
        // painted: the targets card drew a gear glyph and the others emoji.
        const QList<std::pair<QString, tarvex::shell::KitIcon>> signs {
            { QStringLiteral("competitionSummarySign"), tarvex::shell::KitIcon::trophy },
            { QStringLiteral("relaySummarySign"), tarvex::shell::KitIcon::whistle },
            { QStringLiteral("targetsSummarySign"), tarvex::shell::KitIcon::circuitBoard },
        };
        for (const auto& [name, icon] : signs) {
            auto* label = wizard->findChild<QLabel*>(name);
            QVERIFY2(label != nullptr && label->text().isEmpty(), qPrintable(name));
            // The label's picture has to equal, pixel for pixel, the same icon painted here in the
            // palette's text colour at 24 pixels.
            QCOMPARE(label->pixmap().toImage(),
                tarvex::shell::kitIcon(icon, tarvex::shell::palette::text, 24).pixmap(24, 24).toImage());
            // Drawn on its card, the sign stands out from the card's face.
            QWidget& window = *wizard->window();
            // Cut out of the window, so the card's colour lies behind the sign when the contrast
            // is measured.
            const QImage drawn
                = window.grab(QRect(label->mapTo(&window, QPoint(0, 0)), label->size())).toImage();
            const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
            QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1 %2:1").arg(name).arg(contrast)));
        }
        auto* check = wizard->findChild<QLabel*>(QStringLiteral("targetsSummaryCheck"));
        QVERIFY(check != nullptr);
        // The check sign differs from the three above in its colour, the setup screen's green, and
        // is compared with that colour.
        QCOMPARE(check->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::check, tarvex::range::contest::kSetupGreen, 24)
                .pixmap(24, 24)
                .toImage());
        QVERIFY(app.click(QStringLiteral("startButton")));
        QVERIFY(app.waitForDialog(QStringLiteral("missingPrimaryDialog")));
        QVERIFY(app.clickTextInDialog(QStringLiteral("missingPrimaryDialog"), QStringLiteral("Load Anyway")));
        // The notice comes only after the attempts on all four lanes have ended, hence the longer
        // limit.
        QVERIFY(app.waitForSnack(QStringLiteral("0 lanes started, 4 failed"), 20000));
        QCOMPARE(app.nav()->top(), static_cast<QWidget*>(wizard));
        QCOMPARE(wizard->flow().state().currentStep, 3);
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM relays WHERE relayNumber = 1")),
            QStringLiteral("pending"));
        // The event and the competition stay stored as started.
        QCOMPARE(app.sql(QStringLiteral("SELECT status FROM comp_events")), QStringLiteral("active"));
        // The failed start must not leave the controller in competition mode.
        QVERIFY(!range::runningControllerService()->competitionContext().active);
    }

    // The answer is the last part of a button's name in the dialog. The second column makes relay
    // 1 a completed one, for which "continue" is refused.
    void targetMismatch_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("completedRelay");
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("scan again") << "scan" << false;
        QTest::newRow("continue over a completed relay") << "continue" << true;
        QTest::newRow("continue") << "continue" << false;
    }
    // The wizard finds relays planned for eight targets while six are connected. Three rows must
    // leave the database as it was; only the plain "continue" plans the relays anew.
    void targetMismatch()
    {
        QFETCH(QString, answer);
        QFETCH(bool, completedRelay);
        RelayRunApp app(6);
        QVERIFY(app.started());
        app.seedCompetition(20);
        const comp::RelayGroup group = app.addGroup();
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.click(QStringLiteral("competitionCard")));
        QVERIFY(app.click(QStringLiteral("relayGroupCard")));
        // Meanwhile the group's relays were planned for eight targets.
        app.addRelay(group, 1, 8, { 1, 2, 3, 4, 5, 6, 7, 8 }, 0,
            completedRelay ? comp::RelayStatus::completed : comp::RelayStatus::pending);
        // The number after the lanes is where the relay's players begin in the player list: 0, 8
        // and 16 divide the twenty players into eight, eight and four.
        app.addRelay(group, 2, 8, { 1, 2, 3, 4, 5, 6, 7, 8 }, 8);
        app.addRelay(group, 3, 8, { 1, 2, 3, 4 }, 16);
        // The database is dumped before the answer is given, so that the refused cases can be
        // compared with it as a whole.
        const QString before = app.dump();
        QVERIFY(app.connectAllAndContinue(wizard, 6));
        QVERIFY(app.waitForDialog(QStringLiteral("targetMismatchDialog")));
        // Eight planned less six found leaves two missing. Twenty players over six targets need
        // four relays: three full ones and one with two players.
        QCOMPARE(app.dialogTexts(QStringLiteral("targetMismatchDialog"), QStringLiteral("choiceText")),
            (QStringList { QStringLiteral("Expected 8 targets but found 6.\n2 targets missing."),
                QStringLiteral("Continuing will create 4 relays with 6 targets each (20 players).") }));
        QVERIFY(app.dialogTexts(QStringLiteral("targetMismatchDialog"), QStringLiteral("choiceTitle"))
                    .first()
                    .endsWith(QStringLiteral("Target Mismatch")));
        // Targets missing: the title leads with the kit's warning, not a picture character.
        QWidget* mismatch = app.dialog(QStringLiteral("targetMismatchDialog"));
        auto* mismatchSign
            = mismatch ? mismatch->findChild<QLabel*>(QStringLiteral("choiceTitleSign")) : nullptr;
        QVERIFY(mismatchSign != nullptr && !mismatchSign->pixmap().isNull());
        QCOMPARE(mismatchSign->property("sign").toInt(), int(KitIcon::warning));
        QCOMPARE(app.dialogTexts(QStringLiteral("targetMismatchDialog"), QStringLiteral("choiceTitle")),
            QStringList { QStringLiteral("Target Mismatch") });
        QVERIFY(
            app.clickInDialog(QStringLiteral("targetMismatchDialog"), QStringLiteral("choice_") + answer));
        // Cancelling, scanning again and continuing over a completed relay end here: the wizard
        // stays on the targets step and the dump is unchanged.
        if (answer != QStringLiteral("continue") || completedRelay) {
            if (completedRelay) {
                QVERIFY(app.waitForSnack(
                    QStringLiteral("Relay 1 already have results. Delete them from the relay list first.")));
            }
            // The flow may still be busy when the dialog closes, so the end of its work is awaited
            // before the state is compared.
            QVERIFY(tarvex::test::waitUntil([&] { return !wizard->flow().state().isLoading; }));
            tarvex::test::spinFor(100);
            QCOMPARE(wizard->flow().state().currentStep, 2);
            QVERIFY(app.find(QStringLiteral("continueButton")) != nullptr);
            QCOMPARE(app.dump(), before);
            return;
        }
        // From here on only the plain "continue" is left, and it leads to the review.
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 3; }));
        QCOMPARE(app.sql(QStringLiteral(
                     "SELECT group_concat(relayNumber || ':' || targetCount, ',') FROM (SELECT * "
                     "FROM relays ORDER BY relayNumber)")),
            QStringLiteral("1:6,2:6,3:6,4:6"));
        // Bib order over the lanes, relay after relay; the last relay takes the rest on its lowest lanes.
        QCOMPARE(app.sql(QStringLiteral(
                     "SELECT group_concat(x, ',') FROM (SELECT r.relayNumber || '/' || a.laneNumber || "
                     "'=' || a.bibNumber AS x FROM player_assignments a JOIN relays r ON r.id = "
                     "a.relayId WHERE r.relayNumber = 4 ORDER BY a.laneNumber)")),
            QStringLiteral("4/1=19,4/2=20"));
        // Here the bib comes from the player's own record by way of playerId. The query above
        // reads the copy in the assignment, so the two together show that the right players were
        // assigned.
        QCOMPARE(app.sql(QStringLiteral(
                     "SELECT group_concat(p.bibNumber, ',') FROM (SELECT p.bibNumber FROM "
                     "player_assignments a JOIN relays r ON r.id = a.relayId JOIN comp_players p "
                     "ON p.id = a.playerId WHERE r.relayNumber = 1 ORDER BY a.laneNumber) p")),
            QStringLiteral("1,2,3,4,5,6"));
        QVERIFY(tarvex::test::waitUntil([&] {
            return app.textOf(QStringLiteral("startButton")) == QStringLiteral("\u25B6 START RELAY 1 OF 4");
        }));
    }

    // A notice along the bottom of the window sits above the screen's bar, which stays in reach and
    // readable while it shows: CONTINUE under the connect notice, FINISH EVENT on the results.
    void aNoticeLeavesTheBarOfTheScreenInReach_data()
    {
        // The same walk is made in two window sizes, as the place of the notice and the bar
        // depends on the height and width.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void aNoticeLeavesTheBarOfTheScreenInReach()
    {
        QFETCH(QSize, size);
        RelayRunApp app(2);
        // The size is set before the application is started, so its screens are laid out in it
        // from the beginning.
        app.app.window.resize(size);
        QVERIFY(app.started());
        app.seedCompetition(2);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.chooseCompetitionAndGroup());
        // The rows appear as the scan finds the targets, so both have to be listed before all are
        // selected.
        QVERIFY(tarvex::test::waitUntil([&] { return app.targetRows() == 2; }, 15000));
        QVERIFY(app.click(QStringLiteral("selectAllButton")));
        QVERIFY(app.click(QStringLiteral("connectButton")));
        QVERIFY(app.waitForSnack(QStringLiteral("Connected 2 targets")));
        QPushButton* next = nullptr;
        // The four conditions have to hold at the same moment: the button can be used, and the
        // notice is up without covering it. They are evaluated from left to right, so next is used
        // only once it has been found.
        QVERIFY(tarvex::test::waitUntil([&] {
            next = app.find<QPushButton>(QStringLiteral("continueButton"));
            return next != nullptr && next->isEnabled() && relayRunNoticeClearOf(next)
                && relayRunBarAtItsMiddle(next) != nullptr;
        }));
        // The click goes to the widget found at the bar's middle. Sent to the button pointer it
        // would arrive even if something lay over the button.
        QTest::mouseClick(relayRunBarAtItsMiddle(next), Qt::LeftButton);
        QVERIFY(app.waitForDialog(QStringLiteral("noRelaysDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create")));
        QVERIFY(tarvex::test::waitUntil([&] { return app.find(QStringLiteral("startButton")) != nullptr; }));
        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
        // The relay is ended straight from sighting, without a shot, as only the way to the
        // results matters here.
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        tarvex::range::contest::RelayResultsScreen* results = nullptr;
        QPushButton* finish = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // Both pointers are renewed on each try, and the wait ends when the screen is on
                // top and its button is visible.
                results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(app.nav()->top());
                finish = app.find<QPushButton>(QStringLiteral("finishEventButton"));
                return results != nullptr && finish != nullptr && finish->isVisible();
            },
            15000));
        // The dialog has to be closed and its overlay gone first, because it lies over the bar
        // that is to be tested.
        QVERIFY(app.waitForDialog(QStringLiteral("relayCompleteDialog")));
        QVERIFY(
            app.clickInDialog(QStringLiteral("relayCompleteDialog"), QStringLiteral("relayCompleteDone")));
        QVERIFY(tarvex::test::waitUntil([&] { return app.overlay() == nullptr; }));
        // A notice that is up as the results come, as the connect notice is after a short relay.
        SnackBarMessenger::of(results)->showSnackBar(QStringLiteral("Connected 2 targets"), palette::success);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return relayRunNoticeClearOf(finish) && relayRunBarAtItsMiddle(finish) != nullptr; }));
        QTest::mouseClick(relayRunBarAtItsMiddle(finish), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<RoleChooserScreen*>(app.nav()->top()) != nullptr; }, 15000));
        QVERIFY(tarvex::test::waitUntil([] { return range::runningControllerService() == nullptr; }));
        controller.reset();
    }

    // The LED and paper tests reach each connected lane once, and going back releases the lanes
    // again.
    void theTargetStepTestsTheConnectedLanes()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.chooseCompetitionAndGroup());
        QVERIFY(tarvex::test::waitUntil([&] { return app.targetRows() == 2; }, 15000));
        auto* led = app.find<QToolButton>(QStringLiteral("testLedButton"));
        QVERIFY(led != nullptr);
        // With no target connected there is nothing to test, so the button is disabled at first.
        QVERIFY(!led->isEnabled());
        QVERIFY(app.click(QStringLiteral("selectAllButton")));
        QVERIFY(app.click(QStringLiteral("connectButton")));
        QVERIFY(app.waitForSnack(QStringLiteral("Connected 2 targets")));
        // The players count stands under the kit's people and each connected target carries the kit's
        // green check: the range machine's fonts drew their picture characters in colour or as boxes.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return visibleCount(wizard, QStringLiteral("playersHeaderSign")) == 1; }));
        const QList<QLabel*> people = visible<QLabel>(wizard, QStringLiteral("playersHeaderSign"));
        QCOMPARE(people.first()->property("sign").toInt(), int(KitIcon::groups));
        QVERIFY(visible<QLabel>(wizard, QStringLiteral("playersHeader"))
                    .value(0)
                    ->text()
                    .startsWith(QStringLiteral("2 players registered for ")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return visibleCount(wizard, QStringLiteral("targetConnectedSign")) == 2; }));
        QCOMPARE(
            visible<QLabel>(wizard, QStringLiteral("targetConnectedSign")).first()->property("sign").toInt(),
            int(KitIcon::check));
        // Checked after the players' heading and the connected marks are in view, so that the
        // signs named above are part of what is searched.
        QVERIFY2(tarvex::test::shownPictureCharacters(*wizard).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*wizard).join(QLatin1Char('|'))));
        QVERIFY(app.click(QStringLiteral("testLedButton")));
        QVERIFY(app.click(QStringLiteral("testPaperButton")));
        // Both buttons were pressed once, so each lane must have received each of the two commands
        // exactly once.
        for (int lane = 1; lane <= 2; ++lane) {
            QVERIFY(tarvex::test::waitUntil([&] {
                return app.target(lane).countReceived(QStringLiteral("{\"TEST\":14}")) == 1
                    && app.target(lane).countReceived(QStringLiteral("{\"TEST\":6}")) == 1;
            }));
        }
        // Back to the relay choice lets every target go.
        QVERIFY(app.click(QStringLiteral("backButton")));
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 1; }));
        // The flow's list is already empty when the step changes, while the release may reach the
        // targets later and is therefore awaited.
        QVERIFY(wizard->flow().state().connectedTargets.isEmpty());
        for (int lane = 1; lane <= 2; ++lane) {
            // At least one release is asked for, so a repeated one does not fail the test.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return app.target(lane).countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) >= 1; }));
        }
    }

    // Lane 1's target is on two links and, once on its lane, answers the scan on its other one too.
    // That is the target in use: the target step lists it once, on its lane, and Select All does not
    // take its other link for a free target that Connect would dial a second time.
    void theTargetStepDoesNotOfferALaneTargetsOtherLink()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        const QString otherLink = QStringLiteral("127.0.0.20");
        // The default reply is taken over and only the name and the second link are changed, so
        // the rest still looks like any other target. It is set before the wizard opens and scans.
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["NAME"] = "LANE 1";
        echo["STA_IP"] = otherLink.toStdString();
        echo["STA_CONNECTED"] = 1;
        app.target(1).setEchoReply(echo);
        app.seedCompetition(2);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.chooseCompetitionAndGroup());
        QVERIFY(tarvex::test::waitUntil([&] { return app.targetRows() == 2; }, 15000));
        QVERIFY(app.click(QStringLiteral("selectAllButton")));
        QVERIFY(app.click(QStringLiteral("connectButton")));
        QVERIFY(app.waitForSnack(QStringLiteral("Connected 2 targets")));

        // A second fake target plays the other link of the same device: it gives the same reply on
        // the same ports at the other address. It starts only after Connect, so the first scan
        // finds two targets.
        tarvex::test::FakeTarget sameTarget;
        sameTarget.setEchoReply(echo);
        sameTarget.setLockMode(tarvex::test::FakeTarget::LockMode::grant);
        sameTarget.setBlackBoxMode();
        QVERIFY(sameTarget.listen(app.target(1).port(), otherLink));
        QVERIFY(sameTarget.listenForDiscovery(app.target(1).discoveryPort(), otherLink));
        // The scan's own list of devices is consulted, so the test can tell a link that was not
        // heard from one that was heard and left out.
        auto scan = tarvex::test::registry().lookup<target::NetworkScan>();
        QVERIFY(app.click(QStringLiteral("scanButton"), 15000));
        // The scan hears of the other link: the list is what must leave it out.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                const QList<target::DiscoveredDevice> found = scan->devices();
                return std::any_of(found.begin(), found.end(),
                    [&](const target::DiscoveredDevice& device) { return device.ip == otherLink; });
            },
            15000));
        // The button reads SCAN again when the scan has ended; before that the list could still
        // change.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.textOf(QStringLiteral("scanButton")) == QStringLiteral("SCAN"); }, 15000));
        QCOMPARE(app.targetRows(), 2);
        QStringList listed;
        for (QWidget* row : app.nav()->top()->findChildren<QWidget*>(QStringLiteral("targetRow"))) {
            listed.append(row->property("targetIp").toString());
        }
        // The addresses are sorted because only the set of rows matters here, not their order.
        listed.sort();
        QCOMPARE(listed, (QStringList { QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3") }));

        QVERIFY(app.click(QStringLiteral("selectAllButton")));
        // Both targets are in use already, so Select All finds nothing to select. A selected
        // address would be the other link, offered as free.
        QVERIFY(wizard->flow().state().selectedTargetIps.isEmpty());
        // Nothing has connected to the other link, and the two lanes are still the only connected
        // targets.
        QCOMPARE(sameTarget.connectionCount(), 0);
        QCOMPARE(wizard->flow().state().connectedTargets.size(), 2);
    }

    // A target that stops answering stays listed from the scan before, marked as not answering; the
    // identity chip names the address tablets reach the controller on.
    void theTargetStepMarksATargetThatStoppedAnswering()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(2);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.chooseCompetitionAndGroup());
        QVERIFY(tarvex::test::waitUntil([&] { return app.targetRows() == 2; }, 15000));
        // Collects the lane texts of the visible rows that carry the mark, so one comparison shows
        // both which rows are marked and that no others are.
        const auto notAnswering = [&] {
            QStringList lanes;
            for (QWidget* row : app.nav()->top()->findChildren<QWidget*>(QStringLiteral("targetRow"))) {
                auto* mark = row->findChild<QLabel*>(QStringLiteral("targetNotAnswering"));
                if (row->isVisible() && mark != nullptr) {
                    lanes.append(row->findChild<QLabel*>(QStringLiteral("targetLane"))->text());
                }
            }
            return lanes;
        };
        // The first scan has to be over before the absence of marks is checked, as a row could
        // otherwise be marked later.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return app.textOf(QStringLiteral("scanButton")) == QStringLiteral("SCAN"); }, 15000));
        QVERIFY(notAnswering().isEmpty());

        // The target falls silent in both ways: it no longer announces itself and it refuses
        // connections.
        app.target(2).setAnnounce(std::nullopt);
        app.target(2).refuseConnections();
        QVERIFY(app.click(QStringLiteral("scanButton")));
        // The whole list is compared, so lane 1, which still answers, must not be marked.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return notAnswering() == QStringList { QStringLiteral("Lane 2") }; }, 15000));
        QCOMPARE(app.targetRows(), 2);

        auto* chip = app.nav()->top()->findChild<range::ControllerIdentityChip*>(
            QStringLiteral("controllerIdentityChip"));
        QVERIFY(chip != nullptr);
        // Only the end of the chip's text is fixed, the address with its port; what stands before
        // it is left open.
        QVERIFY2(chip->text().endsWith(QStringLiteral(" · 127.0.0.1:11090")), qPrintable(chip->text()));
    }

    // Step 2 at 1280 x 800: each relay is one card reading its own lane count, however often the
    // operator goes back to the competitions and in again, and when the wizard is opened anew after
    // a relay was added.
    void theRelayStepListsEveryRelayOnceWithItsLanes()
    {
        RelayRunApp app(4);
        QVERIFY(app.started());
        // The size is part of the case, so the test makes sure of it before it looks at the cards.
        QCOMPARE(app.app.window.size(), QSize(1280, 800));
        app.seedCompetition(12);
        const comp::RelayGroup group = app.addGroup();
        // Relay 1 takes the first four players and relay 2 the three after them, beginning at
        // index 4.
        app.addRelay(group, 1, 4, { 1, 2, 3, 4 }, 0);
        app.addRelay(group, 2, 4, { 1, 2, 3 }, 4);
        // Relay 2 is planned for four targets but has only three lanes assigned, so its card must
        // show the assigned lanes and not the number of targets.
        QHash<int, int> lanesByRelay { { 1, 4 }, { 2, 3 } };
        // Two openings with two visits each: going in again must not double the cards, and the
        // second opening has to show the third relay added at the end of the first.
        for (int opening = 0; opening < 2; ++opening) {
            tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
            QVERIFY(wizard != nullptr);
            for (int pass = 0; pass < 2; ++pass) {
                QVERIFY(app.click(QStringLiteral("competitionCard")));
                QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 1; }));
                // The lines are compared as a list, so a doubled, missing or misplaced card fails
                // as well as a wrong lane count.
                QVERIFY2(tarvex::test::waitUntil(
                             [&] { return relayCardLines(wizard) == expectedLines(lanesByRelay); }),
                    qPrintable(relayCardLines(wizard).join(QStringLiteral(" | "))));
                // One list and one headline: a rebuilt page must not leave its predecessor in
                // view.
                QCOMPARE(visibleCount(wizard, QStringLiteral("relayList")), 1);
                QCOMPARE(visibleCount(wizard, QStringLiteral("relayHeadline")), 1);
                QVERIFY(app.click(QStringLiteral("backButton")));
                QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 0; }));
                QVERIFY(tarvex::test::waitUntil(
                    [&] { return visibleCount(wizard, QStringLiteral("competitionList")) == 1; }));
                // Back on the competitions, no relay card of the step just left may still be
                // visible.
                QCOMPARE(visibleCount(wizard, QStringLiteral("relayCard")), 0);
            }
            app.addRelay(group, 3, 4, { 1, 2 }, 7);
            lanesByRelay.insert(3, 2);
        }
    }

    // The competition cards lead with the kit's trophy, a relay shot already ends in its green
    // check and its line says done, and the targets step counts the players under the kit's people
    // and ticks each connected target: the range machine's fonts drew those picture characters in
    // colour or as empty boxes.
    void theWizardsSignsAreTheKits()
    {
        RelayRunApp app(4);
        QVERIFY(app.started());
        app.seedCompetition(8);
        const comp::RelayGroup group = app.addGroup();
        app.addRelay(group, 1, 4, { 1, 2, 3, 4 }, 0, comp::RelayStatus::completed);
        app.addRelay(group, 2, 4, { 1, 2, 3, 4 }, 4);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        // Gives the picture characters on show as one string: empty is the wanted result, and
        // otherwise it serves as the failure message.
        const auto noPictureCharacters
            = [wizard] { return tarvex::test::shownPictureCharacters(*wizard).join(QLatin1Char('|')); };
        // value(0) gives null for an empty list, so a missing card fails at the next check.
        QWidget* card = visible(wizard, QStringLiteral("competitionCard")).value(0);
        QVERIFY(card != nullptr);
        auto* trophy = card->findChild<QLabel*>(QStringLiteral("competitionCardSign"));
        QVERIFY(trophy != nullptr && !trophy->pixmap().isNull());
        QCOMPARE(trophy->property("sign").toInt(), int(KitIcon::trophy));
        QVERIFY2(noPictureCharacters().isEmpty(), qPrintable(noPictureCharacters()));

        QVERIFY(app.click(QStringLiteral("competitionCard")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return visible(wizard, QStringLiteral("relayCard")).size() == 2; }));
        for (QWidget* relay : visible(wizard, QStringLiteral("relayCard"))) {
            // Relay 1 is the completed one. The flag is the expected value for both marks, so
            // relay 2 must have neither the sign nor the word.
            const bool shot = relay->property("relayNumber").toInt() == 1;
            auto* done = relay->findChild<QLabel*>(QStringLiteral("relayDoneSign"));
            QCOMPARE(done != nullptr, shot);
            QCOMPARE(relay->findChild<QLabel*>(QStringLiteral("relayLine"))
                         ->text()
                         .endsWith(QStringLiteral("  done")),
                shot);
            if (shot) {
                // Only reached for the completed relay, whose sign the comparison above has shown
                // to exist.
                QCOMPARE(done->property("sign").toInt(), int(KitIcon::check));
            }
        }
        QVERIFY2(noPictureCharacters().isEmpty(), qPrintable(noPictureCharacters()));
    }

    // Step 2 of a competition whose groups have no relays yet: each group is one card.
    void theGroupStepListsEveryGroupOnce()
    {
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.seedCompetition(4);
        app.addGroup();
        app.addGroup(true);
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(app.click(QStringLiteral("competitionCard")));
        // The summaries are filled in after the cards appear. The size is checked first, as
        // none_of is true for an empty list; it asks for two or more, so that doubled cards go on
        // to the exact counts below.
        QVERIFY(tarvex::test::waitUntil([&] {
            const QList<QLabel*> summaries = visible<QLabel>(wizard, QStringLiteral("groupSummary"));
            return summaries.size() >= 2
                && std::none_of(summaries.begin(), summaries.end(),
                    [](QLabel* label) { return label->text() == QStringLiteral("Loading..."); });
        }));
        QCOMPARE(visibleCount(wizard, QStringLiteral("relayGroupCard")), 2);
        QCOMPARE(visibleCount(wizard, QStringLiteral("relayGroupList")), 1);
    }

private:
    // Finds the children with this name that are really on show. findChildren alone would also
    // return hidden ones, and the counts of cards and lists would then be too high.
    template <typename W = QWidget> static QList<W*> visible(QWidget* screen, const QString& name)
    {
        QList<W*> shown;
        for (W* widget : screen->findChildren<W*>(name)) {
            if (widget->isVisible()) {
                shown.append(widget);
            }
        }
        return shown;
    }
    static int visibleCount(QWidget* screen, const QString& name)
    {
        // The size is turned into an int because QCOMPARE needs both sides to have the same type.
        return static_cast<int>(visible(screen, name).size());
    }
    // "Relay <n>: ... <lanes> lanes" for every relay card on show, top to bottom.
    static QStringList relayCardLines(QWidget* screen)
    {
        QList<QWidget*> cards = visible(screen, QStringLiteral("relayCard"));
        // Sorted by height on the screen, as the order of findChildren need not be the order in
        // view. Cards at the same height keep the order in which they were found.
        std::stable_sort(cards.begin(), cards.end(), [screen](QWidget* a, QWidget* b) {
            return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y();
        });
        QStringList lines;
        for (QWidget* card : cards) {
            auto* line = card->findChild<QLabel*>(QStringLiteral("relayLine"));
            const QRegularExpression lanes(QStringLiteral("(\\d+) lanes"));
            const QRegularExpressionMatch match = lanes.match(line ? line->text() : QString());
            // A card without a line, or with a line that names no lanes, yields "?", so the
            // comparison fails and shows which relay is meant. A text ending in "3 lanes" on relay
            // 2's card becomes "Relay 2: 3 lanes".
            lines.append(QStringLiteral("Relay %1: %2 lanes")
                             .arg(card->property("relayNumber").toInt())
                             .arg(match.hasMatch() ? match.captured(1) : QStringLiteral("?")));
        }
        return lines;
    }
    // Builds the lines in ascending relay number, since a QHash has no order of its own. Relay 1
    // with 4 lanes and relay 2 with 3 give "Relay 1: 4 lanes" and "Relay 2: 3 lanes", in the form
    // relayCardLines returns.
    static QStringList expectedLines(const QHash<int, int>& lanesByRelay)
    {
        QList<int> numbers = lanesByRelay.keys();
        std::sort(numbers.begin(), numbers.end());
        QStringList lines;
        for (int number : numbers) {
            lines.append(QStringLiteral("Relay %1: %2 lanes").arg(number).arg(lanesByRelay.value(number)));
        }
        return lines;
    }

private:
    // One home for the process: its database lives as long as the process.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

// The moc output is included below because this class uses Q_OBJECT and is declared in a source
// file; without it the meta-object that lists the test slots would not be defined.
TARVEX_TEST_MAIN(TstRelayRunFromStart)
} // namespace tst_relay_run_from_start
#include "tst_relay_run_from_start.moc"
