#pragma once

#include "lane_display/lane_display_cache.h"
#include "lane_display/lane_display_ws.h"
#include "platform/json.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"

#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <chrono>
#include <memory>

namespace tarvex::lane_display::test
{

// A JSON value as its compact text, for comparisons that print what differs.
inline QString dumpOf(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// A tablet's own database in a temporary folder, with the application's schema.
struct TabletDb {
    TabletDb()
        : helper(std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { dir.filePath(QStringLiteral("tablet.db")) }))
    {
        db = storage::test::run(helper->database())->value.value_or(nullptr);
    }

    QString path() const { return dir.filePath(QStringLiteral("tablet.db")); }

    qint64 count(const QString& where = QStringLiteral("1"), const QList<Json>& args = {}) const
    {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM lane_display_cache WHERE ") + where, args)
            .get<qint64>();
    }

    QTemporaryDir dir;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
};

// Pauses of the cache's retries, taken at once.
inline training::RetryWait immediateCacheWait()
{
    return [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
}

// The client's waits cut down: what takes seconds on a range takes milliseconds here.
inline LaneDisplayWsTiming quickWsTiming()
{
    LaneDisplayWsTiming timing;
    timing.pingIntervalMs = 3600000;
    timing.deadLimitMs = 3600000;
    timing.deadCheckMs = 3600000;
    timing.reconnectFirstMs = 10;
    timing.reconnectLastMs = 160;
    timing.openTimeoutMs = 3000;
    timing.closeWaitMs = 500;
    return timing;
}

// The controller's end as a script: a WebSocket server on loopback that keeps
// what its newest client sends and sends what the test gives it.
class ScriptedController : public QObject
{
public:
    ScriptedController()
        : server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        QObject::connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (server.hasPendingConnections()) {
                QWebSocket* socket = server.nextPendingConnection();
                socket->setParent(this);
                socket->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
                client = socket;
                ++connections;
                QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                    [this](const QString& text) { received.append(parseJson(text)); });
            }
        });
    }

    bool listen() { return server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()); }

    void send(const Json& message) const
    {
        if (client) {
            client->sendTextMessage(QString::fromStdString(message.dump()));
        }
    }
    void sendText(const QString& text) const
    {
        if (client) {
            client->sendTextMessage(text);
        }
    }

    // A barrier: the client's socket answers a ping only after the frames sent
    // before it were handed to the client, and whatever the client wrote while
    // handling them arrives here before the pong. False when no pong came back
    // and the client is still connected.
    bool settle(int timeoutMs = 5000)
    {
        if (!client || client->state() != QAbstractSocket::ConnectedState) {
            return true;
        }
        const QByteArray payload = QByteArray::number(++pings);
        bool answered = false;
        const QMetaObject::Connection pong = QObject::connect(client, &QWebSocket::pong, this,
            [&](quint64, const QByteArray& got) { answered = answered || got == payload; });
        client->ping(payload);
        const bool done = tarvex::test::waitUntil(
            [&] { return answered || !client || client->state() != QAbstractSocket::ConnectedState; },
            timeoutMs);
        QObject::disconnect(pong);
        return done;
    }

    QList<Json> ofType(const char* type) const
    {
        QList<Json> found;
        for (const Json& frame : received) {
            if (frame.is_object() && frame.value("type", std::string()) == type) {
                found.append(frame);
            }
        }
        return found;
    }

    bool waitForType(const char* type, qsizetype count = 1, int timeoutMs = 5000) const
    {
        return tarvex::test::waitUntil([&] { return ofType(type).size() >= count; }, timeoutMs);
    }

    QWebSocketServer server;
    QPointer<QWebSocket> client;
    int connections = 0;
    quint64 pings = 0;
    QList<Json> received;
};

} // namespace tarvex::lane_display::test
