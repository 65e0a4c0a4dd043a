#pragma once

#include "audio/sound_levels.h"

#include <QObject>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{

// The Academy's own audio level; what it does with it is the Academy's.
class AcademyAudio : public QObject
{
    Q_OBJECT

public:
    explicit AcademyAudio(PreferenceStore& preferences, QObject* parent = nullptr);

    // Reads the stored level (off when missing or unknown), publishes and returns it.
    AcademyAudioLevel restoreLevel();
    AcademyAudioLevel level() const { return m_level; }

Q_SIGNALS:
    void levelChanged(tarvex::audio::AcademyAudioLevel level);

private:
    PreferenceStore& m_preferences;
    AcademyAudioLevel m_level = AcademyAudioLevel::off;
};

} // namespace tarvex::audio
