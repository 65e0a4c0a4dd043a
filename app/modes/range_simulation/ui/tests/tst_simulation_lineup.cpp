/*
 * Exercises the championship simulation's setup and lineup screens, the player pick sheet and the
 * question asked before a match ends. The lineup cases start from events of the built-in catalogue
 * and pass default-constructed services, then add lanes or players directly and read the outcome
 * from lane lists, labels and button states. The setup cases walk from gender to discipline to the
 * competition list and check its count line, filters and visible rows. Expected counts and texts
 * are tied to the built-in data, so a change to the catalogue can require new numbers here.
 */
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/championship_sim_setup_screen.h"
#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// Fills in just the two fields that the lane cases vary; everything else keeps its default.
target::DiscoveredDevice deviceNamed(const QString& name, const QString& ip)
{
    target::DiscoveredDevice device;
    device.ip = ip;
    device.name = name;
    return device;
}

// Returns a copy, so the event outlives the local reader. The id has to exist in the catalogue,
// because the result is dereferenced without a check.
AcademyCatalogEvent builtInEvent(const QString& id)
{
    AcademyCatalogReader reader;
    return *reader.findCatalogEvent(id);
}

} // namespace

class TstSimulationLineup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers numbering and duplicates together, so the order of the calls matters: the manual lane
    // must take number 1 before the targets arrive.
    void targetsTakeTheirLaneOrTheLowestFreeOne()
    {
        ChampionshipSimLineupScreen lineup(builtInEvent(QStringLiteral("apm_og_q")), SimulationServices {});
        lineup.addManualLane();
        lineup.addTargetLane(deviceNamed(QStringLiteral("LANE 2"), QStringLiteral("127.0.0.3")));
        // A second target calling itself "LANE 2": the lowest free number, not a second lane 2.
        lineup.addTargetLane(deviceNamed(QStringLiteral("LANE 2"), QStringLiteral("127.0.0.9")));
        // The same target twice stays one lane.
        lineup.addTargetLane(deviceNamed(QStringLiteral("LANE 2"), QStringLiteral("127.0.0.3")));
        QList<int> lanes;
        for (const RealLaneAssignment& assignment : lineup.lanes()) {
            lanes.append(assignment.lane);
        }
        // The manual lane takes 1, the first target gets the 2 from its name, and the second finds
        // 2 taken and gets 3. The repeated target, with the same name and ip as the first, adds
        // nothing, so four calls leave three lanes.
        QCOMPARE(lanes, (QList<int> { 1, 2, 3 }));
        QVERIFY(lineup.lanes().first().isManual());
        // Lanes alone do not open the start: no player has been assigned to them here.
        QVERIFY(!lineup.findChild<QPushButton*>(QStringLiteral("lineupStartMatch"))->isEnabled());
    }

    // No lane and no target: the no-network sign, the two lines, "Scan again" and the lane without
    // hardware; once a lane stands, the list and its closing "Add manual lane" row instead.
    void withoutTargetsTheEmptyViewOffersAManualLane()
    {
        ChampionshipSimLineupScreen lineup(builtInEvent(QStringLiteral("apm_og_q")), SimulationServices {});
        lineup.resize(1000, 700);
        // isVisible() is true only if the parents are shown too, so the screen has to be shown
        // before these checks.
        lineup.show();
        auto* icon = lineup.findChild<QLabel*>(QStringLiteral("lineupEmptyIcon"));
        QVERIFY(icon != nullptr && icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());
        // The icon's "searching" property must be off here, as the view is reporting a result and
        // not a scan in progress.
        QVERIFY(!icon->property("searching").toBool());
        QCOMPARE(lineup.findChild<QLabel*>(QStringLiteral("lineupEmptyLanes"))->text(),
            QStringLiteral("No targets detected.\nCheck the targets are powered and on the same network."));
        auto* again = lineup.findChild<QPushButton*>(QStringLiteral("lineupScanAgain"));
        QVERIFY(again->isVisible());
        QCOMPARE(again->text(), QStringLiteral("Scan again"));
        QVERIFY(!again->icon().isNull());
        QVERIFY(!lineup.findChild<QPushButton*>(QStringLiteral("lineupScanForMore"))->icon().isNull());
        auto* manual = lineup.findChild<QPushButton*>(QStringLiteral("lineupAddManual"));
        QVERIFY(manual->isVisible());
        QCOMPARE(manual->text(), QStringLiteral("Add manual lane (no hardware)"));
        QTest::mouseClick(manual, Qt::LeftButton);
        QCOMPARE(lineup.lanes().size(), 1);
        // The pointers fetched before the click are used again, so the screen has to hide and
        // relabel these widgets, not delete and rebuild them.
        QVERIFY(!icon->isVisible());
        QVERIFY(!again->isVisible());
        QVERIFY(manual->isVisible());
        QCOMPARE(manual->text(), QStringLiteral("Add manual lane"));
        QCOMPARE(lineup.lanes().first().target.name, std::optional<QString>(QStringLiteral("Manual Lane 1")));
    }

    void aPlayerNamedLikeAGhostCannotBePicked()
    {
        ChampionshipSimLineupScreen lineup(builtInEvent(QStringLiteral("arw_wc_q")), SimulationServices {});
        // Also guards the access to entry 3 of the field below.
        QVERIFY(lineup.field().size() >= 40);
        players::Player twin;
        twin.id = QStringLiteral("p_twin");
        // Lower case and padded with spaces, so the clash is found only if names are compared
        // without regard to case or surrounding blanks.
        twin.name = QStringLiteral("  ") + lineup.field()[3].name.toLower() + QStringLiteral(" ");
        players::Player other;
        other.id = QStringLiteral("p_other");
        other.name = QStringLiteral("Nobody Else");
        players::Player seated;
        seated.id = QStringLiteral("p_seated");
        seated.name = QStringLiteral("On Lane One");
        LineupPlayerPickSheet sheet({ twin, other, seated },
            ChampionshipSimLineupScreen::ghostNameKeys(lineup.field()), { QStringLiteral("p_seated") },
            QString(), nullptr);
        // A player who cannot be picked stays listed, disabled and with a note giving the reason,
        // so the user does not look for a missing name.
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("pickPlayer_p_twin"))->isEnabled());
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pickPlayerNote_p_twin"))->text(),
            QStringLiteral("Already in the ghost field — pick a different player."));
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("pickPlayer_p_other"))->isEnabled());
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("pickPlayer_p_seated"))->isEnabled());
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pickPlayerNote_p_seated"))->text(),
            QStringLiteral("Already assigned to another lane."));
        // Headed, and searched as typed, without trimming.
        bool headed = false;
        for (QLabel* label : sheet.findChildren<QLabel*>()) {
            headed = headed || label->text() == QStringLiteral("PICK A PLAYER");
        }
        QVERIFY(headed);
        auto* search = sheet.findChild<QLineEdit*>(QStringLiteral("lineupPlayerSearch"));
        QVERIFY(search != nullptr);
        QCOMPARE(search->placeholderText(), QStringLiteral("Search players…"));
        // Matches "Nobody Else" regardless of case and drops "On Lane One".
        QTest::keyClicks(search, QStringLiteral("NOBODY"));
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("pickPlayer_p_other")) != nullptr);
        // findChild also finds hidden widgets, so a filtered-out row must have left the sheet, not
        // merely be invisible.
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("pickPlayer_p_seated")) == nullptr);
        // The keys are added to the earlier ones, making "NOBODY x". "Nobody Else" contains
        // "nobody " but no x after it, so nothing matches.
        QTest::keyClicks(search, QStringLiteral(" x"));
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("lineupPlayerNone"))->text(),
            QStringLiteral("No players match that search."));
    }

    void aFieldThatCannotBeLoadedSaysSoAndBlocksTheStart()
    {
        AcademyCatalogEvent event = builtInEvent(QStringLiteral("arw_wc_q"));
        // The rest of the event stays valid, so the failure comes from the competitor lookup, and
        // the message must name both the id and the asset searched.
        event.competitionId = QStringLiteral("not_in_the_file");
        // A keyed file without the event's member and without a top-level list.
        event.assetPath = QStringLiteral("assets/tx_academy/qual_ARW.json");
        ChampionshipSimLineupScreen lineup(event, SimulationServices {});
        lineup.resize(1000, 700);
        lineup.show();
        auto* error = lineup.findChild<QLabel*>(QStringLiteral("lineupLoadError"));
        QVERIFY(error);
        QCOMPARE(error->text(),
            QStringLiteral(
                "Could not load lineup data:\nNo competitors for competition_id=not_in_the_file in "
                "asset=assets/tx_academy/qual_ARW.json"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->alignment(), Qt::AlignCenter);
        // Only the error (and back): no panel, no footer, no ghost heading holding the error.
        for (const char* name : { "lineupYourLanes", "lineupGhostField", "lineupStartMatch", "lineupAssigned",
                 "lineupAddManual", "lineupEmptyLanes" }) {
            // The widgets must still exist, since the result of findChild is used directly; they
            // are hidden, not left out.
            QVERIFY2(!lineup.findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), name);
        }
        QVERIFY(lineup.findChild<QPushButton*>(QStringLiteral("lineupBack"))->isVisible());
        // Adds a lane through the method, as its button is hidden, to show that even then a
        // missing field keeps the start disabled.
        lineup.addManualLane();
        QVERIFY(!lineup.findChild<QPushButton*>(QStringLiteral("lineupStartMatch"))->isEnabled());
    }

    // Only a count of one takes the singular; zero is worded like three. Each phrase includes the
    // blank line that follows it, so the paragraph break is checked as well.
    void endMatchNamesTheGhostsStillFiring_data()
    {
        QTest::addColumn<int>("firing");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("one") << 1 << QStringLiteral("still firing — 1 ghost on series.\n\n");
        QTest::newRow("three") << 3 << QStringLiteral("still firing — 3 ghosts on series.\n\n");
        QTest::newRow("none") << 0 << QStringLiteral("still firing — 0 ghosts on series.\n\n");
    }

    void endMatchNamesTheGhostsStillFiring()
    {
        QFETCH(int, firing);
        QFETCH(QString, phrase);
        const QString text = ChampionshipSimLiveScreen::endMatchQuestion(firing);
        QVERIFY2(text.contains(phrase), qPrintable(text));
        // The closing sentence about the ranks must stay last whatever the count is.
        QVERIFY(text.endsWith(QStringLiteral("Final ranks will lock at current scores.")));
    }

    void setupCountsAndClearsItsFilters()
    {
        ChampionshipSimSetupScreen setup { SimulationServices {} };
        setup.chooseGender(QStringLiteral("M"));
        setup.chooseDiscipline(QStringLiteral("AP"));
        // Finds the label anew on each call, because going back and choosing another discipline
        // may replace the step that holds it.
        auto count = [&] { return setup.findChild<QLabel*>(QStringLiteral("simCountLine"))->text(); };
        QCOMPARE(count(), QStringLiteral("5 competitions available — most-recent first"));
        QTest::keyClicks(
            setup.findChild<QLineEdit*>(QStringLiteral("academy_filter_search")), QStringLiteral("zzz"));
        // An active search switches the wording from the plain total to "matches of total";
        // clearing it must bring back the first form, not "5 of 5".
        QCOMPARE(count(), QStringLiteral("0 of 5 competitions — most-recent first"));
        QTest::mouseClick(
            setup.findChild<QPushButton*>(QStringLiteral("academy_filter_clear_all")), Qt::LeftButton);
        QCOMPARE(count(), QStringLiteral("5 competitions available — most-recent first"));
        QCOMPARE(setup.findChild<QLineEdit*>(QStringLiteral("academy_filter_search"))->text(), QString());
        setup.back();
        QCOMPARE(setup.step(), ChampionshipSimSetupScreen::Step::discipline);
        setup.chooseDiscipline(QStringLiteral("AR"));
        // Entering the list again after back() starts from default filters, so the count line
        // shows the plain total.
        QVERIFY(setup.filterState() == CatalogFilterState {});
        QCOMPARE(count(), QStringLiteral("5 competitions available — most-recent first"));
    }

    // What a step or a search replaces is not shown again, in the moment before it is deleted: a
    // list replaced before it was shown came up, by its pending show, squeezed into a corner.
    void setupShowsOnlyItsCurrentStepAndList()
    {
        ChampionshipSimSetupScreen setup { SimulationServices {} };
        setup.resize(1280, 800);
        setup.show();
        // Sending by event type leaves the DeferredDelete events in the queue, so replaced widgets
        // are still children of the screen when they are counted. Queued calls go first, since a
        // show they carry out can post the layout requests sent next.
        const auto beforeTheDeletions = [] {
            // The queued shows and the layout passes, but not yet the deferred deletions.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        };
        // Goes through all children, including replaced ones awaiting deletion, so visibility
        // alone separates the current step and rows from old ones. A prefix is compared because
        // each row's name has its own ending.
        const auto shown = [&](const QString& prefix) {
            QList<QWidget*> widgets;
            for (QWidget* widget : setup.findChildren<QWidget*>()) {
                if (widget->objectName().startsWith(prefix) && widget->isVisible()) {
                    widgets.append(widget);
                }
            }
            return widgets;
        };
        beforeTheDeletions();
        setup.chooseGender(QStringLiteral("W"));
        setup.chooseDiscipline(QStringLiteral("AR"));
        beforeTheDeletions();
        // A replaced body that was still visible would make this two.
        QCOMPARE(shown(QStringLiteral("simSetupBody")).size(), 1);
        QCOMPARE(shown(QStringLiteral("simCompetitionRow_")).size(), 5);
        // Each key builds the list again, all before the loop turns.
        QTest::keyClicks(
            setup.findChild<QLineEdit*>(QStringLiteral("academy_filter_search")), QStringLiteral("CAFÉ"));
        beforeTheDeletions();
        QCOMPARE(setup.findChild<QLabel*>(QStringLiteral("simCountLine"))->text(),
            QStringLiteral("1 of 5 competitions — most-recent first"));
        const QList<QWidget*> rows = shown(QStringLiteral("simCompetitionRow_"));
        QCOMPARE(rows.size(), 1);
        // A row squeezed into a corner would be narrower than its own minimum hint; the measured
        // width is printed on failure.
        QVERIFY2(rows.first()->width() >= rows.first()->minimumSizeHint().width(),
            qPrintable(QStringLiteral("%1 wide").arg(rows.first()->width())));
    }
};

TARVEX_TEST_MAIN(TstSimulationLineup)
#include "tst_simulation_lineup.moc"
