#pragma once

#include "competition/publishing/firebase_push_service.h"
#include "competition/publishing/serial_writes.h"
#include "range/controller/controller_seams.h"

#include <functional>

namespace tarvex::range
{
class OpsLog;
} // namespace tarvex::range

namespace tarvex::range::contest
{

// The push service's failed writes, its retries and their outcome as operations log events (a
// warning lights the dashboard's operations badge).
void reportPublishingFailures(competition::FirebasePushService& push, range::OpsLog& opsLog);

// The range controller's cloud triggers, sent through the push service. A lane's writes go out
// in the order the controller made them (one queue per lane) and the configuration node before
// the event flags; nothing here waits, so shot intake never does.
class ControllerLivePublishing : public range::LivePublishing
{
public:
    // The full site sync and results backfill a relay start asks for (one after the other).
    using CompetitionAction = std::function<void(const QString& competitionId)>;

    explicit ControllerLivePublishing(competition::FirebasePushService& push);

    void setWebappPublish(CompetitionAction publish) { m_publish = std::move(publish); }
    competition::SerialWrites& writes() { return m_writes; }

    bool isLivePublishingEnabled() const override { return m_push.isLivePublishingEnabled(); }
    void pushLaneShot(const Json& payload) override;
    void pushLeaderboardEntry(const Json& payload) override;
    void pushRelayFinalized(
        const QString& event, const QString& relayId, int relayNumber, const QList<Json>& rows) override;
    void setActiveCompetition(
        const competition::CompEvent& event, const competition::Competition& competition, int laneCount, bool writeConfig) override;
    void pushRelayStarted(const Json& relay) override;
    void pushLaneShooter(const Json& lane) override;
    void pushCompetitionStats(const Json& stats) override;
    void syncCompetitionFull(const QString& competitionId) override;
    void backfillResults(const QString& competitionId) override;

private:
    static QString laneKey(int lane) { return QStringLiteral("lane/%1").arg(lane); }

    competition::FirebasePushService& m_push;
    competition::SerialWrites m_writes;
    CompetitionAction m_publish;
};

} // namespace tarvex::range::contest
