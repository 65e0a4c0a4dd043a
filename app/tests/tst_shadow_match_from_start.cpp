/*
 * Plays the shadow match on the desktop trainer from the start screen to the result page, the
 * stored row, the PDF and the history. DesktopMatchRace walks through the academy and the lobby,
 * keeps a copy of the drawn opponent, and then feeds shots with chosen scores to the connected
 * shooting screen. Two clocks are at work: the opponent's reveals follow the manual timers, while
 * pages, database writes and the shortened completion countdown need the real event loop. Expected
 * opponent totals are worked out from the copied record and compared in whole tenths.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/mode_registration.h"
#include "modes/records/academy_history_row.h"
#include "modes/records/documents/shadow_match_pdf.h"
#include "modes/shadow/shadow_match_desktop.h"
#include "modes/shadow/ui/race_gap_bar.h"
#include "modes/shadow/ui/shadow_match_result_screen.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"
#include "platform/paths.h"
#include "shadow_shot_places.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/not_available_page.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/target_display.h"
#include "target/ui/target_page_view.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_shadow_match_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;

namespace
{

// Takes the first visible match, because pages lower in the navigator can hold hidden widgets of
// the same name. A null QString matches children of whatever name, which finds a widget by its
// type alone. Returns null when no match is visible.
template <typename W> W* shownMatchChild(QWidget& root, const QString& name)
{
    for (W* child : root.findChildren<W*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Turns a score into a whole number of tenths, 10.4 into 104, so that sums and comparisons are
// exact. Added as doubles, sixty such scores could miss the expected total by a tiny fraction.
qint64 matchTenths(double value)
{
    return std::llround(value * 10.0);
}

// The guest as a man in 10 m air rifle, through the start screen, TX ACADEMY and the Vidovu Rizod
// lobby's START with its drawn opponent, to the connected shooting screen in its sighting.
struct DesktopMatchRace {
    // What the installs put in for the lane; the desktop run shows none of it.
    lane_display::LaneModeViews views;
    tarvex::test::SoloTrainerApp trainer { QSize(1280, 800) };
    // The reveals run on this clock, so a test decides with advance how many opponent shots are
    // out when the next shot falls.
    modes::test::ManualModeTimers timers;
    academy::AcademyHubPage* hub = nullptr;
    solo::HomeScreen* screen = nullptr;
    // Found as a child of the screen's controller and not owned here; it is valid as long as that
    // screen is.
    shadow::ShadowMatchDesktop* race = nullptr;
    // A copy, since the tests compare against the recorded shots long after the lobby is left.
    historical::HistoricalAthleteEntry opponent;
    std::optional<players::Player> player;
    // The series the lobby's opponent card showed, as written there.
    QStringList lobbySeries;
    int fired = 0;

    // Each step needs the page the one before has brought up, so a step that fails ends the walk
    // with false. On true the target is connected and the race is active, but the match has not
    // begun: toMatch does that.
    bool open()
    {
        academy::registerAcademyScreens(tarvex::test::registry(), views, trainer.pages);
        historical::registerHistoricalScreens(
            tarvex::test::registry(), views, trainer.history, trainer.pages.home);
        // The callback hands the trainer this run's setup: a guest with a fixed category and
        // event, and short flow timings. With a 20 ms tick the 30 ticks of the completion
        // countdown need at least 600 ms.
        players::ui::MatchSelectorScreen* home = trainer.openSoloHome([] {
            tarvex::test::storeGuestAs(true, QStringLiteral("airRifle10m"));
            auto timings = std::make_shared<solo::SoloFlowTimings>();
            timings->countdownTick = 20ms;
            tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
        });
        if (home == nullptr || !home->selectedPlayer()) {
            return false;
        }
        player = *home->selectedPlayer();
        // These installs fill the trainer's engines, presenters and history, and have to be in
        // place before the academy is entered, because the tile, the lobby's START and the result
        // page depend on them.
        modes::registerSoloModes(
            tarvex::test::registry(), trainer.engines, trainer.challengePresenters, timers);
        shadow::installShadowMatchScreens(tarvex::test::registry(), views, trainer.engines,
            trainer.shadowPresenters, trainer.laneStarts, trainer.history, timers);
        field::installFieldScreens(tarvex::test::registry(), trainer.history);
        shell::Navigator* nav = trainer.nav;
        // The tour page covers the start screen. It has to be closed, and the selector be on top
        // again, before startAcademy is called on it.
        if (!tarvex::test::waitUntil(
                [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
            || !trainer.clickWhenShown(QStringLiteral("academy_tour_close")) || !tarvex::test::waitUntil([&] {
                   return qobject_cast<players::ui::MatchSelectorScreen*>(nav->top()) != nullptr;
               })) {
            return false;
        }
        qobject_cast<players::ui::MatchSelectorScreen*>(nav->top())->startAcademy();
        if (!tarvex::test::waitUntil(
                [&] { return (hub = qobject_cast<academy::AcademyHubPage*>(nav->top())) != nullptr; })) {
            return false;
        }
        QWidget* tile = hub->grid()->tile(QStringLiteral("shadowMatch"));
        if (tile == nullptr) {
            return false;
        }
        // The click lands near the lower left corner and not in the middle: a tile 200 high is hit
        // at (10, 190).
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
        historical::ShadowMatchLobbyScreen* lobby = nullptr;
        // START is clicked further down without another look, so the lobby must have finished
        // loading and drawn its opponent first. The longer deadline leaves time for that load.
        if (!tarvex::test::waitUntil(
                [&] {
                    lobby = qobject_cast<historical::ShadowMatchLobbyScreen*>(nav->top());
                    return lobby != nullptr && !lobby->isLoading() && lobby->selectedOpponent().has_value();
                },
                10000)) {
            return false;
        }
        opponent = *lobby->selectedOpponent();
        // The opponent's card as drawn once the draw has settled.
        tarvex::test::waitUntil([&] {
            // Cleared at each poll, or the labels of several polls would pile up and the count
            // would pass six without the card being complete. If the wait runs out, the walk goes
            // on, and the first test checks the size itself.
            lobbySeries.clear();
            for (QLabel* box : lobby->findChildren<QLabel*>(QStringLiteral("shadowMatchLobbySeries"))) {
                if (box->isVisible()) {
                    lobbySeries << box->text();
                }
            }
            return lobbySeries.size() == 6;
        });
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        // Three things in order: the shooting screen is up, it runs the shadow match preset, and
        // the connection stands at both ends. The controller and the fake target report it
        // separately, and fire needs both.
        if (!tarvex::test::waitUntil([&] { return (screen = trainer.soloScreen()) != nullptr; })
            || screen->controller().preset().mode != training::MatchMode::shadowMatch
            || !tarvex::test::waitUntil(
                [&] { return screen->controller().state.isConnected && trainer.target.hasClient(); },
                10000)) {
            return false;
        }
        // Looked up by object name on the controller. A null here means that the screen opened
        // without the race attached.
        race
            = screen->controller().findChild<shadow::ShadowMatchDesktop*>(QStringLiteral("shadowMatchSteps"));
        return race != nullptr && race->engine().isActive();
    }

    int matchShots() { return solo::matchShotCountOf(screen->controller().state.series); }
    // Sends the score along with the position; the whole score is the decimal cut off, so 9.8 goes
    // out as 9 and 10.1 as 10. Returns once the controller has one more match shot, or false after
    // three seconds.
    bool fire(double decimal)
    {
        const int before = matchShots();
        ++fired;
        trainer.target.sendShot(0.3 + 0.01 * (fired % 7), -0.2,
            Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
        return tarvex::test::waitUntil([&] { return matchShots() > before; }, 3000);
    }
    // Sighting shots are kept in the first series but in a list of their own, so matchShots would
    // not notice them. value(0) gives an empty series when there is none yet, and the count then
    // starts at 0.
    bool sighting()
    {
        const int before = static_cast<int>(screen->controller().state.series.value(0).sightingShots.size());
        trainer.target.sendShot(0.1, 0.1, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        return tarvex::test::waitUntil(
            [&] { return screen->controller().state.series.value(0).sightingShots.size() > before; });
    }
    // Steps the phases forward until the match is reached. The phase is checked before each step
    // because one step too many would end the match, which is how the test of the expired time
    // does it. Four steps bound the loop should the match never come.
    bool toMatch()
    {
        for (int step = 0; step < 4 && screen->controller().state.phase != training::MatchPhase::match;
             ++step) {
            screen->controller().phaseTimer().advancePhase();
        }
        return screen->controller().state.phase == training::MatchPhase::match;
    }
    // The page follows the completion countdown: its 30 ticks, cut to 20 ms each here, each repaint
    // the shooting screen, and a starved machine takes hundreds of milliseconds a repaint (the page
    // came 7.4 s after the match's end under CPU starvation). The deadline only guards a hang.
    shadow::ShadowMatchResultScreen* resultPage()
    {
        shadow::ShadowMatchResultScreen* page = nullptr;
        tarvex::test::waitUntil(
            [&] {
                return (page = qobject_cast<shadow::ShadowMatchResultScreen*>(trainer.nav->top())) != nullptr;
            },
            30000);
        // Null when the deadline passed; the tests check for it before they read the result.
        return page;
    }
    QString database() const
    {
        return tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
    }
    // Opens the database by its file path, outside the application's connection. The first test
    // uses it; the later ones go through rowCount and value.
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(database(), query); }
    // Through the application's own connection: a later test of the runner keeps the first one's helper.
    QString rowCount() const
    {
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        return QString::fromStdString(
            db->queryValue(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).dump());
    }
    // One value through the application's own connection, as text.
    QString value(const QString& query) const
    {
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        const Json found = db->queryValue(query);
        return found.is_string() ? QString::fromStdString(found.get<std::string>())
                                 : QString::fromStdString(found.dump());
    }
    // The opponent's total over the first shots of the record, added in tenths: 10.4 and 9.9 give
    // 104 + 99 = 203, so 20.3. A count beyond the record stops at its end, which is why the first
    // test asks for sixty shots beforehand.
    double recordedSum(int shots) const
    {
        qint64 sum = 0;
        for (int i = 0; i < shots && i < opponent.shots.size(); ++i) {
            sum += matchTenths(opponent.shots[i].score);
        }
        return static_cast<double>(sum) / 10.0;
    }
};

} // namespace

class TstShadowMatchFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, when the local DesktopMatchRace has already been destroyed, and ends
    // the trainer application before the next test opens it again.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // Sixty match shots two seconds apart, the last two half a second apart: shot n is raced
    // against n recorded shots, the verdict counts all sixty of them, the page shows both totals,
    // one Academy row holds the race in its key order, and the PDF has its four pages.
    void aDesktopRaceFromTheStartScreenEndsOnItsPageWithOneRowAndAPdf()
    {
        DesktopMatchRace desk;
        QVERIFY(desk.open());
        QVERIFY(desk.opponent.shots.size() >= 60);
        // The lobby's card shows the athlete's six series in tenths, adding up to the total over them.
        QCOMPARE(desk.lobbySeries.size(), qsizetype(6));
        qint64 lobbyTenths = 0;
        for (const QString& series : std::as_const(desk.lobbySeries)) {
            QVERIFY2(series.contains(QLatin1Char('.')), qPrintable(series));
            lobbyTenths += matchTenths(series.toDouble());
        }
        QCOMPARE(lobbyTenths, matchTenths(desk.opponent.totalNumeric));
        // The spies are set up before the events they listen for; signals sent earlier would not
        // be counted. This one shows at the end that the match completed once.
        QSignalSpy completed(desk.race, &shadow::ShadowMatchDesktop::completed);
        auto* bar = desk.screen->findChild<shadow::RaceGapBar*>(QStringLiteral("shadowMatchGapBar"));
        QVERIFY(bar);
        QVERIFY(desk.sighting());
        // A sighting shot is not raced, so the engine still counts none.
        QCOMPARE(desk.race->engine().userShotCount(), 0);
        // Created just before toMatch, so that what it records comes from the change to the match.
        QSignalSpy pager(&desk.screen->controller(), &solo::HomeScreenController::seriesPagerJumpRequested);
        QVERIFY(desk.toMatch());
        // The opponent's first shot is out as soon as the match begins, before the shooter has
        // fired. This head start of one explains the counts in the loop below.
        QCOMPARE(desk.race->engine().opponentShotsRevealed(), 1);
        QVERIFY(!pager.isEmpty());
        // The pager has to jump to the first match series. Its index is 1 when a sighting page
        // stands in front of it and 0 when not.
        QCOMPARE(pager.last().at(0).toInt(), desk.screen->controller().state.showSightingShots ? 1 : 0);
        for (int n = 1; n <= 60; ++n) {
            // The scores run 9.6, 9.7 and so on up to 10.4, then 9.5 on each tenth shot. That
            // makes 99.5 for a series of ten and 597.0 for the sixty sent.
            QVERIFY(desk.fire(9.5 + 0.1 * (n % 10)));
            QVERIFY(tarvex::test::waitUntil([&] { return desk.race->engine().userShotCount() == n; }));
            // Checked before the clock moves. Shot 1 meets the opening reveal, and the two seconds
            // after each shot bring one more, so at shot n there are n reveals. Shot 60 is left
            // out, because its reveal is still pending.
            if (n <= 59) {
                QCOMPARE(desk.race->engine().opponentShotsRevealed(), n);
                QCOMPARE(matchTenths(desk.race->engine().opponentTotal()), matchTenths(desk.recordedSum(n)));
            }
            // Halfway through, the bar must show what the engine says at that moment. A tie is
            // treated apart because its text is fixed.
            if (n == 30) {
                QVERIFY(bar->isVisible());
                QCOMPARE(bar->statusText(),
                    desk.race->engine().userTotal() == desk.race->engine().opponentTotal()
                        ? QStringLiteral("= TIED")
                        : shadow::shadowMatchGap(desk.race->engine()).statusText());
            }
            // The 59th and 60th come half a second apart: the reveal of the 60th is still pending.
            if (n < 59) {
                desk.timers.advance(2000ms);
            } else if (n == 59) {
                desk.timers.advance(500ms);
            }
        }
        shadow::ShadowMatchResultScreen* page = desk.resultPage();
        QVERIFY(page);
        // The result is copied, so the checks on the row, the file and the PDF work on the same
        // values while other pages come and go.
        const mode_records::ShadowMatchResult result = page->result();
        QCOMPARE(result.totalShots, 60);
        QCOMPARE(matchTenths(result.opponentTotal), matchTenths(desk.recordedSum(60)));
        QCOMPARE(result.userWon, result.userTotal > result.opponentTotal);
        // Scores move in steps of a tenth, so a gap under 0.01 can only be rounding in the sums
        // and counts as a tie.
        QCOMPARE(result.isTied, std::abs(result.userTotal - result.opponentTotal) < 0.01);
        QCOMPARE(result.userName, desk.player->name);
        QCOMPARE(result.eventName, QStringLiteral("10m Air Rifle"));
        QCOMPARE(result.userSeries.size(), qsizetype(6));
        // The label joins the total and the inner tens. Twelve inner tens would end it with -12x.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("shadowMatchUserTotal"))->text(),
            result.formatScore(result.userTotal) + QLatin1Char('-') + QString::number(result.userInnerTens)
                + QLatin1Char('x'));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("shadowMatchOpponentTotal"))->text(),
            desk.opponent.total);
        // The athlete's series with its own decimals, adding up to its total under the column.
        double opponentColumn = 0.0;
        for (int i = 0; i < 6; ++i) {
            double shot = 0.0;
            for (const historical::HistoricalShot& one : desk.opponent.shots) {
                // Shot numbers begin at 1, so shots 1 to 10 fall into series 0, shot 11 into
                // series 1 and shot 60 into series 5. Numbers above 60 give an index the loop does
                // not reach and are left out.
                if ((one.shotNumber - 1) / 10 == i) {
                    shot += one.score;
                }
            }
            const QString cell
                = page->findChild<QLabel*>(QStringLiteral("shadowMatchOpponentSeries%1").arg(i))->text();
            QVERIFY2(cell.startsWith(result.formatScore(shot) + QLatin1Char('-')), qPrintable(cell));
            // Takes the part before the first dash, so 104.2 out of 104.2-6x. Adding what the page
            // shows, and not the record, proves that the column as printed agrees with its total.
            opponentColumn += cell.section(QLatin1Char('-'), 0, 0).toDouble();
        }
        QCOMPARE(matchTenths(opponentColumn), matchTenths(desk.recordedSum(60)));

        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return desk.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions"))
                    == QStringLiteral("1");
            },
            5000));
        // The field is two, the shooter and the athlete, and the position follows userWon alone: a
        // win is stored as 1, and both a loss and a tie as 2.
        QCOMPARE(desk.sql(QStringLiteral(
                     "SELECT modeKey || ' ' || outcome || ' ' || position || ' ' || fieldSize || ' ' "
                     "|| playerId FROM academy_mode_sessions")),
            QStringLiteral("shadowMatch ") + result.outcomeWord() + QLatin1Char(' ')
                + (result.userWon ? "1" : "2") + QStringLiteral(" 2 ") + desk.player->id);
        const QString detail = desk.sql(QStringLiteral("SELECT detailJson FROM academy_mode_sessions"));
        QProcess jq;
        // jq lists the object's keys in the order they were written, which a parser that sorts
        // keys would hide. The tool must be installed where the test runs. Moving, adding or
        // renaming a key in the stored details fails this comparison.
        jq.start(QStringLiteral("jq"), { QStringLiteral("-c"), QStringLiteral("keys_unsorted") });
        jq.write(detail.toUtf8());
        // jq reads its input to the end. Without closing the channel it would keep waiting, and
        // waitForFinished would run into its deadline.
        jq.closeWriteChannel();
        QVERIFY(jq.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(jq.readAllStandardOutput()).trimmed(),
            QStringLiteral(
                "[\"userWon\",\"isTied\",\"userTotal\",\"opponentTotal\",\"opponent\",\"userSeries\","
                "\"opponentSeries\",\"closestMargin\",\"closestMarginShot\",\"totalShots\","
                "\"isIntegerScoring\",\"userName\",\"userNation\",\"userInnerTens\",\"eventName\","
                "\"eventType\",\"userShotsBySeries\",\"opponentShotsBySeries\"]"));
        const std::optional<mode_records::ShadowMatchResult> stored
            = mode_records::shadowMatchResultFromDetailJson(detail);
        QVERIFY(stored);
        // The round trip compares whole results, so a field written but not read back, or the
        // other way round, shows up here.
        QCOMPARE(*stored, result);
        // The stored row keeps the athlete's own series in tenths too.
        qint64 storedTenths = 0;
        for (const double series : stored->opponentSeries) {
            storedTenths += matchTenths(series);
        }
        QCOMPARE(storedTenths, matchTenths(stored->opponentTotal));
        // The sum alone would not notice series stored as whole numbers that happen to add up. At
        // least one series must have a fraction; on failure the message prints the stored text
        // from that key on.
        QVERIFY2(!std::all_of(stored->opponentSeries.begin(), stored->opponentSeries.end(),
                     [](double series) { return series == std::floor(series); }),
            qPrintable(detail.mid(detail.indexOf(QStringLiteral("opponentSeries")), 120)));

        page->button(QStringLiteral("Export PDF"))->click();
        QPushButton* ok = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // The export runs on after the click, and its dialog is the sign that the file is
                // written. It must be confirmed, because the page under it is used again.
                return (ok = shownMatchChild<QPushButton>(
                            desk.trainer.shown(), QStringLiteral("exportCompleteOk")))
                    != nullptr;
            },
            20000));
        ok->click();
        const QString fileName = mode_records::shadowMatchPdfFileName(result);
        // Spaces in the athlete's name become underscores. The name is copied first because
        // replace changes the string it is called on.
        QCOMPARE(fileName,
            QStringLiteral("ShadowMatch_vs_")
                + QString(desk.opponent.name).replace(QLatin1Char(' '), QLatin1Char('_'))
                + QStringLiteral(".pdf"));
        const QString path = QDir(Paths::downloads()).filePath(fileName);
        QVERIFY(QFile::exists(path));
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 4);
        const QString text = tarvex::test::pdfToText(path, false, 1, 1);
        QVERIFY2(text.contains(result.formatScore(result.userTotal)) && text.contains(desk.opponent.total),
            qPrintable(text));
        // The dash belongs to the searched text, so a series is found in its printed form with the
        // inner tens behind it, and not as part of some other number.
        for (double series : result.userSeries) {
            QVERIFY2(text.contains(result.formatScore(series) + QLatin1Char('-')), qPrintable(text));
        }
        // Counted after the row and the export, so a second completion during either would be
        // seen.
        QCOMPARE(completed.count(), 1);

        // The history lists the race just run; its tile reopens the result page, without "History".
        page->button(QStringLiteral("History"))->click();
        field::ModeSessionHistoryScreen* history = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            history = qobject_cast<field::ModeSessionHistoryScreen*>(desk.trainer.nav->top());
            return history != nullptr && !history->isLoading();
        }));
        QCOMPARE(history->builtTileCount(), 1);
        QWidget* tile = history->findChild<QWidget*>(QStringLiteral("modeSessionTile"));
        QVERIFY(tile != nullptr);
        QTest::mouseClick(tile, Qt::LeftButton);
        // The first result page is still in the navigator below the history. Comparing with it
        // makes sure that the tile has opened a page of its own.
        shadow::ShadowMatchResultScreen* reopened = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            reopened = qobject_cast<shadow::ShadowMatchResultScreen*>(desk.trainer.nav->top());
            return reopened != nullptr && reopened != page;
        }));
        QVERIFY(reopened->button(QStringLiteral("History")) == nullptr);
        desk.trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == history; }));
        // Details in a form that no longer reads: the same tap shows the row's raw columns over the
        // history, and a tap beside them closes them.
        {
            storage::Database* db = QCoro::waitFor(
                tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
            // This is still valid JSON, but the opponent is a number and no longer an athlete, so
            // the details cannot be turned into a result. The history is not reloaded, so the tap
            // that follows has to read the row afresh.
            db->execute(QStringLiteral("UPDATE academy_mode_sessions SET detailJson = '{\"opponent\": 3}'"));
        }
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return history->rawDetailsDialog() != nullptr; }));
        // The raw details are an overlay inside the history, not a page of the navigator, so the
        // top stays the same and no pop is needed to leave them.
        QCOMPARE(desk.trainer.nav->top(), history);
        // Held through a QPointer, as closing may delete the overlay. The wait below accepts
        // either a deleted overlay or a finished one, testing for null first.
        QPointer<shell::ModalOverlay> raw(history->rawDetailsDialog());
        QVERIFY(!raw->findChildren<QLabel*>(QStringLiteral("modeSessionRawDetailLine")).isEmpty());
        // The label comes from a column of its own in the row, so the athlete's name survives
        // although the details no longer read.
        QCOMPARE(raw->findChildren<QLabel*>(QStringLiteral("modeSessionRawDetailLine")).first()->text(),
            QStringLiteral("opponentLabel: ") + desk.opponent.name);
        // Four pixels from the left edge, at half height, the click misses the card and hits the
        // overlay around it.
        QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(4, raw->height() / 2));
        QVERIFY(tarvex::test::waitUntil([&] { return raw.isNull() || raw->isFinished(); }));
        desk.trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == page; }));
        // The History action reads clearly on its face.
        QVERIFY2(tarvex::test::drawnContrast(*page->button(QStringLiteral("History"))) >= 4.5,
            qPrintable(
                QString::number(tarvex::test::drawnContrast(*page->button(QStringLiteral("History"))))));
        page->button(QStringLiteral("Back to Academy"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == desk.hub; }));
    }

    // A race left after three shots stays in progress until the player starts the next Vidovu Rizod:
    // the Academy never resumes it, so that start completes it with its three shots.
    void aRaceLeftUnfinishedIsEndedWhenTheNextOneStarts()
    {
        DesktopMatchRace desk;
        QVERIFY(desk.open());
        QVERIFY(desk.toMatch());
        for (int n = 0; n < 3; ++n) {
            QVERIFY(desk.fire(9.8));
            desk.timers.advance(2000ms);
        }
        // The id is copied while the screen exists; it is the one link to the old session once the
        // screen is gone.
        const QString left = desk.screen->controller().state.sessionId;
        QVERIFY(!left.isEmpty());
        const QString status = QStringLiteral("SELECT status FROM sessions WHERE id = '%1'").arg(left);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return desk.value(status) == QStringLiteral("in_progress"); }, 10000));
        // The shooter walks away: the shooting screen goes without its match completing.
        shell::Navigator* nav = desk.trainer.nav;
        // The pop may destroy the screen or merely take it out of the navigator. The check below
        // accepts both and asks the navigator only while the pointer still holds.
        QPointer<solo::HomeScreen> first(desk.screen);
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == desk.hub; }));
        QVERIFY(!first || nav->indexOf(first) < 0);
        // Leaving by itself must not finish the session, otherwise the check after the second
        // START would prove nothing.
        QCOMPARE(desk.value(status), QStringLiteral("in_progress"));

        QWidget* tile = desk.hub->grid()->tile(QStringLiteral("shadowMatch"));
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
        historical::ShadowMatchLobbyScreen* lobby = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                lobby = qobject_cast<historical::ShadowMatchLobbyScreen*>(nav->top());
                return lobby != nullptr && !lobby->isLoading() && lobby->selectedOpponent().has_value();
            },
            10000));
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        solo::HomeScreen* second = nullptr;
        QVERIFY(
            tarvex::test::waitUntil([&] { return (second = desk.trainer.soloScreen()) != nullptr; }, 10000));
        // Read without a wait: the old session has to be complete by the time the second shooting
        // screen is found.
        QCOMPARE(desk.value(status), QStringLiteral("complete"));
        // Shots point to a series and the series to its session, hence the join. No sighting shot
        // was sent in this test, so three rows are exactly the three match shots.
        QCOMPARE(
            desk.value(QStringLiteral("SELECT count(*) FROM shots JOIN series ON shots.seriesId = series.id "
                                      "WHERE series.sessionId = '%1'")
                           .arg(left)),
            QStringLiteral("3"));
        QVERIFY(second->controller().state.sessionId != left);
    }

    // Match time runs out after five shots: the 500 ms fallback makes one result over those five
    // and writes one row.
    void aMatchEndedByTimeCompletesOnceThroughTheFallback()
    {
        DesktopMatchRace desk;
        QVERIFY(desk.open());
        QSignalSpy completed(desk.race, &shadow::ShadowMatchDesktop::completed);
        // The table can hold rows of earlier tests, so the check is for one more than before and
        // not for a fixed number.
        const QString before = desk.rowCount();
        const QString after = QString::number(before.toInt() + 1);
        QVERIFY(desk.toMatch());
        for (int n = 1; n <= 5; ++n) {
            QVERIFY(desk.fire(10.1));
            desk.timers.advance(2000ms);
        }
        // The match is the running phase here, so one more step ends it as if its time were up,
        // with 55 shots unfired.
        desk.screen->controller().phaseTimer().advancePhase();
        shadow::ShadowMatchResultScreen* page = desk.resultPage();
        QVERIFY(page);
        QCOMPARE(page->result().totalShots, 5);
        // By now six opponent shots are out, the opening one and one for each two-second wait, but
        // the total must cover the five that were answered.
        QCOMPARE(matchTenths(page->result().opponentTotal), matchTenths(desk.recordedSum(5)));
        const bool written = tarvex::test::waitUntil([&] { return desk.rowCount() == after; }, 5000);
        QVERIFY2(written, qPrintable(before + QStringLiteral(" then ") + desk.rowCount()));
        // The event loop runs on for more than a second after the row was found, so that a second
        // completion or a second row would have the time to appear before the counts are read
        // again.
        tarvex::test::spinFor(1200);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(desk.rowCount(), after);
    }

    // The target's series pages carry the athlete's revealed shots of their own series, at their
    // recorded places and pulsing, from the start of match time on.
    void theTargetShowsTheAthletesRevealedShotsOfEachSeries()
    {
        DesktopMatchRace desk;
        QVERIFY(desk.open());
        QVERIFY(desk.sighting());
        auto* display = shownMatchChild<target::TargetDisplay>(desk.trainer.shown(), QString());
        QVERIFY(display);
        // The range is half open: 0 to 5 covers the first five shots, and 10 to 12 the first two
        // of the second series.
        auto recorded = [&](int from, int to) {
            return tarvex::test::shadowRevealedPlacesOf(desk.opponent.shots, from, to);
        };
        // Reads what the target really draws for a series, skipping the sighting page if there is
        // one. No value means that the page has no air rifle face or no opponent overlay, which
        // differs from an overlay with an empty list.
        auto opponentOn = [&](int series) -> std::optional<QStringList> {
            target::TargetPageView* page = display->page(series + (display->hasSightingPage() ? 1 : 0));
            const auto* face = page
                ? dynamic_cast<const target::overlay::AirRifleTargetPainter*>(page->facePainter())
                : nullptr;
            if (face == nullptr || !face->options().opponentShots) {
                return std::nullopt;
            }
            return tarvex::test::shadowShotPlacesOf(*face->options().opponentShots);
        };
        QVERIFY(desk.toMatch());
        // One shot is already shown at the start of the match, before the shooter has fired.
        QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(0) == recorded(0, 1); }));
        QVERIFY(display->isPulsing());
        for (int n = 1; n <= 11; ++n) {
            QVERIFY(desk.fire(10.0));
            desk.timers.advance(2000ms);
            // Four shots and four waits on top of the opening reveal make five opponent shots. The
            // page key tells the same: series 0, four shots, five of the opponent.
            if (n == 4) {
                QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(0) == recorded(0, 5); }));
                QCOMPARE(display->page(display->hasSightingPage() ? 1 : 0)->key(),
                    QStringLiteral("series_0_4_opp5"));
            }
        }
        // Eleven waits and the opening reveal make twelve shots. Ten stay on the first page and
        // the remaining two, indexes 10 and 11, belong to the second.
        QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(1) == recorded(10, 12); }));
        QCOMPARE(opponentOn(0), recorded(0, 10));
        // The race's own grouping must match the drawn one, which ties the painter's list to its
        // source.
        QCOMPARE(
            tarvex::test::shadowShotPlacesOf(desk.race->opponentSeriesShots().value(1)), recorded(10, 12));
    }
};

// The Q_OBJECT class lives in this .cpp file, so its moc output follows below, once the class is
// complete and the namespace closed.
TARVEX_TEST_MAIN(TstShadowMatchFromStart)
} // namespace tst_shadow_match_from_start
#include "tst_shadow_match_from_start.moc"
