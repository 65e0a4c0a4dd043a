#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_service.h"
#include "accounts/cloud_document_store.h"
#include "accounts/cloud_sync_service.h"
#include "accounts/clubs/club_cloud_sync.h"
#include "accounts/clubs/remote_club_service.h"
#include "analysis/analysis_service.h"
#include "analysis/records/rag_service.h"
#include "audio/ui/door_shot_sound.h"
#include "composition/composition_root.h"
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "players/ui/match_report_slot.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::composition;

// What one module reads of another's, looked up in the root once its screens are registered.
using RootCheck = std::function<bool(CompositionRoot&)>;
Q_DECLARE_METATYPE(RootCheck)

class tst_CompositionRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::registry().reset();
        shell::CloudBackend::resetForTests();
    }

    // The root's screens put its report pages into the registry, where the openers' factories find
    // them, filled once the services are up: the first generation's report with the analysis overlay,
    // the report with the film's action, and the certificate.
    void theRootsReportPagesReachTheRegistryFilled()
    {
        test::TestHome home;
        shell::ServiceLocator& locator = tarvex::test::registry();
        CompositionRoot root(locator);
        // The services go before the registers their builders hold.
        const auto reset = qScopeGuard([&locator] { locator.reset(); });
        root.registerScreens();
        QCoro::waitFor(root.registerServices());

        const std::shared_ptr<const players::ui::MatchReportPages> pages
            = players::ui::registeredMatchReportPages(locator);
        QCOMPARE(pages.get(), &root.reportPages());
        QVERIFY(pages->report);
        QVERIFY(pages->certificate);
        players::ui::MatchReportRequest request;
        request.generation = 1;
        std::unique_ptr<QWidget> page(pages->report(request));
        auto* report = qobject_cast<match_report::MatchReportScreen*>(page.get());
        QVERIFY(report);
        QVERIFY(report->legacyOverlay());
        QVERIFY(report->action(QStringLiteral("matchVideo")));
        std::unique_ptr<QWidget> certificate(pages->certificate(players::ui::CertificateRequest {}));
        QVERIFY(certificate);
        QCOMPARE(certificate->objectName(), QStringLiteral("certificatePage"));
    }

    // Without cloud options nothing of sign-in or the cloud stores is registered, so the callers
    // that ask first find nothing; the analysis keeps its own caches per screen and the records'
    // service is one for the process.
    void anOfflineStartRegistersNoCloudService()
    {
        test::TestHome home;
        shell::ServiceLocator& locator = tarvex::test::registry();
        CompositionRoot root(locator);
        const auto reset = qScopeGuard([&locator] { locator.reset(); });
        root.registerScreens();
        QCoro::waitFor(root.registerServices());

        QVERIFY(!locator.isRegistered<accounts::AuthService>());
        QVERIFY(!locator.isRegistered<accounts::CloudDocumentStore>());
        QVERIFY(!locator.isRegistered<accounts::CloudSyncService>());
        QVERIFY(!locator.isRegistered<accounts::AccountSyncCoordinator>());
        QVERIFY(!locator.isRegistered<clubs::RemoteClubService>());
        QVERIFY(!locator.isRegistered<clubs::ClubCloudSync>());

        const std::shared_ptr<analysis::AnalysisService> first = locator.lookup<analysis::AnalysisService>();
        QVERIFY(first);
        QVERIFY(locator.lookup<analysis::AnalysisService>().get() != first.get());
        const std::shared_ptr<analysis::RagService> records = locator.lookup<analysis::RagService>();
        QVERIFY(records);
        QCOMPARE(locator.lookup<analysis::RagService>().get(), records.get());
    }

    // Each service of the range and the finals says that it is registered, once, in the registry's
    // own words, so a start-up log shows what the run has.
    void everyRegistrationSaysSoOnce()
    {
        test::TestHome home;
        test::LogCapture log;
        shell::ServiceLocator& locator = tarvex::test::registry();
        CompositionRoot root(locator);
        const auto reset = qScopeGuard([&locator] { locator.reset(); });
        root.registerScreens();
        QCoro::waitFor(root.registerServices());
        for (const char* service : { "Announcer", "FirebaseCompetitionSyncService", "LaneManager",
                 "OperationsLogService", "TimerService", "SessionService", "StressTestService",
                 "ControllerService", "PracticeProgressService", "FirebasePushService",
                 "PracticeGroupService", "PracticeTemplateService", "PracticeSessionGroupService",
                 "PracticeFirebaseSyncService", "CompetitionSessionService", "FinalsSessionService" }) {
            const QString line = QStringLiteral("[ServiceLocator] %1 registered").arg(QLatin1String(service));
            QVERIFY2(log.lines().count(line) == 1, qPrintable(line));
        }
    }

    // A register left empty fails quietly (a silent launch, a page saying the part is not there), so
    // each one a higher module fills for a lower one is checked where the root owns it.
    void registeringTheScreensFillsWhatLowerModulesRead_data()
    {
        QTest::addColumn<RootCheck>("filled");
        QTest::newRow("the entry screens' launch shot is the audio module's")
            << RootCheck([](CompositionRoot& root) {
                   const auto& shot = root.shellRoutes().roles.doorShotSound;
                   return shot && dynamic_cast<audio::DoorShotSound*>(shot().get()) != nullptr;
               });
        QTest::newRow("the Velorin Analysis shares the report module's session PDF") << RootCheck(
            [](CompositionRoot& root) { return bool(root.analysisRegisters().velorin.sessionPdf); });
        QTest::newRow("a stored session opens the headband module's Velorin Analysis")
            << RootCheck([](CompositionRoot& root) { return bool(root.reportPages().velorinAnalysis); });
        // The chooser the TX ACADEMY card opens hands its runs the root's one clock, not a clock of
        // their own that the environment's pace or a test's manual ticks would not reach.
        QTest::newRow("the simulation's live runs take the root's clock")
            << RootCheck([](CompositionRoot& root) {
                   const auto& open = root.shellRoutes().roles.championshipSimulationChooser;
                   if (!open || !root.modeRegisters().simulationTicks) {
                       return false;
                   }
                   std::unique_ptr<QWidget> page(open());
                   auto* chooser = qobject_cast<simulation::RangeSimulationChooserScreen*>(page.get());
                   return chooser && chooser->services().ticks == root.modeRegisters().simulationTicks;
               });
    }

    void registeringTheScreensFillsWhatLowerModulesRead()
    {
        QFETCH(RootCheck, filled);
        test::TestHome home;
        shell::ServiceLocator locator;
        CompositionRoot root(locator);
        root.registerScreens();
        QVERIFY(filled(root));
    }
};

TARVEX_TEST_MAIN(tst_CompositionRoot)
#include "tst_composition_root.moc"
