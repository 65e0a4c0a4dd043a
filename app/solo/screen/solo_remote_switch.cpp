/*
 * Builds the remote switch by filling a set of callbacks that read the solo screen and act on it,
 * so the controller works through them. The stored voice setting is loaded before the finished
 * switch is handed to the caller, who owns it.
 */
#include "solo/screen/solo_remote_switch.h"

#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"

namespace tarvex::solo
{

std::unique_ptr<audio::RemoteSwitchController> makeSoloRemoteSwitch(
    HomeScreenController& screen, PreferenceStore& preferences, audio::SpeechRecognizer& recogniser)
{
    // The callbacks copy this plain pointer, so the screen must outlive their use.
    HomeScreenController* owner = &screen;
    audio::RemoteSwitchScreen hooks;
    hooks.isShown = [owner]() { return owner->isShown(); };
    hooks.isSightingPeriod = [owner]() { return owner->state.phase == training::MatchPhase::sighting; };
    hooks.shotCount = [owner]() { return owner->match().allShotCount(); };
    hooks.startMatch = [owner]() { owner->phaseTimer().endSightingAction(); };
    hooks.speak = [owner](const QString& text) {
        // Asked for at each call, so a missing announcer just means silence.
        if (audio::AnnouncementService* announcer = owner->announcer()) {
            announcer->announce(text);
        }
    };
    hooks.appendTargetLog = [owner](const QString& line) { owner->appendTargetLog(line); };
    hooks.rebuild = [owner]() { owner->requestUpdate(); };
    auto remote = std::make_unique<audio::RemoteSwitchController>(std::move(hooks), preferences, recogniser);
    remote->loadVoiceSwitch();
    return remote;
}

} // namespace tarvex::solo
