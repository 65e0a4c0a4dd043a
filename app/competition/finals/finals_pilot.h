#pragma once

#include "competition/finals/finals_engine_state.h"
#include "competition/finals/finals_enums.h"

#include <QString>

#include <optional>

namespace tarvex::finals
{

// The full-auto pilot's choice of the next command, from the engine's state and the time since
// the last command; the session sends it and announces its line.
class FinalsPilot
{
public:
    struct Step {
        FinalsCommand command;
        QString line;
    };

    static std::optional<Step> nextStep(const FinalsEngineState& state, qint64 sinceLastCommandMs);

    static constexpr qint64 kPauseMs = 15000;
    static constexpr qint64 kSightingMs = 60000;
};

} // namespace tarvex::finals
