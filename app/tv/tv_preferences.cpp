/*
 * Keeps the TV's setup in the preference store: address, number, identity, last role and filter,
 * and playlists. loadTvSettings reads what rememberTvConnection, turnOffTvAutoConnect and
 * rememberTvRole wrote earlier, and canAutoConnect judges the result. Filters are stored in an
 * unquoted text form that tvFilterText and filterValueText build by calling each other, one for
 * objects and the other for the remaining values.
 */
#include "tv/tv_preferences.h"

namespace tarvex::tv
{

namespace
{

// Objects go to tvFilterText, which comes back here for their values, so nesting of any depth
// works. Texts lose their quotes: {"lanes": [1, 2], "tag": "a"} becomes "{lanes: [1, 2], tag: a}",
// which is not JSON and cannot be parsed back as such.
QString filterValueText(const Json& value)
{
    if (value.is_array()) {
        QStringList items;
        for (const Json& item : value) {
            items.append(filterValueText(item));
        }
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_object()) {
        return tvFilterText(value);
    }
    return QString::fromStdString(value.dump());
}

} // namespace

bool TvSettings::canAutoConnect() const
{
    // A missing address and an empty one both fail, as does the number 0 that loadTvSettings gives
    // when none is stored.
    return tvNumber > 0 && serverIp && !serverIp->isEmpty() && autoConnect;
}

TvSettings loadTvSettings(const PreferenceStore& preferences)
{
    TvSettings settings;
    settings.tvNumber = preferences.getInt(QLatin1String(tv_keys::number), 0);
    // contains() tells an address that was never stored from one stored as empty; getString alone
    // would not keep the two apart.
    if (preferences.contains(QLatin1String(tv_keys::serverIp))) {
        settings.serverIp = preferences.getString(QLatin1String(tv_keys::serverIp));
    }
    settings.lastRole = display_protocol::tvDisplayRoleOrLeaderboard(
        preferences.getString(QLatin1String(tv_keys::lastRole), QStringLiteral("leaderboard")));
    settings.autoConnect = preferences.getBool(QLatin1String(tv_keys::autoConnect), true);
    return settings;
}

TvIdentity rememberTvConnection(
    PreferenceStore& preferences, const QString& serverIp, int tvNumber, qint64 nowMs)
{
    preferences.setString(QLatin1String(tv_keys::serverIp), serverIp);
    preferences.setInt(QLatin1String(tv_keys::number), tvNumber);
    preferences.setBool(QLatin1String(tv_keys::autoConnect), true);
    QString tvId = preferences.getString(QLatin1String(tv_keys::id));
    // The test is for the key, not for an empty text, so an identity once stored is kept for later
    // connections. With nowMs = 1000 and no key, the identity is "tv-1000".
    if (!preferences.contains(QLatin1String(tv_keys::id))) {
        tvId = QStringLiteral("tv-%1").arg(nowMs);
        preferences.setString(QLatin1String(tv_keys::id), tvId);
    }
    return TvIdentity { tvId,
        preferences.getString(QLatin1String(tv_keys::name), QStringLiteral("TV Display")) };
}

void turnOffTvAutoConnect(PreferenceStore& preferences)
{
    // Touches the switch only. The address and number stay stored, and the next
    // rememberTvConnection turns the switch on again.
    preferences.setBool(QLatin1String(tv_keys::autoConnect), false);
}

void rememberTvRole(
    PreferenceStore& preferences, display_protocol::TvDisplayRole role, const std::optional<Json>& filter)
{
    preferences.setString(QLatin1String(tv_keys::lastRole), display_protocol::tvDisplayRoleName(role));
    // Without a filter the key is not written, so the text stored by an earlier role stays.
    if (filter) {
        preferences.setString(QLatin1String(tv_keys::lastFilter), tvFilterText(*filter));
    }
}

QString tvFilterText(const Json& filter)
{
    // Anything but an object is handed over, and filterValueText sends back objects only, so the
    // two cannot call each other endlessly on one value.
    if (!filter.is_object()) {
        return filterValueText(filter);
    }
    QStringList entries;
    for (auto it = filter.begin(); it != filter.end(); ++it) {
        entries.append(QString::fromStdString(it.key()) + QStringLiteral(": ") + filterValueText(it.value()));
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void saveTvPlaylist(PreferenceStore& preferences, const display_protocol::TvPlaylist& playlist)
{
    if (playlist.steps.isEmpty()) {
        preferences.remove(QLatin1String(tv_keys::playlist));
        return;
    }
    preferences.setString(
        QLatin1String(tv_keys::playlist), jsonText(display_protocol::playlistStepsToJson(playlist.steps)));
}

QList<display_protocol::TvPlaylist> loadSavedTvPlaylists(const PreferenceStore& preferences)
{
    const Json stored = parseJson(preferences.getString(QLatin1String(tv_keys::savedPlaylists)));
    if (!stored.is_array()) {
        return {};
    }
    QList<display_protocol::TvPlaylist> playlists;
    // One element that fails to read discards the whole list, including the playlists already
    // appended before it.
    try {
        for (const Json& element : stored) {
            playlists.append(display_protocol::tvPlaylistFromJson(element));
        }
    } catch (const std::exception&) {
        return {};
    }
    return playlists;
}

} // namespace tarvex::tv
