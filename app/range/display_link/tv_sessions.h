#pragma once

#include "display_protocol/tv_playlist.h"
#include "display_protocol/tv_score_boards.h"
#include "platform/json.h"
#include "range/display_link/tv_client.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWebSocket;

namespace tarvex::range
{

class WsServer;

// One row of a board: a whole JSON object already written (UTF-8, as it goes out), in parts joined
// in order. A lane's long list of shots is one part, kept from refresh to refresh, so a board copies
// it once, into itself.
struct ScoreRowText {
    display_protocol::ScoreRowParts parts;
};

// One refresh's rows: the range's rows reach every TV of a role as one text,
// so a row is written once when its lane changes, not once per refresh and role.
struct ScoreRowTexts {
    // In rank order, with the lane's shots; where `rankingsWithoutShots` is given, only the first
    // `TvSessions::rankingsWithShots()` rows need carry them.
    std::vector<ScoreRowText> rankings;
    // The same rows without "shots", for the screens that draw no shot of them (the count stays in
    // "shotCount"); empty when the refresh gives only `rankings`. A lane's shots grow all relay long,
    // while the full leaderboard shows its series and totals alone.
    std::vector<ScoreRowText> rankingsWithoutShots;
    // In lane order, each with its "lane" number (none when the row has no number).
    std::vector<std::pair<std::optional<double>, ScoreRowText>> lanes;
};

// The controller's side of the TV screens' sessions: hello, roles, display
// numbers 1 to 30 with ghost eviction, rename, playlists and the routing of
// scoreboard data by role.
class TvSessions
{
public:
    explicit TvSessions(WsServer& server);

    void handleTvHello(QWebSocket* socket, const Json& hello);
    void handleRequestRole(QWebSocket* socket, const Json& message);
    void handleRename(QWebSocket* socket, const Json& message);
    void handleRequestNumber(QWebSocket* socket, const Json& message);
    // Both run without waiting; a failure that escapes one is logged under its message's name.
    void handleRequestPlaylists(QWebSocket* socket);
    void handleSharePlaylist(QWebSocket* socket, Json message);

    void sendRoleAssigned(const TvClientPtr& tv, const QString& assignedBy);
    bool isTvNumberTaken(int number, const QString& askingTvId, const std::optional<QString>& ip);
    QList<int> takenNumbers() const;
    void assignTvRole(
        const QString& tvId, display_protocol::TvRole role, std::optional<Json> filter = std::nullopt);
    bool setTvNumber(const QString& tvId, int number);
    // The socket is closed without a word first; the TV's own link then reconnects.
    void disconnectTv(const QString& tvId);
    void pushPlaylistToTv(const QString& tvId, const display_protocol::TvPlaylist& playlist);
    // The controller's library, newest change first; throws without one.
    QCoro::Task<QList<display_protocol::TvPlaylist>> loadPlaylistsForPush();
    // relay_event "relay_complete" to every TV; relay 0 when none is known.
    void broadcastRelayComplete(int relay);
    void broadcastFinalsData(const Json& payload);
    const std::optional<Json>& lastFinalsMessage() const { return m_lastFinals; }
    // Each TV the data of its role; a failure for one TV leaves the others served.
    void routeScoreUpdate(const Json& lanes, const Json& rankings, const QString& event, bool isFinals,
        int relayNumber, const std::optional<Json>& timer);
    // With `everyScreenLater` even the first screen's boards wait for a pass of their own.
    void routeScoreRows(const ScoreRowTexts& rows, const QString& event, bool isFinals, int relayNumber,
        const std::optional<Json>& timer, bool everyScreenLater = false);

    static QString roleMessage(display_protocol::TvRole role, const std::optional<Json>& filter);

    // What the connected screens draw: how many of the first rankings they show the shots of (the
    // Top 8 tiles, also inside a custom rotation), and whether any shows the lanes' grid.
    std::size_t rankingsWithShots() const;
    bool showsGrid() const;
    // How long until a connected screen takes new boards: none sooner than a pace interval after its
    // last. 0 while a screen has had none yet, or takes from a refresh more than boards. A screen
    // whose boards already wait for their time is counted only when every screen's do: the boards
    // of the refresh before go to it then.
    qint64 msUntilBoardsWanted() const;
    // The least time between two sets of boards to one screen, and between two of the shot road's
    // refreshes: it keeps a busy range's refreshes, which rank every lane and write every screen's
    // boards, to two a second, while a shot reaches every screen's board within a second (the
    // refresh's wait after a shot, at most one interval, then the boards' passes of the loop). At
    // 750 ms, with each screen taking its boards at its own phase of the interval and a screen of a
    // board of many bytes less often still, a real match's lane group and lane grid showed a shot
    // 1.4 and 1.7 s after it was fired at p99.
    static constexpr qint64 kBoardPaceMs = 500;

private:
    QCoro::Task<> requestPlaylists(QWebSocket* socket);
    QCoro::Task<> sharePlaylist(QWebSocket* socket, Json message);
    // Written at once, or held while the screen still takes an earlier board: true when written.
    bool sendBoards(TvClient& tv, std::vector<OutgoingText> boards);
    void sendNextQueuedBoards();
    // Boards due to screens that had theirs less than a pace interval ago.
    void sendPacedBoards();
    void armPaceTimer();

    WsServer& m_server;
    // The boards' texts, kept between refreshes so that each is written into memory already
    // taken (a board of a full range is megabytes) unless a screen still holds the last one.
    QByteArray m_fullBoard;
    QByteArray m_topBoard;
    QByteArray m_customBoard;
    QByteArray m_fullGrid;
    // A refresh writes one screen's boards; each other screen's follow in a pass of the loop of
    // their own (writing a board of a full range takes milliseconds), in order, a newer refresh's
    // replacing them.
    struct QueuedBoards {
        std::weak_ptr<TvClient> tv;
        display_protocol::TvRole role = display_protocol::TvRole::leaderboard;
        std::vector<OutgoingText> boards;
    };
    std::deque<QueuedBoards> m_queuedBoards;
    QTimer m_queuedBoardsTimer;
    QTimer m_paceTimer;
    std::optional<Json> m_lastFinals;
};

} // namespace tarvex::range
