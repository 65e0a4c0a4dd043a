#include "finals/finals_repository.h"
#include "finals/finals_session_service.h"
#include "players/player.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "shell/service_registry.h"
#include "storage/database_helper.h"
#include "training/shot.h"

#include <QCoroTask>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

class tst_FinalsWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finalIsRunFromTheRegistryOnTheControllersLanes()
    {
        test::TestHome home;
        test::LogCapture log;
        QCoro::waitFor(shell::runServiceLocator());
        auto& locator = shell::ServiceLocator::instance();
        WsServerSettings links;
        links.port = 0;
        links.discoveryPort = 0;
        setDisplayLinkSettings(links);
        registerRangeServices(locator);
        QVERIFY(log.contains(QStringLiteral("[ServiceLocator] FinalsSessionService registered")));
        std::shared_ptr<ControllerService> controller = startControllerService(locator);
        QVERIFY(controller);
        QVERIFY(log.contains(QStringLiteral("[ServiceLocator] finalsShootOffsForLane wired")));

        // Two finalists on two lanes of the range.
        auto repository = locator.lookup<finals::FinalsRepository>();
        finals::Final final = finals::newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        QList<finals::FinalsEntry> entries;
        for (int lane : { 3, 4 }) {
            finals::FinalsEntry entry = finals::newFinalsEntry(
                final.id, QStringLiteral("L%1").arg(lane), finals::QualSource::nrPaper);
            entry.lane = lane;
            entry.startRank = lane;
            entries.append(entry);
            players::Player shooter;
            shooter.name = entry.name;
            QVERIFY(controller->lanes().registerVirtualLane(
                lane, training::EventType::airRifle10m, SessionType::finals, shooter, true));
        }
        QCoro::waitFor(repository->saveNewFinalWithEntries(final, entries, {}));

        auto session = locator.lookup<finals::FinalsSessionService>();
        QCOMPARE(QCoro::waitFor(session->startFinal(final.id)), QString());
        QVERIFY(controller->finalsSlots().hasCurrentFinal());
        session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        QCOMPARE(session->engine()->state().armedLanes, (QList<int> { 3, 4 }));

        // A shot on the lane reaches the final through the controller's tap.
        training::Shot shot;
        shot.decimalScore = 10.4;
        shot.x = 0.5;
        shot.y = 0.5;
        QVERIFY(controller->lanes().addShot(3, shot, false));
        QCOMPARE(session->engine()->state().entryOnLane(3)->shots.size(), 1);
        QCOMPARE(session->engine()->state().entryOnLane(3)->cumulative, 10.4);

        session->closeFinal();
        controller->dispose();
        locator.reset();
        storage::DatabaseHelper::resetInstance();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsWiring)
#include "tst_finals_wiring.moc"
