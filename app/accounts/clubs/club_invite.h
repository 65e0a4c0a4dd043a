#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct ClubInvite {
    QString id;
    QString clubId;
    QString token;
    RoleSet roles;
    std::optional<QString> email;
    std::optional<QString> phone;
    InviteStatus status = InviteStatus::pending;
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QDateTime> respondedAt;
    std::optional<QString> acceptedByProfileId;

    static ClubInvite fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    // The code a person reads off this invite and types into the entry that takes it: a coach's
    // invite in its "txclub:" form (the coach's MY CLUB entry takes nothing else), any other invite
    // its token (the join dialog's form).
    QString shownCode() const;
    bool operator==(const ClubInvite& other) const;
};

} // namespace tarvex::clubs
