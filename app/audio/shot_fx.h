#pragma once

#include "audio/sound_levels.h"
#include "audio/sound_player.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <random>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{

// Shot sounds of simulated and historical opponents: four variants of each
// kind and distance, never the same variant twice in a row, shots that come
// together spread 30 to 120 ms apart, at most ten players at once.
class ShotFx : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxPlayers = 10;

    // Without a factory the sounds play through QSoundEffect.
    explicit ShotFx(PreferenceStore& preferences, SoundPlayerFactory factory = {}, QObject* parent = nullptr);
    ~ShotFx() override;

    // "AP" (any case) for pistol; every other kind is rifle.
    void playShotSound(const QString& kind);
    // Plays "sounds/shots/<name>.wav" now.
    void play(const QString& name, double volume);
    void stopAll();
    void cancelAll();
    void restoreLevel();
    void saveLevel(ShotFxLevel level);

    ShotFxLevel level() const { return m_level; }
    int lastVariant() const { return m_lastVariant; }
    int pendingCount() const { return m_pendingCount; }
    int accumulatedDelayMs() const { return m_accumulatedDelayMs; }
    int playerCount() const { return static_cast<int>(m_pool.size()); }
    QList<SoundPlayer*> players() const { return m_pool; }

    // Tests draw the same sequence every run.
    void seedRandom(std::uint32_t seed) { m_random.seed(seed); }

Q_SIGNALS:
    void levelChanged(tarvex::audio::ShotFxLevel level);
    // A shot sound chosen, to start after delayMs.
    void shotSoundScheduled(const QString& name, int delayMs);

private:
    void setLevel(ShotFxLevel level);
    void countOneLess();
    int drawInt(int low, int high);
    double drawReal();
    void release(SoundPlayer* player);

    PreferenceStore& m_preferences;
    SoundPlayerFactory m_factory;
    QList<SoundPlayer*> m_pool;
    std::mt19937 m_random;
    ShotFxLevel m_level = ShotFxLevel::low;
    int m_lastVariant = 0;
    int m_pendingCount = 0;
    int m_accumulatedDelayMs = 0;
    QSet<QTimer*> m_pendingTimers;
    bool m_levelRead = false;
};

} // namespace tarvex::audio
