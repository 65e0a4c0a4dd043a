/*
 * Turns a player's name, category label and id into file names, and tells whether an id read from
 * a file may go into one. Two replacement rules are used: the transfer layout swaps each unwanted
 * character of the name on its own and lower-cases the result, while elsewhere a run collapses
 * into one underscore, with case and white space kept. For example, "Jo--Ann Lee" becomes
 * "jo__ann_lee" under the first rule and "Jo_Ann Lee" under the second.
 */
#include "players/player_file_names.h"

#include "players/player_labels.h"

#include <QRegularExpression>

namespace tarvex::players
{

namespace
{

QString lowerCasedName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        out.append(kept ? c : QLatin1Char('_'));
    }
    return out.toLower();
}

} // namespace

QString cleanedPlayerName(const QString& name)
{
    static const QRegularExpression others(QStringLiteral("[^A-Za-z0-9_\\s]+"));
    QString cleaned = name;
    cleaned.replace(others, QStringLiteral("_"));
    return cleaned;
}

QString interactiveExportFileName(const Player& player)
{
    return cleanedPlayerName(player.name) + QLatin1Char('_') + cleanedPlayerName(playerCategoryLabel(player))
        + QLatin1Char('_') + cleanedPlayerName(player.id) + kPlayerFileSuffix;
}

QString backupFileName(const Player& player)
{
    return cleanedPlayerName(player.name) + QLatin1Char('_') + cleanedPlayerName(player.id)
        + kPlayerFileSuffix;
}

QString playerFileName(const Player& player)
{
    return lowerCasedName(player.name) + QLatin1Char('_') + cleanedPlayerName(player.id) + kPlayerFileSuffix;
}

QString photoCopyFileName(const QString& playerId)
{
    return QStringLiteral("player_") + cleanedPlayerName(playerId) + QStringLiteral("_photo.jpg");
}

QString storedPhotoPrefix(const QString& playerId)
{
    return QStringLiteral("player_") + cleanedPlayerName(playerId) + QStringLiteral("_photo_");
}

bool isSafeRecordId(const QString& id)
{
    // The ".." test looks anywhere in the text, so an id such as "a..b" is refused too.
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\'))
        || id.contains(QStringLiteral(".."))) {
        return false;
    }
    for (const QChar c : id) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    // An empty id gets here and passes; callers that need an id test for that themselves.
    return true;
}

} // namespace tarvex::players
