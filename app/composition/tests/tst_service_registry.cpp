/*
 * Runs the whole service start-up on the shared test registry, with no cloud registrations, and
 * checks what it leaves behind: the order of the log, the services that can be looked up, the
 * seeded players and the values read from stored settings. Each test creates its TestHome first,
 * stores anything the start should find, and then drives runServiceLocator to its end. Registry
 * and finals values outlive a single test, so cleanup puts them back between tests.
 */
#include "audio/crowd_fx.h"
#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "composition/service_registry.h"
#include "platform/preference_store.h"
#include "players/academy_tour_service.h"
#include "players/player_auto_backup.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/player_preference_blobs.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/session_repository.h"

#include <QCoroTask>
#include <QTest>
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::composition;
using tarvex::storage::DatabaseHelper;

class tst_ServiceRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The settings repository is removed before the database helper it is built on. The two finals
    // values live outside the registry, so resetting it does not touch them; without the last two
    // lines the 9 and false of the stored settings test would still stand when the next test
    // starts.
    void cleanup()
    {
        tarvex::test::registry().reset();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        CloudBackend::resetForTests();
        setFinalsChampionHoldSeconds(6);
        setFinalsLdStandingsEnabled(true);
    }

    void offlineStartRegistersInOrder()
    {
        test::TestHome home;
        test::LogCapture log;
        // The capture has to exist before this call, since the lines checked below are written
        // while the services register.
        QCoro::waitFor(runServiceLocator(tarvex::test::registry()));

        auto& locator = tarvex::test::registry();
        QVERIFY(locator.isRegistered<DatabaseHelper>());
        QVERIFY(locator.isRegistered<AppSettingsRepository>());
        QVERIFY(locator.isRegistered<players::PlayerRepository>());
        QVERIFY(locator.isRegistered<training::SessionRepository>());
        QVERIFY(locator.lookup<tarvex::competition::CompetitionRepository>()->competitions().isEmpty());
        // A lookup proves more than isRegistered, because it runs the builder. The transfer
        // service pulls in the sync mapper and the player repository, and the backup pulls in the
        // player file service with its session store.
        QVERIFY(locator.lookup<players::PlayerTransferService>() != nullptr);
        QVERIFY(locator.lookup<players::PlayerAutoBackup>() != nullptr);
        // The home, the Academy hub and the tour share one tour memory.
        const auto tour = locator.lookup<tarvex::players::AcademyTourService>();
        QVERIFY(tour != nullptr);
        QCOMPARE(locator.lookup<tarvex::players::AcademyTourService>().get(), tour.get());
        auto finalsRepository = locator.lookup<tarvex::finals::FinalsRepository>();
        QVERIFY(finalsRepository != nullptr);
        // Comparing addresses shows that the finals tables go through the application's one helper
        // and not through a second one on the same data.
        QCOMPARE(&finalsRepository->databaseHelper(), tarvex::shell::applicationDatabaseHelper(tarvex::test::registry()).get());
        // Lazy singletons: built on the first lookup, the same one afterwards.
        auto sessions = locator.lookup<training::SessionRepository>();
        QVERIFY(sessions != nullptr);
        QCOMPARE(locator.lookup<training::SessionRepository>().get(), sessions.get());
        QCOMPARE(locator.lookup<DatabaseHelper>().get(), tarvex::shell::applicationDatabaseHelper(tarvex::test::registry()).get());
        // The registry hands out the one repository, so both share its cache.
        QCOMPARE(locator.lookup<AppSettingsRepository>().get(), tarvex::shell::applicationSettingsRepository(tarvex::test::registry()).get());

        // These lines must appear in this order but need not be neighbours: others, such as those
        // for the Announcer and CrowdFx, fall between them and are not checked here. The table
        // line comes from the settings repository itself, while the start awaits
        // ensureAppSettingsTable, so it precedes that repository's own registered line.
        const QStringList expected {
            QStringLiteral("[ServiceLocator] Initializing services..."),
            QStringLiteral("[ServiceLocator] Database initialized"),
            QStringLiteral("[ServiceLocator] PlayerRepository registered"),
            QStringLiteral("[ServiceLocator] SessionRepository registered"),
            QStringLiteral("[ServiceLocator] AccountSyncMapper registered"),
            QStringLiteral("[ServiceLocator] PlayerTransferService registered"),
            QStringLiteral("[ServiceLocator] CompetitionRepository registered"),
            QStringLiteral("[ServiceLocator] FinalsRepository registered"),
            QStringLiteral("[AppSettingsRepository] Creating app_settings table..."),
            QStringLiteral("[ServiceLocator] AppSettingsRepository registered"),
            QStringLiteral("[ServiceLocator] Firebase not initialized — auth/cloud disabled"),
            QStringLiteral("[ServiceLocator] All services initialized"),
        };
        qsizetype at = -1;
        const QStringList lines = log.lines();
        for (const QString& line : expected) {
            // Each search starts just after the previous match, and the initial -1 makes the first
            // one start at index 0. If the last match was at 4 and the next line stands only at 2,
            // the search from 5 returns -1, which is not above 4, and the check fails just as it
            // does for a line that is absent.
            const qsizetype found = lines.indexOf(line, at + 1);
            QVERIFY2(found > at, qPrintable(QStringLiteral("missing or out of order: ") + line));
            at = found;
        }
        // The registry logs this text when the cloud block throws, so its absence shows that the
        // block left by its early return.
        QVERIFY(!log.contains(QStringLiteral("auth/cloud registration skipped")));
    }

    // The blobs must be handed to the helper before the database is first opened, because the
    // built-in players are written when the file is created. A start that opened it earlier would
    // fail here.
    void builtInPlayersGetTheDefaultBlobs()
    {
        test::TestHome home;
        QCoro::waitFor(runServiceLocator(tarvex::test::registry()));
        storage::Database* db = QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());
        const QList<Json> rows = db->rawQuery(QStringLiteral(
            "SELECT trainingPreferences, announcementPreferences FROM players WHERE isBuiltIn = 1"));
        // QVERIFY leaves the test on failure, so first() is not called on an empty list.
        QVERIFY(!rows.isEmpty());
        const auto& training = trainingPreferencesBlobCodec();
        QCOMPARE(QString::fromStdString(rows.first()["trainingPreferences"].get<std::string>()),
            encodePrefBlob(training, training.defaultEnvelope()));
        QCOMPARE(QString::fromStdString(rows.first()["announcementPreferences"].get<std::string>()),
            defaultAnnouncementPreferencesBlob());
    }

    void finalsCopiesComeFromTheStoredSettings()
    {
        test::TestHome home;
        {
            // Written before the start, through a separate repository that is gone when the start
            // runs, so the values must come back from storage. Both differ from the 6 and true
            // that cleanup restores, so a start that loaded nothing could not pass.
            AppSettingsRepository writer(*tarvex::shell::applicationDatabaseHelper(tarvex::test::registry()));
            AppSettings stored;
            stored.finalsChampionHoldSeconds = 9;
            stored.finalsLdStandingsEnabled = false;
            QVERIFY(QCoro::waitFor(writer.saveAppSettings(stored)));
        }
        test::LogCapture log;
        QCoro::waitFor(runServiceLocator(tarvex::test::registry()));
        // The registry starts the two loads without awaiting them, so they may still be running
        // when waitFor returns. Each one sets its value before it logs, so once both lines are
        // there the copies can be compared.
        QVERIFY(test::waitUntil([&log] {
            return log.contains(QStringLiteral("[ServiceLocator] finalsChampionHoldSeconds=9"))
                && log.contains(QStringLiteral("[ServiceLocator] finalsLdStandingsEnabled=false"));
        }));
        QCOMPARE(finalsChampionHoldSeconds(), 9);
        QCOMPARE(finalsLdStandingsEnabled(), false);
    }

    void oneCrowdPlayerWithTheStoredLevel()
    {
        test::TestHome home;
        {
            PreferenceStore preferences;
            preferences.setString(QStringLiteral("crowd_fx.level"), QStringLiteral("full"));
            // The crowd player's builder opens a preference store of its own, so the level has to
            // be written out before the start.
            QVERIFY(preferences.sync());
        }
        test::LogCapture log;
        QCoro::waitFor(runServiceLocator(tarvex::test::registry()));
        QVERIFY(log.contains(QStringLiteral("[ServiceLocator] CrowdFx registered")));
        auto& locator = tarvex::test::registry();
        // The registered line above is logged before any player exists. This lookup builds it, and
        // the builder restores the stored level, so the test does not have to ask for that.
        auto crowd = locator.lookup<audio::CrowdFx>();
        QCOMPARE(crowd->level(), audio::CrowdFxLevel::full);
        QVERIFY(crowd->levelRead());
        QCOMPARE(locator.lookup<audio::CrowdFx>().get(), crowd.get());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ServiceRegistry)
#include "tst_service_registry.moc"
