#pragma once

#include "modes/historical/historical_records.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvex::shadow
{

// The medalist a lobby hands the shooting screen under "shadowFinalsOpponent", in the packs' own keys
// ("name", "nation", "rank", "total_numeric", "num_shots", "series", "shots", ...); none when the
// option is absent or does not read as a finalist.
std::optional<historical::HistoricalAthleteEntry> shadowFinalsOpponentFromOption(const QVariant& option);
// The race's opponent record of a chosen finalist.
historical::HistoricalAthleteEntry athleteEntryOfFinalist(const historical::HistoricalFinalist& finalist);

} // namespace tarvex::shadow
