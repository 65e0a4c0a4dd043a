/*
 * Drives the application's own screens to a session's Match Report and opens the Velorin analysis
 * from the report's action, once for a session shot with the simulated band and once for one
 * written straight into the store. The first path waits for the shots and their biometric windows
 * to reach the database before it leaves the solo screen; the second has no recording and expects
 * its page at once. Both tests work on the shared test registry, which init() fills with the pages
 * beforehand.
 */
#include "analysis/sessions/mode_sessions_screen.h"
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/analysis/film_frame_view.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "headband_from_start.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"
#include "training/session_store.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_velorin_analysis_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

namespace
{

// From the solo home through the mode's stored sessions to the Match Report of one of them.
match_report::MatchReportScreen* openStoredReport(SoloTrainerApp& app, players::ui::MatchSelectorScreen& home,
    training::MatchMode mode, const QString& sessionId)
{
    if (!app.chooseInModeDialog(home, mode, QStringLiteral("matchModeDialogLoad"))) {
        return nullptr;
    }
    analysis::ModeSessionsScreen* browser = nullptr;
    QWidget* card = nullptr;
    // The top screen is asked for again on each poll, because the browser appears and loads some
    // time after the dialog closes. While it is absent or still loading, card stays null and the
    // wait goes on; after ten seconds the helper gives up and returns null.
    if (!tarvex::test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(app.nav->top());
            card = browser && !browser->isLoading() ? browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + sessionId) : nullptr;
            return card != nullptr;
        }, 10000)) {
        return nullptr;
    }
    QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
    match_report::MatchReportScreen* report = nullptr;
    // The wait's own result is dropped: a poll that finds another screen on top sets report to
    // null, so a timeout also ends in a null return.
    tarvex::test::waitUntil(
        [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr; });
    return report;
}

// Gathers the text of every label of that name at any depth below root. Comparing the result with
// a one-entry list therefore checks both the wording and that there is exactly one such label.
QStringList texts(QWidget* root, const QString& name)
{
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>(name)) {
        found << label->text();
    }
    return found;
}

} // namespace

// A session shot with the headband, opened from its Match Report's Velorin action, from the start screen.
class tst_VelorinAnalysisFromStart : public QObject
{
    Q_OBJECT

    // The analyses' extras: these tests open them without the report module's session PDF.
    biometrics::VelorinAnalysisExtras m_velorin;

private Q_SLOTS:
    // Qt Test runs this before each test function, so both start with the pages registered. The
    // report pages go in first, as the argument of the outer call.
    void init()
    {
        biometrics::registerVelorinAnalysisScreens(tarvex::test::registry(),
            tarvex::test::registerReportPages(tarvex::test::registry()), m_velorin);
    }

    // Runs after each test function even when a failed check has returned from it early, so the
    // app is ended either way.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aRecordedSessionOpensItsAnalysis()
    {
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };
        for (int shot = 0; shot < 4; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        // Both counts must reach four before the report opens, as the analysis is later expected
        // to hold four shots. The focus level and the window are stored in different tables, so
        // each gets its own wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM shots WHERE focus_level IS NOT NULL")).toInt() == 4; }, 15000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("4"); }, 20000));
        // The solo screen's review opens the session's Match Report.
        QVERIFY(app.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr; }));
        auto* velorin = report->findChild<QToolButton*>(QStringLiteral("reportAction_velorin"));
        QVERIFY(velorin);
        QCOMPARE(velorin->toolTip(), QStringLiteral("Velorin Analysis"));
        QTest::mouseClick(velorin, Qt::LeftButton);

        biometrics::VelorinAnalysisRoute* route = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (route = qobject_cast<biometrics::VelorinAnalysisRoute*>(app.nav->top())) != nullptr; }));
        // First the orange wait for the recording.
        QVERIFY(route->findChild<QProgressBar*>(QStringLiteral("velorinRouteProgress")));
        // The route is on top before its screen exists. screen() gives null until then, and the
        // screen in turn loads its state, so the checks on state() come after both waits.
        biometrics::VelorinAnalysisScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (screen = route->screen()) != nullptr; }));
        QCOMPARE(texts(screen, QStringLiteral("velorinAnalysisTitle")), QStringList { QStringLiteral("Velorin Analysis") });
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }, 15000));
        QVERIFY(!screen->state().error);
        QCOMPARE(screen->state().shots.size(), 4);
        QVERIFY(!screen->state().focusRows.isEmpty());
        const QStringList sections = screen->sectionTitles();
        // indexOf gives -1 for a missing title, which would sort before anything. Confirming the
        // first title here keeps the order check below from passing without it; a missing Session
        // Summary fails there, since no index is below -1.
        QVERIFY2(sections.contains(QStringLiteral("Every Shot, Every Measure")), qPrintable(sections.join(u',')));
        QVERIFY(sections.indexOf(QStringLiteral("Every Shot, Every Measure")) < sections.indexOf(QStringLiteral("Session Summary")));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("everyShotCell_4_1")));
        QVERIFY(screen->shareButton()->isEnabled());
        // One card for the session's one series, its focus in the heading; "Trimmed" turns it into the
        // four shots' review frames of the 10 m session and leaves the sections as they were.
        QCOMPARE(texts(screen, QStringLiteral("seriesCardTitle")), QStringList { QStringLiteral("Series 1") });
        QVERIFY(texts(screen, QStringLiteral("seriesCardStatus")).value(0).startsWith(QStringLiteral("Avg Focus: ")));
        QVERIFY(screen->findChildren<QWidget*>(QStringLiteral("reviewFrame")).isEmpty());
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("seriesFocusChart")).size(), 1);
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("seriesHeartStrip")).size(), 1);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("velorinViewTrimmed")), Qt::LeftButton);
        QVERIFY(screen->state().filmData);
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("reviewFrame")).size(), 4);
        // The frames are painted: the film's card over its dark ground, and its closing logo is at hand.
        QVERIFY(screen->state().filmData->logo.has_value());
        for (QWidget* cell : screen->findChildren<QWidget*>(QStringLiteral("reviewFrame"))) {
            auto* view = dynamic_cast<tarvex::biometrics::FilmFrameView*>(cell);
            QVERIFY(view != nullptr);
            // RGB32 makes each pixel opaque, so it can be compared directly with qRgb(), which
            // also sets full alpha.
            const QImage frame = view->frameImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY(!frame.isNull());
            // Samples one pixel in four, every second one in each direction, and counts those that
            // differ from the ground colour. Times four, the count estimates the drawn area, which
            // must exceed a fiftieth of the frame. For 200 by 100 pixels there are 5000 samples
            // and the limit is 400, so 101 differing samples pass and 100 do not.
            int drawn = 0;
            for (int y = 0; y < frame.height(); y += 2) {
                for (int x = 0; x < frame.width(); x += 2) {
                    drawn += frame.pixel(x, y) != qRgb(0x0B, 0x0E, 0x11);
                }
            }
            QVERIFY(drawn * 4 > frame.width() * frame.height() / 50);
        }
        QVERIFY(screen->findChildren<QWidget*>(QStringLiteral("seriesFocusChart")).isEmpty());
        QCOMPARE(screen->sectionTitles(), sections);
        // The guest has this one recording: no Focus History link yet.
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("analysis_focus_trends_button")));
        QVERIFY(app.clickWhenShown(QStringLiteral("velorinAnalysisBack")));
        // Comparing pointers shows that going back uncovers the very report that was left, not a
        // new one.
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav->top() == report; }));
    }

    // With no recording the page must stand complete straight after the click: no progress phase,
    // no loading and not one database statement.
    void aSessionWithoutTheHeadbandShowsThePromotionAndReadsNothing()
    {
        SoloTrainerApp app;
        players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        training::Session match;
        match.playerId = QStringLiteral("builtin-guest");
        match.matchType = training::MatchMode::match60;
        match.status = training::kSessionComplete;
        match.startTime = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
        training::Series series;
        series.sessionId = match.id;
        for (int i = 0; i < 3; ++i) {
            training::Shot shot;
            shot.score = 9;
            shot.decimalScore = 9.5;
            shot.index = i;
            shot.timestamp = match.startTime.addSecs(30 * i);
            series.shots << shot;
        }
        // Done after the loop because the braces copy the series; shots added to it later would
        // not reach the match.
        match.series = { series };
        // waitFor runs an event loop until the coroutine ends, so the session is stored before the
        // browser looks for it.
        QCoro::waitFor(tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(match));
        match_report::MatchReportScreen* report = openStoredReport(app, *home, training::MatchMode::match60, match.id);
        QVERIFY(report);
        auto* velorin = report->findChild<QToolButton*>(QStringLiteral("reportAction_velorin"));
        QVERIFY(velorin);
        // Gives the report time to finish reads of its own, which would otherwise be counted
        // against the click.
        QTest::qWait(200);
        storage::Database* db = QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());
        // The counter covers the whole database object, so nothing that runs statements may be put
        // between this reading and the comparison below.
        const std::uint64_t before = db->statementsRun();
        QTest::mouseClick(velorin, Qt::LeftButton);
        biometrics::VelorinAnalysisRoute* route = qobject_cast<biometrics::VelorinAnalysisRoute*>(app.nav->top());
        QVERIFY(route);
        biometrics::VelorinAnalysisScreen* screen = route->screen();
        QVERIFY(screen);
        QCOMPARE(db->statementsRun(), before);
        QVERIFY(!screen->isLoading());
        QCOMPARE(texts(screen, QStringLiteral("velorinAnalysisTitle")), QStringList { QStringLiteral("Velorin") });
        QCOMPARE(texts(screen, QStringLiteral("velorinFeatureText")),
            QStringList({ QStringLiteral("Real-time focus % at every shot"),
                QStringLiteral("Full series timeline graphs with shot markers"),
                QStringLiteral("Pre-shot focus buildup analysis (10s window)"),
                QStringLiteral("Blink detection at critical moments"), QStringLiteral("Focus-score correlation insights") }));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("velorinSampleChart")));
        QVERIFY(!screen->shareButton());
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("velorinViewFull")));
    }
};

TARVEX_TEST_MAIN(tst_VelorinAnalysisFromStart)
} // namespace tst_velorin_analysis_from_start
#include "tst_velorin_analysis_from_start.moc"
