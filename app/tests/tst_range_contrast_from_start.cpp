/*
 * Walks two roads through the running application, an officer's relay run and an organiser's
 * planning screens, at two window sizes, and measures the contrast of what is drawn at each stop.
 * Contrast faults are gathered in one list and judged at the end of the road, so a single run
 * names the faults of all its screens. Steps that lead from one screen to the next are checked at
 * once instead, because the later stops cannot be reached without them. The test home is shared by
 * all cases, while the relay run is ended after each one.
 */
#include "relay_run_app.h"

#include "range/competition_ui/competition_detail_screen.h"
#include "range/scheduling/ui/relay_group_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "shell/ui/door_chooser.h"

#include "tests/support/test_runner.h"
#include "tests/support/window_contrast.h"

#include <QComboBox>
#include <QImage>
#include <QList>
#include <QSize>
#include <QToolButton>

namespace tst_range_contrast_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
namespace comp = tarvex::competition;

using tarvex::relayrun::RelayRunApp;

class TstRangeContrastFromStart : public QObject
{
    Q_OBJECT

    // The window's texts below 4.5 : 1 once what it shows has settled, each under the screen's name.
    static QStringList lowContrastOn(RelayRunApp& app, const QString& screen)
    {
        // A screen still sliding or fading in would be measured with half-mixed colours, so the
        // event loop runs for 350 ms first. The caller must already have waited for the right
        // screen: whatever the window shows now is reported under the given name.
        tarvex::test::spinFor(350);
        QStringList found;
        for (const QString& text : tarvex::test::lowContrastTexts(app.app.window)) {
            found << screen + QStringLiteral(": ") + text;
        }
        return found;
    }

private Q_SLOTS:
    // The home is made once before the first case and released after the last, so it has to be a
    // member and not a local of a test.
    void initTestCase() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanupTestCase() { m_home.reset(); }
    void cleanup() { tarvex::relayrun::endRelayRunApp(); }

    void aRelaysScreensReadAtFourAndAHalfToOne_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // Every button and label an officer reads on the way from the competition wizard through a
    // relay's run and its end to the results stands out from its own face at 4.5 : 1 or more.
    void aRelaysScreensReadAtFourAndAHalfToOne()
    {
        QFETCH(QSize, size);
        // The count given here comes back further down as two target rows, two connected targets
        // and two active lanes.
        RelayRunApp app(2);
        QVERIFY(app.started());
        app.app.window.resize(size);
        // Waiting for the exact size also proves that the window accepts it: a larger minimum size
        // would let the wait run out.
        QVERIFY(tarvex::test::waitUntil([&] { return app.app.window.size() == size; }));
        app.seedCompetition(2);
        QStringList found;
        tarvex::range::contest::CompSetupScreen* wizard = app.openWizard();
        QVERIFY(wizard != nullptr);
        QVERIFY(
            tarvex::test::waitUntil([&] { return app.find(QStringLiteral("competitionCard")) != nullptr; }));
        found << lowContrastOn(app, QStringLiteral("competitions"));
        QVERIFY(app.chooseCompetitionAndGroup());
        // The step changes before the target rows have arrived, so both are awaited. Measured too
        // early, the list would be missing from the picture.
        QVERIFY(tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; }));
        QVERIFY(tarvex::test::waitUntil([&] { return app.targetRows() == 2; }, 15000));
        found << lowContrastOn(app, QStringLiteral("targets"));
        QVERIFY(app.connectAllAndContinue(wizard, 2));
        // This test adds no relay of its own, unlike the organiser's, which is why the wizard
        // stops to ask. Choosing to create them leads on to the review with its start button.
        QVERIFY(app.waitForDialog(QStringLiteral("noRelaysDialog")));
        found << lowContrastOn(app, QStringLiteral("no relays"));
        QVERIFY(app.clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create")));
        QVERIFY(tarvex::test::waitUntil([&] { return app.find(QStringLiteral("startButton")) != nullptr; }));
        found << lowContrastOn(app, QStringLiteral("relay review"));

        range::RangeDashboardScreen* dashboard = app.loadAnyway();
        QVERIFY(dashboard != nullptr);
        found << lowContrastOn(app, QStringLiteral("dashboard"));
        // The shared pointer keeps the service alive until the test returns, also after the relay
        // has been ended.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarStart")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return controller->lanes().getActiveLanes().size() == 2; }, 10000));
        // The shot is stamped with the current time in milliseconds. It gives the running relay
        // something to show, and the pause in lowContrastOn() lets it arrive before the
        // measurement.
        app.target(1).sendShot(1.2, 0.4, Json { { "ts", QDateTime::currentMSecsSinceEpoch() } });
        found << lowContrastOn(app, QStringLiteral("running relay"));

        QVERIFY(app.pressRelayBar(dashboard, QStringLiteral("relayBarEndRelay")));
        QVERIFY(app.waitForDialog(QStringLiteral("endRelayDialog")));
        found << lowContrastOn(app, QStringLiteral("end relay"));
        QVERIFY(app.clickInDialog(QStringLiteral("endRelayDialog"), QStringLiteral("endRelaySave")));
        tarvex::range::contest::RelayResultsScreen* results = nullptr;
        // The assignment inside the condition keeps the screen once it is on top. Until then the
        // cast gives null and the wait goes on.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (results = qobject_cast<tarvex::range::contest::RelayResultsScreen*>(app.nav()->top())) != nullptr; },
            15000));
        // The results screen is on top before its data is there, so the end of loading is awaited
        // as well.
        QVERIFY(tarvex::test::waitUntil([&] { return !results->flow().isLoading(); }));
        found << lowContrastOn(app, QStringLiteral("results"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Qt Test finds the rows by the test's name with "_data" added. Passing the call on keeps both
    // roads at the same two sizes.
    void theOrganisersScreensReadAtFourAndAHalfToOne_data() { aRelaysScreensReadAtFourAndAHalfToOne_data(); }

    // The organiser's road from the start screen: the competition's hub, its Day Planner with a
    // relay in a slot, the relay set-up and the relay group's board.
    void theOrganisersScreensReadAtFourAndAHalfToOne()
    {
        QFETCH(QSize, size);
        RelayRunApp app(1);
        QVERIFY(app.started());
        app.app.window.resize(size);
        QVERIFY(tarvex::test::waitUntil([&] { return app.app.window.size() == size; }));
        app.seedCompetition(4);
        // Group and relay are stored before any screen is opened, so the planner's group list and
        // the group card further down have something to load.
        const comp::RelayGroup group = app.addGroup();
        app.addRelay(group, 1, 4, { 1, 2, 3, 4 }, 0);
        Navigator* nav = app.nav();
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }));
        // The fourth card: competitions.
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().at(3), Qt::LeftButton);
        QWidget* card = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            // The name carries the competition's id, so the click meets the card of the
            // competition seeded here, whichever others are listed.
            card = nav->top()->findChild<QWidget*>(QStringLiteral("competitionCard_") + app.competition.id);
            return card != nullptr && card->isVisible();
        }));
        QStringList found = lowContrastOn(app, QStringLiteral("competitions"));
        QTest::mouseClick(card, Qt::LeftButton);
        tarvex::range::contest::CompetitionDetailScreen* hub = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            hub = qobject_cast<tarvex::range::contest::CompetitionDetailScreen*>(nav->top());
            return hub != nullptr && !hub->isLoading();
        }));
        found << lowContrastOn(app, QStringLiteral("competition"));

        hub->tapStatCard(QStringLiteral("DAY PLANNER"));
        tarvex::range::contest::DayPlannerScreen* planner = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            planner = qobject_cast<tarvex::range::contest::DayPlannerScreen*>(nav->top());
            return planner != nullptr && !planner->planner().isLoading();
        }));
        QTest::mouseClick(planner->findChild<QPushButton*>(QStringLiteral("addRelaySlot")), Qt::LeftButton);
        QComboBox* slot = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (slot = planner->findChild<QComboBox*>(QStringLiteral("slotGroup"))) != nullptr; }));
        slot->setCurrentIndex(1);
        found << lowContrastOn(app, QStringLiteral("day planner"));
        // The bar's controls are icons only: each is read as a graphic, at 3 : 1 on the bar, and
        // told from the others by its drawing alone (a sign filled whole in one colour is a square
        // like every other). The slots' removes, one a row, are one control drawn alike.
        QList<std::pair<QImage, QString>> drawings;
        // Each icon is compared with those recorded before it, so every pair is met once. Equal
        // pictures count as a fault only under different object names, which lets the repeated
        // remove buttons pass.
        for (QToolButton* action : planner->findChildren<QToolButton*>()) {
            if (action->isVisible() && action->toolButtonStyle() == Qt::ToolButtonIconOnly
                && !action->icon().isNull()) {
                // All icons are asked for at one size, because images of different sizes are never
                // equal and a shared drawing would go unnoticed.
                const QImage drawing = action->icon().pixmap(QSize(24, 24)).toImage();
                for (const auto& [seen, name] : std::as_const(drawings)) {
                    if (seen == drawing && name != action->objectName()) {
                        found << QStringLiteral("day planner: %1 draws as %2 does")
                                     .arg(action->objectName(), name);
                    }
                }
                // Recorded only after the comparison, so that an icon does not meet itself.
                drawings.append({ drawing, action->objectName() });
                const double ratio = tarvex::test::drawnContrast(*action);
                // The unrounded ratio decides: 2.94 is listed as "2.94:1", and 2.996 is listed
                // too, although it prints as "3.00:1".
                if (ratio < 3.0) {
                    found << QStringLiteral("day planner: %1 (icon) %2:1")
                                 .arg(action->objectName())
                                 .arg(ratio, 0, 'f', 2);
                }
            }
        }
        // The hub stayed on the stack below the planner, so its pointer is still good once it is
        // on top again. The planner's pointers are not used after this.
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));

        hub->tapStatCard(QStringLiteral("RELAYS"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<tarvex::range::contest::RelaySetupScreen*>(nav->top()) != nullptr; }));
        QWidget* groupCard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            groupCard = nav->top()->findChild<QWidget*>(QStringLiteral("groupCard"));
            return groupCard != nullptr && groupCard->isVisible();
        }));
        found << lowContrastOn(app, QStringLiteral("relay set-up"));
        QTest::mouseClick(groupCard, Qt::LeftButton);
        tarvex::range::contest::RelayGroupScreen* board = nullptr;
        // As with the hub and the planner, the screen must be on top and its data loaded, or an
        // unfinished board would be measured.
        QVERIFY(tarvex::test::waitUntil([&] {
            board = qobject_cast<tarvex::range::contest::RelayGroupScreen*>(nav->top());
            return board != nullptr && !board->board().isLoading();
        }));
        found << lowContrastOn(app, QStringLiteral("relay group"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_MAIN(TstRangeContrastFromStart)
} // namespace tst_range_contrast_from_start
#include "tst_range_contrast_from_start.moc"
