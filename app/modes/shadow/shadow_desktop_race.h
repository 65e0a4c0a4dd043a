#pragma once

#include "training/event_type.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::solo
{
class HomeScreenController;
} // namespace tarvex::solo

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::audio
{
class ShotFx;
} // namespace tarvex::audio

namespace tarvex::shadow
{

// What both desktop shadow races hold and do beside their engines: the shooting screen they run
// on, the database they file into, and the opponent's shot sound.
class ShadowDesktopRace
{
protected:
    ShadowDesktopRace(solo::HomeScreenController& screen, std::shared_ptr<storage::DatabaseHelper> database);
    ~ShadowDesktopRace();

    // Redraws the shooting screen while it is shown.
    void refreshScreen();
    // "AR" on 10 m air rifle, "AP" otherwise: through the presenter's player when it has one, else
    // through the race's own shot sounds, made at the first that plays.
    void playShotSound(
        std::optional<training::EventType> event, const std::function<void(const QString&)>& presenterPlay);

    solo::HomeScreenController& m_screen;
    std::shared_ptr<storage::DatabaseHelper> m_database;

private:
    std::unique_ptr<PreferenceStore> m_soundPreferences;
    std::unique_ptr<audio::ShotFx> m_shotFx;
};

} // namespace tarvex::shadow
