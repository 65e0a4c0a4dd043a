#include "app_main.h"
#include "competition/ui/competition_detail_screen.h"
#include "competition/ui/competition_form_screen.h"
#include "competition/ui/competition_list_screen.h"
#include "competition/ui/competition_ui_registration.h"
#include "competition/ui/event_setup_wizard.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "competition_list_from_start.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QCheckBox>
#include <QCoroTask>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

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
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app;
        competition::registerCompetitionScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        competition::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        QCOMPARE(list->titleBar()->title(), QStringLiteral("Manage Competitions"));
        QVERIFY(list->emptyState()->isVisible());
        QTest::mouseClick(
            list->emptyState()->findChild<QPushButton*>(QStringLiteral("createCompetition")), Qt::LeftButton);

        competition::CompetitionFormScreen* form = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (form = qobject_cast<competition::CompetitionFormScreen*>(nav->top())) != nullptr;
        }));
        QTest::keyClicks(form->nameField(), QStringLiteral("Club Open"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        competition::EventSetupWizard* wizard = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (wizard = qobject_cast<competition::EventSetupWizard*>(nav->top())) != nullptr; }));
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Event Setup"));

        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(database.startsWith(appHome.path()));
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral(
                    "SELECT name || '|' || level || '|' || status || '|' || useDecimalScoringForAR || '|' || "
                    "useIssf40Shot || '|' || rangeOfficers || '|' || juryMembers FROM competitions")),
            QStringLiteral("Club Open|club|created|0|0|[]|[]"));

        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::men)->click();
        wizard->pairBox(training::EventType::airPistol10m, competition::Gender::women)->click();
        wizard->createButton()->click();
        QVERIFY(
            tarvex::test::waitUntil([&] { return nav->top() == list && list->competitions().size() == 1; }));
        QCOMPARE(
            tarvex::test::sqliteRead(database,
                QStringLiteral("SELECT group_concat(gender || ' ' || ruleSet || ' ' || matchType || ' ' || "
                               "participantCategory, ',') FROM (SELECT * FROM comp_events ORDER BY gender)")),
            QStringLiteral("men nr match40 open,women nr match40 open"));
    }

    void templateCompetitionTravelsThroughItsFile()
    {
        tarvex::test::TestHome appHome;
        qputenv("TMPDIR", appHome.filePath(QStringLiteral("tmp")).toUtf8());
        tarvex::test::AppWindow app;
        competition::registerCompetitionScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        auto actions = std::make_shared<tarvex::shell::test::RecordingSystemActions>();
        ServiceLocator::instance().registerInstance<SystemActions>(actions);
        Navigator* nav = root->navigator();
        competition::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        const auto addItem
            = [&](const QString& name) { return list->addMenuButton()->menu()->findChild<QAction*>(name); };

        addItem(QStringLiteral("add_template"))->trigger();
        QWidget* demo = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(app.window);
            return overlay
                && (demo = overlay->findChild<QWidget*>(QStringLiteral("template_demo45"))) != nullptr;
        }));
        QTest::mouseClick(demo, Qt::LeftButton);
        // Only what this test made counts: an earlier case's competitions may still be listed.
        const auto demos = [&] {
            QStringList ids;
            for (const competition::Competition& c : list->competitions()) {
                if (c.name == QLatin1String("Demo NVRA")) {
                    ids << c.id;
                }
            }
            return ids;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading() && demos().size() == 1; }, 10000));
        const QString id = demos().first();

        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
        competition::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            detail = qobject_cast<competition::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        detail->findChild<QToolButton*>(QStringLiteral("export"))
            ->menu()
            ->findChild<QAction*>(QStringLiteral("export_full"))
            ->trigger();
        QVERIFY(tarvex::test::waitUntil([&] { return !actions->shared.isEmpty(); }));
        QCOMPARE(QFileInfo(actions->shared.first()).fileName(), QStringLiteral("Demo_NVRA_full.txc"));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == list && !list->isLoading(); }));

        actions->openFilesAnswers = { QStringList { actions->shared.first() } };
        addItem(QStringLiteral("add_import"))->trigger();
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading() && demos().size() == 2; }, 10000));
        // Read on the application's own connection: the file may sit in an earlier case's home.
        storage::Database* db
            = QCoro::waitFor(ServiceLocator::instance().lookup<storage::DatabaseHelper>()->database());
        QStringList rows;
        for (const Json& row : db->rawQuery(QStringLiteral(
                 "SELECT COUNT(a.id) AS n, SUM(a.laneNumber = a.bibNumber) AS same FROM competitions c JOIN "
                 "relay_groups g ON g.competitionId = c.id JOIN relays r ON r.relayGroupId = g.id JOIN "
                 "player_assignments a ON a.relayId = r.id WHERE c.name = 'Demo NVRA' GROUP BY c.id"))) {
            rows << QString::fromStdString(row.dump());
        }
        QCOMPARE(rows, QStringList({ "{\"n\":45,\"same\":45}", "{\"n\":45,\"same\":45}" }));
    }
};

TARVEX_TEST_MAIN(TstCompetitionsFromStart)
#include "tst_competitions_from_start.moc"
