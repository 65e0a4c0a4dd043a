/*
 * Maps a player to one of the built-in avatar pictures: a valid stored key is used as it is,
 * anything else falls back to a hash of the player id. The result is a path; whether the file
 * exists is not checked.
 */
#include "shell/avatar_asset.h"

namespace tarvex::shell
{

namespace
{

bool isValidAvatarKey(const QString& key)
{
    if (key.size() != 5 || !key.startsWith(QLatin1String("av_"))) {
        return false;
    }
    // Two plain digits: a sign or a space would name a picture that does not exist.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const QChar tens = key.at(3);
    const QChar units = key.at(4);
    if (!digit(tens) || !digit(units)) {
        return false;
    }
    // "av_31" gives 31 and passes; "av_32" has the right form but fails here.
    const int number = (tens.unicode() - '0') * 10 + (units.unicode() - '0');
    return number < kBuiltInAvatarCount;
}

QString assetPath(const QString& key)
{
    return QStringLiteral("assets/avatars/") + key + QStringLiteral(".png");
}

} // namespace

quint32 fnv1aHash32(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QString avatarAssetFor(const std::optional<QString>& avatarKey, const QString& playerId)
{
    if (avatarKey && isValidAvatarKey(*avatarKey)) {
        return assetPath(*avatarKey);
    }
    // Changing the hash or the count would give players without a valid key a different picture.
    const quint32 index = fnv1aHash32(playerId) % quint32(kBuiltInAvatarCount);
    return assetPath(QStringLiteral("av_%1").arg(index, 2, 10, QLatin1Char('0')));
}

} // namespace tarvex::shell
