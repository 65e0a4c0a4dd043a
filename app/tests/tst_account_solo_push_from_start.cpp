/*
 * Runs the solo trainer app against a fake cloud server and checks that a finished practice
 * session reaches the signed-in account in a single commit. The stored state comes first: cloud
 * options, a cached user and a refresh token for one shared uid. The test then opens the solo
 * home, links the account to the guest player, sends two shots and saves the completed session.
 * The checks read the app's database and the documents and commit count held by the fake server.
 */
#include "desk_registers.h"
#include "accounts/account_link_service.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "accounts/app_user.h"
#include "accounts/auth_gateway.h"
#include "accounts/tests/test_browser.h"
#include "accounts/ui/account_screen_registration.h"
#include "platform/secret_store.h"
#include "shell/app_settings_repository.h"
#include "shell/ui/role_screens.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/fake_cloud_server.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"
#include "training/session_enums.h"

namespace tst_account_solo_push_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using test::SoloTrainerApp;

class TstAccountSoloPushFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function has returned, even when a failed QVERIFY left it
    // early. The function's locals, trainer and cloud among them, are already destroyed by then.
    void cleanup()
    {
        test::endSoloTrainerApp();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    void aSessionCompletedOnTheSoloScreenIsPushedOnceAsOneBatch()
    {
        // The trainer's home is the application's home: everything below is written into it.
        SoloTrainerApp trainer;
        test::FakeCloudServer cloud;
        QVERIFY(cloud.listen());
        {
            // The inner scope closes the file, which flushes the options to disk before the app's
            // screens are opened.
            const QString path = shell::CloudBackend::optionsFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(cloud.cloudOptions().dump()));
        }
        // An account signed in on an earlier run, tied to the guest.
        test::FakeCloudServer::Account account;
        account.email = QStringLiteral("guest@example.com");
        account.displayName = QStringLiteral("Guest Shooter");
        account.providerIds = { QStringLiteral("google.com") };
        const QString uid = cloud.addAccount(account).uid;
        auto secrets = std::make_shared<test::MemorySecretStore>();
        // The token is issued for the same uid as the cached user written below, so both halves of
        // the stored sign-in name one account.
        secrets->values.insert(
            QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey), cloud.issueRefreshToken(uid));
        {
            PreferenceStore preferences;
            accounts::AppUser user;
            user.uid = uid;
            user.displayName = account.displayName;
            user.email = account.email;
            user.providerIds = account.providerIds;
            preferences.setString(
                QString::fromLatin1(accounts::AuthGateway::kCachedUserKey), jsonText(user.toJson()));
        }
        tarvex::test::registry().registerInstance<SecretStore>(secrets);
        tarvex::test::registry().registerInstance<shell::SystemActions>(
            std::make_shared<accounts::test::TestBrowser>());
        accounts::registerAccountScreens(
            trainer.routes.roles, tarvex::test::registry(), tarvex::test::noClubScreens);

        players::ui::MatchSelectorScreen* soloHome = trainer.openSoloHome();
        QVERIFY(soloHome != nullptr);
        const QString database = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        // Waiting here means the link is finished before the table is read and before a session
        // exists.
        QCoro::waitFor(
            tarvex::test::registry().lookup<accounts::AccountLinkService>()->linkAccountPlayer(
                uid, QStringLiteral("builtin-guest")));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT player_id FROM account_player_link")),
            QStringLiteral("builtin-guest"));
        // Taken after the link, so commits already made by this point don't count towards the
        // session's push.
        const int commitsBefore = cloud.commitCount();

        QVERIFY(trainer.chooseInModeDialog(
            *soloHome, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* screen = trainer.soloScreen();
        QVERIFY(screen != nullptr);
        QVERIFY(test::waitUntil([&] { return screen->controller().state.isConnected; }, 10000));
        trainer.target.sendShot(0.0, 2.0, Json { { "score", 10 }, { "decimalScore", 10.5 } });
        trainer.target.sendShot(1.0, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        // Sums over all series, so two shots give 2 whether they share one series or fall into
        // two.
        const auto matchShots = [&] {
            int count = 0;
            for (const training::Series& series : screen->controller().state.series) {
                count += series.shots.size();
            }
            return count;
        };
        // The id must be filled in as well as the shots counted, because the document path below
        // is built from it.
        QVERIFY(test::waitUntil(
            [&] { return matchShots() == 2 && !screen->controller().state.sessionId.isEmpty(); }, 10000));
        const QString sessionId = screen->controller().state.sessionId;
        // The session ends as the screen ends it: its phase complete, then its state saved.
        screen->controller().state.phase = training::MatchPhase::complete;
        screen->controller().state.needsSave = true;
        QCoro::waitFor(screen->controller().saveSessionState());
        const QString sessionPath = QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + sessionId;
        QVERIFY(test::waitUntil([&] { return cloud.documents.contains(sessionPath); }, 10000));
        // Leaves time for a second push to arrive; without the pause, a duplicate landing just
        // after the first would escape the count.
        QTest::qWait(200);
        // Exactly one more: with 3 commits before, 4 passes and 5 fails.
        QCOMPARE(cloud.commitCount(), commitsBefore + 1);
        // The trailing slash limits the count to documents beneath the session, leaving out the
        // session's own.
        QCOMPARE(cloud.documentPaths(sessionPath + QStringLiteral("/")).size(), 2);
        QCOMPARE(QString::fromStdString(cloud.documents[sessionPath]["status"].get<std::string>()),
            QStringLiteral("complete"));
    }
};

TARVEX_TEST_MAIN(TstAccountSoloPushFromStart)
} // namespace tst_account_solo_push_from_start
#include "tst_account_solo_push_from_start.moc"
