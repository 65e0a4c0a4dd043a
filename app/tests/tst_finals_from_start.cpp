#include "app_main.h"
#include "competition/competition_repository.h"
#include "competition/ui/competition_detail_screen.h"
#include "competition/ui/competition_list_screen.h"
#include "competition/ui/competition_screens.h"
#include "competition/ui/competition_ui_registration.h"
#include "finals/ui/finals_list_screen.h"
#include "finals/ui/finals_screens.h"
#include "finals/ui/finals_setup_screen.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "target/network_scan.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

QString finalsCardStatus(QWidget* list, const char* weapon)
{
    QWidget* card = list->findChild<QWidget*>(QStringLiteral("finalCard_") + QLatin1String(weapon));
    auto* label = card ? card->findChild<QLabel*>(QStringLiteral("cardStatus")) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

finals::FinalsListScreen* finalsListOnTop(Navigator* nav)
{
    finals::FinalsListScreen* list = nullptr;
    tarvex::test::waitUntil([&] {
        list = qobject_cast<finals::FinalsListScreen*>(nav->top());
        return list != nullptr && !list->isLoading();
    });
    return list != nullptr && !list->isLoading() ? list : nullptr;
}

} // namespace

class TstFinalsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        roleScreens().rangeDashboard = {};
        roleScreens().competitionList = {};
        competition::competitionScreens() = competition::CompetitionScreens();
        range::competitionDashboardPages().practiceFinals = {};
        finals::finalsScreens() = finals::FinalsScreens();
        ServiceLocator::instance().reset();
        CloudBackend::resetForTests();
    }

    void practiceFinalsTwiceMakesOneHomeWithoutRepeatedPlayers()
    {
        test::TestHome appHome;
        test::AppWindow app;
        range::registerRangeDashboard();
        finals::registerFinalsScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        nav->replace(new RangeUseChooser);
        RangeUseChooser* chooser = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RangeUseChooser*>(nav->top())) != nullptr; }));
        chooser->cards().first()->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));

        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        for (int round = 0; round < 2; ++round) {
            auto* practice = qobject_cast<QToolButton*>(
                dashboard->appBar()->control(range::AppBarControl::practiceFinals));
            QVERIFY(practice != nullptr);
            QTest::mouseClick(practice, Qt::LeftButton);
            finals::FinalsListScreen* list = finalsListOnTop(nav);
            QVERIFY(list != nullptr);
            QCOMPARE(list->competition().id, QStringLiteral("practice_finals"));
            QCOMPARE(finalsCardStatus(list, "airPistol10m"), QStringLiteral("Not created"));
            QCOMPARE(finalsCardStatus(list, "airRifle10m"), QStringLiteral("Not created"));
            QVERIFY(nav->pop());
            QVERIFY(test::waitUntil([&] { return nav->top() == dashboard; }));
        }
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT COUNT(*) FROM competitions WHERE id = 'practice_finals'")),
            QStringLiteral("1"));
        // Every local player once, however often the home was topped up.
        const QString roster = test::sqliteRead(database,
            QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE competitionId = 'practice_finals'"));
        QVERIFY(roster.toInt() > 0);
        QCOMPARE(roster,
            test::sqliteRead(database,
                QStringLiteral(
                    "SELECT COUNT(DISTINCT lower(trim(name))) FROM players WHERE trim(name) != ''")));
        QVERIFY(test::waitUntil([] { return !target::NetworkScan::instance().isScanning(); }, 20000));
        test::spinFor(int(target::NetworkScanTiming {}.resultDelayMs) + 200);
    }

    void theCompetitionsFinalsPageIsTheFinalsList()
    {
        test::TestHome appHome;
        test::AppWindow app;
        competition::registerCompetitionScreens();
        finals::registerFinalsScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        auto repository = ServiceLocator::instance().lookup<competition::CompetitionRepository>();
        competition::Competition spring
            = competition::newCompetition(QStringLiteral("Spring Open"), QDateTime::currentDateTime());
        QVERIFY(QCoro::waitFor(repository->insertCompetition(spring)));

        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* roles = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (roles = qobject_cast<RoleChooserScreen*>(nav->top())) != nullptr; }));
        QTest::mouseClick(roles->cardViews().at(3), Qt::LeftButton);
        competition::CompetitionListScreen* competitions = nullptr;
        QVERIFY(test::waitUntil([&] {
            competitions = qobject_cast<competition::CompetitionListScreen*>(nav->top());
            return competitions != nullptr && !competitions->isLoading()
                && competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id)
                != nullptr;
        }));
        QTest::mouseClick(competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id),
            Qt::LeftButton);
        competition::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(test::waitUntil([&] {
            detail = qobject_cast<competition::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        auto* finalsButton = detail->titleBar()->findChild<QToolButton*>(QStringLiteral("finals"));
        QVERIFY(finalsButton != nullptr);
        QTest::mouseClick(finalsButton, Qt::LeftButton);
        finals::FinalsListScreen* list = finalsListOnTop(nav);
        QVERIFY(list != nullptr);
        QCOMPARE(list->competition().id, spring.id);
        QCOMPARE(finalsCardStatus(list, "airPistol10m"), QStringLiteral("Not created"));

        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("finalCard_airPistol10m"))
                              ->findChild<QPushButton*>(QStringLiteral("createButton")),
            Qt::LeftButton);
        finals::FinalsSetupScreen* setup = nullptr;
        QVERIFY(test::waitUntil([&] {
            setup = qobject_cast<finals::FinalsSetupScreen*>(nav->top());
            return setup != nullptr && !setup->isLoading();
        }));
        QVERIFY(setup->findChild<QLabel*>(QStringLiteral("noQualifiers"))->isVisible());
        QVERIFY(nav->pop());
        QVERIFY(test::waitUntil([&] { return nav->top() == list; }));
    }
};

TARVEX_TEST_MAIN(TstFinalsFromStart)
#include "tst_finals_from_start.moc"
