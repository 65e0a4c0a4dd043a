/*
 * Declares a coach's note on one athlete's session, with its row conversion and equality.
 */
#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

struct CoachSessionNote {
    QString id;
    QString sessionId;
    QString coachProfileId;
    QString athleteProfileId;
    QString note;
    // Applies to a note built in code; fromMap replaces it with the row's value.
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QDateTime> updatedAt;

    static CoachSessionNote fromMap(const Json& row);
    Json toMap() const;
    bool operator==(const CoachSessionNote& other) const;
};

} // namespace tarvex::clubs
