#pragma once

#include "platform/json.h"
#include "shell/voice_preferences.h"

#include <QHashFunctions>
#include <QString>

namespace tarvex::shell
{

// The training-shape record of the announcement blob: what the announcer
// speaks and how.
struct TrainingAppAnnouncementPreferences {
    bool isEnabled = true;
    bool announceScores = true;
    bool announceClockPosition = true;
    bool announceStages = true;
    double volume = 1.0;
    double rate = 0.5;
    VoicePreferences voicePreferences;

    Json toJson() const;
    // Never throws: any error while reading is logged and gives the defaults.
    static TrainingAppAnnouncementPreferences fromJson(const Json& json);

    QString toText() const;

    bool operator==(const TrainingAppAnnouncementPreferences&) const = default;
};

size_t qHash(const TrainingAppAnnouncementPreferences& prefs, size_t seed = 0) noexcept;

// "Scores + Stages (Indian Male)", "Silent (UK Female)" or "Disabled"; for log lines.
QString announcementSummaryLabel(const TrainingAppAnnouncementPreferences& prefs);

} // namespace tarvex::shell
