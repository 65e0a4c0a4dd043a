#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

// Whom the user acts for: personally, or for one club with its roles.
struct ActingContext {
    bool individual = true;
    std::optional<QString> clubId;
    std::optional<QString> clubName;
    RoleSet roles;

    static const ActingContext& personal();
    static ActingContext forClub(QString clubId, QString clubName, RoleSet roles);

    QString displayText() const;
    bool operator==(const ActingContext& other) const;
};

} // namespace tarvex::clubs
