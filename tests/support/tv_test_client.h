#pragma once

#include "tests/support/ws_test_client.h"

namespace tarvex::test
{

// A TV screen: hello with its id, name, number, preferred role and filter,
// then role and number requests.
class TvTestClient : public WsTestClient
{
    Q_OBJECT

public:
    explicit TvTestClient(QString tvId, QString name = QStringLiteral("TV"), QObject* parent = nullptr);

    void hello(int tvNumber = 0, const QString& preferredRole = QStringLiteral("auto"),
        const Json& filter = nullptr);
    void requestRole(const QString& role, const Json& filter = nullptr);
    void requestNumber(int number);
    void ping() { sendJson(Json { { "type", "ping" } }); }
    const QString& tvId() const { return m_tvId; }

private:
    QString m_tvId;
    QString m_name;
};

} // namespace tarvex::test
