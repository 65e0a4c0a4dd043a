/*
 * Plays the solo final on a lane display started from scratch, with one fake target, hand-driven
 * timers and the real database. LaneTxFinals opens the final and gives the tests their steps: move
 * the clock to a LOAD or a window, fire, close the standings, query a row. The tests differ in how
 * the final ends, by elimination, by the last series or by an operator stop, and in what must
 * remain: sounds, lane counters, result page, session and history row. Shots count only in an open
 * window, so a test calls toMatch() first and toWindow() before each shot it wants counted.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field/field_details.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/field/ui/tx_finals_standings_dialog.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/field_hosts/solo_tx_finals.h"
#include "modes/mode_registration.h"
#include "modes/solo_finals.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lane/tx_finals_chooser.h"
#include "players/player_repository.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"
#include "standalone_lane_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/solo_session_recorder.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_tx_finals_lane_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

// Lane display → Direct Mode → TX ACADEMY → a saved air pistol shooter → the TX Finals chooser's
// START: the lane's solo final beside the chosen final's seven.
struct LaneTxFinals : tarvex::test::StandaloneLaneRun {

    // guest: the lane's guest shoots, the saved shooter standing by.
    bool open(bool guest = false)
    {
        // The hosts and pages are installed from a callback handed to openLane(), and the academy
        // card is opened only if that succeeded, because the right side of the || is not reached
        // after a failure.
        if (!openLane([this] {
                field::installFieldModeHosts(tarvex::test::registry(), views, engines,
                    fieldPresenter, laneStarts, history, timers);
                field::installFieldModePages(tarvex::test::registry(), views, fieldPresenter);
            })
            || !openAcademyCard(tarvex::test::laneShooterRecord(
                                    QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m),
                QStringLiteral("txFinals"), guest)) {
            return false;
        }
        historical::TxFinalsChooser* chooser = nullptr;
        // The chooser fills in after it appears, so the top screen is looked up again on each
        // poll. START is pressed only when seven opponents are there, who make eight with the
        // user.
        if (!tarvex::test::waitUntil(
                [&] {
                    chooser = qobject_cast<historical::TxFinalsChooser*>(nav->top());
                    return chooser != nullptr && !chooser->isLoading() && chooser->opponents().size() == 7
                        && chooser->startButton()->isEnabled();
                },
                10000)) {
            qWarning("no chooser with a final");
            return false;
        }
        chooser->startButton()->click();
        // mode() is null until the lane has taken on the final, so it is tested before started()
        // is asked.
        return tarvex::test::waitUntil([&] { return mode() != nullptr && mode()->started(); }, 5000);
    }

    lane_display::DisplayStateService& service() { return main->service(); }
    // The cast gives null when the lane has no mode adapter or one of another kind. The tests rely
    // on this: after an operator stop they wait for mode() to become null.
    field::SoloTxFinals* mode() { return dynamic_cast<field::SoloTxFinals*>(service().modeAdapter()); }
    modes::SoloFinals* final() { return mode() != nullptr ? mode()->engine() : nullptr; }
    int laneShots() { return static_cast<int>(service().state().matchShots.size()); }
    bool toMatch()
    {
        // Each skip ends one phase, and the short spin lets the change arrive before the phase is
        // read again. Six attempts bound the loop, so a phase that never comes returns false
        // instead of hanging.
        for (int step = 0; step < 6 && service().state().phase != training::MatchPhase::match; ++step) {
            lane_display::skipPhase(service());
            tarvex::test::spinFor(50);
        }
        return service().state().phase == training::MatchPhase::match;
    }
    // The clock moved on, a second at a time, until START opens the next window, or while a
    // first-stage series is under way.
    bool toWindow()
    {
        // The state is tested before the clock moves, so a window that is already open costs no
        // time; 400 steps are the limit. The engine is fetched again on each pass because it
        // becomes null if the final goes away.
        for (int s = 0; s < 400; ++s) {
            modes::SoloFinals* running = final();
            // An open window alone is not enough: START must be showing, or the series must
            // already have shots. The second case lets shots 2 to 5 of a first-stage series go out
            // in the same window.
            if (running != nullptr && running->firingWindowOpen()
                && (running->startShown() || running->shotsInSeries() > 0)) {
                return true;
            }
            // These timers stand still unless advanced, so the spin adds no match time; it just
            // lets queued events run between the seconds.
            timers.advance(1000ms);
            tarvex::test::spinFor(5);
        }
        return false;
    }
    // One shot: a ten, or in the outermost rings.
    bool fire(bool ten)
    {
        // Success is a growing shot count on the lane. A shot that the lane ignores leaves the
        // count alone and returns false after three seconds.
        const int before = laneShots();
        target.sendShot(ten ? 5.0 : 50.0, ten ? -5.0 : 50.0, Json::object());
        return tarvex::test::waitUntil([&] { return laneShots() > before; }, 3000);
    }
    // The clock moved on until a LOAD is out (no shot is the final's until its START).
    bool toLoad()
    {
        // Same stepping as toWindow(): look first, then advance a second, up to 400 times.
        for (int s = 0; s < 400; ++s) {
            modes::SoloFinals* running = final();
            if (running != nullptr && running->loadShown()) {
                return true;
            }
            timers.advance(1000ms);
            tarvex::test::spinFor(5);
        }
        return false;
    }
    // A shot at the centre while the final takes none: one warning with the reason, nothing on the lane.
    bool fireIgnored(const QString& why)
    {
        // Both counts are taken before the shot, so earlier warnings do not satisfy the wait: with
        // four in the log, the fifth is the one expected.
        const int before = laneShots();
        const int logged = ignored.count(QStringLiteral("[DisplayStateService] [WARNING] Shot ignored - "));
        ++sentToTarget;
        target.sendShot(0.1, -0.1, Json::object());
        if (!tarvex::test::waitUntil(
                [&] {
                    return ignored.count(QStringLiteral("[DisplayStateService] [WARNING] Shot ignored - "))
                        == logged + 1;
                },
                3000)) {
            qWarning("no ignored-shot warning for: %s", qPrintable(why));
            return false;
        }
        // The reason has to appear in two places, in the log and word for word on the lane's
        // banner. Both are evaluated before the warning below, so a failure says which of them was
        // missing.
        const bool reason = ignored.count(QStringLiteral("[DisplayStateService] [WARNING] ") + why) >= 1;
        QLabel* banner = tarvex::test::shownWindowChild<QLabel>(app.window, QStringLiteral("warningText"));
        const bool shown = banner != nullptr && banner->text() == why;
        if (!reason || !shown) {
            qWarning("ignored shot: logged %d, shown %d (%s)", reason, shown, qPrintable(why));
        }
        return reason && shown && laneShots() == before;
    }
    // A shot the final takes: a ten at the centre.
    bool fireCounted()
    {
        // fireCounted() and fireIgnored() keep the tally of shots sent, fire() does not. A test
        // that compares sentToTarget has to send its shots through these two.
        ++sentToTarget;
        return fire(true);
    }
    // The lane's counter, rows and total are the final's: its shots, its series, its total.
    bool laneAgreesWithTheFinal()
    {
        // Compares three views of one session: the widgets on the lane, the lane's stored match
        // shots and the list inside the final. After five shots the counter must read "5 / 24",
        // where 24 is 2 x 5 shots and 7 x 2.
        const QList<double>& counted = mode()->txFinals().userShots();
        QLabel* counter
            = tarvex::test::shownWindowChild<QLabel>(app.window, QStringLiteral("statShotsValue"));
        QLabel* total = tarvex::test::shownWindowChild<QLabel>(app.window, QStringLiteral("totalsTotal"));
        double laneTotal = 0.0;
        for (const training::Shot& shot : service().state().matchShots) {
            laneTotal += shot.decimalScore;
        }
        // Totals are compared in whole tenths, 51.7 as 517, so that rounding errors in the two
        // sums cannot make equal scores differ. The null tests come first because the later terms
        // read the labels.
        const bool ok = counter != nullptr && total != nullptr
            && counter->text() == QStringLiteral("%1 / 24").arg(counted.size())
            && laneShots() == counted.size()
            && std::llround(laneTotal * 10.0) == std::llround(mode()->txFinals().currentUserTotal() * 10.0)
            && total->text() == QString::number(laneTotal, 'f', 1);
        if (!ok) {
            qWarning("lane %s / total %s, the final %d shots / %.1f",
                counter ? qPrintable(counter->text()) : "-", total ? qPrintable(total->text()) : "-",
                int(counted.size()), mode()->txFinals().currentUserTotal());
        }
        return ok;
    }
    // Records from the construction of the fixture, so its counts cover the whole run;
    // fireIgnored() therefore works with differences.
    tarvex::test::LogCapture ignored;
    int sentToTarget = 0;

    field::TxFinalsStandingsDialog* standings()
    {
        // The standings are a window of their own, so they are sought among the application's
        // top-level widgets. The visibility test passes over a closed dialog that has not been
        // deleted yet.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<field::TxFinalsStandingsDialog*>(widget);
                dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // The standings of the break that has just begun, closed by its button.
    bool closeStandings(int series)
    {
        // Returns false without closing anything if the dialog belongs to another series, so a
        // skipped or stale standings page shows up at the series where it occurs.
        field::TxFinalsStandingsDialog* dialog = nullptr;
        if (!tarvex::test::waitUntil([&] { return (dialog = standings()) != nullptr; }, 5000)) {
            qWarning("no standings dialog (snapshot %d)",
                mode() && mode()->snapshot() ? mode()->snapshot()->seriesNumber : -1);
            return false;
        }
        if (dialog->snapshot().seriesNumber != series) {
            return false;
        }
        // Every athlete's name is read whole.
        for (QLabel* name : dialog->findChildren<QLabel*>(QStringLiteral("txFinalsStandingsName"))) {
            // The text's width in the label's own font is compared with the space the label was
            // given; a label narrower than its text would cut the name.
            if (name->width() < name->fontMetrics().horizontalAdvance(name->text())) {
                qWarning("standings cut the name %s to %d px", qPrintable(name->text()), name->width());
                return false;
            }
        }
        // Closing may delete the dialog. The guarded pointer then becomes null, and either that or
        // a hidden dialog ends the wait.
        QPointer<field::TxFinalsStandingsDialog> held(dialog);
        dialog->continueButton()->click();
        return tarvex::test::waitUntil([&] { return !held || !held->isVisible(); }, 5000);
    }

    QString sql(const QString& query)
    {
        // waitFor() runs the event loop until the database is ready, so the helper can be called
        // from ordinary test code.
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        const Json value = db->queryValue(query);
        // Gives a single value as text. Strings come back without quotes; other values in their
        // JSON form, so a count of 3 reads "3" and an SQL null reads "null".
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    }

    ~LaneTxFinals()
    {
        // Runs when the test function returns, also after a failed check, and thus before
        // cleanup(). Waiting for the clearing to finish keeps this lane's settings out of the next
        // test.
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

} // namespace

class TstTxFinalsLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::resetStandaloneLane(); }

    // The first window schedules five sounds of each finalist inside 70 % of it after a 2 s lead;
    // the user's first shot silences those still to come.
    void theFirstWindowSchedulesThirtyFiveSoundsUntilTheFirstShot()
    {
        LaneTxFinals lane;
        QVERIFY(lane.open());
        // Seeded before the window opens, because the delays are drawn for that window; the same
        // seed makes a failure repeatable.
        lane.mode()->seedSoundRandom(7);
        QVERIFY(lane.toMatch());
        QVERIFY(lane.toWindow());
        // Seven finalists with five sounds each make 35.
        const QList<int> delays = lane.mode()->scheduledSoundDelays();
        QCOMPARE(delays.size(), 35);
        for (const int delay : delays) {
            // The lower limit is the 2 s lead. The upper one adds 175 s, which is 70 % of 250 s,
            // giving 177 s.
            QVERIFY2(delay >= 2000 && delay < 177000, qPrintable(QString::number(delay)));
        }
        QCOMPARE(lane.mode()->pendingSoundCount(), 35);
        QVERIFY(lane.fire(true));
        QVERIFY(tarvex::test::waitUntil([&] { return lane.mode()->pendingSoundCount() == 0; }, 3000));
        // Taken after the pending sounds are gone. The clock then moves 180 s, past the latest
        // possible delay of 177 s, so a sound that was still armed would raise the count.
        const int played = lane.mode()->playedSoundCount();
        lane.timers.advance(180000ms);
        QCOMPARE(lane.mode()->playedSoundCount(), played);
    }

    // Tens keep the user clear of the last place after series 3 and 4; two shots in the outer
    // rings leave them strictly last after series 5: the solo final ends
    // at once, later shots are dropped, and place 6 is published only once the dialog is closed.
    void anEliminationAfterSeriesFiveEndsTheFinalAtOnce()
    {
        LaneTxFinals lane;
        QVERIFY(lane.open());
        field::SoloTxFinals* mode = lane.mode();
        QVERIFY(lane.toMatch());
        for (int series = 1; series <= 4; ++series) {
            // This first call names the series if no window comes. The call inside the shot loop
            // then returns at once for the first shot.
            QVERIFY2(lane.toWindow(), qPrintable(QString::number(series)));
            // Series 1 and 2 take five shots in one window; from series 3 on there are two, each
            // with its own window, which is why toWindow() is called before each shot. The four
            // series make 5 + 5 + 2 + 2 = 14 shots.
            const int shots = series <= 2 ? 5 : 2;
            for (int shot = 0; shot < shots; ++shot) {
                QVERIFY(lane.toWindow());
                QVERIFY(lane.fire(true));
            }
            QVERIFY2(lane.closeStandings(series), qPrintable(QString::number(series)));
            QVERIFY(!mode->userEliminated());
        }
        for (int shot = 0; shot < 2; ++shot) {
            QVERIFY(lane.toWindow());
            QVERIFY(lane.fire(false));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return mode->userEliminated(); }, 5000));
        QVERIFY(mode->snapshot());
        QVERIFY(mode->snapshot()->userEliminated);
        // No automatic continue is set for the elimination, so the dialog stays until its button
        // is pressed. That is what makes the checks on the missing result below dependable.
        QVERIFY(!mode->snapshot()->autoContinue.has_value());
        QVERIFY(tarvex::test::waitUntil([&] { return lane.final()->isCompleted(); }, 5000));
        const double total = mode->txFinals().currentUserTotal();
        // Sent straight to the target, because fire() would wait for a count that must not change.
        // An event that should not happen cannot be waited for, so 300 ms are given for it to
        // show.
        lane.target.sendShot(0.1, -0.1, Json::object());
        tarvex::test::spinFor(300);
        QCOMPARE(mode->txFinals().currentUserTotal(), total);
        // The engine has completed, yet the mode has neither a result nor finished while the
        // standings are open; closing them is what releases both.
        QVERIFY(!mode->result());
        QVERIFY(!mode->finished());
        QVERIFY(lane.closeStandings(5));
        QVERIFY(tarvex::test::waitUntil([&] { return mode->result().has_value(); }, 5000));
        // One athlete leaves after each of series 3, 4 and 5. From a field of eight they take
        // places 8, 7 and 6, and the user is the third to go.
        QCOMPARE(mode->result()->userPlacement, 6);
        field::TxFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top())) != nullptr; },
            5000));
        // The page must show the mode's own result, not one worked out again.
        QCOMPARE(page->result().userTotal, mode->result()->userTotal);
    }

    // Shots in every break, at every LOAD and after the end: none of them is a match shot. The lane
    // logs each as ignored and shows why, and its counter, rows and total stay the final's: the
    // target's shots are the 24 counted and the ones logged as ignored.
    void aShotOutsideEveryWindowIsLoggedAndNeverCounted()
    {
        LaneTxFinals lane;
        QVERIFY(lane.open());
        field::SoloTxFinals* mode = lane.mode();
        QVERIFY(lane.toMatch());
        const QString inBreak = QStringLiteral("Shot ignored - break period active");
        const QString inLoad = QStringLiteral("Shot ignored - load command active");
        for (int series = 1; series <= 9; ++series) {
            const int shots = series <= 2 ? 5 : 2;
            // Series 1 is left out here: toMatch() leads up to it, and the expected count of
            // ignored shots below has no LOAD for it.
            if (series > 1) {
                QVERIFY2(lane.toLoad(), qPrintable(QString::number(series)));
                QVERIFY(lane.fireIgnored(inLoad));
            }
            for (int shot = 0; shot < shots; ++shot) {
                // Shots of series 1 and 2 share a window, so a break between shots exists only
                // from series 3 on. The order break, LOAD, START is followed step by step, with an
                // ignored shot in each of the first two.
                if (shot > 0 && series > 2) {
                    // Between the two command shots of an elimination series.
                    QVERIFY(lane.final()->isBreak());
                    QVERIFY(lane.fireIgnored(inBreak));
                    QVERIFY(lane.toLoad());
                    QVERIFY(lane.fireIgnored(inLoad));
                }
                QVERIFY(lane.toWindow());
                QVERIFY(lane.fireCounted());
                QVERIFY(lane.laneAgreesWithTheFinal());
            }
            // No break follows series 9: the last shot completes the final. In the others the shot
            // is fired before the standings are closed, while the break is still running.
            if (series < 9) {
                QVERIFY2(lane.final()->isBreak(), qPrintable(QString::number(series)));
                QVERIFY(lane.fireIgnored(inBreak));
                QVERIFY(lane.laneAgreesWithTheFinal());
                QVERIFY2(lane.closeStandings(series), qPrintable(QString::number(series)));
                QVERIFY(!mode->userEliminated());
            }
        }
        QVERIFY(tarvex::test::waitUntil([&] { return lane.final()->isCompleted(); }, 5000));
        QCOMPARE(lane.laneShots(), 24);
        QCOMPARE(mode->txFinals().userShots().size(), 24);
        const int ignored
            = lane.ignored.count(QStringLiteral("[DisplayStateService] [WARNING] Shot ignored - "));
        // Series 1's break, Series 2's LOAD and break, then three a series (LOAD, break, LOAD) and a
        // break after each up to Series 8.
        QCOMPARE(ignored, 1 + 2 + 7 * 3 + 6);
        QCOMPARE(lane.sentToTarget, 24 + ignored);
        QVERIFY(tarvex::test::waitUntil([&] { return mode->result().has_value(); }, 5000));
        double counted = 0.0;
        for (const double shot : mode->txFinals().userShots()) {
            counted += shot;
        }
        // Compared in tenths, like the lane's total.
        QCOMPARE(std::llround(mode->result()->userTotal * 10.0), std::llround(counted * 10.0));
    }

    // The operator stops the lane during the first series: with shots fired, the lane-flow result
    // page follows over the lane with the shots so far and the field's remaining rounds resolved;
    // stopped before any shot, no page.
    void anOperatorStopShowsTheResultPage_data()
    {
        // QtTest runs the function of the same name without _data once for each row, with
        // cleanup() in between.
        QTest::addColumn<int>("shots");
        QTest::newRow("three shots") << 3;
        QTest::newRow("no shot") << 0;
    }
    void anOperatorStopShowsTheResultPage()
    {
        QFETCH(int, shots);
        LaneTxFinals lane;
        QVERIFY(lane.open());
        field::SoloTxFinals* mode = lane.mode();
        QVERIFY(lane.toMatch());
        // Adds the scores the lane itself gave, so the check on the page does not depend on which
        // ring a coordinate falls in. The second of three shots goes to the outer rings, so the
        // total is not simply a row of tens.
        double fired = 0.0;
        for (int shot = 0; shot < shots; ++shot) {
            QVERIFY(lane.toWindow());
            QVERIFY(lane.fire(shot != 1));
            fired += lane.service().state().matchShots.last().decimalScore;
        }
        // fire() waits for the lane's row; this waits for the final to have taken the shots too. A
        // stop before that could leave one out of the result.
        QVERIFY(tarvex::test::waitUntil([&] { return mode->txFinals().userShots().size() == shots; }, 3000));
        // Remembered before the stop, so the end of the test can prove that the page lay over this
        // screen and that Back uncovers it.
        QWidget* before = lane.nav->top();
        lane_display::stopStandaloneSession(lane.service());
        QVERIFY(tarvex::test::waitUntil([&] { return lane.mode() == nullptr; }, 5000));
        // Without a shot the page must stay away. The lane has already dropped the mode, and the
        // extra 300 ms give a late page time to appear.
        if (shots == 0) {
            tarvex::test::spinFor(300);
            QVERIFY(qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top()) == nullptr);
            return;
        }
        field::TxFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top())) != nullptr; },
            5000));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("solo_tx_finals_result_banner")));
        QCOMPARE(std::llround(page->result().userTotal * 10.0), std::llround(fired * 10.0));
        QCOMPARE(page->result().userName, lane.shooter->name);
        QCOMPARE(page->result().standings.size(), qsizetype(8));
        // Every round resolved on the field's records: six of the eight are out, the user's row once.
        int users = 0;
        int out = 0;
        for (const field::TXFinalsStandingRow& row : page->result().standings) {
            users += row.isUser ? 1 : 0;
            out += row.isEliminated ? 1 : 0;
        }
        QCOMPARE(users, 1);
        QCOMPARE(out, 6);
        const QString medal = page->findChild<QLabel*>(QStringLiteral("solo_tx_finals_result_medal"))->text();
        QCOMPARE(medal, page->medalText());
        page->findChild<QPushButton*>(QStringLiteral("solo_tx_finals_result_back"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return lane.nav->top() != page; }));
        QCOMPARE(lane.nav->top(), before);
    }

    // A saved shooter's lane final is recorded as a simulation of the event group's finals, the
    // source every lane final names, whichever of its finals the seven come from.
    void theRecordedFinalIsMarkedAsASimulationOfItsFinals()
    {
        LaneTxFinals lane;
        QVERIFY(lane.open(false));
        // Recording begins on its own time after the final has started, so its session id is read
        // only when the recording exists.
        training::SoloSessionRecorder* recorder = lane.service().recorder();
        QVERIFY(tarvex::test::waitUntil([&] { return recorder != nullptr && recorder->recording(); }, 5000));
        const QString sessionId = recorder->recording()->sessionId;
        // Joining text with an SQL null gives null, so ifnull() puts a dash in place of a missing
        // source and the failure text still shows the flag.
        const QString query = QStringLiteral(
            "SELECT isSimulation || ' ' || ifnull(simSourceRef, '-') FROM sessions WHERE id = '%1'")
                                  .arg(sessionId);
        const QString marked = QStringLiteral("1 10m_finals_APM");
        // The result of the wait is left unused on purpose: after a timeout the comparison below
        // fails and prints the value actually stored next to the expected one.
        tarvex::test::waitUntil([&] { return lane.sql(query) == marked; }, 5000);
        QCOMPARE(lane.sql(query), marked);
    }

    void aKeptAthletesFinalLeavesItsHistoryRow_data()
    {
        // The two flags choose who shoots and how the final ends. The three rows cover both
        // endings for a saved shooter and the stop for the guest.
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("saved shooter, out after series five") << false << false;
        QTest::newRow("saved shooter, stopped after three shots") << false << true;
        QTest::newRow("guest, stopped after three shots") << true << true;
    }

    // A lane final of a saved shooter, run to the elimination or stopped by the operator, leaves one
    // TX Finals row under the shooter's id with its recorded session and its result, as the desktop
    // keeps one; the guest's final keeps none.
    void aKeptAthletesFinalLeavesItsHistoryRow()
    {
        QFETCH(bool, guest);
        QFETCH(bool, stopped);
        LaneTxFinals lane;
        QVERIFY(lane.open(guest));
        field::SoloTxFinals* mode = lane.mode();
        training::SoloSessionRecorder* recorder = lane.service().recorder();
        // Read now, because after a stop the recorder need not hold the recording any more. A
        // guest may have none and keeps an empty id; for a saved shooter the next check demands
        // one.
        const QString sessionId
            = recorder != nullptr && recorder->recording() ? recorder->recording()->sessionId : QString();
        // Rows are counted as a difference, so history that is already in the database does not
        // disturb the check.
        const int rowsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt();
        QVERIFY(guest || !sessionId.isEmpty());
        QVERIFY(lane.toMatch());
        if (stopped) {
            for (int shot = 0; shot < 3; ++shot) {
                QVERIFY(lane.toWindow());
                QVERIFY(lane.fire(true));
            }
            // The final must hold all three shots before the stop, since the stored total is later
            // compared with the page's.
            QVERIFY(tarvex::test::waitUntil([&] { return mode->txFinals().userShots().size() == 3; }, 3000));
            lane_display::stopStandaloneSession(lane.service());
            QVERIFY(tarvex::test::waitUntil([&] { return lane.mode() == nullptr; }, 5000));
            QVERIFY(tarvex::test::waitUntil(
                [&] { return qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top()) != nullptr; },
                5000));
        } else {
            for (int series = 1; series <= 4; ++series) {
                // Tens through series 4 and two outer shots in series 5 lead to the same
                // elimination as in the test above.
                for (int shot = 0; shot < (series <= 2 ? 5 : 2); ++shot) {
                    QVERIFY(lane.toWindow());
                    QVERIFY(lane.fire(true));
                }
                QVERIFY(lane.closeStandings(series));
            }
            for (int shot = 0; shot < 2; ++shot) {
                QVERIFY(lane.toWindow());
                QVERIFY(lane.fire(false));
            }
            QVERIFY(tarvex::test::waitUntil([&] { return mode->userEliminated(); }, 5000));
            // The result is published only after this last dialog is closed, so the wait for it
            // has to come second.
            QVERIFY(lane.closeStandings(5));
            QVERIFY(tarvex::test::waitUntil([&] { return mode->result().has_value(); }, 5000));
        }
        auto* page = qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<field::TxFinalsResultScreen*>(lane.nav->top())) != nullptr; },
            5000));
        // The page can appear before the history row is written. The guest's run needs the same
        // pause, as a row that must not come cannot be waited for.
        tarvex::test::spinFor(300);
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt(),
            rowsBefore + (guest ? 0 : 1));
        if (guest) {
            return;
        }
        const field::TXFinalsResult result = page->result();
        // Reads the newest history row as one line: shooter, mode, session, total with one
        // decimal, place and field size. A total of 146.3 in place 6 would end in "146.3 6 8". The
        // three texts are filled in by one arg() call, so a percent sign inside an id would not be
        // taken for a placeholder.
        QCOMPARE(
            lane.sql(QStringLiteral("SELECT playerId || ' ' || modeKey || ' ' || sessionId || ' ' || "
                                    "printf('%.1f', playerDecimal) || ' ' || position || ' ' || fieldSize "
                                    "FROM academy_mode_sessions ORDER BY rowid DESC LIMIT 1")),
            QStringLiteral("%1 txFinalsComp %2 %3 %4 8")
                .arg(lane.shooter->id, sessionId, QString::number(result.userTotal, 'f', 1))
                .arg(result.userPlacement));
        // The recorded session must belong to the same shooter as the history row that points to
        // it.
        QCOMPARE(lane.sql(QStringLiteral("SELECT playerId FROM sessions WHERE id = '%1'").arg(sessionId)),
            lane.shooter->id);
    }
};

TARVEX_TEST_MAIN(TstTxFinalsLaneFromStart)
} // namespace tst_tx_finals_lane_from_start
#include "tst_tx_finals_lane_from_start.moc"
