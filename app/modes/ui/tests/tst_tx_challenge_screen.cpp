/*
 * Drives the two challenge modes through the solo shooting screen with simulated shots, then
 * checks the outcome in the dialog or page on show, in the challenge service's active session and
 * in the database rows. The home fixture puts the database and the services into the process-wide
 * test registry, and its open call pushes a screen whose controller has the challenge's flow as a
 * child. A test normally waits until that flow has finished starting, skips to the match and
 * fires. A second helper makes session saves fail through database triggers, so that a test can
 * keep a start running and release the waiting saves in an order it picks. The data-driven text,
 * hint and badge tests need no screen or database and build their objects directly.
 */
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/mode_registration.h"
#include "modes/tests/solo_screen_home.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "modes/ui/tx_challenger_progress_badge.h"
#include "modes/ui/tx_spread_desktop_dialog.h"
#include "modes/ui/tx_trainer_desktop_dialog.h"
#include "platform/paths.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_pages.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_resume.h"
#include "solo/views/home_screen.h"
#include "solo/views/min_score_readout.h"
#include "solo/views/panel_style.h"
#include "storage/database.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "training/session_timing_preset.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::test::SoloScreenHome;
using training::EventType;
using training::MatchMode;

namespace
{

// The desktop's services of the challenges, as the registry keeps them.
modes::TXSpreadService* registeredSpread()
{
    // The smart pointer from the lookup is gone at the end of this statement, so the raw pointer
    // is good only while the registry itself keeps the service. Callers use it without a null
    // check, which needs a home fixture to have registered the services first.
    return shell::lookupIfRegistered<modes::TXSpreadService>(tarvex::test::registry()).get();
}

modes::TXTrainerService* registeredTrainer()
{
    return shell::lookupIfRegistered<modes::TXTrainerService>(tarvex::test::registry()).get();
}

// The solo home with the desktop's database and the challenges' services registered, as the
// application's registry has them.
struct TxChallengeHome : SoloScreenHome {
    // Where the certificate's close finds the challenge's page: none is put in.
    players::PlayerPages playerPages;

    // The base is built before this body runs, so the database helper, the engines and the
    // presenters it hands on already exist.
    TxChallengeHome()
        : SoloScreenHome(EventType::airPistol10m)
    {
        // The helper is a member of the home, not a heap object of its own. The shared pointer
        // therefore gets a deleter that does nothing; the default one would delete a member when
        // the registry lets go of it.
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        modes::installTxChallengeScreenPresenter(
            tarvex::test::registry(), engines, challengePresenters, playerPages);
    }
    // The open screens' challenge steps hold the challenges' services, which the application
    // keeps for the whole process: the screens close before the services go, or a late link
    // notice repaints a screen over a service already freed.
    ~TxChallengeHome()
    {
        // A destructor's body runs before the members and the base are destroyed, so the screens
        // close while the player pages, the database and the navigator are all still there.
        closeScreens();
    }

    // The trainer's solo screen once its challenge has started, with the flow that runs it (null
    // when it did not start).
    solo::HomeScreen* openStartedTrainer(modes::TxTrainerScreenFlow*& flow)
    {
        // The flow comes back null in two cases: no screen or flow was found, or the start was
        // still running after five seconds. The screen can be non-null in the second case, so
        // callers check both.
        solo::HomeScreen* screen = open(MatchMode::txAcademy);
        flow = screen != nullptr ? screen->controller().findChild<modes::TxTrainerScreenFlow*>() : nullptr;
        // The null test has to come first, since the wait reads the flow on each poll.
        if (flow == nullptr || !tarvex::test::waitUntil([&] { return !flow->starting(); }, 5000)) {
            flow = nullptr;
        }
        return screen;
    }

    // The solo screen opened in the mode over a stand-in of the challenge's Academy page, as that
    // page opens it.
    solo::HomeScreen* open(MatchMode mode, bool withPlayer = true)
    {
        // The stack is built as the application would have it: the opener below, a page above it,
        // and the solo screen then taking that upper page's place. Leaving the solo screen by one
        // step must therefore land on the opener, which tests recognise by its object name.
        auto* opener = new QWidget;
        opener->setObjectName(QStringLiteral("academyPageStandIn"));
        nav->push(opener);
        // The page the solo screen takes the place of.
        nav->push(new QWidget);
        training::SessionTimingPreset preset = training::timingPresetFor(mode, EventType::airPistol10m);
        // The preset gets its own copy of the player. Without one, the challenge has nobody to
        // start a run for, which is the state the retry test needs.
        if (withPlayer) {
            preset.player = std::make_shared<players::Player>(player);
        }
        if (!shell::openSoloScreen(*nav, preset)) {
            return nullptr;
        }
        // A top page of some other type gives null here, so a test fails on its own check of the
        // screen and not on a wrong pointer.
        auto* screen = qobject_cast<solo::HomeScreen*>(nav->top());
        return screen ? linked(screen) : nullptr;
    }

    // The match-complete banner's VIEW RESULTS NOW, once it shows: the screen's match end.
    bool viewResults(solo::HomeScreen* screen)
    {
        // The lambda writes the button out here on each poll, because the banner may not exist yet
        // when the wait begins; the click then uses the one that was last found visible.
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
        // Pressing the button ends the match at once, so the test need not sit through the
        // banner's countdown.
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    template <typename Dialog> Dialog* dialog()
    {
        // Dialogs that exist but are hidden are passed over, so null means that none is on show.
        // That makes the result usable both as a wait condition and as a check that nothing
        // opened.
        for (auto* shown : window.findChildren<Dialog*>()) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }
};

// Session saves fail while held, and each failed save waits for its turn to try again: a start
// that saves its session stays running until the test lets it go on.
struct HeldSessionSaves {
    // Each wait owns one place in the list, in the order the waits began, and goes on when its
    // place turns true. The flag for all lets go the present waits and also those that begin
    // later, which then do not wait at all.
    struct Turns {
        QList<bool> open;
        bool all = false;
    };
    // Shared with the waiting saves, which may outlast this hold.
    std::shared_ptr<Turns> turns = std::make_shared<Turns>();
    storage::Database* db = nullptr;

    // Held by reference and used again in the destructor, so the hold must be declared after its
    // home in a test: locals are destroyed in reverse order, and the hold then goes first.
    TxChallengeHome& home;

    // The database is fetched through the parameter and not the member, because fields are
    // initialised in the order they are declared and the home reference comes after the database
    // pointer. The wait blocks until the database is open, as a constructor cannot await.
    explicit HeldSessionSaves(TxChallengeHome& h)
        : db(QCoro::waitFor(h.helper.database()))
        , home(h)
    {
        // The waiting frame holds its own copy of the turns: the wait function may be replaced
        // while a save still waits.
        h.sessions->setRetryWait([turns = turns](std::chrono::milliseconds) { return waitForTurn(turns); });
        // A session may be saved as a new row or as a change to one, so both are refused. The %1
        // is filled in twice, giving for instance refuse_session_INSERT BEFORE INSERT. The abort
        // makes the statement fail with no row written, while reads and the other tables go on
        // working.
        for (const char* change : { "INSERT", "UPDATE" }) {
            db->execute(QStringLiteral("CREATE TRIGGER refuse_session_%1 BEFORE %1 ON sessions BEGIN "
                                       "SELECT RAISE(ABORT, 'disk busy'); END")
                            .arg(QLatin1String(change)));
        }
    }
    static QCoro::Task<> waitForTurn(std::shared_ptr<Turns> turns)
    {
        // The size before the append is this wait's index: the first wait gets 0, the second 1. A
        // task of this kind runs at once up to its first suspension, so the indexes follow the
        // order of the calls. Each call takes a new index, also when the same save waits again.
        const qsizetype turn = turns->open.size();
        turns->open.append(false);
        // The place is looked up by index every 10 ms and not kept as a reference, because a later
        // wait appends to the list and may move its storage. The sleep gives the event loop its
        // turn; a plain loop would block the test that has to open the place.
        while (!turns->all && !turns->open.at(turn)) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        }
    }
    ~HeldSessionSaves()
    {
        // Whatever is still waiting is let go, so that no frame keeps polling after the test has
        // ended.
        turns->all = true;
        unblock();
        // The turn-based wait is replaced by one of zero length, so that a save failing after the
        // hold has ended is not made to queue for a turn.
        home.sessions->setRetryWait([](std::chrono::milliseconds) { return QCoro::sleepFor(std::chrono::milliseconds(0)); });
    }
    // Saves succeed from now on; the waiting ones try again when let go.
    void unblock()
    {
        // A test may have unblocked already when the destructor does it again, hence the IF
        // EXISTS: the second call finds no trigger and must not fail.
        for (const char* change : { "INSERT", "UPDATE" }) {
            db->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_session_%1").arg(QLatin1String(change)));
        }
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own, once for every row of the slot with the
// same name ending in _data where there is one. The class has no fields: each screen test builds
// its own home, so no run, window or database is handed on through this object.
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
        QVERIFY(registeredSpread()->activeSession());
        // The run is there as soon as the start has ended, but the screen is still in the phase
        // before the match. Without the skip, the shots below would not be the match shots whose
        // count the test relies on.
        c.phaseTimer().skipPhase();
        // Series have ten shots, so 26 shots are two full series and six more. The next shot is
        // number 27, which is shot 7 of series 3.
        for (int i = 0; i < 26; ++i) {
            QVERIFY(h.fire(screen));
        }
        // The run takes its shots after the firing call has returned. Waiting for all 26 makes
        // sure that the wide shot is judged as the 27th.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return registeredSpread()->activeSession()->totalShots == 26; }, 5000));
        // The next shot lands at x 70, which takes the group past the 60mm limit that the dialog
        // names.
        h.nextX = 70.0;
        QVERIFY(h.fire(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxSpreadDesktopDialog>() != nullptr; }, 5000));
        modes::TxSpreadDesktopDialog* dialog = h.dialog<modes::TxSpreadDesktopDialog>();
        QCOMPARE(dialog->objectName(), QStringLiteral("solo_tx_spread_game_over_dialog"));
        // The text counts series from one, while the row read below stores the series index from
        // zero: Series 3, Shot 7 in words is 2 and 7 in the table. The shot number counts from one
        // in both.
        QVERIFY2(
            dialog->shownLines().contains(QStringLiteral("Spread exceeded threshold at Series 3, Shot 7")),
            qPrintable(dialog->shownLines().join('|')));
        QVERIFY(dialog->shownLines().contains(QStringLiteral("Threshold:  60mm")));
        QCOMPARE(h.sql(QStringLiteral(
                     "SELECT failedSeriesIndex, failedAtShot, isSuccess FROM tx_spread_sessions")),
            QStringLiteral("2|7|0"));
        QCOMPARE(h.sql(QStringLiteral("SELECT totalLosses FROM tx_spread_progress")), QStringLiteral("1"));
        // The guarded pointer turns null once the screen is deleted, so the comparisons after the
        // click never go through a dangling pointer. They hold whether the screen was only taken
        // off the stack or is already gone.
        QPointer<solo::HomeScreen> shooting(screen);
        QPushButton* back = dialog->findChild<QPushButton*>(QStringLiteral("solo_tx_spread_dialog_close"));
        QCOMPARE(back->text(), QStringLiteral("Back to Academy"));
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY2(tarvex::test::waitUntil([&] { return h.nav->top() != shooting.data(); }, 3000),
            qPrintable(QStringLiteral("%1 %2 %3")
                           .arg(QString::fromLatin1(h.nav->top()->metaObject()->className()),
                               h.nav->top()->objectName())
                           .arg(h.nav->top() == shooting.data())));
        QCOMPARE(h.nav->top()->objectName(), QStringLiteral("academyPageStandIn"));
        QVERIFY(!registeredSpread()->activeSession());
    }

    // Sixty clean shots open the pass dialog with its streak and unlock lines, and the ordinary
    // match end's automatic certificate never follows.
    // A first shot that arrives while the start is still running (its session save waiting to
    // be tried again) waits for the start and is then taken into the run; it is neither dropped
    // nor measured without a run.
    void aFirstShotDuringTheStartWaitsForIt()
    {
        TxChallengeHome h;
        // The hold must be in place before the screen opens, because opening begins the start and
        // with it the session save that has to fail. It is declared after the home so that it ends
        // first, while the sessions it resets still exist.
        HeldSessionSaves held(h);
        tarvex::test::LogCapture log;
        solo::HomeScreen* screen = h.open(MatchMode::txSpread);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
        QVERIFY(flow);
        // No wait stands before this check: the refused save keeps the start open, so it must be
        // running already when the open call returns.
        QVERIFY(flow->starting());
        c.phaseTimer().skipPhase();
        QVERIFY(h.fire(screen));
        // The 300 ms is far below the shot's five-second limit, so the shot is still waiting for
        // the start here and has not gone on alone. The two checks that follow show that it has
        // not made a run either.
        tarvex::test::spinFor(300);
        QVERIFY(flow->starting());
        QVERIFY(!registeredSpread()->activeSession());
        // The triggers go before the waiting save is let go. In the other order its next try could
        // still be refused and have to wait once more.
        held.unblock();
        held.turns->all = true;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // The run is looked up on each poll because it appears only when the start ends. A
                // count of one shows that the early shot went into it.
                const auto& run = registeredSpread()->activeSession();
                return run && run->totalShots == 1;
            },
            5000));
        QVERIFY(!flow->starting());
        // Neither a time-out nor a retry may be logged. The count of one alone would also fit a
        // shot that gave up waiting and began a start of its own.
        QCOMPARE(log.count(QStringLiteral("init timed out")), 0);
        QCOMPARE(log.count(QStringLiteral("retrying init")), 0);
        QCOMPARE(h.sql(QStringLiteral("SELECT totalShots FROM tx_spread_sessions")), QStringLiteral("1"));
    }

    // A start still running after the bounded wait: the shot logs the time-out and goes on with
    // its own start, and the first start, ending later, keeps the run that shot went into.
    void aStartLongerThanTheWaitKeepsTheShotsRun_data()
    {
        // The mode travels as a plain int and is cast back in the test, so the enum need not be
        // known to Qt's meta-type system as a column type.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("timedOut");
        QTest::addColumn<QString>("table");
        // The expected message says 5s although the test shortens the limit to 300 ms: the words
        // are a fixed text and do not follow the configured limit.
        QTest::newRow("DI Vedevu") << static_cast<int>(MatchMode::txSpread)
                                   << QStringLiteral("DI Vedevu init timed out after 5s")
                                   << QStringLiteral("tx_spread_sessions");
        QTest::newRow("VE Divodavodo") << static_cast<int>(MatchMode::txAcademy)
                                       << QStringLiteral("VO Rerurav init timed out after 5s")
                                       << QStringLiteral("tx_trainer_sessions");
    }
    void aStartLongerThanTheWaitKeepsTheShotsRun()
    {
        QFETCH(int, mode);
        QFETCH(QString, timedOut);
        QFETCH(QString, table);
        TxChallengeHome h;
        // The shorter limit is set before the screen opens, so that the flow made there works with
        // it. It lets the time-out come within the test's own five-second waits.
        modes::TxChallengeScreenTimings timings;
        timings.shotInitLimit = std::chrono::milliseconds(300);
        h.challengePresenters.txTimings = timings;
        HeldSessionSaves held(h);
        tarvex::test::LogCapture log;
        solo::HomeScreen* screen = h.open(static_cast<MatchMode>(mode));
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        c.phaseTimer().skipPhase();
        QVERIFY(h.fire(screen));
        // Both conditions are needed. The message shows that the shot stopped waiting, and two
        // places in the list show that its own start has reached a save as well. Place 0 then
        // belongs to the start from opening the screen and place 1 to the shot's start.
        QVERIFY(tarvex::test::waitUntil([&] { return log.contains(timedOut) && held.turns->open.size() == 2; }, 5000));
        held.unblock();
        // The shot's own start ends first and takes the shot; the first start ends after it.
        held.turns->open[1] = true;
        // The result -1 stands for no run, which keeps it apart from a run that exists and holds 0
        // shots. The latter is what a second start would leave if it replaced the shot's run.
        const auto shotsOfRun = [&] {
            if (mode == static_cast<int>(MatchMode::txSpread)) {
                const auto& run = registeredSpread()->activeSession();
                return run ? run->totalShots : -1;
            }
            const auto& run = registeredTrainer()->activeSession();
            return run ? run->totalShots : -1;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return shotsOfRun() == 1; }, 5000));
        // Only now may the older start finish. It finds a run already active with one shot in it,
        // which is the order the test is about.
        held.turns->open[0] = true;
        // Both starts have ended by now; the run and its row still hold the shot.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.count(QStringLiteral("mode initialization complete")) >= 2; }, 5000));
        // A little more time lets a late write by the older start show itself; checked at once, a
        // run about to be replaced could still look right.
        tarvex::test::spinFor(100);
        QCOMPARE(shotsOfRun(), 1);
        // One string carries both facts: a single row, so the second start added none, and a
        // highest shot count of 1, so the stored shot was not written over with 0.
        QCOMPARE(h.sql(QStringLiteral("SELECT COUNT(*) || '/' || MAX(totalShots) FROM %1").arg(table)),
            QStringLiteral("1/1"));
    }

    // The ordinary match end would open a certificate by itself after a delay. The test puts in a
    // certificate page that only counts its calls, shortens the delay and then outwaits it, so
    // that a count of 0 shows the path was not taken and not merely that it was not reached yet.
    void sixtyCleanShotsOpenThePassDialog()
    {
        TxChallengeHome h;
        // The ordinary match end's certificate delay, shortened so that its time passes here.
        auto timings = std::make_shared<solo::SoloFlowTimings>();
        timings->autoCertificate = std::chrono::milliseconds(300);
        tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
        int certificates = 0;
        auto reports = std::make_shared<players::ui::MatchReportPages>();
        // It returns a real widget, so that an unwanted call would go through as usual and be
        // counted.
        reports->certificate = [&certificates](const players::ui::CertificateRequest&) -> QWidget* {
            ++certificates;
            return new QWidget;
        };
        tarvex::test::registry().registerInstance<players::ui::MatchReportPages>(reports);
        solo::HomeScreen* screen = h.open(MatchMode::txSpread);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        c.phaseTimer().skipPhase();
        // The loop goes by the screen's own match shots and not by the number of calls, so it ends
        // only when the match really holds 60.
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxSpreadDesktopDialog>() != nullptr; }, 5000));
        modes::TxSpreadDesktopDialog* dialog = h.dialog<modes::TxSpreadDesktopDialog>();
        QCOMPARE(dialog->content().title, QStringLiteral("LEVEL COMPLETE!"));
        const QStringList lines = dialog->shownLines();
        // The beginner stage needs one win, so the first pass already reads 1/1 and the arrow
        // names the stage it leads to.
        QVERIFY2(
            lines.contains(QStringLiteral("\u2197 Streak: 1/1 \u2192 Amateur")), qPrintable(lines.join('|')));
        // The count and the limit are those of the stage just unlocked: amateur asks for 3 wins
        // within 45mm, where the beginner's limit was 60mm.
        QVERIFY2(lines.contains(QStringLiteral("Amateur UNLOCKED! 3 wins with \u226445mm")),
            qPrintable(lines.join('|')));
        // The challenge's dialog takes the place of the ordinary completion card; both at once
        // would show two results for one match.
        QVERIFY(!c.matchCompletion().completionCardVisible());
        // Sixty shots in series of ten make the six passed series.
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, totalShots, seriesPassed FROM tx_spread_sessions")),
            QStringLiteral("1|60|6"));
        // Certificates of both challenges are kept in this one table and told apart by their type.
        // The stage is the one that was passed, not the one it unlocked.
        QCOMPARE(h.sql(QStringLiteral("SELECT certificateType, stage FROM tx_trainer_certificates")),
            QStringLiteral("txSpreadStageCompletion|beginner"));
        // Twice the certificate delay later the pass dialog is still the one result shown.
        tarvex::test::spinFor(600);
        QCOMPARE(certificates, 0);
        QVERIFY(h.dialog<modes::TxSpreadDesktopDialog>() != nullptr);
    }

    // While a VE Divodavodo run is on, the score panel shows the stage's per-shot minimum in place of
    // the total: "≥7" for the beginner's air pistol until a shot, then that shot, green or red.
    void theScorePanelShowsTheRunsMinimum()
    {
        TxChallengeHome h;
        modes::TxTrainerScreenFlow* flow = nullptr;
        solo::HomeScreen* screen = h.openStartedTrainer(flow);
        QVERIFY(screen != nullptr && flow != nullptr);
        solo::HomeScreenController& c = screen->controller();
        solo::MinScoreReadout* readout = nullptr;
        // The screen may hold more than one readout, so only a visible one counts. The pointer is
        // cleared first, or a readout found on an earlier poll would be reported after it had gone
        // or been hidden.
        const auto shownReadout = [&] {
            readout = nullptr;
            for (auto* found : screen->findChildren<solo::MinScoreReadout*>()) {
                if (found->isVisible()) {
                    readout = found;
                }
            }
            return readout;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return shownReadout() != nullptr; }, 5000));
        QCOMPARE(readout->upperText(), QStringLiteral("\u22657"));
        QCOMPARE(readout->lowerText(), QStringLiteral("Min \u22657"));
        c.phaseTimer().skipPhase();
        QVERIFY(h.fire(screen));
        // The screen has the shot as soon as the firing call returns, without a wait. Its score is
        // read from there because the test does not fix where the shot lands.
        QVERIFY(c.state.lastShot.has_value());
        const double last = c.state.lastShot->decimalScore;
        // The readout is searched again on each poll, as the panel may show another one after the
        // shot. The text has one decimal, so 9.25 would never appear as such.
        QVERIFY(tarvex::test::waitUntil([&] {
            return shownReadout() && readout->upperText() == QString::number(last, 'f', 1);
        }));
        // The minimum itself passes: 7.0 is green and 6.9 is red. The lower line goes on naming
        // the minimum whatever the shot was.
        QCOMPARE(readout->upperColour(), last >= 7.0 ? solo::soloColours::green : solo::soloColours::red);
        QCOMPARE(readout->lowerText(), QStringLiteral("Min \u22657"));
        // The shot card beside the target tells the shot against the same minimum.
        QLabel* minimum = nullptr;
        // The card is not there before a shot, so the label is waited for and not simply looked
        // up.
        QVERIFY(tarvex::test::waitUntil([&] {
            minimum = screen->findChild<QLabel*>(QStringLiteral("shotInfoMinimum"));
            return minimum != nullptr;
        }));
        QCOMPARE(minimum->text(), QStringLiteral("Min \u22657"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("shotInfoScore"))->text(), QString::number(last, 'f', 1));
    }

    // A VE Divodavodo match that ends by time is completed once, through the fallback after the
    // match end: a loss and the Time Expired dialog.
    void aVeDivodavodoMatchEndedByTimeCompletesOnce()
    {
        // Two paths can finish a run: the shot that completes or fails it, and the fallback behind
        // the match end. With only five shots fired and the clock run out, no shot can do it, so
        // the fallback has to, and it must do so exactly once.
        TxChallengeHome h;
        modes::TxTrainerScreenFlow* flow = nullptr;
        solo::HomeScreen* screen = h.openStartedTrainer(flow);
        QVERIFY(screen != nullptr && flow != nullptr);
        solo::HomeScreenController& c = screen->controller();
        QVERIFY(registeredTrainer()->activeSession());
        // The series grid judges the run's shots at its stage through the trainer's one rule.
        QCOMPARE(c.state.txTrainerStageName, std::optional<QString>(QStringLiteral("beginner")));
        // The header badge shows the player's stage and streak while the run is on.
        auto* badge = screen->findChild<modes::TxChallengerProgressBadge*>();
        QVERIFY(badge);
        QVERIFY(badge->isVisible());
        // The badge shows the streak against the wins the stage needs: none yet out of the one
        // that a beginner needs.
        QCOMPARE(badge->stageText(), QStringLiteral("BEGINNER"));
        QCOMPARE(badge->streakText(), QStringLiteral("0/1"));
        // The hook is checked before it is called, since an unset one could not be called at all.
        QVERIFY(c.modeHooks().engines().scoreTrainerShot);
        // The two scores stand on either side of the edge: 7.0 still passes for a beginner with
        // the air pistol, 6.9 does not.
        QVERIFY(c.modeHooks().engines().scoreTrainerShot(
            QStringLiteral("beginner"), EventType::airPistol10m, 7.0));
        QVERIFY(!c.modeHooks().engines().scoreTrainerShot(
            QStringLiteral("beginner"), EventType::airPistol10m, 6.9));
        c.phaseTimer().skipPhase();
        // Five passing shots leave the run open. A shot below the minimum would end it early with
        // GAME OVER and never reach the clock.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        // The capture begins here so that the fallback message found later belongs to this match
        // end and not to the start.
        tarvex::test::LogCapture log;
        // The match clock runs out with 55 shots unfired.
        c.state.timeLeft = std::chrono::seconds(1);
        // The ticks are given by hand and use up the last second, so the test does not depend on
        // the real timer.
        c.phaseTimer().onTimerTick();
        c.phaseTimer().onTimerTick();
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxTrainerDesktopDialog>() != nullptr; }, 5000));
        QVERIFY(log.contains(QStringLiteral("VO Rerurav completion fallback triggered")));
        QCOMPARE(h.dialog<modes::TxTrainerDesktopDialog>()->content().title, QStringLiteral("Time Expired"));
        QVERIFY(h.dialog<modes::TxTrainerDesktopDialog>()->shownLines().contains(
            QStringLiteral("\u2022 Shots fired: 5/60")));
        // Time for a second completion to arrive, should one be on its way, before the count is
        // read.
        tarvex::test::spinFor(800);
        QCOMPARE(flow->completions(), 1);
        // A run that ends by time counts as a loss like a failed shot: the streak is 0 and there
        // is one loss, not two.
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStreak, totalLosses FROM tx_trainer_progress")),
            QStringLiteral("0|1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, totalShots FROM tx_trainer_sessions")),
            QStringLiteral("0|5"));
        // A time expiry leads back to the application's first page, not only out of the screen.
        modes::TxTrainerDesktopDialog* expired = h.dialog<modes::TxTrainerDesktopDialog>();
        QPushButton* back = expired->findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_dialog_close"));
        QCOMPARE(back->text(), QStringLiteral("Return to Academy"));
        QTest::mouseClick(back, Qt::LeftButton);
        // One page left means that the opener has gone from the stack too. The other results close
        // with Back to Academy and stop at the opener, as the breach test shows.
        QVERIFY(tarvex::test::waitUntil([&] { return h.nav->count() == 1; }, 3000));
        QVERIFY(!registeredTrainer()->activeSession());
    }

    // The last shot and the match end coincide: one completion, after the shot, and the pass dialog.
    void theLastShotAndTheMatchEndCompleteOnce()
    {
        TxChallengeHome h;
        modes::TxTrainerScreenFlow* flow = nullptr;
        solo::HomeScreen* screen = h.openStartedTrainer(flow);
        QVERIFY(screen != nullptr && flow != nullptr);
        solo::HomeScreenController& c = screen->controller();
        c.phaseTimer().skipPhase();
        // Every one of the 60 shots must reach the beginner's 7.0, or the run would end before the
        // match does.
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(h.viewResults(screen));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.dialog<modes::TxTrainerDesktopDialog>() != nullptr; }, 5000));
        QCOMPARE(
            h.dialog<modes::TxTrainerDesktopDialog>()->content().title, QStringLiteral("LEVEL COMPLETE!"));
        tarvex::test::spinFor(800);
        QCOMPARE(flow->completions(), 1);
        // The search also finds hidden dialogs, so a second one that was made and closed or
        // covered would be counted. The completion count alone could not show that.
        QCOMPARE(h.window.findChildren<modes::TxTrainerDesktopDialog*>().size(), 1);
        // All 60 shots are stored as successful, which a completion running ahead of the last shot
        // would have left at 59.
        QCOMPARE(h.sql(QStringLiteral("SELECT isSuccess, successfulShots FROM tx_trainer_sessions")),
            QStringLiteral("1|60"));
        // One win is all the beginner stage needs, so the stored stage has already moved on to
        // amateur.
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStage, totalWins FROM tx_trainer_progress")),
            QStringLiteral("amateur|1"));
    }

    // Resuming a VE Divodavodo session brings back that session's own unfinished run, with its
    // shots, and starts no second run.
    void resumingRestoresTheSessionsOwnRun()
    {
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(MatchMode::txAcademy);
        QVERIFY(screen);
        auto* flow = screen->controller().findChild<modes::TxTrainerScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        screen->controller().phaseTimer().skipPhase();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(h.fire(screen));
        }
        // Leaving the screen before the run has taken all three shots would store fewer, and the
        // count after resuming would be wrong for a reason of the test's own making.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return registeredTrainer()->activeSession()->totalShots == 3; }, 5000));
        // The id is copied because the screen and its controller go with the pop below.
        const QString sessionId = screen->controller().state.sessionId;
        // The session must be stored as unfinished before the screen goes, because the search
        // below reads it from the database.
        QVERIFY(storage::test::run(screen->controller().saveSessionState())->done);
        h.nav->pop();
        tarvex::test::spinFor(50);
        // The service outlives the screen and would still hold the run in memory. Clearing it
        // leaves the database as the only place the run can come back from.
        registeredTrainer()->clearTrainerSession();
        QVERIFY(!registeredTrainer()->activeSession());

        solo::SoloResume resume(*h.sessions);
        const auto found = storage::test::run(resume.latestInProgressSession(h.player.id, MatchMode::txAcademy));
        // Three things are told apart: the task has finished, it gave back a value, and that
        // value, itself optional, holds a session. The third is empty when the player has no
        // unfinished session in the mode.
        QVERIFY(found->done && found->value && *found->value);
        QCOMPARE((**found->value).id, sessionId);
        training::SessionTimingPreset preset = training::timingPresetFor(MatchMode::txAcademy, EventType::airPistol10m);
        preset.player = std::make_shared<players::Player>(h.player);
        // The capture begins after the first run's start, so that run's own started line cannot
        // upset the check below.
        tarvex::test::LogCapture log;
        // The fixture's open call has no way to pass a session, so the screen is opened directly
        // here, with the found session as third argument.
        QVERIFY(shell::openSoloScreen(*h.nav, preset, **found->value));
        solo::HomeScreen* restored = h.linked(qobject_cast<solo::HomeScreen*>(h.nav->top()));
        QVERIFY(restored);
        auto* again = restored->controller().findChild<modes::TxTrainerScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return again && !again->starting(); }, 5000));
        const std::optional<modes::TXTrainerSession>& run = registeredTrainer()->activeSession();
        QVERIFY(run);
        // The restored run has to belong to the resumed session, not just to the same player and
        // mode.
        QCOMPARE(run->sessionId, sessionId);
        QCOMPARE(run->totalShots, 3);
        QVERIFY(log.contains(QStringLiteral("VE Divodavodo session restored: Stage Beginner")));
        QVERIFY(!log.contains(QStringLiteral("VE Divodavodo session started")));
        // Still one row with three shots: resuming neither added a row nor set the stored count
        // back.
        QCOMPARE(h.sql(QStringLiteral("SELECT COUNT(*), MAX(totalShots) FROM tx_trainer_sessions")),
            QStringLiteral("1|3"));
    }

    // A start that produced no run (no player to run it for): each shot retries the whole start
    // once, then gives up on that shot (DI Vedevu with its log line only, VE Divodavodo with GAME
    // OVER for shot 0 at the fallback minimum).
    void aShotWithoutARunRetriesTheStartOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("DI Vedevu") << static_cast<int>(MatchMode::txSpread);
        QTest::newRow("VE Divodavodo") << static_cast<int>(MatchMode::txAcademy);
    }
    void aShotWithoutARunRetriesTheStartOnce()
    {
        QFETCH(int, mode);
        TxChallengeHome h;
        solo::HomeScreen* screen = h.open(static_cast<MatchMode>(mode), false);
        QVERIFY(screen);
        solo::HomeScreenController& c = screen->controller();
        // A mode has its own kind of flow, so one of these two is null, and the spread pointer
        // decides the branch further down. Were both null, the wait would run out and fail the
        // test.
        auto* spread = c.findChild<modes::TxSpreadScreenFlow*>();
        auto* trainer = c.findChild<modes::TxTrainerScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return spread ? !spread->starting() : (trainer && !trainer->starting()); }, 5000));
        // The start from opening the screen has already logged its missing player by now.
        // Capturing from here makes the count of one below mean the shot's own retry alone.
        tarvex::test::LogCapture log;
        c.phaseTimer().skipPhase();
        QVERIFY(h.fire(screen));
        if (spread) {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return log.contains(QStringLiteral("DI Vedevu session still null after retry")); }, 5000));
            QCOMPARE(log.count(QStringLiteral("retrying init")), 1);
            QCOMPARE(log.count(QStringLiteral("Cannot initialize DI Vedevu: no selected player")), 1);
            // Without a run there is nothing to lose, so this mode shows no dialog and only the
            // log tells of the shot.
            QVERIFY(h.dialog<modes::TxSpreadDesktopDialog>() == nullptr);
        } else {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return h.dialog<modes::TxTrainerDesktopDialog>() != nullptr; }, 5000));
            QCOMPARE(log.count(QStringLiteral("Cannot initialize VE Divodavodo: no selected player")), 1);
            const QStringList lines = h.dialog<modes::TxTrainerDesktopDialog>()->shownLines();
            // With no run to take a stage from, the minimum is the fallback 8.0 and not the
            // beginner's 7.0.
            QVERIFY2(lines.contains(QStringLiteral("Required:  \u22658.0")), qPrintable(lines.join('|')));
            // The two spaces are expected: the stage's name belongs between them and is empty when
            // no stage is known.
            QVERIFY2(lines.contains(QStringLiteral("Shot #0 failed to meet  requirement")), qPrintable(lines.join('|')));
            // Shot 0 falls into the same group as shots 2 to 9 and gets their hint.
            QVERIFY2(lines.contains(QStringLiteral("Failed early - Focus on your fundamentals!")),
                qPrintable(lines.join('|')));
        }
    }

    void desktopTrainerTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("streak");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<double>("total");
        // A value of -1 stands for no selected stage.
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("title");
        // These lines must be among those shown; they are not the whole dialog, and their order is
        // not checked.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sign");
        using K = modes::SoloTxTrainerOutcomeKind;
        using S = modes::TXTrainerStage;
        const auto k = [](K kind) { return static_cast<int>(kind); };
        const auto st = [](S stage) { return static_cast<int>(stage); };
        const int rifle = static_cast<int>(EventType::airRifle10m);
        const int pistol = static_cast<int>(EventType::airPistol10m);
        // The streak is 0 here and the line still reads 5/5: when a pass clears the stage, the
        // dialog shows the stage's full count and not the progress, which has already been set
        // back.
        QTest::newRow("pro pass completing the stage")
            << k(K::win) << st(S::pro) << rifle << true << 0 << 60 << true << 640.2 << st(S::pro)
            << "LEVEL COMPLETE!"
            << QStringList { "All 60 shots met Pro requirement (\u226510.0)",
                   "\u2197 Streak: 5/5 \u2192 Champion", "Champion UNLOCKED! 10 wins with \u226510.0" }
            << "Back to Academy" << int(shell::KitIcon::check);
        // The best total with decimals is 60 times 10.9, which is 654.0.
        QTest::newRow("first beginner pass in decimals")
            << k(K::win) << st(S::beginner) << pistol << true << 1 << 60 << true << 571.3 << st(S::beginner)
            << "LEVEL COMPLETE!"
            << QStringList { "Score:  571.3/654.0", "\u2197 Streak: 1/1 \u2192 Amateur",
                   "Amateur UNLOCKED! 3 wins with \u22658.0" }
            << "Back to Academy" << int(shell::KitIcon::check);
        // Whole scoring counts ten at most per shot, so 40 shots give 400. The stage is not
        // cleared here, so the real streak is shown as 2 of the 3 wins amateur needs, under
        // another title.
        QTest::newRow("pass in whole scoring over 40 shots")
            << k(K::win) << st(S::amateur) << pistol << false << 2 << 40 << false << 371.0 << st(S::amateur)
            << "PERFECT MATCH!" << QStringList { "Score:  371/400", "\u2197 Streak: 2/3 \u2192 Pro" }
            << "Back to Academy" << int(shell::KitIcon::check);
        // A champion needs ten wins, so the seventh in a row gets a title of its own and the star,
        // and no unlock line is expected.
        QTest::newRow("champion pass below the certificate")
            << k(K::win) << st(S::champion) << rifle << false << 7 << 60 << true << 640.0 << st(S::champion)
            << "CHAMPION WIN!" << QStringList { "\u2197 Streak: 7/10 \u2192 Olympic" } << "Back to Academy"
            << int(shell::KitIcon::star);
        // No stage is selected, so the name in the first line is empty, as it is for a shot
        // without a run.
        QTest::newRow("game over without a known stage")
            << k(K::shotFailed) << st(S::beginner) << pistol << false << 0 << 60 << true << 0.0 << -1
            << "GAME OVER"
            << QStringList { "Shot #0 failed to meet  requirement", "\u21BB Streak Reset: 0 \u2192 0",
                   "Failed early - Focus on your fundamentals!" }
            << "Back to Academy" << int(shell::KitIcon::close);
        // The test sets 58 fired shots, which leaves 60 - 58 = 2 unfired. The button differs from
        // the other rows' because this result leads back further.
        QTest::newRow("time expired at 58 of 60")
            << k(K::timerExpired) << st(S::amateur) << pistol << false << 2 << 60 << true << 0.0
            << st(S::amateur) << "Time Expired"
            << QStringList { "\u2022 Shots fired: 58/60", "\u2022 Unfired shots: 2",
                   "Your streak has been reset to 0" }
            << "Return to Academy" << int(shell::KitIcon::timer);
        // A failed save must not touch the streak, so it stays at 4 and is not told as lost.
        QTest::newRow("storage failed")
            << k(K::notRecorded) << st(S::pro) << pistol << false << 4 << 60 << true << 0.0 << st(S::pro)
            << "NOT RECORDED"
            << QStringList { "This run could not be saved, so it does not count either way.",
                   "Streak unchanged at 4." }
            << "Back to Academy" << int(shell::KitIcon::save);
    }
    void desktopTrainerTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, stage);
        QFETCH(int, event);
        QFETCH(bool, cleared);
        QFETCH(int, streak);
        QFETCH(int, shots);
        QFETCH(bool, decimal);
        QFETCH(double, total);
        QFETCH(int, selected);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QString, button);
        QFETCH(int, sign);
        modes::SoloTxTrainerOutcome outcome;
        outcome.kind = static_cast<modes::SoloTxTrainerOutcomeKind>(kind);
        outcome.stage = static_cast<modes::TXTrainerStage>(stage);
        outcome.eventType = static_cast<EventType>(event);
        outcome.stageCleared = cleared;
        outcome.streakBefore = streak;
        modes::TXTrainerProgress progress;
        progress.currentStage = outcome.stage;
        progress.currentStreak = streak;
        outcome.progress = progress;
        // This and the fixed numbers below are the same for every row, and each kind of result
        // reads those it needs: the game over names shot 0, the expired time uses the 58 fired
        // shots.
        outcome.totalShots = 0;
        outcome.score = 7.4;
        outcome.threshold = 8.0;
        outcome.decimalTotal = total;
        // The same total goes into both fields, so the view's choice of scoring alone decides
        // whether it reads 571.3 or 371.
        outcome.integerTotal = total;
        outcome.shotsFired = 58;
        outcome.shotLimit = shots;
        modes::TxTrainerDesktopView view;
        view.decimalScoring = decimal;
        view.shotCount = shots;
        // For -1 the view's stage is left unset, which is the case that gives the empty stage
        // name.
        if (selected >= 0) {
            view.selectedStage = static_cast<modes::TXTrainerStage>(selected);
        }
        modes::TxTrainerDesktopDialog dialog(outcome, view);
        QCOMPARE(dialog.content().title, title);
        const QStringList shown = dialog.shownLines();
        for (const QString& line : lines) {
            // The message joins all the lines shown, as a bare failed lookup would not tell how
            // the text differs.
            QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral(" not in ") + shown.join('|')));
        }
        // A run that did not end at 60 clean shots is never told as one.
        if (outcome.kind == modes::SoloTxTrainerOutcomeKind::notRecorded) {
            QVERIFY(!shown.join('|').contains(QStringLiteral("All 60")));
        }
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_dialog_close"))->text(), button);
        // The title's and the lines' signs are the kit's painted ones: no picture character is left
        // for the range machine's fonts to draw in colour or as an empty box.
        auto* titleSign = dialog.findChild<QLabel*>(QStringLiteral("solo_tx_trainer_dialog_sign"));
        QVERIFY(titleSign != nullptr && !titleSign->pixmap().isNull());
        // A pixmap cannot tell which sign it is, so the dialog's label carries the sign's number
        // as a property to compare.
        QCOMPARE(titleSign->property("kitSign").toInt(), sign);
        // How many rows have a sign differs from result to result; whichever there are must have a
        // picture.
        for (QLabel* mark : dialog.findChildren<QLabel*>(QStringLiteral("solo_tx_trainer_dialog_row_sign"))) {
            QVERIFY(!mark->pixmap().isNull());
        }
        const QStringList left = tarvex::test::shownPictureCharacters(dialog);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    }

    // The rows sit around the edges of the groups: 0 and 9 share the early hint while 1 has its
    // own, and 10 begins the next group. The hints for 35 and 55 name the shots before the failed
    // one, so 35 gives 34 and 55 gives 54 of 60.
    void challengerFailureHint_data()
    {
        QTest::addColumn<int>("shot");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("sign");
        using shell::KitIcon;
        QTest::newRow("never started")
            << 0 << QStringLiteral("Failed early - Focus on your fundamentals!") << int(KitIcon::dumbbell);
        QTest::newRow("first") << 1 << QStringLiteral("First shot failed - Stay focused from the start!")
                               << int(KitIcon::targetCross);
        QTest::newRow("9") << 9 << QStringLiteral("Failed early - Focus on your fundamentals!")
                           << int(KitIcon::dumbbell);
        QTest::newRow("10") << 10 << QStringLiteral("Good start! Keep building consistency!")
                            << int(KitIcon::flame);
        QTest::newRow("35") << 35 << QStringLiteral("So close! You had 34 perfect shots!")
                            << int(KitIcon::stars);
        QTest::newRow("55") << 55 << QStringLiteral("Almost there! 54/60 perfect - Don't give up!")
                            << int(KitIcon::star);
    }
    // The hint's words, and the kit's painted sign the line leads with in place of the picture
    // character it ended with.
    void challengerFailureHint()
    {
        QFETCH(int, shot);
        QFETCH(QString, hint);
        QFETCH(int, sign);
        // The words depend on the length of the match as well, since one hint names it; the sign
        // depends on the failed shot alone.
        QCOMPARE(modes::challengerFailureHint(shot, 60), hint);
        QCOMPARE(int(modes::challengerFailureSign(shot)), sign);
    }

    void progressBadge_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("streak");
        QTest::addColumn<QString>("stageText");
        QTest::addColumn<QString>("streakText");
        QTest::addColumn<bool>("lit");
        // A streak of 0 is still shown, but not lit.
        QTest::newRow("pro, no streak") << static_cast<int>(modes::TXTrainerStage::pro) << 0 << "PRO"
                                        << "0/5" << false;
        QTest::newRow("pro, streak 2") << static_cast<int>(modes::TXTrainerStage::pro) << 2 << "PRO"
                                       << "2/5" << true;
        // The streak is not cut off at the ten wins the stage needs, so 13 reads 13/10.
        QTest::newRow("champion past ten")
            << static_cast<int>(modes::TXTrainerStage::champion) << 13 << "CHAMPION"
            << "13/10" << true;
    }
    void progressBadge()
    {
        QFETCH(int, stage);
        QFETCH(int, streak);
        QFETCH(QString, stageText);
        QFETCH(QString, streakText);
        QFETCH(bool, lit);
        modes::TxChallengerProgressBadge badge;
        // A badge that has been given no progress stays hidden, so a screen without a challenge
        // shows nothing.
        QVERIFY(badge.isHidden());
        modes::TXTrainerProgress progress;
        progress.currentStage = static_cast<modes::TXTrainerStage>(stage);
        progress.currentStreak = streak;
        badge.setProgress(progress);
        QVERIFY(!badge.isHidden());
        QCOMPARE(badge.stageText(), stageText);
        QCOMPARE(badge.streakText(), streakText);
        QCOMPARE(badge.streakLit(), lit);
        // The flame before the streak is the kit's painted one, in the streak's colour.
        auto* flame = badge.findChild<QLabel*>(QStringLiteral("txChallengerBadgeFlame"));
        // This asks whether the flame would be seen whenever its badge is, so the answer does not
        // hang on the badge itself being on the screen.
        QVERIFY(flame != nullptr && flame->isVisibleTo(&badge));
        // The expected picture is painted afresh with the same kit, size and colour and compared
        // pixel by pixel, which checks the shape and the lit or unlit colour together.
        QCOMPARE(flame->pixmap().toImage(),
            shell::kitIcon(
                shell::KitIcon::flame, lit ? QColor(0xFF, 0x98, 0x00) : QColor(0x8B, 0x94, 0x9E), 16)
                .pixmap(16, 16)
                .toImage());
        QVERIFY(tarvex::test::shownPictureCharacters(badge).isEmpty());
        // Taking the progress away has to hide the badge again, as when a run is over.
        badge.setProgress(std::nullopt);
        QVERIFY(badge.isHidden());
    }

    // The desktop's not-recorded result claims nothing about the shooting.
    void spreadNotRecordedOnTheDesktop()
    {
        // The streak of 3 must come back unchanged in the text, since a run that was not saved is
        // neither a win nor a loss.
        modes::SoloTxSpreadOutcome outcome;
        outcome.kind = modes::SoloTxSpreadOutcomeKind::notRecorded;
        outcome.streakBefore = 3;
        outcome.threshold = 45.0;
        modes::TxSpreadDesktopDialog dialog(outcome);
        QCOMPARE(dialog.content().title, QStringLiteral("NOT RECORDED"));
        const QStringList shown = dialog.shownLines();
        QVERIFY(shown.contains(QStringLiteral("This run could not be saved, so it does not count either way.")));
        QVERIFY(shown.contains(QStringLiteral("Streak unchanged at 3.")));
        QVERIFY(!shown.join('|').contains(QStringLiteral("All 60")));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("solo_tx_spread_dialog_close"))->text(),
            QStringLiteral("Back to Academy"));
        // The floppy and the pause are the kit's painted signs.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("solo_tx_spread_dialog_sign"))
                     ->property("kitSign")
                     .toInt(),
            int(shell::KitIcon::save));
        // The whole list is compared, so an extra row sign fails the test as much as a missing
        // one.
        QList<int> signs;
        for (QLabel* mark : dialog.findChildren<QLabel*>(QStringLiteral("solo_tx_spread_dialog_row_sign"))) {
            signs << mark->property("kitSign").toInt();
        }
        QCOMPARE(signs, QList<int> { int(shell::KitIcon::pause) });
        QVERIFY(tarvex::test::shownPictureCharacters(dialog).isEmpty());
    }
    // A tenth champion DI Vedevu win in a row opens the Olympic certificate full screen: no next
    // challenge, its picture shared from the temporary folder and removed, and its review opening
    // the report of this very session under the DI Vedevu label.
    void aDiVedevuOlympicCertificateSharesAndReviewsItsSession()
    {
        TxChallengeHome h;
        // The recording actions take the place of the system's own before the screen opens, so
        // sharing only notes the file's path and opens nothing outside the test.
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        std::optional<players::ui::MatchReportRequest> reviewed;
        auto reports = std::make_shared<players::ui::MatchReportPages>();
        // The request is kept for the checks further down. The page returned is a plain named
        // widget, which is enough to see that the report was opened on top.
        reports->report = [&reviewed](const players::ui::MatchReportRequest& request) -> QWidget* {
            reviewed = request;
            auto* report = new QWidget;
            report->setObjectName(QStringLiteral("reportStandIn"));
            return report;
        };
        tarvex::test::registry().registerInstance<players::ui::MatchReportPages>(reports);
        modes::TXSpreadProgress climbed = modes::newSpreadProgress(EventType::airPistol10m, h.player.id);
        const QDateTime at = QDateTime::currentDateTime().addDays(-10);
        // One date for each of the four stages up to champion, all in the past, so the player has
        // long since unlocked them.
        climbed.stageUnlockDates = { at, at, at, at };
        climbed.currentStage = modes::TXSpreadStage::champion;
        // Nine wins in a row leave one to go of the ten the champion stage needs, so the match
        // below is the tenth. The wins per stage fit this: 1, 3 and 5 are the full counts of the
        // earlier stages, and 9 is the count so far.
        climbed.currentStreak = 9;
        climbed.stageWins = { 1, 3, 5, 9 };
        // The progress has to be stored before the screen opens, because the challenge's start
        // reads it; written later, the match would count as a beginner's first.
        QVERIFY(tarvex::storage::test::run(h.helper.insertSpreadProgress(climbed.toMap()))->done);

        solo::HomeScreen* screen = h.open(MatchMode::txSpread);
        QVERIFY(screen);
        QPointer<solo::HomeScreen> shooting(screen);
        solo::HomeScreenController& c = screen->controller();
        auto* flow = c.findChild<modes::TxSpreadScreenFlow*>();
        QVERIFY(tarvex::test::waitUntil([&] { return flow && !flow->starting(); }, 5000));
        // Copied while the shooting screen is still there; the review must later name this same
        // session.
        const QString sessionId = c.state.sessionId;
        c.phaseTimer().skipPhase();
        while (SoloScreenHome::matchShots(screen) < 60) {
            QVERIFY(h.fire(screen));
        }
        academy::AcademyCertificateScreen* page = nullptr;
        // The assignment inside the condition keeps the page for the checks below. The cast gives
        // null as long as another kind of page is on top, so the wait goes on until the
        // certificate is there.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<academy::AcademyCertificateScreen*>(h.nav->top())) != nullptr; },
            5000));
        // The certificate page takes the place of the pass dialog and does not come on top of it.
        QVERIFY(!h.dialog<modes::TxSpreadDesktopDialog>());
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("certificate_title"))->text(),
            QStringLiteral("DI VEDEVU: OLYMPIC GROUPER CERTIFIED"));
        // Olympic is the last step, so there is no further challenge to offer.
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("certificate_next_challenge")));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("certificate_journey_row"))->text(),
            QStringLiteral("Beginner"));
        // The last step has a certificate type of its own, unlike the stage completion that an
        // ordinary pass stores.
        QCOMPARE(h.sql(QStringLiteral("SELECT certificateType FROM tx_trainer_certificates")),
            QStringLiteral("txSpreadOlympicCompletion"));

        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("certificate_share")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return actions->shared.size() == 1; }, 5000));
        const QString picture = actions->shared.first();
        // Both sides go through QFileInfo, so a difference in how the two paths are written cannot
        // fail the comparison.
        QCOMPARE(QFileInfo(picture).absolutePath(), QFileInfo(tarvex::Paths::temporary()).absoluteFilePath());
        // The type is told from the file's contents and not from its name. It has to be read
        // before the wait below, which ends when the file has been removed.
        QVERIFY2(tarvex::test::fileTypeOf(picture).startsWith(QStringLiteral("PNG image data")),
            qPrintable(picture));
        QVERIFY(tarvex::test::waitUntil([&] { return !QFile::exists(picture); }, 5000));

        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("certificate_review")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return reviewed.has_value(); }, 3000));
        // The label names the stage the match was shot in, champion, and not the certificate it
        // earned.
        QCOMPARE(reviewed->modeLabel, QStringLiteral("DI Vedevu - Champion"));
        QCOMPARE(reviewed->matchMode, MatchMode::txSpread);
        QCOMPARE(reviewed->sessionId, sessionId);
        QCOMPARE(reviewed->targetType, training::TargetType::airPistol);
        // The shots are added up over the series, so that a report missing a series or part of one
        // would show.
        int shots = 0;
        for (const training::Series& series : reviewed->series) {
            shots += series.shots.size();
        }
        QCOMPARE(shots, 60);
        QCOMPARE(h.nav->top()->objectName(), QStringLiteral("reportStandIn"));
        h.nav->pop();
        // Closing the report must lead back to the very same certificate page, and not to a new
        // one or to the shooting screen.
        QVERIFY(tarvex::test::waitUntil([&] { return h.nav->top() == page; }));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("certificate_back")), Qt::LeftButton);
        // The shooting screen may have been deleted, which makes the guarded pointer null, or only
        // taken off the stack, which gives an index below zero. Either will do, as long as the
        // certificate is no longer on top.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return h.nav->top() != page && (!shooting || h.nav->indexOf(shooting) < 0); }, 5000));
    }
};

// The class with Q_OBJECT is defined in a source file and not a header, so its generated
// meta-object code has to be included by hand after it, as the last line does.
TARVEX_TEST_MAIN(tst_TxChallengeScreen)
#include "tst_tx_challenge_screen.moc"
