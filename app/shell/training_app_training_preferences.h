#pragma once

#include "platform/json.h"
#include "shell/academy_tour_state.h"
#include "shell/rhythm_settings.h"
#include "shell/stamina_settings.h"
#include "shell/training_app_focus_alert_mode.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace tarvex::shell
{

// The training-shape record of the training blob: the one the solo screen and
// the Academy read and edit.
struct TrainingAppTrainingPreferences {
    int followThroughDuration = 3;
    RhythmSettings rhythmSettings;
    StaminaSettings staminaSettings;
    QStringList savedPresets;
    bool focusAlertEnabled = false;
    double focusAlertThreshold = 40.0;
    TrainingAppFocusAlertMode focusAlertMode = TrainingAppFocusAlertMode::voice;
    int focusAlertCooldownMs = 5000;
    AcademyTourState academyTour;

    Json toJson() const;
    // Never throws: any error while reading is logged and gives the defaults.
    static TrainingAppTrainingPreferences fromJson(const Json& json);

    QString toText() const;

    // Saved presets are not compared.
    bool operator==(const TrainingAppTrainingPreferences& other) const;
};

size_t qHash(const TrainingAppTrainingPreferences& prefs, size_t seed = 0) noexcept;

// True when the follow-through, the rhythm or the stamina drill differs from the defaults.
bool trainingPreferencesCustomised(const TrainingAppTrainingPreferences& prefs);

} // namespace tarvex::shell
