#pragma once

#include <QString>

namespace tarvex::shell
{

// Plays one built-in sound on demand; the door chooser's launch shot. The
// audio module supplies the real player; a failure may throw and is ignored
// by the caller.
class ShotSoundPlayer
{
public:
    virtual ~ShotSoundPlayer() = default;

    virtual void setSource(const QString& builtInSound) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void seekToStart() = 0;
    virtual void play() = 0;
};

} // namespace tarvex::shell
