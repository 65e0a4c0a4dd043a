/*
 * Drives the solo trainer's Academy from the start screen with simulated clicks and a fake target,
 * then checks what the screens show and what the database holds. A case builds a SoloTrainerApp,
 * registers the modes and Academy screens in the shared test registry, and hands openSoloHome a
 * callback that seeds the guest. Helpers then lead from the home through the hub to a module page
 * and, for DI Vedevu, on into a running match. Pages load and runs start asynchronously, so steps
 * wait on a condition with a time limit. The registry outlives a case, which is why cleanup()
 * takes the database out of it.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/catch_me_page.h"
#include "modes/academy/ui/module_page_frame.h"
#include "modes/academy/ui/module_stage_card_view.h"
#include "modes/academy/ui/tx_challenger_page.h"
#include "modes/academy/ui/tx_spread_page.h"
#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"
#include "modes/mode_registration.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "modes/ui/tx_spread_desktop_dialog.h"
#include "modes/ui/tx_trainer_desktop_dialog.h"
#include "platform/paths.h"
#include "players/ui/academy_entry_card.h"
#include "players/ui/match_report_slot.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/icon_kit.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/screen/solo_match.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/file_type.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "training/shot_group_stats.h"

#include "shell/ui/bundled_fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "bundled_glyphs.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_academy_modules_from_start
{

using namespace tarvex;
using tarvex::academy::AcademyHubPage;
using tarvex::academy::ModuleStageCardView;
using tarvex::academy::TxChallengerPage;
using tarvex::players::ui::MatchSelectorScreen;
using tarvex::shell::Navigator;
using tarvex::shell::ServiceLocator;
using tarvex::test::undrawnSymbols;

namespace
{

// The label of that name inside the widget, its text; "<absent>" without one.
QString textIn(QWidget* root, const QString& name)
{
    // A null root counts as a missing label, so a card that was not found yields "<absent>" in the
    // comparison rather than a crash. The marker also keeps a label that is missing apart from one
    // that is there with an empty text. Hidden labels are found too, since findChild does not look
    // at visibility.
    auto* label = root ? root->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<absent>");
}

QStringList textsIn(QWidget* root, const QString& name)
{
    // Unlike textIn, this needs a root that is not null. The texts keep the order in which
    // findChildren returns the labels, so a caller that compares whole lists also checks that
    // order.
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>(name)) {
        texts.append(label->text());
    }
    return texts;
}

// Past the new player's tour on the home, TX ACADEMY: the hub.
bool enterAcademy(tarvex::test::SoloTrainerApp& trainer)
{
    // Returns false if the tour shows but cannot be closed, or if the home does not come to the
    // top. A tour that does not appear within 3 s is no failure: the && then skips the click and
    // the path goes on from the home.
    Navigator* nav = trainer.nav;
    if (tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }, 3000)
        && !trainer.clickWhenShown(QStringLiteral("academy_tour_close"))) {
        return false;
    }
    if (!tarvex::test::waitUntil([&] { return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr; })) {
        return false;
    }
    // The cast is repeated because the wait above only tested it. The Academy is entered by
    // calling the home's method, not by a click, and the hub may still be on its way when this
    // returns; openModulePage does the waiting for it.
    qobject_cast<MatchSelectorScreen*>(nav->top())->startAcademy();
    return true;
}

// The hub's tile, tapped; the page it opens, once loaded.
template <typename Page> Page* openModulePage(Navigator* nav, const QString& key)
{
    // The condition below assigns as it tests, so a successful wait leaves the hub in this
    // variable. The hub has to be on top when a module is opened, so a test that is on another
    // module page must go back first.
    AcademyHubPage* hub = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (hub = qobject_cast<AcademyHubPage*>(nav->top())) != nullptr; })) {
        return nullptr;
    }
    // The grid finds the tile by its module key, such as "challenger", "spread" or "catchMe". A
    // key without a tile ends in nullptr, which the callers turn into a test failure.
    QWidget* tile = hub->grid()->tile(key);
    if (tile == nullptr) {
        return nullptr;
    }
    // The point is in the tile's own coordinates: 10 px from the left and 10 px above the lower
    // edge, so (10, 190) on a tile 200 px high. Measuring from the height keeps the click near the
    // bottom left corner whatever size the grid gives the tile.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
    Page* page = nullptr;
    // The order of the two waits matters. The first one sets page, and the || lets the second run
    // only if that succeeded, so isLoading() is not called on a null pointer. Loading gets 10 s of
    // its own, and a page that stays in loading counts as not opened.
    if (!tarvex::test::waitUntil([&] { return (page = qobject_cast<Page*>(nav->top())) != nullptr; })
        || !tarvex::test::waitUntil([&] { return !page->isLoading(); }, 10000)) {
        return nullptr;
    }
    return page;
}

ModuleStageCardView* stageCard(QWidget* page, int position)
{
    // Positions count from 0, the lowest stage, so 3 is the Champion card on the ladders with four
    // stages. The result is nullptr while the page has no card of that name; the page itself must
    // not be null.
    return page->findChild<ModuleStageCardView*>(QStringLiteral("academyStageCard_%1").arg(position));
}

// The guest shoots 10 m air rifle and already stands at Amateur on the VE Divodavodo ladder, with a
// Beginner certificate.
void seedAmateurGuest()
{
    tarvex::test::storeGuestAs(true, QStringLiteral("airRifle10m"));
    // The helper is used without a null test, so a database has to be registered by now. That is
    // why the seeding functions are handed to openSoloHome as callbacks and not called by the
    // tests themselves.
    auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
    modes::TXTrainerProgress progress
        = modes::newTrainerProgress(training::EventType::airRifle10m, "builtin-guest");
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-3);
    // The arrays are indexed by stage, with Beginner at 0 and Amateur at 1. The single win and its
    // streak belong to index 0, and Amateur has only its unlock date, so the ladder starts at
    // "Progress: 0/3 wins" and shows no personal best for Amateur.
    progress.currentStage = modes::TXTrainerStage::amateur;
    progress.stageUnlockDates[1] = earlier;
    progress.stageWins[0] = 1;
    progress.bestStreakPerStage[0] = 1;
    progress.bestStreakDates[0] = earlier;
    progress.totalSessions = 1;
    progress.totalWins = 1;
    // waitFor blocks until the insert has finished, so the row is stored before a screen opened
    // later can read it.
    QCoro::waitFor(helper->insertTrainerProgress(progress.toMap()));
    modes::TXTrainerCertificate certificate;
    certificate.playerId = QStringLiteral("builtin-guest");
    certificate.eventType = training::EventType::airRifle10m;
    certificate.certificateType = modes::TXTrainerCertificateType::stageCompletion;
    certificate.stage = modes::TXTrainerStage::beginner;
    certificate.currentStreak = 1;
    certificate.requiredStreak = 1;
    certificate.totalShots = 60;
    // A fixed date, unlike the relative ones above, because a test compares the text the page
    // makes of it: "Mar 5, 2026".
    certificate.achievementDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // The id is derived from the player, event, type, stage and date, so it must be computed after
    // those fields are set. A field changed below this line would leave the id describing another
    // certificate.
    certificate.id = modes::trainerCertificateId(certificate.playerId, certificate.eventType,
        certificate.certificateType, certificate.stage, certificate.achievementDate.toMSecsSinceEpoch());
    QCoro::waitFor(helper->insertTrainerCertificate(modes::certificateToMap(certificate)));
}

// The guest shoots 10 m air pistol and stands at DI Vedevu Champion with a streak of `streak`;
// the screen's automatic certificate comes after 1.5 s rather than 15 s.
void seedSpreadChampion(int streak)
{
    tarvex::test::storeGuestAs(true, QStringLiteral("airPistol10m"));
    // The shortened times go into the registry during seeding, ahead of the shooting screen that
    // startSpreadRun opens. Tests that wait for the automatic certificate to stay away count on
    // the 1.5 s set here.
    auto timings = std::make_shared<solo::SoloFlowTimings>();
    timings->countdownTick = std::chrono::milliseconds(20);
    timings->autoCertificate = std::chrono::milliseconds(1500);
    tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
    auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
    modes::TXSpreadProgress progress
        = modes::newSpreadProgress(training::EventType::airPistol10m, QStringLiteral("builtin-guest"));
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-10);
    // One date for each of the four stages, all in the past, so every stage is unlocked and the
    // Champion card can be tapped.
    progress.stageUnlockDates = { earlier, earlier, earlier, earlier };
    progress.currentStage = modes::TXSpreadStage::champion;
    // The streak is what decides how the next pass ends. With 9 a pass is the tenth in a row and
    // brings the Olympic certificate; with 2 it makes 3 and stays an ordinary pass. The last entry
    // of stageWins is kept equal to it.
    progress.currentStreak = streak;
    progress.stageWins = { 1, 3, 5, streak };
    QCoro::waitFor(helper->insertSpreadProgress(progress.toMap()));
}

// TX ACADEMY → DI Vedevu → the active Champion card: the run on the fake target, in its match
// phase once the challenge has started.
solo::HomeScreen* startSpreadRun(tarvex::test::SoloTrainerApp& trainer)
{
    // Expects the hub on top or about to be, and a guest seeded with seedSpreadChampion, as card 3
    // is not open to a lower stage. Each step that fails returns nullptr, so callers need a single
    // QVERIFY on the result.
    auto* page = openModulePage<academy::TxSpreadPage>(trainer.nav, QStringLiteral("spread"));
    if (page == nullptr || stageCard(page, 3) == nullptr || !stageCard(page, 3)->isTappable()) {
        return nullptr;
    }
    QTest::mouseClick(stageCard(page, 3), Qt::LeftButton);
    solo::HomeScreen* screen = trainer.soloScreen();
    // The mode is checked because a shooting screen by itself does not prove that the tap started
    // a DI Vedevu run and not some other match.
    if (screen == nullptr || screen->controller().preset().mode != training::MatchMode::txSpread) {
        return nullptr;
    }
    solo::HomeScreenController& c = screen->controller();
    auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
    // All three have to hold before the phases are skipped: the screen says it is connected, the
    // fake target sees its client, and the flow is past its own start. Shots sent or phases
    // skipped earlier would meet a run that is not ready for them.
    if (flow == nullptr
        || !tarvex::test::waitUntil(
            [&] { return c.state.isConnected && trainer.target.hasClient() && !flow->starting(); }, 10000)) {
        return nullptr;
    }
    // Moves on through the phases ahead of the match without waiting for their clocks. The short
    // spin lets the event loop handle each skip before the phase is read again. Four steps bound
    // the loop, so a phase that does not move ends in nullptr below and not in an endless loop.
    for (int step = 0; step < 4 && c.state.phase != training::MatchPhase::match; ++step) {
        c.phaseTimer().skipPhase();
        tarvex::test::spinFor(20);
    }
    return c.state.phase == training::MatchPhase::match ? screen : nullptr;
}

// Sixty shots stacked within a millimetre or so.
bool shootTightSixty(tarvex::test::SoloTrainerApp& trainer, solo::HomeScreen* screen)
{
    solo::HomeScreenController& c = screen->controller();
    for (int shot = 0; shot < 60; ++shot) {
        // The count is taken before the shot is sent and must rise before the next one goes out.
        // The shots thus arrive one at a time and in order, and a lost shot is noticed at once and
        // not at the end of sixty.
        const int before = solo::matchShotCountOf(c.state.series);
        // The remainder cycles x through 0.1 to 0.5 while y stays at -0.3; shot 7, for example,
        // has 7 % 5 = 2 and lands at x = 0.3. No two places are more than 0.4 mm apart, far inside
        // the Champion limit of 20 mm.
        trainer.target.sendShot(0.1 + 0.1 * (shot % 5), -0.3);
        if (!tarvex::test::waitUntil([&] { return solo::matchShotCountOf(c.state.series) > before; }, 5000)) {
            return false;
        }
    }
    return true;
}
} // namespace

class TstAcademyModulesFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every case and every data row, also when a QVERIFY has ended one
    // early. The case's local objects, the trainer among them, are already destroyed by then.
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // Start screen → the guest: the new player's tour and the home's Academy card name the same
    // count of competitions, the one the Academy's data hold.
    void theHomeCardAndTheTourCountTheSameCompetitions()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1280, 800));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        // The registrations above come before this call, so the modes and Academy screens are
        // known by the time the home is up. The callback is passed as a function and runs inside
        // openSoloHome.
        QVERIFY(trainer.openSoloHome(seedAmateurGuest));
        Navigator* nav = trainer.nav;
        // Here the tour is required, whereas enterAcademy accepts that it does not come: its count
        // is one half of what this case compares.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); }));
        // The capture keeps the digits with their thousands separators, so "1,234 ISSF
        // competitions" gives "1,234". It stays a string and is not turned into a number, which
        // lets the comparison below cover the formatting as well.
        const QRegularExpression counted(QStringLiteral("([0-9][0-9,]*) ISSF competitions"));
        QString tourCount;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // The labels are searched again on each poll because the count may be filled in
                // some time after the page appears. Only a visible label counts, so a text on a
                // hidden part of the tour is not taken for what the player sees.
                for (QLabel* label : nav->top()->findChildren<QLabel*>()) {
                    const QRegularExpressionMatch match = counted.match(label->text());
                    if (label->isVisible() && match.hasMatch()) {
                        tourCount = match.captured(1);
                        return true;
                    }
                }
                return false;
            },
            10000));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("academy_tour_close")));
        MatchSelectorScreen* home = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (home = qobject_cast<MatchSelectorScreen*>(nav->top())) != nullptr; }));
        auto* card = home->findChild<players::ui::AcademyEntryCard*>();
        QVERIFY(card);
        // The count has to open the description. With a tour count of "1,234" the card must begin
        // "1,234 real ISSF competitions", and a card saying "11,234" fails, which a plain search
        // inside the text would let through.
        QVERIFY2(card->description().startsWith(tourCount + QStringLiteral(" real ISSF competitions")),
            qPrintable(card->description() + QStringLiteral(" / the tour: ") + tourCount));
    }

    // Start screen → the guest → TX ACADEMY → VE Divodavodo: the ladder at the guest's stage, START
    // plays a run at that stage on the fake target, and the page opened again shows the new best.
    void theVeDivodavodoPageStartsARunAtTheCurrentStage()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 900));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        // Installed in the cases that shoot a run, since they go on to the dialog or certificate
        // that follows it. The cases that only look at pages do without it.
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, trainer.pages);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        MatchSelectorScreen* home = trainer.openSoloHome(seedAmateurGuest);
        QVERIFY(home);
        Navigator* nav = trainer.nav;
        // The path is read once the home is open and the helper is in place. Later checks read the
        // file through sqliteRead, so they see what was really stored and not what the app holds
        // in memory.
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(enterAcademy(trainer));

        // The hub's buttons read clearly on their faces.
        AcademyHubPage* hub = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (hub = qobject_cast<AcademyHubPage*>(nav->top())) != nullptr; }));
        // Counts the buttons that were measured. Without the check after the loop, a hub whose
        // buttons were all hidden or without text would pass with nothing tested.
        int buttons = 0;
        for (QPushButton* button : hub->findChildren<QPushButton*>()) {
            if (!button->isVisible() || button->text().isEmpty()) {
                continue;
            }
            ++buttons;
            const double contrast = tarvex::test::drawnContrast(*button);
            // 4.5 to 1 is the least contrast WCAG asks of normal text at level AA. The message
            // names the button and its value, as the loop stops at the first one that fails.
            QVERIFY2(contrast >= 4.5, qPrintable(button->text() + QStringLiteral(": ") + QString::number(contrast)));
        }
        QVERIFY(buttons > 0);

        TxChallengerPage* page = openModulePage<TxChallengerPage>(nav, QStringLiteral("challenger"));
        QVERIFY(page);
        QCOMPARE(page->errorText(), QString());
        QCOMPARE(textIn(page, QStringLiteral("academyModuleTitle")), QStringLiteral("VE Divodavodo"));
        // Beginner done, Amateur active, Pro and Champion locked.
        for (int position = 0; position < 4; ++position) {
            QVERIFY(stageCard(page, position));
            // Positions 0 and 1 must be tappable and 2 and 3 must not: a finished stage stays
            // open, and the stages after the current one are closed.
            QCOMPARE(stageCard(page, position)->isTappable(), position <= 1);
        }
        QCOMPARE(textIn(stageCard(page, 1), QStringLiteral("academyStageActive")), QStringLiteral("ACTIVE"));
        QCOMPARE(
            textIn(stageCard(page, 0), QStringLiteral("academyStageActive")), QStringLiteral("<absent>"));
        // The streak needed at Amateur is three, and the guest's one stored win belongs to
        // Beginner, so nothing is carried over into this count.
        QCOMPARE(textIn(stageCard(page, 1), QStringLiteral("academyStageProgress")),
            QStringLiteral("Progress: 0/3 wins"));
        QCOMPARE(
            textIn(stageCard(page, 1), QStringLiteral("academyPersonalBest")), QStringLiteral("<absent>"));
        QCOMPARE(
            textIn(stageCard(page, 2), QStringLiteral("academyStageChevron")), QStringLiteral("<absent>"));
        // The criteria are ticked by the kit's painted sign beside each line, the count led by its trophy.
        QCOMPARE(textsIn(stageCard(page, 3), QStringLiteral("academyStageRequirement")),
            (QStringList {
                QStringLiteral("Every shot \u226510.0"), QStringLiteral("Total score \u2265632.0") }));
        // Two signs for the two criteria just compared, so a line without its sign is noticed even
        // if the texts are right.
        QCOMPARE(
            stageCard(page, 3)->findChildren<QLabel*>(QStringLiteral("academyStageRequirementSign")).size(),
            2);
        QCOMPARE(textIn(page, QStringLiteral("academyAchievementsCount")), QStringLiteral("1 Certificate"));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("academyAchievementsCountSign")) != nullptr);

        // The certificate row opens the certificate full screen on top; back returns to the ladder.
        auto* row = page->findChild<QPushButton*>(QStringLiteral("academyCertificateRow"));
        QVERIFY(row);
        QCOMPARE(textIn(row, QStringLiteral("academyCertificateStage")), QStringLiteral("BEGINNER"));
        QCOMPARE(
            textIn(row, QStringLiteral("academyCertificateDate")), QStringLiteral("Mar 5, 2026  \u203A"));
        QTest::mouseClick(row, Qt::LeftButton);
        academy::AcademyCertificateScreen* opened = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (opened = qobject_cast<academy::AcademyCertificateScreen*>(nav->top())) != nullptr;
        }));
        QCOMPARE(
            textIn(opened, QStringLiteral("certificate_title")), QStringLiteral("BEGINNER LEVEL COMPLETED"));
        QTest::mouseClick(
            opened->findChild<QPushButton*>(QStringLiteral("certificate_back")), Qt::LeftButton);
        // Compares with the pointer held from before, so the page has to be the same object that
        // lay under the certificate and not a new one.
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == page; }));

        // A locked card does nothing; the Beginner card starts the match at Amateur.
        QTest::mouseClick(stageCard(page, 2), Qt::LeftButton);
        // Nothing is expected to happen, so there is no condition to wait for. The spin gives a
        // screen opened by mistake the time to reach the top before the comparison.
        tarvex::test::spinFor(50);
        QCOMPARE(nav->top(), page);
        QTest::mouseClick(stageCard(page, 0), Qt::LeftButton);
        solo::HomeScreen* screen = trainer.soloScreen();
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        QCOMPARE(c.preset().mode, training::MatchMode::txAcademy);
        QCOMPARE(c.preset().shotCount, 60);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return c.state.isConnected && trainer.target.hasClient(); }, 10000));
        // The stage name is an optional that may still be empty when the screen appears, and an
        // empty one compares unequal to "amateur", so the wait covers both the late value and a
        // wrong one. This is what shows that the tap on Beginner did not start a run at Beginner.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return c.state.txTrainerStageName == std::optional<QString>(QStringLiteral("amateur")); },
            10000));
        for (int step = 0; step < 4 && c.state.phase != training::MatchPhase::match; ++step) {
            c.phaseTimer().skipPhase();
            tarvex::test::spinFor(20);
        }
        QVERIFY(c.state.phase == training::MatchPhase::match);
        for (int shot = 0; shot < 60; ++shot) {
            const int before = solo::matchShotCountOf(c.state.series);
            // The places cycle through x = 0.2 to 0.4 at y = -0.2, less than half a millimetre
            // from the centre, so the sixty shots win the run at Amateur.
            trainer.target.sendShot(0.2 + 0.05 * (shot % 5), -0.2);
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return solo::matchShotCountOf(c.state.series) > before; }, 5000),
                qPrintable(QString::number(shot)));
        }
        QPushButton* results = nullptr;
        // The button is looked up anew on each poll and must also be visible, since it may be
        // missing or still hidden right after the last shot.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                results = screen->findChild<QPushButton*>(QStringLiteral("completionCountdownBannerButton"));
                return results != nullptr && results->isVisible();
            },
            10000));
        QTest::mouseClick(results, Qt::LeftButton);
        modes::TxTrainerDesktopDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // A dialog object can exist without being shown. The loop takes one that is
                // visible and keeps the earlier choice otherwise, so dialog stays null until
                // something is really on the screen.
                for (auto* shown : trainer.shown().findChildren<modes::TxTrainerDesktopDialog*>()) {
                    dialog = shown->isVisible() ? shown : dialog;
                }
                return dialog != nullptr;
            },
            10000));
        // Stage, streak and wins as stored. One win of the three needed leaves the stage at
        // Amateur and takes the streak from 0 to 1; the total goes from the seeded 1 to 2.
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral("SELECT currentStage, currentStreak, totalWins FROM tx_trainer_progress")),
            QStringLiteral("amateur|1|2"));
        // A QPointer turns null when its object is deleted. Leaving the run may destroy the
        // screen, so it has to be guarded before the click; afterwards the plain pointer may no
        // longer be used.
        QPointer<solo::HomeScreen> shooting(screen);
        // The way out reads "Back to Academy", led by the Academy's school cap.
        auto* trainerBack = dialog->findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_dialog_close"));
        QVERIFY(trainerBack != nullptr);
        QCOMPARE(trainerBack->text(), QStringLiteral("Back to Academy"));
        QVERIFY(!trainerBack->icon().isNull());
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_dialog_close")), Qt::LeftButton);

        // Back to Academy: the page that started the run, reading the stored progress again as it shows.
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == page; }));
        // Either outcome is fine: the screen is destroyed, or it still exists but has left the
        // navigator's stack. The guard is tested first, so indexOf is not asked about a deleted
        // screen.
        QVERIFY(!shooting || nav->indexOf(shooting) < 0);
        // The page is on top before its new data has arrived, so the text is polled until it goes
        // from 0/3 to 1/3.
        QVERIFY(tarvex::test::waitUntil([&] {
            return textIn(stageCard(page, 1), QStringLiteral("academyStageProgress")) == QStringLiteral("Progress: 1/3 wins");
        }));
        // The current stage's ACTIVE chip reads on the stage's colour.
        int chips = 0;
        // Hidden chips are passed over, and exactly one has to be visible in the end. This catches
        // a second card left marked as active after the reload, and also a loop that measured
        // nothing.
        for (QLabel* chip : page->findChildren<QLabel*>(QStringLiteral("academyStageActive"))) {
            if (chip->isVisible()) {
                ++chips;
                const double contrast = tarvex::test::drawnContrast(*chip);
                QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
            }
        }
        QCOMPARE(chips, 1);
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("academyModuleBack")), Qt::LeftButton);

        // Back at the hub; the page read afresh shows the new best, dated today.
        page = openModulePage<TxChallengerPage>(nav, QStringLiteral("challenger"));
        QVERIFY(page);
        QCOMPARE(textIn(stageCard(page, 1), QStringLiteral("academyStageProgress")),
            QStringLiteral("Progress: 1/3 wins"));
        // The one win is both the current streak and the best so far, so both lines read 1/3 and
        // the page also shows its text for a player at the personal best.
        QCOMPARE(textIn(stageCard(page, 1), QStringLiteral("academyPersonalBest")),
            QStringLiteral("Personal Best: 1/3 wins"));
        QVERIFY(stageCard(page, 1)->findChild<QLabel*>(QStringLiteral("academyPersonalBestSign")) != nullptr);
        QCOMPARE(
            textIn(stageCard(page, 1), QStringLiteral("academyPersonalBestDate")), QStringLiteral("Today"));
        QCOMPARE(textIn(stageCard(page, 1), QStringLiteral("academyPersonalBestMotivation")),
            QStringLiteral("You're at your personal best!"));
        // Led by the kit's painted flame in amber; no picture character is left on the page.
        auto* flame
            = stageCard(page, 1)->findChild<QLabel*>(QStringLiteral("academyPersonalBestMotivationSign"));
        QVERIFY(flame);
        // The expected picture is drawn at the width of the pixmap on the label, so the two images
        // have the same size and can be compared pixel by pixel. A change of the icon, its colour
        // or its painting shows up as a difference.
        QCOMPARE(flame->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::flame, QColor(0xF5, 0xA6, 0x23), flame->pixmap().width())
                .pixmap(flame->pixmap().width(), flame->pixmap().width())
                .toImage());
        // The message joins the characters that were found, so a failure says which ones are left
        // on the page.
        QVERIFY2(tarvex::test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("academyModuleBack")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<AcademyHubPage*>(nav->top()) != nullptr; }));
    }

    // Each module page at the desktop sizes: its ladder's names, tags and lines read on their cards,
    // the locked ones' grey and the stage-coloured tags included, and the certificate cards hold
    // their titles whole, in the share of the view they are given; the spread page at Champion
    // shows every stage unlocked, its purple one among them.
    void theModulePagesReadOnTheirCards_data()
    {
        QTest::addColumn<QString>("key");
        // The number selects the seeding in the test body: 0 for the Amateur guest, 1 for the
        // Champion of DI Vedevu, anything else for a guest without stored progress.
        QTest::addColumn<int>("seed");
        QTest::newRow("VE Divodavodo at Amateur") << QStringLiteral("challenger") << 0;
        QTest::newRow("DI Vedevu at Champion") << QStringLiteral("spread") << 1;
        QTest::newRow("Zirav Ov at Beginner") << QStringLiteral("catchMe") << 2;
    }
    void theModulePagesReadOnTheirCards()
    {
        QFETCH(QString, key);
        QFETCH(int, seed);
        tarvex::test::SoloTrainerApp trainer(QSize(1280, 800));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        // seed is captured by value, and the branch is taken inside the callback because the
        // database the seeds write to is looked up there.
        QVERIFY(trainer.openSoloHome([seed] {
            if (seed == 0) {
                seedAmateurGuest();
            } else if (seed == 1) {
                // The streak of 3 is what the Champion card later has to show as "3 / 10
                // consecutive wins".
                seedSpreadChampion(3);
            } else {
                tarvex::test::storeGuestAs(false, QStringLiteral("airPistol10m"));
            }
        }));
        QVERIFY(enterAcademy(trainer));
        // The three modules have different page classes, but each casts to ModulePageFrame, so one
        // test body serves all the rows.
        auto* page = openModulePage<academy::ModulePageFrame>(trainer.nav, key);
        QVERIFY(page);
        QVERIFY(stageCard(page, 3));
        if (key == QLatin1String("spread")) {
            // The Champion card's Olympic Grouper block: a medal and its title on one line.
            auto* medal = stageCard(page, 3)->findChild<QLabel*>(QStringLiteral("academyOlympicIcon"));
            QVERIFY(medal);
            // An empty text together with the image below shows that the medal is painted and not
            // a character from a font.
            QVERIFY(medal->text().isEmpty());
            QCOMPARE(medal->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon::medal, QColor(0xF5, 0xA6, 0x23), 22).pixmap(22, 22).toImage());
            auto* title = stageCard(page, 3)->findChild<QLabel*>(QStringLiteral("academyOlympicTitle"));
            QVERIFY(title);
            QCOMPARE(title->text(), QStringLiteral("Olympic Grouper Challenge"));
            // Gives the layout time to settle, since the height read next means little before
            // that.
            tarvex::test::spinFor(100);
            // A title that wraps needs at least two line spacings. With a spacing of 20 px, one
            // line with its margins stays under 40 and passes, while two lines reach 40 and fail.
            QVERIFY2(title->height() < 2 * title->fontMetrics().lineSpacing(), qPrintable(QString::number(title->height())));
            // Its goal line above the bar, the count under it.
            auto* intro = stageCard(page, 3)->findChild<QLabel*>(QStringLiteral("academyOlympicIntro"));
            auto* bar = stageCard(page, 3)->findChild<QWidget*>(QStringLiteral("academyOlympicBar"));
            auto* count = stageCard(page, 3)->findChild<QLabel*>(QStringLiteral("academyOlympicLine"));
            QVERIFY(intro && bar && count);
            QCOMPARE(count->text(), QStringLiteral("3 / 10 consecutive wins"));
            // Checks the order from top to bottom: title, goal line, bar, count. The comparisons
            // are strict, so two of them at the same height fail as well.
            QVERIFY(title->y() < intro->y() && intro->y() < bar->y() && bar->y() < count->y());
        }
        QStringList unreadable;
        // The faults of both window sizes are gathered and compared at the end, so one failing run
        // lists every unreadable or badly laid out text and not just the first.
        for (const QSize& size : { QSize(1280, 800), QSize(1920, 1080) }) {
            trainer.shown().resize(size);
            // Past the content's entrance (a fade of 0.8 s and a slide of 1 s).
            tarvex::test::spinFor(1500);
            for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(trainer.shown())
                    + tarvex::test::layoutFaults(trainer.shown())) {
                unreadable << fault.detail;
            }
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    // VE Divodavodo → a certificate of the achievements strip: its full screen reads whole on the
    // light card for every stage colour, the badge, the event chip, the figures' signs, the journey's
    // ticks and the filled "Review Session" among them.
    void theCertificateScreenReadsOnItsCard_data()
    {
        // Stage and type travel through the table as plain integers, which Qt Test can store
        // without further registration. The test body casts them back to their enums, so the rows
        // have to be written with int(...) of real enum values.
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("type");
        QTest::newRow("Beginner, green")
            << int(modes::TXTrainerStage::beginner) << int(modes::TXTrainerCertificateType::stageCompletion);
        QTest::newRow("Amateur, orange")
            << int(modes::TXTrainerStage::amateur) << int(modes::TXTrainerCertificateType::stageCompletion);
        QTest::newRow("Pro, blue")
            << int(modes::TXTrainerStage::pro) << int(modes::TXTrainerCertificateType::stageCompletion);
        QTest::newRow("Champion Olympic, purple")
            << int(modes::TXTrainerStage::champion) << int(modes::TXTrainerCertificateType::olympicCompletion);
    }
    void theCertificateScreenReadsOnItsCard()
    {
        QFETCH(int, stage);
        QFETCH(int, type);
        tarvex::test::SoloTrainerApp trainer(QSize(1280, 800));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        QVERIFY(trainer.openSoloHome([stage, type] {
            tarvex::test::storeGuestAs(true, QStringLiteral("airRifle10m"));
            modes::TXTrainerCertificate certificate;
            certificate.playerId = QStringLiteral("builtin-guest");
            certificate.eventType = training::EventType::airRifle10m;
            // Undoes the int(...) of the data rows. Only the stage and the type differ from row to
            // row; the other fields are the same, so a failure points to the colour or title of
            // that stage.
            certificate.certificateType = static_cast<modes::TXTrainerCertificateType>(type);
            certificate.stage = static_cast<modes::TXTrainerStage>(stage);
            certificate.currentStreak = 3;
            certificate.requiredStreak = 3;
            certificate.totalShots = 60;
            certificate.achievementDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
            // Every level's tick, each in its own colour.
            certificate.journeyDates = modes::JourneyDates { certificate.achievementDate,
                certificate.achievementDate, certificate.achievementDate, certificate.achievementDate };
            // Computed last, from fields that are all set above. The type and stage of the row
            // enter it, so each row gets an id of its own.
            certificate.id = modes::trainerCertificateId(certificate.playerId, certificate.eventType,
                certificate.certificateType, certificate.stage, certificate.achievementDate.toMSecsSinceEpoch());
            QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->insertTrainerCertificate(
                modes::certificateToMap(certificate)));
        }));
        QVERIFY(enterAcademy(trainer));
        auto* page = openModulePage<TxChallengerPage>(trainer.nav, QStringLiteral("challenger"));
        QVERIFY(page);
        auto* row = page->findChild<QPushButton*>(QStringLiteral("academyCertificateRow"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<academy::AcademyCertificateScreen*>(trainer.nav->top()) != nullptr; }));
        // One row for each of the four journey dates seeded above. A missing tick would otherwise
        // go unnoticed, since the fault search below judges only what is there.
        QCOMPARE(trainer.nav->top()->findChildren<QLabel*>(QStringLiteral("certificate_journey_row")).size(), 4);
        QStringList unreadable;
        for (const QSize& size : { QSize(1280, 800), QSize(1920, 1080) }) {
            trainer.shown().resize(size);
            tarvex::test::spinFor(300);
            for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(trainer.shown())
                    + tarvex::test::layoutFaults(trainer.shown())) {
                unreadable << fault.detail;
            }
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    // The other two module tiles open their pages for a new player: DI Vedevu without statistics,
    // Zirav Ov at Beginner.
    void theDiVedevuAndZiravOvTilesOpenTheirPages()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 900));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        // This guest gets no progress of any kind, so the pages have to show a module that was not
        // played yet.
        MatchSelectorScreen* home
            = trainer.openSoloHome([] { tarvex::test::storeGuestAs(false, QStringLiteral("airPistol10m")); });
        QVERIFY(home);
        Navigator* nav = trainer.nav;
        QVERIFY(enterAcademy(trainer));

        auto* spread = openModulePage<academy::TxSpreadPage>(nav, QStringLiteral("spread"));
        QVERIFY(spread);
        // The header's crosshair is the kit's painted sign beside a title every character of which is drawn.
        QCOMPARE(undrawnSymbols(textIn(spread, QStringLiteral("academyModuleHeader"))), QStringList());
        QVERIFY(spread->findChild<QLabel*>(QStringLiteral("academyModuleHeaderSign")) != nullptr);
        QVERIFY2(tarvex::test::shownPictureCharacters(*spread).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*spread).join(QLatin1Char('|'))));
        // Without a single match there is nothing to sum up, and the statistics block has to be
        // left out altogether and not shown with zeros.
        QCOMPARE(textIn(spread, QStringLiteral("academySpreadStatistics")), QStringLiteral("<absent>"));
        QCOMPARE(textIn(stageCard(spread, 0), QStringLiteral("academyStageRequirement")),
            QStringLiteral("Max spread: 60mm | 6/6 series to pass"));
        QCOMPARE(
            textIn(stageCard(spread, 0), QStringLiteral("academyStageActive")), QStringLiteral("ACTIVE"));
        QVERIFY(!stageCard(spread, 1)->isTappable());
        // openModulePage finds its tile on the hub, so the test has to return there before it can
        // open the next module.
        QTest::mouseClick(
            spread->findChild<QToolButton*>(QStringLiteral("academyModuleBack")), Qt::LeftButton);

        auto* catchMe = openModulePage<academy::CatchMePage>(nav, QStringLiteral("catchMe"));
        QVERIFY(catchMe);
        QCOMPARE(undrawnSymbols(textIn(catchMe, QStringLiteral("academyModuleHeader"))), QStringList());
        QVERIFY(catchMe->findChild<QLabel*>(QStringLiteral("academyModuleHeaderSign")) != nullptr);
        QVERIFY2(tarvex::test::shownPictureCharacters(*catchMe).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*catchMe).join(QLatin1Char('|'))));
        QCOMPARE(textIn(catchMe, QStringLiteral("academyCatchMeStage")), QStringLiteral("Beginner"));
        // No wins out of the one that Beginner asks for. Together with the 0% below, this covers
        // the rate of a player with no runs at all, where there is nothing to divide by.
        QCOMPARE(textIn(catchMe, QStringLiteral("academyCatchMeStreak")), QStringLiteral("0/1"));
        QCOMPARE(textIn(catchMe, QStringLiteral("academyCatchMeWinRate")), QStringLiteral("0%"));
        QCOMPARE(textIn(stageCard(catchMe, 0), QStringLiteral("academyLevelTarget")),
            QStringLiteral("Target: 465-475 / 60 shots"));
        QVERIFY(
            stageCard(catchMe, 0)->findChild<QLabel*>(QStringLiteral("academyLevelTargetSign")) != nullptr);
        QCOMPARE(
            textIn(stageCard(catchMe, 0), QStringLiteral("academyStageCurrent")), QStringLiteral("CURRENT"));
        // The count belongs to levels that are open. The fourth card is still locked for a new
        // player, so the label must not be there.
        QCOMPARE(
            textIn(stageCard(catchMe, 3), QStringLiteral("academyLevelCount")), QStringLiteral("<absent>"));
        // The current card starts Zirav Ov on the shooting screen.
        QTest::mouseClick(stageCard(catchMe, 0), Qt::LeftButton);
        solo::HomeScreen* screen = trainer.soloScreen();
        QVERIFY(screen);
        // The mode tells this run from the other modules' runs, which use the same shooting
        // screen.
        QCOMPARE(screen->controller().preset().mode, training::MatchMode::catchMe);
    }

    void aDiVedevuRunShowsItsLiveSpreadAndThreshold_data()
    {
        QTest::addColumn<QList<QPointF>>("places");
        // The two places farthest apart are (6, 1) and (1, 7), with a distance of the square root
        // of 25 + 36, about 7.8 mm. That is below the 20 mm limit, so the run lasts through all
        // six shots and every readout can be checked.
        QTest::newRow("hits") << QList<QPointF> { { 0.0, 0.0 }, { 3.0, 0.0 }, { 0.0, 3.0 }, { 3.0, 3.0 }, { 6.0, 1.0 },
            { 1.0, 7.0 } };
        // Two shots 10 mm apart: the run measures 10.0 mm at once, and so does the readout.
        QTest::newRow("a wide pair") << QList<QPointF> { { 0.0, 0.0 }, { 10.0, 0.0 }, { 5.0, 4.0 } };
    }

    // A Champion DI Vedevu run with a growing group: the score panel's "Spread / Threshold" and the
    // shot card's "Spread / Limit" follow the run's own spread shot by shot against the stage's 20 mm,
    // from the second shot on, as the run measures it.
    void aDiVedevuRunShowsItsLiveSpreadAndThreshold()
    {
        QFETCH(QList<QPointF>, places);
        tarvex::test::SoloTrainerApp trainer(QSize(1280, 800));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, trainer.pages);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        MatchSelectorScreen* home = trainer.openSoloHome([] { seedSpreadChampion(2); });
        QVERIFY(home);
        QVERIFY(enterAcademy(trainer));
        solo::HomeScreen* screen = startSpreadRun(trainer);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        const auto readout = [&]() -> QString {
            for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("scoreTotal"))) {
                if (label->isVisible()) {
                    return label->text();
                }
            }
            return QStringLiteral("<none>");
        };
        const auto card = [&]() -> QString {
            for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("shotInfoScore"))) {
                if (label->isVisible()) {
                    return label->text();
                }
            }
            return QStringLiteral("<none>");
        };
        // Before the first shot the panel already shows the stage's limit, next to a spread of
        // zero.
        QCOMPARE(readout(), QStringLiteral("0.0 / 20mm"));
        for (int shot = 0; shot < places.size(); ++shot) {
            const int before = solo::matchShotCountOf(c.state.series);
            trainer.target.sendShot(places[shot].x(), places[shot].y());
            QVERIFY(tarvex::test::waitUntil([&] { return solo::matchShotCountOf(c.state.series) > before; }, 5000));
            // The state holds the shots split into series, while the spread runs over the whole
            // match, so they are put into one list first.
            QList<training::Shot> fired;
            for (const training::Series& series : c.state.series) {
                fired.append(series.shots);
            }
            // Measured from the shots as the screen received them and not from the places sent, so
            // any rounding on the way from the target is in both values.
            const double group = training::groupSizeMm(fired, false);
            // A single shot has no spread, so the first pass is exempt. From the second on the
            // places in both rows lie apart, and a group of zero would make the comparison below
            // pass without proving anything.
            QVERIFY(shot < 1 || group > 0.0);
            // One decimal, as on the screen: a group of 7.81 mm is expected as "7.8 / 20mm".
            const QString expected = QString::number(group, 'f', 1) + QStringLiteral(" / 20mm");
            // Both labels have to show the expected text within the same poll, so the score panel
            // and the shot card must agree with each other as well as with the measured group.
            QVERIFY2(tarvex::test::waitUntil([&] { return readout() == expected && card() == expected; }, 3000),
                qPrintable(QStringLiteral("shot %1: %2 and %3, not %4").arg(shot + 1).arg(readout(), card(), expected)));
        }
    }

    void aDiVedevuGameOverCompletesItsRowAtOnce_data()
    {
        // The number of tight shots before the wide one. The run therefore has tight + 1 shots: 2
        // in the first row and 12 in the second, where the wide shot comes after a full series.
        QTest::addColumn<int>("tight");
        QTest::newRow("over at the second shot") << 1;
        QTest::newRow("over after a full series") << 11;
    }

    // A Champion DI Vedevu run whose group grows past the 20 mm limit: its GAME OVER gives the
    // session's row its final status there and then, with the shots fired and their total, and
    // leaving by "Back to Academy" keeps it so; no start of the application is needed for it.
    void aDiVedevuGameOverCompletesItsRowAtOnce()
    {
        QFETCH(int, tight);
        tarvex::test::SoloTrainerApp trainer(QSize(1280, 800));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, trainer.pages);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        QVERIFY(trainer.openSoloHome([] { seedSpreadChampion(2); }));
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(enterAcademy(trainer));
        solo::HomeScreen* screen = startSpreadRun(trainer);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        // The bound is inclusive: shots 0 to tight - 1 form the group and shot number tight is the
        // wide one.
        for (int shot = 0; shot <= tight; ++shot) {
            const int before = solo::matchShotCountOf(c.state.series);
            // The last one lands 30 mm away from the others.
            trainer.target.sendShot(shot == tight ? 30.0 : 0.1 * (shot % 5), 0.0);
            QVERIFY(tarvex::test::waitUntil([&] { return solo::matchShotCountOf(c.state.series) > before; }, 5000));
        }
        // A copy of the id, as it is needed again after the shooting screen has been left.
        const QString run = c.state.sessionId;
        QVERIFY(!run.isEmpty());
        // Builds one text of four parts separated by blanks: status, number of stored shots,
        // stored total, and the sum over the shots, for instance "complete 2 15.3 15.3". Both
        // totals are printed to one decimal, so tiny floating point differences do not count.
        // arg() fills only the %1; the %.1f are no placeholders to it and reach SQLite unchanged.
        const QString row = QStringLiteral(
            "SELECT status || ' ' || (SELECT count(*) FROM shots s JOIN series r ON s.seriesId = r.id "
            "WHERE r.sessionId = sessions.id) || ' ' || printf('%.1f', totalDecimalScore) || ' ' || "
            "printf('%.1f', (SELECT COALESCE(SUM(s.decimalScore), 0) FROM shots s JOIN series r ON "
            "s.seriesId = r.id WHERE r.sessionId = sessions.id)) FROM sessions WHERE id = '%1'")
                                .arg(run);
        QString stored;
        // Reads the row anew on each call and leaves it in stored, which the failure messages
        // print. The size is tested first because an empty answer has no four parts to index. The
        // total must also be above zero, or a row with 0.0 on both sides would count as matching.
        const auto completeWithItsShots = [&] {
            stored = tarvex::test::sqliteRead(database, row);
            const QStringList parts = stored.split(QLatin1Char(' '));
            return parts.size() == 4 && parts[0] == QStringLiteral("complete")
                && parts[1] == QString::number(tight + 1) && parts[2] == parts[3] && parts[2].toDouble() > 0.0;
        };
        QVERIFY2(tarvex::test::waitUntil(completeWithItsShots, 5000), qPrintable(stored));
        modes::TxSpreadDesktopDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                for (auto* shown : trainer.shown().findChildren<modes::TxSpreadDesktopDialog*>()) {
                    dialog = shown->isVisible() ? shown : dialog;
                }
                return dialog != nullptr;
            },
            10000));
        // A shot after the end joins nothing.
        trainer.target.sendShot(0.0, 0.0);
        tarvex::test::spinFor(300);
        // The count still equals the shots of the run: the wide shot is included, the one sent
        // after the end is not.
        QCOMPARE(solo::matchShotCountOf(c.state.series), tight + 1);
        QPushButton* back = nullptr;
        // The button is found by its text, so the test also fails if the way out is named
        // differently.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            back = button->text() == QStringLiteral("Back to Academy") ? button : back;
        }
        // Led by the Academy's school cap.
        QVERIFY(back != nullptr && !back->icon().isNull());
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return qobject_cast<academy::TxSpreadPage*>(trainer.nav->top()) != nullptr; }));
        tarvex::test::spinFor(500);
        // Asked once more after the screen is gone and half a second has passed, so a late write
        // while leaving that changed the status, the shots or the total would be seen.
        QVERIFY2(completeWithItsShots(), qPrintable(stored));
    }

    // A tenth Champion DI Vedevu win in a row, played from the start screen: the Olympic certificate
    // full screen without a next challenge, shared as one PNG that is removed afterwards, and its
    // review opening the match report of this run under the DI Vedevu label.
    void aDiVedevuOlympicRunOpensItsCertificate()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 900));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, trainer.pages);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        // The certificate's review opens the match report, whose pages are registered apart from
        // the Academy screens.
        tarvex::test::registerReportPages(tarvex::test::registry());
        // Nine wins are stored, so the pass shot below is the tenth of the ten in a row that the
        // Olympic challenge asks for.
        MatchSelectorScreen* home = trainer.openSoloHome([] { seedSpreadChampion(9); });
        QVERIFY(home);
        // The test keeps its own shared pointer to the recorder, so it can read which files were
        // shared after the app has used it through the registry.
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        Navigator* nav = trainer.nav;
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(enterAcademy(trainer));
        solo::HomeScreen* screen = startSpreadRun(trainer);
        QVERIFY(screen);
        // Copied before the run is shot, and compared with the report's session at the end, which
        // proves that the review opens this very run.
        const QString sessionId = screen->controller().state.sessionId;
        QVERIFY(shootTightSixty(trainer, screen));

        academy::AcademyCertificateScreen* certificate = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (certificate = qobject_cast<academy::AcademyCertificateScreen*>(nav->top()))
                    != nullptr;
            },
            10000));
        // The certificate comes in place of the result dialog, so no such dialog may exist, not
        // even a hidden one.
        QVERIFY(trainer.shown().findChildren<modes::TxSpreadDesktopDialog*>().isEmpty());
        QCOMPARE(textIn(certificate, QStringLiteral("certificate_title")),
            QStringLiteral("DI VEDEVU: OLYMPIC GROUPER CERTIFIED"));
        QCOMPARE(
            textIn(certificate, QStringLiteral("certificate_next_challenge")), QStringLiteral("<absent>"));
        // The result is a single row, so exactly one certificate was stored, of the Olympic type
        // and for the guest.
        QCOMPARE(tarvex::test::sqliteRead(database,
                     QStringLiteral("SELECT certificateType, playerId FROM tx_trainer_certificates")),
            QStringLiteral("txSpreadOlympicCompletion|builtin-guest"));

        QTest::mouseClick(
            certificate->findChild<QPushButton*>(QStringLiteral("certificate_share")), Qt::LeftButton);
        // The picture is made and handed over after the click returns, so the recorder is polled
        // until it holds one entry.
        QVERIFY(tarvex::test::waitUntil([&] { return actions->shared.size() == 1; }, 10000));
        const QString picture = actions->shared.first();
        QCOMPARE(QFileInfo(picture).absolutePath(), QFileInfo(tarvex::Paths::temporary()).absoluteFilePath());
        // Judged by the file's content and not by its name. This has to come before the wait for
        // its removal, since there is nothing to read afterwards.
        QVERIFY2(tarvex::test::fileTypeOf(picture).startsWith(QStringLiteral("PNG image data")),
            qPrintable(picture));
        QVERIFY(tarvex::test::waitUntil([&] { return !QFile::exists(picture); }, 10000));
        tarvex::test::spinFor(100);
        // Still one entry after the file has gone, so a single click did not share the picture
        // twice.
        QCOMPARE(actions->shared.size(), 1);

        QTest::mouseClick(
            certificate->findChild<QPushButton*>(QStringLiteral("certificate_review")), Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(nav->top())) != nullptr; },
            10000));
        QCOMPARE(report->request().modeLabel, QStringLiteral("DI Vedevu - Champion"));
        QCOMPARE(report->request().matchMode, training::MatchMode::txSpread);
        QCOMPARE(report->request().sessionId, sessionId);
        QCOMPARE(report->request().targetType, training::TargetType::airPistol);
        QCOMPARE(solo::matchShotCountOf(report->request().series), 60);
        // Closes the report from the navigator. The certificate must lie directly under it, as its
        // back button is needed next.
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == certificate; }));
        // Back to Academy: the DI Vedevu page, read afresh, in place of the shooting screen.
        QPointer<solo::HomeScreen> shooting(screen);
        QTest::mouseClick(
            certificate->findChild<QPushButton*>(QStringLiteral("certificate_back")), Qt::LeftButton);
        academy::TxSpreadPage* spread = nullptr;
        // Both conditions sit in one wait: the page has to be on top and its data read. The &&
        // keeps isLoading() from being called while the cast still gives null.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (spread = qobject_cast<academy::TxSpreadPage*>(nav->top())) != nullptr
                    && !spread->isLoading();
            },
            10000));
        QVERIFY(!shooting || nav->indexOf(shooting) < 0);
        // The seed wrote a progress row and no session, so the one match counted here is the run
        // just shot.
        QCOMPARE(textIn(spread, QStringLiteral("academySpreadMatches")), QStringLiteral("1"));
    }

    // A DI Vedevu pass below the Olympic streak, played from the start screen: its own result
    // dialog, and no certificate of achievement once the screen's certificate time has gone by.
    void aDiVedevuPassIsNotFollowedByTheMatchCertificate()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 900));
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters);
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, trainer.pages);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
        tarvex::test::registerReportPages(tarvex::test::registry());
        // Two stored wins make the pass below the third in a row, well short of the ten for the
        // Olympic certificate.
        MatchSelectorScreen* home = trainer.openSoloHome([] { seedSpreadChampion(2); });
        QVERIFY(home);
        Navigator* nav = trainer.nav;
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(enterAcademy(trainer));
        solo::HomeScreen* screen = startSpreadRun(trainer);
        QVERIFY(screen);
        QVERIFY(shootTightSixty(trainer, screen));
        modes::TxSpreadDesktopDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                for (auto* shown : trainer.shown().findChildren<modes::TxSpreadDesktopDialog*>()) {
                    dialog = shown->isVisible() ? shown : dialog;
                }
                return dialog != nullptr;
            },
            10000));
        // The pass is stored: the streak has gone from the seeded 2 to 3 and the stage stays at
        // Champion. This is checked first, so the missing certificate below is not simply the
        // result of a run that failed.
        QCOMPARE(tarvex::test::sqliteRead(
                     database, QStringLiteral("SELECT currentStage, currentStreak FROM tx_spread_progress")),
            QStringLiteral("champion|3"));
        // Twice the certificate's (shortened) time: nothing opens over the dialog.
        tarvex::test::spinFor(3000);
        // Two different screens are ruled out here: the match certificate, looked for anywhere in
        // the window, and the Academy's own, looked for on top of the stack. The dialog has to be
        // still visible, so nothing has closed it either.
        QVERIFY(trainer.shown().findChild<QWidget*>(QStringLiteral("certificatePage")) == nullptr);
        QVERIFY(qobject_cast<academy::AcademyCertificateScreen*>(nav->top()) == nullptr);
        QVERIFY(dialog->isVisible());
        // Besides not being shown, no certificate may have been written to the database.
        QCOMPARE(tarvex::test::sqliteRead(
                     database, QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates")),
            QStringLiteral("0"));
        // Back to Academy: the DI Vedevu page that started the run.
        QPushButton* back = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            back = button->text() == QStringLiteral("Back to Academy") ? button : back;
        }
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return qobject_cast<academy::TxSpreadPage*>(nav->top()) != nullptr; }));
        QPointer<solo::HomeScreen> shooting(screen);
        QVERIFY(!shooting || nav->indexOf(shooting) < 0);
    }
};

TARVEX_TEST_MAIN(TstAcademyModulesFromStart)
} // namespace tst_academy_modules_from_start
#include "tst_academy_modules_from_start.moc"
