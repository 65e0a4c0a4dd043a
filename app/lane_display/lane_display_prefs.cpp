/*
 * Reads the saved link settings as optional text and creates the tablet's identity when none is
 * stored.
 */
#include "lane_display/lane_display_prefs.h"

#include "platform/preference_store.h"

#include <QHash>
#include <QUuid>

namespace tarvex::lane_display
{

namespace
{

// Keeps an absent key apart from one stored as empty text; callers decide for themselves what
// empty means.
std::optional<QString> prefText(const PreferenceStore& preferences, const char* key)
{
    const QString name = QString::fromLatin1(key);
    if (!preferences.contains(name)) {
        return std::nullopt;
    }
    return preferences.getString(name);
}

} // namespace

QString laneDisplayTabletId(PreferenceStore& preferences)
{
    // The table is shared by the whole process and has no lock, so calls must come from one
    // thread.
    static QHash<QString, QString> known;
    const QString file = preferences.filePath();
    const auto found = known.constFind(file);
    if (found != known.constEnd()) {
        return *found;
    }
    std::optional<QString> id = prefText(preferences, lane_display_keys::tabletId);
    // Empty text counts as no identity. The 16 characters include the UUID's hyphens, so the
    // result is 20 characters long with its prefix.
    if (!id || id->isEmpty()) {
        id = QStringLiteral("Mac-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(16);
        preferences.setString(QString::fromLatin1(lane_display_keys::tabletId), *id);
        // Written out at once, so that the next start finds the same identity.
        preferences.sync();
    }
    known.insert(file, *id);
    return *id;
}

LaneDisplayPrefs readLaneDisplayPrefs(const PreferenceStore& preferences)
{
    return LaneDisplayPrefs { prefText(preferences, lane_display_keys::mode),
        prefText(preferences, lane_display_keys::lane) };
}

std::optional<int> savedDisplayLane(const PreferenceStore& preferences)
{
    const std::optional<QString> text = prefText(preferences, lane_display_keys::lane);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // Surrounding blanks are accepted: " 7 " gives 7, while "7a" and empty text give none. No
    // range is checked.
    const int lane = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(lane) : std::nullopt;
}

std::optional<QString> savedController(const PreferenceStore& preferences)
{
    const std::optional<QString> text = prefText(preferences, lane_display_keys::controller);
    return text && !text->isEmpty() ? text : std::nullopt;
}

QString controllerHostOf(const QString& address)
{
    QString host = address;
    if (host.startsWith(QLatin1String("ws://"))) {
        host = host.mid(5);
    }
    // Without a port there is no colon, and the whole text is the host: "localhost" comes back
    // unchanged.
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    return colon >= 0 ? host.left(colon) : host;
}

} // namespace tarvex::lane_display
