#pragma once

#include "audio/effect_sound_player.h"
#include "shell/ui/shot_sound_player.h"

namespace tarvex::shell
{
struct RoleScreens;
}

namespace tarvex::audio
{

// The door chooser's launch shot, played from the built-in sounds.
class DoorShotSound : public shell::ShotSoundPlayer
{
public:
    void setSource(const QString& builtInSound) override;
    void setVolume(double volume) override;
    void seekToStart() override;
    void play() override;

    // Makes every mode selection screen built from roles play its launch shot through this player.
    static void install(shell::RoleScreens& roles);

private:
    EffectSoundPlayer m_player;
};

} // namespace tarvex::audio
