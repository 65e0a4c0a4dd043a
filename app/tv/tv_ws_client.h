#pragma once

#include "platform/json.h"
#include "display_protocol/tv_playlist.h"
#include "display_protocol/tv_role.h"
#include "display_protocol/tv_view_data.h"
#include "platform/link_defaults.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QWebSocket;

namespace tarvex::tv
{

struct TvRoleAssignment {
    display_protocol::TvDisplayRole role = display_protocol::TvDisplayRole::leaderboard;
    std::optional<Json> filter;
    std::optional<QString> assignedBy;
};

struct TvNumberRejection {
    int requestedNumber = 0;
};

// The link's port and intervals; tests scale them down.
struct TvWsClientSettings {
    quint16 port = kDisplayLinkPort;
    int pingIntervalMs = 10000;
    int watchdogIntervalMs = 11666;
    // A link with no message for strictly longer than this is dead.
    int deadAfterMs = 35000;
    // Retries after 2, 4, 8 s, then 15 s for every later one.
    int reconnectBaseMs = 2000;
    int reconnectCapMs = 15000;
    // Milliseconds of a steady clock; the wall clock when empty.
    std::function<qint64()> clock;
};

// A TV's one link to the range controller's display link server: hello with its identity, number
// and wanted role, a ping every 10 s, a watchdog for a silent link, reconnection with a growing
// delay, and every message read into a typed event. Frames sent while the socket opens are held
// until it is open.
class TvWsClient : public QObject
{
    Q_OBJECT

public:
    TvWsClient(QString tvId, QString name, int tvNumber, TvWsClientSettings settings = {},
        QObject* parent = nullptr);
    ~TvWsClient() override;

    // A message from the controller as the JSON object it holds, or std::invalid_argument naming why
    // not: not JSON, an object past the link's members bound (refused before it is built), or no object.
    static Json parseMessage(const QString& text);

    void tvWsConnectTo(const QString& serverIp);
    void tvWsSend(const Json& message);
    void requestTvRole(display_protocol::TvDisplayRole role, std::optional<Json> filter = std::nullopt);
    void requestTvCustomRole(const display_protocol::TvPlaylist& playlist);
    void requestTvPlaylists();
    void shareTvPlaylist(const display_protocol::TvPlaylist& playlist, const QString& name);
    void tvWsDisconnect();
    void tvWsDispose();
    // The role the owner wants before it connects.
    void setRole(display_protocol::TvDisplayRole role) { m_role = role; }

    bool connected() const { return m_connected; }
    bool confirmed() const { return m_confirmed; }
    display_protocol::TvDisplayRole role() const { return m_role; }
    const std::optional<Json>& filter() const { return m_filter; }
    int tvNumber() const { return m_tvNumber; }
    const std::optional<QString>& message() const { return m_message; }
    const std::optional<QString>& assignedBy() const { return m_assignedBy; }
    const QString& serverIp() const { return m_serverIp; }
    int attempt() const { return m_attempt; }
    bool stopped() const { return m_stopped; }
    bool disposed() const { return m_disposed; }
    bool retryPending() const { return m_reconnect.isActive(); }
    // The delay of the pending retry; -1 when none is pending.
    int pendingRetryMs() const { return m_reconnect.isActive() ? m_reconnect.interval() : -1; }
    // The hello this client sends now.
    Json helloMessage() const;
    // The watchdog's look, also run by its timer.
    void checkLink();

Q_SIGNALS:
    // The observable state changed.
    void changed();
    void onRoleAssigned(const tarvex::tv::TvRoleAssignment& assignment);
    void onNumberAssigned(int tvNumber);
    void onNumberRejected(const tarvex::tv::TvNumberRejection& rejection);
    void onLeaderboard(const tarvex::display_protocol::TvLeaderboardData& data);
    void onGrid(const tarvex::display_protocol::TvGridData& data);
    void onLaneFocus(const tarvex::display_protocol::TvLaneFocusData& data);
    void onConfigUpdate(const tarvex::display_protocol::TvConfigUpdate& update);
    void onTimerUpdate(const tarvex::display_protocol::TvTimerUpdate& timer);
    void onRelayEvent(const tarvex::Json& message);
    void onOpsUpdate(const tarvex::Json& message);
    void onFinals(const tarvex::display_protocol::TvFinalsState& state);
    void onPlaylistPushed(const tarvex::display_protocol::TvPlaylist& playlist);
    void onPlaylistSaved(const QString& id, const QString& name);
    void onPlaylistLibrary(const QList<tarvex::display_protocol::TvPlaylist>& playlists);
    void onSessionReset();
    // The feeds end: emitted once, by tvWsDispose.
    void feedsClosed();

private:
    void tvWsConnect();
    void tvWsScheduleReconnect();
    void tvWsHandleMessage(const QString& text);
    void handleRoleAssigned(const Json& message);
    void onSocketOpen(QWebSocket* socket);
    void onSocketText(QWebSocket* socket, const QString& text);
    void onSocketLost(QWebSocket* socket, const QString& line);
    void retryNow();
    void dropSocket();
    void notify();
    qint64 nowMs() const;

    TvWsClientSettings m_settings;
    QString m_serverIp;
    QString m_tvId;
    QString m_name;
    int m_tvNumber = 0;
    display_protocol::TvDisplayRole m_role = display_protocol::TvDisplayRole::leaderboard;
    std::optional<Json> m_filter;
    std::optional<QString> m_message;
    std::optional<QString> m_assignedBy;
    bool m_connected = false;
    bool m_confirmed = false;
    int m_attempt = 0;
    bool m_stopped = false;
    bool m_disposed = false;
    std::optional<qint64> m_lastMessageAt;
    QPointer<QWebSocket> m_socket;
    bool m_socketLost = false;
    // Frames sent before the socket opened.
    QStringList m_held;
    QTimer m_reconnect;
    QTimer m_ping;
    QTimer m_watchdog;
};

} // namespace tarvex::tv

Q_DECLARE_METATYPE(tarvex::tv::TvRoleAssignment)
Q_DECLARE_METATYPE(tarvex::tv::TvNumberRejection)
