#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QDateTime>
#include <QString>

namespace tarvex::training
{

// The handle of the session a lane display is recording.
struct SoloRecording {
    QString sessionId {};
    QString playerId {};
    EventType eventType = EventType::airPistol10m;
    MatchMode mode = MatchMode::practice;
    QDateTime startedAt {};
    // Any value the caller gave; null for none.
    Json simSourceRef = nullptr;
    bool isSimulation = false;

    bool operator==(const SoloRecording& other) const = default;
};

} // namespace tarvex::training
