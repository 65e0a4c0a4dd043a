#pragma once

#include "platform/json.h"
#include "tests/support/fake_http_server.h"

#include <QString>

#include <functional>

namespace tarvex::test
{

// A Realtime Database REST peer on 127.0.0.1: it keeps one JSON tree that PUT replaces (a null body
// deletes), PATCH merges into and DELETE removes, answers GET with the node (keys only under
// "?shallow=true") and still records every request as the fake HTTP server does. Chosen requests
// can be answered with an error status (the tree unchanged), and answers can be delayed.
class FakeRealtimeDatabase : public FakeHttpServer
{
    Q_OBJECT

public:
    using Which = std::function<bool(const FakeHttpRequest&)>;

    explicit FakeRealtimeDatabase(QObject* parent = nullptr);

    // The whole tree; null when empty.
    const Json& tree() const { return m_tree; }
    // The node at "/a/b" (no ".json"); null when it is missing.
    Json valueAt(const QString& path) const;
    void setValue(const QString& path, const Json& value);
    // Requests that which picks are answered with status and body and change nothing; an empty
    // which ends it.
    void failRequests(
        Which which, int status = 500, QByteArray body = QByteArrayLiteral("{\"error\":\"fail\"}"));
    // Only writes (PUT, PATCH, DELETE) whose node path is path.
    static Which writesTo(const QString& path);
    // The node path of a request: its path without ".json".
    static QString nodePath(const FakeHttpRequest& request);
    // The bodies PUT to a node path, in arrival order, parsed.
    QList<Json> putsTo(const QString& path) const;

private:
    FakeHttpResponse handle(const FakeHttpRequest& request);

    Json m_tree;
    Which m_failing;
    FakeHttpResponse m_failure;
};

} // namespace tarvex::test
