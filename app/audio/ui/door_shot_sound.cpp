#include "audio/ui/door_shot_sound.h"

#include "audio/built_in_sounds.h"
#include "shell/ui/role_screens.h"

namespace tarvex::audio
{

void DoorShotSound::setSource(const QString& builtInSound)
{
    QString path = builtInSound;
    // The built-in sounds ship as WAV (played with low latency); a name asked
    // for in another format
    // plays the WAV of the same name.
    if (!BuiltInSounds::exists(path)) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString wav = (dot < 0 ? path : path.left(dot)) + QStringLiteral(".wav");
        if (BuiltInSounds::exists(wav)) {
            path = wav;
        }
    }
    m_player.setSource(BuiltInSounds::url(path));
}

void DoorShotSound::setVolume(double volume)
{
    m_player.setVolume(volume);
}

void DoorShotSound::seekToStart()
{
    // play() starts from the beginning.
}

void DoorShotSound::play()
{
    m_player.play();
}

void DoorShotSound::install(shell::RoleScreens& roles)
{
    roles.doorShotSound
        = []() -> std::unique_ptr<shell::ShotSoundPlayer> { return std::make_unique<DoorShotSound>(); };
}

} // namespace tarvex::audio
