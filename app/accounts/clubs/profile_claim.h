/*
 * Describes a claim on a profile made by a club, from its creation until an account takes the
 * profile over.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

// The claim code is a bearer secret: displayText leaves it out.
struct ProfileClaim {
    QString id;
    QString profileId;
    QString clubId;
    QString token;
    std::optional<QString> pendingEmail;
    std::optional<QString> pendingPhone;
    QDateTime createdAt = QDateTime::currentDateTime();
    // Empty means the claim is still open; ProfileClaimService refuses a claim that has a value
    // here and sets it together with claimedAt.
    std::optional<QString> claimedByUid;
    std::optional<QDateTime> claimedAt;

    static ProfileClaim fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    bool operator==(const ProfileClaim& other) const;
};

} // namespace tarvex::clubs
