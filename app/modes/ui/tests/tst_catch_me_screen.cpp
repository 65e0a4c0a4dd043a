/*
 * Plays runs on the real solo screen against a test database and checks the screen, the log and
 * the stored rows together. CatchMeHome opens the screen and leads a run through its fixed order:
 * the sighting is skipped, the ghosts fire under a held clock, START hands over, the shooter
 * fires, and the results are asked for. Each step relies on the one before, so the helpers return
 * false at the first one that does not happen. Much of the work goes on in the event loop, so the
 * tests wait for a state with a time limit instead of assuming it.
 */
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/challenges/catch_me/catch_me_desktop.h"
#include "modes/challenges/catch_me/catch_me_screen_flow.h"
#include "modes/mode_registration.h"
#include "modes/tests/solo_screen_home.h"
#include "modes/ui/catch_me_result_dialog.h"
#include "modes/ui/catch_me_screen_presenter.h"
#include "modes/ui/catch_me_tracker_card.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_pages.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/shot_intake.h"
#include "solo/views/home_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/window_contrast.h"
#include "training/session_timing_preset.h"

#include "modes/challenges/catch_me/catch_me_progress.h"
#include "storage/tests/task_runner.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::test::SoloScreenHome;
using training::EventType;
using training::MatchMode;

namespace
{

// The solo home with the desktop's database registered, as the application's registry has it.
struct CatchMeHome : SoloScreenHome {
    // Where the certificate's close finds the challenge's page: none is put in.
    players::PlayerPages playerPages;

    CatchMeHome()
        : SoloScreenHome(EventType::airPistol10m)
    {
        // The empty deleter lets the registry share the helper without owning it: dropping the
        // last shared pointer must not delete an object that is owned elsewhere. In turn, the
        // registered pointer is good only as long as that owner lives.
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        modes::installCatchMeScreenPresenter(
            tarvex::test::registry(), engines, challengePresenters, playerPages);
    }

    // The solo screen opened in catchMe over a stand-in of the Zirav Ov page, as that page opens it.
    solo::HomeScreen* openCatchMe(bool withPlayer = true)
    {
        auto* opener = new QWidget;
        // The name lets a test recognise this page again when leaving the solo screen leads back
        // to it.
        opener->setObjectName(QStringLiteral("ziravPageStandIn"));
        nav->push(opener);
        nav->push(new QWidget);
        training::SessionTimingPreset preset
            = training::timingPresetFor(MatchMode::catchMe, EventType::airPistol10m);
        if (withPlayer) {
            // The preset gets its own copy of the player. Left out, it gives the run without a
            // shooter that one test needs.
            preset.player = std::make_shared<players::Player>(player);
        }
        if (!shell::openSoloScreen(*nav, preset)) {
            return nullptr;
        }
        // The cast gives null if the page on top is not the solo screen, so a caller's QVERIFY
        // catches a wrong page as well as a failed opening.
        auto* screen = qobject_cast<solo::HomeScreen*>(nav->top());
        return screen ? linked(screen) : nullptr;
    }

    // The flow is looked up among the controller's children, so the result is null when there is
    // none; playGhosts waits for it to appear.
    static modes::CatchMeScreenFlow* flowOf(solo::HomeScreen* screen)
    {
        return screen->controller().findChild<modes::CatchMeScreenFlow*>();
    }

    // A stored ladder at the champion stage, one win short of the first Olympic streak.
    bool seedChampionStreakOf9()
    {
        modes::CatchMeProgress progress = modes::newCatchMeProgress(EventType::airPistol10m, player.id);
        progress.currentStage = modes::CatchMeStage::champion;
        // Nine wins are stored, so the next one is the tenth, the number the champion stage asks
        // for. The rest fills in a past that fits a player who has come this far.
        progress.currentStreak = 9;
        progress.totalSessions = 20;
        progress.totalWins = 20;
        const QDateTime at = QDateTime::currentDateTime().addDays(-10);
        progress.stageUnlockDates = { at, at, at, at };
        progress.stageWins = { 1, 3, 5, 9 };
        progress.bestStreakPerStage = { 1, 3, 5, 9 };
        // Runs the insert to its end and tells whether it finished. It has to be called before the
        // screen is opened, so that the run starts from this ladder.
        return tarvex::storage::test::run(helper.insertCatchMeProgress(progress.toMap()))->done;
    }

    // The whole run: ghosts, START, and 10s to the 60th shot, then the results.
    bool shootToTheEnd(solo::HomeScreen* screen)
    {
        if (!playGhosts(screen)) {
            return false;
        }
        QTest::mouseClick(startButton(screen), Qt::LeftButton);
        // The 60 include the ghosts: with 5 of them the shooter fires 55. A shot that fails ends
        // the loop, which would otherwise never reach its count.
        while (matchShots(screen) < 60) {
            if (!fire(screen)) {
                return false;
            }
        }
        return viewResults(screen);
    }

    // Sighting skipped, the held clock, then every ghost played 5 s apart; the Challenge Set panel.
    bool playGhosts(solo::HomeScreen* screen, QList<int>* burns = nullptr)
    {
        solo::HomeScreenController& c = screen->controller();
        // The ghosts have to exist before the sighting is skipped. Skipped earlier, the match
        // could begin with none to play, the state the test without a shooter brings about on
        // purpose.
        if (!tarvex::test::waitUntil([&] { return flowOf(screen) && c.state.virtualShotCount > 0; }, 5000)) {
            return false;
        }
        c.phaseTimer().skipPhase();
        // The match phase and the pause are checked right after the skip without waiting: the
        // clock must not run even briefly before the first ghost.
        if (c.state.phase != training::MatchPhase::match || !c.state.isPaused) {
            return false;
        }
        if (!tarvex::test::waitUntil([&] { return c.shotIntake().challengeSettingUp(); }, 5000)) {
            return false;
        }
        const int ghosts = c.state.virtualShotCount;
        for (int i = 1; i <= ghosts; ++i) {
            // Taken before the wait, so that the difference afterwards is what this one ghost took
            // off the clock. It is kept only when the caller passes a list.
            const std::chrono::seconds before = c.state.timeLeft;
            wait(5);
            if (!tarvex::test::waitUntil([&] { return matchShots(screen) == i; }, 2000)) {
                return false;
            }
            if (burns) {
                burns->append(static_cast<int>((before - c.state.timeLeft).count()));
            }
        }
        // The panel comes after the last ghost, and START is of use only from then on.
        return tarvex::test::waitUntil([&] { return c.state.showChallengeSet; }, 2000);
    }

    QPushButton* startButton(solo::HomeScreen* screen)
    {
        return screen->findChild<QPushButton*>(QStringLiteral("challengeStartButton"));
    }

    // The match-complete banner's VIEW RESULTS NOW, once it shows.
    bool viewResults(solo::HomeScreen* screen)
    {
        QPushButton* button = nullptr;
        // The banner is built some time after the match ends, so the button is searched for again
        // on each try. It must also be visible, as a hidden one could not be clicked.
        if (!tarvex::test::waitUntil(
                [&] {
                    button
                        = screen->findChild<QPushButton*>(QStringLiteral("completionCountdownBannerButton"));
                    return button != nullptr && button->isVisible();
                },
                5000)) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Searches the whole window and skips hidden dialogs. Null means that no result is on show,
    // which the certificate test relies on.
    modes::CatchMeResultDialog* resultDialog()
    {
        for (auto* dialog : window.findChildren<modes::CatchMeResultDialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
};

// A null page gives an empty list, so a failing test can still print what it found.
QStringList labelTexts(QWidget* page)
{
    QStringList texts;
    if (page != nullptr) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            texts << label->text();
        }
    }
    return texts;
}

// Leaves out the title, which the tests compare by itself, and joins text and value with one
// space.
QStringList rowTexts(const modes::CatchMeResultDialog& dialog)
{
    QStringList texts;
    for (const auto& row : dialog.content().rows) {
        texts << (row.value.isEmpty() ? row.text : row.text + QLatin1Char(' ') + row.value);
    }
    return texts;
}

} // namespace

class tst_CatchMeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The ghost's playback panel and the Challenge Set card over the paper target: the words of
    // each read where they are drawn.
    void theGhostsPanelsReadOverThePaperTarget()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        QVERIFY(
            tarvex::test::waitUntil([&] { return h.flowOf(screen) && c.state.virtualShotCount > 0; }, 5000));
        QWidget& window = *screen->window();
        // More than one widget may bear the name, so the first visible one is taken; null if there
        // is none.
        const auto shownNamed = [&](const QString& name) -> QWidget* {
            for (QWidget* shown : window.findChildren<QWidget*>(name)) {
                if (shown->isVisible()) {
                    return shown;
                }
            }
            return nullptr;
        };
        // Lists the texts inside the named overlay that are too faint, each with its ratio, such
        // as "Shot 3.20:1". A missing overlay gives a line of its own, so that it counts as a
        // failure and does not pass as an empty list.
        const auto lowIn = [&](const QString& name) {
            QWidget* overlay = shownNamed(name);
            if (overlay == nullptr) {
                return QStringList { QStringLiteral("no ") + name };
            }
            // Gives the overlay time to finish drawing before the window is grabbed.
            tarvex::test::spinFor(200);
            QStringList low;
            // The whole window is measured, not the overlay alone, because the paper target behind
            // it is part of what the words are read against. Texts outside the overlay are then
            // dropped.
            for (const tarvex::test::LowContrastText& text :
                tarvex::test::lowContrastWidgets(window, window.grab().toImage())) {
                if (overlay->isAncestorOf(text.widget)) {
                    low << QStringLiteral("%1 %2:1").arg(text.text).arg(text.ratio, 0, 'f', 2);
                }
            }
            return low;
        };
        c.phaseTimer().skipPhase();
        QVERIFY(tarvex::test::waitUntil([&] { return c.shotIntake().challengeSettingUp(); }, 5000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return shownNamed(QStringLiteral("challengeSetupOverlay")) != nullptr; }));
        // Measured before the first ghost is played, while the playback panel is still up.
        const QStringList playing = lowIn(QStringLiteral("challengeSetupOverlay"));
        QVERIFY2(playing.isEmpty(), qPrintable(playing.join(QLatin1Char('\n'))));
        const int ghosts = c.state.virtualShotCount;
        for (int i = 1; i <= ghosts; ++i) {
            h.wait(5);
            QVERIFY(tarvex::test::waitUntil([&] { return SoloScreenHome::matchShots(screen) == i; }, 2000));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return c.state.showChallengeSet; }, 2000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.startButton(screen) && h.startButton(screen)->isVisible(); }));
        const QStringList set = lowIn(QStringLiteral("challengeSetOverlay"));
        QVERIFY2(set.isEmpty(), qPrintable(set.join(QLatin1Char('\n'))));
        // Its flag is the kit's painted sign in orange, no picture character left.
        QWidget* overlay = shownNamed(QStringLiteral("challengeSetOverlay"));
        QVERIFY(overlay != nullptr);
        auto* flag = overlay->findChild<QLabel*>(QStringLiteral("challengeSetSign"));
        QVERIFY(flag != nullptr && flag->text().isEmpty());
        // Compares the label with the same icon painted afresh at 44 pixels, so another sign,
        // colour or size would fail.
        QCOMPARE(flag->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::flag, QColor(0xFF, 0x98, 0x00), 44)
                .pixmap(44, 44)
                .toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*overlay).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*overlay).join(QLatin1Char('|'))));
    }

    // The clock holds while the ghost fires; each ghost burns 50 to 70 s, target shots are dropped
    // meanwhile, and START hands the clock to the shooter.
    void ghostsPlayUnderAHeldClockAndStartReleasesIt()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        QVERIFY(h.flowOf(screen));
        QVERIFY(tarvex::test::waitUntil([&] { return c.state.virtualShotCount > 0; }, 5000));
        const int ghosts = c.state.virtualShotCount;
        // The number is only held to this range; later checks work from the count read here and
        // not from a fixed one.
        QVERIFY(ghosts >= 3 && ghosts <= 12);
        QVERIFY(c.state.catchMeTargetScore.has_value());

        c.phaseTimer().skipPhase();
        QVERIFY(c.state.isPaused);
        QVERIFY(tarvex::test::waitUntil([&] { return c.shotIntake().challengeSettingUp(); }, 5000));
        {
            tarvex::test::LogCapture capture;
            // The shot is sent after the playback has begun and before the first ghost fires, so a
            // match count still at 0 proves that it was dropped. The capture is made first so that
            // the log line cannot be missed.
            h.target.sendShot(1.0, 0.0);
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return capture.contains(
                        QStringLiteral("[_handleShot] BLOCKED: hardware shot during virtual playback"));
                },
                2000));
            QCOMPARE(SoloScreenHome::matchShots(screen), 0);
        }
        QList<int> burns;
        // Stops one short of the last ghost, which is kept for the check of the lower limit below.
        for (int i = 1; i < ghosts; ++i) {
            const std::chrono::seconds before = c.state.timeLeft;
            h.wait(5);
            QVERIFY(tarvex::test::waitUntil([&] { return SoloScreenHome::matchShots(screen) == i; }, 2000));
            // The shot count and the clock need not change in the same step, so the burn is read
            // only after the clock has moved too.
            QVERIFY(tarvex::test::waitUntil([&] { return c.state.timeLeft != before; }, 2000));
            burns << static_cast<int>((before - c.state.timeLeft).count());
            // The burn is taken off a clock that stays paused: time goes by whole ghosts, not by
            // the second.
            QVERIFY(c.state.isPaused);
        }
        // A burn that would pass zero leaves exactly five minutes.
        c.state.timeLeft = std::chrono::seconds(40);
        // The smallest burn is 50 s, so 40 s left would fall to -10 or lower whatever this ghost
        // takes. The clock then has to stand at 300 s, which is more than it had.
        h.wait(5);
        QVERIFY(tarvex::test::waitUntil([&] { return c.state.timeLeft == std::chrono::seconds(300); }, 2000));
        QCOMPARE(SoloScreenHome::matchShots(screen), ghosts);
        for (int burn : burns) {
            QVERIFY2(burn >= 50 && burn <= 70, qPrintable(QString::number(burn)));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return c.state.showChallengeSet; }, 2000));
        QPushButton* start = h.startButton(screen);
        QVERIFY(start && start->isVisible());
        {
            tarvex::test::LogCapture capture;
            QTest::mouseClick(start, Qt::LeftButton);
            QVERIFY(
                capture.contains(QStringLiteral("Shooter started  -  Challenge accepted, timer resumed")));
            // The shooter has what the ghosts leave of the 60: after 5 ghosts the line says 55.
            // Only its end is compared, since a log line may have something in front of it.
            const QString turn = QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(60 - ghosts);
            QVERIFY(std::any_of(c.state.targetLog.begin(), c.state.targetLog.end(),
                [&](const QString& line) { return line.endsWith(turn); }));
        }
        QVERIFY(!c.state.isPaused);
        QVERIFY(!c.state.showChallengeSet);
        // With the set-up over, target shots count again; the shot fired next proves it by raising
        // the count to ghosts + 1.
        QVERIFY(!c.shotIntake().challengeSettingUp());
        QVERIFY(h.fire(screen));
        QCOMPARE(SoloScreenHome::matchShots(screen), ghosts + 1);
        auto* tracker = screen->findChild<modes::CatchMeTrackerCard*>();
        QVERIFY(tracker);
        QVERIFY(tarvex::test::waitUntil([&] { return tracker->isVisible(); }, 2000));
        QVERIFY2(
            tracker->statusText().startsWith(QStringLiteral("Total: ")), qPrintable(tracker->statusText()));
        // The target is shown as a whole number with its fraction cut, so one of 561.8 would read
        // 561.
        QVERIFY2(
            tracker->statusText().endsWith(QString::number(static_cast<int>(*c.state.catchMeTargetScore))),
            qPrintable(tracker->statusText()));
        QVERIFY(tracker->needText().startsWith(QStringLiteral("Need: ")));
        // The session's row already holds the ghosts and the first real shot, so the run is stored
        // while it is still going on.
        QCOMPARE(
            h.sql(QStringLiteral("SELECT totalShots FROM catch_me_sessions")), QString::number(ghosts + 1));
    }

    // The series grid tells each shot against the average still needed: green half a point or more
    // above it, orange within half a point, red below; a high ten at full strength.
    void theGridFillsShotsByTheAverageStillNeeded()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        QVERIFY(h.playGhosts(screen));
        QTest::mouseClick(h.startButton(screen), Qt::LeftButton);
        QVERIFY(h.fire(screen));
        QVERIFY(h.fire(screen));
        // Read after the second shot, because each shot changes what is still needed and the grid
        // is coloured by the latest value.
        const std::optional<double> required = h.flowOf(screen)->requiredAverage();
        QVERIFY(required.has_value());
        const int shots = SoloScreenHome::matchShots(screen);
        // The ghosts' cells and the shooter's alike.
        for (int n : { 0, shots - 1 }) {
            // Ten shots make a row: shot index 12 is row 1, cell 2.
            const int row = n / 10;
            const int at = n % 10;
            const training::Shot& shot = c.state.series[row].shots[at];
            const double v = c.state.decimalScoring ? shot.decimalScore : shot.score;
            // With 9.0 still needed, 9.5 and above is green, 8.5 up to just below 9.5 is orange,
            // and anything lower is red. Both limits belong to the better colour.
            const QColor expected = v >= *required + 0.5 ? QColor(76, 175, 80)
                : v >= *required - 0.5                   ? QColor(255, 152, 0)
                                                         : QColor(244, 67, 54);
            QWidget* cell = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                cell = screen->findChild<QWidget*>(QStringLiteral("cell_%1_%2").arg(row).arg(at));
                // rgb() leaves out the transparency, so the colour is matched here and the
                // strength checked separately below. The wait is needed because earlier cells are
                // coloured anew after a shot.
                return cell && cell->property("fill").value<QColor>().rgb() == expected.rgb();
            }));
            const int alpha = cell->property("fill").value<QColor>().alpha();
            // The strength goes by the decimal score even where whole points are counted: from
            // 10.2 the fill is solid, below that it is faint.
            QCOMPARE(alpha, shot.decimalScore >= 10.2 ? 255 : 50);
        }
    }

    // Shots that put the target out of reach end the match at once with NOT THIS TIME, and its
    // button leaves the shooting screen.
    void anEliminatingShotEndsTheMatchWithTheFailDialog()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        QVERIFY(h.playGhosts(screen));
        QTest::mouseClick(h.startButton(screen), Qt::LeftButton);
        // The spy has to be there before the low shots, since it records only the lines sent from
        // then on.
        QSignalSpy log(&screen->controller(), &solo::HomeScreenController::targetLogLine);
        // Scoring, but far too low: never a zero that asks for review.
        h.nextX = 70.0;
        while (screen->controller().state.phase != training::MatchPhase::complete) {
            QVERIFY(h.fire(screen));
            // Proves that the match ended early, and also ends the loop should the elimination
            // never come.
            QVERIFY(SoloScreenHome::matchShots(screen) < 60);
        }
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil([&] { return h.resultDialog() != nullptr; }, 5000));
        QCOMPARE(h.resultDialog()->content().title, QStringLiteral("NOT THIS TIME"));
        // The player had no streak before this first run, so the reset goes from 0 to 0.
        QVERIFY(rowTexts(*h.resultDialog()).contains(QStringLiteral("\u21BB Streak Reset: 0 \u2192 0")));
        bool eliminated = false;
        for (const QList<QVariant>& line : log) {
            eliminated |= line.at(0).toString().contains(
                QStringLiteral("Zirav Ov: Game Over - Mathematically eliminated"));
        }
        QVERIFY(eliminated);
        QVERIFY(SoloScreenHome::matchShots(screen) < 60);
        // The query's columns come joined by a bar: not a success, and over before its time.
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, isGameOver FROM catch_me_sessions")),
            QStringLiteral("0|1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStreak, totalLosses FROM catch_me_progress")),
            QStringLiteral("0|1"));
        // The screen may be deleted on leaving; the guarded pointer then turns null, so comparing
        // with it stays valid.
        QPointer<solo::HomeScreen> shooting(screen);
        QTest::mouseClick(h.resultDialog()->findChild<QPushButton*>(QStringLiteral("catchMeBackToAcademy")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.nav->top() != shooting.data(); }, 3000));
        QCOMPARE(h.nav->top()->objectName(), QStringLiteral("ziravPageStandIn"));
    }

    // A first beginner win clears the stage: LEVEL COMPLETE! with the unlock line of Amateur.
    void aWonBeginnerRunShowsLevelComplete()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        QVERIFY(h.playGhosts(screen));
        QTest::mouseClick(h.startButton(screen), Qt::LeftButton);
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil([&] { return h.resultDialog() != nullptr; }, 5000));
        const modes::CatchMeResultDialog& dialog = *h.resultDialog();
        QCOMPARE(dialog.content().title, QStringLiteral("LEVEL COMPLETE!"));
        const QStringList rows = rowTexts(dialog);
        QVERIFY2(
            rows.contains(QStringLiteral("\u2197 Streak: 1/1 \u2192 Amateur")), qPrintable(rows.join('|')));
        QVERIFY2(rows.contains(QStringLiteral("Amateur UNLOCKED! 3 wins with target ~500")),
            qPrintable(rows.join('|')));
        // The stored ladder has moved on to amateur with a streak of 0, while the dialog still
        // tells the 1/1 that cleared beginner.
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStage, currentStreak FROM catch_me_progress")),
            QStringLiteral("amateur|0"));
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, totalShots FROM catch_me_sessions")),
            QStringLiteral("1|60"));
        // A cleared beginner stage stores a certificate too, but its run still ends with the
        // dialog and not with a certificate page.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM tx_trainer_certificates")), QStringLiteral("1"));
    }
    // A tenth champion win in a row earns the Olympic certificate: its page opens instead of a
    // dialog, and its close leads to the Zirav Ov page in place of the shooting screen.
    void anOlympicCertificateOpensItsPageAndThenTheChallengePage()
    {
        CatchMeHome h;
        // Stored before the screen opens, so the run is played at the champion stage and its win
        // is the tenth.
        QVERIFY(h.seedChampionStreakOf9());
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        QPointer<solo::HomeScreen> shooting(screen);
        QVERIFY(h.shootToTheEnd(screen));
        academy::AcademyCertificateScreen* certificate = nullptr;
        // The page is picked up inside the wait: the cast stays null until a certificate screen is
        // on top.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (certificate = qobject_cast<academy::AcademyCertificateScreen*>(h.nav->top()))
                    != nullptr;
            },
            5000));
        QVERIFY(!h.resultDialog());
        QCOMPARE(h.sql(QStringLiteral("SELECT certificateType FROM tx_trainer_certificates")),
            QStringLiteral("catchMeOlympicCompletion"));
        QCOMPARE(certificate->findChild<QLabel*>(QStringLiteral("certificate_title"))->text(),
            QStringLiteral("CATCH ME: OLYMPIC RECOVERY MASTER"));
        // The review names the challenge the certificate belongs to, with its session's shots.
        const std::optional<players::ui::MatchReportRequest> review = certificate->reviewRequest();
        QVERIFY(review.has_value());
        QCOMPARE(review->modeLabel, QStringLiteral("Zirav Ov - Champion"));
        QCOMPARE(review->matchMode, training::MatchMode::catchMe);
        QCOMPARE(review->targetType, training::TargetType::airPistol);
        QTest::mouseClick(
            certificate->findChild<QAbstractButton*>(QStringLiteral("certificate_close")), Qt::LeftButton);
        // The shooting screen must be gone as well, either deleted or no longer in the navigator,
        // and not just covered by the new page.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.nav->top() != certificate && (!shooting || h.nav->indexOf(shooting) < 0); },
            5000));
        QVERIFY2(labelTexts(h.nav->top()).join('|').contains(QStringLiteral("Zirav Ov")),
            qPrintable(labelTexts(h.nav->top()).join('|')));
        // A shooting screen or certificate left underneath would make the stack deeper than this.
        QCOMPARE(h.nav->depth(), 2);
    }

    // Without a shooter there is no run: the playback finds no ghost, and every match shot says
    // the run was never set up; nothing is stored for the challenge.
    void aRunWithoutAShooterNeverStarts()
    {
        CatchMeHome h;
        tarvex::test::LogCapture capture;
        solo::HomeScreen* screen = h.openCatchMe(false);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        // Waits until the set-up has given up before skipping the sighting, so the match surely
        // starts without ghosts. The capture is made before the screen opens because the message
        // may come during the opening.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return capture.contains(QStringLiteral("Cannot initialize Zirav Ov: no selected player"));
            },
            5000));
        c.phaseTimer().skipPhase();
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return capture.contains(
                    QStringLiteral("Zirav Ov: no virtual shots available after init (0 shots)"));
            },
            5000));
        // Were the set-up still marked as running, the shot fired next would be blocked as one
        // fired during playback.
        QVERIFY(!c.shotIntake().challengeSettingUp());
        QVERIFY(h.fire(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return capture.contains(
                    QStringLiteral("CRITICAL: Zirav Ov session not initialized after retry"));
            },
            5000));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM catch_me_sessions")), QStringLiteral("0"));
    }

    // An end whose stored ladder does not read back as written is not shown as a win or a loss:
    // the not-recorded dialog, the streak as it was.
    void anEndThatFailsItsReadBackShowsNotRecorded()
    {
        CatchMeHome h;
        solo::HomeScreen* screen = h.openCatchMe();
        QVERIFY(screen);
        // The ghosts are waited for first, so the run is set up over an unbent database and only
        // its later writes meet the trigger.
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen->controller().state.virtualShotCount > 0; }, 5000));
        {
            SQLite::Database db(
                h.home.filePath(QStringLiteral("tarvex.db")).toStdString(), SQLite::OPEN_READWRITE);
            // Each update of the ladder gets 7 added to its streak. The won beginner run writes 0
            // and would read back 7, so the two differ. Inserts are left alone, and the trigger's
            // own update does not set it off again, as SQLite keeps recursive triggers off by
            // default.
            db.exec("CREATE TRIGGER bend_streak AFTER UPDATE ON catch_me_progress BEGIN "
                    "UPDATE catch_me_progress SET currentStreak = currentStreak + 7 WHERE id = NEW.id; END");
        }
        QVERIFY(h.shootToTheEnd(screen));
        QVERIFY(tarvex::test::waitUntil([&] { return h.resultDialog() != nullptr; }, 5000));
        QCOMPARE(h.resultDialog()->content().title, QStringLiteral("NOT RECORDED"));
        // The dialog tells the streak from before the run, neither the bent 7 nor a win.
        QVERIFY(rowTexts(*h.resultDialog()).contains(QStringLiteral("Streak unchanged at 0.")));
        // The same run without the trigger stores one certificate, so an end that cannot be
        // confirmed must award nothing.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM tx_trainer_certificates")), QStringLiteral("0"));
    }
};

TARVEX_TEST_MAIN(tst_CatchMeScreen)
#include "tst_catch_me_screen.moc"
