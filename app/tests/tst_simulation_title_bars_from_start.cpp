/*
 * Checks the title bar of a running simulation for two kinds of screen, a championship run and a
 * range final, with one test body driven by two data rows. The row says which way to start and
 * which widget names to look for; each branch leaves its screen and a copy of its event in shared
 * variables, and the checks after the branches use just those. The texts are checked at the
 * starting window size first, and then the window is narrowed to see the title cut.
 */
#include "tx_finals_app.h"

#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/ui/elided_lines_label.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_simulation_title_bars_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstSimulationTitleBarsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each data row, so the second row starts its own run after the first
    // has been ended.
    void cleanup() { SimulationRun::endAndForgetRole(); }

    // Qt Test pairs this with the test of the same name without the suffix and runs that test once
    // for each row added here.
    void aRunningSimulationNamesItsCompetitionAndEvent_data()
    {
        // Column names and types have to match the QFETCH lines in the test, which look the values
        // up by name.
        QTest::addColumn<bool>("finals");
        QTest::addColumn<QString>("titleName");
        QTest::addColumn<QString>("chipName");
        QTest::newRow("championship simulation") << false << "simLiveTitle"
                                                 << "simIdentityChip";
        QTest::newRow("range final") << true << "txFinalsTitle"
                                     << "txFinalsIdentityChip";
    }

    // The running screen's title bar: the competition, its place and date on the first line, the
    // event (and its sub-event) under it, the controller's chip on the right; a narrow window cuts
    // the lines with an ellipsis instead of growing.
    void aRunningSimulationNamesItsCompetitionAndEvent()
    {
        QFETCH(bool, finals);
        QFETCH(QString, titleName);
        QFETCH(QString, chipName);
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        QWidget* live = nullptr;
        simulation::AcademyCatalogEvent event;
        // Left empty at first because the two branches construct it with different arguments.
        // Declared out here, it keeps the fake targets alive until the test ends and not just to
        // the end of a branch.
        std::optional<SimulationTargets> fakes;
        if (finals) {
            fakes.emplace(QList<int> { 3, 4 });
            const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
            simulation::TxFinalsLiveScreen* final = startTwoLaneFinal(run.app, nav, ids);
            QVERIFY(final != nullptr);
            event = final->engine().lineup().event;
            live = final;
        } else {
            fakes.emplace();
            const QStringList ids = makePlayers({ "Dee Holt" });
            auto* lineup = openWomenRifleLineup(run.app, nav, QStringLiteral("arw_yog_q"));
            QVERIFY(lineup != nullptr);
            // A lane without hardware is enough here, so this branch does not wait for the scan.
            // It becomes lane 1, the one the player is seated on.
            QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddManual")));
            // The player was made outside the screen, so the lineup must have loaded its list
            // before a player can be picked from it.
            QVERIFY(waitUntil([&] { return !lineup->players().isEmpty(); }));
            QVERIFY(seatPlayer(run.app, lineup, 1, ids[0]));
            QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
            auto* match = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
            QVERIFY(match != nullptr);
            event = match->bridge().lineup().event;
            live = match;
        }
        // These parts make up the expected title. Were one of them empty, the comparison could
        // pass without showing that it is displayed.
        QVERIFY(!event.competitionName.isEmpty() && !event.city.isEmpty() && !event.date.isEmpty());
        QString second = event.eventName;
        if (!event.subEventName.isEmpty()) {
            second += QStringLiteral(" · ") + event.subEventName;
        }

        auto* title = live->findChild<shell::ElidedLinesLabel*>(titleName);
        // The second line's widget is named after the first, for example simLiveTitleEvent beside
        // simLiveTitle.
        auto* eventLine = live->findChild<shell::ElidedLinesLabel*>(titleName + QStringLiteral("Event"));
        QWidget* chip = live->findChild<QWidget*>(chipName);
        QVERIFY(title != nullptr && eventLine != nullptr && chip != nullptr);
        QVERIFY(waitUntil([&] { return title->isVisible() && chip->isVisible(); }));
        // Compares the full text and not the displayed one, so the result does not depend on
        // whether the line happens to be cut at this width.
        QCOMPARE(title->fullText(),
            event.competitionName + QStringLiteral(" · ") + event.city + QStringLiteral(", ") + event.country
                + QStringLiteral(" · ") + event.date);
        QVERIFY(!title->fullText().contains(event.eventName));
        QCOMPARE(eventLine->fullText(), second);
        // Both points are mapped to the screen's coordinates, as the widgets may have different
        // parents. The chip may touch the title but not overlap it: with the title ending at 600,
        // a chip starting at 600 passes and one at 599 fails.
        QVERIFY(chip->mapTo(live, QPoint(0, 0)).x() > title->mapTo(live, QPoint(title->width(), 0)).x() - 1);

        // Narrow: the lines are cut, the window keeps its size, the chip stays whole on the right.
        const QSize narrow(800, 700);
        run.app.window.resize(narrow);
        // A fixed pause and not a wait on a condition: the size is right immediately after the
        // call, and the question is whether the content pushes the window wider once the layout
        // has settled.
        spinFor(300);
        QCOMPARE(run.app.window.size(), narrow);
        QVERIFY(title->isCut());
        QVERIFY(title->text().endsWith(QChar(0x2026)));
        // The chip's right edge in window coordinates must not pass 800, so the title gives up the
        // room and the chip is not pushed out.
        QVERIFY(chip->mapTo(&run.app.window, QPoint(chip->width(), 0)).x() <= narrow.width());
        QVERIFY(chip->mapTo(live, QPoint(0, 0)).x() > title->mapTo(live, QPoint(title->width(), 0)).x() - 1);
    }
};

TARVEX_TEST_MAIN(TstSimulationTitleBarsFromStart)
} // namespace tst_simulation_title_bars_from_start
#include "tst_simulation_title_bars_from_start.moc"
