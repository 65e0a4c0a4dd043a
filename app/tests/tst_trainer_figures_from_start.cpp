/*
 * Runs the solo trainer with two stored 60-shot matches, one rifle and one pistol, and checks that
 * each screen shows the figures of the right event. The matches are built in memory, saved while
 * the app is being opened, and then read back through the screens by mouse clicks. The steps form
 * one chain: event sheet, home, match analysis, back to home, profile, match report, back to
 * profile, player analysis. Each step needs the navigator to stand where the one before left it,
 * so the pops in between matter as much as the clicks.
 */
#include "report_pages.h"
#include "solo_trainer_app.h"

#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/match_analysis_screen.h"
#include "analysis/ui/player_analysis_screen.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_stats_screen.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "training/event_rules.h"

#include <QLabel>

#include <cmath>

namespace tst_trainer_figures_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;

namespace
{

storage::Database& database()
{
    return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
}

// A completed 60-shot match of the guest stored under its event: every shot the same decimal.
training::Session storedMatch(const QString& id, training::EventType event, double decimal, int daysAgo)
{
    training::Session match { .id = id };
    match.playerId = QStringLiteral("builtin-guest");
    match.matchType = training::MatchMode::match60;
    match.eventType = event;
    // Derived from the event so that the two cannot disagree; the report opened later is checked
    // for both the event and this target type.
    match.targetType = training::targetTypeForEvent(event);
    match.status = training::kSessionComplete;
    match.startTime = QDateTime::currentDateTime().addDays(-daysAgo);
    // Six series of ten shots give the 60 shots that match60 stands for; a change to either loop
    // bound also changes the totals expected further down.
    for (int k = 0; k < 6; ++k) {
        training::Series series;
        series.sessionId = match.id;
        series.index = k;
        for (int i = 0; i < 10; ++i) {
            training::Shot shot;
            // x cycles through -1, 0, 1 and y through -1.5, -0.5, 0.5, 1.5. The cycles of 3 and 4
            // repeat together only after 12 shots, so the ten shots of a series land on ten
            // different points.
            shot.x = (i % 3) - 1.0;
            shot.y = (i % 4) - 1.5;
            shot.decimalScore = decimal;
            // The cast drops the fraction, so whole and decimal totals differ: 9.7 scores 9 and
            // sums to 540 against 582.0, while 6.1 scores 6 and sums to 360 against 366.0. That
            // gap shows which total a screen uses.
            shot.score = static_cast<int>(decimal);
            shot.index = i;
            // Shots are 40 seconds apart across the whole match: the last one, k = 5 and i = 9,
            // falls 40 * 59 = 2360 seconds after the start.
            shot.timestamp = match.startTime.addSecs(40 * (10 * k + i));
            series.shots << shot;
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        match.totalScore += series.totalScore;
        match.totalDecimalScore += series.decimalTotalScore;
        match.series << series;
    }
    return match;
}

// A missing label gives a null string, so the comparison in the test fails with a readable message
// instead of a null pointer being followed.
QString reportValue(QWidget* report, const QString& label)
{
    auto* value = report->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
    return value != nullptr ? value->text() : QString();
}

} // namespace

class TstTrainerFiguresFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row, also when a failed check has returned early from the test, so the
    // next window size does not inherit this app.
    void cleanup() { test::endSoloTrainerApp(); }

    // A shooter of two events logs in with the pistol: the event sheet counts each event's own
    // matches, the analysis holds the pistol's alone, a rifle match opened from the profile is
    // drawn as a rifle match with its decimal average, and the profile leads on to the analysis.
    void aShooterOfTwoEventsSeesEachEventsOwnFigures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void aShooterOfTwoEventsSeesEachEventsOwnFigures()
    {
        QFETCH(QSize, window);
        SoloTrainerApp app(window);
        analysis::registerAnalysisScreens(tarvex::test::registry(), app.pages.home);
        tarvex::test::registerReportPages(tarvex::test::registry());
        app.eventChoice = QStringLiteral("10m Air Pistol");
        QString rifleLine;
        QString pistolLine;
        // Runs while the home is being opened, when the event sheet is up, and copies the texts
        // because the sheet is gone by the time they are compared. A row that is not found leaves
        // its string empty, which fails the comparison.
        app.atEventSheet = [&] {
            if (QAbstractButton* row = app.eventRowNamed(QStringLiteral("10m Air Rifle"))) {
                rifleLine = row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text();
            }
            if (QAbstractButton* row = app.eventRowNamed(QStringLiteral("10m Air Pistol"))) {
                pistolLine = row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text();
            }
        };
        const training::Session rifle = storedMatch(QStringLiteral("rifle-match"), training::EventType::airRifle10m, 9.7, 2);
        const training::Session pistol = storedMatch(QStringLiteral("pistol-match"), training::EventType::airPistol10m, 6.1, 1);
        // The callback fills the store before the screens read it. Waiting for each save matters:
        // a save still pending could leave the event sheet without that match.
        MatchSelectorScreen* home = app.openSoloHome([&] {
            test::storeGuestWithEvents({ QStringLiteral("airPistol10m"), QStringLiteral("airRifle10m") });
            auto store = tarvex::test::registry().lookup<training::SessionStore>();
            QCoro::waitFor(store->saveSessionCritical(rifle));
            QCoro::waitFor(store->saveSessionCritical(pistol));
        });
        QVERIFY(home != nullptr);
        // With a single match per event, best and average are equal: 60 * 9.7 = 582.0 here and 60
        // * 6.1 = 366.0 for the pistol.
        QCOMPARE(rifleLine, QStringLiteral("1 sessions | PB: 582.0 | Avg: 582.0"));
        QCOMPARE(pistolLine, QStringLiteral("1 sessions | PB: 366.0 | Avg: 366.0"));

        // The analysis is the pistol's, as its title says.
        QVERIFY(test::waitUntil([&] { return home->analysisButton()->isEnabled(); }));
        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        analysis::MatchAnalysisScreen* screen = nullptr;
        // The cast gives null until the new screen is on top, and the loading check keeps the
        // figures from being read before the sessions have arrived.
        QVERIFY(test::waitUntil([&] {
            screen = qobject_cast<analysis::MatchAnalysisScreen*>(app.nav->top());
            return screen && !screen->isLoading();
        }));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("matchAnalysisSubtitle"))->text().endsWith(QStringLiteral(" • AP 10m")));
        QCOMPARE(screen->sessions().size(), 1);
        QCOMPARE(screen->sessions().first().sessionId, pistol.id);
        // The tile shows the whole-ring total, 60 * 6 = 360, although the event sheet gave 366.0
        // for the same match.
        QCOMPARE(screen->findChild<analysis::AnalysisSummaryTile*>(QStringLiteral("summaryTile_Avg Score"))->value(),
            QStringLiteral("360"));
        app.nav->pop();

        // The rifle match from the profile's history: its own face, its decimal average.
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QPushButton* profileButton = nullptr;
        QVERIFY(test::waitUntil([&] {
            ModalOverlay* overlay = test::openOverlay(app.shown());
            profileButton = overlay ? overlay->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile")) : nullptr;
            return profileButton != nullptr;
        }));
        QTest::mouseClick(profileButton, Qt::LeftButton);
        players::PlayerStatsScreen* profile = nullptr;
        QVERIFY(test::waitUntil([&] {
            profile = qobject_cast<players::PlayerStatsScreen*>(app.nav->top());
            return profile && !profile->isLoading();
        }));
        QPushButton* card = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (card = profile->findChild<QPushButton*>(QStringLiteral("sessionCard_") + rifle.id)) != nullptr; }));
        QTest::mouseClick(card, Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr; }));
        QVERIFY(!report->isSecondGeneration());
        QCOMPARE(report->request().eventType, std::optional<training::EventType>(training::EventType::airRifle10m));
        QCOMPARE(report->request().targetType, training::TargetType::airRifle);
        QVERIFY(report->request().decimalScoring);
        QCOMPARE(reportValue(report, QStringLiteral("Target Type")), QStringLiteral("airRifle"));
        // 582.0 / 60 = 9.7; an average of the whole-ring scores would be 9.0.
        QCOMPARE(reportValue(report, QStringLiteral("Average")), QStringLiteral("9.7"));
        // A series page draws each series on a square face, the whole group on it.
        report->goToPage(2);
        QVERIFY(test::waitUntil([&] { return report->currentPage() == 2; }));
        QWidget* face = nullptr;
        // The search starts from the current page's widget, so a face of the same name on another
        // page cannot satisfy it.
        QVERIFY(test::waitUntil([&] {
            face = report->currentPageWidget() ? report->currentPageWidget()->findChild<QWidget*>(QStringLiteral("seriesTarget1")) : nullptr;
            return face != nullptr && face->isVisible();
        }));
        // One pixel of difference is allowed for rounding in the layout; on failure the message
        // gives the measured size.
        QVERIFY2(std::abs(face->width() - face->height()) <= 1 && face->width() >= 120,
            qPrintable(QStringLiteral("%1 x %2").arg(face->width()).arg(face->height())));
        app.nav->pop();
        // Compares pointers: the profile must be the same screen as before, since its buttons are
        // used again below.
        QCOMPARE(app.nav->top(), profile);

        // The profile's ANALYSIS button opens the player's analysis screen.
        auto* analysisButton = profile->findChild<QPushButton*>(QStringLiteral("profileAnalysisButton"));
        QVERIFY(analysisButton != nullptr);
        QVERIFY(analysisButton->isVisible());
        QVERIFY(analysisButton->text().contains(QStringLiteral("ANALYSIS")));
        QTest::mouseClick(analysisButton, Qt::LeftButton);
        analysis::PlayerAnalysisScreen* playerAnalysis = nullptr;
        QVERIFY(test::waitUntil([&] {
            playerAnalysis = qobject_cast<analysis::PlayerAnalysisScreen*>(app.nav->top());
            return playerAnalysis && !playerAnalysis->isLoading();
        }));
        QCOMPARE(playerAnalysis->player().id, QStringLiteral("builtin-guest"));
        // The guest has two stored matches, yet one is expected, as the login chose the pistol.
        QCOMPARE(playerAnalysis->sessions().size(), 1);
    }
};

TARVEX_TEST_MAIN(TstTrainerFiguresFromStart)
} // namespace tst_trainer_figures_from_start
#include "tst_trainer_figures_from_start.moc"
