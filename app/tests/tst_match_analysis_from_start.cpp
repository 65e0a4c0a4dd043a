/*
 * Walks one long route through the running application: from the start screen through the guest's
 * PIN login to the solo home, then into the match analysis. Guest sessions built by a helper are
 * written to the session store before the login, and every figure checked later (tiles, section
 * titles, row counts) follows from that seeded list. The screens are reached through the
 * navigator's top page, polled until the expected type is there, so each step depends on the one
 * before it. Two more helpers read the screen's tile labels and section titles back as plain lists
 * for comparison.
 */
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/match_analysis_screen.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "composition/composition_root.h"
#include "event_sheet_row.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/section_card.h"
#include "shell/ui/training_door.h"
#include "storage/storage_settings.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_match_analysis_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using training::MatchMode;
using training::TargetType;

namespace
{

// Builds a session in memory without saving it. All shots go into one series, each worth 10 and
// 10.1, so 60 shots give a total of 600, about 606 in decimals. `hoursAgo` sets the age and so the
// place in a list ordered by time.
training::Session guestMatchSession(MatchMode mode, TargetType target, int shots, const QString& status, int hoursAgo)
{
    training::Session session;
    session.playerId = QStringLiteral("builtin-guest");
    session.matchType = mode;
    session.targetType = target;
    session.status = status;
    // All of the event the shooter logs in with: the analysis counts that event's sessions.
    session.eventType = training::EventType::airRifle10m;
    // An `hoursAgo` of 10 puts the start 36,000 seconds back. At 30 seconds a shot, 60 shots take
    // half an hour, so sessions seeded an hour apart do not overlap.
    session.startTime = QDateTime::currentDateTime().addSecs(-3600 * hoursAgo);
    training::Series series;
    // The id is read without being set here: a new Session already carries one, and the case later
    // finds rows and reports by it.
    series.sessionId = session.id;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        // x cycles through 1, 2 and 3 while y stays at -1, so the hits fall on three points
        // instead of one.
        shot.x = 1.0 + i % 3;
        shot.y = -1.0;
        shot.score = 10;
        shot.decimalScore = 10.1;
        shot.index = i;
        shot.timestamp = session.startTime.addSecs(30 * (i + 1));
        series.shots << shot;
        series.totalScore += 10;
        series.decimalTotalScore += 10.1;
    }
    // The session's totals are taken from its only series, which keeps the two levels in
    // agreement.
    session.totalScore = series.totalScore;
    session.totalDecimalScore = series.decimalTotalScore;
    // This copies the series as it stands, so it has to come after the loop; shots added to
    // `series` later would not reach the session.
    session.series = { series };
    return session;
}

// Takes only tiles whose direct parent is the summary card box, so the same tile type used
// elsewhere on the screen does not get into the list.
QStringList tileLabels(QWidget* screen)
{
    QStringList labels;
    for (auto* tile : screen->findChildren<analysis::AnalysisSummaryTile*>()) {
        if (tile->parentWidget() && tile->parentWidget()->objectName() == QStringLiteral("analysisSummaryCards")) {
            labels << tile->label();
        }
    }
    return labels;
}

// Collects the cards at any depth and whether visible or not, so a title missing from the list
// means that the section was not built at all.
QStringList sectionTitles(QWidget* screen)
{
    QStringList titles;
    for (auto* card : screen->findChildren<SectionCard*>()) {
        titles << card->title();
    }
    return titles;
}

} // namespace

class TstMatchAnalysisFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after the case even when a check in it failed, and by then the case's
    // local window and home are already destroyed.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void newUserOpensTheAnalysisFromTheSoloHome()
    {
        // Locals are destroyed in reverse order, so the home declared first outlasts the pages and
        // the window.
        tarvex::test::TestHome appHome;
        players::PlayerPages pages;
        tarvex::test::AppWindow app;
        QMainWindow& window = app.window;
        // Screens and report pages are registered before runApplication is handed the registry and
        // routes, so they are in place when the application starts.
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        players::registerPlayersHub(app.routes.roles, tarvex::test::registry(), pages);
        analysis::registerAnalysisScreens(tarvex::test::registry(), pages.home);
        tarvex::test::registerReportPages(tarvex::test::registry());
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();

        // 21 sessions of two modes' targets: 14 completed, 3 unfinished and 4 practice.
        auto store = tarvex::test::registry().lookup<training::SessionStore>();
        // The order matters at the end of the case: the first entry, 10 hours old, is the newest
        // and the last, 63 hours old, is the oldest.
        QList<training::Session> seeded;
        for (int i = 0; i < 7; ++i) {
            seeded << guestMatchSession(MatchMode::match60, TargetType::airRifle, 60, training::kSessionComplete, 10 + i);
            seeded << guestMatchSession(MatchMode::match40, TargetType::airPistol, 40, training::kSessionComplete, 30 + i);
        }
        for (int i = 0; i < 3; ++i) {
            seeded << guestMatchSession(MatchMode::match60, TargetType::airRifle, 20, training::kSessionInProgress, 50 + i);
        }
        // Practice sessions are stored as complete too, yet the tile counts them apart: 14
        // completed matches and 4 practices read "14C 3U 4P", not 18C.
        for (int i = 0; i < 4; ++i) {
            seeded << guestMatchSession(MatchMode::practice, TargetType::airRifle, 10, training::kSessionComplete, 60 + i);
        }
        // Each save is waited for, so all the sessions are stored before the guest logs in and a
        // screen reads them.
        for (const training::Session& session : std::as_const(seeded)) {
            QCoro::waitFor(store->saveSessionCritical(session));
        }

        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        // The cast needs no check because the wait above has just proved the type of the top page.
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(0);
        QVERIFY(tarvex::test::waitUntil([&] { return qobject_cast<TrainingDoor*>(nav->top()) != nullptr; }, 10000));
        QWidget* guestCard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            guestCard = nav->top()->findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
            return guestCard && guestCard->isVisible();
        }));
        // Clicks 8 pixels from the left edge at half height, not at the centre that mouseClick
        // uses by default.
        QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
        const auto clickWhenShown = [&window](const QString& name) {
            // Looked up afresh on each poll, since the button may not exist yet when the wait
            // begins. The result tells the caller whether it appeared; nothing is clicked if it
            // did not.
            QAbstractButton* button = nullptr;
            const bool shown = tarvex::test::waitUntil([&] {
                button = window.findChild<QAbstractButton*>(name);
                return button && button->isVisible();
            });
            if (shown) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return shown;
        };
        QLineEdit* pin = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (pin = window.findChild<QLineEdit*>(QStringLiteral("pinPromptField"))) != nullptr; }));
        pin->setText(storage::defaultGuestPin());
        QVERIFY(clickWhenShown(QStringLiteral("pinPromptVerify")));
        QVERIFY(clickWhenShown(QStringLiteral("completeProfileLater")));
        // The rifle, the event of the stored sessions, by the name the sheet shows.
        QVERIFY(tarvex::test::chooseSheetEvent(window, QStringLiteral("10m Air Rifle")));
        MatchSelectorScreen* home = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (home = qobject_cast<MatchSelectorScreen*>(nav->top())) != nullptr; }, 10000));
        // Being on top is not enough: a click on a button that is still disabled would do nothing,
        // so the home must have its card panel and an enabled analysis button first.
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr && home->analysisButton()->isEnabled(); }));

        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        analysis::MatchAnalysisScreen* screen = nullptr;
        // The screen comes up before its data, so the wait also covers loading; the error and the
        // sessions mean something only after that.
        QVERIFY(tarvex::test::waitUntil([&] {
            screen = qobject_cast<analysis::MatchAnalysisScreen*>(nav->top());
            return screen && !screen->isLoading();
        }));
        QVERIFY(!screen->error());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("matchAnalysisTitle"))->text(), QStringLiteral("Match Analysis"));
        const QString subtitle = screen->findChild<QLabel*>(QStringLiteral("matchAnalysisSubtitle"))->text();
        QVERIFY2(subtitle.startsWith(screen->player().name + QStringLiteral(" • ")), qPrintable(subtitle));
        QCOMPARE(screen->sessions().size(), 21);
        const QStringList tiles = tileLabels(screen);
        // Only the first three tiles and their order are fixed here; further tiles may follow.
        QCOMPARE(tiles.mid(0, 3), QStringList({ QStringLiteral("Sessions"), QStringLiteral("Avg Score"),
                                      QStringLiteral("Personal Best") }));
        auto* sessionsTile = screen->findChild<analysis::AnalysisSummaryTile*>(QStringLiteral("summaryTile_Sessions"));
        QCOMPARE(sessionsTile->value(), QStringLiteral("21"));
        QCOMPARE(sessionsTile->subtitle(), QStringLiteral("14C 3U 4P"));
        // The figure stands out large over its label and its small subtitle.
        const auto pixels = [&](const char* line) {
            // QFontInfo gives the size of the font really used, in pixels, even where the font was
            // set in points and QFont::pixelSize() would return -1.
            return QFontInfo(sessionsTile->findChild<QLabel*>(QString::fromLatin1(line))->font()).pixelSize();
        };
        QVERIFY2(pixels("tileValue") > pixels("tileLabel") && pixels("tileLabel") > pixels("tileSubtitle"),
            qPrintable(QStringLiteral("%1 / %2 / %3 px")
                           .arg(pixels("tileValue"))
                           .arg(pixels("tileLabel"))
                           .arg(pixels("tileSubtitle"))));

        // The whole list is compared, so an extra section, a missing one or a changed order fails,
        // and so does a wrong count in the first title.
        QCOMPARE(sectionTitles(screen),
            QStringList({ QStringLiteral("Session Overview (21)"), QStringLiteral("Score Trends"), QStringLiteral("Shot Placement"),
                QStringLiteral("Timing & Rhythm"), QStringLiteral("Series & Fatigue"),
                QStringLiteral("Practice vs Competition"), QStringLiteral("Compare Sessions") }));
        // No headband recordings: no biometrics section. Shot Placement lays the stored hits over the face.
        QWidget* placement = screen->findChild<QWidget*>(QStringLiteral("shotPlacement"));
        QVERIFY(placement);
        auto* heatmapTitle = placement->findChild<QLabel*>(QStringLiteral("chartTitle"));
        QVERIFY(heatmapTitle);
        QVERIFY2(heatmapTitle->text().startsWith(QStringLiteral("Shot Heatmap (")), qPrintable(heatmapTitle->text()));
        QVERIFY(placement->findChild<QWidget*>(QStringLiteral("shotHeatmapStack")));
        QWidget* overview = screen->findChild<QWidget*>(QStringLiteral("sessionOverview"));
        // The overview stops at 20 rows, one short of the 21 seeded sessions, which is what brings
        // up the button for the rest.
        QCOMPARE(overview->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^analysisSessionRow_"))).size(), 20);
        auto* showAll = overview->findChild<QPushButton*>(QStringLiteral("showAllSessions"));
        QVERIFY(showAll);
        QCOMPARE(showAll->text(), QStringLiteral("Show all 21 sessions"));

        // The oldest session is only in the sheet; a row there closes the sheet and opens the session.
        QTest::mouseClick(showAll, Qt::LeftButton);
        ModalOverlay* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (sheet = tarvex::test::openOverlay(window)) != nullptr; }));
        // Rows in the sheet carry the same object names as those in the overview, so the search
        // starts at the sheet and not at the window.
        QCOMPARE(sheet->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^analysisSessionRow_"))).size(), 21);
        const QString oldest = seeded.last().id;
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("analysisSessionRow_") + oldest), Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(nav->top())) != nullptr; }));
        QVERIFY(!report->isSecondGeneration());
        QCOMPARE(report->request().sessionId, oldest);
        QVERIFY(tarvex::test::openOverlay(window) == nullptr);
        nav->pop();
        // Compares pointers: going back must show the same screen object, which the steps below
        // keep using.
        QCOMPARE(nav->top(), screen);

        // Under any mode filter but All there is no practice-versus-competition section.
        QPushButton* m60 = screen->findChild<QPushButton*>(QStringLiteral("analysisModeBarChip2"));
        // The chip is found by position, so its text is checked before the click.
        QCOMPARE(m60->text(), QStringLiteral("M60"));
        QTest::mouseClick(m60, Qt::LeftButton);
        // Right after the click the screen may not be loading yet and still hold 21 sessions, so
        // the count is awaited as well: 7 completed and 3 unfinished 60-shot matches make 10.
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading() && screen->sessions().size() == 10; }));
        QVERIFY(!sectionTitles(screen).contains(QStringLiteral("Practice vs Competition")));
        // The tile is looked up again, which holds whether or not the filter made the screen
        // rebuild its tiles.
        QCOMPARE(screen->findChild<analysis::AnalysisSummaryTile*>(QStringLiteral("summaryTile_Sessions"))->subtitle(),
            QStringLiteral("7C 3U 0P"));

        // A row of the overview opens the Match Report.
        const QString newest = seeded.first().id;
        // The newest session is a 60-shot match, so its row is still listed under the M60 filter.
        auto* row = screen->findChild<QPushButton*>(QStringLiteral("analysisSessionRow_") + newest);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        // The session id is checked along with the page type, so a report on another session does
        // not pass.
        QVERIFY(tarvex::test::waitUntil([&] {
            auto* opened = qobject_cast<match_report::MatchReportScreen*>(nav->top());
            return opened != nullptr && opened->request().sessionId == newest;
        }));
    }
};

// A Q_OBJECT class defined in a source file needs its generated moc file included after the class,
// as below; without it the meta-object code would be missing at link time.
TARVEX_TEST_MAIN(TstMatchAnalysisFromStart)
} // namespace tst_match_analysis_from_start
#include "tst_match_analysis_from_start.moc"
