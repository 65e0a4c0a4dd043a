/*
 * Walks once through the lane display's Academy against a fake target on the loopback address and
 * opens five historical choosers in turn from one hub screen. The helpers tap a card, wait for its
 * chooser to be loaded on top of the navigator, and go back, so each section up to the final start
 * begins and ends on the hub. One saved player feeds the whole walk, and her gender, event and
 * country decide what the choosers show and what the final start receives. The TX Finals card is
 * used twice, before and after a start is registered for it.
 */
#include "composition/composition_root.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "modes/ui/historical/lane/shadow_finals_chooser.h"
#include "modes/ui/historical/lane/shadow_match_chooser.h"
#include "modes/ui/historical/lane/tx_finals_chooser.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "standalone_lane_app.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_historical_lane_from_start
{

using namespace tarvex;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

template <typename T> T* laneShownChild(QWidget& root, const QString& name)
{
    return tarvex::test::shownWindowChild<T>(root, name);
}

// Lists the labels visible at this moment, in the order findChildren gives them; the check on the
// last tier line relies on that order. With the name left out, each label below root is
// considered.
QStringList laneShownTexts(QWidget& root, const QString& name = {})
{
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>(name)) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    return texts;
}

// A failed QVERIFY returns from this helper only. The test then goes on to its wait for the
// chooser, whose own check stops it.
void tapLaneCard(SoloAcademyScreen& hub, const QString& key)
{
    QVERIFY(tarvex::test::tapAcademyCard(hub, key));
}

// Polls until the top page has the wanted type, has finished loading and is visible. It returns
// null when the last poll found another type of page on top, so callers check the pointer first.
template <typename Chooser> Chooser* waitForLaneChooser(Navigator* nav)
{
    Chooser* chooser = nullptr;
    tarvex::test::waitUntil([&] {
        chooser = qobject_cast<Chooser*>(nav->top());
        return chooser != nullptr && !chooser->isLoading() && chooser->isVisible();
    });
    // Lets events already queued run before the caller reads labels or buttons.
    QCoreApplication::processEvents();
    return chooser;
}

// Leaves by the chooser's own back button, so the chooser must be the top page when this is
// called. It waits for the hub because the next card is tapped there.
void leaveLaneChooser(Navigator* nav, SoloAcademyScreen* hub)
{
    QPushButton* back = laneShownChild<QPushButton>(*nav->top(), QStringLiteral("historical_chooser_back"));
    QVERIFY(back);
    back->click();
    QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
}

} // namespace

class TstHistoricalLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after the test function has returned, also when a failed check ended it
    // early, so the test's locals are already destroyed.
    void cleanup()
    {
        tarvex::test::resetStandaloneLane();
    }

    // Lane display → Direct Mode → TX ACADEMY → a saved player → each historical card opens its
    // chooser over the shipped data; a choice without a lane mode opens the not-available page and
    // starts nothing, and a registered start receives exactly the chosen final's seven.
    void theLaneAcademyOpensTheFiveHistoricalChoosers()
    {
        // The views, pages, starts and hooks are declared before the window, so they are destroyed
        // after it and outlive the screens they were registered for.
        lane_display::LaneModeViews views;
        players::PlayerPages pages;
        historical::LaneHistoricalStarts starts;
        historical::ModeHistoryHooks historyHooks;
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app(QSize(1280, 1600));
        // Declared after appHome, so on leaving it runs while the test home still exists. A failed
        // QVERIFY returns from the function, and the guard runs then too.
        const auto forgetRole
            = qScopeGuard([] { QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings()); });
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        // The starts are still empty here. The last section sets starts.txFinals after this call
        // and expects it to be used, so the launcher has to see this same object, not a copy taken
        // now.
        modes::installAcademyModeLauncher(tarvex::test::registry(), views, starts, historyHooks);
        historical::registerHistoricalScreens(
            tarvex::test::registry(), views, historyHooks, pages.home);
        shell::AppRoot* root = nullptr;
        DisplayMain* main = tarvex::test::startStandaloneLane(app, target, views, root);
        QVERIFY(main);
        Navigator* nav = root->navigator();
        // The button is only looked for, to show that the start page offers the Academy;
        // openLaneAcademy does the opening further down.
        QPushButton* open = tarvex::test::shownWindowChild<QPushButton>(
            app.window, QStringLiteral("standalone_open_academy"));
        QVERIFY(open);
        lane_display::DisplayStateService& service = main->service();

        // A saved woman in 10 m air rifle with a country.
        players::Player saved;
        saved.name = QStringLiteral("Asha");
        // Together with the 10 m air rifle event this gives the code ARW, which the first chooser
        // shows and the final start receives.
        saved.isMale = false;
        saved.pin = QStringLiteral("4821");
        // The spaces are deliberate input: two before and one after must be gone by the time the
        // start receives the country as "IND".
        saved.country = QStringLiteral("  IND ");
        saved.eventType = training::EventType::airRifle10m;
        auto repository = tarvex::test::registry().lookup<players::PlayerRepository>();
        const std::optional<players::Player> stored = QCoro::waitFor(repository->createPlayer(saved));
        QVERIFY(stored);

        // The hub stays in the navigator below each chooser, so this one pointer serves every
        // section until the registered start closes the Academy.
        SoloAcademyScreen* hub = tarvex::test::openLaneAcademy(app, *nav, lane_display::PracticeShooter(*stored));
        QVERIFY(hub);

        // Zive Da: the women's rifle tiers of the shipped data, the first chosen.
        tapLaneCard(*hub, QStringLiteral("rankMe"));
        auto* rankMe = waitForLaneChooser<historical::RankMeChooser>(nav);
        QVERIFY(rankMe);
        QCOMPARE(laneShownTexts(*rankMe, QStringLiteral("historical_chooser_event")),
            QStringList { QStringLiteral("10m Air Rifle  ·  ARW") });
        QCOMPARE(laneShownTexts(*rankMe, QStringLiteral("solo_rankme_tier_line")).size(), 5);
        QVERIFY(laneShownTexts(*rankMe, QStringLiteral("solo_rankme_tier_line"))
                    .last()
                    .contains(QStringLiteral("+  |  ")));
        QCOMPARE(*rankMe->selectedLevel(), QStringLiteral("Beginner"));
        // Every tier's name reads clearly on its bar.
        for (const char* level : { "Beginner", "Amateur", "Pro", "Elite", "Champion" }) {
            QPushButton* bar = nullptr;
            // Several bars may carry the same name, so the last visible one is kept and a hidden
            // one is not measured.
            for (QPushButton* shown : rankMe->findChildren<QPushButton*>(QStringLiteral("solo_rankme_tier_") + QLatin1String(level))) {
                bar = shown->isVisible() ? shown : bar;
            }
            QVERIFY2(bar, level);
            QLabel* name = nullptr;
            for (QLabel* label : bar->findChildren<QLabel*>()) {
                name = label->text() == QLatin1String(level) ? label : name;
            }
            QVERIFY2(name, level);
            // The label's rectangle is moved into the bar's coordinates, because the contrast is
            // measured on the bar as drawn, within that area.
            const QRect where(name->mapTo(bar, QPoint(0, 0)), name->size());
            const double contrast = tarvex::test::drawnContrastWithin(*bar, where);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(level)).arg(contrast)));
        }
        leaveLaneChooser(nav, hub);
        // Opening a chooser and going back must leave the display waiting, as no mode was started.
        QCOMPARE(service.state().mode, lane_display::DisplayMode::waiting);

        // Championship Sim: a competition chosen with its field.
        tapLaneCard(*hub, QStringLiteral("championshipSim"));
        auto* champ = waitForLaneChooser<historical::ChampSimChooser>(nav);
        QVERIFY(champ);
        QVERIFY(champ->selectedCompetition().has_value());
        QVERIFY(champ->competitorCount() >= 40);
        // Nothing has been clicked in the chooser, so its first selection alone must be enough to
        // start.
        QVERIFY(champ->startButton()->isEnabled());
        leaveLaneChooser(nav, hub);

        // Rizuro Vorize: a saved player has the track record.
        tapLaneCard(*hub, QStringLiteral("shadowFinals"));
        auto* finals = waitForLaneChooser<historical::ShadowFinalsChooser>(nav);
        QVERIFY(finals);
        QVERIFY(finals->selectedMedalist().has_value());
        QPushButton* history
            = laneShownChild<QPushButton>(*finals, QStringLiteral("solo_shadow_finals_history"));
        QVERIFY(history);
        history->click();
        QVERIFY(tarvex::test::waitUntil([&] {
            // The list is searched for a whole entry, so one label must hold exactly this
            // sentence.
            return laneShownTexts(*nav->top())
                .contains(QStringLiteral("Rizuro Vorize · Track Record is not available yet."));
        }));
        // The track record page lies above the chooser, so one pop must bring the chooser back
        // before its back button can be looked up.
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == finals; }));
        leaveLaneChooser(nav, hub);

        // Vidovu Rizod: a Beginner opponent of the shipped 25.
        tapLaneCard(*hub, QStringLiteral("shadowMatch"));
        auto* match = waitForLaneChooser<historical::ShadowMatchChooser>(nav);
        QVERIFY(match);
        // The opponent is waited for separately, since a chooser that is no longer loading may not
        // have its selection yet.
        QVERIFY(tarvex::test::waitUntil([&] { return match->selectedOpponent().has_value(); }));
        QCOMPARE(match->opponents().size(), 25);
        leaveLaneChooser(nav, hub);

        // TX Finals without a lane mode: the choice opens the not-available page, nothing starts.
        tapLaneCard(*hub, QStringLiteral("txFinals"));
        auto* tx = waitForLaneChooser<historical::TxFinalsChooser>(nav);
        QVERIFY(tx);
        QVERIFY(tx->startButton()->isEnabled());
        tx->startButton()->click();
        QVERIFY(tarvex::test::waitUntil([&] {
            return laneShownTexts(*nav->top()).contains(QStringLiteral("TX Finals is not available yet."));
        }));
        QCOMPARE(service.state().mode, lane_display::DisplayMode::waiting);
        // Here one pop leads to the hub, not to the chooser: the chooser has left the navigator
        // once its choice was made.
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
        QVERIFY(!hub->modeLaunched());

        // With a lane mode the same choice reaches it: the chosen final's own seven and the country.
        std::optional<historical::TxFinalsChoice> started;
        // Keeps the choice for the checks below and answers true, which tells the Academy that the
        // mode ran.
        starts.txFinals = [&](Navigator&, const lane_display::AcademySessionContext&,
                              historical::TxFinalsChoice choice) -> QCoro::Task<bool> {
            started = choice;
            co_return true;
        };
        tapLaneCard(*hub, QStringLiteral("txFinals"));
        // The second tap opens a new chooser, so tx is set again and the pointer from the first
        // visit is not used.
        tx = waitForLaneChooser<historical::TxFinalsChooser>(nav);
        QVERIFY(tx);
        // Copied before the start, because the chooser may be gone when the finalists are compared
        // with it.
        const historical::FinalsCompetition final = *tx->selectedFinal();
        // The country arrives on its own, and the check on the started choice needs it, so the
        // click waits for it.
        QVERIFY(tarvex::test::waitUntil([&] { return !tx->shooterNation().isEmpty(); }));
        // Taken before the start: the Academy may close, and go, before the start is seen.
        QPointer<SoloAcademyScreen> guard(hub);
        tx->startButton()->click();
        QVERIFY(tarvex::test::waitUntil([&] { return started.has_value(); }));
        QCOMPARE(started->finalists.size(), 7);
        // Seven alone would not prove the right field; each finalist must also carry the group key
        // of the chosen final.
        for (const historical::HistoricalFinalist& finalist : started->finalists) {
            QCOMPARE(historical::finalsGroupKey(finalist), final.groupKey);
        }
        QCOMPARE(started->eventCode, QStringLiteral("ARW"));
        QCOMPARE(started->nation, QStringLiteral("IND"));
        // A mode that ran closes the Academy.
        QVERIFY(tarvex::test::waitUntil([&] { return !guard || nav->top() != guard; }));
    }
};

TARVEX_TEST_MAIN(TstHistoricalLaneFromStart)
} // namespace tst_historical_lane_from_start
#include "tst_historical_lane_from_start.moc"
