/*
 * Gives tests a competition session over a real controller and database, and the steps to bring a
 * relay to life in it. The constructor stores the competition, event, group and relay; a test then
 * registers a target, adds an entrant, loads the relay and shoots. Shots travel from the fake
 * target through the controller to the session, and sql() reads back what was stored.
 */
#pragma once

#include "competition/competition_repository.h"
#include "range/controller/comp_session.h"
#include "range/controller/tests/controller_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::range::test
{

namespace comp = tarvex::competition;

// The competition waits at a few hundred milliseconds; the periodic passes run only by hand.
inline CompSessionTiming fastCompTiming()
{
    CompSessionTiming timing;
    timing.ackTimeoutMs = 300;
    timing.compShotsTimeoutMs = 600;
    // One hour in milliseconds, far beyond the length of a test.
    timing.periodicSyncMs = 3600000;
    return timing;
}

// A controller with a competition repository, its competition session, and a competition laid out in
// the database: one event, a relay of its group and one entrant per lane.
struct CompSessionFixture {
    // The true asks the base for its competition repository; without it competitionRepo.get()
    // would hand the session a null pointer. The null before it means that no network scan is
    // used.
    explicit CompSessionFixture(CompSessionTiming timing = fastCompTiming(),
        ControllerTiming controllerTiming = fastControllerTiming())
        : base(controllerTiming, nullptr, true)
        , session(std::make_unique<CompSession>(
              *base.controller, base.competitionRepo.get(), base.session.helper.get(), timing))
    {
        competition = comp::newCompetition(QStringLiteral("Autumn Cup"), QDateTime::currentDateTime());
        competition.level = comp::CompetitionLevel::national;
        // Rows go in from parent to child, as each later one carries the id of an earlier one: the
        // event and the group that of the competition, the relay that of the group.
        db().insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        event = comp::newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db().insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        db().insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        relay = comp::newRelay(group.id, 1);
        db().insert(QStringLiteral("relays"), comp::relayToMap(relay));
    }

    // Ends the session while the controller, repository and database helper it was given still
    // exist; the base takes those down afterwards.
    ~CompSessionFixture() { session.reset(); }

    storage::Database& db() { return *base.session.db; }
    ControllerService& controller() { return *base.controller; }
    LaneManager& lanes() { return base.lanes; }

    // An entrant with an assignment on the lane, registered for the fixture's event.
    Assignment entrant(int lane, std::optional<int> bib = std::nullopt)
    {
        comp::CompPlayer player = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(lane));
        // Set before the insert, so that the registration and the assignment below carry the same
        // id. Lane 1 gives "p1", which means one entrant per lane: a second call would insert that
        // id again.
        player.id = QStringLiteral("p%1").arg(lane);
        player.bibNumber = bib;
        db().insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
        db().insert(QStringLiteral("comp_registrations"),
            comp::registrationToMap(comp::CompRegistration {
                std::nullopt, competition.id, event.id, player.id, QDateTime::currentDateTime() }));
        Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = player.id;
        assignment.laneNumber = lane;
        assignment.status = comp::AssignmentStatus::assigned;
        // The insert returns the row's id, which tests need to find the shots of this assignment.
        assignment.id = db().insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
        return assignment;
    }

    // A registration of an entrant for another event of the competition.
    comp::CompEvent otherEvent(const QString& playerId, training::EventType type)
    {
        comp::CompEvent other = comp::newCompEvent(competition.id, type, training::MatchMode::match60,
            comp::Gender::men, comp::ParticipantCategory::open, comp::RuleSet::issf);
        db().insert(QStringLiteral("comp_events"), comp::compEventToMap(other));
        db().insert(QStringLiteral("comp_registrations"),
            comp::registrationToMap(comp::CompRegistration {
                std::nullopt, competition.id, other.id, playerId, QDateTime::currentDateTime() }));
        return other;
    }

    // A Black Box target on 127.0.0.<host>, registered on the lane.
    tarvex::test::FakeTarget& blackBoxTarget(int lane, int host)
    {
        tarvex::test::FakeTarget& target = base.addTarget(lane, host);
        // Set before registering, so the controller meets a Black Box target from its first
        // contact.
        target.setBlackBoxMode();
        const bool registered = base.registerTarget(target, std::nullopt, lane);
        Q_ASSERT(registered);
        Q_UNUSED(registered);
        return target;
    }

    RelayLoadResult load(
        const QList<Assignment>& assignments, const QHash<QString, comp::CompEvent>& own = {})
    {
        const auto done
            = run(session->loadRelayIntoLanes(assignments, event, competition, own, relay, 3), 10000);
        // A load that does not finish in time gives a default result, which callers notice by
        // comparing liveLanes.
        return done->done ? done->value.value_or(RelayLoadResult()) : RelayLoadResult();
    }

    // Shots over the live road: sighters, then the lane and its target in MATCH, then match shots.
    bool shootLive(tarvex::test::FakeTarget& target, int lane, int sighters, int match)
    {
        if (!lanes().getLane(lane)->isSessionActive) {
            lanes().startLaneSession(lane, training::MatchPhase::sighting);
        }
        for (int i = 0; i < sighters; ++i) {
            target.sendShot(0.5 * i, 1.0, Json { { "ts", nextTs++ } });
        }
        // Waits for the sighters to be committed before the phase changes, so that none is still
        // on its way when MATCH begins. The count is compared with what this call sent, so the
        // lane must have no earlier shots.
        if (!tarvex::test::waitUntil([&] { return session->committedShotCount(lane, true) == sighters; })) {
            return false;
        }
        run(session->setTargetPhase(QStringLiteral("MATCH"), lane));
        for (int i = 0; i < match; ++i) {
            // Match shot k lies at x = 0.2 * (k - 1), y = -0.5. The fifth is thus at 0.8, which a
            // test sends again as the same shot.
            target.sendShot(0.2 * i, -0.5, Json { { "ts", nextTs++ } });
        }
        return tarvex::test::waitUntil([&] { return session->committedShotCount(lane, false) == match; });
    }

    // Opens the database by its path instead of asking the repository, so a test compares stored
    // rows and not objects in memory.
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(base.session.path(), query); }

    // Declared before the session, so it is built first and destroyed last; the session's
    // constructor arguments come out of it.
    ControllerFixture base;
    std::unique_ptr<CompSession> session;
    comp::Competition competition;
    comp::CompEvent event;
    comp::RelayGroup group;
    comp::Relay relay;
    // Raised after each use, so that no two shots stamped from it share a time.
    qint64 nextTs = 1700000000000;
};

} // namespace tarvex::range::test
