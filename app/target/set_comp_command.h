#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QString>

namespace tarvex::target
{

// The competition-mode command a lane target is configured with for a relay,
// keys in the order the target reads them. Texts the target keeps are cut to
// 32 characters; the level is sent as given.
Json buildSetCompCommand(int bib, training::EventType event, const QString& level, training::MatchMode mode,
    int relay, const QString& competitionId, const QString& competitionName, const QString& shooterName,
    const QString& state = {}, const QString& district = {});

// "AR60", "RFP24", "AP999": the event code and the expected shot count.
QString setCompEventCode(training::EventType event, training::MatchMode mode);
QString setCompEventPrefix(training::EventType event);
int setCompExpectedShots(training::MatchMode mode);

} // namespace tarvex::target
