#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::finals
{

// The engine state JSON: fixed key order, "d" only on a DNF filler, shoot-off "x"/"y" only when
// present.
Json engineStateToJson(const FinalsEngineState& state);
// Strict: a missing required key, a wrong type, an unknown stage or a shoot-off key that is not a
// whole number raises training::RecordError.
FinalsEngineState engineStateFromJson(const Json& json);
// Also raises for text that is not JSON.
FinalsEngineState engineStateFromText(const QString& text);

// What the session stores in the final's snapshot column: the engine state and the values it
// resumes with.
struct FinalsSessionSnapshot {
    FinalsEngineState engine;
    std::optional<int> countdownRemaining;
    QString countdownLabel;
    bool awaitingExpiryDecision = false;
    bool awaitingConfirm = false;

    bool operator==(const FinalsSessionSnapshot&) const = default;
};

QString sessionSnapshotText(const FinalsSessionSnapshot& snapshot);
// Reads the session form, or the older bare engine state (no resume values). Raises as above.
FinalsSessionSnapshot readSessionSnapshot(const QString& text);

} // namespace tarvex::finals
