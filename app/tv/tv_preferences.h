#pragma once

#include "platform/json.h"
#include "platform/preference_store.h"
#include "display_protocol/tv_playlist.h"
#include "display_protocol/tv_role.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::tv
{

namespace tv_keys
{
inline constexpr const char* name = "tv_name";
inline constexpr const char* id = "tv_id";
inline constexpr const char* autoConnect = "tv_auto_connect";
inline constexpr const char* number = "tv_number";
inline constexpr const char* serverIp = "tv_server_ip";
inline constexpr const char* lastRole = "tv_last_role";
inline constexpr const char* lastFilter = "tv_last_filter";
inline constexpr const char* playlist = "tv_playlist";
inline constexpr const char* savedPlaylists = "tv_saved_playlists";
} // namespace tv_keys

// What the TV setup screen reads when it opens.
struct TvSettings {
    int tvNumber = 0;
    std::optional<QString> serverIp;
    display_protocol::TvDisplayRole lastRole = display_protocol::TvDisplayRole::leaderboard;
    bool autoConnect = true;

    // A number, an address and the switch on: the setup screen connects at once.
    bool canAutoConnect() const;
};

TvSettings loadTvSettings(const PreferenceStore& preferences);

// The identity and name a connection is made with.
struct TvIdentity {
    QString tvId;
    QString name;
};

// A connection being made: stores the address, the number and the switch on, then reads the
// identity, making "tv-<epoch ms>" once when there is none.
TvIdentity rememberTvConnection(
    PreferenceStore& preferences, const QString& serverIp, int tvNumber, qint64 nowMs);
// No role assigned in time: the next start shows the setup screen.
void turnOffTvAutoConnect(PreferenceStore& preferences);
// A role_assigned: its role name, and the filter's text form when it carries one.
void rememberTvRole(
    PreferenceStore& preferences, display_protocol::TvDisplayRole role, const std::optional<Json>& filter);

// "{lane: 3}", "{lanes: [1, 2, 3]}": keys without quotes, a colon and a blank, lists of numbers.
QString tvFilterText(const Json& filter);

// Stores the steps only; a playlist without steps removes the key.
void saveTvPlaylist(PreferenceStore& preferences, const display_protocol::TvPlaylist& playlist);
// The saved playlists; anything unreadable gives an empty list.
QList<display_protocol::TvPlaylist> loadSavedTvPlaylists(const PreferenceStore& preferences);

} // namespace tarvex::tv
