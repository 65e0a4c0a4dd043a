/*
 * Gives both desktop races a redraw that skips a hidden screen and a shot sound that falls back
 * from the presenter's player to one built on demand.
 */
#include "modes/shadow/shadow_desktop_race.h"

#include "audio/shot_fx.h"
#include "platform/preference_store.h"
#include "solo/screen/home_screen_controller.h"

namespace tarvex::shadow
{

ShadowDesktopRace::ShadowDesktopRace(
    solo::HomeScreenController& screen, std::shared_ptr<storage::DatabaseHelper> database)
    : m_screen(screen)
    , m_database(std::move(database))
{
}

// Deleting the unique_ptr members needs the complete PreferenceStore and ShotFx types, which the
// header only declares.
ShadowDesktopRace::~ShadowDesktopRace() = default;

void ShadowDesktopRace::refreshScreen()
{
    if (m_screen.isShown()) {
        m_screen.requestUpdate();
    }
}

void ShadowDesktopRace::playShotSound(
    std::optional<training::EventType> event, const std::function<void(const QString&)>& presenterPlay)
{
    const QString kind = event == training::EventType::airRifle10m ? QStringLiteral("AR") : QStringLiteral("AP");
    if (presenterPlay) {
        presenterPlay(kind);
        return;
    }
    // The preferences are declared before the player built on them, so they are also destroyed
    // after it.
    if (!m_shotFx) {
        m_soundPreferences = std::make_unique<PreferenceStore>();
        m_shotFx = std::make_unique<audio::ShotFx>(*m_soundPreferences);
    }
    m_shotFx->playShotSound(kind);
}

} // namespace tarvex::shadow
