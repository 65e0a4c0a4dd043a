#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/shot.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::training
{

// One lane's finished shooting, as the range dashboard hands it over to be kept as a session.
struct SessionSaveRequest {
    QString playerId {};
    EventType eventType = EventType::airPistol10m;
    MatchMode matchMode = MatchMode::practice;
    QList<Shot> matchShots {};
    QList<Shot> sightingShots {};
    QDateTime startTime {};
    QDateTime endTime {};
    double decimalTotal = 0.0;
    // Set by the dashboard; the save does not read it.
    bool fromDashboard = true;
};

} // namespace tarvex::training
