#pragma once

#include "competition/competition_records.h"
#include "competition/relays_locked_exception.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::competition
{

// What one late registration did: the match numbers of the events it registered the player to
// (those that have one) and how many events that was in all, numbered or not.
struct LateRegistration {
    QStringList matchNumbers;
    int events = 0;
};

struct CompetitionCounts {
    int totalRelays = 0;
    int completedRelays = 0;
    int assignedPlayers = 0;
};

struct RelayGroupProgress {
    int total = 0;
    int completed = 0;
};

struct RelayGroupStats {
    int relayCount = 0;
    int playerCount = 0;
    int completedRelays = 0;
};

// An entrant and their earliest pending-relay lane in the competition, when they have one.
struct MovableShooter {
    CompPlayer player;
    std::optional<QString> relayId;
    std::optional<int> relayNumber;
    std::optional<int> laneNumber;
};

struct RelayEntry {
    RelayGroup group;
    Relay relay;
    int assignmentCount = 0;
};

struct FinalsQualifier {
    QString playerId;
    QString name;
    std::optional<int> bibNumber;
    std::optional<QString> club;
    double totalDecimalScore = 0.0;
    int totalScore = 0;
    int innerTens = 0;
    bool usesDecimal = false;
};

// Whether a guarded write changed its row, or the error that rolled it back.
struct AssignmentWrite {
    bool updated = false;
    QString error;
};

// What a hand-built relay's save gives: the relay written, or the error that undid it.
struct RelayEditSave {
    std::optional<Relay> relay;
    QString error;
};

// The one way in and out of the competition tables. Every operation awaits the shared database and
// then runs its statements synchronously; reads and writes catch their own failures, log them and
// answer a neutral result. RelaysLockedException is the one failure that reaches the caller.
class CompetitionRepository : public QObject
{
    Q_OBJECT

public:
    explicit CompetitionRepository(storage::DatabaseHelper& database, QObject* parent = nullptr);
    ~CompetitionRepository() override;

    // The database the repository works on, for callers that bundle its writes in one transaction.
    storage::DatabaseHelper& databaseHelper() const { return m_database; }

    // The last list getCompetitions loaded.
    const QList<Competition>& competitions() const { return m_competitions; }

    // Reads
    QCoro::Task<QList<Competition>> getCompetitions();
    QCoro::Task<std::optional<Competition>> getCompetition(QString competitionId);
    QCoro::Task<QList<CompEvent>> getCompEvents(QString competitionId);
    QCoro::Task<std::optional<CompEvent>> getCompEvent(QString eventId);
    QCoro::Task<QList<CompPlayer>> getCompPlayers(QString competitionId);
    QCoro::Task<QHash<QString, CompPlayer>> getCompPlayerMap(QString competitionId);
    QCoro::Task<QList<CompRegistration>> getRegistrations(QString competitionId);
    QCoro::Task<QList<CompPlayer>> getRegisteredPlayersForEvent(QString eventId);
    QCoro::Task<QList<RelayGroup>> getRelayGroups(QString competitionId);
    QCoro::Task<std::optional<RelayGroup>> getRelayGroup(QString relayGroupId);
    QCoro::Task<QList<Relay>> getRelaysForGroup(QString relayGroupId);
    QCoro::Task<QList<Assignment>> getAssignmentsForRelay(QString relayId);
    QCoro::Task<QList<CompShot>> getShotsForAssignment(qint64 assignmentId);
    // Every stored shot of the competition as a row with its assignment's lane ("lane"), in stored order.
    QCoro::Task<QList<Json>> getCompetitionShotRows(QString competitionId);

    QCoro::Task<int> getNextBibNumber(QString competitionId);
    QCoro::Task<int> countCompPlayers(QString competitionId);
    // Every stored shot of the competition, sighters and voided ones too.
    QCoro::Task<int> countCompetitionShots(QString competitionId);
    QCoro::Task<QHash<QString, int>> countRegistrationsByEvent(QString competitionId);
    QCoro::Task<CompetitionCounts> getCompetitionCounts(QString competitionId);
    QCoro::Task<RelayGroupProgress> getRelayGroupProgress(QString relayGroupId);
    QCoro::Task<RelayGroupStats> getRelayGroupStats(QString relayGroupId);
    QCoro::Task<QHash<QString, int>> getAssignedCountsByGroup(QString competitionId);
    QCoro::Task<QHash<QString, int>> getPlayerCountsByGroup(QString competitionId);

    // Raw result rows, keyed by column name.
    QCoro::Task<QList<Json>> getScoreboard(QString relayId);
    QCoro::Task<QList<Json>> getEventResults(QString eventId);
    QCoro::Task<QList<Json>> getMatchResults(QString eventId);
    QCoro::Task<QList<Json>> getEventRoster(QString eventId);

    // Null filters and "both" do not restrict.
    QCoro::Task<QList<CompPlayer>> getFilteredPlayers(QString competitionId,
        std::optional<QString> genderFilter, bool includeDeaf, bool includePara,
        std::optional<QString> ruleSetFilter, std::optional<QString> weaponFilter);
    QCoro::Task<QList<CompPlayer>> getUnassignedPlayers(QString relayGroupId);
    QCoro::Task<QHash<QString, QSet<RuleSet>>> getRegisteredRuleSetsByPlayer(QString competitionId);
    QCoro::Task<QHash<QString, QList<training::EventType>>> getRegisteredEventTypesByPlayer(
        QString competitionId);
    QCoro::Task<QHash<QString, QList<training::EventType>>> getAvailableEventTypesByPlayer(
        QString competitionId);
    QCoro::Task<QList<MovableShooter>> getMovableShootersForCompetition(QString competitionId);
    QCoro::Task<QList<MovableShooter>> getMovableShootersForRelay(QString relayGroupId);

    QCoro::Task<QList<Json>> getAllRelaysForCompetition(QString competitionId);
    QCoro::Task<QList<RelayEntry>> getRelaysWithAssignmentCounts(QString competitionId);
    // Throws on a database failure.
    QCoro::Task<RelayGroup> getOrCreateCombinedGroup(QString competitionId);

    // Competitions, events, entrants and registrations
    QCoro::Task<bool> insertCompetition(Competition competition);
    QCoro::Task<bool> updateCompetition(Competition competition);
    QCoro::Task<bool> deleteCompetition(QString competitionId);
    QCoro::Task<bool> insertCompEvent(CompEvent event);
    QCoro::Task<int> bulkInsertCompEvents(QList<CompEvent> events);
    // False when the events could not be stored.
    QCoro::Task<bool> createSelectedEvents(
        Competition competition, QList<std::pair<training::EventType, Gender>> pairs);
    QCoro::Task<bool> updateCompEvent(CompEvent event);
    QCoro::Task<bool> deleteCompEvent(QString eventId);
    QCoro::Task<std::optional<CompEvent>> ensureCategoryEvent(
        ParticipantCategory category, QString competitionId, training::EventType eventType, Gender gender);
    QCoro::Task<std::optional<CompEvent>> getEventByMatchNumber(QString competitionId, QString matchNumber);
    QCoro::Task<bool> insertCompPlayer(CompPlayer player);
    QCoro::Task<int> bulkInsertCompPlayers(QList<CompPlayer> players);
    // The same insert, answering for each player whether it was stored: one whose id or BIB is taken
    // already is not. None is stored when the write fails.
    QCoro::Task<QList<bool>> insertCompPlayers(QList<CompPlayer> players);
    QCoro::Task<bool> updateCompPlayer(CompPlayer player);
    QCoro::Task<bool> deleteCompPlayer(QString playerId);
    QCoro::Task<QList<CompPlayer>> getPlayersForRelayGroup(QString competitionId, QString eventTypeName);
    QCoro::Task<bool> registerPlayer(CompRegistration registration);
    // Each registration made as registerPlayer makes it, in order, answering for each whether it is
    // new: false where the player stood in the event already or its write failed (logged as
    // registerPlayer logs it), the others kept.
    QCoro::Task<QList<bool>> addRegistrations(QList<CompRegistration> registrations);
    QCoro::Task<bool> unregisterPlayer(QString eventId, QString playerId);
    QCoro::Task<int> bulkUnregister(QString eventId, QStringList playerIds);
    QCoro::Task<QList<CompRegistration>> getRegistrationsForEvent(QString eventId);
    QCoro::Task<int> countRegistrationsForEvent(QString eventId);
    QCoro::Task<int> cleanupOrphanRegistrations(QString competitionId);
    QCoro::Task<int> smartAutoRegister(QString competitionId);
    // How many registrations smartAutoRegister would add now; writes nothing.
    QCoro::Task<int> countSmartAutoRegistrations(QString competitionId);
    QCoro::Task<QStringList> lateRegisterPlayer(QString competitionId, QString playerId,
        std::optional<QStringList> eventTypeNames = std::nullopt,
        std::optional<QString> ruleSetName = std::nullopt);
    // The same registration, also telling how many events it took, numbered or not.
    QCoro::Task<LateRegistration> lateRegisterPlayerToEvents(QString competitionId, QString playerId,
        std::optional<QStringList> eventTypeNames, std::optional<QString> ruleSetName);
    QCoro::Task<QStringList> reRegisterPlayer(QString competitionId, QString playerId);

    // Relay groups and relays
    QCoro::Task<bool> insertRelayGroup(RelayGroup group);
    // Throws on a database failure.
    QCoro::Task<RelayGroup> getRelayGroupForEvent(QString competitionId, QString eventTypeName);
    QCoro::Task<bool> deleteRelayGroup(QString relayGroupId);
    QCoro::Task<bool> insertRelay(Relay relay);
    QCoro::Task<bool> updateRelay(Relay relay);
    QCoro::Task<int> deletePendingRelays(QString relayGroupId);
    // relayId, relayGroupId, relayNumber, targetCount, startedAt, competitionId, eventType, compName,
    // venue, compStatus of the one running relay.
    QCoro::Task<std::optional<Json>> getActiveRelay();
    // Throws on a database failure.
    QCoro::Task<Relay> createNextRelay(QString relayGroupId, int targetCount);
    QCoro::Task<QList<Relay>> createRelaysForGroup(int playerCount, QString relayGroupId, int lanesPerRelay);
    QCoro::Task<bool> deleteRelays(QString relayGroupId);
    QCoro::Task<bool> deleteRelay(QString relayId);
    // Throws on a database failure.
    QCoro::Task<> setRelayLocked(QString relayId, bool locked);
    QCoro::Task<std::optional<RelayGroup>> createFilteredRelayGroup(QString competitionId,
        QString eventTypeName, std::optional<QString> genderFilter, bool includeDeaf, bool includePara,
        std::optional<QString> ruleSetFilter, std::optional<QString> weaponFilter);

    // Assignments
    QCoro::Task<bool> insertAssignment(Assignment assignment);
    QCoro::Task<std::optional<qint64>> insertAssignmentRow(Assignment assignment);
    // Many of one competition in one transaction, each as insertAssignment would; a refused row is logged and
    // skipped. Answers the rows stored, with their ids.
    QCoro::Task<QList<Assignment>> insertAssignments(QList<Assignment> assignments);
    QCoro::Task<> updateAssignmentStatus(
        qint64 assignmentId, AssignmentStatus status, std::optional<QString> endReason = std::nullopt);
    QCoro::Task<> updateAssignmentEventType(qint64 assignmentId, training::EventType eventType);
    QCoro::Task<> updateAssignmentLane(qint64 assignmentId, int laneNumber);
    QCoro::Task<> completeAssignment(qint64 assignmentId);
    QCoro::Task<> updateAssignmentScores(
        qint64 assignmentId, double totalScore, double totalDecimalScore, int innerTens, int shotsFired);
    QCoro::Task<> recalculateAssignmentScores(qint64 assignmentId);
    // A: gets laneForA; B: gets laneForB (A's current lane, B's current lane).
    QCoro::Task<bool> swapAssignmentLanes(qint64 assignmentA, int laneForB, qint64 assignmentB, int laneForA);
    QCoro::Task<bool> deleteAssignment(qint64 assignmentId);
    QCoro::Task<bool> deleteAssignments(QString relayId);

    // Writes every field of the assignment to its row (by id).
    QCoro::Task<bool> updateAssignment(Assignment assignment);
    // The same inside the caller's transaction; throws on a database error, false when no row has the id.
    static bool updateAssignment(storage::Database& db, const Assignment& assignment);
    // The assignment written and its shooter_movements row inserted in one transaction: neither
    // stays without the other.
    QCoro::Task<AssignmentWrite> updateAssignmentWithMovement(Assignment assignment, Json movementRow);
    QCoro::Task<std::optional<Relay>> getRelay(QString relayId);
    // The player's assignments with their relays (none when the relay row is missing), by id.
    QCoro::Task<QList<std::pair<Assignment, std::optional<Relay>>>> getAssignmentsForPlayer(QString playerId);
    // A hand-built relay in one transaction: a new relay of the group (numbered one above its
    // highest, with the highest entry lane as target count) or, with a relay, its assignments
    // replaced. Nothing stays written when one insert fails.
    QCoro::Task<RelayEditSave> saveRelayEntries(
        QString relayGroupId, std::optional<Relay> relay, QList<Assignment> entries);
    // The relay's assignments on the offered lanes replaced by the given ones; the others stay.
    QCoro::Task<bool> replaceRelayLanes(QString relayId, QList<int> offeredLanes, QList<Assignment> entries);
    // Puts the player on the lane of the relay, taking them off their pending relay of the same
    // group; false when the lane is taken. Check and write are one transaction.
    QCoro::Task<bool> moveAssignmentToRelay(std::optional<int> bibNumber, QString competitionId,
        std::optional<training::EventType> eventType, QString playerId, int laneNumber, QString relayId);
    // Fills the relay's empty lanes among those given from the group's shooters; the lanes filled.
    QCoro::Task<int> fillRelayFromPool(QList<int> laneNumbers, QString relayGroupId, QString relayId);

    // Shots, corrections and transfers
    // False when the assignment already holds that shot number.
    QCoro::Task<bool> saveCompShot(CompShot shot);
    // The same inside the caller's transaction, as one statement; throws on a database error.
    bool saveCompShot(storage::Database& db, const CompShot& shot);
    QCoro::Task<bool> insertCompShot(CompShot shot);
    // A second record under a shot number the assignment already holds, kept beside the first for
    // the range officer's review; inside the caller's transaction, throws on a database error.
    void insertCompShot(storage::Database& db, const CompShot& shot);
    QCoro::Task<bool> voidShot(qint64 assignmentId, int shotNumber, QString reason, QString authorizedBy);
    // Stored rows (by id) marked not counted with the controller's reason, without a jury correction,
    // and the assignment's totals worked out again; how many rows changed.
    QCoro::Task<int> keepShotsAside(qint64 assignmentId, QList<qint64> rowIds, QString reason);
    QCoro::Task<bool> overrideShot(qint64 assignmentId, int shotNumber, double newScore,
        double newDecimalScore, double newX, double newY, bool isInnerTen, QString reason,
        QString authorizedBy);
    QCoro::Task<QList<Json>> getShotCorrections(qint64 assignmentId);
    QCoro::Task<QList<Json>> getSeriesBreakdown(qint64 assignmentId);
    QCoro::Task<bool> recordLaneTransfer(qint64 assignmentId, int fromLane, int toLane,
        int shotsFiredAtTransfer, double scoreAtTransfer, QString reason, std::optional<QString> authorizedBy,
        qint64 matchTimeRemainingMs);
    QCoro::Task<QList<Json>> getLaneTransfers(qint64 assignmentId);

    QCoro::Task<QList<FinalsQualifier>> getTopQualifiers(
        QString competitionId, training::EventType eventType);
    QCoro::Task<std::optional<CompPlayer>> getCompPlayer(QString playerId);

    // Runs between the steps of reRegisterPlayer's transaction (tests inject failures here).
    void setReRegisterStepHook(std::function<void(const QString& step)> hook)
    {
        m_reRegisterHook = std::move(hook);
    }

Q_SIGNALS:
    // getCompetitions loaded a new list.
    void competitionsChanged();

private:
    struct FilterArgs;
    QCoro::Task<storage::Database*> databaseOrNull(QString failurePrefix);
    // Awaits the database and runs work(db); any failure but a refused delete is logged with the
    // prefix and answers neutral.
    template <typename T, typename Work> QCoro::Task<T> guarded(QString failurePrefix, T neutral, Work work);
    template <typename Work> QCoro::Task<> guardedDo(QString failurePrefix, Work work);

    QList<Competition> competitionsIn(storage::Database& db);
    std::optional<Competition> competitionIn(storage::Database& db, const QString& id);
    QList<CompEvent> compEventsIn(storage::Database& db, const QString& competitionId);
    std::optional<CompEvent> compEventIn(storage::Database& db, const QString& eventId);
    QList<CompPlayer> compPlayersIn(storage::Database& db, const QString& competitionId);
    QList<RelayGroup> relayGroupsIn(storage::Database& db, const QString& competitionId);
    QList<Relay> relaysForGroupIn(storage::Database& db, const QString& relayGroupId);
    QList<Assignment> assignmentsForRelayIn(storage::Database& db, const QString& relayId);
    QList<Json> eventResultsIn(storage::Database& db, const QString& eventId);
    QList<CompPlayer> filteredPlayersIn(storage::Database& db, const FilterArgs& filter);
    QHash<QString, QList<training::EventType>> registeredEventTypesIn(
        storage::Database& db, const QString& competitionId);
    QHash<QString, QList<training::EventType>> availableEventTypesIn(
        storage::Database& db, const QString& competitionId);
    std::optional<FilterArgs> groupFilterIn(storage::Database& db, const QString& relayGroupId);
    std::optional<CompEvent> ensureCategoryEventIn(storage::Database& db, ParticipantCategory category,
        const QString& competitionId, training::EventType eventType, Gender gender);
    // Throws.
    LateRegistration lateRegisterIn(storage::Database& db, const QString& competitionId,
        const QString& playerId, const std::optional<QStringList>& eventTypeNames,
        const std::optional<QString>& ruleSetName);
    QCoro::Task<int> autoRegister(QString competitionId, bool write);
    bool deleteRelaysIn(storage::Database& db, const QString& relayGroupId, bool refuseResults);

    storage::DatabaseHelper& m_database;
    QList<Competition> m_competitions;
    std::function<void(const QString&)> m_reRegisterHook;
};

// Whether the repository finds the competition; never without one.
QCoro::Task<bool> competitionExists(std::shared_ptr<CompetitionRepository> repository, QString competitionId);

} // namespace tarvex::competition
