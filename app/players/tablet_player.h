#pragma once

#include "platform/json.h"
#include "training/event_type.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace tarvex::players
{

// A local profile a lane display keeps in its own `tablet_players` table.
struct TabletPlayer {
    QString id {};
    QString name {};
    bool isMale = true;
    training::EventType eventType = training::EventType::airRifle10m;
    QDateTime createdAt = QDateTime::currentDateTime();

    Json toMap() const;
    // Raises RecordError for a row without text id and name or without a
    // readable `createdAt`.
    static TabletPlayer fromMap(const Json& row);

    bool operator==(const TabletPlayer& other) const = default;
};

inline size_t qHash(const TabletPlayer& player, size_t seed = 0)
{
    return qHash(player.id, seed);
}

} // namespace tarvex::players
