#pragma once

#include "platform/json.h"

#include <QHashFunctions>
#include <QString>

namespace tarvex::shell
{

// Phase lengths of the rhythm drill, in seconds.
struct RhythmSettings {
    int restTime = 25;
    int alertTime = 1;
    int fireTime = 12;

    Json toJson() const;
    // Absent or null keys take their defaults; a value that is not a number throws PrefFieldError.
    static RhythmSettings fromJson(const Json& json);

    QString toText() const;

    bool operator==(const RhythmSettings&) const = default;
};

size_t qHash(const RhythmSettings& settings, size_t seed = 0) noexcept;

} // namespace tarvex::shell
