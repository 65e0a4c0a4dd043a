/*
 * Plays shot sounds and spreads shots that arrive together over time. playShotSound picks the
 * variant, distance and gain, then calls play at once or leaves that to a single-shot timer. play
 * puts a new player per sound into a bounded pool, which the player leaves on completion, eviction
 * or stopAll. The pending count and the accumulated delay tie the scheduling together:
 * countOneLess lowers the count after a shot has had its turn, and the spacing starts again from
 * zero when the count reaches zero.
 */
#include "audio/shot_fx.h"

#include "audio/built_in_sounds.h"
#include "audio/effect_sound_player.h"
#include "audio/error_text.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace tarvex::audio
{

ShotFx::ShotFx(PreferenceStore& preferences, SoundPlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_factory(factory ? std::move(factory) : EffectSoundPlayer::factory())
    , m_random(QRandomGenerator::global()->generate())
{
}

ShotFx::~ShotFx()
{
    qDeleteAll(m_pendingTimers);
    m_pendingTimers.clear();
    stopAll();
}

void ShotFx::playShotSound(const QString& kind)
{
    if (!m_levelRead) {
        restoreLevel();
    }
    if (volumeOf(m_level) == 0.0) {
        return;
    }

    int variant = drawInt(1, 4);
    // A repeat moves on to the next variant, with 4 wrapping to 1. The start value 0 matches no
    // draw.
    if (variant == m_lastVariant) {
        variant = variant % 4 + 1;
    }
    m_lastVariant = variant;
    const bool near = drawReal() < 0.25;
    const double gain = near ? 0.55 + 0.25 * drawReal() : 0.25 + 0.2 * drawReal();
    const QString prefix = kind.compare(QLatin1String("AP"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("ap_shot")
        : QStringLiteral("ar_shot");
    const QString name = prefix + (near ? QString() : QStringLiteral("_far")) + QStringLiteral("_v")
        + QString::number(variant);

    // With nothing pending the shot sounds at once. Each further one waits 30 to 120 ms beyond the
    // last: draws of 10 and 50 give delays of 0, 40 and 120.
    const int delay = m_pendingCount == 0 ? 0 : m_accumulatedDelayMs + drawInt(0, 90) + 30;
    m_accumulatedDelayMs = delay;
    ++m_pendingCount;
    Q_EMIT shotSoundScheduled(name, delay);

    if (delay > 0) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        m_pendingTimers.insert(timer);
        // The timer leaves the set before it is deleted, so cancelAll cannot delete it again. The
        // level is read anew here, so a change made during the wait counts.
        connect(timer, &QTimer::timeout, this, [this, timer, name, gain] {
            m_pendingTimers.remove(timer);
            timer->deleteLater();
            const double volume = volumeOf(m_level);
            if (volume > 0.0) {
                play(name, gain * volume);
            }
            countOneLess();
        });
        timer->start(delay);
        return;
    }
    play(name, gain * volumeOf(m_level));
    // Counting down waits for the event loop, so further shots in the same pass still find this
    // one pending and get a delay.
    QTimer::singleShot(0, this, &ShotFx::countOneLess);
}

void ShotFx::play(const QString& name, double volume)
{
    if (runningUnderTestHarness()) {
        return;
    }
    try {
        while (m_pool.size() >= maxPlayers) {
            SoundPlayer* oldest = m_pool.takeFirst();
            oldest->stop();
            release(oldest);
        }
        SoundPlayer* player = m_factory().release();
        player->setParent(this);
        m_pool.append(player);
        connect(player, &SoundPlayer::completed, this, [this, player] {
            // A player already taken out by eviction or stopAll is not released twice if stopping
            // it emits completed.
            if (m_pool.removeOne(player)) {
                release(player);
            }
        });
        const QString asset = QStringLiteral("sounds/shots/") + name + QStringLiteral(".wav");
        if (!BuiltInSounds::exists(asset)) {
            throw std::runtime_error("no built-in sound " + asset.toStdString());
        }
        player->setVolume(volume);
        player->setSource(BuiltInSounds::url(asset));
        player->play();
        debugLog("ShotFx",
            QStringLiteral("POP ") + name + QStringLiteral(" vol=") + QString::number(volume, 'f', 2));
    } catch (...) {
        debugLog(
            "ShotFx", QStringLiteral("play(") + name + QStringLiteral(") FAILED: ") + currentErrorText());
    }
}

void ShotFx::stopAll()
{
    const QList<SoundPlayer*> players = m_pool;
    m_pool.clear();
    for (SoundPlayer* player : players) {
        player->stop();
        release(player);
    }
}

void ShotFx::cancelAll()
{
    qDeleteAll(m_pendingTimers);
    m_pendingTimers.clear();
    // The deleted timers will never call countOneLess, so the count is reset by hand.
    m_pendingCount = 0;
    m_accumulatedDelayMs = 0;
    stopAll();
}

void ShotFx::restoreLevel()
{
    if (m_levelRead) {
        return;
    }
    // Set even when nothing is stored, so later shots skip the lookup.
    m_levelRead = true;
    const QString key = QLatin1String(shotFxLevelKey);
    if (!m_preferences.contains(key)) {
        return;
    }
    const QString stored = m_preferences.getString(key);
    setLevel(training::tryFromValueName<ShotFxLevel>(stored).value_or(ShotFxLevel::low));
}

void ShotFx::saveLevel(ShotFxLevel level)
{
    setLevel(level);
    m_levelRead = true;
    m_preferences.setString(QLatin1String(shotFxLevelKey), training::valueName(level));
    if (!m_preferences.sync()) {
        debugLog("ShotFx", QStringLiteral("save failed: the preferences file could not be written"));
    }
}

void ShotFx::setLevel(ShotFxLevel level)
{
    if (m_level != level) {
        m_level = level;
        Q_EMIT levelChanged(level);
    }
}

void ShotFx::countOneLess()
{
    // A countdown queued before cancelAll may still arrive after the reset; the count must not go
    // below zero.
    if (m_pendingCount > 0) {
        --m_pendingCount;
    }
    if (m_pendingCount == 0) {
        m_accumulatedDelayMs = 0;
    }
}

int ShotFx::drawInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

double ShotFx::drawReal()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
}

void ShotFx::release(SoundPlayer* player)
{
    // This can run inside the player's own completed signal, so deletion is deferred.
    player->disconnect(this);
    player->deleteLater();
}

} // namespace tarvex::audio

#include "moc_shot_fx.cpp"
