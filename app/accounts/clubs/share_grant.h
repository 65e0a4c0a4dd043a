/*
 * Describes what a profile shares and with whom; the grant is a plain value that is ended by a
 * date, not by removal.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct ShareGrant {
    QString id;
    QString profileId;
    GranteeType granteeType = GranteeType::club;
    QString granteeId;
    ShareScope scope = ShareScope::all;
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QDateTime> revokedAt;

    static ShareGrant fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    // Looks only at whether a date is present, so a revokedAt in the future already makes the
    // grant inactive.
    bool active() const { return !revokedAt.has_value(); }
    bool operator==(const ShareGrant& other) const;
};

} // namespace tarvex::clubs
