/*
 * Opens a database file inside a test home and offers helpers that build a record, adjust it and
 * insert it directly through db, not through the repository. Later helpers take the records or ids
 * that earlier ones returned, so a test works downwards from competition to event and player, then
 * group, relay and assignment. The repository under test reads the same database through the
 * shared helper.
 */
#pragma once

#include "competition/competition_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QCoroTask>

#include <memory>

#include "tests/support/test_home.h"

namespace tarvex::competition::test
{

// A fresh database and one repository over it, with short ways to lay out a competition.
struct CompetitionFixture {
    // Members are initialised in the order they are declared, and each needs the one before: the
    // helper takes its path from home, and the repository is built on the helper.
    CompetitionFixture()
        : home(std::make_unique<tarvex::test::TestHome>())
        , helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) }))
        , repo(std::make_unique<CompetitionRepository>(*helper))
    {
        // Runs the task that opens the database to its end, so db can be used as soon as the
        // constructor returns.
        db = *storage::test::run(helper->database())->value;
    }

    // The repository goes before the helper it refers to. The test home, destroyed later as a
    // member, outlasts both.
    ~CompetitionFixture()
    {
        repo.reset();
        helper.reset();
    }

    // A fixed id replaces the generated one, so tests can refer to the competition by a constant.
    Competition competition(const QString& id = QStringLiteral("c1"))
    {
        Competition c
            = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        c.id = id;
        db->insert(QStringLiteral("competitions"), competitionToMap(c));
        return c;
    }

    // The match mode is fixed at match60; a test that needs another has to build its own event.
    CompEvent event(const QString& competitionId, training::EventType type, RuleSet ruleSet = RuleSet::issf,
        ParticipantCategory category = ParticipantCategory::open, Gender gender = Gender::men)
    {
        CompEvent e
            = newCompEvent(competitionId, type, training::MatchMode::match60, gender, category, ruleSet);
        db->insert(QStringLiteral("comp_events"), compEventToMap(e));
        return e;
    }

    // Without a bib the number stays unset rather than becoming 0.
    CompPlayer player(
        const QString& competitionId, const QString& name, std::optional<int> bib = std::nullopt)
    {
        CompPlayer p = newCompPlayer(competitionId, name);
        p.bibNumber = bib;
        db->insert(QStringLiteral("comp_players"), compPlayerToMap(p));
        return p;
    }

    // The competition id is taken from the event, so the player should belong to the same
    // competition. The record is given no id of its own.
    void registration(const CompEvent& e, const CompPlayer& p)
    {
        db->insert(QStringLiteral("comp_registrations"),
            registrationToMap(CompRegistration {
                std::nullopt, e.competitionId, e.id, p.id, QDateTime::currentDateTime() }));
    }

    RelayGroup group(const QString& competitionId, const QString& eventType = QStringLiteral("airRifle10m"))
    {
        RelayGroup g = newRelayGroup(competitionId, eventType);
        db->insert(QStringLiteral("relay_groups"), relayGroupToMap(g));
        return g;
    }

    // The counter is added to the id newRelay made, so two relays of one group and number differ
    // (..._1, ..._2) even if their generated ids are equal.
    Relay relay(
        const RelayGroup& g, int number, RelayStatus status = RelayStatus::pending, bool locked = false)
    {
        Relay r = newRelay(g.id, number);
        r.id += QStringLiteral("_") + QString::number(++relaySerial);
        r.status = status;
        r.isLocked = locked;
        db->insert(QStringLiteral("relays"), relayToMap(r));
        return r;
    }

    // The record has no id, and assignmentToMap leaves the key out. The number the insert returns
    // is what shot() takes as its assignment id.
    qint64 assignment(const Relay& r, const CompPlayer& p, int lane,
        AssignmentStatus status = AssignmentStatus::shooting, double total = 0.0, double decimal = 0.0)
    {
        Assignment a;
        a.relayId = r.id;
        a.playerId = p.id;
        a.laneNumber = lane;
        a.status = status;
        a.totalScore = total;
        a.totalDecimalScore = decimal;
        return db->insert(QStringLiteral("player_assignments"), assignmentToMap(a));
    }

    // Only builds the shot; the test has to store it. The whole score is the decimal one cut off,
    // not rounded: 10.9 gives 10. Sighters go into series 0 and all other shots into series 1,
    // whatever their number.
    CompShot shot(qint64 assignmentId, int number, double decimal, bool sighter = false)
    {
        CompShot s;
        s.assignmentId = assignmentId;
        s.shotNumber = number;
        s.seriesNumber = sighter ? 0 : 1;
        s.score = static_cast<int>(decimal);
        s.decimalScore = decimal;
        s.isSighter = sighter;
        return s;
    }

    // The table name is joined into the SQL text because a name cannot be bound as a parameter;
    // pass a literal.
    qint64 count(const QString& table)
    {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).get<qint64>();
    }

    // Keep home, helper and repo in this order, which the constructor's initialisers depend on.
    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<CompetitionRepository> repo;
    // Not owned here; set once the helper has opened the database.
    storage::Database* db = nullptr;
    int relaySerial = 0;
};

} // namespace tarvex::competition::test
