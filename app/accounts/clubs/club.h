#pragma once

#include "accounts/clubs/club_enums.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

// A club of this device. The admin PIN columns of its row are not part of it: only the PIN
// operations touch them, and every other save carries them over.
struct Club {
    QString id;
    QString ownerUid;
    QString name;
    std::optional<QString> logoPath;
    std::optional<Json> subscription;
    QDateTime createdAt = QDateTime::currentDateTime();

    static inline const QString localOwner = QStringLiteral("local-owner");

    static Club fromMap(const Json& row);
    Json toMap() const;
    QString displayText() const;
    bool operator==(const Club& other) const;
};

} // namespace tarvex::clubs
