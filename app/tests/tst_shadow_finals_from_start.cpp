/*
 * Drives a whole desktop race through the real screens, with a fake target supplying the shots and
 * hand-moved timers supplying the race clock. A shared fixture walks the navigator to a running
 * race and keeps pointers to the screen, race and engine it found; both tests refuse to go on
 * unless that walk succeeds. From there each test alternates firing with advancing the clock,
 * since neither alone carries the race forward. One test follows the result into the database, the
 * PDF files and the history; the other compares what the target pages draw with the medalist's
 * recorded shots.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/mode_registration.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "modes/shadow/race_gap.h"
#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/ui/race_gap_bar.h"
#include "modes/shadow/ui/shadow_finals_history_screen.h"
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"
#include "platform/paths.h"
#include "shadow_shot_places.h"
#include "shell/font_families.h"
#include "solo/screen/match_completion.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/target_display.h"
#include "target/ui/target_page_view.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_shadow_finals_from_start
{

using namespace tarvex;

namespace
{

// Several children can share a name while only one is on display, so this walks them all instead
// of taking the first match. isVisible() is also false when an ancestor is hidden, which rules out
// widgets on covered pages. A null name, as in QString(), matches children whatever they are
// called. Returns null when none is showing, so callers can poll it for a dialog both appearing
// and going away.
template <typename W> W* visibleShadowChild(QWidget& root, const QString& name)
{
    for (W* child : root.findChildren<W*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// The road from the start screen to a running desktop race: the guest's solo home, TX ACADEMY, the
// Rizuro Vorize tile and the lobby's START with its drawn medalist.
struct DesktopFinalsRace {
    // What the installs put in for the lane; the desktop run shows none of it.
    lane_display::LaneModeViews views;
    // Declared after the views, so it is destroyed before them and the references handed out in
    // open() do not outlive the views during its teardown.
    tarvex::test::SoloTrainerApp trainer { QSize(1280, 800) };
    modes::test::ManualModeTimers timers;
    std::optional<players::Player> player;
    // This and the raw pointers below are borrowed from the running app and filled in by open();
    // they are not to be deleted here, and they are only meaningful once open() has returned true.
    academy::AcademyHubPage* hub = nullptr;
    historical::HistoricalFinalist medalist;
    solo::HomeScreen* screen = nullptr;
    shadow::ShadowFinalsDesktop* race = nullptr;
    // The word final is special to C++ only in class and virtual function declarations, so it is a
    // legal member name.
    modes::SoloFinals* final = nullptr;
    int fired = 0;

    // Returns false at the first step that does not come about, so a caller must check it before
    // touching any other member. Each wait guards the dereference that follows it, which is why
    // the steps cannot be reordered.
    bool open()
    {
        academy::registerAcademyScreens(tarvex::test::registry(), views, trainer.pages);
        historical::registerHistoricalScreens(
            tarvex::test::registry(), views, trainer.history, trainer.pages.home);
        players::ui::MatchSelectorScreen* home = trainer.openSoloHome();
        if (home == nullptr || !home->selectedPlayer()) {
            return false;
        }
        // Copied while the home screen is in hand, because the test later needs the id and name to
        // check the filed row and the PDF.
        player = *home->selectedPlayer();
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters, timers);
        shadow::installShadowFinalsScreens(tarvex::test::registry(), views, trainer.engines, trainer.shadowPresenters, trainer.laneStarts, trainer.history, timers);
        shadow::installShadowMatchScreens(tarvex::test::registry(), views, trainer.engines, trainer.shadowPresenters, trainer.laneStarts, trainer.history, timers);
        shell::Navigator* nav = trainer.nav;
        if (!tarvex::test::waitUntil(
                [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
            || !trainer.clickWhenShown(QStringLiteral("academy_tour_close"))) {
            return false;
        }
        if (!tarvex::test::waitUntil(
                [&] { return qobject_cast<players::ui::MatchSelectorScreen*>(nav->top()) != nullptr; })) {
            return false;
        }
        qobject_cast<players::ui::MatchSelectorScreen*>(nav->top())->startAcademy();
        // The assignment inside the condition keeps the pointer from the last poll, so a
        // successful wait leaves hub set to the page on top. The lobby and solo screen are caught
        // the same way below.
        if (!tarvex::test::waitUntil(
                [&] { return (hub = qobject_cast<academy::AcademyHubPage*>(nav->top())) != nullptr; })) {
            return false;
        }
        QWidget* tile = hub->grid()->tile(QStringLiteral("shadowFinals"));
        if (tile == nullptr) {
            return false;
        }
        // Clicks near the lower left corner, 10 pixels in from each edge: a tile 200 pixels high
        // is hit at (10, 190).
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
        historical::ShadowFinalsLobbyScreen* lobby = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    lobby = qobject_cast<historical::ShadowFinalsLobbyScreen*>(nav->top());
                    // Being on top is not enough: the lobby must have finished loading and hold a
                    // medalist, or the dereference after the wait would read an empty optional and
                    // START would have no opponent.
                    return lobby != nullptr && !lobby->isLoading() && lobby->selectedMedalist().has_value();
                },
                10000)) {
            return false;
        }
        medalist = *lobby->selectedMedalist();
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        // The order of these conditions matters: the screen has to exist before its preset is
        // read, and the target must be connected on both ends before fire() can send anything to
        // it.
        if (!tarvex::test::waitUntil([&] { return (screen = trainer.soloScreen()) != nullptr; })
            || screen->controller().preset().mode != training::MatchMode::shadowFinals
            || !tarvex::test::waitUntil(
                [&] { return screen->controller().state.isConnected && trainer.target.hasClient(); },
                10000)) {
            return false;
        }
        // Looked up by object name among the controller's children, so renaming that object makes
        // this null and open() fail at its last line.
        race = screen->controller().findChild<shadow::ShadowFinalsDesktop*>(
            QStringLiteral("shadowFinalsSteps"));
        auto* finals
            = dynamic_cast<modes::SoloFinalsScreenController*>(screen->controller().finalsController());
        final = finals != nullptr ? &finals->engine() : nullptr;
        return race != nullptr && race->engine().isActive() && final != nullptr;
    }

    // Counts from the controller's state, so it sees shots that have arrived in the match, not
    // shots that were merely sent. Needs the screen that open() sets.
    int matchShots() { return solo::matchShotCountOf(screen->controller().state.series); }
    // The count is taken before sending, otherwise a shot arriving quickly would already be
    // included and the wait would time out. The horizontal place cycles through nine values: the
    // first shot goes to 1.1, the eighth to 1.8, the ninth back to 1.0, so consecutive shots never
    // share a place.
    bool fire()
    {
        const int before = matchShots();
        ++fired;
        trainer.target.sendShot(1.0 + 0.1 * (fired % 9), -0.5);
        return tarvex::test::waitUntil([&] { return matchShots() > before; }, 3000);
    }
};

} // namespace

// Qt Test runs the private slots as separate tests, and each builds its own fixture, so neither
// depends on the other's race. Q_OBJECT in a .cpp file is why the moc output is included at the
// bottom.
class TstShadowFinalsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test, including one that left early on a failed check. The
    // fixture is a local of the test, so it has already been destroyed by then.
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
    }

    // Start screen → the guest's solo home → TX ACADEMY → the Rizuro Vorize tile → the lobby's START with
    // its drawn medalist: 24 shots on the fake target (the gold series runs out), the head-to-head page,
    // one filed row of nine stages, two PDF exports and the track record.
    void aDesktopRaceFromTheStartScreenEndsFiledAndExported()
    {
        DesktopFinalsRace desk;
        QVERIFY(desk.open());
        QVERIFY(desk.trainer.history.lobbyModeHasEngine(training::MatchMode::shadowFinals));
        tarvex::test::SoloTrainerApp& trainer = desk.trainer;
        modes::test::ManualModeTimers& timers = desk.timers;
        const players::Player player = *desk.player;
        shell::Navigator* nav = trainer.nav;
        academy::AcademyHubPage* hub = desk.hub;
        const historical::HistoricalFinalist medalist = desk.medalist;
        // Matches the length of the race below: two stages of five shots and seven of two, 5 + 5 +
        // 14 = 24.
        QCOMPARE(medalist.shots.size(), qsizetype(24));
        solo::HomeScreen* screen = desk.screen;
        shadow::ShadowFinalsDesktop* race = desk.race;
        modes::SoloFinals& final = *desk.final;
        auto fire = [&] { return desk.fire(); };
        final.skipPhaseManually();
        timers.advanceSeconds(10);
        // Shots are fired between clock steps, never across them: fire() waits for the shot to be
        // counted, so all five belong to the stage that is open now.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(fire());
        }
        timers.advanceSeconds(70);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(fire());
        }
        timers.advanceSeconds(60);
        // The side column's gap bar follows the race.
        auto* gapBar = screen->findChild<shadow::RaceGapBar*>(QStringLiteral("shadowFinalsGapBar"));
        QVERIFY(gapBar && gapBar->isVisible());
        // Compared with a gap worked out afresh from the same engine, so the check holds whatever
        // the medalist's scores are.
        QCOMPARE(gapBar->statusText(), shadow::shadowFinalsGap(race->engine()).statusText());
        QVERIFY(!screen->findChild<shadow::RaceGapBar*>(QStringLiteral("shadowMatchGapBar"))->isVisible());
        // Six stages of two shots, each stepped through 10 + 40 + 30 = 80 seconds. The second shot
        // comes only after the 40 second step, so the two are taken one at a time.
        for (int series = 3; series <= 8; ++series) {
            timers.advanceSeconds(10);
            QVERIFY(fire());
            timers.advanceSeconds(40);
            QVERIFY(fire());
            timers.advanceSeconds(30);
        }
        // Only 10 + 12 = 22 shots have been fired by now. The ninth stage gets none, and the clock
        // alone has to bring the count to 24 and complete the match.
        timers.advanceSeconds(10);
        timers.advanceSeconds(90);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 5000));
        QCOMPARE(solo::matchShotCountOf(screen->controller().state.series), 24);
        // The banner's "VIEW RESULTS NOW".
        screen->controller().matchCompletion().finishCompletionCountdown();
        shadow::ShadowFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<shadow::ShadowFinalsResultScreen*>(nav->top())) != nullptr; },
            5000));
        // Every stage's figures, in the digital face, stand as tall as the stage names beside them.
        {
            auto* stageName = page->findChild<QLabel*>(QStringLiteral("shadowResultStage3"));
            QVERIFY(stageName != nullptr);
            QVERIFY(tarvex::test::waitUntil([&] { return stageName->isVisible(); }));
            // The height of a capital letter as drawn, not the font's line height, which would
            // include empty space above and below.
            const int capitals
                = QFontMetrics(stageName->font()).tightBoundingRect(QStringLiteral("E")).height();
            int figures = 0;
            for (QLabel* cell : page->findChildren<QLabel*>()) {
                // fontInfo() reports the font actually used rather than the one asked for, so a
                // digital face that failed to load yields no matches and the count below fails.
                // Labels with an object name are skipped, leaving the plain figure cells.
                if (cell->fontInfo().family() != shell::kDigitalFiguresFamily
                    || !cell->objectName().isEmpty()) {
                    continue;
                }
                ++figures;
                const int height = QFontMetrics(cell->font()).tightBoundingRect(cell->text()).height();
                QVERIFY2(height >= capitals,
                    qPrintable(QStringLiteral("%1: %2 px against %3 px")
                                   .arg(cell->text())
                                   .arg(height)
                                   .arg(capitals)));
            }
            QCOMPARE(figures, 2 * 9 + 2); // both sides of nine stages and of the total row
        }
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        // Expects one row, nine stages and two shots in the last, followed by the player's id.
        // JSON indexes start at zero, so [8] is the ninth stage, the one whose shots were never
        // fired.
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral("SELECT count(*) || ' ' || json_array_length(stageResultsJson) || ' ' || "
                               "json_extract(stageResultsJson, '$[8].shotCount') || ' ' || playerId FROM "
                               "shadow_finals_sessions")),
            QStringLiteral("1 9 2 ") + player.id);

        // Exports the same result twice to exercise the name clash. Each round waits for the OK
        // button to disappear, or the second round could pick up the first one's dialog.
        for (int n = 0; n < 2; ++n) {
            page->button(QStringLiteral("Export PDF"))->click();
            QPushButton* ok = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                return (ok = visibleShadowChild<QPushButton>(trainer.shown(), QStringLiteral("exportCompleteOk")))
                    != nullptr;
            }));
            ok->click();
            QVERIFY(tarvex::test::waitUntil([&] {
                return visibleShadowChild<QPushButton>(trainer.shown(), QStringLiteral("exportCompleteOk"))
                    == nullptr;
            }));
        }
        QCOMPARE(page->result().opponent.name, medalist.name);
        const QDir downloads(Paths::downloads());
        const QString fileName = mode_records::shadowFinalsPdfFileName(page->result());
        QVERIFY2(fileName.startsWith(QStringLiteral("ShadowFinals_vs_")), qPrintable(fileName));
        const QString first = downloads.filePath(fileName);
        QVERIFY(QFile::exists(first));
        // chopped(4) drops ".pdf" so the counter lands before the extension: "X.pdf" becomes "X
        // (1).pdf". Both files existing shows that the second export did not replace the first.
        QVERIFY(QFile::exists(downloads.filePath(fileName.chopped(4) + QStringLiteral(" (1).pdf"))));
        QCOMPARE(tarvex::test::pdfPageCountOf(first), 5);
        const QString text = tarvex::test::pdfToText(first, false, 1, 1);
        QVERIFY2(text.contains(player.name) && text.contains(medalist.name), qPrintable(text));

        page->button(QStringLiteral("History"))->click();
        shadow::ShadowFinalsHistoryScreen* history = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            history = qobject_cast<shadow::ShadowFinalsHistoryScreen*>(nav->top());
            return history != nullptr && !history->isLoading();
        }));
        QCOMPARE(history->visibleRaces().size(), 1);
        nav->pop();
        // Compares pointers, so popping has to bring back the same result page and, next, the same
        // hub that open() found, not new instances.
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == page; }));
        page->button(QStringLiteral("Academy"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
    }

    // The target's series pages carry the medalist's revealed shots of their own stage, at their
    // recorded places and the newest pulsing: the first stage's on series 1, the second's on series 2.
    void theTargetShowsTheMedalistsRevealedShotsOfEachSeries()
    {
        DesktopFinalsRace desk;
        QVERIFY(desk.open());
        auto* display = visibleShadowChild<target::TargetDisplay>(desk.trainer.shown(), QString());
        QVERIFY(display);
        // The range is zero-based and leaves out its end: (0, 5) is the first stage's five shots,
        // (5, 7) the sixth and seventh.
        auto recorded = [&](int from, int to) {
            return tarvex::test::shadowRevealedPlacesOf(desk.medalist.shots, from, to);
        };
        // Takes a zero-based series and steps over the sighting page when there is one: series 1
        // is then page 2, otherwise page 1.
        auto pageOf
            = [&](int series) { return display->page(series + (display->hasSightingPage() ? 1 : 0)); };
        // Rifle and pistol faces keep their options in unrelated casts, so both are tried. No
        // page, another kind of face or no opponent shots gives nullopt, which differs from an
        // empty list and never equals a recorded one, so a wait keeps polling instead of passing
        // by accident.
        auto opponentOn = [&](int series) -> std::optional<QStringList> {
            target::TargetPageView* page = pageOf(series);
            const target::TargetPainter* face = page != nullptr ? page->facePainter() : nullptr;
            const target::TenMetreOverlayOptions* options = nullptr;
            if (const auto* rifle = dynamic_cast<const target::overlay::AirRifleTargetPainter*>(face)) {
                options = &rifle->options();
            } else if (const auto* pistol
                = dynamic_cast<const target::overlay::AirPistolTargetPainter*>(face)) {
                options = &pistol->options();
            }
            if (options == nullptr || !options->opponentShots) {
                return std::nullopt;
            }
            return tarvex::test::shadowShotPlacesOf(*options->opponentShots);
        };
        // A second after each of the user's first four shots the medalist's next one shows; the
        // LOAD of series 2 shows the fifth.
        desk.final->skipPhaseManually();
        desk.timers.advanceSeconds(10);
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(desk.fire());
            desk.timers.advanceSeconds(2);
            QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(0) == recorded(0, n); }));
            QVERIFY(display->isPulsing());
        }
        // Read before the fifth shot, while both sides stand at four on the first series.
        QCOMPARE(pageOf(0)->key(), QStringLiteral("series_0_4_opp4"));
        QVERIFY(desk.fire());
        desk.timers.advanceSeconds(70);
        QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(0) == recorded(0, 5); }));
        // The user's sixth and seventh shots open the second stage; the two seconds after each let
        // the medalist's reply appear before the next is fired.
        for (int shot = 6; shot <= 7; ++shot) {
            QVERIFY(desk.fire());
            desk.timers.advanceSeconds(2);
        }
        QVERIFY(tarvex::test::waitUntil([&] { return opponentOn(1) == recorded(5, 7); }));
        // The first page must still hold exactly its own five, with the two later shots not
        // spilling onto it. The engine's total covers both pages: 5 + 2 = 7.
        QCOMPARE(opponentOn(0), recorded(0, 5));
        QCOMPARE(desk.race->engine().opponentShotsRevealed(), 7);
    }
};

TARVEX_TEST_MAIN(TstShadowFinalsFromStart)
} // namespace tst_shadow_finals_from_start
#include "tst_shadow_finals_from_start.moc"
