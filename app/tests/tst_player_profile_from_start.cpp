/*
 * Starts the application as a new user, stores four guest sessions and walks by clicks from the
 * door chooser to the guest's profile and on to a session's report. The sessions go in through the
 * SessionStore before the first click, and the profile and the report are later compared with
 * those same values. Each step waits for the page or control that the previous click brings up, so
 * the steps can't be reordered. The screens are registered before runApplication() is given the
 * registry and routes, and cleanup() resets the services and the cloud backend afterwards.
 */
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "composition/composition_root.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/player_stats_screen.h"
#include "players/ui/players_hub_screen.h"
#include "players/ui/profile_session_history.h"
#include "report_pages.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/training_door.h"
#include "storage/storage_settings.h"
#include "target/ui/target_face_view.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QCoroTask>
#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_player_profile_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using training::MatchMode;
using training::TargetType;

namespace
{

// Builds a completed session with one series of a single shot. The totals are the caller's and are
// not summed from that shot, so a session can show 391 (404.7) while holding one shot of 10.3.
training::Session guestSession(MatchMode mode, TargetType target, double whole, double decimal,
    int minutesAgo, bool sightingOnly = false)
{
    training::Session session;
    session.playerId = QStringLiteral("builtin-guest");
    session.matchType = mode;
    session.targetType = target;
    session.status = training::kSessionComplete;
    session.totalScore = whole;
    session.totalDecimalScore = decimal;
    // minutesAgo 30 puts the start 1800 seconds before now. The callers pass different values, so
    // the four sessions differ in age.
    session.startTime = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    training::Shot shot;
    shot.score = 10;
    shot.decimalScore = 10.3;
    // The type and the list the shot goes into are chosen by the same flag and have to agree: a
    // sighting shot belongs in sightingShots, a match shot in shots.
    shot.type = sightingOnly ? training::ShotType::sighting : training::ShotType::match;
    training::Series series;
    // Nothing here sets the session's id; the series takes the one the session was constructed
    // with, and the case later finds the session's card by that id.
    series.sessionId = session.id;
    (sightingOnly ? series.sightingShots : series.shots) << shot;
    // Stores a copy of the series, so the shot has to be added before this line.
    session.series = { series };
    return session;
}

} // namespace

class TstPlayerProfileFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void newUserOpensTheProfileFromTheSoloHome()
    {
        // Declared first and therefore destroyed last, after the window and everything else that
        // may still use the home's files.
        test::TestHome appHome;
        players::PlayerPages pages;
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        players::registerPlayersHub(app.routes.roles, tarvex::test::registry(), pages);
        tarvex::test::registerReportPages(tarvex::test::registry());
        // waitFor() runs the event loop until the coroutine has finished, so the case can go on as
        // ordinary sequential code.
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();

        // The seeded guest trains practice, a 40-shot match and finals; one session has only sighters.
        auto store = tarvex::test::registry().lookup<training::SessionStore>();
        // Kept in a variable of its own because its id, its start time and its totals are what the
        // profile card and the report are checked against.
        const training::Session match40
            = guestSession(MatchMode::match40, TargetType::airRifle, 391, 404.7, 30);
        for (const training::Session& session :
            { guestSession(MatchMode::finals, TargetType::airRifle, 95, 0, 40), match40,
                guestSession(MatchMode::practice, TargetType::airPistol, 10, 10.3, 20),
                guestSession(MatchMode::match60, TargetType::airRifle, 0, 0, 10, true) }) {
            // Each save is awaited, so all four sessions are stored before the profile is opened
            // and reads them.
            QCoro::waitFor(store->saveSessionCritical(session));
        }

        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        // The plain cast is sound here because the wait above ended on a successful qobject_cast
        // of the same page.
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(0);
        QVERIFY(test::waitUntil([&] { return qobject_cast<TrainingDoor*>(nav->top()) != nullptr; }, 10000));
        // Through the players hub: the guest, its PIN, its hand left for later and its first event.
        QWidget* guestCard = nullptr;
        // The hub can be on top before its cards are, so the card is looked up again on each turn
        // until it exists and is visible.
        QVERIFY(test::waitUntil([&] {
            guestCard = nav->top()->findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
            return guestCard && guestCard->isVisible();
        }));
        QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
        // Waits for a named button anywhere in the window and clicks it. A button that never
        // appears gives false, so the caller's QVERIFY shows which step stopped.
        const auto clickWhenShown = [&window](const QString& name) {
            QAbstractButton* button = nullptr;
            const bool shown = test::waitUntil([&] {
                button = window.findChild<QAbstractButton*>(name);
                return button && button->isVisible();
            });
            if (shown) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return shown;
        };
        QLineEdit* pin = nullptr;
        QVERIFY(test::waitUntil([&] { return (pin = window.findChild<QLineEdit*>(QStringLiteral("pinPromptField"))) != nullptr; }));
        // Puts the PIN into the field directly instead of typing it; the verify button is still
        // clicked as a user would.
        pin->setText(storage::defaultGuestPin());
        QVERIFY(clickWhenShown(QStringLiteral("pinPromptVerify")));
        QVERIFY(clickWhenShown(QStringLiteral("completeProfileLater")));
        QVERIFY(clickWhenShown(QStringLiteral("eventRow0")));
        MatchSelectorScreen* home = nullptr;
        QVERIFY(test::waitUntil([&] { return (home = qobject_cast<MatchSelectorScreen*>(nav->top())) != nullptr; }, 10000));
        // The home page comes up before its card panel exists, so reaching the page is not enough
        // to go on.
        QVERIFY(test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        // Waits for the option inside the overlay, not just for an overlay, since another one may
        // be open or still closing. The overlay is looked up anew for the click below.
        QVERIFY(test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(window);
            return overlay && overlay->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile"));
        }));
        QTest::mouseClick(
            tarvex::test::openOverlay(window)->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile")),
            Qt::LeftButton);
        players::PlayerStatsScreen* profile = nullptr;
        // The profile is on top while it is still loading, so the wait covers both conditions
        // before its player is read.
        QVERIFY(test::waitUntil([&] {
            profile = qobject_cast<players::PlayerStatsScreen*>(nav->top());
            return profile && !profile->isLoading();
        }));
        QCOMPARE(profile->player().id, QStringLiteral("builtin-guest"));
        // The home hands over the player without its event rows; the profile shows the stored ones.
        const auto storedEvents
            = QCoro::waitFor(tarvex::test::registry().lookup<players::PlayerRepository>()->getPlayerEvents(
                QStringLiteral("builtin-guest")));
        // Without this check the comparison of sizes below could pass with 0 on both sides.
        QVERIFY(!storedEvents.isEmpty());
        // The stored events reach the page after the player does, so their number is awaited
        // rather than compared at once.
        QVERIFY(test::waitUntil([&] { return profile->player().events.size() == storedEvents.size(); }));
        QVERIFY(profile->findChild<QWidget*>(QStringLiteral("eventsCardRow0")));
        QVERIFY(!profile->findChild<QWidget*>(QStringLiteral("eventsCardLegacy")));
        auto* history = profile->findChild<players::ProfileSessionHistory*>();
        QVERIFY(history);
        // The sighters-only match60 session has no section, although it was stored like the others
        // and is the latest of the four.
        QCOMPARE(history->sectionTitles(),
            QStringList({ QStringLiteral("PRACTICE"), QStringLiteral("MATCH40"), QStringLiteral("FINALS") }));
        auto* card = history->findChild<QPushButton*>(QStringLiteral("sessionCard_") + match40.id);
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("sessionScore"))->text(),
            QStringLiteral("Score: 391 (404.7)"));
        // Counts all push buttons below the history, so it also fails if a fourth session gets a
        // card or another QPushButton is added there.
        QCOMPARE(history->findChildren<QPushButton*>().size(), 3);

        // The card opens the first-generation report of the session.
        QTest::mouseClick(card, Qt::LeftButton);
        // Read straight after the click without a wait: the card has to open the report within the
        // click itself.
        auto* report = qobject_cast<match_report::MatchReportScreen*>(nav->top());
        QVERIFY(report);
        QVERIFY(!report->isSecondGeneration());
        const auto value = [report](const QString& label) {
            auto* shown = report->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
            return shown ? shown->text() : QStringLiteral("<none>");
        };
        QCOMPARE(value(QStringLiteral("Type")), QStringLiteral("40 Shot Match"));
        // One match shot is stored, against the 40 of the match type.
        QCOMPARE(value(QStringLiteral("Shots")), QStringLiteral("1/40"));
        QCOMPARE(value(QStringLiteral("Date")), match_report::formatReportDate(match40.startTime, false));
        QVERIFY(report->findChild<QLabel*>(QStringLiteral("reportValue_Worst Series")) != nullptr);
        QVERIFY(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")) != nullptr);
        // The first generation draws the analysis module's mean-radius ring over the whole session.
        report->goToPage(1);
        // The painter may be set some time after the page is shown, so both the target and its
        // overlay are polled for.
        QVERIFY(test::waitUntil([&] {
            auto* target = report->findChild<target::TargetFaceView*>(QStringLiteral("reportSessionTarget"));
            return target != nullptr && target->overlayPainter() != nullptr;
        }));
    }
};

TARVEX_TEST_MAIN(TstPlayerProfileFromStart)
} // namespace tst_player_profile_from_start
#include "tst_player_profile_from_start.moc"
