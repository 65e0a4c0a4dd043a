#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::accounts
{

// The signed-in user as the application sees it. Only public fields: no token ever sits here.
struct AppUser {
    QString uid;
    bool isAnonymous = false;
    QStringList providerIds;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> photoUrl;

    // The cached form kept in the preference store across restarts.
    Json toJson() const;
    // None when the map carries no uid.
    static std::optional<AppUser> fromJson(const Json& json);

    bool operator==(const AppUser& other) const = default;
};

// Who is signed in: one user or none.
struct AuthState {
    std::optional<AppUser> user;

    // Present and not anonymous.
    bool signedIn() const { return user && !user->isAnonymous; }
};

} // namespace tarvex::accounts
