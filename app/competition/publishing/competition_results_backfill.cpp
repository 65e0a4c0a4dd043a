/*
 * Walks a competition's stored records through the repository and hands the JSON built from them
 * to the injected put function. backfillResults gathers events by type and relay groups, passes
 * each completed relay to backfillRelayResults, and finishes with backfillEventStandings, which
 * reads the events again for itself. The two row builders share the event keys, the total rounding
 * and the sync path helper, so a player lands under matching keys in the nodes they write. Every
 * step is a coroutine that may outlive this object, so a QPointer is tested after the awaits. An
 * exception in one relay or one event is logged and the loop goes on.
 */
#include "competition/publishing/competition_results_backfill.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/publishing/cloud_sync_rows.h"
#include "competition/publishing/firebase_push_service.h"
#include "platform/error_text.h"
#include "training/stored_names.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tarvex::competition
{

// Both services are kept as references and have to outlive this object. The two functions are
// called without a test for emptiness, and an empty std::function throws when called, so both must
// be set.
CompetitionResultsBackfill::CompetitionResultsBackfill(FirebasePushService& push,
    CompetitionRepository& repository, Put put, FailedWrites failedWrites, QObject* parent)
    : QObject(parent)
    , m_push(push)
    , m_repository(repository)
    , m_put(std::move(put))
    , m_failedWrites(std::move(failedWrites))
{
}

// The push service's base URL alone decides. The three backfill coroutines ask this first, so any
// of them may be called without a database and then does nothing.
bool CompetitionResultsBackfill::isSyncConfigured() const
{
    return m_push.hasBaseUrl();
}

// A name that parses as an event type is keyed by its short code; any other name is keyed by its
// own text. Both pass through firebaseEventKey, so an unparsed "My Event" becomes "My_Event".
QString CompetitionResultsBackfill::eventKeyForType(const QString& eventTypeName)
{
    if (const std::optional<training::EventType> type
        = training::tryFromValueName<training::EventType>(eventTypeName)) {
        return firebaseEventKey(eventTypeShortCode(*type));
    }
    return firebaseEventKey(eventTypeName);
}

// The competition is taken by value because the coroutine suspends: the copy lives in its frame,
// while a reference could dangle after the caller moves on.
QCoro::Task<void> CompetitionResultsBackfill::backfillResults(Competition competition)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    // The owner can delete this object while a read or write is suspended. The QPointer then turns
    // null, and the checks after the awaits end the coroutine before it reaches for a member
    // again.
    QPointer<CompetitionResultsBackfill> self(this);
    cloudSyncLog(QStringLiteral("Backfilling results for %1...").arg(competition.name));
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competition.id);
    if (!self) {
        co_return;
    }
    QHash<QString, int> shotsByType;
    QHash<QString, CompEvent> eventByType;
    for (const CompEvent& event : events) {
        const QString type = training::valueName(event.eventType);
        // Several events can share a type, differing by category. The first one listed fixes the
        // shot count for that type, even when a later one replaces it in eventByType.
        if (!shotsByType.contains(type)) {
            shotsByType.insert(type, shotCountForMatch(event.matchType));
        }
        // One event stands for each type, preferably the open one. With a non-open, an open and
        // another non-open event in that order, the first is stored, the open one replaces it, and
        // the third changes nothing.
        const auto kept = eventByType.constFind(type);
        if (kept == eventByType.constEnd()
            || (kept->participantCategory != ParticipantCategory::open
                && event.participantCategory == ParticipantCategory::open)) {
            eventByType.insert(type, event);
        }
    }
    int done = 0;
    const QList<RelayGroup> groups = co_await m_repository.getRelayGroups(competition.id);
    if (!self) {
        co_return;
    }
    for (const RelayGroup& group : groups) {
        const QList<Relay> relays = co_await m_repository.getRelaysForGroup(group.id);
        if (!self) {
            co_return;
        }
        for (const Relay& relay : relays) {
            // Relays still waiting or running are left out, because the node written further on
            // states a status of "completed".
            if (relay.status != RelayStatus::completed) {
                continue;
            }
            // The try sits inside the loop so that one relay's exception costs that relay alone.
            // done counts the relays that ran through without an exception, including one whose
            // scoreboard was empty.
            try {
                co_await backfillRelayResults(competition, relay, group.eventType, shotsByType, eventByType);
                if (!self) {
                    co_return;
                }
                ++done;
            } catch (const std::exception& error) {
                cloudSyncLog(QStringLiteral("backfill relay %1 FAILED: %2")
                                 .arg(relay.relayNumber)
                                 .arg(errorText(error)));
            }
        }
    }
    // done says nothing about single writes; those that did not succeed show in the failures
    // number, which comes from m_failedWrites.
    cloudSyncLog(QStringLiteral("Backfill complete: %1 relay(s) for %2 (failures: %3)")
                     .arg(done)
                     .arg(competition.name)
                     .arg(m_failedWrites()));
    co_await backfillEventStandings(competition);
}

// One pass over the scoreboard writes each player's shots, leaderboard entry and event flag, and
// collects the results for the relay node, which goes out last. Both hashes are keyed by the
// stored type name, not by the event key, as backfillResults builds them.
QCoro::Task<void> CompetitionResultsBackfill::backfillRelayResults(Competition competition, Relay relay,
    QString groupEventType, QHash<QString, int> shotsByType, QHash<QString, CompEvent> eventByType)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionResultsBackfill> self(this);
    const QList<Json> rows = co_await m_repository.getScoreboard(relay.id);
    // An empty scoreboard writes nothing at all, so a relay node already in the database is not
    // replaced by one without results.
    if (!self || rows.isEmpty()) {
        co_return;
    }
    const QString id = competition.id;
    Json results = Json::object();
    int position = 0;
    for (const Json& row : rows) {
        // Counted before the player check, so a row without a player still uses up its rank: rows
        // A, no player, B give A rank 1 and B rank 3.
        ++position;
        const QString playerId = syncRowText(row, "playerId");
        if (playerId.isEmpty()) {
            continue;
        }
        const QString typeName = syncRowText(row, "eventType");
        const QString eventKey = eventKeyForType(typeName);
        // A row whose type is not among the competition's events has no event. Its entry is still
        // written, with "issf" as rule set, 60 shots in total, and empty match number, gender and
        // category.
        const std::optional<CompEvent> event
            = eventByType.contains(typeName) ? std::optional(eventByType.value(typeName)) : std::nullopt;
        const int shotsTotal = shotsByType.value(typeName, 60);
        const std::optional<qint64> assignmentId = syncRowInteger(row, "assignmentId");
        double penalty = 0.0;
        QStringList remarks;
        Json series = Json::array();
        // Without an assignment there is nothing to look up: the shots node is not written, the
        // series list stays empty and no penalty or remark is added, but the player's entry and
        // result still follow.
        if (assignmentId) {
            const QList<Json> corrections = co_await m_repository.getShotCorrections(*assignmentId);
            if (!self) {
                co_return;
            }
            for (const Json& correction : corrections) {
                const QString type = syncRowText(correction, "correctionType");
                const QString reason = syncRowText(correction, "reason");
                // Penalties add up, and the reasons of penalties and notes are gathered; other
                // correction types are skipped with their reasons. A penalty of 2 for "late" and a
                // note "jam" give penalty 2 and the remark "late | jam". The sum is published
                // beside the total, which is taken from the row as it stands.
                if (type == QLatin1String("penalty")) {
                    penalty += syncRowNumber(correction, "newScore");
                } else if (type != QLatin1String("note")) {
                    continue;
                }
                if (!reason.isEmpty()) {
                    remarks.append(reason);
                }
            }
            QList<CompShot> shots = co_await m_repository.getShotsForAssignment(*assignmentId);
            if (!self) {
                co_return;
            }
            // Stable, so shots that carry the same number keep the order in which the repository
            // returned them.
            std::stable_sort(shots.begin(), shots.end(),
                [](const CompShot& a, const CompShot& b) { return a.shotNumber < b.shotNumber; });
            Json shotNodes = Json::object();
            // An ordered map, so the series come out by rising number. A series without counting
            // shots leaves no gap: shots in series 1 and 3 give a list of two elements.
            std::map<int, std::pair<double, double>> seriesSums;
            for (const CompShot& shot : std::as_const(shots)) {
                if (shot.isSighter || shot.isVoided) {
                    continue;
                }
                // Coordinates of exactly 0,0 publish a whole score of 0, while the decimal stays
                // as stored. A 10.4 at 0,0 goes out as score 0 and decimal 10.4; anywhere else its
                // score is floored to 10. pushLeaderboardEntry applies the same rule to live
                // shots.
                const bool atCentre = shot.x == 0.0 && shot.y == 0.0;
                shotNodes[std::to_string(shot.shotNumber)]
                    = Json { { "shotNum", shot.shotNumber }, { "series", shot.seriesNumber },
                          { "score", atCentre ? 0 : static_cast<int>(std::floor(shot.decimalScore)) },
                          { "decimal", shot.decimalScore }, { "x", shot.x }, { "y", shot.y },
                          { "innerTen", shot.isInnerTen } };
                // The first shot of a series creates its pair with both sums at zero. first adds
                // up the decimal scores, second the stored scores.
                auto& sums = seriesSums[shot.seriesNumber];
                sums.first += shot.decimalScore;
                sums.second += shot.score;
            }
            // Player p7 in relay 2 gets a path ending in /shots/p7/r2. pushLeaderboardEntry writes
            // single shots beneath the same place by number; here the whole relay's shots go out
            // as one body.
            const QString shotsPath
                = syncPathOf(id, QStringLiteral("/shots/%1/r%2").arg(playerId).arg(relay.relayNumber));
            co_await m_put(shotsPath, shotNodes);
            if (!self) {
                co_return;
            }
            for (const auto& [number, sums] : seriesSums) {
                // Adding decimals leaves binary residue, so a sum such as 30.599999999999998 is
                // rounded to 30.6 before it is published.
                series.push_back(Json { { "score", std::round(sums.first * 10.0) / 10.0 },
                    { "scoreInt", static_cast<qint64>(std::llround(sums.second)) } });
            }
        }
        const QString juryRemark = remarks.join(QStringLiteral(" | "));
        const QString status
            = syncRowText(row, "status").isEmpty() ? QStringLiteral("completed") : syncRowText(row, "status");
        const qint64 bib = syncRowInteger(row, "bibNumber").value_or(0);
        const qint64 lane = syncRowInteger(row, "laneNumber").value_or(0);
        // The decimal total is rounded to one place, whereas the whole total below is cut towards
        // zero by the cast.
        const double total = publishedTotal(syncRowNumber(row, "totalDecimalScore"));
        const qint64 totalInt = static_cast<qint64>(syncRowNumber(row, "totalScore"));
        const qint64 innerTens = syncRowInteger(row, "innerTens").value_or(0);
        const qint64 fired = syncRowInteger(row, "shotsFired").value_or(0);
        Json entry { { "name", syncRowText(row, "name") }, { "club", syncRowText(row, "club") },
            { "district", syncRowText(row, "district") }, { "state", syncRowText(row, "state") },
            { "bib", bib }, { "nraiId", "" }, { "lane", lane }, { "relay", relay.relayNumber },
            { "matchNumber", event ? event->matchNumber.value_or(QString()) : QString() },
            { "ruleSet", event ? training::valueName(event->ruleSet) : QStringLiteral("issf") },
            { "gender", event ? genderLabel(event->gender) : QString() },
            { "category", event ? categoryLabel(event->participantCategory) : QString() },
            { "eventKey", eventKey }, { "eventType", typeName }, { "totalScore", total },
            { "totalScoreInt", totalInt }, { "shotsFired", fired }, { "shotsTotal", shotsTotal },
            { "seriesScores", series }, { "innerTens", innerTens }, { "status", status } };
        // The penalty and remark keys exist only when there is something to tell, so a reader has
        // to take a missing key as none.
        if (penalty != 0.0) {
            entry["penalty"] = penalty;
        }
        if (!juryRemark.isEmpty()) {
            entry["juryRemark"] = juryRemark;
        }
        entry["lastUpdated"] = m_push.now();
        // The path holds event and player but no relay. A player who shot the same event in two
        // relays has one entry, and the relay handled later replaces the earlier one.
        const QString entryPath
            = syncPathOf(id, QStringLiteral("/leaderboard/%1/%2").arg(eventKey, playerId));
        co_await m_put(entryPath, entry);
        if (!self) {
            co_return;
        }
        // Written again for every player of the event. The value is always true, so the repetition
        // changes nothing.
        const QString flagPath = syncPathOf(id, QStringLiteral("/config/events/") + eventKey);
        const Json flagPathBody(true);
        co_await m_put(flagPath, flagPathBody);
        if (!self) {
            co_return;
        }
        // The relay's own, shorter record of the player. It carries the rank within this
        // scoreboard, which the leaderboard entry does not have, and its event is empty when the
        // row names no type.
        Json result { { "name", syncRowText(row, "name") }, { "club", syncRowText(row, "club") },
            { "bib", bib }, { "lane", lane }, { "totalScore", total }, { "totalScoreInt", totalInt },
            { "innerTens", innerTens }, { "shotsFired", fired }, { "seriesScores", series },
            { "rank", position }, { "status", status },
            { "event", typeName.isEmpty() ? QString() : eventKey } };
        if (penalty != 0.0) {
            result["penalty"] = penalty;
        }
        if (!juryRemark.isEmpty()) {
            result["juryRemark"] = juryRemark;
        }
        results[playerId.toStdString()] = result;
    }
    // The node's event comes from the relay group, while each result inside carries the event of
    // its own row. A relay without a completion time gets the current clock value as its end.
    const Json node { { "event", eventKeyForType(groupEventType) }, { "relayNumber", relay.relayNumber },
        { "status", "completed" },
        { "endTime", relay.completedAt ? relay.completedAt->toMSecsSinceEpoch() : m_push.now() },
        { "results", results } };
    const QString path = syncPathOf(id, QStringLiteral("/relays/") + relay.id);
    co_await m_put(path, node);
}

// Each event becomes a single node that holds its ranked results, so a standing is replaced in one
// write. It can also be run by itself, since it loads the events anew.
QCoro::Task<void> CompetitionResultsBackfill::backfillEventStandings(Competition competition)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionResultsBackfill> self(this);
    cloudSyncLog(QStringLiteral("Backfilling event standings for %1...").arg(competition.name));
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competition.id);
    if (!self) {
        co_return;
    }
    int done = 0;
    for (const CompEvent& event : events) {
        // The reads and the write of one event share this try, so an exception leaves that event
        // out of done and the next event is still handled.
        try {
            const QList<Json> rows = co_await m_repository.getMatchResults(event.id);
            if (!self) {
                co_return;
            }
            // Set only when the competition asks for decimals, the event follows the ISSF rule set
            // and its type is the 10 m air rifle. Both totals are in each result whatever this
            // says.
            const bool useDecimal = competition.useDecimalScoringForAR && event.ruleSet == RuleSet::issf
                && event.eventType == training::EventType::airRifle10m;
            const int shotsTotal = shotCountForMatch(event.matchType);
            Json results = Json::object();
            int position = 0;
            for (const Json& row : rows) {
                // Ranks count rows here too, so a row without a player leaves a gap in the ranks.
                ++position;
                const QString playerId = syncRowText(row, "playerId");
                if (playerId.isEmpty()) {
                    continue;
                }
                const QString name = syncRowText(row, "name");
                const QString status = syncRowText(row, "status");
                // Keyed by player, so a repeated id keeps its last row. The bib is taken from
                // bibNumber, then from playerBib, and is 0 when the row has neither.
                results[playerId.toStdString()] = Json { { "rank", position },
                    { "name", name.isEmpty() ? QStringLiteral("Unknown") : name },
                    { "club", syncRowText(row, "club") }, { "district", syncRowText(row, "district") },
                    { "state", syncRowText(row, "state") },
                    { "bib",
                        syncRowInteger(row, "bibNumber")
                            .value_or(syncRowInteger(row, "playerBib").value_or(0)) },
                    { "totalScore", publishedTotal(syncRowNumber(row, "totalDecimalScore")) },
                    { "totalScoreInt", static_cast<qint64>(syncRowNumber(row, "totalScore")) },
                    { "innerTens", syncRowInteger(row, "innerTens").value_or(0) },
                    { "shotsFired", syncRowInteger(row, "shotsFired").value_or(0) },
                    { "shotsTotal", shotsTotal },
                    { "status", status.isEmpty() ? QStringLiteral("completed") : status } };
            }
            // shooterCount is the number of distinct players written, so five rows of which one
            // has no player give 4. sortOrder is the numeric value of the enum, which means that
            // reordering EventType changes the published order.
            const Json node { { "eventId", event.id },
                { "eventKey", eventKeyForType(training::valueName(event.eventType)) },
                { "eventType", training::valueName(event.eventType) },
                { "matchNumber", event.matchNumber.value_or(QString()) },
                { "gender", event.gender == Gender::men ? "Men" : "Women" },
                { "category", categoryLabel(event.participantCategory) },
                { "ruleSet", event.ruleSet == RuleSet::nr ? "NR" : "ISSF" }, { "useDecimal", useDecimal },
                { "label", compEventTitle(event) }, { "shotsTotal", shotsTotal },
                { "shooterCount", results.size() }, { "sortOrder", static_cast<int>(event.eventType) },
                { "updatedAt", m_push.now() }, { "results", results } };
            const QString path = syncPathOf(competition.id, QStringLiteral("/eventStandings/") + event.id);
            co_await m_put(path, node);
            if (!self) {
                co_return;
            }
            ++done;
        } catch (const std::exception& error) {
            cloudSyncLog(QStringLiteral("event standings %1 FAILED: %2")
                             .arg(event.matchNumber.value_or(QString()), errorText(error)));
        }
    }
    cloudSyncLog(QStringLiteral("Event standings complete: %1 event(s) for %2 (failures: %3)")
                     .arg(done)
                     .arg(competition.name)
                     .arg(m_failedWrites()));
}

} // namespace tarvex::competition

#include "moc_competition_results_backfill.cpp"
