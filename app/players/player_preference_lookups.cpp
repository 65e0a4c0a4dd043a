#include "players/player_preference_lookups.h"

#include "platform/preference_store.h"
#include "shell/player_preference_blobs.h"

namespace tarvex::players
{

QCoro::Task<bool> isPlayerPinRequired(PreferenceStore& preferences)
{
    co_return preferences.getBool(QStringLiteral("require_player_pin"), true);
}

void setPlayerPinRequired(PreferenceStore& preferences, bool required)
{
    preferences.setBool(QStringLiteral("require_player_pin"), required);
    preferences.sync();
}

shell::TrainingAppTrainingPreferences playerTrainingPreferences(const players::Player& player)
{
    return shell::trainingPreferencesOf(
        shell::decodePrefBlob(shell::trainingPreferencesBlobCodec(), player.trainingPreferences));
}

shell::TrainingAppAnnouncementPreferences playerAnnouncementPreferences(const players::Player& player)
{
    return shell::announcementPreferencesOf(
        shell::decodePrefBlob(shell::announcementPreferencesBlobCodec(), player.announcementPreferences));
}

shell::HardwarePreferences playerHardwarePreferences(const players::Player& player)
{
    return shell::HardwarePreferences::fromColumn(Json(player.hardwarePreferences));
}

players::Player withTrainingPreferences(
    const players::Player& player, const shell::TrainingAppTrainingPreferences& preferences)
{
    const auto& codec = shell::trainingPreferencesBlobCodec();
    const auto envelope = shell::decodePrefBlob(codec, player.trainingPreferences);
    players::Player copy = player;
    copy.trainingPreferences = shell::encodePrefBlob(codec, envelope.copyWith(std::nullopt, preferences));
    return copy;
}

players::Player withAnnouncementPreferences(
    const players::Player& player, const shell::TrainingAppAnnouncementPreferences& preferences)
{
    const auto& codec = shell::announcementPreferencesBlobCodec();
    const auto envelope = shell::decodePrefBlob(codec, player.announcementPreferences);
    players::Player copy = player;
    copy.announcementPreferences = shell::encodePrefBlob(codec, envelope.copyWith(std::nullopt, preferences));
    return copy;
}

} // namespace tarvex::players
