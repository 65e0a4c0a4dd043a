/*
 * Plays crowd sounds that may overlap and keeps the crowd level in the preferences. Each play
 * makes its own player, which stays in m_pool until it reports completed. restoreLevel reads the
 * stored level once, and saveLevel also marks it as read, so a later restore cannot replace a
 * level that was just chosen.
 */
#include "audio/crowd_fx.h"

#include "audio/built_in_sounds.h"
#include "audio/effect_sound_player.h"
#include "audio/error_text.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"

#include <stdexcept>

namespace tarvex::audio
{

CrowdFx::CrowdFx(PreferenceStore& preferences, SoundPlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_factory(factory ? std::move(factory) : EffectSoundPlayer::factory())
{
}

CrowdFx::~CrowdFx()
{
    // The players are children of this object, so QObject's destructor deletes them after they are
    // stopped here.
    for (SoundPlayer* player : m_pool) {
        player->stop();
    }
}

void CrowdFx::play(const QString& name, double volume)
{
    if (runningUnderTestHarness()) {
        return;
    }
    try {
        SoundPlayer* player = m_factory().release();
        // The unique_ptr has given up ownership, so from here the Qt parent is what frees the
        // player.
        player->setParent(this);
        m_pool.append(player);
        connect(player, &SoundPlayer::completed, this, [this, player] {
            // Only the first completed finds the player in the list, so a repeated one does not
            // schedule the deletion twice.
            if (m_pool.removeOne(player)) {
                player->disconnect(this);
                // This runs inside the player's own signal, so the deletion has to wait for the
                // event loop.
                player->deleteLater();
            }
        });
        const QString asset = QStringLiteral("sounds/crowd/") + name + QStringLiteral(".wav");
        if (!BuiltInSounds::exists(asset)) {
            throw std::runtime_error("no built-in sound " + asset.toStdString());
        }
        player->setVolume(volume);
        player->setSource(BuiltInSounds::url(asset));
        player->play();
        debugLog("CrowdFx",
            QStringLiteral("PLAY ") + name + QStringLiteral(" vol=") + QString::number(volume, 'f', 2));
    } catch (...) {
        debugLog(
            "CrowdFx", QStringLiteral("play(") + name + QStringLiteral(") FAILED: ") + currentErrorText());
    }
}

void CrowdFx::restoreLevel()
{
    if (m_levelRead) {
        return;
    }
    m_levelRead = true;
    const QString key = QLatin1String(crowdFxLevelKey);
    if (!m_preferences.contains(key)) {
        return;
    }
    // A stored name that is not recognised counts as low.
    setLevel(
        training::tryFromValueName<CrowdFxLevel>(m_preferences.getString(key)).value_or(CrowdFxLevel::low));
}

void CrowdFx::saveLevel(CrowdFxLevel level)
{
    setLevel(level);
    m_levelRead = true;
    m_preferences.setString(QLatin1String(crowdFxLevelKey), training::valueName(level));
    // A failed write is only logged; the new level stays in force for this run.
    if (!m_preferences.sync()) {
        debugLog("CrowdFx", QStringLiteral("save failed: the preferences file could not be written"));
    }
}

void CrowdFx::setLevel(CrowdFxLevel level)
{
    if (m_level != level) {
        m_level = level;
        Q_EMIT levelChanged(level);
    }
}

} // namespace tarvex::audio

#include "moc_crowd_fx.cpp"
