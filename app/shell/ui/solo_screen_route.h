#pragma once

#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::shell
{

class Navigator;

// Builds the solo shooting screen for a preset, continuing a stored session
// when one is given. The solo module's builder, put into the shell's routes;
// the shell never links it.
using SoloScreenFactory = std::function<QWidget*(
    const training::SessionTimingPreset& preset, const std::optional<training::Session>& resume)>;

// Where the shooting screen goes: in the place of the top screen, or over it, so that
// closing the shooting screen comes back to the page that started the session.
enum class SoloScreenPlacement { replaceTop, overTop };

// Starting a session moves the user on: the shooting screen the navigator's
// routes build replaces the top screen, or opens over it. Without a builder a page saying so is opened on top
// instead, so that Back returns to where the session was started. A builder that
// fails is logged and changes nothing; false then.
bool openSoloScreen(Navigator& navigator, const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume = std::nullopt,
    SoloScreenPlacement placement = SoloScreenPlacement::replaceTop);

// What the solo module answers before a new session starts: the player's
// latest unfinished session of a mode, and the end of one the user leaves.
struct SoloResumeHooks {
    std::function<QCoro::Task<std::optional<training::Session>>(QString playerId, training::MatchMode mode)>
        latestInProgress;
    std::function<QCoro::Task<>(training::Session session)> abandon;
};

} // namespace tarvex::shell
