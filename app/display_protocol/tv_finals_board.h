#pragma once

#include "platform/json.h"
#include "display_protocol/tv_view_data.h"

namespace tarvex::display_protocol
{

// The finals board's wire form: the keys in their fixed order, optional ones absent (never null).
Json buildFinalsTvState(const TvFinalsState& state);
Json finalsEntryToMap(const TvFinalsEntry& entry);
// "s", "x", "y", and "d" only for a DNF filler.
Json finalsLaneShotToMap(const FinalsLaneShot& shot);

// The biometric maps a lane reports, read leniently: missing values take their defaults, a map that is
// not an object reads as empty.
LaneBioStatus academyShotBioFromMap(const Json& map);
ShotBioSnapshot academyShotResultFromMap(const Json& map);
Json laneBioStatusToMap(const LaneBioStatus& status);
Json shotBioSnapshotToMap(const ShotBioSnapshot& snapshot);

} // namespace tarvex::display_protocol
