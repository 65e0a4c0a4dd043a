/*
 * Restores the Academy's audio level from the preference store, caches it and announces it by
 * signal.
 */
#include "audio/academy_audio.h"

#include "platform/preference_store.h"

namespace tarvex::audio
{

AcademyAudio::AcademyAudio(PreferenceStore& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
}

AcademyAudioLevel AcademyAudio::restoreLevel()
{
    const QString stored = m_preferences.getString(QLatin1String(academyAudioLevelKey));
    m_level = training::tryFromValueName<AcademyAudioLevel>(stored).value_or(AcademyAudioLevel::off);
    // The member is set first, so a directly connected slot calling level() reads the new value.
    Q_EMIT levelChanged(m_level);
    return m_level;
}

} // namespace tarvex::audio

#include "moc_academy_audio.cpp"
