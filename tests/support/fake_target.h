#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tarvex::test
{

// A target peer on 127.0.0.1 that speaks the target wire protocol: it records
// every line it receives, answers commands with configured replies (ECHO with
// a device record by default), and sends shot reports and raw bytes on cue,
// whole or in chunks. It can go silent, close the link or refuse connections.
class FakeTarget : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kHost = "127.0.0.1";

    explicit FakeTarget(QObject* parent = nullptr);
    ~FakeTarget() override;

    // Port 0 picks a free one. Only ever binds the loopback address.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString host() const { return QString::fromLatin1(kHost); }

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

    // A current-form shot report: {"x":..,"y":..} followed by the extra members.
    static Json shotReport(double x, double y, const Json& extra = Json::object());
    void sendShot(double x, double y, const Json& extra = Json::object());
    // Compact JSON and a line feed.
    void sendJson(const Json& value);
    // The bytes as they are, cut into writes of the given sizes (the rest in a
    // last write), one write every gapMs so that each tends to arrive as its own read.
    void sendRaw(const QByteArray& bytes, const QList<int>& chunkSizes = {}, int gapMs = 20);
    bool isSending() const { return !m_pendingChunks.isEmpty(); }

    // A silent target still reads and records, but answers nothing.
    void goSilent(bool silent = true) { m_silent = silent; }
    // The target closes every open link.
    void closeClient();
    // Stops listening, so connects are refused; false listens again on the same port.
    void refuseConnections(bool refuse = true);

Q_SIGNALS:
    void lineReceived(const QString& line);
    void clientConnected();
    void clientDisconnected();

private:
    void onNewConnection();
    void onReadable(QTcpSocket* socket);
    void answer(const QString& line);
    void writeToClients(const QByteArray& bytes);
    void writeNextChunk();

    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QList<QPointer<QTcpSocket>> m_clients;
    QHash<QTcpSocket*, QByteArray> m_partial;
    QStringList m_lines;
    QByteArray m_data;
    int m_connectionCount = 0;
    bool m_silent = false;
    QHash<QString, Json> m_replies;
    QList<QByteArray> m_pendingChunks;
    int m_gapMs = 20;
};

} // namespace tarvex::test
