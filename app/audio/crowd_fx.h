#pragma once

#include "audio/sound_levels.h"
#include "audio/sound_player.h"

#include <QList>
#include <QObject>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{

// Crowd cheers of the range championship simulation. The owner reads the
// level, turns it into a volume and calls play when it is above 0.
class CrowdFx : public QObject
{
    Q_OBJECT

public:
    explicit CrowdFx(
        PreferenceStore& preferences, SoundPlayerFactory factory = {}, QObject* parent = nullptr);
    ~CrowdFx() override;

    // Plays "sounds/crowd/<name>.wav".
    void play(const QString& name, double volume);
    void restoreLevel();
    void saveLevel(CrowdFxLevel level);

    CrowdFxLevel level() const { return m_level; }
    bool levelRead() const { return m_levelRead; }
    int playerCount() const { return static_cast<int>(m_pool.size()); }

Q_SIGNALS:
    void levelChanged(tarvex::audio::CrowdFxLevel level);

private:
    void setLevel(CrowdFxLevel level);

    PreferenceStore& m_preferences;
    SoundPlayerFactory m_factory;
    QList<SoundPlayer*> m_pool;
    CrowdFxLevel m_level = CrowdFxLevel::low;
    bool m_levelRead = false;
};

} // namespace tarvex::audio
