#pragma once

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::solo
{

class BoundModeHooks;
class SoloMatch;
class SoloModeControllers;

// What the shot and clock flows of the solo screen work on: the match, the active mode (its hooks
// bound to the screen and its controllers) and the announcer, which may be null.
struct SoloFlowParts {
    SoloMatch& match;
    BoundModeHooks& hooks;
    const SoloModeControllers& controllers;
    audio::AnnouncementService* announcer = nullptr;
};

} // namespace tarvex::solo
