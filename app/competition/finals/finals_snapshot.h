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

// The members one object of a stored state may hold: its widest are the shoot-off's shots, a lane
// each. A snapshot comes with a competition file too, up to a file's longest text; the tree looks
// through every member already read for each key it adds, so 4 MB of distinct keys would take
// minutes to build, and is refused before it is built.
inline constexpr qint64 kFinalsStateMaxMembers = 1024;
// The JSON of a stored state or session snapshot. Raises training::RecordError for text that is not
// JSON, nests too deep or holds an object past the bound above.
Json parseFinalsStateText(const QString& text);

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
