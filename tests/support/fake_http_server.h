#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tarvex::test
{

// One request as the fake server read it off the wire.
struct FakeHttpRequest {
    QString method;
    // Percent-decoded path, without the query.
    QString path;
    // The path as sent, still encoded.
    QByteArray rawPath;
    QUrlQuery query;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The body read as application/x-www-form-urlencoded ("+" is a space).
    QHash<QString, QString> formFields() const;
};

struct FakeHttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    QList<QPair<QByteArray, QByteArray>> headers;
    // False: no Content-Length; the body ends where the connection is closed, as an old proxy
    // answers.
    bool announceLength = true;
};

// An HTTP/1.1 peer on a loopback address for the REST clients: it records the
// method, path, query, headers and body of every request and answers with the
// status a test chooses (one fixed answer, a queue of next answers, or a
// responder that decides per request). It can refuse connections (nothing
// listens on its port) or stall (it reads requests and never answers).
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kHost = "127.0.0.1";
    using Responder = std::function<std::optional<FakeHttpResponse>(const FakeHttpRequest&)>;

    explicit FakeHttpServer(QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // Port 0 picks a free one; only 127.0.0.0/8 hosts are accepted.
    bool listen(quint16 port = 0, const QString& host = QString::fromLatin1(kHost));
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // The answer to every request that the queue and the responder leave.
    void setDefaultResponse(FakeHttpResponse response) { m_default = std::move(response); }
    void setStatus(int status, QByteArray body = {});
    // Answers the next requests in order, before the responder and the default.
    void queueResponse(FakeHttpResponse response) { m_queue.push_back(std::move(response)); }
    // Asked for every request; none falls through to the default.
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    // Refusing stops listening and drops the open connections; ending it
    // listens again on the same port.
    bool setRefusing(bool refusing);
    bool isRefusing() const { return m_refusing; }
    // Stalled requests stay unanswered until the stall ends (they are then answered).
    void setStalling(bool stalling);
    bool isStalling() const { return m_stalling; }
    // How long each request waits before it is answered (0: at once); decided per request.
    using Delay = std::function<int(const FakeHttpRequest&)>;
    void setDelay(int ms);
    void setDelay(Delay delay) { m_delay = std::move(delay); }

    const QList<FakeHttpRequest>& requests() const { return m_requests; }
    int requestCount() const { return static_cast<int>(m_requests.size()); }
    QList<FakeHttpRequest> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until count requests have arrived in all.
    bool waitForRequests(int count, int timeoutMs = 5000) const;
    int connectionCount() const { return m_connectionCount; }

Q_SIGNALS:
    void requestReceived(const tarvex::test::FakeHttpRequest& request);

private:
    struct Pending {
        QPointer<QTcpSocket> socket;
        FakeHttpRequest request;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // One whole request from the front of the buffer, or none while it is incomplete.
    static std::optional<FakeHttpRequest> takeRequest(QByteArray& buffer, bool& malformed);
    void answer(QTcpSocket* socket, const FakeHttpRequest& request);
    void answerAfterDelay(QTcpSocket* socket, const FakeHttpRequest& request);
    FakeHttpResponse responseFor(const FakeHttpRequest& request);
    void dropClients();

    QTcpServer* m_server = nullptr;
    QString m_host;
    quint16 m_port = 0;
    bool m_refusing = false;
    bool m_stalling = false;
    int m_connectionCount = 0;
    FakeHttpResponse m_default;
    std::deque<FakeHttpResponse> m_queue;
    Responder m_responder;
    Delay m_delay;
    QList<FakeHttpRequest> m_requests;
    QList<Pending> m_stalled;
    QHash<QTcpSocket*, std::shared_ptr<QByteArray>> m_buffers;
    QList<QPointer<QTcpSocket>> m_clients;
};

} // namespace tarvex::test
