#pragma once

// The "type" of each message the controller's WebSocket server exchanges with a networked lane
// tablet and with a TV. Both sides spell them from here, so a renamed message cannot leave one side
// reading a name the other no longer sends.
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
inline constexpr const char* kLaneSightingShot = "lane_sighting_shot";

// The link itself, both roles: the first message of a client, the keep-alive and a refusal.
inline constexpr const char* kHello = "hello";
inline constexpr const char* kPing = "ping";
inline constexpr const char* kPong = "pong";
inline constexpr const char* kError = "error";

// A tablet's own requests and answers, and the controller's checks of its lane.
inline constexpr const char* kResumeRequest = "resume_request";
inline constexpr const char* kSyncCheck = "sync_check";
inline constexpr const char* kSyncAck = "sync_ack";
inline constexpr const char* kSyncRequestSelf = "sync_request_self";
inline constexpr const char* kTestAck = "test_ack";
inline constexpr const char* kReassignLane = "reassign_lane";
inline constexpr const char* kKick = "kick";
inline constexpr const char* kLaneBiometricWindow = "lane_biometric_window";
inline constexpr const char* kLaneBiometricPairing = "lane_biometric_pairing";
inline constexpr const char* kLaneBiometricStream = "lane_biometric_stream";

// A TV's requests.
inline constexpr const char* kRequestRole = "request_role";
inline constexpr const char* kRename = "rename";
inline constexpr const char* kRequestNumber = "request_number";
inline constexpr const char* kSharePlaylist = "share_playlist";
inline constexpr const char* kRequestPlaylists = "request_playlists";

// What the controller sends a TV (its role assigned, as a tablet's, is kRoleAssigned).
inline constexpr const char* kNumberAssigned = "number_assigned";
inline constexpr const char* kNumberRejected = "number_rejected";
inline constexpr const char* kLeaderboardData = "leaderboard_data";
inline constexpr const char* kGridData = "grid_data";
inline constexpr const char* kLaneFocusData = "lane_focus_data";
inline constexpr const char* kConfigUpdate = "config_update";
inline constexpr const char* kTimerUpdate = "timer_update";
inline constexpr const char* kRelayEvent = "relay_event";
inline constexpr const char* kOpsUpdate = "ops_update";
inline constexpr const char* kFinalsData = "finals_data";
inline constexpr const char* kPushPlaylist = "push_playlist";
inline constexpr const char* kPlaylistSaved = "playlist_saved";
inline constexpr const char* kPlaylistLibrary = "playlist_library";

} // namespace tarvex::display_protocol
