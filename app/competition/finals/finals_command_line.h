#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QString>

namespace tarvex::finals
{

// The one line that says what the range is doing, made from the engine state alone: banner, TVs,
// live block and the pilot's spoken command.
QString finalsCommandLine(const FinalsEngineState& state);

} // namespace tarvex::finals
