#include "app_main.h"
#include "competition/ui/competition_form_screen.h"
#include "competition/ui/competition_list_screen.h"
#include "competition/ui/competition_ui_registration.h"
#include "competition/ui/event_setup_wizard.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCheckBox>
#include <QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

class TstCompetitionsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        roleScreens().competitionList = {};
        ServiceLocator::instance().reset();
        CloudBackend::resetForTests();
    }

    void newUserCreatesACompetitionAndItsFirstEvents()
    {
        test::TestHome appHome;
        test::AppWindow app;
        competition::registerCompetitionScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* chooser = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RoleChooserScreen*>(nav->top())) != nullptr; }, 10000));
        QTest::mouseClick(chooser->cardViews().at(3), Qt::LeftButton);

        competition::CompetitionListScreen* list = nullptr;
        QVERIFY(test::waitUntil([&] {
            list = qobject_cast<competition::CompetitionListScreen*>(nav->top());
            return list != nullptr && !list->isLoading();
        }));
        QCOMPARE(list->titleBar()->title(), QStringLiteral("Manage Competitions"));
        QVERIFY(list->emptyState()->isVisible());
        QTest::mouseClick(
            list->emptyState()->findChild<QPushButton*>(QStringLiteral("createCompetition")), Qt::LeftButton);

        competition::CompetitionFormScreen* form = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (form = qobject_cast<competition::CompetitionFormScreen*>(nav->top())) != nullptr;
        }));
        QTest::keyClicks(form->nameField(), QStringLiteral("Club Open"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        competition::EventSetupWizard* wizard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (wizard = qobject_cast<competition::EventSetupWizard*>(nav->top())) != nullptr; }));
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Event Setup"));

        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(database.startsWith(appHome.path()));
        QCOMPARE(
            test::sqliteRead(database,
                QStringLiteral(
                    "SELECT name || '|' || level || '|' || status || '|' || useDecimalScoringForAR || '|' || "
                    "useIssf40Shot || '|' || rangeOfficers || '|' || juryMembers FROM competitions")),
            QStringLiteral("Club Open|club|created|0|0|[]|[]"));

        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::men)->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::women)->click();
        wizard->createButton()->click();
        QVERIFY(test::waitUntil([&] { return nav->top() == list && list->competitions().size() == 1; }));
        QCOMPARE(
            test::sqliteRead(database,
                QStringLiteral("SELECT group_concat(gender || ' ' || ruleSet || ' ' || matchType || ' ' || "
                               "participantCategory, ',') FROM (SELECT * FROM comp_events ORDER BY gender)")),
            QStringLiteral("men nr match40 open,women nr match40 open"));
    }
};

TARVEX_TEST_MAIN(TstCompetitionsFromStart)
#include "tst_competitions_from_start.moc"
