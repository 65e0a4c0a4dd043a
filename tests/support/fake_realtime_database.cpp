/*
 * Serves a JSON tree over HTTP: the responder installed in the constructor passes each request to
 * handle(), which turns its path into a node path, reads through valueAt() and writes through
 * setValue(). PUT, PATCH and DELETE all end in setValue(), so the rule that no empty object stays
 * in the tree is kept in one place. A request picked by failRequests() is answered before the tree
 * is looked at.
 */
#include "tests/support/fake_realtime_database.h"

#include <QStringList>

#include <vector>

namespace tarvex::test
{

namespace
{

// Empty parts are skipped, so "/" and "" give no keys, which callers take as the root, and
// "/a//b/" gives the same keys as "/a/b".
QStringList nodeKeys(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Empty objects vanish, as in the real database.
void pruneEmpty(Json& node)
{
    if (!node.is_object()) {
        return;
    }
    // Children are pruned before their parent is judged, so {"a":{"b":{}}} loses b first and then
    // a, which has become empty. The node passed in is itself left standing as {}; the caller
    // deals with that.
    for (auto it = node.begin(); it != node.end();) {
        pruneEmpty(it.value());
        if (it->is_null() || (it->is_object() && it->empty())) {
            it = node.erase(it);
        } else {
            ++it;
        }
    }
}

FakeHttpResponse jsonAnswer(const Json& value, int status = 200)
{
    FakeHttpResponse response;
    response.status = status;
    response.body = QByteArray::fromStdString(value.dump());
    return response;
}

} // namespace

FakeRealtimeDatabase::FakeRealtimeDatabase(QObject* parent)
    : FakeHttpServer(parent)
{
    setResponder([this](const FakeHttpRequest& request) { return std::optional(handle(request)); });
}

QString FakeRealtimeDatabase::nodePath(const FakeHttpRequest& request)
{
    QString path = request.path;
    // "/a.json" becomes "/a"; a bare ".json" becomes empty and is then answered as the root "/".
    if (path.endsWith(QLatin1String(".json"))) {
        path.chop(5);
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

FakeRealtimeDatabase::Which FakeRealtimeDatabase::writesTo(const QString& path)
{
    // The path is captured by value because the predicate is kept beyond this call. The match is
    // exact: a PATCH to the parent that changes this node does not count.
    return [path](const FakeHttpRequest& request) {
        return request.method != QLatin1String("GET") && nodePath(request) == path;
    };
}

Json FakeRealtimeDatabase::valueAt(const QString& path) const
{
    const Json* node = &m_tree;
    // A key looked up below a number, string or array gives null, just like a missing key. The
    // result is a copy, so later writes do not show in it.
    for (const QString& key : nodeKeys(path)) {
        if (!node->is_object()) {
            return nullptr;
        }
        const auto found = node->find(key.toStdString());
        if (found == node->end()) {
            return nullptr;
        }
        node = &*found;
    }
    return *node;
}

void FakeRealtimeDatabase::setValue(const QString& path, const Json& value)
{
    const QStringList keys = nodeKeys(path);
    Json stored = value;
    pruneEmpty(stored);
    if (keys.isEmpty()) {
        m_tree = stored.is_object() && stored.empty() ? Json() : stored;
        return;
    }
    // The parents along the path, so empty ones can go afterwards (only these can have emptied).
    std::vector<Json*> chain { &m_tree };
    // chain[i] ends up as the node of keys[i - 1], with chain[0] the root. A parent that is
    // missing or holds a plain value is turned into an object to make room for the next key.
    for (const QString& key : keys) {
        Json* node = chain.back();
        if (!node->is_object()) {
            *node = Json::object();
        }
        chain.push_back(&(*node)[key.toStdString()]);
    }
    *chain.back() = stored;
    // Runs from the written node up and stops at the first one that still holds something.
    // Deleting /a/b when b is a's sole key erases b from a, then the emptied a from the root,
    // which becomes null below.
    for (qsizetype i = keys.size(); i > 0; --i) {
        Json* node = chain[static_cast<std::size_t>(i)];
        if (!node->is_null() && !(node->is_object() && node->empty())) {
            break;
        }
        chain[static_cast<std::size_t>(i - 1)]->erase(keys.at(i - 1).toStdString());
    }
    if (m_tree.is_object() && m_tree.empty()) {
        m_tree = nullptr;
    }
}

void FakeRealtimeDatabase::failRequests(Which which, int status, QByteArray body)
{
    m_failing = std::move(which);
    m_failure.status = status;
    m_failure.body = std::move(body);
}

QList<Json> FakeRealtimeDatabase::putsTo(const QString& path) const
{
    QList<Json> bodies;
    for (const FakeHttpRequest& request : requests()) {
        if (request.method == QLatin1String("PUT") && nodePath(request) == path) {
            // Parsing without exceptions turns a malformed body into a discarded value that is
            // still appended, so the list keeps one entry per PUT.
            bodies.append(Json::parse(request.body.toStdString(), nullptr, false));
        }
    }
    return bodies;
}

FakeHttpResponse FakeRealtimeDatabase::handle(const FakeHttpRequest& request)
{
    if (m_failing && m_failing(request)) {
        return m_failure;
    }
    const QString path = nodePath(request);
    if (request.method == QLatin1String("GET")) {
        Json value = valueAt(path);
        // {"a":{"x":1},"b":2} is answered as {"a":true,"b":true}; a plain value is returned
        // unchanged.
        if (request.query.queryItemValue(QStringLiteral("shallow")) == QLatin1String("true")
            && value.is_object()) {
            Json keys = Json::object();
            for (auto it = value.begin(); it != value.end(); ++it) {
                keys[it.key()] = true;
            }
            value = keys;
        }
        return jsonAnswer(value);
    }
    // Handled ahead of the parsing below, since a DELETE normally has no body and would be
    // answered with 400.
    if (request.method == QLatin1String("DELETE")) {
        setValue(path, nullptr);
        return jsonAnswer(nullptr);
    }
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_discarded()) {
        return jsonAnswer(Json { { "error", "Invalid data; couldn't parse JSON object." } }, 400);
    }
    if (request.method == QLatin1String("PUT")) {
        setValue(path, body);
        return jsonAnswer(body);
    }
    if (request.method == QLatin1String("PATCH") && body.is_object()) {
        // Each key replaces its child as a whole and leaves the siblings alone; a null value
        // deletes. A key such as "b/c" reaches a deeper node, because setValue() splits the joined
        // path again.
        for (auto it = body.begin(); it != body.end(); ++it) {
            setValue(path + QLatin1Char('/') + QString::fromStdString(it.key()), it.value());
        }
        return jsonAnswer(body);
    }
    return jsonAnswer(Json { { "error", "unsupported" } }, 405);
}

} // namespace tarvex::test

#include "moc_fake_realtime_database.cpp"
