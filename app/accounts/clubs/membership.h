/*
 * Holds one profile's membership of one club as a plain value, with the roles it has there and
 * when it began and ended.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct Membership {
    QString id;
    QString clubId;
    QString profileId;
    RoleSet roles;
    std::optional<CoachScope> coachScope;
    MembershipStatus status = MembershipStatus::active;
    // Taken when the object is built, so two default-built memberships can differ here; fromMap
    // overwrites it.
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QDateTime> leftAt;

    static Membership fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    bool hasRole(MembershipRole role) const { return roles.contains(role); }
    bool operator==(const Membership& other) const;
};

} // namespace tarvex::clubs
