#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace tarvex::test
{

// A target peer on a loopback address (127.0.0.1 unless told otherwise) that
// speaks the target wire protocol: it records every line it receives, answers
// commands with configured replies (ECHO with a device record by default), and
// sends shot reports and raw bytes on cue, whole or in chunks. It can go
// silent, close the link or refuse connections. It can also answer the
// discovery datagram with an announce datagram; several targets on different
// loopback addresses share one discovery port.
class FakeTarget : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kHost = "127.0.0.1";

    explicit FakeTarget(QObject* parent = nullptr);
    ~FakeTarget() override;

    // Port 0 picks a free one. Binds only addresses in 127.0.0.0/8 (127.0.0.2,
    // 127.0.0.3, ... work on Linux loopback); false for any other.
    bool listen(quint16 port = 0, const QString& host = QString::fromLatin1(kHost));
    quint16 port() const { return m_port; }
    QString host() const { return m_host; }

    // Every line received from any client, without its line feed, in order.
    QStringList receivedLines() const { return m_lines; }
    int countReceived(const QString& line) const { return static_cast<int>(m_lines.count(line)); }
    // Every byte received, as it came.
    QByteArray receivedData() const { return m_data; }
    void clearReceived();

    // Connections accepted so far, and whether one is open now.
    int connectionCount() const { return m_connectionCount; }
    bool hasClient() const;

    // A 10 m target with a name, model, version, serial number and MAC.
    static Json defaultEchoReply();
    // Nothing: ECHO goes unanswered.
    void setEchoReply(std::optional<Json> reply);
    // The reply to any command object that has `commandKey`; nothing removes it.
    void setReply(const QString& commandKey, std::optional<Json> reply);

    // Relay mode, for a lane tablet attached to the target beside the controller:
    // replies go only to the client that asked, shot reports to every client,
    // and a ">" line from one client is written unchanged to the others.
    void setRelayMode(bool relay = true) { m_relayMode = relay; }
    bool relayMode() const { return m_relayMode; }
    // The ">" lines passed on, without their line feed, in order.
    QStringList relayedLines() const { return m_relayed; }

    // A current-form shot report: {"x":..,"y":..} followed by the extra members (a target that
    // scores adds "score", "decimalScore", "isInnerTen"); no shot number and no time, as the wire has
    // none. A Black Box keeps the shot with an extra "ts" as its time (now without one).
    static Json shotReport(double x, double y, const Json& extra = Json::object());
    void sendShot(double x, double y, const Json& extra = Json::object());
    // Compact JSON and a line feed.
    void sendJson(const Json& value);
    // The bytes as they are, cut into writes of the given sizes (the rest in a
    // last write), one write every gapMs so that each tends to arrive as its own read.
    void sendRaw(const QByteArray& bytes, const QList<int>& chunkSizes = {}, int gapMs = 20);
    bool isSending() const { return !m_pendingChunks.isEmpty(); }
    // Every write that reached at least one open link, as it was written;
    // what was sent while no client was attached is not there.
    QList<QByteArray> deliveredWrites() const { return m_delivered; }
    // The shot reports among the delivered lines ({"x":..,"y":..} objects), in order.
    QList<Json> deliveredShotReports() const;

    // The controller lock (CTRL_LOCK, CTRL_STATUS, CTRL_UNLOCK). none leaves those
    // commands to setReply; grant locks for whoever asks; refuse reports another
    // controller holding the lock; refuseWithGrace reports it held by an owner
    // that is gone, releases it on CTRL_UNLOCK and grants the next CTRL_LOCK.
    enum class LockMode { none, grant, refuse, refuseWithGrace };
    void setLockMode(LockMode mode);
    LockMode lockMode() const { return m_lockMode; }
    bool isLocked() const { return m_locked; }

    // The name and MAC this target reports in its ECHO reply.
    void setIdentity(const QString& name, const QString& mac);

    // A target that stops reading: what the peer writes stays in the socket buffers.
    void pauseReading(bool paused = true);

    // A silent target still reads and records, but answers nothing.
    void goSilent(bool silent = true) { m_silent = silent; }
    // The target closes every open link.
    void closeClient();
    // Closes only the link accepted last that is still open; false when none is.
    bool closeNewestClient();
    // Stops listening, so connects are refused; false listens again on the same port.
    void refuseConnections(bool refuse = true);
    // A busy or rebooting target: every connection is accepted and closed at once, unread.
    void closeEachConnection(bool close = true) { m_closeAtOnce = close; }
    // Connections accepted so far that were closed so.
    int closedAtOnceCount() const { return m_closedAtOnceCount; }

    // Listens for discovery datagrams on the loopback broadcast address
    // 127.255.255.255 and `port` (0 picks a free one) and answers each
    // "TX_DISCOVER_V2" from this target's host. Uses the host of listen(), or
    // the one given here when the target has no TCP side.
    bool listenForDiscovery(quint16 port = 0, const QString& host = {});
    quint16 discoveryPort() const { return m_discoveryPort; }
    // The announce sent back; none leaves discovery unanswered. Default: the
    // ECHO reply's name, this host as station address, no Ethernet, the TCP
    // port (10901 without one), V2.5.1, Wi-Fi GREEN, LAN RED.
    void setAnnounce(std::optional<QByteArray> datagram);
    QByteArray announceDatagram() const;
    static QByteArray announce(const QString& name, const QString& staIp, const QString& ethIp, int port,
        const QString& version, qint64 totalShots, const QString& wifiState, const QString& lanState,
        bool withPrefix = true);
    // Every datagram received on the discovery port, in order.
    QList<QByteArray> receivedDatagrams() const { return m_datagrams; }
    int discoveryRequestCount() const;
    // Sends a datagram from this target's host to any loopback peer.
    void sendDatagram(const QByteArray& datagram, const QString& toHost, quint16 toPort);

    // Black Box mode: once a SET_COMP is accepted the target keeps every shot it
    // sends (also while no client is attached), numbered 1, 2, 3 ... over the whole competition,
    // sighters (fired while its phase is SIGHTER) and match shots alike, and answers the
    // competition commands from that record: COMP_CHECK with its counts by kind, COMP_SHOTS with
    // its count and then every record from FROM on. A reply set with setReply still wins.
    struct BlackBoxShot {
        int number = 0;
        double x = 0.0;
        double y = 0.0;
        bool sighter = false;
        qint64 ts = 0;
    };
    // A CR record the controller restored onto this target.
    struct RestoredShot {
        Json record;
        qint64 receivedMs = 0;
    };
    enum class SetCompAnswer { accept, refuseWithError, refuse };
    void setBlackBoxMode(bool on = true) { m_blackBox = on; }
    bool blackBoxMode() const { return m_blackBox; }
    // refuseWithError answers {"OK":false,"ERROR":error}; refuse answers {"OK":false}.
    void setSetCompAnswer(SetCompAnswer answer, const QString& error = {});
    // Answers the command after delayMs; below 0 leaves it unanswered.
    void setCommandDelay(const QString& command, int delayMs);
    // The records of a many-line answer (the CS records of COMP_SHOTS and its ACK) one every
    // gapMs, as a slow link streams them; 0 sends them at once.
    void setRecordGapMs(int gapMs) { m_recordGapMs = gapMs; }
    // Keeps a shot as if fired while the controller did not hear it.
    void recordBlackBoxShot(double x, double y, std::optional<qint64> ts = std::nullopt);
    QList<BlackBoxShot> blackBoxShots() const { return m_blackBoxShots; }
    // Each record's place in the stored convention, in the order of its number: match shots
    // 1, 2, 3 ... and sighters -1, -2, ...
    QList<int> blackBoxStoredNumbers() const;
    int blackBoxMatchCount() const;
    int blackBoxSightCount() const;
    std::optional<Json> heldCompetition() const { return m_heldCompetition; }
    QString compPhase() const { return m_compPhase; }
    bool archived() const { return m_archived; }
    QList<RestoredShot> restoredShots() const { return m_restored; }
    // The command objects received that carry the key, in order.
    QList<Json> receivedCommands(const QString& key) const;

    // The firmware update: OTA_ABORT, OTA_START (with CHUNK_SIZE and CHUNKS_EXPECTED), every chunk
    // acknowledged by its index and kept in order, OTA_RESUME with the last chunk kept, and OTA_END
    // with the MD5 of what was kept. A reply set with setReply for an OTA key still wins.
    void setOtaMode(bool on = true) { m_ota = on; }
    // The next `times` sends of chunk `index` go unanswered (and are not kept).
    void dropOtaChunk(int index, int times) { m_otaDrops.insert(index, times); }
    // The next send of chunk `index` is refused with OTA_ERROR.
    void refuseOtaChunk(int index) { m_otaRefusals.insert(index); }
    // Chunks and resumes go unanswered from now on.
    void stallOta(bool stalled = true) { m_otaStalled = stalled; }
    QByteArray otaImage() const { return m_otaImage; }
    int otaLastChunk() const { return m_otaLastChunk; }

Q_SIGNALS:
    void lineReceived(const QString& line);
    void datagramReceived(const QByteArray& datagram);
    void clientConnected();
    void clientDisconnected();

private:
    void onNewConnection();
    void onReadable(QTcpSocket* socket);
    void answer(const QString& line, QTcpSocket* from);
    // A reply to the client that asked in relay mode, else to every client.
    void reply(const Json& value);
    void passOn(const QString& line, QTcpSocket* from);
    void writeToClients(const QByteArray& bytes);
    void writeNextChunk();
    void onDiscoveryDatagrams();
    bool answerLock(const Json& command);
    bool answerOta(const Json& command);
    bool answerBlackBox(const Json& command);
    void replyBlackBox(const QString& command, const Json& value);
    void replyBlackBoxAll(const QString& command, const QList<Json>& values);
    void replyPaced(const QList<Json>& values, qsizetype next, int waitMs);
    Json csRecord(const BlackBoxShot& shot) const;

    QTcpServer* m_server = nullptr;
    QString m_host = QString::fromLatin1(kHost);
    quint16 m_port = 0;
    QUdpSocket* m_discoveryListener = nullptr;
    QUdpSocket* m_discoverySender = nullptr;
    quint16 m_discoveryPort = 0;
    std::optional<QByteArray> m_announce;
    bool m_announceSet = false;
    QList<QByteArray> m_datagrams;
    QList<QPointer<QTcpSocket>> m_clients;
    QHash<QTcpSocket*, std::shared_ptr<QByteArray>> m_partial;
    QStringList m_lines;
    QByteArray m_data;
    int m_connectionCount = 0;
    bool m_silent = false;
    bool m_closeAtOnce = false;
    int m_closedAtOnceCount = 0;
    QHash<QString, Json> m_replies;
    QList<QByteArray> m_pendingChunks;
    QList<QByteArray> m_delivered;
    int m_gapMs = 20;
    LockMode m_lockMode = LockMode::none;
    bool m_locked = false;
    bool m_readingPaused = false;
    bool m_relayMode = false;
    QPointer<QTcpSocket> m_asking;
    QStringList m_relayed;
    bool m_blackBox = false;
    SetCompAnswer m_setCompAnswer = SetCompAnswer::accept;
    QString m_setCompError;
    QHash<QString, int> m_commandDelays;
    int m_recordGapMs = 0;
    std::optional<Json> m_heldCompetition;
    QString m_compPhase = QStringLiteral("SIGHTER");
    QList<BlackBoxShot> m_blackBoxShots;
    bool m_archived = false;
    std::optional<Json> m_restoreStart;
    QList<RestoredShot> m_restored;
    bool m_ota = false;
    bool m_otaStalled = false;
    QByteArray m_otaImage;
    qint64 m_otaSize = 0;
    QString m_otaChecksum;
    int m_otaLastChunk = -1;
    QHash<int, int> m_otaDrops;
    QSet<int> m_otaRefusals;
};

} // namespace tarvex::test
