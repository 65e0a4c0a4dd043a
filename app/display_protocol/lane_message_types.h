#pragma once

// The "type" of each message the controller's WebSocket server and a networked lane tablet exchange
// about a lane. Both sides spell them from here, so a renamed message cannot leave one side reading
// a name the other no longer sends.
namespace tarvex::display_protocol
{

// The controller's answer to a tablet's hello, and the lane's state when it cannot replay.
inline constexpr const char* kRoleAssigned = "role_assigned";
inline constexpr const char* kLaneSnapshot = "lane_snapshot";

// Sequenced: stamped with the lane's journal number, cached by the tablet and replayed on resume.
inline constexpr const char* kLaneConfig = "lane_config";
inline constexpr const char* kLaneShot = "lane_shot";
inline constexpr const char* kLanePhase = "lane_phase";
inline constexpr const char* kLaneTimer = "lane_timer";
inline constexpr const char* kLaneShotVoid = "lane_shot_void";
inline constexpr const char* kLaneShotOverride = "lane_shot_override";
inline constexpr const char* kLaneSessionStop = "lane_session_stop";

// Applied at once: no sequence number, never cached.
inline constexpr const char* kTestShot = "test_shot";
inline constexpr const char* kLanePosition = "lane_position";
inline constexpr const char* kLaneFinalsTimer = "lane_finals_timer";
inline constexpr const char* kLaneFinalsStandings = "lane_finals_standings";
inline constexpr const char* kLaneShotRejected = "lane_shot_rejected";
inline constexpr const char* kLaneReviewHold = "lane_review_hold";
inline constexpr const char* kLaneReviewResolved = "lane_review_resolved";
inline constexpr const char* kLaneBiometrics = "lane_biometrics";
inline constexpr const char* kSessionReset = "session_reset";

} // namespace tarvex::display_protocol
