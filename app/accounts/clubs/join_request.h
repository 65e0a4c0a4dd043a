/*
 * Declares a profile's request to join a club, whose defaults describe a new one: athlete role,
 * pending, created now.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct JoinRequest {
    QString id;
    QString clubId;
    QString profileId;
    // Never empty: no roles given or read means athlete.
    RoleSet requestedRoles { MembershipRole::athlete };
    JoinRequestStatus status = JoinRequestStatus::pending;
    QDateTime createdAt = QDateTime::currentDateTime();
    // Absent until an answer is recorded. It is held apart from status, and nothing here ties the
    // two together.
    std::optional<QDateTime> respondedAt;

    static JoinRequest fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    bool operator==(const JoinRequest& other) const;
};

} // namespace tarvex::clubs
