#pragma once

#include "storage/database_helper.h"

#include <QString>

#include <QCoroTask>

// The players' PINs. A PIN is stored only salted (the form of the controller PIN); a plain PIN of an
// older row, the seeded guest or imported data still opens the profile and is salted at that moment.
// An empty PIN or a "temp_pin_" placeholder is no PIN. PINs are never logged.
namespace tarvex::players
{

inline constexpr QLatin1String kTempPinPrefix { "temp_pin_" };

// False for an empty stored PIN and a placeholder.
bool playerHasPin(const QString& stored);
// The value to store: a plain PIN salted, anything else (salted, empty, placeholder) as it is.
QString playerPinStorageForm(const QString& pin);
// Whether the typed text opens a stored PIN (salted or plain), exactly, without trimming.
bool playerPinMatches(const QString& stored, const QString& typed);
// A placeholder that keeps the row readable while it holds no PIN.
QString newPlaceholderPin();

// True for a player without a PIN; false for an unknown player or any failure. Never raises.
QCoro::Task<bool> verifyPlayerPin(storage::DatabaseHelper& helper, QString playerId, QString entered);
// A four-digit PIN, stored salted; an empty one removes the PIN. Raises DatabaseException "Failed to
// update PIN" (details the cause) and leaves the stored PIN as it was.
QCoro::Task<> updatePlayerPin(storage::DatabaseHelper& helper, QString playerId, QString pin);

} // namespace tarvex::players
