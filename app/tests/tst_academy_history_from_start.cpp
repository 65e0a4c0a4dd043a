/*
 * Takes the past-matches sheet from its empty state to the review screen of a stored match. The
 * single test opens the sheet twice: first for its empty text and painted icons, then for the
 * entry made from two sessions. Those sessions are written by the external sqlite3 tool while the
 * sheet is closed, and the second opening reads them. The helpers give null or an empty string on
 * a miss, which suits both the polling and the comparisons.
 */
#include "practice_range_dashboard.h"

#include "modes/range_simulation/sim_tick_source.h"
#include "modes/range_simulation/ui/past_matches_sheet.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "modes/range_simulation/ui/simulation_review_screen.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_academy_history_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

namespace
{

// Path and SQL go as separate arguments, so no shell quoting is involved and one call may hold
// several statements. The result is false when the tool cannot start, runs past 30 seconds or
// exits with a non-zero code.
bool sqliteWrite(const QString& database, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), { database, sql });
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

// A null root or a missing label gives an empty string, so a comparison with a non-empty text
// fails with a message instead of crashing.
QString labelText(QWidget* root, const QString& name)
{
    auto* label = root != nullptr ? root->findChild<QLabel*>(name) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// A sheet may exist and yet be hidden, so visibility decides. Null means that none is on screen,
// which the test takes as the sign that the sheet has closed.
simulation::PastMatchesSheet* shownSheet(QWidget& window)
{
    for (auto* sheet : window.findChildren<simulation::PastMatchesSheet*>()) {
        if (sheet->isVisible()) {
            return sheet;
        }
    }
    return nullptr;
}

} // namespace

class TstAcademyHistoryFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot even when a failed QVERIFY has left the test early, so the run is
    // still ended.
    void cleanup()
    {
        test::PracticeRangeRun::end();
    }

    // The dashboard's "TX Academy History" lists the saved simulation runs, one row per run, and a
    // row opens its review.
    void theDashboardListsPastMatchesAndOpensTheirReview()
    {
        test::PracticeRangeRun run;
        simulation::registerRangeSimulationScreens(run.app.routes.roles, tarvex::test::registry(),
            run.pages, std::make_shared<simulation::QtSimTickSource>());
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        shell::Navigator* nav = shell::Navigator::of(dashboard);
        QVERIFY(nav != nullptr);

        QVERIFY(test::pressAppBarControl(dashboard, range::AppBarControl::academyHistory, "academy_history"));
        simulation::PastMatchesSheet* sheet = nullptr;
        // The lambda stores the sheet in the outer variable for the checks below, and it holds out
        // until loading is over so that they read settled texts.
        QVERIFY(test::waitUntil([&] {
            sheet = shownSheet(run.app.window);
            return sheet != nullptr && !sheet->isLoading();
        }));
        QCOMPARE(labelText(sheet, QStringLiteral("pastMatchesTitle")), QStringLiteral("TX Academy — Past Matches"));
        QCOMPARE(labelText(sheet, QStringLiteral("pastMatchesEmpty")),
            QStringLiteral("No TX Academy matches yet.\n\nRun a Championship Simulation to see it here."));
        // The title's clock and the close cross are the kit's painted signs, not picture characters.
        const QColor ink(0x42, 0x42, 0x42);
        auto* mark = sheet->findChild<QLabel*>(QStringLiteral("pastMatchesMark"));
        QVERIFY(mark != nullptr && mark->isVisible());
        QCOMPARE(mark->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::history, ink, 22).pixmap(22, 22).toImage());
        auto* close = sheet->findChild<QPushButton*>(QStringLiteral("pastMatchesClose"));
        QVERIFY(close->text().isEmpty());
        QCOMPARE(close->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::close, ink, 20).pixmap(20, 20).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*sheet).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*sheet).join(QLatin1Char('|'))));
        QTest::mouseClick(close, Qt::LeftButton);
        // The next opening polls through the same lookup and could accept the old sheet if it were
        // still on screen.
        QVERIFY(test::waitUntil([&] { return shownSheet(run.app.window) == nullptr; }));

        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        // The JSON has no single quotes, so it fits unescaped inside the SQL literal below. The
        // row's COMPLETED agrees with operator_status here, not with the session's status column,
        // which says in_progress.
        const QString state = QStringLiteral(R"({"event_id":"arw_yog_q","operator_status":"completed","elapsed_ms":59000})");
        QString insert;
        // For h1 this adds player pl_h1, then session h1, which refers to that player; h2 does the
        // same, and both sessions share grp_hist. The two-argument arg() fills both placeholders
        // in one pass, so the JSON is not scanned for more.
        for (const char* id : { "h1", "h2" }) {
            insert += QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('pl_%1', 'Shooter %1', "
                                     "'2025-03-07T08:00:00', '2025-03-07T08:00:00', '1234');"
                                     "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                     "createdAt, updatedAt, isSimulation, simSourceRef, academy_state_json, academy_session_group_id) "
                                     "VALUES ('%1', 'pl_%1', 'MatchType.match', 'in_progress', '2025-03-07T08:30:00', 'match', "
                                     "'2025-03-07T09:05:00', '2025-03-07T09:05:00', '2025-03-07T09:05:00', 1, 'arw_yog_q', '%2', "
                                     "'grp_hist');")
                          .arg(QString::fromLatin1(id), state);
        }
        QVERIFY(sqliteWrite(database, insert));

        QVERIFY(test::pressAppBarControl(dashboard, range::AppBarControl::academyHistory, "academy_history"));
        QVERIFY(test::waitUntil([&] {
            sheet = shownSheet(run.app.window);
            return sheet != nullptr && !sheet->isLoading();
        }));
        // Two sessions with one group id make one entry, and that id ends the row's object name.
        QCOMPARE(sheet->entries().size(), 1);
        auto* row = sheet->findChild<QPushButton*>(QStringLiteral("pastMatchRow_grp_hist"));
        QVERIFY(row != nullptr);
        QCOMPARE(labelText(row, QStringLiteral("pastMatchStatus")), QStringLiteral("COMPLETED"));
        QCOMPARE(labelText(row, QStringLiteral("pastMatchEvent")), QStringLiteral("arw_yog_q"));
        // The two sessions give the count. The time is the 09:05 of the update columns, not the
        // 08:30 start.
        QCOMPARE(labelText(row, QStringLiteral("pastMatchDetail")), QStringLiteral("2 real players  •  2025-03-07 09:05"));
        QTest::mouseClick(row, Qt::LeftButton);
        simulation::SimulationReviewScreen* review = nullptr;
        QVERIFY(test::waitUntil([&] { return (review = qobject_cast<simulation::SimulationReviewScreen*>(nav->top())) != nullptr; }));
        QCOMPARE(review->groupId(), QStringLiteral("grp_hist"));
        QVERIFY(test::waitUntil([&] { return shownSheet(run.app.window) == nullptr; }));
        // A row missing before the load has ended would prove nothing, so the lookup comes after
        // this wait.
        QVERIFY(test::waitUntil([&] { return !review->isLoading(); }));
        QVERIFY(review->findChild<QWidget*>(QStringLiteral("simReviewRow_2")) != nullptr);
    }
};

TARVEX_TEST_MAIN(TstAcademyHistoryFromStart)
} // namespace tst_academy_history_from_start
#include "tst_academy_history_from_start.moc"
