#pragma once

#include "lane_display/academy_session_context.h"
#include "lane_display/lane_practice.h"
#include "players/player.h"
#include "training/event_type.h"

#include <QString>

#include <optional>

namespace tarvex::lane_display
{
class DisplayStateService;
} // namespace tarvex::lane_display

namespace tarvex::academy
{

enum class AcademyAthleteKind { savedPlayer, profile, guest };

// The athlete the lane display's Academy runs for, as "Pick a profile" gave it.
struct AcademyAthlete {
    AcademyAthleteKind kind = AcademyAthleteKind::guest;
    QString id;
    QString name;
    training::EventType event = training::EventType::airRifle10m;
    // A saved player's record.
    std::optional<players::Player> player;
    // The guest counts as a man.
    bool isMale = true;
};

AcademyAthlete academyAthleteOf(const lane_display::PracticeShooter& shooter);

// The lane card's blocker, in the order of the tests: "COMING SOON", "PICK AN ATHLETE",
// "PROFILE NEEDED"; none for a ready card.
std::optional<QString> laneModeBlocker(
    const QString& modeKey, training::EventType event, const std::optional<AcademyAthlete>& athlete);
// A ready training card of a profile or the guest keeps no progress.
bool laneModeNotRecorded(
    const QString& modeKey, training::EventType event, const std::optional<AcademyAthlete>& athlete);

// Why a mode may not start on this lane now; none when it may.
std::optional<QString> academyEntryRefusal(const lane_display::DisplayStateService& service);

lane_display::AcademySessionContext academySessionContext(
    lane_display::DisplayStateService& service, const AcademyAthlete& athlete, training::EventType event);

} // namespace tarvex::academy
