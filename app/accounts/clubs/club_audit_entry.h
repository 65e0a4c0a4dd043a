/*
 * Holds one audit record in memory and declares its conversion to and from a stored row.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct ClubAuditEntry {
    QString id;
    QString clubId;
    QString actorUid;
    QString action;
    std::optional<QString> targetProfileId;
    std::optional<QString> detail;
    // Local time of construction, kept unless fromMap or the creator sets another.
    QDateTime createdAt = QDateTime::currentDateTime();

    static ClubAuditEntry fromMap(const Json& row);
    Json toMap() const;
    bool operator==(const ClubAuditEntry& other) const;
};

} // namespace tarvex::clubs
