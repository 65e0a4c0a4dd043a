#pragma once

#include "display_protocol/tv_playlist.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The messages by which a TV joins the controller and keeps its place there: its hello, the role and
// number it asks for and is given, and the playlists it shares and is sent. Each is written and read
// here only, so both ends spell it alike; each reader reads as its receiving end always has: the
// controller refuses a field of the wrong kind, the TV reads the strict TV fields.
namespace tarvex::display_protocol
{

// TV → controller: the first message of a TV's connection.
struct TvHello {
    std::optional<QString> tvId;
    std::optional<QString> name;
    // 0 when the TV asks for none; a number outside -1,000,000 to 1,000,000 reads as 0.
    int tvNumber = 0;
    QStringList capabilities;
    std::optional<QString> preferredRole;
    std::optional<QString> lastRole;
    std::optional<Json> filter;
};
Json tvHelloToJson(const TvHello& hello);
TvHello tvHelloFromJson(const Json& message);

// Controller → TV: the role the TV shows now, its number, and who chose them.
struct TvRoleAssigned {
    std::optional<QString> role;
    std::optional<int> tvNumber;
    std::optional<Json> filter;
    std::optional<QString> message;
    std::optional<QString> assignedBy;
};
// The filter is written as null when there is none.
Json tvRoleAssignedToJson(const TvRoleAssigned& assigned);
TvRoleAssigned tvRoleAssignedFromJson(const Json& message);

// TV → controller: show this role (a custom one with its playlist).
struct TvRequestRole {
    std::optional<QString> role;
    std::optional<Json> filter;
    // Whether the message carried a playlist at all, and the playlist when it was an object with steps.
    bool playlistGiven = false;
    std::optional<Json> playlist;
};
Json tvRequestRoleToJson(const TvRequestRole& request);
TvRequestRole tvRequestRoleFromJson(const Json& message);

// TV → controller: the number it asks for (0 when the message named none).
int tvRequestedNumberFromJson(const Json& message);

// TV → controller: its new name; none unless both its id and the name are text.
struct TvRename {
    QString tvId;
    QString name;
};
std::optional<TvRename> tvRenameFromJson(const Json& message);

// Controller → TV: the number is the TV's.
Json tvNumberAssignedToJson(int tvNumber);
int tvNumberAssignedFromJson(const Json& message);

// Controller → TV: the number it asked for is held by another, and which are held.
struct TvNumberRejected {
    int requestedNumber = 0;
    QString reason;
    QList<int> takenNumbers;
};
Json tvNumberRejectedToJson(const TvNumberRejected& rejected);
TvNumberRejected tvNumberRejectedFromJson(const Json& message);

// TV → controller: ask for the controller's playlists.
Json tvRequestPlaylistsToJson();

// TV → controller: keep this playlist in the library under a name.
struct TvSharePlaylist {
    std::optional<QString> name;
    // None unless the message's playlist is an object.
    std::optional<Json> playlist;
};
Json tvSharePlaylistToJson(const QString& name, const TvPlaylist& playlist);
TvSharePlaylist tvSharePlaylistFromJson(const Json& message);

// Controller → TV: a shared playlist was kept, under this id and name.
struct TvPlaylistSaved {
    QString id;
    QString name;
};
Json tvPlaylistSavedToJson(const TvPlaylistSaved& saved);
TvPlaylistSaved tvPlaylistSavedFromJson(const Json& message);

// Controller → TV: the library's playlists. A list that is not one, or a playlist that does not read,
// throws.
Json tvPlaylistLibraryToJson(const QList<TvPlaylist>& playlists);
QList<TvPlaylist> tvPlaylistLibraryFromJson(const Json& message);

// Controller → TV: show this playlist now. None when the message carries none; a playlist that does not
// read throws.
Json tvPushPlaylistToJson(const Json& playlist);
std::optional<TvPlaylist> tvPushPlaylistFromJson(const Json& message);

} // namespace tarvex::display_protocol
