#pragma once

#include "players/player.h"
#include "shell/hardware_preferences.h"
#include "shell/training_app_announcement_preferences.h"
#include "shell/training_app_training_preferences.h"

#include <QCoroTask>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::players
{

// The preference `require_player_pin`; true when it is absent.
QCoro::Task<bool> isPlayerPinRequired(PreferenceStore& preferences);
// Stores the rule under `require_player_pin`.
void setPlayerPinRequired(PreferenceStore& preferences, bool required);

// The player's preference blobs decoded; the defaults where a blob has no record.
shell::TrainingAppTrainingPreferences playerTrainingPreferences(const players::Player& player);
shell::TrainingAppAnnouncementPreferences playerAnnouncementPreferences(const players::Player& player);
shell::HardwarePreferences playerHardwarePreferences(const players::Player& player);

// The player with new training or announcement records in its blobs; the other slot and the raw
// area of each blob are kept. Nothing is written.
players::Player withTrainingPreferences(
    const players::Player& player, const shell::TrainingAppTrainingPreferences& preferences);
players::Player withAnnouncementPreferences(
    const players::Player& player, const shell::TrainingAppAnnouncementPreferences& preferences);

} // namespace tarvex::players
