/*
 * Restores both audio levels when built; release stops the shot sounds, pauses the break player
 * and raises the counter, so callers can see each release.
 */
#include "modes/academy/solo_academy_audio.h"

#include "platform/debug_log.h"

namespace tarvex::academy
{

SoloAcademyAudio::SoloAcademyAudio(PreferenceStore& preferences, audio::SoundPlayerFactory factory)
    : m_level(preferences)
    , m_shotFx(preferences, factory)
    , m_breakPlayer({}, factory)
{
    m_level.restoreLevel();
    m_shotFx.restoreLevel();
}

void SoloAcademyAudio::release()
{
    m_shotFx.stopAll();
    m_breakPlayer.pause();
    ++m_releases;
    debugPrint(QStringLiteral("[AcademyAudio] released"));
}

} // namespace tarvex::academy
