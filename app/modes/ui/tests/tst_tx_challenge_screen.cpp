#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"
#include "modes/tests/solo_screen_home.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "modes/ui/tx_spread_result_dialog.h"
#include "modes/ui/tx_trainer_result_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/home_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "training/session_timing_preset.h"

#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::test::SoloScreenHome;
using training::EventType;
using training::MatchMode;

namespace
{

// The solo home with the desktop's database registered, as the application's registry has it.
struct TxChallengeHome : SoloScreenHome {
    TxChallengeHome()
        : SoloScreenHome(EventType::airPistol10m)
    {
        shell::ServiceLocator::instance().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}));
        modes::installTxChallengeScreenPresenter();
    }
    ~TxChallengeHome() { modes::resetDesktopTxChallenges(); }

    // The solo screen opened in the mode over a stand-in of the challenge's Academy page, as that
    // page opens it.
    solo::HomeScreen* open(MatchMode mode)
    {
        auto* opener = new QWidget;
        opener->setObjectName(QStringLiteral("academyPageStandIn"));
        nav->push(opener);
        // The page the solo screen takes the place of.
        nav->push(new QWidget);
        training::SessionTimingPreset preset = training::timingPresetFor(mode, EventType::airPistol10m);
        preset.player = std::make_shared<players::Player>(player);
        if (!shell::openSoloScreen(*nav, preset)) {
            return nullptr;
        }
        auto* screen = qobject_cast<solo::HomeScreen*>(nav->top());
        return screen ? linked(screen) : nullptr;
    }

    // The match-complete banner's VIEW RESULTS NOW, once it shows: the screen's match end.
    bool viewResults(solo::HomeScreen* screen)
    {
        QPushButton* button = nullptr;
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

    template <typename Dialog> Dialog* dialog()
    {
        for (auto* shown : window.findChildren<Dialog*>()) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }
};

} // namespace

class tst_TxChallengeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A breach at shot 7 of series 3 opens GAME OVER naming where it happened; its close resets the
    // run and leaves the shooting screen.
    void aDiVedevuBreachOpensGameOver()
    {
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(MatchMode::txSpread);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
        QVERIFY(flow);
        QVERIFY(tarvex::test::waitUntil([&] { return !flow->starting(); }, 5000));
        QVERIFY(modes::desktopTxSpreadService()->activeSession());
        c.phaseTimer().skipPhase();
        for (int i = 0; i < 26; ++i) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return modes::desktopTxSpreadService()->activeSession()->totalShots == 26; }, 5000));
        h.nextX = 70.0;
        QVERIFY(h.fire(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxSpreadResultDialog>() != nullptr; }, 5000));
        modes::TxSpreadResultDialog* dialog = h.dialog<modes::TxSpreadResultDialog>();
        QCOMPARE(dialog->objectName(), QStringLiteral("solo_tx_spread_game_over_dialog"));
        QVERIFY2(
            dialog->shownLines().contains(QStringLiteral("Spread exceeded threshold at Series 3, Shot 7")),
            qPrintable(dialog->shownLines().join('|')));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Threshold:  60mm")));
        QCOMPARE(h.sql(QStringLiteral(
                     "SELECT failedSeriesIndex, failedAtShot, isSuccess FROM tx_spread_sessions")),
            QStringLiteral("2|7|0"));
        QCOMPARE(h.sql(QStringLiteral("SELECT totalLosses FROM tx_spread_progress")), QStringLiteral("1"));
        QPointer<solo::HomeScreen> shooting(screen);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("solo_tx_spread_dialog_close")), Qt::LeftButton);
        QVERIFY2(tarvex::test::waitUntil([&] { return h.nav->top() != shooting.data(); }, 3000),
            qPrintable(QStringLiteral("%1 %2 %3")
                           .arg(QString::fromLatin1(h.nav->top()->metaObject()->className()),
                               h.nav->top()->objectName())
                           .arg(h.nav->top() == shooting.data())));
        QCOMPARE(h.nav->top()->objectName(), QStringLiteral("academyPageStandIn"));
        QVERIFY(!modes::desktopTxSpreadService()->activeSession());
    }

    // Sixty clean shots open the pass dialog with its streak and unlock lines, and the ordinary
    // match end's automatic certificate never follows.
    void sixtyCleanShotsOpenThePassDialog()
    {
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(MatchMode::txSpread);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        c.phaseTimer().skipPhase();
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxSpreadResultDialog>() != nullptr; }, 5000));
        modes::TxSpreadResultDialog* dialog = h.dialog<modes::TxSpreadResultDialog>();
        QCOMPARE(dialog->content().title, QStringLiteral("LEVEL COMPLETE!"));
        const QStringList lines = dialog->shownLines();
        QVERIFY2(
            lines.contains(QStringLiteral("\u2197 Streak: 1/1 \u2192 Amateur")), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("\U0001F513 Amateur UNLOCKED! 3 wins with \u226445mm")),
            qPrintable(lines.join('|')));
        QVERIFY(!c.matchCompletion().completionCardVisible());
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, totalShots, seriesPassed FROM tx_spread_sessions")),
            QStringLiteral("1|60|6"));
        QCOMPARE(h.sql(QStringLiteral("SELECT certificateType, stage FROM tx_trainer_certificates")),
            QStringLiteral("txSpreadStageCompletion|beginner"));
    }

    // A VE Divodavodo match that ends by time is completed once, through the fallback after the
    // match end: a loss and the Time Expired dialog.
    void aVeDivodavodoMatchEndedByTimeCompletesOnce()
    {
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(MatchMode::txAcademy);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxTrainerScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        QVERIFY(modes::desktopTxTrainerService()->activeSession());
        // The series grid judges the run's shots at its stage through the trainer's one rule.
        QCOMPARE(c.state.txTrainerStageName, std::optional<QString>(QStringLiteral("beginner")));
        QVERIFY(solo::soloModeEngines().scoreTrainerShot);
        QVERIFY(solo::soloModeEngines().scoreTrainerShot(
            QStringLiteral("beginner"), EventType::airPistol10m, 7.0));
        QVERIFY(!solo::soloModeEngines().scoreTrainerShot(
            QStringLiteral("beginner"), EventType::airPistol10m, 6.9));
        c.phaseTimer().skipPhase();
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        tarvex::test::LogCapture log;
        // The match clock runs out with 55 shots unfired.
        c.state.timeLeft = std::chrono::seconds(1);
        c.phaseTimer().onTimerTick();
        c.phaseTimer().onTimerTick();
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxTrainerResultDialog>() != nullptr; }, 5000));
        QVERIFY(log.contains(QStringLiteral("VO Rerurav completion fallback triggered")));
        QCOMPARE(h.dialog<modes::TxTrainerResultDialog>()->content().title, QStringLiteral("Time Expired"));
        QVERIFY(h.dialog<modes::TxTrainerResultDialog>()->shownLines().contains(
            QStringLiteral("\u2022 Shots fired: 5/60")));
        tarvex::test::spinFor(800);
        QCOMPARE(flow->completions(), 1);
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStreak, totalLosses FROM tx_trainer_progress")),
            QStringLiteral("0|1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, totalShots FROM tx_trainer_sessions")),
            QStringLiteral("0|5"));
    }

    // The last shot and the match end coincide: one completion, after the shot, and the pass dialog.
    void theLastShotAndTheMatchEndCompleteOnce()
    {
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(MatchMode::txAcademy);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxTrainerScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        c.phaseTimer().skipPhase();
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxTrainerResultDialog>() != nullptr; }, 5000));
        QCOMPARE(
            h.dialog<modes::TxTrainerResultDialog>()->content().title, QStringLiteral("LEVEL COMPLETE!"));
        tarvex::test::spinFor(800);
        QCOMPARE(flow->completions(), 1);
        QCOMPARE(h.window.findChildren<modes::TxTrainerResultDialog*>().size(), 1);
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, successfulShots FROM tx_trainer_sessions")),
            QStringLiteral("1|60"));
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStage, totalWins FROM tx_trainer_progress")),
            QStringLiteral("amateur|1"));
    }
};

TARVEX_TEST_MAIN(tst_TxChallengeScreen)
#include "tst_tx_challenge_screen.moc"
