#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::accounts
{

class RestClient;

// The provider tokens a browser sign-in ends with; they live in memory only.
struct ProviderTokens {
    QString idToken;
    QString accessToken;
};

// The desktop's account chooser: the system browser with an authorization-code request (PKCE and
// a state value), answered on a one-shot redirect listener on 127.0.0.1 port 0, then the code
// exchanged for the tokens. A wrong state, an error answer or no answer in time ends as none.
class BrowserSignIn : public QObject
{
    Q_OBJECT

public:
    // Hands the sign-in page's URL to the browser; false when no browser took it.
    using UrlOpener = std::function<bool(const QUrl&)>;

    BrowserSignIn(RestClient& client, QString authorizeUrl, QString tokenUrl, QString clientId,
        UrlOpener opener, std::chrono::milliseconds answerLimit = std::chrono::minutes(5),
        QObject* parent = nullptr);

    // None when the user cancelled, declined or did not answer in time; raises CloudError when the
    // code exchange fails.
    QCoro::Task<std::optional<ProviderTokens>> run();

private:
    RestClient& m_client;
    QString m_authorizeUrl;
    QString m_tokenUrl;
    QString m_clientId;
    UrlOpener m_opener;
    std::chrono::milliseconds m_answerLimit;
};

} // namespace tarvex::accounts
