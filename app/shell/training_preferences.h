#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::shell
{

// The pro-shape record of the training blob. It is kept and written back
// unchanged; this system edits the training-shape record beside it.
struct TrainingPreferences {
    bool enableTimer = true;
    bool enableSoundAlerts = true;
    bool showDecimalScores = true;
    bool autoAdvanceSeries = true;
    int shotsPerSeries = 10;
    bool enableGroupAnalysis = true;
    bool showShotHistory = true;
    bool enableVibration = false;
    int preparationTimeSeconds = 900;
    int sightingTimeSeconds = 900;

    Json toJson() const;
    // Absent or null keys take their defaults; a value of the wrong type throws
    // PrefFieldError, so the envelope can keep the stored object instead.
    static TrainingPreferences fromJson(const Json& json);

    QString toText() const;

    bool operator==(const TrainingPreferences&) const = default;
};

} // namespace tarvex::shell
