/*
 * Signs users in against the REST sign-in service and keeps the session usable. A credential from
 * the browser or a phone code is exchanged for tokens, the user is looked up, and the refresh
 * token goes to the secret store, while the short-lived ID token stays in memory and the public
 * user is cached in the preferences. Token requests renew an expired ID token through one refresh
 * routine, which also decides whether a failure ends the session or merely postpones it.
 * Coroutines check after their waits whether the gateway still exists before touching its members.
 */
#include "accounts/auth_gateway.h"

#include "accounts/auth_reply.h"
#include "accounts/rest_client.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"

#include <QPointer>
#include <QUrlQuery>

namespace tarvex::accounts
{

namespace
{

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// A refresh the service refused for good: the session cannot come back.
bool refusedForGood(const RestReply& reply, const AuthReply& parsed)
{
    // Other statuses, such as 429 or 503, are treated as passing trouble and leave the session in
    // place.
    if (reply.status != 400 && reply.status != 401 && reply.status != 403) {
        return false;
    }
    static const QStringList codes { QStringLiteral("INVALID_REFRESH_TOKEN"), QStringLiteral("TOKEN_EXPIRED"),
        QStringLiteral("USER_DISABLED"), QStringLiteral("USER_NOT_FOUND"),
        QStringLiteral("INVALID_GRANT_TYPE"), QStringLiteral("MISSING_REFRESH_TOKEN") };
    // A bare 400, 401 or 403 without a code counts as final. A code outside the list,
    // MALFORMED_REPLY among them, does not, so an unreadable answer signs nobody out.
    return codes.contains(parsed.errorCode) || parsed.errorCode.isEmpty();
}

// Turns a failed reply into an exception and never returns. No answer at all becomes a CloudError
// with status 0; an answer becomes an AuthError whose code the linking path compares, with a
// message ending like "refused (HTTP 400, email-already-in-use)".
[[noreturn]] void raiseRefused(const RestReply& reply, const AuthReply& parsed, const char* what)
{
    if (!reply.answered()) {
        throw CloudError(
            0, QStringLiteral("sign-in service %1: %2").arg(QLatin1String(what), reply.networkError));
    }
    const QString code = AuthReply::conflictCode(parsed.errorCode);
    throw AuthError(code,
        QStringLiteral("sign-in service %1 refused (HTTP %2%3)")
            .arg(QLatin1String(what))
            .arg(reply.status)
            .arg(code.isEmpty() ? QString() : QStringLiteral(", ") + code));
}

} // namespace

AuthGateway::AuthGateway(RestClient& client, AuthEndpoints endpoints, SecretStore& secrets,
    PreferenceStore& preferences, BrowserSignIn::UrlOpener opener, std::chrono::milliseconds browserLimit,
    QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_endpoints(std::move(endpoints))
    , m_secrets(secrets)
    , m_preferences(preferences)
    , m_opener(std::move(opener))
    , m_browserLimit(browserLimit)
{
    // The cached user counts as signed in from the start, although no ID token is held yet; the
    // first token request fetches one through the refresh.
    const QString cached = m_preferences.getString(key(kCachedUserKey));
    if (!cached.isEmpty()) {
        m_user = AppUser::fromJson(parseJson(cached));
    }
}

QUrl AuthGateway::endpoint(const QString& base, const QString& method) const
{
    QString root = base;
    // A base with or without trailing slashes gives the same address, with no doubled slash before
    // the version part.
    while (root.endsWith(QLatin1Char('/'))) {
        root.chop(1);
    }
    QUrl url(root + QStringLiteral("/v1/") + method);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), m_endpoints.apiKey);
    url.setQuery(query);
    return url;
}

// The one place that changes the user after construction. The cache is written and flushed before
// the signal, so listeners find the preferences and the member in agreement.
void AuthGateway::setUser(std::optional<AppUser> user)
{
    if (user) {
        m_preferences.setString(key(kCachedUserKey), jsonText(user->toJson()));
    } else {
        m_preferences.remove(key(kCachedUserKey));
    }
    m_preferences.sync();
    m_user = std::move(user);
    Q_EMIT appUserChanged(m_user);
}

QCoro::Task<> AuthGateway::forgetSession()
{
    QPointer<AuthGateway> self(this);
    // The tokens in memory go first, so none can be handed out while the secret store is still
    // working. The user is cleared only after that wait, which is also when listeners hear of it.
    m_idToken.clear();
    m_idTokenExpiry = {};
    m_unkept.reset();
    co_await m_secrets.removeSecret(key(kRefreshTokenKey));
    if (self) {
        setUser(std::nullopt);
    }
}

// Trades the stored refresh token for a new ID token, and returns true only when one was received.
// A locked store or a missing network keeps the user; an empty store or a final refusal signs the
// user out. Failures leave their text in m_refreshFailure, which bearerToken puts in its
// exception.
QCoro::Task<bool> AuthGateway::refresh()
{
    QPointer<AuthGateway> self(this);
    const SecretStore::Lookup lookup = co_await m_secrets.lookupSecret(key(kRefreshTokenKey));
    if (!self) {
        co_return false;
    }
    // Refers into the local lookup, which lives in the coroutine frame and so stays valid across
    // the waits below.
    const std::optional<QString>& refreshToken = lookup.value;
    if (lookup.unavailable) {
        // A locked store says nothing about the session: the user stays signed in, nothing is removed,
        // and the next request (or the user's Retry) reads it again.
        m_refreshFailure = QStringLiteral("token refresh: the secret store is locked or did not answer");
        // Told once while it stays locked; the requests that find it locked again say nothing more.
        if (m_user && !m_lockNoticed) {
            m_lockNoticed = true;
            // Set before the signal, so a listener that takes the notice at once finds it.
            m_notice = SessionNotice { secretStoreLockedMessage(), true };
            Q_EMIT sessionNoticePosted();
        }
        co_return false;
    }
    // Unlike a locked store, this one answered and holds no token, so the session cannot be
    // renewed.
    if (!refreshToken || refreshToken->isEmpty()) {
        m_refreshFailure = QStringLiteral("token refresh: the secret store gave no session");
        if (m_user) {
            co_await forgetSession();
            if (self) {
                m_notice = SessionNotice { QStringLiteral("You were signed out: the sign-in kept in the system's "
                                                          "secret store is gone. Sign in again to sync."),
                    false };
                Q_EMIT sessionNoticePosted();
            }
        }
        co_return false;
    }
    // This endpoint takes a form body, while the other requests here send JSON.
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), *refreshToken);
    const RestReply reply
        = co_await m_client.send("POST", endpoint(m_endpoints.secureTokenUrl, QStringLiteral("token")),
            form.toString(QUrl::FullyEncoded).toUtf8(), {},
            QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!self) {
        co_return false;
    }
    const AuthReply parsed = AuthReply::parse(reply.body);
    if (!reply.answered()) {
        // Offline: the user stays signed in until the service can be asked.
        m_refreshFailure = QStringLiteral("token refresh: ") + reply.networkError;
        co_return false;
    }
    // A success status without an ID token is a failure too, but not a final refusal, so the user
    // stays signed in.
    if (!reply.success() || !parsed.errorCode.isEmpty() || parsed.idToken.isEmpty()) {
        m_refreshFailure = QStringLiteral("token refresh answered HTTP %1").arg(reply.status);
        if (reply.success()) {
            m_refreshFailure += QStringLiteral(" without a token");
        } else if (!parsed.errorCode.isEmpty() && parsed.errorCode != u"MALFORMED_REPLY") {
            m_refreshFailure += QStringLiteral(" (") + parsed.errorCode + QLatin1Char(')');
        }
        if (refusedForGood(reply, parsed)) {
            m_refreshFailure += QStringLiteral(": signed out");
            // Read before forgetSession clears the user; afterwards nobody could tell whether
            // there was a session to report as ended.
            const bool wasSignedIn = m_user.has_value();
            co_await forgetSession();
            if (self && wasSignedIn) {
                const QString message = sessionEndedMessage(parsed.errorCode);
                m_notice = SessionNotice { message, false };
                Q_EMIT sessionEnded(message);
                Q_EMIT sessionNoticePosted();
            }
        }
        co_return false;
    }
    m_refreshFailure.clear();
    // Lets a later lock be announced again.
    m_lockNoticed = false;
    // Only a notice that offers Retry is outdated by a successful refresh. A sign-out notice stays
    // until it is taken.
    if (m_notice && m_notice->offersRetry) {
        m_notice.reset();
    }
    m_idToken = parsed.idToken;
    // Expires 30 s early so that a token does not run out on its way to a server, and counts a
    // lifetime as at least 60 s. A reply of 3600 gives 3570 s, a reply of 10 gives 30 s.
    m_idTokenExpiry
        = QDateTime::currentDateTimeUtc().addSecs(std::max<qint64>(60, parsed.expiresInSeconds) - 30);
    // The service may replace the refresh token; the store is written only when it really changed.
    if (!parsed.refreshToken.isEmpty() && parsed.refreshToken != *refreshToken) {
        co_await m_secrets.writeSecret(key(kRefreshTokenKey), parsed.refreshToken);
    }
    co_return true;
}

QString AuthGateway::sessionEndedMessage(const QString& errorCode)
{
    // The wording for any code not singled out below, an empty one included.
    QString why = QStringLiteral("the account's sign-in is no longer valid");
    if (errorCode == u"USER_DISABLED") {
        why = QStringLiteral("the account was disabled");
    } else if (errorCode == u"USER_NOT_FOUND") {
        why = QStringLiteral("the account no longer exists");
    } else if (errorCode == u"TOKEN_EXPIRED") {
        why = QStringLiteral("the account's sign-in expired");
    }
    return QStringLiteral("You were signed out: ") + why + QStringLiteral(". Sign in again to sync.");
}

QString AuthGateway::secretStoreLockedMessage()
{
    return QStringLiteral("Your sign-in is kept in the system's secret store, which is locked or did not answer. "
                          "Unlock it and choose Retry.");
}

std::optional<AuthGateway::SessionNotice> AuthGateway::takeSessionNotice()
{
    std::optional<SessionNotice> notice = std::move(m_notice);
    // A moved-from optional still counts as holding a value, so it needs the reset; with it, a
    // second call returns none until another notice is posted.
    m_notice.reset();
    return notice;
}

// Completes a sign-in that exchange obtained but could not store. Only the write to the secret
// store is repeated, so the user needs no new browser round or phone code.
QCoro::Task<bool> AuthGateway::keepUnkeptSignIn()
{
    if (!m_unkept) {
        co_return false;
    }
    QPointer<AuthGateway> self(this);
    // A copy, because another sign-in or a sign-out may reset the member during the wait.
    const UnkeptSignIn held = *m_unkept;
    const bool kept = co_await m_secrets.writeSecret(key(kRefreshTokenKey), held.refreshToken);
    if (!self || !kept) {
        co_return false;
    }
    // Dropped only once the store has accepted the token; after a failed write it stays for
    // another try.
    m_unkept.reset();
    m_signInNotKept = false;
    m_idToken = held.idToken;
    m_idTokenExpiry = QDateTime::currentDateTimeUtc().addSecs(std::max<qint64>(60, held.expiresInSeconds) - 30);
    setUser(held.user);
    co_return true;
}

// Gives a token for a request or throws, so callers never get an empty result for a missing
// session. Passing renew forces a refresh even when the held token has not expired.
QCoro::Task<QString> AuthGateway::bearerToken(bool renew)
{
    if (!m_user) {
        throw CloudError(401, QStringLiteral("nobody is signed in"));
    }
    if (renew || m_idToken.isEmpty() || QDateTime::currentDateTimeUtc() >= m_idTokenExpiry) {
        QPointer<AuthGateway> self(this);
        const bool renewed = co_await refresh();
        if (!self) {
            throw CloudError(0, QStringLiteral("the sign-in closed"));
        }
        if (!renewed) {
            throw CloudError(401, m_refreshFailure.isEmpty() ? QStringLiteral("token refresh failed") : m_refreshFailure);
        }
    }
    // A copy: QCoro moves from an lvalue handed to co_return, and the member must stay.
    co_return QString(m_idToken);
}

QCoro::Task<> AuthGateway::restoreSession()
{
    // Without a cached user the secret store is not even asked.
    if (!m_user) {
        co_return;
    }
    // The result is not needed: refresh itself keeps or clears the user and posts any notice.
    co_await refresh();
}

QCoro::Task<QString> AuthGateway::idToken()
{
    // Answers with an empty string where bearerToken throws, so callers have to test for it.
    if (!m_user) {
        co_return QString();
    }
    if (m_idToken.isEmpty() || QDateTime::currentDateTimeUtc() >= m_idTokenExpiry) {
        QPointer<AuthGateway> self(this);
        co_await refresh();
        if (!self) {
            co_return QString();
        }
    }
    // A copy: QCoro moves from an lvalue handed to co_return, and the member must stay.
    co_return QString(m_idToken);
}

QCoro::Task<> AuthGateway::sendSignInLinkToEmail(QString email)
{
    const Json body { { "requestType", "EMAIL_SIGNIN" }, { "email", email },
        { "continueUrl",
            QStringLiteral("https://") + m_endpoints.authDomain + QStringLiteral("/emailSignIn") },
        { "canHandleCodeInApp", true }, { "iOSBundleId", m_endpoints.bundleId },
        { "androidPackageName", m_endpoints.bundleId }, { "androidInstallApp", true },
        { "androidMinimumVersion", "1" } };
    const RestReply reply = co_await m_client.send("POST",
        endpoint(m_endpoints.authUrl, QStringLiteral("accounts:sendOobCode")),
        QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raiseRefused(reply, AuthReply::parse(reply.body), "e-mail link request");
    }
}

QCoro::Task<PhoneVerification> AuthGateway::verifyPhoneNumber(QString phoneNumber)
{
    const Json body { { "phoneNumber", phoneNumber } };
    const RestReply reply = co_await m_client.send("POST",
        endpoint(m_endpoints.authUrl, QStringLiteral("accounts:sendVerificationCode")),
        QByteArray::fromStdString(body.dump()));
    const AuthReply parsed = AuthReply::parse(reply.body);
    // A success without session info is refused as well, since the later sign-in must send it
    // together with the code.
    if (!reply.success() || parsed.sessionInfo.isEmpty()) {
        raiseRefused(reply, parsed, "phone verification");
    }
    co_return PhoneVerification { parsed.sessionInfo };
}

QCoro::Task<AuthCredential> AuthGateway::googleCredential()
{
    // A local of the coroutine, so it lives in the frame until the browser round has ended.
    BrowserSignIn browser(m_client, m_endpoints.oauthAuthorizeUrl, m_endpoints.oauthTokenUrl,
        m_endpoints.oauthClientId, m_opener, m_browserLimit);
    const std::optional<ProviderTokens> tokens = co_await browser.run();
    if (!tokens) {
        throw std::runtime_error("Google sign-in cancelled");
    }
    AuthCredential credential;
    credential.kind = AuthCredential::Kind::google;
    credential.tokens = *tokens;
    co_return credential;
}

// Turns a credential into a signed-in user: exchange, lookup, secret store, then the members. The
// current user and tokens are replaced only after the store kept the refresh token, so a failure
// on the way leaves the present session as it was. A non-empty linkIdToken ties the credential to
// that user; an empty one is a plain sign-in.
QCoro::Task<AppUser> AuthGateway::exchange(AuthCredential credential, QString linkIdToken)
{
    QPointer<AuthGateway> self(this);
    // A new attempt discards an earlier sign-in still waiting to be stored, so that
    // keepUnkeptSignIn cannot bring back the older user.
    m_signInNotKept = false;
    m_unkept.reset();
    Json body;
    QString method;
    if (credential.kind == AuthCredential::Kind::google) {
        QUrlQuery post;
        post.addQueryItem(QStringLiteral("id_token"), credential.tokens.idToken);
        if (!credential.tokens.accessToken.isEmpty()) {
            post.addQueryItem(QStringLiteral("access_token"), credential.tokens.accessToken);
        }
        post.addQueryItem(QStringLiteral("providerId"), QStringLiteral("google.com"));
        // The provider's tokens travel as a form-encoded string inside the JSON body.
        body = { { "postBody", post.toString(QUrl::FullyEncoded) }, { "requestUri", "http://localhost" },
            { "returnSecureToken", true }, { "returnIdpCredential", true } };
        method = QStringLiteral("accounts:signInWithIdp");
    } else {
        body = { { "sessionInfo", credential.sessionInfo }, { "code", credential.code } };
        method = QStringLiteral("accounts:signInWithPhoneNumber");
    }
    if (!linkIdToken.isEmpty()) {
        body["idToken"] = linkIdToken;
    }
    const RestReply reply = co_await m_client.send(
        "POST", endpoint(m_endpoints.authUrl, method), QByteArray::fromStdString(body.dump()));
    if (!self) {
        throw std::runtime_error("sign-in abandoned");
    }
    AuthReply parsed = AuthReply::parse(reply.body);
    // This case comes with a success status, so it is given an error code to send it down the
    // refusal path below.
    if (reply.success() && parsed.needConfirmation) {
        parsed.errorCode = QStringLiteral("NEED_CONFIRMATION");
    }
    if (!reply.success() || !parsed.errorCode.isEmpty() || parsed.idToken.isEmpty()) {
        raiseRefused(reply, parsed, "sign-in");
    }
    const Json lookupBody { { "idToken", parsed.idToken } };
    const RestReply lookup
        = co_await m_client.send("POST", endpoint(m_endpoints.authUrl, QStringLiteral("accounts:lookup")),
            QByteArray::fromStdString(lookupBody.dump()));
    if (!self) {
        throw std::runtime_error("sign-in abandoned");
    }
    std::optional<AppUser> user = lookup.success() ? AuthReply::parseLookup(lookup.body) : std::nullopt;
    if (!user) {
        throw CloudError(lookup.status, QStringLiteral("the signed-in user could not be read"));
    }
    // Without a refresh token there is nothing to store, and the sign-in goes on. Otherwise a
    // failed write stops it.
    if (!parsed.refreshToken.isEmpty()
        && !co_await m_secrets.writeSecret(key(kRefreshTokenKey), parsed.refreshToken)) {
        if (self) {
            m_signInNotKept = true;
            // Everything needed to finish later without asking the service again.
            m_unkept = UnkeptSignIn { *user, parsed.refreshToken, parsed.idToken, parsed.expiresInSeconds };
        }
        throw std::runtime_error("the secret store did not keep the session");
    }
    if (!self) {
        throw std::runtime_error("sign-in abandoned");
    }
    m_idToken = parsed.idToken;
    m_idTokenExpiry
        = QDateTime::currentDateTimeUtc().addSecs(std::max<qint64>(60, parsed.expiresInSeconds) - 30);
    setUser(*user);
    co_return *user;
}

QCoro::Task<AppUser> AuthGateway::signInWithGoogleCredential()
{
    AuthCredential credential = co_await googleCredential();
    co_return co_await exchange(std::move(credential), QString());
}

QCoro::Task<AppUser> AuthGateway::linkGoogleCredential()
{
    AuthCredential credential = co_await googleCredential();
    co_return co_await signInWithCredentialOrLink(std::move(credential));
}

QCoro::Task<AppUser> AuthGateway::signInWithAppleCredential()
{
    // The co_return after the throw is never reached, but it makes this a coroutine, so the
    // exception surfaces when the task is awaited and not at the call.
    throw std::runtime_error("This sign-in method is not available on this platform");
    co_return AppUser {};
}

QCoro::Task<AppUser> AuthGateway::linkAppleCredential()
{
    throw std::runtime_error("This sign-in method is not available on this platform");
    co_return AppUser {};
}

QCoro::Task<AppUser> AuthGateway::signInWithPhoneCredential(PhoneVerification verification, QString code)
{
    AuthCredential credential;
    credential.kind = AuthCredential::Kind::phone;
    // The id from verifyPhoneNumber returns to the service here as the session info, paired with
    // the code the user typed.
    credential.sessionInfo = verification.verificationId;
    credential.code = code;
    co_return co_await exchange(std::move(credential), QString());
}

QCoro::Task<AppUser> AuthGateway::linkPhoneCredential(PhoneVerification verification, QString code)
{
    AuthCredential credential;
    credential.kind = AuthCredential::Kind::phone;
    credential.sessionInfo = verification.verificationId;
    credential.code = code;
    co_return co_await signInWithCredentialOrLink(std::move(credential));
}

// Links a credential to the current user. Conflicts that mean the credential or e-mail already
// belongs to an account become AccountMergeRequired; other errors pass through unchanged.
QCoro::Task<AppUser> AuthGateway::signInWithCredentialOrLink(AuthCredential credential)
{
    if (!m_user) {
        throw std::runtime_error("no current user to link to");
    }
    // Asked through idToken so that an expired token is renewed before it is used for linking.
    const QString token = co_await idToken();
    if (token.isEmpty()) {
        throw std::runtime_error("the current user's session is not available");
    }
    try {
        // Awaited inside the try block; returning the task unawaited would let its exception
        // escape the handler below.
        co_return co_await exchange(std::move(credential), token);
    } catch (const AuthError& e) {
        if (e.code() == u"credential-already-in-use" || e.code() == u"email-already-in-use"
            || e.code() == u"account-exists-with-different-credential") {
            throw AccountMergeRequired();
        }
        throw;
    }
}

QCoro::Task<> AuthGateway::signOut()
{
    // Purely local: the service is not told. Listeners learn of it when forgetSession clears the
    // user.
    co_await forgetSession();
}

} // namespace tarvex::accounts

#include "moc_auth_gateway.cpp"
