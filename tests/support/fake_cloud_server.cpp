/*
 * Plays account sign-in, token refresh, the browser's OAuth steps and a document store over one
 * local HTTP server, with all state in memory. respond() sorts requests by path and passes them
 * on, answering refreshes itself. Tokens join the parts: an OAuth code buys a Google ID token,
 * that token or a phone code signs an account in, and the ID token issued then opens the store.
 * Documents are kept as plain JSON under relative paths and take the typed wire form only in
 * requests and replies. Hooks and status members are read at each request, so a test can change
 * them between two calls.
 */
#include "tests/support/fake_cloud_server.h"

#include <string>
#include <vector>

#include <algorithm>

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

namespace tarvex::test
{

namespace
{

using Json = FakeCloudServer::Json;

FakeHttpResponse jsonReply(int status, const Json& body)
{
    FakeHttpResponse response;
    response.status = status;
    response.body = QByteArray::fromStdString(body.dump());
    return response;
}

// The status goes out twice, as the HTTP status and as "code" in the body, so a client may read
// either.
FakeHttpResponse authError(const QString& message, int status = 400)
{
    return jsonReply(
        status, Json { { "error", { { "code", status }, { "message", message.toStdString() } } } });
}

// A status without a word of its own here, such as 500, is sent with its number and the word
// INTERNAL.
FakeHttpResponse storeError(int status)
{
    const char* word = status == 404 ? "NOT_FOUND"
        : status == 403              ? "PERMISSION_DENIED"
        : status == 401              ? "UNAUTHENTICATED"
        : status == 503              ? "UNAVAILABLE"
                                     : "INTERNAL";
    return jsonReply(status, Json { { "error", { { "code", status }, { "status", word } } } });
}

// An absent key, a value that is not a string and a body that failed to parse all give an empty
// text. Callers can therefore check for empty alone, without looking at the body's shape first.
QString text(const Json& json, const char* key)
{
    if (!json.is_object() || !json.contains(key) || !json[key].is_string()) {
        return {};
    }
    return QString::fromStdString(json[key].get<std::string>());
}

// Turns one typed wire value into plain JSON, going down into lists and maps. Only the first key
// is looked at, as a typed value has one: {"integerValue":"7"} becomes 7. A kind not listed here,
// like an empty or malformed value, becomes null.
Json decodeTyped(const Json& typed)
{
    if (!typed.is_object() || typed.empty()) {
        return nullptr;
    }
    const auto it = typed.begin();
    const std::string& kind = it.key();
    if (kind == "stringValue" || kind == "booleanValue" || kind == "doubleValue") {
        return it.value();
    }
    if (kind == "integerValue") {
        // Integers travel as text on the wire because a JSON number may lose digits of a 64-bit
        // value in some readers. A bare number is accepted as well.
        return it.value().is_string() ? Json(std::stoll(it.value().get<std::string>())) : it.value();
    }
    if (kind == "arrayValue") {
        Json list = Json::array();
        // An empty list or map may come without its "values" or "fields", and then decodes to an
        // empty one rather than to null.
        if (it.value().contains("values")) {
            for (const Json& v : it.value()["values"]) {
                list.push_back(decodeTyped(v));
            }
        }
        return list;
    }
    if (kind == "mapValue") {
        Json map = Json::object();
        if (it.value().contains("fields")) {
            for (auto f = it.value()["fields"].begin(); f != it.value()["fields"].end(); ++f) {
                map[f.key()] = decodeTyped(f.value());
            }
        }
        return map;
    }
    return nullptr;
}

Json decodeFields(const Json& fields)
{
    Json map = Json::object();
    if (fields.is_object()) {
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            map[f.key()] = decodeTyped(f.value());
        }
    }
    return map;
}

// The reverse of decodeTyped(), used when a stored document is sent out. What is left after the
// other kinds have been tested is taken as an object.
Json encodeTyped(const Json& value)
{
    if (value.is_null()) {
        return Json { { "nullValue", nullptr } };
    }
    if (value.is_boolean()) {
        return Json { { "booleanValue", value } };
    }
    // Tested before is_number(), which holds for integers too: 5 must go out as
    // {"integerValue":"5"}, while 5.0 goes out as a double.
    if (value.is_number_integer()) {
        return Json { { "integerValue", std::to_string(value.get<long long>()) } };
    }
    if (value.is_number()) {
        return Json { { "doubleValue", value } };
    }
    if (value.is_string()) {
        return Json { { "stringValue", value } };
    }
    if (value.is_array()) {
        Json values = Json::array();
        for (const Json& v : value) {
            values.push_back(encodeTyped(v));
        }
        return Json { { "arrayValue", { { "values", values } } } };
    }
    Json fields = Json::object();
    for (auto f = value.begin(); f != value.end(); ++f) {
        fields[f.key()] = encodeTyped(f.value());
    }
    return Json { { "mapValue", { { "fields", fields } } } };
}

// A field name with characters outside the plain ones arrives in backticks, with backticks inside
// it escaped. Both are undone so the name matches the key in the document: `a-b` becomes a-b.
QString unquoteField(QString path)
{
    if (path.startsWith(QLatin1Char('`')) && path.endsWith(QLatin1Char('`'))) {
        path = path.mid(1, path.size() - 2).replace(QStringLiteral("\\`"), QStringLiteral("`"));
    }
    return path;
}

QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

FakeCloudServer::FakeCloudServer(QObject* parent)
    : QObject(parent)
{
    m_http.setResponder([this](const FakeHttpRequest& request) { return respond(request); });
    m_http.setStatus(404);
}

// The paths have to agree with the prefixes respond() sorts by, and the API key and client id with
// the values respondAuth() and respondOAuth() compare. A change to one side needs the same change
// on the other.
Json FakeCloudServer::cloudOptions() const
{
    const std::string base = baseUrl().toStdString();
    return Json { { "apiKey", "test-api-key" }, { "appId", "1:test:desktop" }, { "messagingSenderId", "1" },
        { "projectId", kProject }, { "databaseUrl", base + "/rtdb" }, { "iosBundleId", "com.example.tarvex" },
        { "authUrl", base + "/auth" }, { "secureTokenUrl", base + "/securetoken" },
        { "firestoreUrl", base + "/store" }, { "authDomain", "tarvex-test.example.com" },
        { "oauthAuthorizeUrl", base + "/oauth/authorize" }, { "oauthTokenUrl", base + "/oauth/token" },
        { "oauthClientId", "desktop-client" } };
}

// An account without a uid is given one from the shared counter; one whose uid is already known
// replaces the stored account. The result refers to the stored entry, not to the argument, so
// changes made through it last.
FakeCloudServer::Account& FakeCloudServer::addAccount(Account account)
{
    if (account.uid.isEmpty()) {
        account.uid = QStringLiteral("uid-%1").arg(++m_counter);
    }
    return *m_accounts.insert(account.uid, account);
}

// Makes a token, notes in the given table whom it belongs to, and keeps it in the list of secrets.
// The serial is in both the text and the hash, so two tokens for the same account differ: the
// prefix "id" and serial 3 give "id-3-" and 20 characters of the hash.
QString FakeCloudServer::token(const char* prefix, const QString& uid, QHash<QString, QString>& into)
{
    // Counted before the expression: its operands are unsequenced, so the hash could read the
    // count from before or after the increment.
    const int serial = ++m_counter;
    const QString value = QString::fromLatin1(prefix) + QStringLiteral("-%1-").arg(serial)
        + base64Url(QCryptographicHash::hash(
                        uid.toUtf8() + QByteArray::number(serial), QCryptographicHash::Sha256))
              .left(20);
    into.insert(value, uid);
    m_secrets.append(value);
    return value;
}

QString FakeCloudServer::issueRefreshToken(const QString& uid)
{
    return token("refresh", uid, m_refreshTokens);
}

// Gives null both for a token that is not in the table and for one whose account is gone, so
// callers need a single check.
FakeCloudServer::Account* FakeCloudServer::accountForIdToken(const QString& idToken)
{
    const auto it = m_idTokens.constFind(idToken);
    if (it == m_idTokens.constEnd()) {
        return nullptr;
    }
    const auto account = m_accounts.find(*it);
    return account == m_accounts.end() ? nullptr : &*account;
}

// Refresh tokens stay, so a client is refused once with 401 and can then fetch a new ID token.
// revokeSessions() takes both kinds and leaves a new sign-in as the only way back.
void FakeCloudServer::expireIdTokens()
{
    m_idTokens.clear();
}

void FakeCloudServer::revokeSessions(const QString& uid)
{
    for (QHash<QString, QString>* tokens : { &m_idTokens, &m_refreshTokens }) {
        for (auto it = tokens->begin(); it != tokens->end();) {
            // erase() returns the entry after the removed one; stepping on from the erased
            // iterator would be invalid.
            it = it.value() == uid ? tokens->erase(it) : std::next(it);
        }
    }
}

QStringList FakeCloudServer::documentPaths(const QString& prefix) const
{
    QStringList paths;
    for (auto it = documents.constBegin(); it != documents.constEnd(); ++it) {
        if (it.key().startsWith(prefix)) {
            paths.append(it.key());
        }
    }
    return paths;
}

// Each sign-in adds a fresh pair of tokens and leaves earlier ones in place, so several sessions
// of one account can be open at once.
FakeHttpResponse FakeCloudServer::signInReply(const Account& account)
{
    const QString idToken = token("id", account.uid, m_idTokens);
    const QString refreshToken = token("refresh", account.uid, m_refreshTokens);
    return jsonReply(200,
        Json { { "localId", account.uid.toStdString() }, { "idToken", idToken.toStdString() },
            { "refreshToken", refreshToken.toStdString() }, { "expiresIn", "3600" },
            { "email", account.email.toStdString() }, { "displayName", account.displayName.toStdString() } });
}

// No answer is returned for a path outside the groups below. The tokenAnswer and storeAnswer hooks
// are asked before the normal handling, and a hook that returns nothing lets the request go on as
// usual.
std::optional<FakeHttpResponse> FakeCloudServer::respond(const FakeHttpRequest& request)
{
    const QString path = request.path;
    if (path.startsWith(QStringLiteral("/auth/v1/"))) {
        return respondAuth(path.mid(9), request);
    }
    if (path == u"/securetoken/v1/token") {
        if (tokenAnswer) {
            if (std::optional<FakeHttpResponse> answer = tokenAnswer(request)) {
                return answer;
            }
        }
        const QHash<QString, QString> form = request.formFields();
        const QString refresh = form.value(QStringLiteral("refresh_token"));
        const auto it = m_refreshTokens.constFind(refresh);
        // The token must be known and its account must still exist, as the tables of tokens and
        // accounts are separate.
        if (form.value(QStringLiteral("grant_type")) != u"refresh_token" || it == m_refreshTokens.constEnd()
            || !m_accounts.contains(*it)) {
            return authError(QStringLiteral("INVALID_REFRESH_TOKEN"));
        }
        // Only the ID token is new; the same refresh token goes back to the client. The insertion
        // is into the other table, so the iterator into the refresh tokens is still good for the
        // reply below.
        const QString idToken = token("id", *it, m_idTokens);
        return jsonReply(200,
            Json { { "id_token", idToken.toStdString() }, { "refresh_token", refresh.toStdString() },
                { "expires_in", "3600" }, { "user_id", it->toStdString() } });
    }
    if (path.startsWith(QStringLiteral("/oauth/"))) {
        return respondOAuth(request);
    }
    const QString storeRoot = QStringLiteral("/store/v1/projects/") + QString::fromLatin1(kProject)
        + QStringLiteral("/databases/(default)/documents");
    if (path.startsWith(storeRoot)) {
        // Counted before the hook and the forced errors, so refused requests are in the number
        // too.
        ++m_storeRequests;
        if (storeAnswer) {
            if (std::optional<FakeHttpResponse> answer = storeAnswer(request)) {
                return answer;
            }
        }
        // The order decides which failure wins: the hook, then a status for the whole store, then
        // the 503 for one document. Each of them comes before the token is looked at in
        // respondStore().
        if (storeStatus != 0) {
            return storeError(storeStatus);
        }
        if (!refusedDocument.isEmpty() && path.mid(storeRoot.size()) == QLatin1Char('/') + refusedDocument) {
            return storeError(503);
        }
        return respondStore(path.mid(storeRoot.size()), request);
    }
    return std::nullopt;
}

std::optional<FakeHttpResponse> FakeCloudServer::respondAuth(
    const QString& method, const FakeHttpRequest& request)
{
    if (request.query.queryItemValue(QStringLiteral("key")) != u"test-api-key") {
        return authError(QStringLiteral("API_KEY_INVALID"));
    }
    // Parsing does not throw here: a broken body becomes a discarded value, from which text()
    // reads empty strings, and the request ends in one of the refusals below.
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    if (method == u"accounts:sendOobCode") {
        if (refuseEmailLink || text(body, "requestType") != u"EMAIL_SIGNIN"
            || text(body, "email").isEmpty()) {
            return authError(QStringLiteral("INVALID_EMAIL"));
        }
        m_emailLinks.append(text(body, "email"));
        return jsonReply(200, Json { { "email", body["email"] } });
    }
    if (method == u"accounts:sendVerificationCode") {
        if (refusePhone || text(body, "phoneNumber").isEmpty()) {
            return authError(QStringLiteral("INVALID_APP_CREDENTIAL"));
        }
        const QString session = QStringLiteral("phone-session-%1").arg(++m_counter);
        // The session id stands for the phone number until the code is sent in, since the second
        // request carries the session and not the number.
        m_phoneSessions.insert(session, text(body, "phoneNumber"));
        return jsonReply(200, Json { { "sessionInfo", session.toStdString() } });
    }
    if (method == u"accounts:lookup") {
        const Account* account = accountForIdToken(text(body, "idToken"));
        if (account == nullptr) {
            return authError(QStringLiteral("INVALID_ID_TOKEN"));
        }
        Json providers = Json::array();
        for (const QString& id : account->providerIds) {
            providers.push_back({ { "providerId", id.toStdString() } });
        }
        Json user { { "localId", account->uid.toStdString() }, { "providerUserInfo", providers } };
        // Details the account does not have are left out of the reply instead of being sent as
        // empty texts.
        if (!account->email.isEmpty()) {
            user["email"] = account->email.toStdString();
        }
        if (!account->displayName.isEmpty()) {
            user["displayName"] = account->displayName.toStdString();
        }
        if (!account->phoneNumber.isEmpty()) {
            user["phoneNumber"] = account->phoneNumber.toStdString();
        }
        return jsonReply(200, Json { { "users", Json::array({ user }) } });
    }
    if (method == u"accounts:signInWithIdp" || method == u"accounts:signInWithPhoneNumber") {
        // The error is good for one sign-in: it is copied and cleared before the reply, so the
        // next attempt goes through.
        if (!nextSignInError.isEmpty()) {
            const QString error = nextSignInError;
            nextSignInError.clear();
            return authError(error);
        }
        QString subject;
        QString provider;
        if (method == u"accounts:signInWithIdp") {
            // The post body is a form-encoded text inside the JSON, so it is taken apart as a
            // query of its own and the token is decoded from it.
            const QUrlQuery post(text(body, "postBody"));
            const QString idToken = post.queryItemValue(QStringLiteral("id_token"), QUrl::FullyDecoded);
            // Only tokens handed out by /oauth/token are known here, so a client has to finish the
            // browser steps first.
            if (!m_googleIdTokens.contains(idToken)) {
                return authError(QStringLiteral("INVALID_IDP_RESPONSE"));
            }
            subject = m_googleIdTokens.value(idToken);
            provider = QStringLiteral("google.com");
        } else {
            const QString session = text(body, "sessionInfo");
            if (!m_phoneSessions.contains(session)) {
                return authError(QStringLiteral("INVALID_SESSION_INFO"));
            }
            if (text(body, "code") != phoneCode) {
                return authError(QStringLiteral("INVALID_CODE"));
            }
            subject = m_phoneSessions.value(session);
            provider = QStringLiteral("phone");
        }
        // The account is looked up by its subject, which for a phone sign-in is the phone number,
        // kept in the same googleSubject field.
        Account* account = nullptr;
        for (Account& candidate : m_accounts) {
            if (candidate.googleSubject == subject) {
                account = &candidate;
            }
        }
        // An ID token in the request means the sign-in is to be linked to the account already
        // signed in. That account keeps its uid, and with it whatever is stored under the uid, and
        // stops being anonymous.
        if (body.contains("idToken")) {
            Account* current = accountForIdToken(text(body, "idToken"));
            if (current == nullptr) {
                return authError(QStringLiteral("INVALID_ID_TOKEN"));
            }
            // A subject that belongs to another account cannot be linked, while linking it again
            // to its own account passes.
            if (account != nullptr && account->uid != current->uid) {
                return authError(QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED"));
            }
            current->anonymous = false;
            current->googleSubject = subject;
            current->providerIds.append(provider);
            return signInReply(*current);
        }
        if (account == nullptr) {
            Account created;
            created.googleSubject = subject;
            created.providerIds = { provider };
            if (provider == u"google.com") {
                created.email = googleEmail;
                created.displayName = googleName;
            } else {
                created.phoneNumber = subject;
            }
            // Points at the stored entry and not at the local object, which ends with this block.
            account = &addAccount(created);
        }
        return signInReply(*account);
    }
    return authError(QStringLiteral("UNKNOWN_METHOD"), 404);
}

// Plays both ends of the code flow: the authorize page answers with a redirect carrying a code,
// and the token address exchanges that code.
std::optional<FakeHttpResponse> FakeCloudServer::respondOAuth(const FakeHttpRequest& request)
{
    if (request.path == u"/oauth/authorize" && request.method == u"GET") {
        const QString redirect
            = request.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        const QString state = request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        const QUrl target(redirect);
        if (request.query.queryItemValue(QStringLiteral("client_id")) != u"desktop-client"
            || target.host() != u"127.0.0.1"
            || request.query.queryItemValue(QStringLiteral("code_challenge_method")) != u"S256") {
            return jsonReply(400, Json { { "error", "invalid_request" } });
        }
        QUrl location(redirect);
        QUrlQuery answer;
        if (declineBrowser) {
            answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        } else {
            const QString code = QStringLiteral("code-%1").arg(++m_counter);
            // The challenge and redirect are kept with the code because the token request must
            // prove that it comes from whoever began the flow.
            m_codes.insert(code,
                { request.query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded),
                    redirect });
            m_secrets.append(code);
            answer.addQueryItem(QStringLiteral("code"), code);
        }
        // The state goes back unchanged, also when the sign-in was declined, so the client can
        // match the answer to its request.
        answer.addQueryItem(QStringLiteral("state"), state);
        location.setQuery(answer);
        FakeHttpResponse response;
        response.status = 302;
        response.contentType = "text/plain";
        response.headers.append({ QByteArrayLiteral("Location"), location.toEncoded() });
        return response;
    }
    if (request.path == u"/oauth/token" && request.method == u"POST") {
        const QHash<QString, QString> form = request.formFields();
        const auto it = m_codes.constFind(form.value(QStringLiteral("code")));
        // The verifier is hashed with SHA-256 and written as unpadded base64url, which has to
        // equal the challenge sent earlier. The redirect must be the same text as before.
        if (it == m_codes.constEnd()
            || base64Url(QCryptographicHash::hash(
                   form.value(QStringLiteral("code_verifier")).toLatin1(), QCryptographicHash::Sha256))
                != it->challenge
            || form.value(QStringLiteral("redirect_uri")) != it->redirect) {
            return jsonReply(400, Json { { "error", "invalid_grant" } });
        }
        // A code works once. The iterator found above is invalid from here on, so nothing below
        // uses it. A failed exchange returns earlier and leaves the code in place.
        m_codes.remove(form.value(QStringLiteral("code")));
        const QString idToken = QStringLiteral("google-id-%1").arg(++m_counter);
        const QString accessToken = QStringLiteral("google-access-%1").arg(++m_counter);
        // The subject is taken at the time of the exchange, so a later change of googleSubject
        // applies to the next token and not to this one.
        m_googleIdTokens.insert(idToken, googleSubject);
        m_secrets << idToken << accessToken;
        return jsonReply(200,
            Json { { "id_token", idToken.toStdString() }, { "access_token", accessToken.toStdString() },
                { "token_type", "Bearer" }, { "expires_in", 3599 } });
    }
    return std::nullopt;
}

std::optional<FakeHttpResponse> FakeCloudServer::respondStore(
    const QString& rest, const FakeHttpRequest& request)
{
    const QString bearer = QString::fromLatin1(request.header("authorization"));
    // A request without a bearer token gets 403 and one with an unknown token 401, so a client can
    // tell when a refresh may help.
    if (!bearer.startsWith(QStringLiteral("Bearer "))) {
        return storeError(403);
    }
    // A token the service no longer knows (run out, revoked), as the store answers it.
    if (accountForIdToken(bearer.mid(7)) == nullptr) {
        return storeError(401);
    }
    // Names on the wire carry this prefix, while the documents are keyed by what follows it, such
    // as clubs/c1/members/m1. Reading cuts it off and documentJson() puts it back.
    const QString prefix = QStringLiteral("projects/") + QString::fromLatin1(kProject)
        + QStringLiteral("/databases/(default)/documents/");
    const auto documentJson = [&prefix](const QString& path, const Json& data) {
        Json fields = Json::object();
        for (auto f = data.begin(); f != data.end(); ++f) {
            fields[f.key()] = encodeTyped(f.value());
        }
        return Json { { "name", (prefix + path).toStdString() }, { "fields", fields } };
    };
    if (rest == u":commit" && request.method == u"POST") {
        // A forced failure comes before the writes are read, so it changes no document and is not
        // counted as a commit.
        if (commitStatus != 0) {
            return storeError(commitStatus);
        }
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        // Every write is read before any is applied, so a batch the store cannot read changes nothing,
        // without a copy of the whole store per commit (which made each commit cost what it holds).
        struct Write {
            QString path;
            bool remove = false;
            Json data;
            std::vector<std::string> mask;
        };
        std::vector<Write> writes;
        for (const Json& write : body.value("writes", Json::array())) {
            if (write.contains("delete")) {
                writes.push_back(
                    Write { QString::fromStdString(write["delete"].get<std::string>()).mid(prefix.size()), true, {}, {} });
                continue;
            }
            Write update { QString::fromStdString(write["update"]["name"].get<std::string>()).mid(prefix.size()), false,
                decodeFields(write["update"].value("fields", Json::object())), {} };
            for (const Json& field : write["updateMask"].value("fieldPaths", Json::array())) {
                update.mask.push_back(unquoteField(QString::fromStdString(field.get<std::string>())).toStdString());
            }
            writes.push_back(std::move(update));
        }
        for (const Write& write : writes) {
            if (write.remove) {
                documents.remove(write.path);
                continue;
            }
            // An update to a path that does not exist yet creates the document, starting from an
            // empty object.
            Json& target = documents[write.path];
            if (!target.is_object()) {
                target = Json::object();
            }
            // The mask decides what changes: a masked field with a value is set, one without is
            // removed, and other fields stay. With {a:1, b:2} stored, the mask a, b and the data
            // {a:5} leave {a:5}.
            for (const std::string& key : write.mask) {
                if (write.data.contains(key)) {
                    target[key] = write.data[key];
                } else {
                    target.erase(key);
                }
            }
        }
        ++m_commits;
        return jsonReply(200, Json { { "writeResults", Json::array() } });
    }
    if (rest.endsWith(QStringLiteral(":runQuery")) && request.method == u"POST") {
        ++m_queries;
        // The 9 characters of ":runQuery" are cut off. What remains is the parent document, or
        // nothing for a collection at the top: /clubs/c1:runQuery over members searches below
        // clubs/c1/members/.
        QString parent = rest.left(rest.size() - 9);
        if (parent.startsWith(QLatin1Char('/'))) {
            parent = parent.mid(1);
        }
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        const Json& query = body["structuredQuery"];
        const QString collection
            = QString::fromStdString(query["from"][0]["collectionId"].get<std::string>());
        const std::string field = unquoteField(
            QString::fromStdString(query["where"]["fieldFilter"]["field"]["fieldPath"].get<std::string>()))
                                      .toStdString();
        // Decoded first, because the stored values it is compared with are plain JSON.
        const Json wanted = decodeTyped(query["where"]["fieldFilter"]["value"]);
        const QString base
            = (parent.isEmpty() ? QString() : parent + QLatin1Char('/')) + collection + QLatin1Char('/');
        Json results = Json::array();
        for (auto it = documents.constBegin(); it != documents.constEnd(); ++it) {
            const QString id = it.key().mid(base.size());
            // A further slash in the id means the document lies in a collection below this one,
            // and those do not belong to the result. A document without the field does not match
            // either.
            if (it.key().startsWith(base) && !id.contains(QLatin1Char('/')) && it->contains(field)
                && (*it)[field] == wanted) {
                results.push_back({ { "document", documentJson(it.key(), *it) } });
            }
        }
        return jsonReply(200, results);
    }
    QString path = rest.startsWith(QLatin1Char('/')) ? rest.mid(1) : rest;
    // Paths alternate between collection and document, so an odd number of segments names a
    // collection: clubs/c1/members has 3 and is listed, clubs/c1 has 2 and is read as one
    // document.
    const qsizetype segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    if (request.method == u"GET" && segments % 2 == 1) {
        Json list = Json::array();
        const QString base = path + QLatin1Char('/');
        for (auto it = documents.constBegin(); it != documents.constEnd(); ++it) {
            const QString id = it.key().mid(base.size());
            if (it.key().startsWith(base) && !id.contains(QLatin1Char('/'))) {
                list.push_back(documentJson(it.key(), *it));
            }
        }
        Json reply = Json::object();
        // An empty or unknown collection is answered with {} and status 200, without a "documents"
        // key, so it is no error to the client.
        if (!list.empty()) {
            reply["documents"] = list;
        }
        return jsonReply(200, reply);
    }
    if (request.method == u"GET") {
        const auto it = documents.constFind(path);
        if (it == documents.constEnd()) {
            return storeError(404);
        }
        return jsonReply(200, documentJson(path, *it));
    }
    if (request.method == u"PATCH") {
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        const Json data = decodeFields(body.value("fields", Json::object()));
        // The club project's one rule played here: a member writes itself in only with a pending
        // coach invite of that club.
        const QStringList parts = path.split(QLatin1Char('/'));
        // The token in the new member's data names the invite: writing clubs/c1/members/u1 with
        // token t1 needs clubs/c1/invites/t1 to be pending with "coach" among its roles.
        if (parts.size() == 4 && parts[0] == u"clubs" && parts[2] == u"members") {
            const std::string token = data.value("token", std::string());
            const auto invite = documents.constFind(
                QStringLiteral("clubs/") + parts[1] + QStringLiteral("/invites/") + QString::fromStdString(token));
            const bool coachInvite = invite != documents.constEnd() && invite->value("status", std::string()) == "pending"
                && invite->contains("roles") && (*invite)["roles"].is_array()
                && std::find((*invite)["roles"].begin(), (*invite)["roles"].end(), Json("coach"))
                    != (*invite)["roles"].end();
            if (token.empty() || !coachInvite) {
                return storeError(403);
            }
        }
        const QStringList mask
            = request.query.allQueryItemValues(QStringLiteral("updateMask.fieldPaths"), QUrl::FullyDecoded);
        // Looked up only after the rule has passed, since this access creates a missing document
        // and a refused write must leave none behind.
        Json& target = documents[path];
        if (mask.isEmpty() || !target.is_object()) {
            target = Json::object();
        }
        // Without a mask the new data replaces the whole document; with one, the named fields are
        // set or removed as in a commit and the rest stay.
        if (mask.isEmpty()) {
            target = data;
        } else {
            for (const QString& field : mask) {
                const std::string key = unquoteField(field).toStdString();
                if (data.contains(key)) {
                    target[key] = data[key];
                } else {
                    target.erase(key);
                }
            }
        }
        return jsonReply(200, documentJson(path, target));
    }
    // Reached by the methods not handled above, DELETE among them.
    return storeError(404);
}

} // namespace tarvex::test

#include "moc_fake_cloud_server.cpp"
