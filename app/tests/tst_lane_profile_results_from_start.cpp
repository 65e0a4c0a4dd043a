/*
 * Plays sixty-shot solo Academy runs on a standalone lane and checks what they leave in the
 * database and on the result page. LaneRun holds the lane and the steps through its screens, and
 * the steps tell where they are from the navigator's top screen. The order matters: the lane is
 * opened, the athlete made, the Academy and the mode's chooser opened, the run started, the match
 * phase reached, and then the shots fired. The athlete's id, set when the athlete is made, ties
 * the steps together: it picks the profile tile, confirms the hub and selects the stored rows. One
 * test counts rows around the run and then visits the chooser again, the other adds up the labels
 * of the result table.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/field_hosts/solo_field_mode.h"
#include "modes/mode_registration.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "players/tablet_player_store.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "standalone_lane_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_lane_profile_results_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;

namespace
{

// The kinds differ in where the id comes from: a profile created for the run, a saved shooter
// record, or the guest's constant id. The data table carries the kind as an int, and the test
// casts it back.
enum class Athlete { localProfile, savedPlayer, guest };

// Lane display → Direct Mode → TX ACADEMY → "Pick a profile" → the mode's chooser → a whole
// 60-shot run to its result page; then the Academy opened again for the same athlete, whose chooser
// lists the run in its history.
struct LaneRun : tarvex::test::StandaloneLaneRun {
    // Counts shots over all calls of fire(), so the pattern of hit positions carries on from one
    // call to the next.
    int fired = 0;
    // Empty until makeAthlete() has run. openAcademy() and the queries on the history table
    // compare against it, so the athlete must be made first.
    QString athleteId;

    // Runs when the test function returns, also after a failed check, and before the base class is
    // torn down. Qt Test calls cleanup() only after that, so the settings are cleared while the
    // lane's services are still registered.
    ~LaneRun()
    {
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }

    bool open()
    {
        return openLane([this] {
            // The hosts and the pages get the same views and presenter, and the hosts and the
            // screens get the same history object, so what a run records and what the screens list
            // go through one place.
            field::installFieldModeHosts(
                tarvex::test::registry(), views, engines, fieldPresenter, laneStarts, history);
            field::installFieldScreens(tarvex::test::registry(), history);
            field::installFieldModePages(tarvex::test::registry(), views, fieldPresenter);
        });
    }

    // The athlete made as the user would have it: a local profile added on this tablet, or a
    // registered athlete of the player records.
    bool makeAthlete(Athlete kind, training::EventType event = training::EventType::airPistol10m)
    {
        // The event applies to a local profile only. A saved player is written as an air pistol
        // shooter whatever is passed, and the guest has no event set here.
        if (kind == Athlete::localProfile) {
            const players::TabletPlayer profile = QCoro::waitFor(
                tarvex::test::registry().lookup<players::TabletPlayerStore>()->createTabletPlayer(
                    QStringLiteral("Asha Rao"), false, event));
            athleteId = profile.id;
        } else if (kind == Athlete::savedPlayer) {
            shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
                QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
            // Saving the shooter is the one step here that reports failure. Stopping keeps the
            // empty result from being dereferenced for its id, and later in openAcademy().
            if (!shooter) {
                return false;
            }
            athleteId = shooter->id;
        } else {
            // Nothing is created for the guest: the id is a constant, the same in each run.
            athleteId = QString::fromLatin1(lane_display::GuestShooter::id);
        }
        return true;
    }

    // TX ACADEMY and the athlete's tile on "Pick a profile" (a registered athlete through its PIN).
    academy::SoloAcademyScreen* openAcademy(Athlete kind)
    {
        // The button is looked up among the shown widgets, so the lane must be on its main screen.
        // That is why a second visit goes through backToLane() first.
        auto* open = tarvex::test::shownWindowChild<QPushButton>(
            app.window, QStringLiteral("standalone_open_academy"));
        if (open == nullptr) {
            qWarning("no TX ACADEMY");
            return nullptr;
        }
        open->click();
        lane_display::ProfilePickerScreen* picker = nullptr;
        // The cast gives null while another screen is on top, so the poll ends only once the
        // picker itself has arrived.
        if (!tarvex::test::waitUntil([&] {
                return (picker = qobject_cast<lane_display::ProfilePickerScreen*>(nav->top())) != nullptr;
            })) {
            qWarning("no profile picker");
            return nullptr;
        }
        // The saved shooter is handed straight to the picker's finish(), with no tile clicked and
        // no PIN typed here. It needs makeAthlete() to have succeeded for this kind, because the
        // shooter is dereferenced.
        if (kind == Athlete::savedPlayer) {
            picker->finish(lane_display::PracticeShooter(*shooter));
        } else {
            QWidget* tile = nullptr;
            // Tiles are searched afresh on each poll, since they may be built after the picker is
            // shown. They share one object name, so the shooterId property tells them apart, and a
            // hidden tile is not accepted because the click needs a visible one.
            if (!tarvex::test::waitUntil([&] {
                    for (QWidget* one : picker->findChildren<QWidget*>(QStringLiteral("profileTile"))) {
                        if (one->property("shooterId").toString() == athleteId && one->isVisible()) {
                            tile = one;
                        }
                    }
                    return tile != nullptr;
                })) {
                qWarning("no tile for the athlete");
                return nullptr;
            }
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        }
        academy::SoloAcademyScreen* hub = nullptr;
        // The hub can be on top before its athlete is set, so the wait covers both. The id check
        // also rules out a hub opened for somebody else, and has_value() has to come before the id
        // is read.
        if (!tarvex::test::waitUntil([&] {
                hub = qobject_cast<academy::SoloAcademyScreen*>(nav->top());
                return hub != nullptr && hub->athlete().has_value() && hub->athlete()->id == athleteId;
            })) {
            qWarning("no hub with the athlete");
            return nullptr;
        }
        return hub;
    }

    // The mode's chooser, loaded, with its first choice made.
    historical::LaneChooserFrame* openChooser(academy::SoloAcademyScreen& hub, const QString& key)
    {
        if (!tarvex::test::tapAcademyCard(hub, key)) {
            qWarning("no card");
            return nullptr;
        }
        historical::LaneChooserFrame* chooser = nullptr;
        // Loading must be over and the start button enabled, because click() on a disabled button
        // does nothing and the run would never begin. The ten seconds allow for the chooser's
        // loading.
        tarvex::test::waitUntil(
            [&] {
                chooser = qobject_cast<historical::LaneChooserFrame*>(nav->top());
                return chooser != nullptr && !chooser->isLoading() && chooser->startButton()->isEnabled();
            },
            10000);
        return chooser;
    }

    // The shown lines of the result table whose six series, read as shown, do not add up to the
    // line's total, in tenths; empty when every line adds up. `lines` counts the lines read.
    QStringList linesNotAddingUp(QWidget& page, const QString& prefix, int& lines)
    {
        QStringList wrong;
        lines = 0;
        // Lines are recognised by the start of their object name. Hidden ones are left out, so the
        // check concerns only what the user can see.
        for (QWidget* line : page.findChildren<QWidget*>()) {
            if (!line->objectName().startsWith(prefix) || !line->isVisible()) {
                continue;
            }
            QStringList texts;
            // The texts are taken in child order and addressed by position below, so a label added
            // or moved within a line shifts the series and the total.
            for (QLabel* label : line->findChildren<QLabel*>()) {
                texts << label->text();
            }
            // Rank, nation, name, the six series, the total ("626.9" or "628.4-41x").
            if (texts.size() < 10) {
                continue;
            }
            ++lines;
            // Sums are kept as whole tenths, because adding doubles could miss by a rounding
            // error. "104.3" becomes 1043, six of them make 6258, and a total of "625.8-41x" is
            // cut at the dash and also gives 6258, so the line adds up.
            qint64 series = 0;
            for (int s = 3; s < 9; ++s) {
                series += std::llround(texts[s].toDouble() * 10.0);
            }
            const qint64 total = std::llround(texts[9].section(QLatin1Char('-'), 0, 0).toDouble() * 10.0);
            if (series != total) {
                // Positions 2 to 9: the name, the six series and the total, enough to read the
                // mismatch in the failure message.
                wrong << texts.mid(2, 8).join(QLatin1Char(' '));
            }
        }
        return wrong;
    }

    lane_display::DisplayStateService& service() { return main->service(); }
    // Null when the lane has no mode adapter or one of another type. It is looked up at each call,
    // so waiting on it also covers the time before the mode is attached.
    field::SoloFieldMode* mode() { return dynamic_cast<field::SoloFieldMode*>(service().modeAdapter()); }
    int laneShots() { return static_cast<int>(service().state().matchShots.size()); }
    // Shots go out one at a time: the next is sent only when the lane's match list has grown. A
    // shot that is not counted within three seconds ends the volley with false, so true means that
    // each shot was registered.
    bool fire(int shots)
    {
        for (int i = 0; i < shots; ++i) {
            const int before = laneShots();
            ++fired;
            // The horizontal position cycles through five values: the first shot lands at 0.5, the
            // fourth at 0.8, the fifth at 0.4, and then it repeats. The vertical position and the
            // sent scores stay the same.
            target.sendShot(0.4 + 0.1 * (fired % 5), -0.2, Json { { "score", 9 }, { "decimalScore", 9.6 } });
            if (!tarvex::test::waitUntil([&] { return laneShots() > before; }, 3000)) {
                return false;
            }
        }
        return true;
    }
    bool toMatch()
    {
        // Skips one phase at a time and lets events run in between, stopping as soon as the match
        // phase is reached. Six tries bound the loop, and a lane already in the match skips
        // nothing.
        for (int step = 0; step < 6 && service().state().phase != training::MatchPhase::match; ++step) {
            lane_display::skipPhase(service());
            tarvex::test::spinFor(50);
        }
        // The phase is read again after the timers have moved on a second, so the result speaks
        // for the state in which the shots will be fired.
        timers.advance(1000ms);
        return service().state().phase == training::MatchPhase::match;
    }
    QString sql(const QString& query)
    {
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        // A text value comes back bare, without the quotes that dump() would add. Anything else
        // comes back as its JSON text: a count of 1 as "1", a null as the word null. Callers can
        // therefore compare it as text or use toInt().
        const Json value = db->queryValue(query);
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    }
    // The result page closed and the lane's finished session cleared, as its reset after a session
    // does: the lane back on its main screen, which offers the Academy again.
    bool backToLane()
    {
        // Each pop is given up to two seconds to change the top screen before the next, so one
        // slow close is not answered with a second pop. The loop ends at the lane's main screen or
        // after six tries.
        for (int i = 0; i < 6 && qobject_cast<lane_display::DisplayMain*>(nav->top()) == nullptr; ++i) {
            QWidget* top = nav->top();
            nav->pop();
            tarvex::test::waitUntil([&] { return nav->top() != top; }, 2000);
        }
        // Clearing the session is what brings the Academy button back, so the wait for the button
        // comes after it.
        lane_display::resetStandaloneSession(service());
        return tarvex::test::waitUntil([&] {
            return tarvex::test::shownWindowChild<QPushButton>(
                       app.window, QStringLiteral("standalone_open_academy"))
                != nullptr;
        });
    }
};

} // namespace

// Each data row builds its own LaneRun, so the rows share no lane, only what the test home keeps
// on disk.
class TstLaneProfileResultsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row, passed or failed, when the row's LaneRun is already
    // destroyed.
    void cleanup() { tarvex::test::resetStandaloneLane(); }

    void aFinishedRunIsKeptWhereItsAthletesResultsLive_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("athleteKind");
        // The number of history rows the run must add. It serves as the expected count, as the
        // growth of the whole table, and as the switch for the checks on the history page.
        QTest::addColumn<int>("kept");
        QTest::newRow("Zive Da, local profile")
            << QStringLiteral("rankMe") << int(Athlete::localProfile) << 1;
        QTest::newRow("Championship Sim, local profile")
            << QStringLiteral("championshipSim") << int(Athlete::localProfile) << 1;
        QTest::newRow("Championship Sim, registered athlete")
            << QStringLiteral("championshipSim") << int(Athlete::savedPlayer) << 1;
        QTest::newRow("Zive Da, guest") << QStringLiteral("rankMe") << int(Athlete::guest) << 0;
    }

    // A run to its sixtieth shot leaves one mode-history row under the athlete's id (a registered
    // athlete's also names its recorded session), and the chooser of that tablet shows it again.
    // The guest's run keeps nothing and its chooser offers no history.
    void aFinishedRunIsKeptWhereItsAthletesResultsLive()
    {
        QFETCH(QString, key);
        QFETCH(int, athleteKind);
        const auto athlete = static_cast<Athlete>(athleteKind);
        QFETCH(int, kept);
        LaneRun lane;
        QVERIFY(lane.open());
        QVERIFY(lane.makeAthlete(athlete));
        academy::SoloAcademyScreen* hub = lane.openAcademy(athlete);
        QVERIFY(hub);
        historical::LaneChooserFrame* chooser = lane.openChooser(*hub, key);
        QVERIFY(chooser);
        chooser->startButton()->click();
        // The mode attaches some time after the click, so null is checked before started(). Phases
        // are skipped only once the mode runs.
        QVERIFY(
            tarvex::test::waitUntil([&] { return lane.mode() != nullptr && lane.mode()->started(); }, 5000));
        QVERIFY(lane.toMatch());
        field::SoloFieldMode* mode = lane.mode();
        // The home's database outlives a case: what this run adds is counted.
        const int rowsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt();
        // Both counts are taken before the first shot, so that rows written at the end of the run
        // show up as growth.
        const int sessionsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM sessions")).toInt();
        QVERIFY(lane.fire(60));
        QVERIFY(tarvex::test::waitUntil([&] { return mode->completed(); }, 5000));
        // The filter on athlete and mode keeps rows of earlier cases out of the count. Both
        // placeholders are filled in one arg() call, so a percent sign in the id could not be
        // taken for the second one.
        const QString where
            = QStringLiteral(" FROM academy_mode_sessions WHERE playerId = '%1' AND modeKey = '%2'")
                  .arg(lane.athleteId, key);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lane.sql(QStringLiteral("SELECT count(*)") + where) == QString::number(kept); },
            5000));
        // For the guest the wait above is met at once, as zero rows match from the start. The
        // pause gives a late write time to appear, and the count of the whole table then also
        // catches a duplicate or a row filed under another id.
        tarvex::test::spinFor(200);
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt(),
            rowsBefore + kept);
        if (kept > 0) {
            // The lane's own whole-ring scores of the sixty shots, as the pistol counts them.
            int total = 0;
            // The expected total comes from the lane's state and not from the scores sent, and it
            // is limited to the sixty shots of the run.
            for (const training::Shot& shot : lane.service().state().matchShots.mid(0, 60)) {
                total += shot.score;
            }
            // Compared as text, so the stored score must read back as a whole number: 540 matches,
            // 540.0 would not.
            QCOMPARE(lane.sql(QStringLiteral("SELECT playerScore") + where), QString::number(total));
        }
        if (athlete == Athlete::savedPlayer) {
            const QString session = lane.sql(QStringLiteral("SELECT sessionId") + where);
            QVERIFY(!session.isEmpty());
            // Follows the link from the history row to the session it names, and checks that this
            // session belongs to the same athlete.
            QCOMPARE(lane.sql(QStringLiteral("SELECT playerId FROM sessions WHERE id = '%1'").arg(session)),
                lane.athleteId);
        } else {
            // A local profile and the guest have no player record, so no lane session of theirs.
            QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), sessionsBefore);
        }

        QVERIFY(lane.backToLane());
        // The earlier hub and chooser were closed on the way back, so both pointers are fetched
        // anew before use.
        hub = lane.openAcademy(athlete);
        QVERIFY(hub);
        chooser = lane.openChooser(*hub, key);
        QVERIFY(chooser);
        auto* history = chooser->findChild<QPushButton*>(QStringLiteral("historical_chooser_history"));
        // For the guest the button may be absent or merely hidden; either way no history is
        // offered.
        if (kept == 0) {
            QVERIFY(history == nullptr || !history->isVisible());
            return;
        }
        QVERIFY(history && history->isVisible());
        QTest::mouseClick(history, Qt::LeftButton);
        field::ModeSessionHistoryScreen* page = nullptr;
        // The page must have finished loading, since its session list is compared right after.
        QVERIFY(tarvex::test::waitUntil([&] {
            page = qobject_cast<field::ModeSessionHistoryScreen*>(lane.nav->top());
            return page != nullptr && !page->isLoading();
        }));
        QCOMPARE(page->sessions().size(), qsizetype(kept));
        // value(0) gives an empty string when there are no statistics, so the comparison fails
        // with a message instead of reading past the end.
        QCOMPARE(page->statValues().value(0), QStringLiteral("1"));
    }

    void everyLineOfTheResultAddsUpToItsTotal_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("linePrefix");
        QTest::newRow("Zive Da") << QStringLiteral("rankMe") << QStringLiteral("solo_rankme_row_");
        QTest::newRow("Championship Sim")
            << QStringLiteral("championshipSim") << QStringLiteral("solo_champsim_row_");
    }

    // An air rifle run in tenths: on the result page every line's six series, the field's and the
    // shooter's own, are written in tenths and add up to the total beside them.
    void everyLineOfTheResultAddsUpToItsTotal()
    {
        QFETCH(QString, key);
        QFETCH(QString, linePrefix);
        LaneRun lane;
        QVERIFY(lane.open());
        // The rifle event is what makes the mode score in tenths, which is confirmed below before
        // any shot is fired.
        QVERIFY(lane.makeAthlete(Athlete::localProfile, training::EventType::airRifle10m));
        academy::SoloAcademyScreen* hub = lane.openAcademy(Athlete::localProfile);
        QVERIFY(hub);
        historical::LaneChooserFrame* chooser = lane.openChooser(*hub, key);
        QVERIFY(chooser);
        chooser->startButton()->click();
        QVERIFY(
            tarvex::test::waitUntil([&] { return lane.mode() != nullptr && lane.mode()->started(); }, 5000));
        QVERIFY(!lane.mode()->isIntegerScoring());
        QVERIFY(lane.toMatch());
        QVERIFY(lane.fire(60));
        // A mode that is already detached counts as finished too, because the lane may have let go
        // of it by the time of the poll.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lane.mode() == nullptr || lane.mode()->completed(); }, 5000));
        QWidget* page = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            page = lane.nav->top();
            // Either result page is accepted, as the same steps serve both modes. The line prefix
            // of the data row then decides which lines are read.
            return qobject_cast<field::RankMeResultScreen*>(page) != nullptr
                || qobject_cast<field::ChampSimResultScreen*>(page) != nullptr;
        }));
        tarvex::test::spinFor(200);
        int lines = 0;
        const QStringList wrong = lane.linesNotAddingUp(*page, linePrefix, lines);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
        // An empty list of wrong lines would also come from a page where no line was recognised.
        // Asking for at least two proves that the shooter and somebody from the field were read.
        QVERIFY2(lines >= 2, qPrintable(QString::number(lines)));
        // The shooter's own line among them, its series in tenths.
        QWidget* own = nullptr;
        for (QWidget* line : page->findChildren<QWidget*>()) {
            // A line's object name ends in the athlete's name, so this must match the name given
            // to the local profile in makeAthlete().
            if (line->objectName() == linePrefix + QStringLiteral("Asha Rao")) {
                own = line;
            }
        }
        QVERIFY(own);
        // The label at position 3 is the first series. The decimal point needs its own check,
        // because series written as whole rings could add up just as well.
        QVERIFY2(own->findChildren<QLabel*>().value(3)->text().contains(QLatin1Char('.')),
            qPrintable(own->findChildren<QLabel*>().value(3)->text()));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output is included below,
// after the class and outside the namespace.
TARVEX_TEST_MAIN(TstLaneProfileResultsFromStart)
} // namespace tst_lane_profile_results_from_start
#include "tst_lane_profile_results_from_start.moc"
