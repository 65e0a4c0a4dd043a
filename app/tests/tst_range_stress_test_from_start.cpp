#include "practice_range_dashboard.h"

#include "players/player.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/stress/stress_test_service.h"
#include "range/stress/ui/stress_test_panel.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/window_contrast.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_stress_test_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using test::laneTarget;

namespace
{

bool openStressTest(range::RangeDashboardScreen* dashboard)
{
    return test::pressAppBarControl(dashboard, range::AppBarControl::stressTest, "stress");
}

QString textOf(QWidget* within, const char* name)
{
    auto* label = within->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The fill of a button near its top edge, inside its border, as drawn in its window.
QColor fillOf(QWidget* within, const char* name)
{
    auto* button = within->findChild<QWidget*>(QString::fromLatin1(name));
    if (button == nullptr || !button->isVisible()) {
        return {};
    }
    const QImage drawn = button->window()->grab().toImage();
    return drawn.pixelColor(button->mapTo(button->window(), QPoint(button->width() / 2, 3)));
}

// The shown child of that name: a redrawn body's old header lingers hidden until its deletion runs.
template <typename T> T* shownChild(QWidget* within, const QString& name)
{
    for (T* candidate : within->findChildren<T*>(name)) {
        if (candidate->isVisible()) {
            return candidate;
        }
    }
    return nullptr;
}

// Whether the panel's title leads with the kit's painted table in ink, its cross in the theme's
// words beside it, both reading on the dialog's dark face.
bool showsTheKitsSigns(QWidget* panel, const QColor& ink)
{
    auto* sign = shownChild<QLabel>(panel, QStringLiteral("stressSign"));
    auto* close = shownChild<QToolButton>(panel, QStringLiteral("stressClose"));
    if (sign == nullptr || close == nullptr) {
        return false;
    }
    const auto kit = [](shell::KitIcon icon, const QColor& colour) {
        return shell::kitIcon(icon, colour, 22).pixmap(22, 22).toImage();
    };
    return shell::contrastRatio(ink, shell::palette::background) >= 4.5
        && shell::contrastRatio(shell::palette::text, shell::palette::background) >= 4.5
        && sign->pixmap().toImage() == kit(shell::KitIcon::table, ink)
        && close->icon().pixmap(22, 22).toImage() == kit(shell::KitIcon::close, shell::palette::text);
}

void click(QWidget* within, const QString& name)
{
    auto* button = within->findChild<QAbstractButton*>(name);
    QVERIFY2(button != nullptr, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

const QString kTestLine = QStringLiteral("{\"TEST\":6}");

} // namespace

class TstRangeStressTestFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    void theDashboardsStressTestBurnsInTheChosenLanesAndReportsTheirFaults()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        auto service = tarvex::test::registry().lookup<range::stress::StressTestService>();
        // Half an hour passes in six seconds, a 15 s cycle in 50 ms.
        service->setClock(range::stress::StressTestClock(300.0));

        QVERIFY(openStressTest(dashboard));
        range::stress::StressTestPanel* panel = nullptr;
        QVERIFY(test::waitUntil([&] {
            panel = run.app.window.findChild<range::stress::StressTestPanel*>();
            return panel != nullptr && panel->isVisible();
        }));
        QCOMPARE(textOf(panel, "stressTitle"), QStringLiteral("Stress Test"));
        // The title's sign is in its orange while the test waits, green while it runs and amber once
        // it ends with flagged lanes; the style's stock drawings were dark on the dark face.
        QVERIFY(test::waitUntil([&] { return showsTheKitsSigns(panel, QColor(0xF0, 0x88, 0x3E)); }));
        // A lane in session keeps the test from starting.
        players::Player shooter;
        shooter.name = QStringLiteral("Real");
        lanes.configureLane(5, shooter, training::EventType::airRifle10m, range::SessionType::unlimited,
            range::RuleSet::issf, true);
        lanes.startLaneSession(5, training::MatchPhase::match);
        QVERIFY(test::waitUntil([&] { return !panel->findChild<QPushButton*>(QStringLiteral("stressStart"))->isEnabled(); }));
        panel->startTest();
        QCOMPARE(shell::SnackBarMessenger::of(panel)->currentText(),
            QStringLiteral("Cannot run stress test while sessions are active — stop all sessions first"));
        QVERIFY(!service->isRunning());
        lanes.stopLaneSession(5);
        QVERIFY(test::waitUntil([&] {
            auto* start = panel->findChild<QPushButton*>(QStringLiteral("stressStart"));
            return start != nullptr && start->isEnabled();
        }));

        // Lanes 1 to 4 (127.0.0.2 to 127.0.0.5), every 15 s, until stopped.
        QCOMPARE(textOf(panel, "stressLanesHeader"), QStringLiteral("Target lanes  (8 of 8 connected)"));
        click(panel, QStringLiteral("laneSelectNone"));
        QVERIFY(test::waitUntil([&] { return panel->selection().isEmpty(); }));
        for (int lane = 1; lane <= 4; ++lane) {
            click(panel, QStringLiteral("laneChip%1").arg(lane));
            QVERIFY(test::waitUntil([&] { return panel->selection().contains(lane); }));
        }
        QVERIFY(test::waitUntil([&] { return panel->selection().size() == 4; }));
        QCOMPARE(textOf(panel, "stressLanesHeader"), QStringLiteral("Target lanes  (4 of 8 connected)"));
        // Each choice redraws the panel's body: the dialog grows to what the new body needs, every chip
        // whole and readable, where they were squeezed to their outline in the room of the first body.
        QVERIFY(test::waitUntil([&] {
            const auto chips
                = panel->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^laneChip\\d$")));
            return chips.size() == 8
                && std::all_of(chips.cbegin(), chips.cend(), [](const QPushButton* chip) {
                       return !chip->isVisible() || chip->height() >= chip->sizeHint().height();
                   });
        }));
        QCOMPARE(test::lowContrastTexts(*panel), QStringList {});
        click(panel, QStringLiteral("stressInterval_15"));
        click(panel, QStringLiteral("stressMax_none"));
        // The chosen chips are filled, the others not.
        QVERIFY(test::waitUntil([&] {
            return fillOf(panel, "stressInterval_15") != fillOf(panel, "stressInterval_30")
                && fillOf(panel, "stressInterval_30") == fillOf(panel, "stressInterval_60")
                && fillOf(panel, "stressMax_none") != fillOf(panel, "stressMax_1");
        }));
        click(panel, QStringLiteral("stressStart"));
        QVERIFY(service->isRunning());
        // Stop is a filled red button, not red words on a grey one.
        QVERIFY(test::waitUntil([&] {
            const QColor stop = fillOf(panel, "stressStop");
            return stop.red() > 200 && stop.green() < 120 && stop.blue() < 120;
        }));
        QCOMPARE(textOf(panel, "stressTitle"), QStringLiteral("Stress Test Running"));
        QVERIFY(test::waitUntil([&] { return showsTheKitsSigns(panel, QColor(0x3F, 0xB9, 0x50)); }));
        QCOMPARE(service->lanes(), (QList<int> { 1, 2, 3, 4 }));
        for (int lane = 1; lane <= 4; ++lane) {
            QVERIFY2(test::waitUntil(
                         [&] { return laneTarget(*run.fakes, lane).countReceived(kTestLine) >= 2; }, 20000),
                qPrintable(QString::number(lane)));
        }
        QCOMPARE(laneTarget(*run.fakes, 6).countReceived(kTestLine), 0);

        // What the targets report meanwhile is counted on their lanes.
        for (int i = 0; i < 22; ++i) {
            laneTarget(*run.fakes, 1).sendJson(Json { { "x", 0.1 * i }, { "y", 0.0 }, { "decimal", 10.9 } });
        }
        laneTarget(*run.fakes, 2).sendJson(Json { { "x", 1.0 }, { "y", 1.0 }, { "decimal", 0.0 } });
        laneTarget(*run.fakes, 2).sendJson(Json { { "x", 1.0 }, { "y", 2.0 }, { "decimal", 7.3 } });
        for (int i = 0; i < 6; ++i) {
            laneTarget(*run.fakes, 2)
                .sendJson(Json { { "REJECT", true }, { "SENSORS", 2 }, { "MISSING", "N, E" } });
        }
        laneTarget(*run.fakes, 3).sendJson(Json { { "type", "status" }, { "wifi", { { "rssi", -67.6 } } } });
        laneTarget(*run.fakes, 3).sendJson(Json { { "type", "status" }, { "wifi", { { "rssi", -58 } } } });
        QVERIFY(test::waitUntil(
            [&] {
                return service->stats()[1].phantom109 == 22 && service->stats()[2].rejects == 6
                    && service->stats()[2].phantomTotal == 2 && service->stats()[3].rssiMax == -58;
            },
            20000));
        laneTarget(*run.fakes, 4).closeClient();
        QVERIFY(test::waitUntil([&] { return service->stats()[4].disconnects == 1; }, 20000));
        QVERIFY(test::waitUntil([&] { return service->stats()[4].reconnects == 1; }, 30000));
        QCOMPARE(service->stats()[1].phantomTotal, 22);
        QCOMPARE(service->stats()[3].rssiMin, -67);

        // A lane in session shoots for real: its shot is no phantom.
        lanes.configureLane(2, shooter, training::EventType::airRifle10m, range::SessionType::unlimited,
            range::RuleSet::issf, true);
        lanes.startLaneSession(2, training::MatchPhase::match);
        laneTarget(*run.fakes, 2).sendJson(Json { { "x", 0.2 }, { "y", 0.1 }, { "ts", 5000 } });
        QVERIFY(test::waitUntil([&] { return lanes.getLane(2)->matchShots.size() == 1; }, 20000));
        QCOMPARE(service->stats()[2].phantomTotal, 2);
        lanes.stopLaneSession(2);

        // The interim report after half an hour.
        QVERIFY(test::waitUntil([&] { return service->reportsSaved() >= 1; }, 60000));
        QVERIFY(test::waitUntil(
            [&] { return textOf(panel, "stressLastReport").startsWith(QStringLiteral("Last: ")); }));
        QVERIFY(!service->lastReportPath()->endsWith(QStringLiteral("_FINAL.csv")));
        QVERIFY(service->lastReportPath()->startsWith(
            run.home.path() + QStringLiteral("/Documents/stress_tests/StressTest_")));

        // A pause stops the cycles.
        click(panel, QStringLiteral("stressPause"));
        QVERIFY(service->isPaused());
        QVERIFY(test::waitUntil([&] {
            return panel->findChild<QPushButton*>(QStringLiteral("stressPause"))->text()
                == QStringLiteral("Resume");
        }));
        // Lines already on their way may still land; no cycle starts while paused.
        const int cycles = service->totalCycles();
        const auto frozen = service->elapsed();
        test::spinFor(400);
        QCOMPARE(service->elapsed(), frozen);
        QCOMPARE(service->totalCycles(), cycles);
        click(panel, QStringLiteral("stressPause"));
        QVERIFY(!service->isPaused());

        // "Stop" asks first; "Keep running" keeps it running.
        click(panel, QStringLiteral("stressStop"));
        QDialog* question = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (question = panel->findChild<QDialog*>(QStringLiteral("stressStopQuestion"))) != nullptr;
        }));
        QCOMPARE(textOf(question, "stressStopBody"),
            QStringLiteral("A final CSV report will be saved. Continue?"));
        click(question, QStringLiteral("stressKeepRunning"));
        QVERIFY(service->isRunning());
        QVERIFY(test::waitUntil(
            [&] { return panel->findChild<QDialog*>(QStringLiteral("stressStopQuestion")) == nullptr; }));
        click(panel, QStringLiteral("stressStop"));
        QVERIFY(test::waitUntil([&] {
            return (question = panel->findChild<QDialog*>(QStringLiteral("stressStopQuestion"))) != nullptr;
        }));
        click(question, QStringLiteral("stressStopConfirm"));
        QVERIFY(!service->isRunning());
        QCOMPARE(textOf(panel, "stressTitle"), QStringLiteral("Stress Test Complete"));
        QCOMPARE(textOf(panel, "stressResultSummary"), QStringLiteral("2 healthy · 2 flagged"));
        QVERIFY(test::waitUntil([&] { return showsTheKitsSigns(panel, QColor(0xD2, 0x99, 0x22)); }));
        QVERIFY(
            textOf(panel, "stressFlagged_1").contains(QStringLiteral("MOTOR VIBRATION (check mounting)")));
        QVERIFY(textOf(panel, "stressFlagged_2").contains(QStringLiteral("SENSOR CABLE ISSUE")));
        QVERIFY(textOf(panel, "stressActive_4").contains(QStringLiteral("1 disconnects")));

        // The final report, as a spreadsheet's CSV reader takes it.
        const QString finalReport = *service->result()->lastReportPath;
        QVERIFY(finalReport.endsWith(QStringLiteral("_FINAL.csv")));
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import csv,sys\n"
                               "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8')))\n"
                               "print(rows[6][0])\n"
                               "head=rows[8]\n"
                               "for r in rows[9:]:\n"
                               "  d=dict(zip(head,r))\n"
                               "  "
                               "print(len(r),d['Lane'],d['Phantom_10.9'],d['Phantom_0.0'],d['Phantom_Other'],"
                               "d['Reject_N'],"
                               "d['Reject_E'],d['Disconnects'],d['Reconnects'],d['RSSI_Min'],d['RSSI_Max'],d["
                               "'Verdict'])\n"),
                finalReport });
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
            (QStringList { QStringLiteral("# Final: true"),
                QStringLiteral("17 1 22 0 0 0 0 0 0   MOTOR VIBRATION (check mounting)"),
                QStringLiteral("17 2 0 1 1 6 6 0 0   SENSOR CABLE ISSUE"),
                QStringLiteral("17 3 0 0 0 0 0 0 0 -67 -58 OK"),
                QStringLiteral("17 4 0 0 0 0 0 1 1   OK") }));

        // The operations log holds the start, the lanes' issues and the completion.
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        auto sql = [&](const QString& query) { return test::sqliteRead(database, query); };
        QVERIFY(test::waitUntil(
            [&] {
                return sql(QStringLiteral(
                           "SELECT COUNT(*) FROM ops_events WHERE type = 'stressTestCompleted'"))
                    == QStringLiteral("1");
            },
            20000));
        QCOMPARE(sql(QStringLiteral("SELECT message FROM ops_events WHERE type = 'stressTestStarted'")),
            QStringLiteral("Stress test started — 4 lanes, 15s interval"));
        QCOMPARE(sql(QStringLiteral(
                     "SELECT COUNT(*) FROM ops_events WHERE type = 'stressTestIssue' AND lane_number = 1 "
                     "AND severity = 'critical' AND message = 'Stress test: Motor vibration suspected — 21× "
                     "10.9 phantoms'")),
            QStringLiteral("1"));
        QCOMPARE(sql(QStringLiteral(
                     "SELECT COUNT(*) FROM ops_events WHERE type = 'stressTestIssue' AND lane_number = 2 "
                     "AND message = 'Stress test: Sensor reject (5× total, missing N, E)'")),
            QStringLiteral("1"));
        // Lane 4's first issue is its disconnect, or a cycle's write that failed before the close was seen.
        QVERIFY(sql(QStringLiteral(
                        "SELECT COUNT(*) FROM ops_events WHERE type = 'stressTestIssue' AND lane_number = 4 "
                        "AND message IN ('Stress test: Disconnected (1× total)', 'Stress test: Socket write "
                        "failed')"))
                    .toInt()
            >= 1);
        // The non-critical issues of a lane come at most once a minute: lane 1's noise line, lane 2's first
        // reject.
        QCOMPARE(sql(QStringLiteral("SELECT COUNT(*) FROM ops_events WHERE type = 'stressTestIssue' AND "
                                    "lane_number = 1 AND severity = 'warning'")),
            QStringLiteral("1"));
        QVERIFY(sql(QStringLiteral("SELECT message FROM ops_events WHERE type = 'stressTestCompleted'"))
                    .endsWith(QStringLiteral(" cycles, 2 flagged lanes")));

        click(panel, QStringLiteral("stressResultClose"));
        QVERIFY(!service->result());
    }
};

TARVEX_TEST_MAIN(TstRangeStressTestFromStart)
} // namespace tst_range_stress_test_from_start
#include "tst_range_stress_test_from_start.moc"
