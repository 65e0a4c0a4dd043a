#pragma once

#include "players/player.h"
#include "training/event_type.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvex::lane_display
{

class DisplayStateService;

// What the lane display's Academy hands its guided tour and a mode: the tablet's state service and
// the chosen athlete; a saved player also brings its record and preference blocks.
struct AcademySessionContext {
    DisplayStateService* host = nullptr;
    QString athleteId;
    QString athleteName;
    training::EventType event = training::EventType::airRifle10m;
    std::optional<QString> playerId;
    std::optional<players::Player> player;
    // Set for the guest and for a saved player; false for a local profile of the tablet.
    bool athleteFlag = false;
    std::optional<QString> trainingPreferences;
    std::optional<QString> nextPreferences;
    // Picks the men's or the women's historical results.
    bool isMale = true;
    // The Academy's shot sound at its chosen level ("AP" pistol, anything else rifle); none plays
    // nothing.
    std::function<void(const QString& kind)> playShotSound {};
};

} // namespace tarvex::lane_display
