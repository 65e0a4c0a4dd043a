/*
 * Starts the whole application against a fake realtime database, publishes a competition from its
 * detail screen and reads back what the database received. The options file naming that database
 * is written before the application starts, and the competition is stored before the list screen
 * is opened. From there the test goes through the door, the role card and the competition's card,
 * and waits for each screen to come on top. The stored competition's id links the steps: it names
 * the card, ends the scoreboard link and forms the database path.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "competition/competition_repository.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/controller/controller_seams.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_webapp_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// Writes the cloud options as JSON where CloudBackend looks for them. The test's checks rest on
// two entries: the database address, which points at the fake, and the live site host, which must
// reappear in the scoreboard link.
void writeDeployment(const QString& databaseUrl)
{
    const QString path = CloudBackend::optionsFilePath();
    // QFile::open does not create missing folders, so the parent path has to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QByteArray::fromStdString(Json { { "apiKey", "key" }, { "appId", "app" },
        { "messagingSenderId", "1" }, { "projectId", "tarvex-test" }, { "databaseUrl", databaseUrl },
        { "storageBucket", "bucket" }, { "androidClientId", "a" }, { "iosClientId", "i" },
        { "iosBundleId", "b" },
        { "liveSiteHost",
            "live.example.org" } }.dump()));
}

} // namespace

class TstWebappFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs even when a failed check ended the test early, after the test's locals are destroyed.
    // CloudBackend is reset through a static call, as its state does not belong to any object of
    // the test.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void aCompetitionIsPublishedFromItsDetailScreen()
    {
        // Locals are destroyed in reverse order, so the window goes before the desk registers, the
        // fake database and the home declared above it.
        test::TestHome appHome;
        test::FakeRealtimeDatabase database;
        QVERIFY(database.listen());
        // The address is taken from the database once it listens, and has to be in the options
        // file before runApplication below.
        writeDeployment(database.baseUrl());
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        // waitFor runs an event loop until the start-up coroutine has finished, so the root is
        // available on the next line.
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));

        // The range controller's live writes go through the same client.
        auto live = tarvex::test::registry().lookup<range::LivePublishing>();
        // The cast checks which implementation the registry hands out, and the next line that it
        // is switched on with the options written above.
        QVERIFY(dynamic_cast<range::contest::ControllerLivePublishing*>(live.get()) != nullptr);
        QVERIFY(live->isLivePublishingEnabled());

        competition::Competition stored = competition::newCompetition(
            QStringLiteral("Harbour Open"), QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        auto repository = tarvex::test::registry().lookup<competition::CompetitionRepository>();
        // Stored straight through the repository, with no screen involved, so the list finds
        // exactly one competition when it loads.
        QVERIFY(QCoro::waitFor(repository->insertCompetition(stored)));

        // The wait above has proved the type of the top screen, which is what allows the
        // static_cast.
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* chooser = nullptr;
        // The lambda assigns and tests in one expression, so the pointer that ended the wait is
        // the one used afterwards.
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RoleChooserScreen*>(nav->top())) != nullptr; }));
        QTest::mouseClick(chooser->cardViews().at(3), Qt::LeftButton);
        range::contest::CompetitionListScreen* list = nullptr;
        // Being on top is not enough: the card is looked up right after this, so the list must
        // also have finished loading and hold its one competition.
        QVERIFY(test::waitUntil([&] {
            list = qobject_cast<range::contest::CompetitionListScreen*>(nav->top());
            return list != nullptr && !list->isLoading() && list->competitions().size() == 1;
        }));
        auto* card = list->findChild<QWidget*>(QStringLiteral("competitionCard_") + stored.id);
        QVERIFY(card != nullptr);
        QTest::mouseClick(card, Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        // Waits for the link label as well as the screen, since the comparison below dereferences
        // the label without a null check.
        QVERIFY(test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr
                && detail->findChild<QLabel*>(QStringLiteral("liveScoreboardLink")) != nullptr;
        }));
        QCOMPARE(detail->findChild<QLabel*>(QStringLiteral("liveScoreboardLink"))->text(),
            QStringLiteral("https://live.example.org/?comp=") + stored.id);

        // The action is triggered directly rather than through a click on a widget that shows it.
        detail->findChild<QAction*>(QStringLiteral("web_sync"))->trigger();
        auto* messenger = SnackBarMessenger::of(detail);
        QVERIFY(messenger != nullptr);
        // Only the exact success text ends the wait; with any other message the polling goes on
        // until the 10 s are over and the test fails.
        QVERIFY(test::waitUntil(
            [&] {
                return messenger->currentText() == QStringLiteral("Competition fully synced to webapp ✓");
            },
            10000));
        // Read from the fake database, so it shows what was really sent and not just what the
        // screen reported.
        const Json config
            = database.valueAt(QStringLiteral("/competitions/") + stored.id + QStringLiteral("/config"));
        QCOMPARE(QString::fromStdString(config["name"].get<std::string>()), QStringLiteral("Harbour Open"));
        // The test itself never sets this flag, yet the published config must carry it as true;
        // get<bool>() throws if the value is not a boolean.
        QVERIFY(config["scheduleReleased"].get<bool>());
    }
};

TARVEX_TEST_MAIN(TstWebappFromStart)
} // namespace tst_webapp_from_start
#include "tst_webapp_from_start.moc"
