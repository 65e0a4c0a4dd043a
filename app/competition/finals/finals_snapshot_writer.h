#pragma once

#include "competition/finals/finals_engine_state.h"
#include "competition/finals/finals_records.h"

namespace tarvex::finals
{

class FinalsCountdown;
class FinalsWriteQueue;

// After every step, what a restart needs to resume the final; a final that ended keeps its end
// instead, and no state to resume.
class FinalsSnapshotWriter
{
public:
    struct Waits {
        bool expiryDecision = false;
        bool confirm = false;
    };

    // Queues the step's write; the final's own record follows its end.
    static void save(Final& final, const FinalsEngineState& state, const FinalsCountdown& countdown,
        Waits waits, qint64 nowMs, FinalsWriteQueue& writes);
};

} // namespace tarvex::finals
