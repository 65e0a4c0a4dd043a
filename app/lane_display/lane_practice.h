#pragma once

#include "lane_display/display_state.h"
#include "players/player.h"
#include "players/tablet_player.h"
#include "shell/hardware_preferences.h"
#include "shell/training_app_announcement_preferences.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QString>

#include <optional>
#include <variant>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::lane_display
{

class DisplayStateService;

// The built-in shooter of a practice that nobody's history keeps.
struct GuestShooter {
    static constexpr const char* id = "builtin-guest";
    static constexpr const char* name = "Guest";
};

// Who practises: a stored player, a profile kept on the tablet, or the guest.
using PracticeShooter = std::variant<players::Player, players::TabletPlayer, GuestShooter>;

struct PracticeStart {
    std::optional<shell::TrainingAppAnnouncementPreferences> announcementPreferences;
    std::optional<shell::HardwarePreferences> hardwarePreferences;
    bool isMale = true;
    QString name;
    training::EventType event = training::EventType::airRifle10m;
    QString shooterId;
    // Recorded in this player's history when given.
    std::optional<QString> persistPlayerId;
    training::MatchMode mode = training::MatchMode::match60;
    int matchSeconds = 4500;
    int totalShots = 60;
};

// A stored player practises a day-long practice of 999 shots, recorded; the others an unrecorded
// 60-shot, 75-minute match.
PracticeStart practiceStartFor(const PracticeShooter& shooter);
void startPracticeFor(DisplayStateService& service, const PracticeShooter& shooter);
void startPractice(DisplayStateService& service, const PracticeStart& start);
void stopPractice(DisplayStateService& service);

// The stand-alone controls; outside stand-alone mode they do nothing.
void stopStandaloneSession(DisplayStateService& service);
void resetStandaloneSession(DisplayStateService& service);
void skipPhase(DisplayStateService& service);
// A mode's own end of its session: recorded, the target's journal closed, results "STOPPED". The
// mode stays attached.
void finishSoloSession(DisplayStateService& service);
void pauseStandalone(DisplayStateService& service);
void resumeStandalone(DisplayStateService& service);

// View controls of the shooting screen.
void setLaneDisplayZoom(DisplayStateService& service, double zoom);
void toggleAutoZoom(DisplayStateService& service);
void toggleVoice(DisplayStateService& service);

// Keeps the tablet's lane under "lane_display.lane"; the link set-up dials again for it.
void saveDisplayLane(PreferenceStore& preferences, int lane);

} // namespace tarvex::lane_display
