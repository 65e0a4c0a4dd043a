/*
 * Holds the consent for one profile, given by the person or by a guardian.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct SyncConsent {
    QString profileId;
    std::optional<QString> guardianName;
    std::optional<QString> guardianRelation;
    QDateTime consentAt = QDateTime::currentDateTime();
    // SyncConsentService::statusOf reads a value here as revoked, whatever the date is.
    std::optional<QDateTime> revokedAt;

    static SyncConsent fromMap(const Json& row);
    Json toMap() const;
    bool operator==(const SyncConsent& other) const;
};

} // namespace tarvex::clubs
