#pragma once

#include "training/discipline_enums.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvex::players
{
struct Player;
}

namespace tarvex::training
{

struct Session;

// The settings record that goes with a 25 m course; the course logic gives it
// its fields.
struct Course25mSettings {
    bool operator==(const Course25mSettings&) const = default;
};

// How a solo session starts: its phases and their lengths, the match shots and
// which way the clock counts.
struct SessionTimingPreset {
    MatchMode mode = MatchMode::practice;
    bool includePreparation = false;
    bool includeSighting = false;
    std::chrono::seconds matchDuration { 0 };
    // 999 is open-ended.
    int shotCount = 0;
    std::chrono::seconds preparationDuration { 0 };
    std::chrono::seconds sightingDuration { 0 };
    TimerMode timerMode = TimerMode::countDown;
    // The shooter, when there is one. Training does not link the player
    // records, so the record is held by pointer; it is never changed through it.
    std::shared_ptr<const players::Player> player {};
    std::optional<EventType> eventType {};
    std::optional<MatchMode25m> course25m {};
    std::optional<Course25mSettings> course25mSettings {};
    // What the Academy launchers attach for the historical and challenge modes,
    // by name; only stored and copied here.
    QVariantMap modeOptions {};

    // A copy with the given values replacing the old; options merge by name.
    SessionTimingPreset resolved(std::optional<EventType> event, std::optional<int> shots = std::nullopt,
        const QVariantMap& options = {}) const;

    bool operator==(const SessionTimingPreset& other) const = default;
};

inline constexpr int kOpenEndedShotCount = 999;

// The preset of a mode for the shooter's event (none without a shooter):
// the 25 m table for the 25 m events, the 50 m table for the 50 m events,
// else the 10 m table. The caller sets `player`.
SessionTimingPreset timingPresetFor(MatchMode mode, std::optional<EventType> event);

// Continues a stored session: its mode, phase flags, remaining time, the shot count of the whole
// match (shots kept plus shots remaining),
// 15 min preparation and sighting, counting down. The caller sets `player`.
SessionTimingPreset resumePresetFor(const Session& session);

} // namespace tarvex::training
