#pragma once

#include <QString>
#include <optional>

namespace tarvex::shell
{

inline constexpr int kBuiltInAvatarCount = 32;

// 32-bit FNV-1a over the UTF-16 code units of the text.
quint32 fnv1aHash32(const QString& text);

// The built-in avatar picture of a player, as a path below the resource root
// ("assets/avatars/av_07.png"). A key "av_00" to "av_31" names its picture;
// any other key, or none, picks one from the player id, so a player always
// gets the same picture.
QString avatarAssetFor(const std::optional<QString>& avatarKey, const QString& playerId);

} // namespace tarvex::shell
