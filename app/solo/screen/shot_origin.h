#pragma once

#include "platform/json.h"

#include <optional>

namespace tarvex::solo
{

// Where a shot handed to the shot intake comes from.
struct ShotOrigin {
    // A Zirav Ov deficit shot.
    bool isVirtual = false;
    // The developer shot simulator.
    bool fromDevTool = false;
    // A mode adapter's scored shot without a position.
    bool injected = false;
    // The target's shot message as it came, for the normal shot message.
    std::optional<Json> rawMessage {};
    // A 0.0 held for review when the screen last closed, offered again: the review row it has.
    std::optional<qint64> heldReviewRow {};
};

} // namespace tarvex::solo
