/*
 * Registers TV screens that say hello over a WebSocket, gives them roles and numbers, and routes
 * score boards, finals data and playlists to them. The handlers share the TvClient entries kept by
 * WsServer. Score updates pass from routeScoreUpdate to routeScoreRows, which builds the texts for
 * each role and then sends them, queues them for a later pass of the event loop, or parks them
 * until a due time. sendBoards is the common exit of these three ways and holds boards back while
 * a socket still has bytes to write. Role changes go through giveRole, which drops what was meant
 * for the old role.
 */
#include "range/display_link/tv_sessions.h"

#include "display_protocol/message_types.h"
#include "display_protocol/playlist_repo.h"
#include "display_protocol/tv_board_messages.h"
#include "display_protocol/tv_link_messages.h"
#include "display_protocol/tv_score_boards.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/display_link/ws_server.h"

#include <QPointer>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

void tvLog(const QString& text)
{
    debugPrint(QStringLiteral("[WS Server] ") + text);
}

// A handler run without waiting: what escapes it would otherwise end with its task, unseen.
QCoro::Task<> logEscapes(QCoro::Task<> handler, QString message)
{
    // A QCoro task starts running when it is created, so this await follows a handler that is
    // already under way. Both parameters are taken by value because the callers don't await the
    // result: they live in the coroutine frame, where a reference could dangle after the first
    // suspension.
    try {
        co_await std::move(handler);
    } catch (const std::exception& e) {
        tvLog(message + QStringLiteral(" error: ") + errorText(e));
    }
}

// Serves both refusals of a number, at hello and on a later request. `taken` goes along so that
// the screen learns which numbers are in use, not merely that this one is.
Json rejection(int number, const QList<int>& taken)
{
    return display_protocol::tvNumberRejectedToJson(
        { number, QStringLiteral("Number %1 is already in use").arg(number), taken });
}

// Boards held for the old role would show it again.
void giveRole(TvClient& tv, display_protocol::TvRole role)
{
    // Role and board state change together. Boards in m_queuedBoards are not touched here; they
    // carry the role they were built for, and sendNextQueuedBoards drops them when it no longer
    // matches.
    tv.role = role;
    tv.heldBoards.clear();
    // The new role's view shows its first boards at once.
    tv.pacedBoards.clear();
    tv.boardsDueMs.reset();
    tv.lastBoards.clear();
    // Without a last time, routeScoreRows skips the pacing for this screen and msUntilBoardsWanted
    // answers 0.
    tv.lastBoardsMs.reset();
}

// The soonest a screen that has had boards may take the next.
qint64 boardsAllowedAt(const TvClient& tv)
{
    // Callers must have checked that lastBoardsMs is set, since an empty optional is dereferenced
    // here without a test.
    return *tv.lastBoardsMs + TvSessions::kBoardPaceMs;
}

// True for the roles whose case in routeScoreRows sends something; the remaining three have an
// empty case there. The two switches must stay in step: a role that gets boards but answers false
// here would make msUntilBoardsWanted return 0 for good.
bool showsBoards(display_protocol::TvRole role)
{
    switch (role) {
    case display_protocol::TvRole::leaderboard:
    case display_protocol::TvRole::top8:
    case display_protocol::TvRole::multiLane:
    case display_protocol::TvRole::laneGroup:
    case display_protocol::TvRole::custom:
        return true;
    case display_protocol::TvRole::singleLane:
    case display_protocol::TvRole::operations:
    case display_protocol::TvRole::finals:
        break;
    }
    return false;
}

// The Top 8 tiles draw the shots of the first eight rankings.
constexpr std::size_t kTopRankings = 8;

// The rows' texts as the board writer takes them.
std::vector<const display_protocol::ScoreRowParts*> partsOf(const std::vector<const ScoreRowText*>& rows)
{
    // The pointers refer into the caller's rows and own nothing, so the rows must outlive the
    // write that uses this list.
    std::vector<const display_protocol::ScoreRowParts*> parts;
    parts.reserve(rows.size());
    for (const ScoreRowText* row : rows) {
        parts.push_back(&row->parts);
    }
    return parts;
}

} // namespace

TvSessions::TvSessions(WsServer& server)
    : m_server(server)
{
    m_queuedBoardsTimer.setSingleShot(true);
    // A zero interval fires on the next pass of the event loop, which lets other socket work run
    // between the boards of two screens. Being single shot, it is started again by
    // sendNextQueuedBoards while boards remain.
    m_queuedBoardsTimer.setInterval(0);
    QObject::connect(
        &m_queuedBoardsTimer, &QTimer::timeout, &m_queuedBoardsTimer, [this] { sendNextQueuedBoards(); });
    m_paceTimer.setSingleShot(true);
    // The timer is its own context object, so the connection ends together with the member and the
    // captured `this` is not used after it.
    QObject::connect(&m_paceTimer, &QTimer::timeout, &m_paceTimer, [this] { sendPacedBoards(); });
}

// How many leading rankings need their shots: 8 once one screen has the top8 or custom role,
// otherwise 0. These are the roles for which routeScoreRows asks for rows with shots; the
// leaderboard role asks for none.
std::size_t TvSessions::rankingsWithShots() const
{
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->role == display_protocol::TvRole::top8 || tv->role == display_protocol::TvRole::custom) {
            return kTopRankings;
        }
    }
    return 0;
}

// Tells whether a connected screen has a role for which routeScoreRows builds a lane grid. A new
// role with a grid has to be added in both places.
bool TvSessions::showsGrid() const
{
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->role == display_protocol::TvRole::multiLane || tv->role == display_protocol::TvRole::laneGroup
            || tv->role == display_protocol::TvRole::custom) {
            return true;
        }
    }
    return false;
}

// Milliseconds until a refresh would be of use, 0 meaning at once. One screen without boards so
// far, or with a role that shows none, makes the answer 0, and so does having no screens.
qint64 TvSessions::msUntilBoardsWanted() const
{
    std::optional<qint64> soonest;
    std::optional<qint64> soonestWaiting;
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (!showsBoards(tv->role) || !tv->lastBoardsMs) {
            return 0;
        }
        const qint64 due = boardsAllowedAt(*tv);
        // Screens with nothing waiting are kept apart from those that already have boards parked,
        // because the latter will be served by the pace timer in any case. If A has nothing
        // waiting and is due at 9000 while B has boards waiting for 8500, the answer is based on
        // 9000; B's time counts when every screen has boards waiting.
        std::optional<qint64>& earliest = tv->pacedBoards.empty() ? soonest : soonestWaiting;
        earliest = std::min(earliest.value_or(due), due);
    }
    const std::optional<qint64> due = soonest ? soonest : soonestWaiting;
    // A due time already past gives 0, not a negative wait: due 9000 at 8800 gives 200, at 9100 it
    // gives 0.
    return due ? std::max<qint64>(0, *due - m_server.nowMs()) : 0;
}

// The line of text sent along with an assigned role. It reads the filter defensively, as the
// filter is free JSON: a missing or odd one still yields a message.
QString TvSessions::roleMessage(display_protocol::TvRole role, const std::optional<Json>& filter)
{
    switch (role) {
    case display_protocol::TvRole::leaderboard:
        return QStringLiteral("Showing full leaderboard");
    case display_protocol::TvRole::top8:
        return QStringLiteral("Showing Top 8");
    case display_protocol::TvRole::multiLane:
        return QStringLiteral("Showing all lanes");
    case display_protocol::TvRole::laneGroup: {
        QStringList lanes;
        if (filter) {
            const auto list = filter->find("lanes");
            if (list != filter->end() && list->is_array()) {
                for (const Json& lane : *list) {
                    // dump() would leave the quotes around a string, so strings are read directly.
                    // A filter with lanes [3, "5"] gives "Showing lanes 3, 5"; without a list the
                    // text ends after "lanes".
                    lanes.append(lane.is_string() ? QString::fromStdString(lane.get<std::string>())
                                                  : QString::fromStdString(lane.dump()));
                }
            }
        }
        return QStringLiteral("Showing lanes ") + lanes.join(QStringLiteral(", "));
    }
    case display_protocol::TvRole::singleLane: {
        // Stays "?" when the filter, its "lane" entry or the value is absent or null.
        QString lane = QStringLiteral("?");
        if (filter) {
            const auto found = filter->find("lane");
            if (found != filter->end() && !found->is_null()) {
                lane = found->is_string() ? QString::fromStdString(found->get<std::string>())
                                          : QString::fromStdString(found->dump());
            }
        }
        return QStringLiteral("Showing lane ") + lane;
    }
    case display_protocol::TvRole::custom:
        return QStringLiteral("Custom rotation");
    case display_protocol::TvRole::operations:
        return QStringLiteral("Operations monitor");
    case display_protocol::TvRole::finals:
        return QStringLiteral("Showing the final");
    }
    return QString();
}

// Turns a pending socket into a registered screen. The order matters: the refusal and the number
// are settled before the client is built, the client is in the server's table before anything is
// sent to it, and a rejected number is reported after the role.
void TvSessions::handleTvHello(QWebSocket* socket, const Json& hello)
{
    const display_protocol::TvHello read = display_protocol::tvHelloFromJson(hello);
    // A screen that gives no id gets one made from the current time, such as "tv-" followed by the
    // milliseconds.
    const QString tvId = read.tvId.value_or(QStringLiteral("tv-") + QString::number(m_server.nowMs()));
    const QString name = read.name.value_or(QStringLiteral("TV Display"));
    int requested = read.tvNumber;
    if (requested < 1 || requested > 30) {
        // Zero stands for "no number". A number outside 1 to 30 is treated as if none had been
        // asked for, so no rejection follows: 31 becomes 0, and the test on `requested` further
        // down fails.
        requested = 0;
    }
    const std::optional<QString> preferred = read.preferredRole;
    const std::optional<Json> filter = read.filter;
    m_server.endPending(socket);
    const QString ip = m_server.peerAddressOf(socket);
    if (const std::optional<QString> refusal = m_server.tvRefusal(tvId, ip)) {
        tvLog(QStringLiteral("TV %1 refused: %2").arg(tvId, *refusal));
        // The refused socket never becomes a client, so its recorded address is dropped here
        // before the close.
        m_server.forgetPeerAddress(socket);
        m_server.closeSocket(socket);
        return;
    }
    int number = requested;
    if (requested >= 1 && isTvNumberTaken(requested, tvId, ip)) {
        tvLog(QStringLiteral("TV number %1 already taken, rejecting for %2").arg(requested).arg(tvId));
        // The screen is still registered, just without a number. `requested` keeps the original
        // value because the rejection sent at the end has to name it.
        number = 0;
    }
    auto tv = std::make_shared<TvClient>();
    tv->tvId = tvId;
    tv->name = name;
    tv->tvNumber = number;
    tv->role = display_protocol::tvRoleOrLeaderboard(preferred.value_or(QString()));
    tv->filter = filter;
    tv->socket = socket;
    // The slot below lives as long as the socket. A weak pointer keeps it from holding the client
    // alive after the server has dropped it, and the QPointer covers a server destroyed before the
    // socket.
    const std::weak_ptr<TvClient> held = tv;
    const QPointer<WsServer> server(&m_server);
    // The second half of sendBoards: boards held there leave here once the socket's buffer is
    // empty. bytesWritten can come several times for one large message, so bytesToWrite() is
    // tested and a partial write sends nothing yet.
    QObject::connect(socket, &QWebSocket::bytesWritten, socket, [held, server] {
        const TvClientPtr client = held.lock();
        if (!client || !server || client->heldBoards.empty() || client->socket->bytesToWrite() > 0) {
            return;
        }
        const std::vector<OutgoingText> boards = std::move(client->heldBoards);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly. This happens
        // before sending, so that a further bytesWritten during the loop finds nothing held and
        // cannot send the same boards twice.
        client->heldBoards.clear();
        for (const OutgoingText& text : boards) {
            server->sendText(client->socket, text);
        }
    });
    tv->ip = ip;
    tv->lastSeenMs = m_server.nowMs();
    // Looked up before addTv, so that `old` cannot turn out to be the client just built under the
    // same id.
    const TvClientPtr old = m_server.tvById(tvId);
    m_server.addTv(tv);
    // A second hello over the same socket must not close that socket, hence the comparison.
    if (old && old->socket != socket) {
        tvLog(QStringLiteral("TV %1 reconnected — closing its old socket").arg(tvId));
        m_server.forgetPeerAddress(old->socket);
        m_server.closeSocket(old->socket);
    }
    tvLog(QStringLiteral("TV registered: %1 #%2 (%3) as %4")
              .arg(name)
              .arg(number)
              .arg(tvId, display_protocol::tvRoleName(tv->role)));
    m_server.notifyChanged();
    sendRoleAssigned(tv, QStringLiteral("tv"));
    if (requested > 0 && number == 0) {
        m_server.sendJson(socket, rejection(requested, takenNumbers()));
    }
    m_server.tvSetChanged();
}

// Tells a screen its role, number and filter, then hands it what it would otherwise have to wait
// for. `assignedBy` is "tv" when the screen asked itself and "controller" when assignTvRole did
// it.
void TvSessions::sendRoleAssigned(const TvClientPtr& tv, const QString& assignedBy)
{
    m_server.sendJson(tv->socket,
        display_protocol::tvRoleAssignedToJson({ display_protocol::tvRoleName(tv->role), tv->tvNumber,
            tv->filter, roleMessage(tv->role, tv->filter), assignedBy }));
    // broadcastFinalsData keeps its newest message for this case: a screen that becomes a finals
    // screen between two broadcasts shows the current state at once.
    if (tv->role == display_protocol::TvRole::finals && m_lastFinals) {
        m_server.sendJson(tv->socket, *m_lastFinals);
    }
    // The monitor would wait for the next liveness pass, which a short final may never reach.
    m_server.sendOpsUpdateTo(*tv);
}

// More than a query: a holder that looks dead is evicted and the number is then reported as free.
// The asking screen's own entry doesn't count, so asking again for a number one already has
// succeeds.
bool TvSessions::isTvNumberTaken(int number, const QString& askingTvId, const std::optional<QString>& ip)
{
    TvClientPtr holder;
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->tvId != askingTvId && tv->tvNumber == number) {
            holder = tv;
            break;
        }
    }
    if (!holder) {
        return false;
    }
    // The same known address suggests a screen that came back under a new id. "unknown" is the
    // default address and proves nothing, and a caller that passes no address can evict on
    // staleness alone.
    const bool sameIp = ip && *ip != QLatin1String("unknown") && *ip == holder->ip;
    // The holder keeps the number while it was last seen at most 90 seconds ago: 90000 ms still
    // counts as alive, 90001 ms as stale. A matching address evicts it whatever its age.
    if (m_server.nowMs() - holder->lastSeenMs <= 90000 && !sameIp) {
        return true;
    }
    tvLog(QStringLiteral("Evicting ghost TV %1 (%2 #%3, %4)")
              .arg(holder->tvId, holder->name)
              .arg(number)
              .arg(sameIp ? QStringLiteral("same IP ") + *ip : QStringLiteral("stale")));
    m_server.closeSocket(holder->socket);
    // Takes the holder out of the tables now instead of when the close completes, so that the
    // caller can hand out the number straight away. `holder` is a shared pointer of its own and
    // stays valid through the removal.
    m_server.socketClosed(holder->socket);
    return false;
}

// Screens without a number are left out: numbers 4, 0 and 2 give the list 2, 4.
QList<int> TvSessions::takenNumbers() const
{
    QList<int> numbers;
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->tvNumber > 0) {
            numbers.append(tv->tvNumber);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void TvSessions::handleRequestRole(QWebSocket* socket, const Json& message)
{
    const TvClientPtr tv = m_server.tvBySocket(socket);
    if (!tv) {
        return;
    }
    const display_protocol::TvRequestRole request = display_protocol::tvRequestRoleFromJson(message);
    // A request without a role changes nothing and gets no answer, whereas a role that is present
    // goes through tvRoleOrLeaderboard.
    if (!request.role) {
        return;
    }
    const display_protocol::TvRole role = display_protocol::tvRoleOrLeaderboard(*request.role);
    const std::optional<Json> filter = request.filter;
    if (role == display_protocol::TvRole::custom) {
        // A custom request that doesn't mention a playlist keeps the one the screen has. Any other
        // role drops it, so a later custom request without one starts with none.
        if (request.playlistGiven) {
            tv->playlist = request.playlist;
        }
    } else {
        tv->playlist.reset();
    }
    giveRole(*tv, role);
    // Replaced even when the request has no filter, so the lanes of an earlier role don't linger.
    tv->filter = filter;
    tvLog(QStringLiteral("TV %1 requested role: %2").arg(tv->name, display_protocol::tvRoleName(role)));
    m_server.notifyChanged();
    sendRoleAssigned(tv, QStringLiteral("tv"));
    m_server.tvSetChanged();
}

void TvSessions::handleRename(QWebSocket* socket, const Json& message)
{
    const TvClientPtr tv = m_server.tvBySocket(socket);
    const std::optional<display_protocol::TvRename> rename = display_protocol::tvRenameFromJson(message);
    // The id in the message must be that of the client on this socket, so a screen can rename
    // itself but not another one.
    if (!tv || !rename || rename->tvId != tv->tvId) {
        return;
    }
    tv->name = rename->name;
    tvLog(QStringLiteral("TV %1 renamed to %2").arg(rename->tvId, tv->name));
    m_server.notifyChanged();
}

void TvSessions::handleRequestNumber(QWebSocket* socket, const Json& message)
{
    const TvClientPtr tv = m_server.tvBySocket(socket);
    if (!tv) {
        return;
    }
    const int number = display_protocol::tvRequestedNumberFromJson(message);
    if (number < 1 || number > 30) {
        return;
    }
    // Passing the screen's own address lets it take the number back from an earlier entry at the
    // same address, even one seen a moment ago.
    if (isTvNumberTaken(number, tv->tvId, tv->ip)) {
        m_server.sendJson(socket, rejection(number, takenNumbers()));
        return;
    }
    tv->tvNumber = number;
    tvLog(QStringLiteral("TV %1 claimed number %2").arg(tv->name).arg(number));
    m_server.notifyChanged();
    m_server.sendJson(socket, display_protocol::tvNumberAssignedToJson(number));
}

void TvSessions::handleRequestPlaylists(QWebSocket* socket)
{
    // Not awaited: the coroutine runs on after this returns, and logEscapes reports what it throws
    // under this name.
    logEscapes(requestPlaylists(socket), QStringLiteral("request_playlists"));
}

void TvSessions::handleSharePlaylist(QWebSocket* socket, Json message)
{
    logEscapes(sharePlaylist(socket, std::move(message)), QStringLiteral("share_playlist"));
}

QCoro::Task<> TvSessions::requestPlaylists(QWebSocket* socket)
{
    if (!m_server.tvBySocket(socket)) {
        co_return;
    }
    // The server, the socket and the store can be destroyed while the coroutine is suspended. The
    // guards are read again after the await, and from there on the code doesn't touch `this`.
    QPointer<WsServer> server(&m_server);
    QPointer<QWebSocket> guarded(socket);
    QPointer<display_protocol::PlaylistRepo> repo(m_server.playlistRepo());
    try {
        if (!repo) {
            // Caught just below, so a missing store and a failed read are logged the same way.
            throw std::runtime_error("playlist store not available");
        }
        const QList<display_protocol::TvPlaylist> playlists = co_await repo->listTvPlaylists();
        if (!server || !guarded) {
            co_return;
        }
        server->sendJson(guarded, display_protocol::tvPlaylistLibraryToJson(playlists));
    } catch (const std::exception& e) {
        tvLog(QStringLiteral("Error sending playlists: ") + errorText(e));
    }
}

QCoro::Task<> TvSessions::sharePlaylist(QWebSocket* socket, Json message)
{
    const TvClientPtr tv = m_server.tvBySocket(socket);
    if (!tv) {
        co_return;
    }
    // A request that cannot be read is the TV's fault, not the store's: it escapes to the caller,
    // which logs it under the message's name.
    const display_protocol::TvSharePlaylist read = display_protocol::tvSharePlaylistFromJson(message);
    if (!read.playlist) {
        co_return;
    }
    const display_protocol::TvPlaylist playlist = display_protocol::tvPlaylistFromJson(*read.playlist);
    // A playlist without steps is dropped without an answer or a log entry.
    if (playlist.steps.isEmpty()) {
        co_return;
    }
    const std::optional<QString> name = read.name;
    QPointer<WsServer> server(&m_server);
    QPointer<QWebSocket> guarded(socket);
    QPointer<display_protocol::PlaylistRepo> repo(m_server.playlistRepo());
    try {
        // Checked before the store is needed. The name given in the request wins over the
        // playlist's own, and with neither an empty name is judged.
        const std::optional<QString> refusal = display_protocol::PlaylistRepo::sharedPlaylistRefusal(
            playlist, name.value_or(playlist.name.value_or(QString())));
        if (refusal) {
            tvLog(QStringLiteral("Shared playlist refused from %1: %2").arg(tv->name, *refusal));
            co_return;
        }
        if (!repo) {
            throw std::runtime_error("playlist store not available");
        }
        // Copied before the await, because the client's name can change while the save is running;
        // the log below names the screen as it was when it shared.
        const QString tvId = tv->tvId;
        const QString tvName = tv->name;
        const QString address = tv->ip;
        const display_protocol::PlaylistRepo::ShareOutcome outcome
            = co_await repo->saveSharedPlaylist(playlist, name, tvId, address);
        if (!outcome.saved) {
            tvLog(QStringLiteral("Shared playlist refused from %1: %2").arg(tvName, outcome.refusal));
            co_return;
        }
        // A reference into `outcome`, which stays in the coroutine frame until the end.
        const display_protocol::TvPlaylist& saved = *outcome.saved;
        if (!server || !guarded) {
            co_return;
        }
        const QString savedName = saved.name.value_or(QString());
        tvLog(QStringLiteral("Playlist \"%1\" shared by %2").arg(savedName, tvName));
        server->sendJson(
            guarded, display_protocol::tvPlaylistSavedToJson({ saved.id.value_or(QString()), savedName }));
        server->notifyChanged();
    } catch (const std::exception& e) {
        tvLog(QStringLiteral("Error saving shared playlist: ") + errorText(e));
    }
}

void TvSessions::assignTvRole(const QString& tvId, display_protocol::TvRole role, std::optional<Json> filter)
{
    const TvClientPtr tv = m_server.tvById(tvId);
    if (!tv) {
        return;
    }
    giveRole(*tv, role);
    tv->filter = std::move(filter);
    tvLog(QStringLiteral("Controller set %1 to %2").arg(tv->name, display_protocol::tvRoleName(role)));
    m_server.notifyChanged();
    sendRoleAssigned(tv, QStringLiteral("controller"));
}

// Returns false for an unknown screen or a number in use. Zero skips the check because several
// screens may be without a number at once. No address is passed, so another screen loses the
// number here only by being stale.
bool TvSessions::setTvNumber(const QString& tvId, int number)
{
    const TvClientPtr tv = m_server.tvById(tvId);
    if (!tv || (number > 0 && isTvNumberTaken(number, tvId, std::nullopt))) {
        return false;
    }
    tv->tvNumber = number;
    tvLog(QStringLiteral("Controller set TV %1 to number %2").arg(tvId).arg(number));
    m_server.notifyChanged();
    m_server.sendJson(tv->socket, display_protocol::tvNumberAssignedToJson(number));
    return true;
}

void TvSessions::disconnectTv(const QString& tvId)
{
    const TvClientPtr tv = m_server.tvById(tvId);
    if (!tv) {
        return;
    }
    // An entry without a socket has no close to wait for and is removed directly.
    if (tv->socket == nullptr) {
        m_server.removeTvEntry(tv);
        m_server.notifyChanged();
        return;
    }
    QWebSocket* socket = tv->socket;
    m_server.closeSocket(socket);
    // Out of every table now, so that the list redraws before the close completes.
    m_server.socketClosed(socket);
}

void TvSessions::pushPlaylistToTv(const QString& tvId, const display_protocol::TvPlaylist& playlist)
{
    const TvClientPtr tv = m_server.tvById(tvId);
    if (!tv) {
        return;
    }
    // The same JSON goes to the screen and into its entry, so both hold the same playlist.
    const Json json = display_protocol::tvPlaylistToJson(playlist);
    m_server.sendJson(tv->socket, display_protocol::tvPushPlaylistToJson(json));
    giveRole(*tv, display_protocol::TvRole::custom);
    tv->playlist = json;
    tvLog(QStringLiteral("Pushed playlist \"%1\" to %2").arg(playlist.name.value_or(QString()), tv->name));
    m_server.notifyChanged();
}

// Unlike requestPlaylists, this lets its errors reach the caller, who awaits the list: a missing
// store and a failed read both arrive as exceptions.
QCoro::Task<QList<display_protocol::TvPlaylist>> TvSessions::loadPlaylistsForPush()
{
    QPointer<display_protocol::PlaylistRepo> repo(m_server.playlistRepo());
    if (!repo) {
        throw std::runtime_error("playlist store not available");
    }
    co_return co_await repo->listTvPlaylists();
}

void TvSessions::broadcastRelayComplete(int relay)
{
    // Serialised once for all screens; unlike boards, it goes out regardless of role and without
    // pacing.
    const QString text = QString::fromStdString(display_protocol::tvRelayCompleteToJson(relay).dump());
    for (const TvClientPtr& tv : m_server.tvClients()) {
        m_server.sendText(tv->socket, text);
    }
}

void TvSessions::broadcastFinalsData(const Json& payload)
{
    const Json message = display_protocol::tvFinalsDataToJson(payload);
    // Kept even when no finals screen is connected, for sendRoleAssigned to give to one that comes
    // later.
    m_lastFinals = message;
    // One text for every finals TV.
    const QString text = QString::fromStdString(message.dump());
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->role == display_protocol::TvRole::finals) {
            m_server.sendText(tv->socket, text);
        }
    }
}

// Turns each row into text once and passes the result on, so that routeScoreRows can assemble
// several boards without serialising a row again.
void TvSessions::routeScoreUpdate(const Json& lanes, const Json& rankings, const QString& event,
    bool isFinals, int relayNumber, const std::optional<Json>& timer)
{
    ScoreRowTexts rows;
    rows.rankings.reserve(rankings.size());
    rows.rankingsWithoutShots.reserve(rankings.size());
    for (const Json& row : rankings) {
        rows.rankings.push_back(ScoreRowText { { QByteArray::fromStdString(row.dump()) } });
        Json bare = row;
        if (bare.is_object()) {
            bare.erase("shots");
        }
        // One entry is added for each ranking, also for a row that is not an object, so index i
        // means the same row in both lists. routeScoreRows relies on equal sizes before it uses
        // this list.
        rows.rankingsWithoutShots.push_back(ScoreRowText { { QByteArray::fromStdString(bare.dump()) } });
    }
    rows.lanes.reserve(lanes.size());
    for (const Json& row : lanes) {
        const auto lane = row.find("lane");
        // The lane number is kept beside the text for the laneGroup filter. A row without a
        // numeric lane gets none: it still appears in the full grid but matches no group.
        rows.lanes.emplace_back(lane != row.end() && lane->is_number()
                ? std::optional<double>(lane->get<double>())
                : std::nullopt,
            ScoreRowText { { QByteArray::fromStdString(row.dump()) } });
    }
    routeScoreRows(rows, event, isFinals, relayNumber, timer);
}

// Writes the boards or holds them, and returns true only when they were handed to the socket. The
// callers use this to keep to one written screen per pass: a held set costs nothing, so they go on
// to the next screen.
bool TvSessions::sendBoards(TvClient& tv, std::vector<OutgoingText> boards)
{
    // A board still on its way to a slow screen is not followed by another behind it, where each
    // would hold back the lanes' own shot messages: the screen gets the newest once it has taken it.
    tv.lastBoards = boards;
    // Set for held boards too. They count as given, so the pace runs from now and an identical
    // refresh is recognised as nothing new.
    tv.lastBoardsMs = m_server.nowMs();
    if (tv.socket != nullptr && tv.socket->bytesToWrite() > 0) {
        tv.heldBoards = std::move(boards);
        return false;
    }
    // What was held is older than the boards about to be sent and must not follow them.
    tv.heldBoards.clear();
    for (const OutgoingText& text : boards) {
        m_server.sendText(tv.socket, text);
    }
    return true;
}

// Sets the one timer shared by all screens to the earliest due time, or stops it when nothing
// waits. Call it after changing pacedBoards or boardsDueMs.
void TvSessions::armPaceTimer()
{
    std::optional<qint64> due;
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (!tv->pacedBoards.empty() && tv->boardsDueMs) {
            due = due ? std::min(*due, *tv->boardsDueMs) : *tv->boardsDueMs;
        }
    }
    if (!due) {
        m_paceTimer.stop();
        return;
    }
    // An overdue time becomes 0, as a timer takes no negative interval, and the upper bound keeps
    // the value small enough for the int. If the bound makes it fire early, sendPacedBoards finds
    // nothing due and arms it again.
    m_paceTimer.start(static_cast<int>(std::clamp<qint64>(*due - m_server.nowMs(), 0, 60 * kBoardPaceMs)));
}

void TvSessions::sendPacedBoards()
{
    const qint64 now = m_server.nowMs();
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->pacedBoards.empty() || (tv->boardsDueMs && *tv->boardsDueMs > now)) {
            continue;
        }
        // The due time is cleared along with the boards, so the next wait is reckoned afresh from
        // lastBoardsMs.
        tv->boardsDueMs.reset();
        std::vector<OutgoingText> boards = std::exchange(tv->pacedBoards, {});
        if (boards == tv->lastBoards) {
            continue;
        }
        // One screen's boards per pass of the loop, as a refresh writes them.
        if (sendBoards(*tv, std::move(boards))) {
            break;
        }
    }
    // Also serves the screens left over by the break. With A and B both due at 5000 and the clock
    // at 5003, A is written now, the wait for B works out as -3 and is clamped to 0, and B follows
    // on the next pass.
    armPaceTimer();
}

void TvSessions::sendNextQueuedBoards()
{
    // Goes on past entries that write nothing, so a dropped or held screen doesn't use up a pass;
    // the first real write ends the loop.
    while (!m_queuedBoards.empty()) {
        QueuedBoards next = std::move(m_queuedBoards.front());
        m_queuedBoards.pop_front();
        const TvClientPtr tv = next.tv.lock();
        // A screen gone, or given another role meanwhile, waits for the next refresh.
        if (!tv || tv->role != next.role) {
            continue;
        }
        if (sendBoards(*tv, std::move(next.boards))) {
            break;
        }
    }
    if (!m_queuedBoards.empty()) {
        m_queuedBoardsTimer.start();
    }
}

// Builds the boards for each role and decides per screen whether they go now, later in the queue
// or at a due time. `everyScreenLater` puts even the first screen into the queue, so that no board
// is written during this call.
void TvSessions::routeScoreRows(const ScoreRowTexts& rows, const QString& event, bool isFinals,
    int relayNumber, const std::optional<Json>& timer, bool everyScreenLater)
{
    const QByteArray timerTail = display_protocol::tvBoardTimerTail(timer);
    // The shotless rows are used only if there is one for each ranking; otherwise the full rows
    // serve in their place, which keeps the index below in range.
    const bool withoutShots = rows.rankingsWithoutShots.size() == rows.rankings.size();
    // The first `withShots` rows as they are, the rest of `count` without their shots.
    const auto leaderboard = [&](QByteArray& text, std::size_t count, std::size_t withShots) {
        std::vector<const ScoreRowText*> list;
        list.reserve(std::min(count, rows.rankings.size()));
        for (std::size_t i = 0; i < rows.rankings.size() && i < count; ++i) {
            // With 12 rankings and `withShots` 8, as for a custom screen, rows 0 to 7 keep their
            // shots and rows 8 to 11 come without. The leaderboard role passes 0 and gets none
            // with shots, as long as the shotless list is complete.
            list.push_back(
                i < withShots || !withoutShots ? &rows.rankings[i] : &rows.rankingsWithoutShots[i]);
        }
        display_protocol::writeTvLeaderboardText(
            text, event, relayNumber, partsOf(list), isFinals, timerTail);
        return OutgoingText::fromUtf8(text);
    };
    const auto grid = [&](QByteArray& text, const std::vector<const ScoreRowText*>& list) {
        display_protocol::writeTvGridText(text, event, relayNumber, partsOf(list), timerTail);
        return OutgoingText::fromUtf8(text);
    };
    const auto allLanes = [&] {
        std::vector<const ScoreRowText*> list;
        list.reserve(rows.lanes.size());
        for (const auto& row : rows.lanes) {
            list.push_back(&row.second);
        }
        return list;
    };
    // Built once per refresh and shared by the TVs of a role.
    std::optional<OutgoingText> fullBoard;
    std::optional<OutgoingText> topBoard;
    std::optional<OutgoingText> customBoard;
    std::optional<OutgoingText> fullGrid;
    // Boards still queued from the last refresh are out of date; the screens get this refresh's
    // boards instead.
    m_queuedBoards.clear();
    // Becomes true with the first board written to a socket; from then on screens that may have
    // boards now are queued.
    bool written = everyScreenLater;
    const qint64 now = m_server.nowMs();
    // Every screen takes the boards of a refresh in the passes right after it, one screen a pass: a
    // screen given its boards at its own phase of the interval showed a shot up to an interval later
    // than the first screen did.
    const QList<TvClientPtr> screens = m_server.tvClients();
    const auto send = [&](const TvClientPtr& tv, std::vector<OutgoingText> boards) {
        // The screen shows these already, or has what is newer on its way.
        if (boards == tv->lastBoards) {
            // What was parked is older than this refresh, which has returned to what the screen
            // was last given. Left in place, it would replace the right boards with outdated ones.
            tv->pacedBoards.clear();
            tv->boardsDueMs.reset();
            return;
        }
        // A screen's first boards go at once; later ones keep the time they were given when they
        // first had to wait, the newest boards replacing what waits.
        if (tv->lastBoardsMs) {
            // An existing due time is kept, so frequent refreshes cannot push it further away.
            // With a due time of 5000, refreshes at 4200 and 4700 both replace the parked boards,
            // and the newer ones leave at 5000.
            const qint64 due = tv->boardsDueMs.value_or(boardsAllowedAt(*tv));
            if (due > now) {
                tv->pacedBoards = std::move(boards);
                tv->boardsDueMs = due;
                armPaceTimer();
                return;
            }
        }
        tv->pacedBoards.clear();
        tv->boardsDueMs.reset();
        if (written) {
            // The role is stored with the boards because the screen may be given another before
            // its turn comes.
            m_queuedBoards.push_back(QueuedBoards { tv, tv->role, std::move(boards) });
            m_queuedBoardsTimer.start();
            return;
        }
        written = sendBoards(*tv, std::move(boards));
    };
    for (const TvClientPtr& tv : screens) {
        // Caught per screen, so one whose boards cannot be built doesn't keep the others from
        // theirs.
        try {
            switch (tv->role) {
            case display_protocol::TvRole::leaderboard:
                fullBoard = fullBoard ? fullBoard : leaderboard(m_fullBoard, rows.rankings.size(), 0);
                send(tv, { *fullBoard });
                break;
            case display_protocol::TvRole::top8:
                topBoard = topBoard ? topBoard : leaderboard(m_topBoard, kTopRankings, kTopRankings);
                send(tv, { *topBoard });
                break;
            case display_protocol::TvRole::multiLane:
                fullGrid = fullGrid ? fullGrid : grid(m_fullGrid, allLanes());
                send(tv, { *fullGrid });
                break;
            case display_protocol::TvRole::laneGroup: {
                std::vector<const ScoreRowText*> picked;
                // Stays null without a list of lanes; the screen then gets a grid with no rows.
                const Json* wanted = nullptr;
                if (tv->filter) {
                    const auto list = tv->filter->find("lanes");
                    if (list != tv->filter->end() && list->is_array()) {
                        wanted = &*list;
                    }
                }
                if (wanted != nullptr) {
                    for (const auto& [lane, text] : rows.lanes) {
                        if (!lane) {
                            continue;
                        }
                        for (const Json& one : *wanted) {
                            // Compared as doubles, so 3 in the filter matches a lane stored as
                            // 3.0. The break keeps a lane listed twice from being added twice.
                            // Rows follow the order of the score data: a filter of [5, 3] still
                            // shows lane 3 first if its row comes first.
                            if (one.is_number() && one.get<double>() == *lane) {
                                picked.push_back(&text);
                                break;
                            }
                        }
                    }
                }
                // Local, unlike the buffers of the other roles, because each group has its own
                // lanes and the text cannot be shared.
                QByteArray group;
                send(tv, { grid(group, picked) });
                break;
            }
            case display_protocol::TvRole::custom:
                // Its rotation shows the leaderboard and the Top 8 of the same board.
                customBoard = customBoard ? customBoard
                                          : leaderboard(m_customBoard, rows.rankings.size(), kTopRankings);
                fullGrid = fullGrid ? fullGrid : grid(m_fullGrid, allLanes());
                // Both boards go as one set, so they are compared, paced and held together: a
                // change in either sends both.
                send(tv, { *customBoard, *fullGrid });
                break;
            case display_protocol::TvRole::singleLane:
            case display_protocol::TvRole::operations:
            case display_protocol::TvRole::finals:
                break;
            }
        } catch (const std::exception& e) {
            tvLog(QStringLiteral("score-update routing failed for %1 (%2): %3")
                      .arg(tv->name, display_protocol::tvRoleName(tv->role), errorText(e)));
        }
    }
}

} // namespace tarvex::range
