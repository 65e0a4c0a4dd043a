/*
 * Runs a final end to end on a started range, with the session service, repository, lanes and
 * controller all taken from one service registry instead of built by hand. The first test feeds
 * shots straight into virtual lanes. The second goes through fake targets, so commands and shots
 * cross the link and several checks have to wait for them. In both, the final and its entries are
 * saved before the session starts it by id, and the results are read from the session's engine and
 * the controller's lanes.
 */
#include "competition/competition_records.h"
#include "shell/application_services.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "players/player.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "training/shot.h"

#include <QCoroTask>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include "finals_range_rig.h"

using namespace tarvex;
using namespace tarvex::range;

// Both tests work on the same registry, so each must take its services down at the end or the next
// one would start a range on top of them.
class tst_FinalsWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finalIsRunFromTheRegistryOnTheControllersLanes()
    {
        // Declared first so that it is destroyed last, after the log capture and the local service
        // pointers.
        test::TestHome home;
        // The capture has to exist before startRange, because the two lines checked below are
        // logged while the range starts.
        test::LogCapture log;
        auto& locator = tarvex::test::registry();
        std::shared_ptr<ControllerService> controller = finals_test::startRange(locator);
        QVERIFY(controller);
        QVERIFY(log.contains(QStringLiteral("[ServiceLocator] FinalsSessionService registered")));
        QVERIFY(log.contains(QStringLiteral("[ServiceLocator] finalsShootOffsForLane wired")));

        // Two finalists on two lanes of the range.
        auto repository = locator.lookup<finals::FinalsRepository>();
        finals::Final final = finals::newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        QList<finals::FinalsEntry> entries;
        // Lane and start rank take the same number here, 3 and 4, so the entries stay easy to tell
        // apart in the armed lanes below.
        for (int lane : { 3, 4 }) {
            finals::FinalsEntry entry = finals::newFinalsEntry(
                final.id, QStringLiteral("L%1").arg(lane), finals::QualSource::nrPaper);
            entry.lane = lane;
            entry.startRank = lane;
            entries.append(entry);
            players::Player shooter;
            shooter.name = entry.name;
            // The lane is set up by hand for a finals session, with the shooter's name equal to
            // the entry's. No target is connected in this test.
            QVERIFY(controller->lanes().registerVirtualLane(
                lane, training::EventType::airRifle10m, SessionType::finals, shooter, true));
        }
        // startFinal receives nothing but the id, so the final and its entries must be stored
        // before it runs.
        QCoro::waitFor(repository->saveNewFinalWithEntries(final, entries, {}));

        auto session = locator.lookup<finals::FinalsSessionService>();
        // startFinal answers with a refusal text; an empty string means the final has started.
        QCOMPARE(QCoro::waitFor(session->startFinal(final.id)), QString());
        QVERIFY(controller->finalsSlots().hasCurrentFinal());
        session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        QCOMPARE(session->engine()->state().armedLanes, (QList<int> { 3, 4 }));

        // A shot on the lane reaches the final through the controller's tap.
        training::Shot shot;
        shot.decimalScore = 10.4;
        shot.x = 0.5;
        shot.y = 0.5;
        // The shot is given to the lane, not to the session, so the engine can count it only if
        // the two are wired together.
        QVERIFY(controller->lanes().addShot(3, shot, false));
        QCOMPARE(session->engine()->state().entryOnLane(3)->shots.size(), 1);
        QCOMPARE(session->engine()->state().entryOnLane(3)->cumulative, 10.4);

        // The final is closed while its controller still exists; the controller is disposed before
        // the registry lets go of the services.
        session->closeFinal();
        controller->dispose();
        locator.reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    void finalistsOfACompetitionGoOnTheirTargets()
    {
        test::TestHome home;
        auto& locator = tarvex::test::registry();
        std::shared_ptr<ControllerService> controller = finals_test::startRange(locator);
        QVERIFY(controller);
        storage::Database& db = *QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());

        namespace comp = tarvex::competition;
        comp::Competition competition
            = comp::newCompetition(QStringLiteral("Winter Cup"), QDateTime::currentDateTime());
        // Competition, event and player are written as rows straight into the tables, which the
        // final's entry then refers to by id.
        db.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        comp::CompEvent event = comp::newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db.insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        comp::CompPlayer player = comp::newCompPlayer(competition.id, QStringLiteral("Finalist Three"));
        db.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));

        test::FakeTarget target;
        // The target joins lane 3 before the final starts, as the SET_COMP counted below is sent
        // to it during startFinal.
        QVERIFY(QCoro::waitFor(finals_test::connectTarget(*controller, target, 3)));

        finals::Final final = finals::newFinal(competition.id, QStringLiteral("airRifle10m"));
        finals::FinalsEntry entry
            = finals::newFinalsEntry(final.id, player.name, finals::QualSource::issfElectronic);
        // This ties the entry to the stored competition player. The assignment on lane 9 is
        // checked against the same id after the move.
        entry.playerId = player.id;
        entry.lane = 3;
        entry.startRank = 1;
        auto repository = locator.lookup<finals::FinalsRepository>();
        QCoro::waitFor(repository->saveNewFinalWithEntries(final, { entry }, {}));

        auto session = locator.lookup<finals::FinalsSessionService>();
        QCOMPARE(QCoro::waitFor(session->startFinal(final.id)), QString());
        QCOMPARE(target.receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        QCOMPARE(
            controller->lanes().getLane(3)->sessionType, std::optional<SessionType>(SessionType::finals));
        QCOMPARE(controller->competitionContext().assignments.size(), 1);

        // Sighting starts the lane; arming the window reaches the target through the final's assignment.
        session->sendFinalsCommand(finals::FinalsCommand::start);
        QVERIFY(controller->lanes().getLane(3)->isSessionActive);
        session->sendFinalsCommand(finals::FinalsCommand::timeExpired);
        session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        // The command arrives over the link some time later, so the test polls. It accepts MATCH
        // anywhere in the list, whatever phase came first.
        QVERIFY(test::waitUntil([&target] {
            for (const Json& command : target.receivedCommands(QStringLiteral("COMP_PHASE"))) {
                if (command.value("COMP_PHASE", std::string()) == "MATCH") {
                    return true;
                }
            }
            return false;
        }));

        // Five shots from the target fill Series 1; the closed window puts the target back to sighters.
        for (int shot = 0; shot < 5; ++shot) {
            target.sendShot(0.5, -0.5);
            // Each shot is awaited before the next is sent, so the engine's count must climb 1, 2,
            // 3, 4, 5 and a lost shot is noticed at once.
            QVERIFY(test::waitUntil([&session, shot] {
                return session->engine()->state().entryOnLane(3)->shots.size() == shot + 1;
            }));
        }
        // Here the last phase counts: an earlier SIGHTER in the list would not show that the
        // target left MATCH after the fifth shot.
        QVERIFY(test::waitUntil([&target] {
            const QList<Json> phases = target.receivedCommands(QStringLiteral("COMP_PHASE"));
            return !phases.isEmpty() && phases.last().value("COMP_PHASE", std::string()) == "SIGHTER";
        }));

        // The target on lane 3 fails; paused, the finalist moves to lane 9 with every shot.
        test::FakeTarget spare;
        QVERIFY(QCoro::waitFor(finals_test::connectTarget(*controller, spare, 9)));
        // The filled window is confirmed and the final paused before the transfer is asked for.
        session->confirmWindow();
        session->sendFinalsCommand(finals::FinalsCommand::pause);
        const finals::FinalsSessionService::Transfer transfer = QCoro::waitFor(session->transferLane(3, 9));
        QCOMPARE(transfer.refusal, QString());
        QVERIFY(transfer.moved);
        QVERIFY(!transfer.restoreFailed);
        // The old target is told once that its competition ended, and the new one is set up once
        // and given the five shots already fired.
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_END")).size(), 1);
        QCOMPARE(spare.receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        QCOMPARE(spare.restoredShots().size(), 5);
        QVERIFY(test::waitUntil([&spare] {
            const QList<Json> phases = spare.receivedCommands(QStringLiteral("COMP_PHASE"));
            return !phases.isEmpty() && phases.last().value("COMP_PHASE", std::string()) == "SIGHTER";
        }));
        // Engine, lane state, assignment and stored entry must all agree on lane 9, and lane 3
        // must have lost its shooter.
        QCOMPARE(session->engine()->state().entryOnLane(9)->shots.size(), 5);
        QCOMPARE(controller->lanes().getLane(9)->matchShots.size(), std::size_t(5));
        QVERIFY(!controller->lanes().getLane(3)->shooter);
        QCOMPARE(controller->competitionContext().assignmentForLane(9)->playerId, player.id);
        const QList<finals::FinalsEntry> stored = QCoro::waitFor(repository->getFinalsEntries(final.id));
        // Still one entry: the move changed the lane of the stored row and added no second one.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().lane, 9);

        session->closeFinal();
        controller->dispose();
        locator.reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsWiring)
#include "tst_finals_wiring.moc"
