/*
 * Turns stored session and shot maps into the texts shown and exported. Single values are read
 * through shownValue, and firstShown tries several keys in order until one gives a text. Values of
 * an unexpected shape lead to a fallback or are skipped.
 */
#include "accounts/clubs/cloud_session_text.h"

namespace tarvex::clubs
{

// A stored value as the screen shows it; none when absent or null.
std::optional<QString> shownValue(const Json& map, const char* key)
{
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    // Must come before is_number, which holds for integers as well and would send them through
    // double.
    if (it->is_number_integer()) {
        return QString::number(it->get<qint64>());
    }
    if (it->is_number()) {
        // Qt's default of six significant digits applies: 10.9 stays 10.9 and 3.14159265 becomes
        // 3.14159.
        return QString::number(it->get<double>());
    }
    // What is left, such as true or a list, is shown as its JSON text.
    return QString::fromStdString(it->dump());
}

QString firstShown(const Json& map, std::initializer_list<const char*> keys, const QString& fallback)
{
    // An empty text counts as a value and ends the search; only an absent or null one leads on to
    // the next key.
    for (const char* key : keys) {
        if (std::optional<QString> value = shownValue(map, key)) {
            return *value;
        }
    }
    return fallback;
}

QString sessionTotal(const Json& session, const QString& fallback)
{
    return firstShown(session, { "totalScore", "decimalTotalScore" }, fallback);
}

QString athleteKey(const Json& athlete)
{
    return firstShown(athlete, { "athleteProfileId", "profileId" }, QString());
}

QStringList cloudShotLines(const std::optional<Json>& shots)
{
    QStringList lines;
    if (!shots || !shots->is_object()) {
        return lines;
    }
    const auto series = shots->find("series");
    if (series == shots->end() || !series->is_array()) {
        return lines;
    }
    for (const Json& one : *series) {
        // For an entry that is not an object, one.end() merely fills the iterator; the test below
        // turns the entry away before list is used.
        const auto list = one.is_object() ? one.find("shots") : one.end();
        if (!one.is_object() || list == one.end() || !list->is_array()) {
            continue;
        }
        // A shot with x 1.5 but no y and no score gives "-  (1.5, -)".
        for (const Json& shot : *list) {
            lines << firstShown(shot, { "score", "decimalScore" }, QStringLiteral("-"))
                    + QStringLiteral("  (") + firstShown(shot, { "x" }, QStringLiteral("-"))
                    + QStringLiteral(", ") + firstShown(shot, { "y" }, QStringLiteral("-"))
                    + QStringLiteral(")");
        }
    }
    return lines;
}

QString cloudSessionExportText(const Json& session, const QStringList& shotLines)
{
    return QStringLiteral("Session ") + firstShown(session, { "startTime" }, QString())
        + QStringLiteral(" — ") + sessionTotal(session, QString()) + QLatin1Char('\n')
        + shotLines.join(QLatin1Char('\n'));
}

} // namespace tarvex::clubs
