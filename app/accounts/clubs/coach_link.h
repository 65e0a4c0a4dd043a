/*
 * Declares the tie between one coach and one athlete, which ends by getting a revocation time
 * rather than by being deleted.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct CoachLink {
    QString id;
    QString coachProfileId;
    QString athleteProfileId;
    // Absent for a link that belongs to no club.
    std::optional<QString> clubId;
    QDateTime createdAt = QDateTime::currentDateTime();
    // Its mere presence makes active() false; the time itself is not compared with now.
    std::optional<QDateTime> revokedAt;
    bool assignedByClub = false;

    static CoachLink fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    bool active() const { return !revokedAt.has_value(); }
    bool operator==(const CoachLink& other) const;
};

} // namespace tarvex::clubs
