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
    // Shown to the user when the service ended the session, with the reason its error code gives
    // (by default: the refresh token was revoked or is no longer valid).
    static QString sessionEndedMessage(const QString& errorCode = {});
    // Shown when the kept session could not be read because the secret store did not answer.
    static QString secretStoreLockedMessage();

    // What the user must be told about the kept session (it ended, or its store is locked), until a
    // screen on view takes it: the start may learn it before any screen is shown.
    struct SessionNotice {
        QString text;
        // The store was locked: reading the session again can succeed once it is unlocked.
        bool offersRetry = false;
    };
    std::optional<SessionNotice> takeSessionNotice();
    // The user asked to read the session again: a store still locked is told once more.
    void remindWhenLocked() { m_lockNoticed = false; }
    // An ID token is held: the last refresh (or sign-in) succeeded.
    bool hasSessionToken() const { return !m_idToken.isEmpty(); }
    // A sign-in the service accepted but the secret store did not keep, held in memory only: it can
    // be kept once the store answers, without asking the service (or the user) again. True when kept.
    bool hasUnkeptSignIn() const { return m_unkept.has_value(); }
    QCoro::Task<bool> keepUnkeptSignIn();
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
    // A notice waits in takeSessionNotice.
    void sessionNoticePosted();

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
    std::optional<SessionNotice> m_notice;
    bool m_lockNoticed = false;
    struct UnkeptSignIn {
        AppUser user;
        QString refreshToken;
        QString idToken;
        qint64 expiresInSeconds = 0;
    };
    std::optional<UnkeptSignIn> m_unkept;
    QString m_idToken;
    QDateTime m_idTokenExpiry;
};

} // namespace tarvex::accounts
