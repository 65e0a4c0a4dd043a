#pragma once

#include "accounts/app_user.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex::accounts
{

// One answer of the sign-in REST surface or its token endpoints, read from outside input. The
// tokens stay in this value and in memory; nothing here logs.
struct AuthReply {
    QString localId;
    QString idToken;
    QString accessToken;
    QString refreshToken;
    qint64 expiresInSeconds = 0;
    // The provider account belongs to another user with a different sign-in method.
    bool needConfirmation = false;
    QString sessionInfo;
    QString email;
    QString displayName;
    QString phoneNumber;
    QString photoUrl;
    QStringList providerIds;
    // The error code when the peer refused ("EMAIL_EXISTS", "INVALID_CODE", ...).
    QString errorCode;

    // A sign-in answer (camelCase keys) or a token answer (snake_case keys); a body that is not a
    // JSON object gives an empty reply with errorCode "MALFORMED_REPLY".
    static AuthReply parse(const QByteArray& body);
    // The first user of an accounts lookup answer.
    static std::optional<AppUser> parseLookup(const QByteArray& body);
    // The error code in the way the service names it to its callers ("credential-already-in-use").
    static QString conflictCode(const QString& errorCode);
};

} // namespace tarvex::accounts
