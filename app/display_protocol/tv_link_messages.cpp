/*
 * Writes and reads the messages by which a TV and its controller agree on names, numbers, roles
 * and playlists. There are two ways of reading. Messages from a TV mostly go through the
 * controller helpers below, which throw std::runtime_error, while those from the controller go
 * through the shared fields functions, which throw std::invalid_argument. A caller has to expect
 * the exception that belongs to its direction. The readers do not check "type", so the message
 * must have been sorted by it beforehand.
 */
#include "display_protocol/tv_link_messages.h"

#include "display_protocol/message_types.h"
#include "display_protocol/tv_json_fields.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tarvex::display_protocol
{

namespace
{

// The controller's reading of a TV's fields: a field of the wrong kind refuses the whole message.
std::optional<QString> controllerText(const Json& message, const char* key)
{
    // Only a missing key gives none. A null is not text and throws, unlike in fields::text, so a
    // sender must leave the key out.
    const auto found = message.find(key);
    if (found == message.end()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    return QString::fromStdString(found->get<std::string>());
}

std::optional<Json> controllerMap(const Json& message, const char* key)
{
    const auto found = message.find(key);
    // Here null does count as no map, in contrast to the text and number readers beside it.
    if (found == message.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_object()) {
        throw std::runtime_error(std::string(key) + " is not a map");
    }
    return *found;
}

int controllerNumber(const Json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end()) {
        return 0;
    }
    if (!found->is_number()) {
        throw std::runtime_error(std::string(key) + " is not a number");
    }
    // Truncated before the range test, so 7.9 gives 7 and 1000000.5 still passes as 1000000.
    // Anything beyond a million either way gives 0, the same as a missing key. The test must come
    // before the cast, because converting a double that does not fit an int is undefined.
    const double value = std::trunc(found->get<double>());
    return value < -1e6 || value > 1e6 ? 0 : static_cast<int>(value);
}

// A field the controller only keeps for the TV's own use: text, or none.
std::optional<QString> textOrNone(const Json& message, const char* key)
{
    const auto found = message.find(key);
    // A wrong type is dropped here without an exception, so an odd "lastRole" does not cost the TV
    // its hello.
    return found != message.end() && found->is_string()
        ? std::optional<QString>(QString::fromStdString(found->get<std::string>()))
        : std::nullopt;
}

} // namespace

Json tvHelloToJson(const TvHello& hello)
{
    Json message { { "type", kHello } };
    // Unset fields are left out and not sent as null, because controllerText on the other side
    // would refuse the whole hello.
    if (hello.tvId) {
        message["tvId"] = *hello.tvId;
    }
    if (hello.name) {
        message["name"] = *hello.name;
    }
    message["tvNumber"] = hello.tvNumber;
    Json capabilities = Json::array();
    for (const QString& role : hello.capabilities) {
        capabilities.push_back(role);
    }
    message["capabilities"] = std::move(capabilities);
    if (hello.preferredRole) {
        message["preferredRole"] = *hello.preferredRole;
    }
    if (hello.lastRole) {
        message["lastRole"] = *hello.lastRole;
    }
    if (hello.filter) {
        message["filter"] = *hello.filter;
    }
    return message;
}

TvHello tvHelloFromJson(const Json& message)
{
    TvHello hello;
    hello.tvId = controllerText(message, "tvId");
    hello.name = controllerText(message, "name");
    hello.tvNumber = controllerNumber(message, "tvNumber");
    hello.preferredRole = controllerText(message, "preferredRole");
    hello.filter = controllerMap(message, "filter");
    // Read leniently: something other than a list gives no capabilities, and entries that are not
    // text are skipped. From ["grid", 5] just "grid" is kept.
    if (const auto capabilities = message.find("capabilities");
        capabilities != message.end() && capabilities->is_array()) {
        for (const Json& role : *capabilities) {
            if (role.is_string()) {
                hello.capabilities.append(QString::fromStdString(role.get<std::string>()));
            }
        }
    }
    hello.lastRole = textOrNone(message, "lastRole");
    return hello;
}

Json tvRoleAssignedToJson(const TvRoleAssigned& assigned)
{
    Json message { { "type", kRoleAssigned } };
    if (assigned.role) {
        message["role"] = *assigned.role;
    }
    if (assigned.tvNumber) {
        message["tvNumber"] = *assigned.tvNumber;
    }
    // The one key written even when unset, as an explicit null. The reader below takes null as no
    // filter, so both ends agree.
    message["filter"] = assigned.filter ? *assigned.filter : Json(nullptr);
    if (assigned.message) {
        message["message"] = *assigned.message;
    }
    if (assigned.assignedBy) {
        message["assignedBy"] = *assigned.assignedBy;
    }
    return message;
}

TvRoleAssigned tvRoleAssignedFromJson(const Json& message)
{
    TvRoleAssigned assigned;
    assigned.role = fields::text(message, "role");
    assigned.tvNumber = fields::integer(message, "tvNumber");
    if (const Json* filter = fields::object(message, "filter")) {
        // Copies the map, since the pointer only refers into the message.
        assigned.filter = *filter;
    }
    assigned.message = fields::text(message, "message");
    assigned.assignedBy = fields::text(message, "assignedBy");
    return assigned;
}

Json tvRequestRoleToJson(const TvRequestRole& request)
{
    Json message { { "type", kRequestRole } };
    if (request.role) {
        message["role"] = *request.role;
    }
    if (request.filter) {
        message["filter"] = *request.filter;
    }
    if (request.playlist) {
        message["playlist"] = *request.playlist;
    }
    return message;
}

TvRequestRole tvRequestRoleFromJson(const Json& message)
{
    TvRequestRole request;
    request.role = controllerText(message, "role");
    request.filter = controllerMap(message, "filter");
    const auto playlist = message.find("playlist");
    // Records that the key was there, whatever it holds. With "playlist" null, playlistGiven is
    // true and playlist stays empty, so the caller can tell an unusable playlist from none being
    // sent.
    request.playlistGiven = playlist != message.end();
    // Only the presence of "steps" is tested, not its contents. The playlist is kept as raw JSON,
    // so whoever turns it into a TvPlaylist still has to expect a refusal.
    if (request.playlistGiven && playlist->is_object() && playlist->contains("steps")) {
        request.playlist = *playlist;
    }
    return request;
}

// 0 stands for no number as well as for one out of range.
int tvRequestedNumberFromJson(const Json& message)
{
    return controllerNumber(message, "tvNumber");
}

std::optional<TvRename> tvRenameFromJson(const Json& message)
{
    const auto id = message.find("tvId");
    const auto name = message.find("name");
    // A rename lacking either field, or with one that is not text, gives none and does not throw.
    // Empty text passes.
    if (id == message.end() || name == message.end() || !id->is_string() || !name->is_string()) {
        return std::nullopt;
    }
    return TvRename { QString::fromStdString(id->get<std::string>()),
        QString::fromStdString(name->get<std::string>()) };
}

Json tvNumberAssignedToJson(int tvNumber)
{
    return Json { { "type", kNumberAssigned }, { "tvNumber", tvNumber } };
}

int tvNumberAssignedFromJson(const Json& message)
{
    // A missing or null number gives 0, while text in its place throws.
    return fields::integer(message, "tvNumber").value_or(0);
}

Json tvNumberRejectedToJson(const TvNumberRejected& rejected)
{
    Json numbers = Json::array();
    for (const int one : rejected.takenNumbers) {
        numbers.push_back(one);
    }
    return Json { { "type", kNumberRejected }, { "requestedNumber", rejected.requestedNumber },
        { "reason", rejected.reason }, { "takenNumbers", numbers } };
}

TvNumberRejected tvNumberRejectedFromJson(const Json& message)
{
    TvNumberRejected rejected;
    rejected.requestedNumber = fields::integer(message, "requestedNumber").value_or(0);
    rejected.reason = fields::text(message, "reason").value_or(QStringLiteral("Number taken"));
    // Unlike the two fields above, this list is forgiving: a wrong type leaves it empty, and
    // entries that are not numbers are skipped.
    if (const auto taken = message.find("takenNumbers"); taken != message.end() && taken->is_array()) {
        for (const Json& one : *taken) {
            if (one.is_number()) {
                rejected.takenNumbers.append(wholeNumber<int>(one.get<double>()));
            }
        }
    }
    return rejected;
}

Json tvRequestPlaylistsToJson()
{
    return Json { { "type", kRequestPlaylists } };
}

Json tvSharePlaylistToJson(const QString& name, const TvPlaylist& playlist)
{
    return Json { { "type", kSharePlaylist }, { "name", name }, { "playlist", tvPlaylistToJson(playlist) } };
}

TvSharePlaylist tvSharePlaylistFromJson(const Json& message)
{
    TvSharePlaylist shared;
    const auto playlist = message.find("playlist");
    // Returns before the name is read, so without a playlist object a name of the wrong type does
    // not throw.
    if (playlist == message.end() || !playlist->is_object()) {
        return shared;
    }
    // Kept as it came, without being read into a TvPlaylist here.
    shared.playlist = *playlist;
    shared.name = controllerText(message, "name");
    return shared;
}

Json tvPlaylistSavedToJson(const TvPlaylistSaved& saved)
{
    return Json { { "type", kPlaylistSaved }, { "id", saved.id }, { "name", saved.name } };
}

TvPlaylistSaved tvPlaylistSavedFromJson(const Json& message)
{
    // Missing fields become empty strings, so the caller sees no difference between an absent and
    // an empty id.
    return TvPlaylistSaved { fields::text(message, "id").value_or(QString()),
        fields::text(message, "name").value_or(QString()) };
}

Json tvPlaylistLibraryToJson(const QList<TvPlaylist>& playlists)
{
    Json list = Json::array();
    for (const TvPlaylist& playlist : playlists) {
        list.push_back(tvPlaylistToJson(playlist));
    }
    return Json { { "type", kPlaylistLibrary }, { "playlists", list } };
}

QList<TvPlaylist> tvPlaylistLibraryFromJson(const Json& message)
{
    QList<TvPlaylist> playlists;
    // A missing or null list is an empty library, not an error.
    if (const Json* list = fields::value(message, "playlists")) {
        if (!list->is_array()) {
            throw std::invalid_argument("playlists is not a list");
        }
        for (const Json& playlist : *list) {
            // There is no catch around this call, so one playlist that fails to read refuses the
            // whole library.
            playlists.append(tvPlaylistFromJson(playlist));
        }
    }
    return playlists;
}

// Takes JSON and passes it on as given, whereas tvSharePlaylistToJson builds its playlist from the
// record.
Json tvPushPlaylistToJson(const Json& playlist)
{
    return Json { { "type", kPushPlaylist }, { "playlist", playlist } };
}

std::optional<TvPlaylist> tvPushPlaylistFromJson(const Json& message)
{
    const Json* playlist = fields::value(message, "playlist");
    // None means that no playlist came. One that came but cannot be read shows itself by an
    // exception from tvPlaylistFromJson instead.
    if (playlist == nullptr) {
        return std::nullopt;
    }
    return tvPlaylistFromJson(*playlist);
}

} // namespace tarvex::display_protocol
