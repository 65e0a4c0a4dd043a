#pragma once

#include <memory>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{
class RemoteSwitchController;
class SpeechRecognizer;
} // namespace tarvex::audio

namespace tarvex::solo
{

class HomeScreenController;

// The remote keys and voice switch of the solo screen, wired to its sighting, shot count, phase
// skip, announcer and target log, with the stored voice-switch setting loaded. Raises when the
// switch cannot be made.
std::unique_ptr<audio::RemoteSwitchController> makeSoloRemoteSwitch(
    HomeScreenController& screen, PreferenceStore& preferences, audio::SpeechRecognizer& recogniser);

} // namespace tarvex::solo
