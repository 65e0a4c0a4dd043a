#pragma once

#include "platform/json.h"
#include "display_protocol/tv_view_data.h"

#include <optional>

namespace tarvex::tv
{

// A shoot-off shot as sent: a position may be missing, and so may its score.
struct FinalsShootOffShot {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> score;
};
// Only finite numbers are taken; anything that is not an object reads as a shot with nothing known.
FinalsShootOffShot finalsShootOffShot(const Json& value);
std::optional<FinalsShootOffShot> lastShootOff(const display_protocol::TvFinalsEntry& entry);

} // namespace tarvex::tv
