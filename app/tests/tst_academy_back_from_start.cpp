#include "composition/analysis_registers.h"
#include "composition/application_screens.h"
#include "composition/desk_registers.h"
#include "composition/mode_registers.h"
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_desktop.h"
#include "modes/mode_registration.h"
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/shadow/ui/shadow_match_result_screen.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/solo_finals.h"
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "tests/support/label_faces.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_runner.h"
#include "tests/support/test_registry.h"
#include "tests/support/window_contrast.h"

namespace tst_academy_back_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;

namespace
{

enum class Road { txFinals, shadowMatch, shadowFinals };

QString modeKeyOf(Road road)
{
    switch (road) {
    case Road::txFinals:
        return QStringLiteral("txFinals");
    case Road::shadowMatch:
        return QStringLiteral("shadowMatch");
    case Road::shadowFinals:
        return QStringLiteral("shadowFinals");
    }
    return {};
}

QString stackNames(shell::Navigator* nav)
{
    QStringList names;
    for (int i = 0; i < nav->depth(); ++i) {
        names << QString::fromLatin1(nav->widget(i)->metaObject()->className());
    }
    return names.join(QStringLiteral(" > "));
}

// The application's own screens and mode hosts, as its entry point registers them, on a clock the
// test moves: the start screen, TX ACADEMY, a lobby's START and the run to its result page.
struct AcademyRun {
    // What the modes' screens fill for their runs: the application's registrations and the test's
    // own on its clock below share it, so the runs show the application's pages; first, so that it
    // outlives the window.
    composition::ModeRegisters modeRegisters;
    // Tall enough for the mode chips of the home's TX Academy card.
    tarvex::test::SoloTrainerApp trainer { QSize(1920, 1080) };
    modes::test::ManualModeTimers timers;
    // The lane's share of the modes' hosts: unused on the solo road, but the hosts are put in whole.
    lane_display::LaneModeViews laneViews;
    // The controller's desk pages: unused on the solo road, likewise.
    composition::DeskRegisters desk;
    // The report and certificate pages the list registers for the screens that open them.
    std::shared_ptr<players::ui::MatchReportPages> reportPages
        = std::make_shared<players::ui::MatchReportPages>();
    // What the report module brings to the analysis screens: unused on this road, likewise.
    composition::AnalysisRegisters analysis;
    academy::AcademyHubPage* hub = nullptr;
    int hubDepth = 0;
    solo::HomeScreen* screen = nullptr;
    int fired = 0;

    // The Academy by the hub (an empty chip key), or by the home card's chip of that mode and the
    // tour's ENTER; in both the hub under the lobby once it shows.
    bool openHub(const QString& event, const QString& chipKey)
    {
        composition::registerApplicationScreens(tarvex::test::registry(), trainer.routes, laneViews,
            trainer.engines, desk, modeRegisters, trainer.pages, reportPages, analysis);
        players::ui::MatchSelectorScreen* home = trainer.openSoloHome([event] {
            tarvex::test::storeGuestAs(true, event);
            auto timings = std::make_shared<solo::SoloFlowTimings>();
            timings->countdownTick = 20ms;
            tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
        });
        if (home == nullptr) {
            return false;
        }
        // The modes that keep time take the test's clock in place of the wall clock.
        modes::registerSoloModes(tarvex::test::registry(), trainer.engines, modeRegisters.challenges, timers);
        field::installFieldModeHosts(tarvex::test::registry(), laneViews, trainer.engines, modeRegisters.field, modeRegisters.laneStarts, modeRegisters.history, timers);
        shadow::installShadowMatchScreens(tarvex::test::registry(), laneViews, trainer.engines, modeRegisters.shadow, modeRegisters.laneStarts, modeRegisters.history, timers);
        shadow::installShadowFinalsScreens(tarvex::test::registry(), laneViews, trainer.engines, modeRegisters.shadow, modeRegisters.laneStarts, modeRegisters.history, timers);
        shell::Navigator* nav = trainer.nav;
        if (!tarvex::test::waitUntil(
                [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
            || !trainer.clickWhenShown(QStringLiteral("academy_tour_close")) || !tarvex::test::waitUntil([&] {
                   return qobject_cast<players::ui::MatchSelectorScreen*>(nav->top()) != nullptr;
               })) {
            return false;
        }
        if (chipKey.isEmpty()) {
            qobject_cast<players::ui::MatchSelectorScreen*>(nav->top())->startAcademy();
            if (!tarvex::test::waitUntil(
                    [&] { return (hub = qobject_cast<academy::AcademyHubPage*>(nav->top())) != nullptr; })) {
                return false;
            }
            hubDepth = nav->depth();
            return true;
        }
        QWidget* chip = nullptr;
        if (!tarvex::test::waitUntil([&] {
                chip = trainer.shown().findChild<QWidget*>(QStringLiteral("academyTile_") + chipKey);
                return chip != nullptr && chip->isVisible();
            })) {
            qWarning("no mode chip on the home");
            return false;
        }
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QAbstractButton* enter = nullptr;
        if (!tarvex::test::waitUntil([&] {
                enter = nullptr;
                for (QAbstractButton* button :
                    trainer.shown().findChildren<QAbstractButton*>(QStringLiteral("academyTourPrimary"))) {
                    enter = button->isVisible() ? button : enter;
                }
                return enter != nullptr;
            })) {
            return false;
        }
        QTest::mouseClick(enter, Qt::LeftButton);
        return true;
    }

    template <typename Lobby> bool startFromLobby(const QString& tile, training::MatchMode mode)
    {
        shell::Navigator* nav = trainer.nav;
        if (hub != nullptr) {
            QWidget* button = hub->grid()->tile(tile);
            if (button == nullptr) {
                return false;
            }
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() - 10));
        }
        Lobby* lobby = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    lobby = qobject_cast<Lobby*>(nav->top());
                    return lobby != nullptr && !lobby->isLoading() && lobby->startButton()->isEnabled();
                },
                10000)) {
            return false;
        }
        if (hub == nullptr) {
            // Opened from the tour: the Academy's hub under the lobby all the same.
            if (nav->depth() < 2
                || (hub = qobject_cast<academy::AcademyHubPage*>(nav->widget(nav->depth() - 2))) == nullptr) {
                qWarning("no Academy hub under the lobby: %s", qPrintable(stackNames(nav)));
                return false;
            }
            hubDepth = nav->depth() - 1;
        }
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        return tarvex::test::waitUntil([&] { return (screen = trainer.soloScreen()) != nullptr; })
            && screen->controller().preset().mode == mode
            && tarvex::test::waitUntil(
                [&] { return screen->controller().state.isConnected && trainer.target.hasClient(); }, 10000);
    }

    int matchShots() { return solo::matchShotCountOf(screen->controller().state.series); }
    bool fire(double decimal)
    {
        const int before = matchShots();
        ++fired;
        trainer.target.sendShot(0.3 + 0.01 * (fired % 7), -0.2,
            Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
        return tarvex::test::waitUntil([&] { return matchShots() > before; }, 3000);
    }
    modes::SoloFinals* final()
    {
        auto* finals
            = dynamic_cast<modes::SoloFinalsScreenController*>(screen->controller().finalsController());
        return finals != nullptr ? &finals->engine() : nullptr;
    }
    // The break's standings, answered as the shooter does.
    bool continueStandings()
    {
        QDialog* shown = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    for (QDialog* dialog : trainer.shown().findChildren<QDialog*>()) {
                        shown = dialog->isVisible() ? dialog : shown;
                    }
                    return shown != nullptr;
                },
                5000)) {
            return false;
        }
        shown->accept();
        return true;
    }

    // Vidovu Rizod: sixty match shots two seconds apart, then the race's page.
    bool runShadowMatch()
    {
        if (!startFromLobby<historical::ShadowMatchLobbyScreen>(
                QStringLiteral("shadowMatch"), training::MatchMode::shadowMatch)) {
            return false;
        }
        solo::HomeScreenController& c = screen->controller();
        for (int step = 0; step < 4 && c.state.phase != training::MatchPhase::match; ++step) {
            c.phaseTimer().advancePhase();
        }
        for (int n = 1; n <= 60; ++n) {
            if (!fire(9.5 + 0.1 * (n % 10))) {
                return false;
            }
            timers.advance(n < 60 ? 2000ms : 500ms);
        }
        return true;
    }

    // Rizuro Vorize: the two five-shot series and the six pairs of the final, then its page.
    bool runShadowFinals()
    {
        if (!startFromLobby<historical::ShadowFinalsLobbyScreen>(
                QStringLiteral("shadowFinals"), training::MatchMode::shadowFinals)
            || final() == nullptr) {
            return false;
        }
        final()->skipPhaseManually();
        timers.advanceSeconds(10);
        for (int i = 0; i < 10; ++i) {
            if (!fire(10.1)) {
                return false;
            }
            if (i == 4) {
                timers.advanceSeconds(70);
            }
        }
        timers.advanceSeconds(60);
        for (int pair = 0; pair < 6; ++pair) {
            timers.advanceSeconds(10);
            if (!fire(10.1)) {
                return false;
            }
            timers.advanceSeconds(40);
            if (!fire(10.1)) {
                return false;
            }
            timers.advanceSeconds(30);
        }
        timers.advanceSeconds(100);
        return tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 5000);
    }

    // The final's clock moved on a second at a time until a firing window is open and waits for the
    // shot, START shown or its series under way.
    bool toWindow()
    {
        for (int s = 0; s < 400; ++s) {
            modes::SoloFinals* running = final();
            if (running != nullptr && running->firingWindowOpen()
                && (running->startShown() || running->shotsInSeries() > 0)) {
                return true;
            }
            timers.advance(1000ms);
            tarvex::test::spinFor(2);
        }
        return false;
    }

    // TX Finals, last after the third series: out, and the result page.
    bool runTxFinals()
    {
        if (!startFromLobby<historical::TxFinalsLobbyScreen>(
                QStringLiteral("txFinals"), training::MatchMode::txFinalsComp)
            || final() == nullptr) {
            qWarning("no TX Finals run");
            return false;
        }
        final()->skipPhaseManually();
        for (int series = 1; series <= 2; ++series) {
            for (int i = 0; i < 5; ++i) {
                if (!toWindow() || !fire(5.0)) {
                    qWarning("series %d: shot %d not counted", series, i + 1);
                    return false;
                }
            }
            if (!continueStandings()) {
                qWarning("no standings after series %d", series);
                return false;
            }
        }
        if (!toWindow() || !fire(5.0)) {
            qWarning("the first elimination shot was not counted");
            return false;
        }
        if (!toWindow() || !fire(5.0)) {
            qWarning("the second elimination shot was not counted");
            return false;
        }
        return continueStandings();
    }
};

QWidget* backButtonOf(QWidget* page)
{
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // "Back to Academy", or Rizuro Vorize's "Academy".
        if (button->text().endsWith(QStringLiteral("Academy")) && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class TstAcademyBackFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        tarvex::test::registry().unregister<storage::DatabaseHelper>();
    }

    void backToAcademyReturnsToTheHub_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("fromCardChip");
        const struct {
            const char* name;
            Road road;
            const char* event;
        } modes[] = { { "TX Finals", Road::txFinals, "airPistol10m" },
            { "Vidovu Rizod", Road::shadowMatch, "airRifle10m" },
            { "Rizuro Vorize", Road::shadowFinals, "airPistol10m" } };
        for (const auto& mode : modes) {
            QTest::addRow("%s from the hub", mode.name)
                << static_cast<int>(mode.road) << QString::fromLatin1(mode.event) << false;
            QTest::addRow("%s from the home's mode chip", mode.name)
                << static_cast<int>(mode.road) << QString::fromLatin1(mode.event) << true;
        }
    }

    // Start screen → the guest → the Academy (its hub, or a mode chip of the home's TX Academy card
    // and the tour's ENTER) → the mode's lobby → START → the run to its result page, read a while →
    // "Back to Academy": the Academy's hub, never the solo home.
    void backToAcademyReturnsToTheHub()
    {
        QFETCH(int, road);
        QFETCH(QString, event);
        QFETCH(bool, fromCardChip);
        AcademyRun run;
        QVERIFY(run.openHub(event, fromCardChip ? modeKeyOf(static_cast<Road>(road)) : QString()));
        shell::Navigator* nav = run.trainer.nav;
        QWidget* page = nullptr;
        switch (static_cast<Road>(road)) {
        case Road::txFinals:
            QVERIFY(run.runTxFinals());
            QVERIFY2(tarvex::test::waitUntil(
                         [&] {
                             return (page = qobject_cast<field::TxFinalsResultScreen*>(nav->top()))
                                 != nullptr;
                         },
                         10000),
                qPrintable(stackNames(nav)));
            break;
        case Road::shadowMatch:
            QVERIFY(run.runShadowMatch());
            QVERIFY2(tarvex::test::waitUntil(
                         [&] {
                             return (page = qobject_cast<shadow::ShadowMatchResultScreen*>(nav->top()))
                                 != nullptr;
                         },
                         30000),
                qPrintable(stackNames(nav)));
            break;
        case Road::shadowFinals:
            QVERIFY(run.runShadowFinals());
            QVERIFY2(tarvex::test::waitUntil(
                         [&] {
                             return (page = qobject_cast<shadow::ShadowFinalsResultScreen*>(nav->top()))
                                 != nullptr;
                         },
                         30000),
                qPrintable(stackNames(nav)));
            break;
        }
        // A shooter reads the page a while; the clocks behind it go on.
        run.timers.advanceSeconds(300);
        tarvex::test::spinFor(300);
        QVERIFY2(nav->top() == page, qPrintable(stackNames(nav)));
        // The page is read whole and on its own faces at both desktop sizes: its buttons and rows
        // read, and its labels (the stat tiles', the banner's) lie on the face behind them rather
        // than on a box of the window's dark face.
        QWidget& window = run.trainer.shown();
        const QSize before = window.size();
        QStringList faults = tarvex::test::lowContrastTextsAtDesktopSizes(window);
        for (const QSize& size : { QSize(1280, 800), QSize(1920, 1080) }) {
            window.resize(size);
            tarvex::test::spinFor(300);
            // The scores take their size's face in the page's resize, and the layout passes that
            // asks for are posted: on a busy machine the spin can end before the last of them.
            tarvex::test::layOutPending();
            for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(window)) {
                faults << fault.key + QStringLiteral(": ") + fault.detail;
            }
            faults << tarvex::test::labelsOnBoxes(window, *page);
        }
        window.resize(before);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QWidget* back = backButtonOf(page);
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY2(tarvex::test::waitUntil(
                     [&] { return qobject_cast<academy::AcademyHubPage*>(nav->top()) != nullptr; }, 5000),
            qPrintable(stackNames(nav)));
        // It stays there: nothing left behind moves the stack on.
        tarvex::test::spinFor(800);
        QVERIFY2(qobject_cast<academy::AcademyHubPage*>(nav->top()) != nullptr, qPrintable(stackNames(nav)));
        QCOMPARE(nav->depth(), run.hubDepth);
    }
};

TARVEX_TEST_MAIN(TstAcademyBackFromStart)
} // namespace tst_academy_back_from_start
#include "tst_academy_back_from_start.moc"
