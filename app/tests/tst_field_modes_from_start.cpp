/*
 * Runs field modes, an academy challenge and the restart after a quit through the real
 * application, from the start screen to the stored rows. A local FieldDesk drives each test:
 * openLobby() must come first, then shooting() or an equivalent wait fills in the screen that the
 * firing helpers read. Shots enter through a simulated target, mode clocks move only when a test
 * advances its manual timers, and results are read back from pages, dialogs, the application log
 * and SQL. A test that swaps the presenter or installs extra pages does so before openLobby().
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/catch_me_page.h"
#include "modes/academy/ui/module_stage_card_view.h"
#include "modes/field/ui/field_result_stat_tile.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_desktop.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/mode_registration.h"
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/catch_me_screen_presenter.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "platform/app_logger.h"
#include "shell/font_families.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/layout_check.h"
#include "training/session_timing_preset.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_field_modes_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;

namespace
{

// The guest as a man in 10 m air pistol, through the start screen and TX ACADEMY to a field mode's lobby.
struct FieldDesk {
    // What the installs put in for the lane; the desktop run shows none of it.
    lane_display::LaneModeViews views;
    // Declared after `views`, so it is destroyed first and the views outlast the application that
    // was given them.
    tarvex::test::SoloTrainerApp trainer { QSize(1280, 800) };
    // Handed to registerSoloModes(), so the seconds of a final or a challenge pass when a test
    // calls advanceSeconds(), while waitUntil() and spinFor() run in real time.
    modes::test::ManualModeTimers timers;
    // Set by openLobby() and kept, so that tests can check that leaving a result returns to this
    // very page.
    academy::AcademyHubPage* hub = nullptr;
    solo::HomeScreen* screen = nullptr;
    // Null until shooting() has found it; the helpers that count or fire shots need `screen`, not
    // this.
    field::FieldModeDesktop* steps = nullptr;
    // A copy of the selected player, taken in openLobby(), whose id the stored rows are compared
    // with.
    std::optional<players::Player> player;
    // Counts the shots of fire() and fireIgnored(), and also varies their positions. sighting()
    // leaves it alone, so it equals the number of shots sent only in a test that fires no sighting
    // shots.
    int fired = 0;

    // A presenter whose TX Finals standings are plain dialogs the test keeps in `dialogs`, and whose
    // shot sounds go to `sound`.
    void keepStandingsIn(QList<QPointer<QDialog>>& dialogs, std::function<void(const QString&)> sound)
    {
        // Call this before openLobby(), which passes trainer.fieldPresenter on to the field mode
        // hosts. The list is captured by reference and has to live as long as standings can still
        // open.
        field::FieldModePresenter presenter;
        presenter.playShotSound = std::move(sound);
        presenter.txFinalsStandings = [&dialogs](const field::TXFinalsStandingsSnapshot&, QWidget* parent) {
            auto* dialog = new QDialog(parent);
            // Held as QPointer, so an entry turns null once its dialog is deleted and a later look
            // at the list stays valid.
            dialogs << dialog;
            return dialog;
        };
        trainer.fieldPresenter = presenter;
    }

    // Walks the way a user would and returns null at the first step that doesn't happen, so
    // callers check the result before using `hub`, `player` or the lobby. `tile` names the tile in
    // the hub's grid and Lobby is the page class expected behind it; any page with isLoading()
    // fits, which is how the Zirav Ov page is opened too.
    template <typename Lobby> Lobby* openLobby(const QString& tile)
    {
        // The academy and historical screens are registered before the home opens; the solo modes
        // and field hosts follow once a player is known to be selected.
        academy::registerAcademyScreens(tarvex::test::registry(), views, trainer.pages);
        historical::registerHistoricalScreens(
            tarvex::test::registry(), views, trainer.history, trainer.pages.home);
        players::ui::MatchSelectorScreen* home = trainer.openSoloHome([] {
            tarvex::test::storeGuestAs(true, QStringLiteral("airPistol10m"));
            auto timings = std::make_shared<solo::SoloFlowTimings>();
            // Shortens each countdown tick to 20 ms of real time; this timing is separate from the
            // manual mode timers.
            timings->countdownTick = 20ms;
            tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
        });
        if (home == nullptr || !home->selectedPlayer()) {
            return nullptr;
        }
        player = *home->selectedPlayer();
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, trainer.challengePresenters, timers);
        field::installFieldModeHosts(tarvex::test::registry(), views, trainer.engines, trainer.fieldPresenter, trainer.laneStarts, trainer.history);
        shell::Navigator* nav = trainer.nav;
        // The tour page has to be on top and closed before the match selector comes up. The
        // selector is then fetched from the navigator again instead of reusing `home`.
        if (!tarvex::test::waitUntil(
                [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
            || !trainer.clickWhenShown(QStringLiteral("academy_tour_close")) || !tarvex::test::waitUntil([&] {
                   return qobject_cast<players::ui::MatchSelectorScreen*>(nav->top()) != nullptr;
               })) {
            return nullptr;
        }
        qobject_cast<players::ui::MatchSelectorScreen*>(nav->top())->startAcademy();
        if (!tarvex::test::waitUntil(
                [&] { return (hub = qobject_cast<academy::AcademyHubPage*>(nav->top())) != nullptr; })) {
            return nullptr;
        }
        QWidget* button = hub->grid()->tile(tile);
        if (button == nullptr) {
            return nullptr;
        }
        // Clicks 10 px in from the tile's lower left corner, not at its centre, which is where
        // QTest clicks by default.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() - 10));
        Lobby* lobby = nullptr;
        // The lobby is looked up again on each poll and counts as ready only when it has stopped
        // loading, for up to 10 s; its start button and opponents are of use only then.
        tarvex::test::waitUntil(
            [&] {
                lobby = qobject_cast<Lobby*>(nav->top());
                return lobby != nullptr && !lobby->isLoading();
            },
            10000);
        return lobby;
    }

    // Waits for the shooting screen, then for both ends of the target link: the controller must
    // report a connection and the simulated target must have a client, or a shot would reach
    // nobody. The mode is checked once, not waited for, so a screen opened for another mode fails
    // at once. False also means that the field mode steps weren't found.
    bool shooting(training::MatchMode mode)
    {
        if (!tarvex::test::waitUntil([&] { return (screen = trainer.soloScreen()) != nullptr; })
            || screen->controller().preset().mode != mode
            || !tarvex::test::waitUntil(
                [&] { return screen->controller().state.isConnected && trainer.target.hasClient(); },
                10000)) {
            return false;
        }
        steps = screen->controller().findChild<field::FieldModeDesktop*>(QStringLiteral("fieldModeSteps"));
        return steps != nullptr;
    }

    // The shown one: an answered review may linger hidden until it is deleted.
    bool clickShown(const QString& name)
    {
        QAbstractButton* button = nullptr;
        const bool shown = tarvex::test::waitUntil([&] {
            // Cleared on each poll, so a button seen earlier and deleted since is never clicked.
            // Among several visible ones the last found wins.
            button = nullptr;
            for (QAbstractButton* one : trainer.shown().findChildren<QAbstractButton*>(name)) {
                button = one->isVisible() ? one : button;
            }
            return button != nullptr;
        });
        if (shown) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return shown;
    }

    int matchShots() { return solo::matchShotCountOf(screen->controller().state.series); }
    // Sends one shot and waits up to 3 s for the match count to rise; the count is read before
    // sending, so a fast arrival isn't missed. The whole-ring score is the decimal cut off, not
    // rounded: 9.6 goes out as 9 and 10.4 as 10.
    bool fire(double decimal)
    {
        const int before = matchShots();
        ++fired;
        // A miss lands off the card, where the position scores nothing either.
        const double x = decimal <= 0.0 ? 50.0 + 0.5 * fired : 0.3 + 0.01 * (fired % 7);
        trainer.target.sendShot(x, decimal <= 0.0 ? 60.0 : -0.2,
            Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
        // A 0.0 waits for the shooter to confirm it as a real miss.
        if (decimal <= 0.0 && !clickShown(QStringLiteral("zeroReviewAccept"))) {
            return false;
        }
        return tarvex::test::waitUntil([&] { return matchShots() > before; }, 3000);
    }
    // Counts over the whole log, so callers compare with an earlier reading instead of expecting a
    // fixed number.
    static int ignoredInAppLog()
    {
        return static_cast<int>(AppLogger::readAppLog().count(QStringLiteral("[HomeScreen] [WARNING] Shot ignored - ")));
    }
    // A shot outside a firing window: not counted, and one warning in the application log.
    bool fireIgnored(const QString& why)
    {
        const int before = matchShots();
        const int logged = ignoredInAppLog();
        ++fired;
        // The link turns the target's y upwards; quarters keep the logged number exact.
        trainer.target.sendShot(0.4, -0.25 * fired, Json { { "score", 10 }, { "decimalScore", 10.6 } });
        // The test is for equality, so a shot that logged two warnings at once would time out here
        // instead of passing.
        if (!tarvex::test::waitUntil([&] { return ignoredInAppLog() == logged + 1; }, 3000)) {
            return false;
        }
        const QString log = AppLogger::readAppLog();
        // Takes the newest warning up to its line break, so that entries logged after it don't
        // disturb the comparison of its ending.
        const QString line = log.mid(log.lastIndexOf(QStringLiteral("Shot ignored - "))).section(QLatin1Char('\n'), 0, 0);
        // No reason given: the last pair's late shot may meet the final's end rather than a break.
        const QString expected = why.isEmpty() ? QStringLiteral("Shot ignored - ") : QStringLiteral("Shot ignored - %1 (shot at ").arg(why);
        const QString place = QStringLiteral(", position 0.4, %1)").arg(training::realText(0.25 * fired));
        if (!line.startsWith(expected) || !line.endsWith(place)) {
            qWarning() << "ignored shot logged as" << line;
            return false;
        }
        // Compared only after the warning is there, when the shot has demonstrably been handled;
        // straight after sending, an unchanged count would prove nothing.
        return matchShots() == before;
    }
    bool sighting()
    {
        // value(0) gives an empty series when there is none yet, so the count starts at 0 instead
        // of reading past the end.
        const int before = static_cast<int>(screen->controller().state.series.value(0).sightingShots.size());
        trainer.target.sendShot(0.1, 0.1, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        return tarvex::test::waitUntil(
            [&] { return screen->controller().state.series.value(0).sightingShots.size() > before; });
    }
    // Skips the phases before the match by advancing at most four times; if the match isn't
    // reached by then the result is false, not an endless loop.
    bool toMatch()
    {
        for (int step = 0; step < 4 && screen->controller().state.phase != training::MatchPhase::match;
             ++step) {
            screen->controller().phaseTimer().advancePhase();
        }
        return screen->controller().state.phase == training::MatchPhase::match;
    }
    // Valid only while the screen's finals controller is a SoloFinalsScreenController, so call it
    // after shooting() has confirmed the TX Finals mode.
    modes::SoloFinals& final()
    {
        return dynamic_cast<modes::SoloFinalsScreenController*>(screen->controller().finalsController())
            ->engine();
    }
    // Empty when another page is on top, so tests use contains() to wait for a message and
    // isEmpty() to show that no such page has opened.
    QString notAvailableText()
    {
        auto* page = qobject_cast<shell::NotAvailablePage*>(trainer.nav->top());
        if (page == nullptr) {
            return {};
        }
        QStringList texts;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            texts << label->text();
        }
        return texts.join(QLatin1Char('|'));
    }
    // Through the application's own connection: a later test of the runner keeps the first one's helper.
    QString sql(const QString& query) const
    {
        // The database is handed out asynchronously; waitFor() blocks until it is there, so the
        // tests can query it in a plain call.
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        const Json value = db->queryValue(query);
        // Text comes back without quotes; anything else is dumped as JSON, so a count of one reads
        // "1" and SQL NULL reads "null". That is why the tests compare strings throughout.
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    }
    // Counts the filed results of one mode, as text because it passes through sql().
    QString rows(const QString& mode) const
    {
        return sql(
            QStringLiteral("SELECT count(*) FROM academy_mode_sessions WHERE modeKey = '%1'").arg(mode));
    }
};

} // namespace

class TstFieldModesFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, failed ones included; by then
    // the test's local FieldDesk is already destroyed.
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
    }

    // A sighting shot, a first series of tens, a second of ten misses and four more series: the
    // page opens once, the row holds the six series in order with the zero kept, integer scores
    // as the pistol counts them; closing the page closes the shooting screen.
    void aZiveDaMatchFromTheStartScreenKeepsItsZeroSeries()
    {
        FieldDesk desk;
        // Installed before openLobby(). With it the result is a RankMeResultScreen; the tests
        // below that reach a result without this call look for the not-available page instead.
        field::installFieldModePages(tarvex::test::registry(), desk.views, desk.trainer.fieldPresenter);
        auto* lobby = desk.openLobby<historical::RankMeLobbyScreen>(QStringLiteral("rankMe"));
        QVERIFY(lobby);
        QVERIFY(lobby->selectedLevel());
        // The closed tier field and every tier of its drop-down read clearly on their faces.
        auto* tierField = lobby->findChild<QPushButton*>(QStringLiteral("rankMeLobbyTier"));
        QVERIFY(tierField != nullptr);
        QVERIFY2(tarvex::test::drawnContrast(*tierField) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*tierField))));
        QTest::mouseClick(tierField, Qt::LeftButton);
        auto* tierMenu = tierField->findChild<QMenu*>(QStringLiteral("rankMeLobbyTierMenu"));
        QVERIFY(tierMenu != nullptr);
        // The rows are measured only once the menu is on screen, because their contrast is taken
        // from what is drawn.
        QVERIFY(tarvex::test::waitUntil([&] { return tierMenu->isVisible(); }));
        const QList<QPushButton*> tiers = tierMenu->findChildren<QPushButton*>(
            QRegularExpression(QStringLiteral("^rankMeLobbyTierRow_")));
        QCOMPARE(tiers.size(), 5);
        for (QPushButton* tier : tiers) {
            const double contrast = tarvex::test::drawnContrast(*tier);
            QVERIFY2(contrast >= 4.5, qPrintable(tier->objectName() + QStringLiteral(": ") + QString::number(contrast)));
        }
        // The drop-down is closed again before the start button gets its click.
        tierMenu->close();
        QVERIFY(lobby->startButton()->isEnabled());
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(desk.shooting(training::MatchMode::rankMe));
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->rankMe().isRankMeActive(); }, 10000));
        // Attached before the first shot, so it sees every completion of the match, including one
        // that came too early.
        QSignalSpy completed(desk.steps, &field::FieldModeDesktop::completed);
        QVERIFY(desk.sighting());
        QVERIFY(desk.toMatch());
        for (int n = 1; n <= 60; ++n) {
            const int series = (n - 1) / 10;
            // Integer division puts shots 1 to 10 in series 0 and 11 to 20 in series 1. Series 0
            // gets 10.4, series 1 gets 0.0 and the other four get 9.6.
            const double decimal = series == 1 ? 0.0 : (series == 0 ? 10.4 : 9.6);
            QVERIFY2(desk.fire(decimal), qPrintable(QString::number(n)));
        }
        field::RankMeResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (page = qobject_cast<field::RankMeResultScreen*>(desk.trainer.nav->top())) != nullptr;
            },
            10000));
        // Whole rings: ten tens, ten zeros and forty nines give 100 + 0 + 360 = 460. Decimal
        // scoring would give 104 + 0 + 384 = 488, so the total also shows which scoring was used.
        QCOMPARE(page->result().userTotal, 460.0);
        // The table's series and totals, in the digital face, stand as tall as the names; every text
        // of the page reads on its face, the "of" under the rank badge too.
        {
            QFrame* line = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                for (QFrame* frame : page->findChildren<QFrame*>(QStringLiteral("fieldResultLine"))) {
                    line = frame->isVisible() ? frame : line;
                }
                return line != nullptr;
            }));
            tarvex::test::spinFor(100);
            QLabel* name = nullptr;
            QList<QLabel*> figures;
            for (QLabel* cell : line->findChildren<QLabel*>()) {
                // The cells are told apart by how they are set up, not by object name: figures use
                // the digital font family, and the name is the cell whose horizontal size policy
                // is Ignored.
                if (cell->fontInfo().family() == shell::kDigitalFiguresFamily) {
                    figures.append(cell);
                } else if (cell->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
                    name = cell;
                }
            }
            QVERIFY(name != nullptr);
            QCOMPARE(figures.size(), 7); // six series and the total
            // tightBoundingRect() measures the inked shape, not the line height, so two fonts with
            // different spacing compare by what the eye sees.
            const int capitals = QFontMetrics(name->font()).tightBoundingRect(QStringLiteral("H")).height();
            for (QLabel* figure : figures) {
                const int height = QFontMetrics(figure->font()).tightBoundingRect(figure->text()).height();
                QVERIFY2(height >= capitals,
                    qPrintable(QStringLiteral("%1: %2 px against %3 px")
                                   .arg(figure->text())
                                   .arg(height)
                                   .arg(capitals)));
            }
            // The faults are gathered before the check, so one failure message lists them all.
            QStringList unreadable;
            for (const tarvex::test::LayoutFault& fault :
                tarvex::test::readabilityFaults(desk.trainer.window->window)) {
                unreadable.append(fault.key + QStringLiteral(": ") + fault.detail);
            }
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
        }
        QCOMPARE(completed.count(), 1);
        // The summary card's three figures, each drawn whole.
        QCOMPARE(page->tiles().size(), 3);
        for (field::FieldResultStatTile* tile : page->tiles()) {
            const auto* value = tile->findChild<QLabel*>(QStringLiteral("fieldResultStatValue"));
            QVERIFY(value != nullptr && !value->text().isEmpty());
            // A label narrower than its text's advance width would cut the text off; the contents
            // rectangle leaves out the label's margins.
            QVERIFY2(value->isVisible()
                    && value->contentsRect().width() >= value->fontMetrics().horizontalAdvance(value->text()),
                qPrintable(tile->label() + QStringLiteral(" drawn in ") + QString::number(value->width())));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return desk.rows(QStringLiteral("rankMe")) == QStringLiteral("1"); }, 5000));
        // The field size isn't fixed by this test, so it is read from the row into the expected
        // text; what is pinned here is the player id, the score 460 and the integer scoring flag,
        // which SQLite extracts from JSON true as 1. A NULL in any of the joined columns would
        // make the whole text NULL and fail the comparison.
        QCOMPARE(desk.sql(QStringLiteral(
                     "SELECT playerId || ' ' || playerScore || ' ' || fieldSize || ' ' || "
                     "json_extract(detailJson, '$.isIntegerScoring') FROM academy_mode_sessions "
                     "WHERE modeKey = 'rankMe'")),
            desk.player->id + QStringLiteral(" 460 ")
                + desk.sql(
                    QStringLiteral("SELECT fieldSize FROM academy_mode_sessions WHERE modeKey = 'rankMe'"))
                + QStringLiteral(" 1"));
        // json_each() turns the stored leaderboard into rows and the isUser filter picks the
        // player's own, so the order of series is checked as stored, with the zero still in second
        // place.
        QCOMPARE(
            desk.sql(QStringLiteral("SELECT json_extract(value, '$.series') FROM academy_mode_sessions, "
                                    "json_each(detailJson, '$.leaderboard') WHERE modeKey = 'rankMe' AND "
                                    "json_extract(value, '$.isUser')")),
            QStringLiteral("[100,0,90,90,90,90]"));
        // A QPointer becomes null when the screen is deleted, which shows that it was destroyed
        // and not just covered by the hub.
        QPointer<solo::HomeScreen> shootingScreen(desk.screen);
        desk.trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == desk.hub; }, 5000));
        QVERIFY(tarvex::test::waitUntil([&] { return shootingScreen.isNull(); }, 5000));
        // Counted again after the shooting screen is gone, as taking it down must not report the
        // match a second time.
        QCOMPARE(completed.count(), 1);
    }

    // Championship Sim from its lobby's first competition: sighting shots count nowhere, the
    // pistol's whole rings make the six series, and one row holds the rank in its field.
    void aChampionshipSimMatchFromTheStartScreenFilesItsRank()
    {
        FieldDesk desk;
        auto* lobby
            = desk.openLobby<historical::ChampionshipSimLobbyScreen>(QStringLiteral("championshipSim"));
        QVERIFY(lobby);
        QVERIFY(lobby->startButton()->isEnabled());
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(desk.shooting(training::MatchMode::championshipSim));
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->champSim().isChampSimActive(); }, 10000));
        // Two sighting shots go in first; if either counted, the first series or the total below
        // would differ.
        QVERIFY(desk.sighting());
        QVERIFY(desk.sighting());
        QVERIFY(desk.toMatch());
        for (int n = 1; n <= 60; ++n) {
            // 10.2 counts as 10 and 9.4 as 9, so three series of 100 and three of 90 make 570.
            // With decimals it would be 306 + 282 = 588.
            QVERIFY2(desk.fire(n <= 30 ? 10.2 : 9.4), qPrintable(QString::number(n)));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return desk.notAvailableText().contains(
                    QStringLiteral("Championship Sim Result is not available yet."));
            },
            10000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return desk.rows(QStringLiteral("championshipSim")) == QStringLiteral("1"); }, 5000));
        // The two comparisons in the query yield 1 when the row's columns agree with its JSON
        // detail, so the test needs no fixed rank or field size.
        QCOMPARE(desk.sql(QStringLiteral(
                     "SELECT json_extract(detailJson, '$.userSeries') || ' ' || playerScore || ' ' "
                     "|| (position = json_extract(detailJson, '$.rank')) || ' ' || "
                     "(fieldSize = json_extract(detailJson, '$.totalCompetitors')) FROM "
                     "academy_mode_sessions WHERE modeKey = 'championshipSim'")),
            QStringLiteral("[100.0,100.0,100.0,90.0,90.0,90.0] 570 1 1"));
        desk.trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == desk.hub; }, 5000));
    }

    // The first series runs out unfired and still gives its standings; the second ends on its
    // break; the user, strictly last after series 3, is out: no auto-continue, the burst of the
    // field's shots at each series end, and closing the standings opens the result and files one
    // row with place 8 even when the final later reaches its end.
    void aTxFinalsUserLastAfterSeriesThreeIsOutWithOneRow()
    {
        FieldDesk desk;
        int sounds = 0;
        QStringList kinds;
        QList<QPointer<QDialog>> dialogs;
        // Counts one sound for each call and keeps its kind, so both the number and the weapon
        // code can be checked at the series ends.
        desk.keepStandingsIn(dialogs, [&](const QString& kind) {
            ++sounds;
            kinds << kind;
        });
        auto* lobby = desk.openLobby<historical::TxFinalsLobbyScreen>(QStringLiteral("txFinals"));
        QVERIFY(lobby);
        // Seven opponents and the user make the field of eight, so last place is 8. Starting
        // before they are loaded would give the final a different field.
        QVERIFY(tarvex::test::waitUntil([&] { return lobby->opponents().size() >= 7; }, 10000));
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(desk.shooting(training::MatchMode::txFinalsComp));
        QVERIFY(desk.steps->txFinals().isActive());
        QSignalSpy completed(desk.steps, &field::FieldModeDesktop::completed);
        // Another test in this class also plays a TX Finals to its end, so the new row is checked
        // as an increase over this count.
        const QString rowsBefore = desk.rows(QStringLiteral("txFinalsComp"));

        // Skips ahead to the first LOAD; the 10 s that follow lead to START.
        desk.final().skipPhaseManually();
        desk.timers.advanceSeconds(10);
        // Series 1 left to run out: its five zeros, and the step all the same.
        desk.timers.advanceSeconds(250);
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->seriesEndCount() == 1; }, 5000));
        QCOMPARE(desk.steps->lastSnapshot()->seriesNumber, 1);
        QVERIFY(desk.steps->lastSnapshot()->isFirstStage);
        QCOMPARE(desk.steps->lastSnapshot()->autoContinue, std::optional<std::chrono::seconds>(60s));
        // Seven opponents with five shots each make 35 sounds. The unfired series of the user adds
        // none.
        QCOMPARE(sounds, 35);
        QVERIFY(dialogs.last() && dialogs.last()->isModal());
        dialogs.last()->accept();

        // After a series that ran out, 10 s are enough to fire series 2. After series 2, which is
        // shot to its end, the 60 s break has to pass first.
        desk.timers.advanceSeconds(10);
        for (int i = 0; i < 5; ++i) {
            // Low scores keep the user strictly last: 0 from series 1, 25 from series 2 and 10
            // from series 3 make 35. A tie for last place would leave the elimination open.
            QVERIFY(desk.fire(5.0));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->seriesEndCount() == 2; }, 5000));
        QCOMPARE(desk.steps->lastSnapshot()->seriesNumber, 2);
        QVERIFY(desk.steps->lastSnapshot()->isFirstStage);
        QCOMPARE(desk.steps->lastSnapshot()->autoContinue, std::optional<std::chrono::seconds>(60s));
        // Another 7 x 5 = 35 sounds on top of the first 35.
        QCOMPARE(sounds, 70);
        dialogs.last()->accept();

        desk.timers.advanceSeconds(60);
        desk.timers.advanceSeconds(10);
        QVERIFY(desk.fire(5.0));
        // The short break inside the elimination series shows nothing.
        desk.timers.advanceSeconds(1);
        QCOMPARE(desk.steps->seriesEndCount(), 2);
        // The break between the two shots lasts 30 s, of which 1 s has passed; the other 29 s and
        // the 10 s of LOAD make 39.
        desk.timers.advanceSeconds(39);
        QVERIFY(desk.fire(5.0));
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->seriesEndCount() == 3; }, 5000));
        // A copy, so the checks below all read the same standings whatever the final does next.
        const field::TXFinalsStandingsSnapshot out = *desk.steps->lastSnapshot();
        QCOMPARE(out.seriesNumber, 3);
        QVERIFY(!out.isFirstStage);
        QVERIFY(out.eliminationRound && out.eliminationRound->isUser);
        QVERIFY(out.userEliminated);
        // With the user out there is nothing to continue to, so the standings stay until they are
        // accepted.
        QVERIFY(!out.autoContinue);
        // An elimination series has two shots each: 70 + 7 x 2 = 84.
        QCOMPARE(sounds, 84);
        QCOMPARE(kinds.count(QStringLiteral("AP")), 84);
        // The mode is complete only when the standings are closed; until then neither the signal
        // nor the result page may appear.
        QCOMPARE(completed.count(), 0);
        QVERIFY(desk.notAvailableText().isEmpty());
        dialogs.last()->accept();

        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return desk.notAvailableText().contains(
                    QStringLiteral("TX Finals Result is not available yet."));
            },
            5000));
        QCOMPARE(completed.count(), 1);
        const QString after = QString::number(rowsBefore.toInt() + 1);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return desk.rows(QStringLiteral("txFinalsComp")) == after; }, 5000));
        // The final's clock went on behind the page; its end completes nothing more.
        desk.final().updatePhase(modes::SoloFinalsPhase::completed);
        // That something doesn't happen can't be waited for, so the event loop runs for 800 ms to
        // give a second completion or row time to show up.
        tarvex::test::spinFor(800);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(desk.rows(QStringLiteral("txFinalsComp")), after);
        // Sorted by rowid, newest first, so rows filed by other tests don't get in the way.
        QCOMPARE(desk.sql(QStringLiteral(
                     "SELECT position || ' ' || fieldSize || ' ' || outcome || ' ' || playerId "
                     "FROM academy_mode_sessions WHERE modeKey = 'txFinalsComp' "
                     "ORDER BY rowid DESC LIMIT 1")),
            QStringLiteral("8 8 Rank 8/8 ") + desk.player->id);
        desk.trainer.nav->pop();
        const bool home = tarvex::test::waitUntil([&] { return desk.trainer.nav->top() == desk.hub; }, 5000);
        QVERIFY2(home, desk.trainer.nav->top()->metaObject()->className());
    }

    void aTxFinalsFiredThroughItsBreaksAccountsForEveryShot_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("series 1 after its START") << false;
        // Five quick shots in the 10 s after the first LOAD end the series before its START comes:
        // that START must not open a series clock over the break.
        QTest::newRow("series 1 before its START") << true;
    }

    // A final fired through every break and LOAD, each elimination pair 1 s apart: every shot the
    // target sent is either counted or left as one "Shot ignored" warning in the application log,
    // and every shot of a running series counts.
    void aTxFinalsFiredThroughItsBreaksAccountsForEveryShot()
    {
        QFETCH(bool, beforeStart);
        FieldDesk desk;
        QList<QPointer<QDialog>> dialogs;
        desk.keepStandingsIn(dialogs, [](const QString&) { });
        // Stays outside the lambda, so each call goes on where the last one stopped and accepts
        // each dialog once; dialogs already deleted are passed over.
        qsizetype closed = 0;
        const auto closeStandings = [&] {
            for (; closed < dialogs.size(); ++closed) {
                if (dialogs.at(closed)) {
                    dialogs.at(closed)->accept();
                }
            }
        };
        auto* lobby = desk.openLobby<historical::TxFinalsLobbyScreen>(QStringLiteral("txFinals"));
        QVERIFY(lobby);
        QVERIFY(tarvex::test::waitUntil([&] { return lobby->opponents().size() >= 7; }, 10000));
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(desk.shooting(training::MatchMode::txFinalsComp));
        QVERIFY(desk.steps->txFinals().isActive());
        QSignalSpy completed(desk.steps, &field::FieldModeDesktop::completed);
        // The log files follow this run's home, not the one an earlier run of the process removed.
        AppLogger::resetForTests();
        // These three readings come after the log reset and before the first shot, so the sums at
        // the end cover this final only.
        const int ignoredBefore = FieldDesk::ignoredInAppLog();
        const qsizetype sentBefore = desk.trainer.target.deliveredShotReports().size();
        const int countedBefore = desk.matchShots();
        const QString breakWhy = QStringLiteral("break period active");
        const QString loadWhy = QStringLiteral("load command active");

        desk.final().skipPhaseManually();
        // 2 s lie inside the 10 s between LOAD and START, 10 s are just past them. The first
        // series takes shots in both cases, unlike the later LOADs below, where a shot has to be
        // ignored.
        desk.timers.advanceSeconds(beforeStart ? 2 : 10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(desk.fire(10.9));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->seriesEndCount() == 1; }, 5000));
        closeStandings();
        // The 60 s break after series 1, then the LOAD of series 2.
        QVERIFY(desk.fireIgnored(breakWhy));
        // In the early case the START of series 1 was still 8 s away when the shooting began, so
        // by now it would have fallen into this break. Finding the series break still running
        // shows that it started no series clock.
        desk.timers.advanceSeconds(30);
        QVERIFY(desk.final().state().isBreak);
        QCOMPARE(desk.final().timerKind(), QStringLiteral("seriesBreak"));
        QVERIFY(desk.fireIgnored(breakWhy));
        desk.timers.advanceSeconds(30);
        QVERIFY(desk.final().state().loadShown);
        QVERIFY(!desk.final().state().isBreak);
        QVERIFY(desk.fireIgnored(loadWhy));
        desk.timers.advanceSeconds(10);
        QVERIFY(desk.final().state().startShown);
        QCOMPARE(desk.final().timerKind(), QStringLiteral("series"));
        const int seriesTwoFrom = desk.matchShots();
        for (int i = 0; i < 5; ++i) {
            QVERIFY(desk.fire(10.9));
        }
        // The warnings fired before START must not have used up any of the five shots of series 2.
        QCOMPARE(desk.matchShots(), seriesTwoFrom + 5);
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->seriesEndCount() == 2; }, 5000));
        closeStandings();
        // The break before the elimination rounds.
        QVERIFY(desk.fireIgnored(breakWhy));
        desk.timers.advanceSeconds(60);
        // Each elimination series: a shot during its LOAD, then a pair 1 s apart; the second of
        // each pair lands in the short break after the first, and the break after the series.
        int series = 3;
        // Eight finalists lose one in each series from 3 to 9, which makes seven rounds. The user
        // scores the maximum 10.9 with every shot and so stays in to the last.
        while (series <= 9 && completed.count() == 0 && desk.final().state().phase == modes::SoloFinalsPhase::secondStage) {
            const int ends = desk.steps->seriesEndCount();
            for (int shot = 0; shot < 2; ++shot) {
                QVERIFY(desk.final().state().loadShown);
                QVERIFY(desk.fireIgnored(loadWhy));
                desk.timers.advanceSeconds(10);
                QVERIFY(desk.fire(10.9));
                desk.timers.advanceSeconds(1);
                QVERIFY2(desk.fireIgnored(shot == 1 && series == 9 ? QString() : breakWhy),
                    qPrintable(QString::number(series)));
                // After the first shot the 29 s complete its 30 s break and bring up the next
                // LOAD. After the second nothing is advanced yet, because the standings have to be
                // closed first; the same 29 s then follow at the end of the round.
                desk.timers.advanceSeconds(shot == 0 ? 29 : 0);
            }
            // The last series ends the final instead of showing standings.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return desk.steps->seriesEndCount() == ends + 1
                        || desk.final().state().phase == modes::SoloFinalsPhase::completed;
                },
                5000));
            closeStandings();
            tarvex::test::spinFor(50);
            // Checked before the clock moves on: once the final is over there is no further LOAD
            // to fire into.
            if (completed.count() != 0 || desk.final().state().phase != modes::SoloFinalsPhase::secondStage) {
                break;
            }
            desk.timers.advanceSeconds(29);
            ++series;
        }
        // The loop is left during round 9 without raising the number. Ending early gives less than
        // 9, and a final that doesn't end gives 10.
        QCOMPARE(series, 9);
        QVERIFY(tarvex::test::waitUntil([&] { return completed.count() == 1; }, 5000));

        const int sent = static_cast<int>(desk.trainer.target.deliveredShotReports().size() - sentBefore);
        const int counted = desk.matchShots() - countedBefore;
        const int ignored = FieldDesk::ignoredInAppLog() - ignoredBefore;
        QCOMPARE(sent, desk.fired);
        QVERIFY(ignored > 0);
        // With seven rounds, 10 + 14 = 24 shots count and 4 + 28 = 32 are ignored, 56 in all. A
        // shot lost silently, or both counted and warned about, breaks the sum.
        QCOMPARE(counted + ignored, sent);
        // No series ran out: every counted shot is one the target sent, no zero among them.
        for (const training::Series& one : desk.screen->controller().state.series) {
            for (const training::Shot& shot : one.shots) {
                QCOMPARE(shot.decimalScore, 10.9);
            }
        }
    }

    void anAcademyRunLeftByAQuitIsClosedAtTheNextStart_data()
    {
        QTest::addColumn<int>("shots");
        QTest::newRow("left with three match shots") << 3;
        QTest::newRow("left before its first shot") << 0;
    }

    // The application ends in the middle of a Zive Da run, as File > Quit ends it: at the next start no
    // row stays in progress; the run is completed with the shots it holds, or gone without any.
    void anAcademyRunLeftByAQuitIsClosedAtTheNextStart()
    {
        QFETCH(int, shots);
        FieldDesk desk;
        auto* lobby = desk.openLobby<historical::RankMeLobbyScreen>(QStringLiteral("rankMe"));
        QVERIFY(lobby);
        QVERIFY(lobby->startButton()->isEnabled());
        // Taken before the run starts; a run without shots has to leave the number of sessions as
        // it was.
        const QString before = desk.sql(QStringLiteral("SELECT count(*) FROM sessions"));
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(desk.shooting(training::MatchMode::rankMe));
        QVERIFY(tarvex::test::waitUntil([&] { return desk.steps->rankMe().isRankMeActive(); }, 10000));
        QVERIFY(desk.toMatch());
        for (int n = 0; n < shots; ++n) {
            // Three shots score 9.5, 9.7 and 9.9, together 29.1, so a lost or doubled shot shows
            // in the sum as well as in the count.
            QVERIFY(desk.fire(9.5 + 0.2 * n));
        }
        QString run;
        QString stored;
        if (shots > 0) {
            QVERIFY(tarvex::test::waitUntil(
                [&] { return !(run = desk.screen->controller().state.sessionId).isEmpty(); }));
            // Shots are tied to a session through their series. QString::arg() fills in %1 only;
            // the %.1f has no digit after the percent sign and reaches SQLite unchanged.
            const QString shotsOfRun = QStringLiteral(
                "SELECT count(*) || ' ' || printf('%.1f', COALESCE(SUM(s.decimalScore), 0)) FROM shots s "
                "JOIN series r ON s.seriesId = r.id WHERE r.sessionId = '%1'")
                                           .arg(run);
            // A shot can be on the screen before it is in the database, and quitting too soon
            // would test something else. The space after the number keeps "3 " from matching 30
            // shots.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return (stored = desk.sql(shotsOfRun))
                        .startsWith(QString::number(shots) + QLatin1Char(' '));
                },
                5000));
            QCOMPARE(desk.sql(QStringLiteral("SELECT status FROM sessions WHERE id = '%1'").arg(run)),
                QStringLiteral("in_progress"));
        }

        // From here on only the trainer, the database and the saved strings are used, not the
        // pages and screens that the desk found before the restart.
        desk.trainer.restart();
        QVERIFY(desk.trainer.openSoloHome() != nullptr);
        QCOMPARE(desk.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE status = 'in_progress'")),
            QStringLiteral("0"));
        if (shots > 0) {
            // Completed with its shots, its totals theirs.
            QCOMPARE(desk.sql(QStringLiteral(
                         "SELECT status || ' %1 ' || printf('%.1f', totalDecimalScore) FROM sessions "
                         "WHERE id = '%2'")
                                  .arg(shots)
                                  .arg(run)),
                QStringLiteral("complete ") + stored);
            // 29.1 passes. Without this, a stored sum and a session total that were both zero
            // would agree and look right.
            QVERIFY(stored.section(QLatin1Char(' '), 1).toDouble() > 25.0);
        } else {
            QCOMPARE(desk.sql(QStringLiteral("SELECT count(*) FROM sessions")), before);
        }
    }

    // A Zirav Ov run lost from its page: the virtual shots, START, then low shots until the target
    // is out of reach; the loss's own dialog is the one thing over the screen.
    void aZiravOvLossShowsOnlyItsOwnDialog()
    {
        FieldDesk desk;
        // Registered before openLobby(), with the same engines and challenge presenters that the
        // solo modes receive there.
        modes::installCatchMeScreenPresenter(tarvex::test::registry(), desk.trainer.engines,
            desk.trainer.challengePresenters, desk.trainer.pages);
        auto* page = desk.openLobby<academy::CatchMePage>(QStringLiteral("catchMe"));
        QVERIFY(page);
        auto* card = page->findChild<academy::ModuleStageCardView*>(QStringLiteral("academyStageCard_0"));
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        // The waits of shooting() are repeated here without its search for the field mode steps,
        // so desk.steps stays null in this test.
        QVERIFY(tarvex::test::waitUntil([&] { return (desk.screen = desk.trainer.soloScreen()) != nullptr; }));
        QCOMPARE(desk.screen->controller().preset().mode, training::MatchMode::catchMe);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return desk.screen->controller().state.isConnected && desk.trainer.target.hasClient(); }, 10000));
        QVERIFY(desk.sighting());
        QVERIFY(desk.toMatch());
        // A reference, so the waits below see the state change while the run goes on.
        solo::HomeScreenState& state = desk.screen->controller().state;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // The condition itself moves the mode clock on by 5 s at each poll, so the test
                // needn't know how long the virtual shots take.
                desk.timers.advanceSeconds(5);
                return state.showChallengeSet;
            },
            15000));
        QVERIFY(desk.clickShown(QStringLiteral("challengeStartButton")));
        QVERIFY(tarvex::test::waitUntil([&] { return !state.showChallengeSet; }));
        // Searches afresh on each call and returns a dialog only while it is visible, so it serves
        // both for waiting and for checking that the same one is still up.
        const auto lossDialog = [&]() -> QWidget* {
            for (QWidget* dialog : desk.trainer.shown().findChildren<QWidget*>(QStringLiteral("catchMeResultDialog"))) {
                if (dialog->isVisible()) {
                    return dialog;
                }
            }
            return nullptr;
        };
        // Stops at the loss, at the end of the match or after 48 shots, whichever comes first. The
        // short pause after each shot lets the dialog appear before another is fired, which would
        // no longer count and would fail the test.
        for (int shot = 0; shot < 48 && lossDialog() == nullptr && state.phase != training::MatchPhase::complete;
             ++shot) {
            QVERIFY2(desk.fire(1.0), qPrintable(QString::number(shot)));
            tarvex::test::spinFor(20);
        }
        QVERIFY(tarvex::test::waitUntil([&] { return lossDialog() != nullptr; }, 5000));
        QWidget* dialog = lossDialog();
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            texts << label->text();
        }
        QVERIFY2(texts.contains(QStringLiteral("NOT THIS TIME")), qPrintable(texts.join(QLatin1Char('|'))));
        // Gives a match-complete card 300 ms to turn up late. Its absence is then checked twice,
        // in the controller's state and among the labels actually visible.
        tarvex::test::spinFor(300);
        QVERIFY(!desk.screen->controller().matchCompletion().completionCardVisible());
        for (QLabel* label : desk.trainer.shown().findChildren<QLabel*>()) {
            QVERIFY2(!label->isVisible() || label->text() != QStringLiteral("Congratulations on completing your match!"),
                "the match-complete card is drawn with the loss");
        }
        QVERIFY(lossDialog() == dialog);
    }

    // A lobby's final handed six finalists: the race stays inert, no standings, no row, no page.
    void aTxFinalsFieldOfSixEndsAsAPlainFinal()
    {
        FieldDesk desk;
        auto* lobby = desk.openLobby<historical::TxFinalsLobbyScreen>(QStringLiteral("txFinals"));
        QVERIFY(lobby);
        QVERIFY(tarvex::test::waitUntil([&] { return lobby->opponents().size() >= 7; }, 10000));
        // The preset is put together by hand instead of pressing the lobby's start button, so that
        // the field can be cut to the first six opponents. Player and event group are still the
        // real ones.
        training::SessionTimingPreset preset
            = training::timingPresetFor(training::MatchMode::txFinalsComp, training::EventType::airPistol10m);
        preset.player = std::make_shared<const players::Player>(*desk.player);
        preset = preset.resolved(training::EventType::airPistol10m, std::nullopt,
            { { QStringLiteral("eventGroup"), lobby->eventGroup() },
                { QStringLiteral("finalsField"), QVariant::fromValue(lobby->opponents().mid(0, 6)) } });
        const QString rowsBefore = desk.rows(QStringLiteral("txFinalsComp"));
        // Opens the shooting screen directly over the lobby; from here the test runs as if the
        // lobby had started it.
        QVERIFY(shell::openSoloScreen(*desk.trainer.nav, preset));
        QVERIFY(desk.shooting(training::MatchMode::txFinalsComp));
        // The other TX Finals tests find the race active at this point, with seven or more
        // opponents in the lobby.
        QVERIFY(!desk.steps->txFinals().isActive());
        QSignalSpy completed(desk.steps, &field::FieldModeDesktop::completed);
        desk.final().skipPhaseManually();
        desk.timers.advanceSeconds(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(desk.fire(9.0));
        }
        // Five shots finish series 1, which in a full field opens the first standings.
        QCOMPARE(desk.steps->seriesEndCount(), 0);
        desk.final().updatePhase(modes::SoloFinalsPhase::completed);
        // As above, time for anything unwanted to appear before its absence is checked.
        tarvex::test::spinFor(800);
        QCOMPARE(completed.count(), 0);
        QVERIFY(desk.notAvailableText().isEmpty());
        QCOMPARE(desk.rows(QStringLiteral("txFinalsComp")), rowsBefore);
    }
};

TARVEX_TEST_MAIN(TstFieldModesFromStart)
} // namespace tst_field_modes_from_start
#include "tst_field_modes_from_start.moc"
