#pragma once

#include "accounts/app_user.h"
#include "accounts/auth_outcome.h"
#include "accounts/browser_sign_in.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace tarvex
{
class PreferenceStore;
class SecretStore;
} // namespace tarvex

namespace tarvex::accounts
{

class RestClient;

// Where the sign-in REST surface and the browser sign-in live; every value comes from the cloud
// options of the deployment.
struct AuthEndpoints {
    QString authUrl;
    QString secureTokenUrl;
    QString apiKey;
    QString authDomain;
    QString bundleId;
    QString oauthAuthorizeUrl;
    QString oauthTokenUrl;
    QString oauthClientId;
};

// A credential of one provider, waiting to sign in or to be linked.
struct AuthCredential {
    enum class Kind { google, phone };
    Kind kind = Kind::google;
    ProviderTokens tokens;
    QString sessionInfo;
    QString code;
};

// The layer over the sign-in REST surface. It keeps the signed-in user's public record (also in
// the preference store, so a restart is signed in at once), the refresh token in the secret store
// only, and the ID token in memory only. Every operation raises the service's error as AuthError or
// CloudError.
class AuthGateway : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kRefreshTokenKey = "accounts.refresh_token";
    static constexpr const char* kCachedUserKey = "accounts.current_user";

    AuthGateway(RestClient& client, AuthEndpoints endpoints, SecretStore& secrets,
        PreferenceStore& preferences, BrowserSignIn::UrlOpener opener,
        std::chrono::milliseconds browserLimit = std::chrono::minutes(5), QObject* parent = nullptr);

    std::optional<AppUser> currentUser() const { return m_user; }

    // Refreshes the kept session in the background: a refusal signs the user out, a network
    // failure keeps the user signed in and offline.
    QCoro::Task<> restoreSession();
    // The current ID token, refreshed when it has run out; empty without a session.
    QCoro::Task<QString> idToken();
    // The ID token for a request to the cloud, renewed first when it ran out or renew is set (the
    // peer refused the last one). Raises CloudError naming why there is none: nobody signed in, or
    // the refresh that failed.
    QCoro::Task<QString> bearerToken(bool renew);
    // Shown to the user when the service ended the session (the refresh token was revoked).
    static QString sessionEndedMessage();
    // The last sign-in was accepted by the service but the secret store did not keep its session
    // (locked, a prompt left open, no store): the user can unlock it and sign in again.
    bool lastSignInNotKept() const { return m_signInNotKept; }

    QCoro::Task<> sendSignInLinkToEmail(QString email);
    QCoro::Task<PhoneVerification> verifyPhoneNumber(QString phoneNumber);

    QCoro::Task<AppUser> signInWithGoogleCredential();
    QCoro::Task<AppUser> linkGoogleCredential();
    QCoro::Task<AppUser> signInWithAppleCredential();
    QCoro::Task<AppUser> linkAppleCredential();
    QCoro::Task<AppUser> signInWithPhoneCredential(PhoneVerification verification, QString code);
    QCoro::Task<AppUser> linkPhoneCredential(PhoneVerification verification, QString code);
    // Links the credential to the current user; the three conflict codes raise AccountMergeRequired.
    QCoro::Task<AppUser> signInWithCredentialOrLink(AuthCredential credential);

    QCoro::Task<> signOut();

Q_SIGNALS:
    // The user stream: every sign-in and sign-out.
    void appUserChanged(const std::optional<tarvex::accounts::AppUser>& user);
    // The service refused the kept session for good and the user was signed out; the message is
    // for the user.
    void sessionEnded(const QString& message);

private:
    QCoro::Task<AuthCredential> googleCredential();
    // Signs in with the credential, or links it to the session of linkIdToken when given.
    QCoro::Task<AppUser> exchange(AuthCredential credential, QString linkIdToken);
    QCoro::Task<bool> refresh();
    QUrl endpoint(const QString& base, const QString& method) const;
    void setUser(std::optional<AppUser> user);
    QCoro::Task<> forgetSession();

    RestClient& m_client;
    AuthEndpoints m_endpoints;
    SecretStore& m_secrets;
    PreferenceStore& m_preferences;
    BrowserSignIn::UrlOpener m_opener;
    std::chrono::milliseconds m_browserLimit;
    std::optional<AppUser> m_user;
    // Why the last refresh gave no token; empty after a successful one.
    QString m_refreshFailure;
    bool m_signInNotKept = false;
    QString m_idToken;
    QDateTime m_idTokenExpiry;
};

} // namespace tarvex::accounts
