#pragma once

#include <QString>

#include <optional>

// The photo embedded in player files: a JPEG of quality 80, its longer side at most 512 pixels, as
// Base64 text; and the folder decoded photos are kept in.
namespace tarvex::players
{

// "player_photos" in the application documents folder; empty when there is none.
QString playerPhotosDirectory();

// None when the file is missing or is not an image.
std::optional<QString> encodePlayerPhoto(const QString& path);
// Writes the photo into the photos folder as "player_<id>_photo_<ms>.jpg", removes the player's
// older files of that form and answers the new path; none on failure (text that is not Base64
// included).
std::optional<QString> decodePlayerPhoto(const QString& base64, const QString& playerId);

} // namespace tarvex::players
