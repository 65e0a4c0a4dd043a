/*
 * Starts the whole application in a test window and walks it as the organiser, from the mode
 * screen through the role chooser and the competition card to the hub, then on to the day planner
 * and the relay screens. Screens are registered before runApplication gets the routes, and the
 * competition rows go into the database before the test opens a screen that lists them. From there
 * each step waits for a screen, and where needed for the end of its loading, before touching its
 * widgets. The first test checks that the screens are reached with the seeded data; the second
 * changes a time in the planner and reads the stored relay back.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "competition/competition_labels.h"
#include "competition/competition_records.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "range/scheduling/ui/relay_group_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QComboBox>
#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_relay_planning_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

// Holds no members: each test builds its own home, registers and window as locals, so the two can
// run alone or in either order.
class TstRelayPlanningFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function, also when a failed QVERIFY has returned from it
    // early. The test's locals are destroyed by then, so the shared services are reset after the
    // window that used them has gone.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void theOrganiserReachesTheDayPlannerAndRelaySetupFromTheStartScreen()
    {
        // Declared first and so destroyed last: the window and the desk registers go before the
        // home they ran in.
        test::TestHome appHome;
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        // Both registrations come before runApplication, which takes app.routes and the registry
        // that they fill.
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        range::contest::registerSchedulingScreens(tarvex::test::registry(), desk.competition, desk.dashboard);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        // A timeout here ends the test, which is what lets the static_cast to ModeSelectionScreen
        // further down go without its own check.
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));

        competition::Competition spring = competition::newCompetition(
            QStringLiteral("Spring Open"), QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        // One day after the start gives a competition on 7 and 8 March, the two days that the
        // planner is expected to list.
        spring.endDate = spring.startDate.addDays(1);
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        // The rows are written while the mode screen is still on top, so the competition list,
        // opened later, finds them when it loads.
        db->insert(QStringLiteral("competitions"), competition::competitionToMap(spring));
        const competition::RelayGroup rifles
            = competition::newRelayGroup(spring.id, QStringLiteral("airRifle10m"));
        db->insert(QStringLiteral("relay_groups"), competition::relayGroupToMap(rifles));

        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(
            test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000));
        // The fourth card: competitions.
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().at(3), Qt::LeftButton);
        QWidget* card = nullptr;
        // The card is looked up afresh on each poll, from whatever screen is on top at that
        // moment, and has to be visible as well as present before it is clicked.
        QVERIFY(test::waitUntil([&] {
            card = nav->top()->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id);
            return card != nullptr && card->isVisible();
        }));
        QTest::mouseClick(card, Qt::LeftButton);
        range::contest::CompetitionDetailScreen* hub = nullptr;
        // The type alone is not enough: the hub is on top before its data has arrived, so the wait
        // also asks for the end of loading. The planner and the group screen are awaited in the
        // same way.
        QVERIFY(test::waitUntil([&] {
            hub = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return hub != nullptr && !hub->isLoading();
        }));

        hub->tapStatCard(QStringLiteral("DAY PLANNER"));
        range::contest::DayPlannerScreen* planner = nullptr;
        QVERIFY(test::waitUntil([&] {
            planner = qobject_cast<range::contest::DayPlannerScreen*>(nav->top());
            return planner != nullptr && !planner->planner().isLoading();
        }));
        QCOMPARE(planner->planner().days().size(), 2);
        // A new slot offers "— Empty —" and the competition's relay group.
        QTest::mouseClick(planner->findChild<QPushButton*>(QStringLiteral("addRelaySlot")), Qt::LeftButton);
        QComboBox* slot = nullptr;
        // The assignment inside the condition keeps the found combo box for the checks below;
        // until the new slot is drawn it stays null and the wait goes on.
        QVERIFY(test::waitUntil(
            [&] { return (slot = planner->findChild<QComboBox*>(QStringLiteral("slotGroup"))) != nullptr; }));
        // One entry for the empty choice plus one for the single group stored above. The group's
        // text is built with relayGroupDisplayName, so a changed display name does not break the
        // test, while the order and the " (0)" ending are fixed here.
        QCOMPARE(slot->count(), 2);
        QCOMPARE(slot->itemText(0), QStringLiteral("— Empty —"));
        QCOMPARE(slot->itemText(1), competition::relayGroupDisplayName(rifles) + QStringLiteral(" (0)"));
        nav->pop();
        // Comparing pointers shows that leaving the planner uncovers the same hub object, so the
        // hub variable may be used again for the next card.
        QVERIFY(test::waitUntil([&] { return nav->top() == hub; }));

        hub->tapStatCard(QStringLiteral("RELAYS"));
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<range::contest::RelaySetupScreen*>(nav->top()) != nullptr; }));
        QWidget* groupCard = nullptr;
        QVERIFY(test::waitUntil([&] {
            groupCard = nav->top()->findChild<QWidget*>(QStringLiteral("groupCard"));
            return groupCard != nullptr && groupCard->isVisible();
        }));
        QTest::mouseClick(groupCard, Qt::LeftButton);
        range::contest::RelayGroupScreen* group = nullptr;
        QVERIFY(test::waitUntil([&] {
            group = qobject_cast<range::contest::RelayGroupScreen*>(nav->top());
            return group != nullptr && !group->board().isLoading();
        }));
        // The id, not the name, proves that the clicked card opened the seeded group.
        QCOMPARE(group->board().group().id, rifles.id);
        // No relay was stored for this group, and the slot added in the planner was neither given
        // a group nor saved, so the board has to show its empty state.
        QVERIFY(group->findChild<QWidget*>(QStringLiteral("emptyState")) != nullptr);
    }

    // The organiser's 4-lane relay through the Day Planner: a new first relay time shows as unsaved
    // until Save schedule; the save moves the relay's time and keeps its id and its four lanes.
    void theDayPlannerSavesTheRelayItHolds()
    {
        test::TestHome appHome;
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        range::contest::registerSchedulingScreens(tarvex::test::registry(), desk.competition, desk.dashboard);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        competition::Competition spring = competition::newCompetition(
            QStringLiteral("Spring Open"), QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        db->insert(QStringLiteral("competitions"), competition::competitionToMap(spring));
        const competition::RelayGroup rifles
            = competition::newRelayGroup(spring.id, QStringLiteral("airRifle10m"));
        db->insert(QStringLiteral("relay_groups"), competition::relayGroupToMap(rifles));
        // Relay 1 of the group, on day 1 at 08:30 with four targets and no player assignments.
        // That is where the expected slot time "08:30" and badge "0/4" come from.
        competition::Relay four = competition::newRelay(rifles.id, 1);
        four.targetCount = 4;
        four.scheduledDay = 1;
        four.scheduledTime = QStringLiteral("08:30");
        db->insert(QStringLiteral("relays"), competition::relayToMap(four));

        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(
            test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000));
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().at(3), Qt::LeftButton);
        QWidget* card = nullptr;
        QVERIFY(test::waitUntil([&] {
            card = nav->top()->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id);
            return card != nullptr && card->isVisible();
        }));
        QTest::mouseClick(card, Qt::LeftButton);
        range::contest::CompetitionDetailScreen* hub = nullptr;
        QVERIFY(test::waitUntil([&] {
            hub = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return hub != nullptr && !hub->isLoading();
        }));
        hub->tapStatCard(QStringLiteral("DAY PLANNER"));
        range::contest::DayPlannerScreen* planner = nullptr;
        QVERIFY(test::waitUntil([&] {
            planner = qobject_cast<range::contest::DayPlannerScreen*>(nav->top());
            return planner != nullptr && !planner->planner().isLoading();
        }));
        // The label drawn now: a redrawn board leaves its old one until it is deleted.
        const auto shown = [&](const QString& name) {
            // Several labels may carry the same name for a moment, so the first one not hidden
            // within the planner is read. With none shown the result is an empty string, which
            // lets a surrounding wait poll again instead of failing.
            for (QLabel* label : planner->findChildren<QLabel*>(name)) {
                if (label->isVisibleTo(planner)) {
                    return label->text();
                }
            }
            return QString();
        };
        // Seeing the stored time first proves that the relay was read from the database before the
        // edit starts.
        QVERIFY(
            test::waitUntil([&] { return shown(QStringLiteral("slotTime")) == QStringLiteral("08:30"); }));
        QCOMPARE(shown(QStringLiteral("slotBadge")), QStringLiteral("0/4"));

        QTest::mouseClick(planner->findChild<QToolButton*>(QStringLiteral("settingsAction")), Qt::LeftButton);
        QLineEdit* first = nullptr;
        // The field is searched from the whole window, so the test does not depend on the settings
        // being children of the planner.
        QVERIFY(test::waitUntil([&] {
            return (first = app.window.findChild<QLineEdit*>(QStringLiteral("firstRelayTimeField")))
                != nullptr
                && first->isVisible();
        }));
        // Typed keys are added to the text already in the field, so it is emptied before 09:00
        // goes in.
        first->clear();
        QTest::keyClicks(first, QStringLiteral("09:00"));
        QTest::mouseClick(app.window.findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
        // Applying the settings changes the board alone at this point; the ending on the time
        // marks the difference from the stored schedule.
        QVERIFY(test::waitUntil(
            [&] { return shown(QStringLiteral("slotTime")) == QStringLiteral("09:00 · unsaved"); }));

        QTest::mouseClick(
            planner->findChild<QToolButton*>(QStringLiteral("saveScheduleAction")), Qt::LeftButton);
        // The vanished ending is the sign that the save is through, so the table is read after
        // this wait and not straight after the click.
        QVERIFY(
            test::waitUntil([&] { return shown(QStringLiteral("slotTime")) == QStringLiteral("09:00"); }));
        // Asked by group and not by relay id, so a save that added a second relay or put a new one
        // in place of the old would show up in the row count or in the id.
        const QList<Json> stored
            = db->query(QStringLiteral("relays"), QStringLiteral("relayGroupId = ?"), { rifles.id });
        QCOMPARE(stored.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(stored.first()["id"].get<std::string>()), four.id);
        QCOMPARE(stored.first()["targetCount"].get<int>(), 4);
        QCOMPARE(QString::fromStdString(stored.first()["scheduledTime"].get<std::string>()),
            QStringLiteral("09:00"));
        // The saved board still shows four lanes with nobody on them: moving the time left the
        // target count alone.
        QCOMPARE(shown(QStringLiteral("slotBadge")), QStringLiteral("0/4"));
    }
};

TARVEX_TEST_MAIN(TstRelayPlanningFromStart)
} // namespace tst_relay_planning_from_start
#include "tst_relay_planning_from_start.moc"
