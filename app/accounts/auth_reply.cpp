#include "accounts/auth_reply.h"

#include "accounts/rest_client.h"

namespace tarvex::accounts
{

namespace
{

QString firstText(const Json& json, const char* camel, const char* snake)
{
    QString value = jsonString(json, camel);
    return value.isEmpty() && snake != nullptr ? jsonString(json, snake) : value;
}

qint64 seconds(const Json& json, const char* key)
{
    if (!json.contains(key)) {
        return 0;
    }
    const Json& value = json[key];
    if (value.is_number_integer()) {
        return std::max<qint64>(0, value.get<qint64>());
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        return ok ? std::max<qint64>(0, parsed) : 0;
    }
    return 0;
}

} // namespace

AuthReply AuthReply::parse(const QByteArray& body)
{
    AuthReply reply;
    const Json json = RestClient::parseReplyBody(body);
    if (!json.is_object()) {
        reply.errorCode = QStringLiteral("MALFORMED_REPLY");
        return reply;
    }
    if (const Json* error = jsonMember(json, "error")) {
        // "INVALID_CODE : detail" names the code before any detail.
        reply.errorCode = jsonString(*error, "message").section(QLatin1Char(' '), 0, 0).left(80);
        if (reply.errorCode.isEmpty()) {
            reply.errorCode = QStringLiteral("UNKNOWN");
        }
        return reply;
    }
    if (json.contains("error") && json["error"].is_string()) {
        reply.errorCode = QString::fromStdString(json["error"].get<std::string>()).left(80);
        return reply;
    }
    reply.localId = firstText(json, "localId", "user_id");
    reply.idToken = firstText(json, "idToken", "id_token");
    reply.accessToken = firstText(json, "accessToken", "access_token");
    reply.refreshToken = firstText(json, "refreshToken", "refresh_token");
    reply.expiresInSeconds = std::max(seconds(json, "expiresIn"), seconds(json, "expires_in"));
    reply.needConfirmation = jsonBool(json, "needConfirmation");
    reply.sessionInfo = jsonString(json, "sessionInfo");
    reply.email = jsonString(json, "email");
    reply.displayName = jsonString(json, "displayName");
    reply.phoneNumber = jsonString(json, "phoneNumber");
    reply.photoUrl = jsonString(json, "photoUrl");
    const QString provider = jsonString(json, "providerId");
    if (!provider.isEmpty()) {
        reply.providerIds.append(provider);
    }
    return reply;
}

std::optional<AppUser> AuthReply::parseLookup(const QByteArray& body)
{
    const Json json = RestClient::parseReplyBody(body);
    if (!json.is_object() || !json.contains("users") || !json["users"].is_array() || json["users"].empty()) {
        return std::nullopt;
    }
    const Json& record = json["users"].front();
    if (!record.is_object()) {
        return std::nullopt;
    }
    AppUser user;
    user.uid = jsonString(record, "localId");
    if (user.uid.isEmpty()) {
        return std::nullopt;
    }
    const auto text = [&record](const char* key) -> std::optional<QString> {
        const QString value = jsonString(record, key);
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    user.displayName = text("displayName");
    user.email = text("email");
    user.phoneNumber = text("phoneNumber");
    user.photoUrl = text("photoUrl");
    if (const auto providers = record.find("providerUserInfo");
        providers != record.end() && providers->is_array()) {
        for (const Json& entry : *providers) {
            const QString id = entry.is_object() ? jsonString(entry, "providerId") : QString();
            // Every entry names its provider; one without is not a provider entry.
            if (!id.isEmpty()) {
                user.providerIds.append(id);
            }
        }
    }
    user.isAnonymous = user.providerIds.isEmpty() && !user.email && !user.phoneNumber;
    return user;
}

QString AuthReply::conflictCode(const QString& errorCode)
{
    if (errorCode == u"FEDERATED_USER_ID_ALREADY_LINKED" || errorCode == u"CREDENTIAL_ALREADY_IN_USE") {
        return QStringLiteral("credential-already-in-use");
    }
    if (errorCode == u"EMAIL_EXISTS") {
        return QStringLiteral("email-already-in-use");
    }
    if (errorCode == u"NEED_CONFIRMATION") {
        return QStringLiteral("account-exists-with-different-credential");
    }
    return errorCode;
}

} // namespace tarvex::accounts
