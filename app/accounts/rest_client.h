#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include "platform/json.h"

#include <chrono>
#include <stdexcept>

namespace tarvex::accounts
{

// What a cloud peer answered; status 0 when no answer came (refused, unreachable, timed out).
struct RestReply {
    int status = 0;
    QByteArray body;
    QString networkError;

    bool answered() const { return status > 0; }
    bool success() const { return status >= 200 && status < 300; }
};

// A cloud call that did not succeed: no answer, or an error status. The text names the status and
// the peer's error code only, never a header or a body that could carry a token.
class CloudError : public std::runtime_error
{
public:
    CloudError(int status, const QString& text)
        : std::runtime_error(text.toStdString())
        , m_status(status)
    {
    }
    int status() const { return m_status; }

private:
    int m_status;
};

// The one HTTP path of the account clients: one HTTP/1.1 exchange per call on a connection of its
// own, the reply read as it arrives and never more of its body than the limit. Every URL passes
// the network guard first: a URL the guard refuses is logged once and answered as an unreachable
// peer, with nothing sent.
class RestClient : public QObject
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // The largest reply body read; a longer one is cut off and answered as no answer at all. The
    // account replies are small documents and pages of them.
    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;
    // The members one object of a reply may hold. The peers' objects are records of a few dozen
    // fields at most (a token answer, a user, a document's fields); their many things (documents,
    // users, a session's series) are lists. A tree looks through every member already read for each
    // key it adds: one reply of the body's limit holding a single object of distinct keys would take
    // the UI thread for minutes.
    static constexpr qint64 kMaxReplyMembers = 1024;
    static constexpr JsonBounds kReplyBounds { .maxMembers = kMaxReplyMembers };
    // A reply body as JSON within those bounds; discarded when it is not JSON or holds an object past
    // the members bound, which is refused before any of it is built.
    static Json parseReplyBody(const QByteArray& body);
    // How far the socket reads ahead of the reply's parser.
    static constexpr qint64 kReadAheadBytes = 256 * 1024;

    explicit RestClient(
        std::chrono::milliseconds timeout = std::chrono::seconds(20), QObject* parent = nullptr);
    ~RestClient() override;

    QCoro::Task<RestReply> send(QByteArray method, QUrl url, QByteArray body = {}, Headers headers = {},
        QByteArray contentType = QByteArrayLiteral("application/json"));

private:
    std::chrono::milliseconds m_timeout;
};

} // namespace tarvex::accounts
