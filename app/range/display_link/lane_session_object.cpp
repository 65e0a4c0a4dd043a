#include "range/display_link/lane_session_object.h"

#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "training/event_rules.h"
#include "training/event_type.h"

#include <array>

namespace tarvex::range
{

namespace
{

struct SessionRow {
    const char* type;
    const char* name;
    int totalShots;
    int sightingSeconds;
    int matchSeconds;
};

constexpr std::array<SessionRow, 4> kSessionRows { SessionRow { "practice", "Unlimited", 999, 0, 86400 },
    SessionRow { "match40", "40-Shot", 40, 900, 3000 }, SessionRow { "match60", "60-Shot", 60, 900, 4500 },
    SessionRow { "finals", "Finals", 999, 300, 2700 } };

constexpr std::array<const char*, 9> kTargetTypes { "airPistol", "airRifle", "custom", "custom", "custom",
    "custom", "smallbore", "smallbore", "custom" };

void snapshotDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

Json shotMaps(const ShotList& shots)
{
    Json list = Json::array();
    for (const training::Shot& shot : shots) {
        list.push_back(shot.toMap());
    }
    return list;
}

} // namespace

QString phaseText(training::MatchPhase phase)
{
    return training::valueName(phase).toUpper();
}

std::optional<target::SessionConfigMessage> laneSessionConfig(
    const LaneState& lane, const CompetitionContext& competition)
{
    if (!lane.isConfigured()) {
        return std::nullopt;
    }
    target::SessionConfigMessage config;
    config.shooter.id = lane.shooter->id;
    config.shooter.name = lane.shooter->name;
    config.shooter.club = lane.shooter->club;
    config.shooter.district = lane.shooter->district;
    config.shooter.state = lane.shooter->state;
    if (competition.active) {
        if (const Assignment* assignment = competition.assignmentForLane(static_cast<int>(lane.lane))) {
            if (assignment->bibNumber) {
                config.shooter.bibNumber = QString::number(*assignment->bibNumber);
            }
        }
    }
    const training::EventType event = *lane.eventType;
    const auto eventIndex = static_cast<std::size_t>(event);
    config.event.type = training::valueName(event);
    config.event.name = training::eventFullName(event);
    config.event.distance = training::eventDistanceMetres(event);
    config.event.targetType = QString::fromLatin1(kTargetTypes[eventIndex < kTargetTypes.size() ? eventIndex : 1]);
    const auto sessionIndex = static_cast<std::size_t>(*lane.sessionType);
    const SessionRow& row = kSessionRows[sessionIndex < kSessionRows.size() ? sessionIndex : 2];
    config.session.type = QString::fromLatin1(row.type);
    config.session.name = QString::fromLatin1(row.name);
    config.session.totalShots = row.totalShots;
    config.session.shotsPerSeries = training::shotsPerSeriesForEvent(event);
    config.session.sightingDuration = row.sightingSeconds;
    config.session.matchDuration = row.matchSeconds;
    config.isCompetition = competition.active;
    if (competition.competition) {
        config.competitionName = competition.competition->name;
        config.useDecimalScoringForAR = competition.competition->useDecimalScoringForAR;
    }
    if (competition.relay) {
        config.relayNumber = competition.relay->relayNumber;
    }
    return config;
}

Json buildLaneSnapshot(const LaneManager& lanes, const CompetitionContext& competition,
    const LaneBiometricsHub* biometrics, int laneNumber, qint64 nowUs, const Json& activeReview)
{
    snapshotDiag(QStringLiteral("_buildLaneSnapshot ENTER lane=%1").arg(laneNumber));
    const LaneState* lane = lanes.lanePointer(laneNumber);
    Json snapshot = Json::object();
    if (lane == nullptr) {
        snapshotDiag(QStringLiteral("_buildLaneSnapshot lane=%1 NOT FOUND").arg(laneNumber));
        snapshot["session_config"] = nullptr;
        snapshot["phase"] = nullptr;
        snapshot["timer_state"] = nullptr;
        snapshot["shots"] = Json::array();
        snapshot["sighting_shots"] = Json::array();
        return snapshot;
    }
    snapshotDiag(QStringLiteral("_buildLaneSnapshot lane=%1 isConfigured=%2 isSessionActive=%3 eventType=%4 "
                                "shooter=%5 sessionType=%6 shots=%7 sighters=%8 phase=%9")
                     .arg(laneNumber)
                     .arg(boolText(lane->isConfigured()), boolText(lane->isSessionActive),
                         lane->eventType ? training::valueName(*lane->eventType) : QStringLiteral("null"),
                         lane->shooter ? lane->shooter->name : QStringLiteral("null"),
                         lane->sessionType ? training::toStoredName(*lane->sessionType) : QStringLiteral("null"))
                     .arg(lane->matchShots.size())
                     .arg(lane->sightingShots.size())
                     .arg(training::valueName(lane->phase)));
    const std::optional<target::SessionConfigMessage> config = laneSessionConfig(*lane, competition);
    snapshot["session_config"] = config ? config->toData() : Json(nullptr);
    Json phase = nullptr;
    if (lane->isSessionActive) {
        phase = phaseText(lane->phase);
    } else if (lane->phase == training::MatchPhase::complete) {
        phase = "COMPLETE";
    }
    Json timer = nullptr;
    if (lane->isSessionActive) {
        timer = Json { { "isPaused", lane->isPaused }, { "elapsed", lane->elapsedTime(nowUs) / 1000000 },
            { "phase", phaseText(lane->phase) } };
    }
    Json shots = Json::array();
    Json sighters = Json::array();
    try {
        shots = shotMaps(lane->matchShots);
    } catch (const std::exception& e) {
        snapshotDiag(QStringLiteral("!! _buildLaneSnapshot shot.toJson THREW lane=%1: %2").arg(laneNumber).arg(errorText(e)));
        shots = Json::array();
    }
    try {
        sighters = shotMaps(lane->sightingShots);
    } catch (const std::exception& e) {
        snapshotDiag(QStringLiteral("!! _buildLaneSnapshot shot.toJson THREW lane=%1: %2").arg(laneNumber).arg(errorText(e)));
        sighters = Json::array();
    }
    snapshot["phase"] = phase;
    snapshot["timer_state"] = timer;
    snapshot["shots"] = shots;
    snapshot["sighting_shots"] = sighters;
    snapshot["active_review"] = activeReview;
    // The finals flow is not built yet: no standings.
    snapshot["finals_standings"] = nullptr;
    if (biometrics != nullptr) {
        if (const auto sample = biometrics->laneBiometrics(laneNumber)) {
            snapshot["biometrics"] = sample->raw;
        }
    }
    return snapshot;
}

} // namespace tarvex::range
