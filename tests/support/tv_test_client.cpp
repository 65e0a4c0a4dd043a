/*
 * Builds each request as one JSON object told apart by its "type" and passes it to the base
 * class's sendJson. The id and name kept from construction go out only with hello.
 */
#include "tests/support/tv_test_client.h"

namespace tarvex::test
{

TvTestClient::TvTestClient(QString tvId, QString name, QObject* parent)
    : WsTestClient(parent)
    , m_tvId(std::move(tvId))
    , m_name(std::move(name))
{
}

void TvTestClient::hello(int tvNumber, const QString& preferredRole, const Json& filter)
{
    Json message { { "type", "hello" }, { "tvId", m_tvId }, { "name", m_name }, { "tvNumber", tvNumber },
        { "capabilities", Json::array({ "leaderboard" }) }, { "preferredRole", preferredRole } };
    // A null filter, the default, leaves the key out of the message rather than sending it as
    // null.
    if (!filter.is_null()) {
        message["filter"] = filter;
    }
    sendJson(message);
}

void TvTestClient::requestRole(const QString& role, const Json& filter)
{
    Json message { { "type", "request_role" }, { "role", role } };
    if (!filter.is_null()) {
        message["filter"] = filter;
    }
    sendJson(message);
}

void TvTestClient::requestNumber(int number)
{
    sendJson(Json { { "type", "request_number" }, { "tvNumber", number } });
}

} // namespace tarvex::test

#include "moc_tv_test_client.cpp"
