/*
 * Builds the JSON picture of one lane that a display needs to draw it from nothing. The lane is
 * looked up in the manager; its configuration, phase, timer and shots are then turned into JSON,
 * with the review and biometrics added from what the caller passes in. Nothing is stored between
 * calls and the lane is only read, so the result is as current as the lane state and clock value
 * given.
 */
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

void snapshotDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

// Keeps the order of the list. An exception from a shot's toMap() passes through, so the caller
// gets no partial list.
Json shotMaps(const ShotList& shots)
{
    // Starts as an array so that a lane without shots yields [] and not null.
    Json list = Json::array();
    for (const training::Shot& shot : shots) {
        list.push_back(shot.toMap());
    }
    return list;
}

} // namespace

Json buildLaneSnapshot(const LaneManager& lanes, const CompetitionContext& competition,
    const LaneBiometricsHub* biometrics, int laneNumber, qint64 nowUs, const Json& activeReview, bool showsMatch)
{
    snapshotDiag(QStringLiteral("_buildLaneSnapshot ENTER lane=%1").arg(laneNumber));
    const LaneState* lane = lanes.lanePointer(laneNumber);
    Json snapshot = Json::object();
    // An unknown lane still gets an answer: null state and empty lists. It returns before
    // active_review, finals_standings and biometrics are set, so readers must accept those keys
    // being absent.
    if (lane == nullptr) {
        snapshotDiag(QStringLiteral("_buildLaneSnapshot lane=%1 NOT FOUND").arg(laneNumber));
        snapshot["session_config"] = nullptr;
        snapshot["phase"] = nullptr;
        snapshot["timer_state"] = nullptr;
        snapshot["shots"] = Json::array();
        snapshot["sighting_shots"] = Json::array();
        return snapshot;
    }
    snapshotDiag(
        QStringLiteral("_buildLaneSnapshot lane=%1 isConfigured=%2 isSessionActive=%3 eventType=%4 "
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
    // Only sighting is replaced. With showsMatch set, a lane in sighting reports match both in
    // "phase" and in the timer, while its sighters stay under "sighting_shots".
    const training::MatchPhase shown
        = showsMatch && lane->phase == training::MatchPhase::sighting ? training::MatchPhase::match : lane->phase;
    Json phase = nullptr;
    if (lane->isSessionActive) {
        // An inactive lane reports a phase only once it is complete; otherwise the phase stays
        // null.
        phase = phaseText(shown);
    } else if (lane->phase == training::MatchPhase::complete) {
        phase = "COMPLETE";
    }
    Json timer = nullptr;
    if (lane->isSessionActive) {
        timer = Json { { "isPaused", lane->isPaused }, { "elapsed", lane->elapsedTime(nowUs) / 1000000 },
            { "phase", phaseText(shown) } };
    }
    Json shots = Json::array();
    Json sighters = Json::array();
    // Each list has its own try block, so a shot that cannot be converted empties that list alone
    // and the rest of the snapshot still goes out.
    try {
        shots = shotMaps(lane->matchShots);
    } catch (const std::exception& e) {
        snapshotDiag(QStringLiteral("!! _buildLaneSnapshot shot.toJson THREW lane=%1: %2")
                         .arg(laneNumber)
                         .arg(errorText(e)));
        shots = Json::array();
    }
    try {
        sighters = shotMaps(lane->sightingShots);
    } catch (const std::exception& e) {
        snapshotDiag(QStringLiteral("!! _buildLaneSnapshot shot.toJson THREW lane=%1: %2")
                         .arg(laneNumber)
                         .arg(errorText(e)));
        sighters = Json::array();
    }
    snapshot["phase"] = phase;
    snapshot["timer_state"] = timer;
    snapshot["shots"] = shots;
    snapshot["sighting_shots"] = sighters;
    snapshot["active_review"] = activeReview;
    // The finals flow is not built yet: no standings.
    snapshot["finals_standings"] = nullptr;
    // The hub is optional. Without a hub or a sample the key is left out, not set to null.
    if (biometrics != nullptr) {
        if (const auto sample = biometrics->laneBiometrics(laneNumber)) {
            snapshot["biometrics"] = sample->raw;
        }
    }
    return snapshot;
}

} // namespace tarvex::range
