#pragma once

#include "players/player.h"
#include "players/player_transfer_service.h"
#include "shell/system_actions.h"
#include "storage/database_helper.h"
#include "training/event_type.h"

#include <QDate>
#include <QString>

#include <QCoroTask>

#include <optional>

// The data side of the players and profile screens' actions and of the player form pickers.
namespace tarvex::players
{

// Never fail; a missing player is only logged.
QCoro::Task<> touchPlayerLastActive(storage::DatabaseHelper& helper, QString playerId);
// The events with the statistics of the player's completed sessions as they stand now (the stored
// rows keep those of the day each event was added); read only, nothing is written. Never fails: an
// event whose sessions cannot be read keeps its stored figures.
QCoro::Task<QList<PlayerEvent>> eventsWithCurrentStats(
    storage::DatabaseHelper& helper, QString playerId, QList<PlayerEvent> events);
QCoro::Task<> touchPlayerEventLastUsed(
    storage::DatabaseHelper& helper, QString playerId, training::EventType event);

// What the profile screen's export shows: "Saved to " and the path, or (as an error) "Export
// failed: " and the error; none when the save dialog was cancelled.
struct ProfileExportOutcome {
    std::optional<QString> message {};
    bool isError = false;
};
QCoro::Task<ProfileExportOutcome> exportPlayerFromProfile(
    PlayerTransferService& transfer, Player player, shell::SystemActions& actions);

// The bounds of the date-of-birth picker: 100 years, 8 years and (the default start) 20 years before
// today, same month and day.
struct DateOfBirthBounds {
    QDate earliest;
    QDate latest;
    QDate defaultStart;
};
DateOfBirthBounds dateOfBirthBounds(const QDate& today = QDate::currentDate());
// Starts at the current value, else the created value, else the default, kept inside the bounds.
std::optional<QDate> pickDateOfBirth(shell::SystemActions& actions, const std::optional<QDate>& current,
    const std::optional<QDate>& initial = std::nullopt, const QDate& today = QDate::currentDate());
// The full player form's picker: from 1 January 1940 to today, starting at the current value or
// 1 January 2000, kept inside those bounds.
std::optional<QDate> selectBirthDate(shell::SystemActions& actions, const std::optional<QDate>& current,
    const QDate& today = QDate::currentDate());

// A copy of the picked image in the application documents folder ("player_photo_<ms>.jpg"), or the
// notice "Failed to pick image"; neither when nothing was picked.
struct PickedPhoto {
    std::optional<QString> path {};
    std::optional<QString> notice {};
};
PickedPhoto pickPlayerPhoto(shell::SystemActions& actions);

} // namespace tarvex::players
