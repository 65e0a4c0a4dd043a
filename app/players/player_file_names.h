#pragma once

#include "players/player.h"

#include <QString>

// The names player files and photo copies are written under. Names and ids are cleaned, so no
// name can leave the folder it is written to.
namespace tarvex::players
{

inline constexpr QLatin1String kPlayerFileSuffix { ".txplayer" };

// Every run of characters other than ASCII letters, digits, "_" and white space becomes one "_".
QString cleanedPlayerName(const QString& name);
// The interactive export: cleaned name, "_", category label, "_", id, ".txplayer".
QString interactiveExportFileName(const Player& player);
// The automatic backup: cleaned name, "_", id, ".txplayer".
QString backupFileName(const Player& player);
// The transfer layout: every character other than ASCII letters, digits and "_" as "_", lower-cased,
// "_", id, ".txplayer".
QString playerFileName(const Player& player);
// "player_<id>_photo.jpg" beside exports.
QString photoCopyFileName(const QString& playerId);
// The start of the photos folder's files of one player: "player_<id>_photo_".
QString storedPhotoPrefix(const QString& playerId);

// Ids from files must not name a path: no "/", "\", ".." and no control characters.
bool isSafeRecordId(const QString& id);

} // namespace tarvex::players
