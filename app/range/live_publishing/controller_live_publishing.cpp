/*
 * Turns the JSON payloads of a running competition into the push service's records and passes them
 * on. Lane writes and configuration writes go through a queue under a key, so writes with the same
 * key keep their order; relay and statistics calls go to the service directly. Queued work holds
 * copies of its data and a plain pointer to the service, which therefore has to outlive it. A
 * separate function reports failed and recovered writes to the operations log.
 */
#include "range/live_publishing/controller_live_publishing.h"

#include "range/ops/ops_log.h"

#include <QPointer>

namespace tarvex::range::contest
{

namespace
{

// A missing key, a null or a number written as text all give no value, so an absent bib stays
// apart from a bib of 0. A fraction is cut off: 12.7 becomes 12.
std::optional<int> optionalInt(const Json& payload, const char* key)
{
    const auto found = payload.find(key);
    return found != payload.end() && found->is_number() ? std::optional(found->get<int>()) : std::nullopt;
}

// Lets a plain callback stand in the queue as a task. The task ends when the callback returns, so
// work that the callback leaves running is not waited for. The parameters are taken by value
// because a coroutine keeps its own copies, while references could dangle.
QCoro::Task<void> startAction(ControllerLivePublishing::CompetitionAction action, QString competitionId)
{
    action(competitionId);
    co_return;
}

// Empty text counts as missing, so the field stays unset instead of being published as an empty
// string.
std::optional<QString> nonEmpty(const Json& payload, const char* key)
{
    const QString text = jsonString(payload, key);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Status 0 stands for a request that got no answer at all; other codes are shown as numbers, such
// as 503.
QString publishingStatusText(int status)
{
    return status == 0 ? QStringLiteral("no answer") : QString::number(status);
}

} // namespace

void reportPublishingFailures(competition::FirebasePushService& push, range::OpsLog& opsLog)
{
    // The log is also the context object of both connections, so they end when it is destroyed;
    // the guarded pointer covers the lambdas themselves.
    QPointer<range::OpsLog> log(&opsLog);
    QObject::connect(&push, &competition::FirebasePushService::writeFailed, &opsLog,
        [log](const QString& path, int status, std::optional<int> retryInMs) {
            if (!log) {
                return;
            }
            // Rounds up to whole seconds, so a short delay does not read as 0: 1 ms gives 1 s,
            // 1500 ms gives 2 s and 2000 ms stays 2 s. No delay at all means that the write will
            // not be tried again.
            const QString next = retryInMs ? QStringLiteral("retrying in %1 s").arg((*retryInMs + 999) / 1000)
                                           : QStringLiteral("given up");
            // The three texts are filled in by one call, so a percent sign in the path is not
            // taken for a placeholder. The final true marks the entry as a failure; a delivery
            // passes false.
            log->logPublishingWrite(QStringLiteral("Live results write failed (%1) — %2: %3")
                                        .arg(publishingStatusText(status), next, path),
                true);
        });
    QObject::connect(
        &push, &competition::FirebasePushService::writeDelivered, &opsLog, [log](const QString& path, int retries) {
            if (log) {
                log->logPublishingWrite(QStringLiteral("Live results write delivered after %1 retries: %2")
                                            .arg(retries)
                                            .arg(path),
                    false);
            }
        });
}

ControllerLivePublishing::ControllerLivePublishing(competition::FirebasePushService& push)
    : m_push(push)
{
}

void ControllerLivePublishing::pushLeaderboardEntry(const Json& payload)
{
    competition::LeaderboardShot shot;
    shot.bib = optionalInt(payload, "bibNumber");
    shot.category = nonEmpty(payload, "category");
    shot.club = nonEmpty(payload, "club");
    shot.district = nonEmpty(payload, "district");
    shot.eventLabel = jsonString(payload, "event");
    shot.shotScore = jsonDouble(payload, "shotScore");
    shot.x = jsonDouble(payload, "x");
    shot.y = jsonDouble(payload, "y");
    shot.totalScore = jsonDouble(payload, "totalScore");
    shot.totalScoreInt = static_cast<int>(jsonInt(payload, "totalScoreInt"));
    shot.state = nonEmpty(payload, "state");
    // Missing fields get defaults that still make a usable entry: 60 planned shots here and relay
    // 1 below.
    shot.shotsTotal = static_cast<int>(jsonInt(payload, "plannedShots", 60));
    shot.shotsFired = static_cast<int>(jsonInt(payload, "matchShotCount"));
    shot.shooterName = jsonString(payload, "name");
    shot.shooterId = jsonString(payload, "playerId");
    const auto series = payload.find("series");
    // Anything but an array, including a missing key, becomes an empty list of series.
    shot.seriesScores = series != payload.end() && series->is_array() ? *series : Json::array();
    shot.ruleSet = jsonString(payload, "ruleSet");
    shot.relayNumber = static_cast<int>(jsonInt(payload, "relayNumber", 1));
    shot.matchNumber = nonEmpty(payload, "matchNumber");
    shot.lane = static_cast<int>(jsonInt(payload, "lane"));
    shot.isSighting = jsonBool(payload, "isSighting");
    shot.isInnerTen = jsonBool(payload, "isInnerTen");
    shot.innerTenCount = static_cast<int>(jsonInt(payload, "innerTenCount"));
    shot.gender = nonEmpty(payload, "gender");
    competition::FirebasePushService* push = &m_push;
    // The record is copied into the lambda, because the payload may be gone when the write runs.
    // The lane key puts it in line with that lane's other writes.
    m_writes.enqueue(laneKey(shot.lane), [push, shot] { return push->pushLeaderboardEntry(shot); });
}

void ControllerLivePublishing::pushLaneShot(const Json& payload)
{
    competition::LaneShot shot;
    shot.isInnerTen = jsonBool(payload, "isInnerTen");
    shot.isSighting = jsonBool(payload, "isSighting");
    shot.lane = static_cast<int>(jsonInt(payload, "lane"));
    shot.seriesCount = static_cast<int>(jsonInt(payload, "seriesCount", 1));
    // Needs isSighting, which is read above: without a number, a sighting shot gets -1 and a match
    // shot gets 1.
    shot.shotNumber = static_cast<int>(jsonInt(payload, "shotNumber", shot.isSighting ? -1 : 1));
    shot.decimalScore = jsonDouble(payload, "decimalScore");
    // Read as a decimal and then cut, not rounded: 9.8 becomes 9.
    shot.score = static_cast<int>(jsonDouble(payload, "score"));
    shot.x = jsonDouble(payload, "x");
    shot.y = jsonDouble(payload, "y");
    competition::FirebasePushService* push = &m_push;
    m_writes.enqueue(laneKey(shot.lane), [push, shot] { return push->pushLaneShot(shot); });
}

void ControllerLivePublishing::pushRelayFinalized(
    const QString& event, const QString& relayId, int relayNumber, const QList<Json>& rows)
{
    // Does not pass through the queue, so this class sets no order between it and lane writes
    // still waiting there.
    m_push.pushRelayFinalized(event, relayId, relayNumber, rows);
}

void ControllerLivePublishing::setActiveCompetition(
    const competition::CompEvent& event, const competition::Competition& competition, int laneCount, bool writeConfig)
{
    // Active at once, so the relay's writes that follow name it; each event flag waits for the
    // configuration node before it.
    m_push.activateCompetition(competition.id);
    competition::FirebasePushService* push = &m_push;
    // Event and competition are copied, as the references may not last until the write runs. The
    // full sync uses the same key and so runs after it.
    m_writes.enqueue(QStringLiteral("config"), [push, event, competition, laneCount, writeConfig] {
        return push->writeCompetitionConfig(event, competition, laneCount, writeConfig);
    });
}

void ControllerLivePublishing::pushRelayStarted(const Json& relay)
{
    m_push.pushRelayStarted(jsonString(relay, "event"), jsonString(relay, "relayId"),
        static_cast<int>(jsonInt(relay, "relayNumber")));
}

void ControllerLivePublishing::pushLaneShooter(const Json& lane)
{
    competition::LaneShooter shooter;
    shooter.bib = optionalInt(lane, "bibNumber");
    shooter.district = nonEmpty(lane, "district");
    shooter.state = nonEmpty(lane, "state");
    shooter.eventLabel = jsonString(lane, "event");
    shooter.lane = static_cast<int>(jsonInt(lane, "lane"));
    shooter.relayNumber = static_cast<int>(jsonInt(lane, "relayNumber", 1));
    shooter.shooterId = jsonString(lane, "playerId");
    shooter.shooterName = jsonString(lane, "name");
    competition::FirebasePushService* push = &m_push;
    // The clear, then the shooter, both ahead of the lane's first shot.
    m_writes.enqueue(
        laneKey(shooter.lane), [push, number = shooter.lane] { return push->clearLane(number); });
    // Under the same key as the clear, so it runs second; the other way round, the clear would
    // remove the shooter just written.
    m_writes.enqueue(laneKey(shooter.lane), [push, shooter] { return push->pushLaneShooter(shooter); });
}

void ControllerLivePublishing::pushCompetitionStats(const Json& stats)
{
    m_push.pushCompetitionStats(static_cast<int>(jsonInt(stats, "completedRelays")),
        static_cast<int>(jsonInt(stats, "totalRelays")), static_cast<int>(jsonInt(stats, "totalShooters")));
}

void ControllerLivePublishing::syncCompetitionFull(const QString& competitionId)
{
    // Checked when the call is made, not when the queue reaches it: with no publish action set or
    // live publishing off, nothing is queued.
    if (!m_publish || !m_push.isLivePublishingEnabled()) {
        return;
    }
    // Once the live configuration node and its flags are written, so the full sync's node replaces
    // it and then puts the live keys back.
    CompetitionAction publish = m_publish;
    m_writes.enqueue(
        QStringLiteral("config"), [publish, competitionId] { return startAction(publish, competitionId); });
}

void ControllerLivePublishing::backfillResults(const QString&)
{
    // Part of the publish above, after the full sync: its configuration node would drop the
    // backfill's event flags.
}

} // namespace tarvex::range::contest
