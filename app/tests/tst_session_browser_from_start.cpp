/*
 * Drives the started application from the solo home through the sessions browser and back into
 * shooting, by real clicks on the widgets a user would press. A practice session of three shots is
 * first written to the session store, so that the browser has something to list. The mode dialog's
 * load button then leads to the browser, and the card's resume button to the solo screen. Screens
 * and dialogs appear asynchronously, so the test polls for them before touching their children.
 */
#include "analysis/sessions/mode_sessions_screen.h"
#include "analysis/sessions/training_screen_registration.h"
#include "channel/messenger_link.h"
#include "composition/composition_root.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "shell/ui/training_door.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "solo_trainer_app.h"
#include "storage/storage_settings.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_session_browser_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using training::MatchMode;

namespace
{

} // namespace

class TstSessionBrowserFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after the test function even when a failed QVERIFY has returned from it early.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void loadSessionsResumesAPracticeSessionCountingUp()
    {
        test::SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        QMainWindow& window = trainer.window->window;
        Navigator* nav = trainer.nav;

        // The seeded guest left a practice session after three shots.
        training::Session practice;
        practice.playerId = QStringLiteral("builtin-guest");
        practice.matchType = MatchMode::practice;
        practice.startTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
        practice.shotsRemaining = 996;
        practice.remainingTime = std::chrono::minutes(4);
        practice.currentPhase = training::MatchPhase::match;
        training::Series series;
        // This id ties the whole test together: it links the series to its session, names the card
        // in the browser and is what the resumed controller must report.
        series.sessionId = practice.id;
        for (int i = 0; i < 3; ++i) {
            training::Shot shot;
            shot.score = 10;
            shot.decimalScore = 10.2;
            shot.index = i;
            series.shots << shot;
        }
        // The list takes a copy of the series, so the shots have to be in it by now.
        practice.series = { series };
        // Blocks until the store's coroutine has finished, so the session is stored before the
        // mode dialog is opened.
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(practice));

        home->onMatchModeSelected(MatchMode::practice);
        QVERIFY(test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(window);
            return overlay && overlay->findChild<QPushButton*>(QStringLiteral("matchModeDialogLoad"));
        }));
        QTest::mouseClick(tarvex::test::openOverlay(window)->findChild<QPushButton*>(QStringLiteral("matchModeDialogLoad")),
            Qt::LeftButton);
        analysis::ModeSessionsScreen* browser = nullptr;
        // The top screen may already be the browser while it still loads, and the card is looked
        // up without a further wait, so both conditions are awaited.
        QVERIFY(test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(nav->top());
            return browser && !browser->isLoading();
        }));
        QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + practice.id);
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardShots"))->text(), QStringLiteral("3"));
        // Taken with the browser on top. An equal depth after resuming shows that the solo screen
        // replaced the browser: from a depth of 3, a screen laid over it would give 4.
        const int depth = nav->depth();

        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("resumeSession")), Qt::LeftButton);
        solo::HomeScreen* solo = nullptr;
        QVERIFY(
            test::waitUntil([&] { return (solo = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }));
        QCOMPARE(nav->depth(), depth);
        solo::HomeScreenController& controller = solo->controller();
        QCOMPARE(controller.preset().timerMode, training::TimerMode::countUp);
        // Polled, because the screen can be on top before its controller has taken up the stored
        // session.
        QVERIFY(test::waitUntil([&] { return controller.state.sessionId == practice.id; }, 10000));
    }
};

TARVEX_TEST_MAIN(TstSessionBrowserFromStart)
} // namespace tst_session_browser_from_start
#include "tst_session_browser_from_start.moc"
