#pragma once

#include "audio/academy_audio.h"
#include "audio/break_music_player.h"
#include "audio/shot_fx.h"

namespace tarvex::academy
{

// The lane Academy's sounds, one set per process: its audio level, the shot sounds and a silent
// break player (no tracks).
class SoloAcademyAudio
{
public:
    explicit SoloAcademyAudio(PreferenceStore& preferences, audio::SoundPlayerFactory factory = {});

    audio::AcademyAudio& level() { return m_level; }
    audio::ShotFx& shotFx() { return m_shotFx; }

    // Leaving the Academy without a mode, or the lane's wait opening: pending shot sounds stop
    // and the break player is no longer wanted (paused when it holds a track).
    void release();
    bool playWanted() const { return m_breakPlayer.playWanted(); }
    audio::BreakMusicPlayer& breakPlayer() { return m_breakPlayer; }
    int releaseCount() const { return m_releases; }

private:
    audio::AcademyAudio m_level;
    audio::ShotFx m_shotFx;
    audio::BreakMusicPlayer m_breakPlayer;
    int m_releases = 0;
};

} // namespace tarvex::academy
