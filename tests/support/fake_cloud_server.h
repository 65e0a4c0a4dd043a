#pragma once

#include "tests/support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvex::test
{

// The cloud account's two REST surfaces on one loopback port: the sign-in service (e-mail links,
// phone codes, provider sign-in with linking, accounts lookup, token refresh), the browser
// sign-in's authorization and token endpoints (authorization code with PKCE), and a document store
// that keeps a document tree (get, merge and replacing writes, lists, equality queries, batches
// that land whole or not at all). Errors and conflicts are answered on request.
class FakeCloudServer : public QObject
{
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;

    struct Account {
        QString uid;
        QString email;
        QString displayName;
        QString phoneNumber;
        QStringList providerIds;
        bool anonymous = false;
        // The provider account (google "sub") or the phone number this account signs in with.
        QString googleSubject;
    };

    static constexpr const char* kProject = "tarvex-test";

    explicit FakeCloudServer(QObject* parent = nullptr);

    bool listen() { return m_http.listen(); }
    QString baseUrl() const { return m_http.baseUrl(); }
    FakeHttpServer& http() { return m_http; }
    // The cloud options file's JSON pointing every peer here.
    Json cloudOptions() const;

    // The Google account the browser "chooses"; a new account is made for it on first sign-in.
    QString googleSubject = QStringLiteral("google-sub-1");
    QString googleEmail = QStringLiteral("ana.shooter@example.com");
    QString googleName = QStringLiteral("Ana Shooter");
    // The browser answers "access_denied" instead of a code.
    bool declineBrowser = false;
    // The phone code the service accepts; sending codes can be refused.
    QString phoneCode = QStringLiteral("123456");
    bool refusePhone = false;
    bool refuseEmailLink = false;
    // Answered (400, this message) to the next provider sign-in or link, once.
    QString nextSignInError;
    // Every document store request is answered with this status while it is not 0.
    int storeStatus = 0;
    // A batch commit is answered with this status while it is not 0 (nothing of it lands).
    int commitStatus = 0;
    // A request on this document ("clubs/c1/sessions/s2") is answered 503 while it is not empty.
    QString refusedDocument;
    // Asked first for every document store request: an answer it gives replaces the store's (a
    // portal's page, a reply of the wrong shape); none lets the store answer.
    FakeHttpServer::Responder storeAnswer;
    // The same for the token refresh endpoint.
    FakeHttpServer::Responder tokenAnswer;
    // Every ID token handed out runs out now: the store answers 401 to them.
    void expireIdTokens();
    // The account's sessions are revoked: its ID and refresh tokens are refused from now on.
    void revokeSessions(const QString& uid);

    Account& addAccount(Account account);
    // A session for the account as the service would hand it out: its refresh token.
    QString issueRefreshToken(const QString& uid);
    QList<Account> accounts() const { return m_accounts.values(); }
    QStringList sentEmailLinks() const { return m_emailLinks; }
    // Every token and code this server has handed out (for leak checks).
    QStringList issuedSecrets() const { return m_secrets; }

    // The document tree: plain JSON maps by full path ("users/u1/sessions/s1").
    QMap<QString, Json> documents;
    QStringList documentPaths(const QString& prefix) const;
    int commitCount() const { return m_commits; }
    int storeRequestCount() const { return m_storeRequests; }
    // How many document queries (owner searches and the like) were asked.
    int queryCount() const { return m_queries; }

private:
    std::optional<FakeHttpResponse> respond(const FakeHttpRequest& request);
    std::optional<FakeHttpResponse> respondAuth(const QString& method, const FakeHttpRequest& request);
    std::optional<FakeHttpResponse> respondOAuth(const FakeHttpRequest& request);
    std::optional<FakeHttpResponse> respondStore(const QString& rest, const FakeHttpRequest& request);
    FakeHttpResponse signInReply(const Account& account);
    QString token(const char* prefix, const QString& uid, QHash<QString, QString>& into);
    Account* accountForIdToken(const QString& idToken);

    FakeHttpServer m_http;
    QMap<QString, Account> m_accounts;
    QHash<QString, QString> m_idTokens;
    QHash<QString, QString> m_refreshTokens;
    QHash<QString, QString> m_phoneSessions;
    struct PendingCode {
        QString challenge;
        QString redirect;
    };
    QHash<QString, PendingCode> m_codes;
    QHash<QString, QString> m_googleIdTokens;
    QStringList m_emailLinks;
    QStringList m_secrets;
    int m_counter = 0;
    int m_commits = 0;
    int m_storeRequests = 0;
    int m_queries = 0;
};

} // namespace tarvex::test
