#pragma once

#include "lane_display/lane_display_cache.h"
#include "platform/json.h"
#include "training/stored_names.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <optional>

class QWebSocket;

namespace tarvex::lane_display
{

enum class LaneDisplayConnState { idle, connecting, live, reconnecting, offline };

// The client's intervals in milliseconds and its frame bound; the protocol's values by default.
struct LaneDisplayWsTiming {
    int pingIntervalMs = 20000;
    int deadLimitMs = 50000;
    int deadCheckMs = 16666;
    // The reconnect delay doubles from the first up to the last.
    int reconnectFirstMs = 1000;
    int reconnectLastMs = 16000;
    // A resume request for the same seq is not repeated sooner.
    int resumeRepeatMs = 2000;
    int openTimeoutMs = 10000;
    int closeWaitMs = 2000;
    qsizetype maxFrameBytes = 1024 * 1024;
};

// The lane tablet's WebSocket client of the range controller: hello and role,
// the lane's sequence numbers with gap detection and resume requests, sync
// checks, liveness, reconnection with backoff, kick, reassignment and error
// replies. Every applied sequenced message goes into the cache. Inbound frames
// are handled strictly one after another. The controller is not
// authenticated: the protocol carries nothing to check.
class LaneDisplayWS : public QObject
{
    Q_OBJECT

public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    LaneDisplayWS(LaneDisplayCache& cache, QString url, int lane, QString tabletId,
        LaneDisplayWsTiming timing = {}, Clock nowMs = {}, QObject* parent = nullptr);
    ~LaneDisplayWS() override;

    QCoro::Task<> connect();
    void send(const Json& message);
    void sendResumeRequest(qint64 fromSeq);
    void sendTestAck(int lane);
    void sendSyncRequestSelf();
    // Closes the channel only: the end of the stream brings the reconnect.
    void dropSocket();
    // A session_reset: the tablet's picture was emptied, so its resume point and the
    // lane's rows go too and the next hello asks for the whole lane.
    void forgetLaneForReset();
    QCoro::Task<> close();
    void dispose();

    const QString& url() const { return m_url; }
    int lane() const { return m_lane; }
    const QString& tabletId() const { return m_tabletId; }
    LaneDisplayConnState state() const { return m_state; }
    qint64 lastReceivedSeq() const { return m_lastReceivedSeq; }
    qint64 serverSeq() const { return m_serverSeq; }
    const QString& sessionId() const { return m_sessionId; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    bool disposed() const { return m_disposed; }
    const LaneDisplayWsTiming& timing() const { return m_timing; }
    LaneDisplayCache& cache() { return m_cache; }

    // The receive path of one text frame, as if it came off the channel.
    void receiveFrame(const QString& text);

    std::function<void(const Json&)> onMessage;
    std::function<void(int)> onLaneReassigned;
    std::function<void(const QString&)> onKicked;

Q_SIGNALS:
    // Any change listeners should look at.
    void changed();
    void reconnectScheduled(int delayMs);

private:
    struct Frame {
        quint64 generation = 0;
        QString text;
    };

    qint64 now() const;
    void tell();
    void setConnState(LaneDisplayConnState state);
    QCoro::Task<QString> openChannel(QWebSocket* socket);
    void releaseChannel();
    void stopLinkTimers();
    void checkDead();
    void forceReconnect();
    void scheduleReconnect();
    void onChannelEnded(QWebSocket* socket);
    QCoro::Task<> drainInbox();
    QCoro::Task<> handleRaw(QString text);
    QCoro::Task<> handleMessage(const QString& type, const Json& message);
    void handleSequenced(const QString& type, const Json& message);
    void handleRoleAssigned(const Json& message);
    QCoro::Task<> acceptSnapshot(Json message);
    void handleSyncCheck(const Json& message);
    void handleReassign(const Json& message);
    void handleUnknown(const QString& type, const Json& message);
    void hand(const Json& message);
    // The rows of the messages applied in this pass go to the cache together.
    void storeApplied();

    LaneDisplayCache& m_cache;
    QString m_url;
    int m_lane = 0;
    QString m_tabletId;
    LaneDisplayWsTiming m_timing;
    Clock m_now;

    QWebSocket* m_channel = nullptr;
    QTimer m_reconnectTimer;
    QTimer m_pingTimer;
    QTimer m_deadTimer;
    std::optional<qint64> m_lastDataAt;
    int m_reconnectAttempts = 0;
    LaneDisplayConnState m_state = LaneDisplayConnState::idle;
    qint64 m_lastReceivedSeq = 0;
    qint64 m_serverSeq = 0;
    qint64 m_lastResumeFromSeq = -1;
    std::optional<qint64> m_lastResumeAt;
    QString m_sessionId;
    std::optional<QString> m_lastError;
    bool m_disposed = false;
    // A role was assigned on some connection: the in-memory resume point is then the client's own.
    bool m_hadRole = false;
    // Frames of a connection that a later connect or close replaced are dropped.
    quint64 m_generation = 0;
    std::deque<Frame> m_inbox;
    bool m_draining = false;
    // Frames off the channel are handled on the next turn of the loop, all that came together in one pass.
    QTimer m_drainTimer;
    QList<LaneDisplayCacheRow> m_applied;
};

} // namespace tarvex::lane_display

template <> struct tarvex::training::StoredNames<tarvex::lane_display::LaneDisplayConnState> {
    static constexpr std::string_view prefix { "LaneDisplayConnState" };
    static constexpr std::array<std::string_view, 5> names { "idle", "connecting", "live", "reconnecting",
        "offline" };
    static constexpr tarvex::lane_display::LaneDisplayConnState fallback
        = tarvex::lane_display::LaneDisplayConnState::idle;
};
