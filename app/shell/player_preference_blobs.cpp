/*
 * Defines how two kinds of player preferences are stored, each pairing a pro record with an
 * optional training record. The codecs are built once and shared. Decoding uses their key lists to
 * place blobs that have no version above 1, and the accessors turn a decoded envelope into a
 * usable training record.
 */
#include "shell/player_preference_blobs.h"

namespace tarvex::shell
{

const TrainingPreferencesBlobCodec& trainingPreferencesBlobCodec()
{
    // Members are filled by position, and the two key lists have the same type, so swapping them
    // would compile yet send legacy blobs to the wrong slot.
    static const TrainingPreferencesBlobCodec codec {
        QStringLiteral("trainingPreferences"),
        [](const TrainingPreferences& prefs) { return prefs.toJson(); },
        [](const Json& json) { return TrainingPreferences::fromJson(json); },
        TrainingPreferences {},
        [](const TrainingAppTrainingPreferences& prefs) { return prefs.toJson(); },
        [](const Json& json) { return TrainingAppTrainingPreferences::fromJson(json); },
        { "enableTimer", "enableSoundAlerts", "showDecimalScores", "autoAdvanceSeries", "shotsPerSeries",
            "enableGroupAnalysis", "showShotHistory", "enableVibration", "preparationTimeSeconds",
            "sightingTimeSeconds" },
        { "followThroughDuration", "rhythmSettings", "staminaSettings", "savedPresets", "focusAlertEnabled",
            "focusAlertThreshold", "focusAlertMode", "focusAlertCooldownMs", "academyTour" },
    };
    return codec;
}

// An unversioned blob with "isEnabled" and "volume" matches only the second key list and is tried
// as the training record; one with "volume" alone matches neither and is kept raw.
const AnnouncementPreferencesBlobCodec& announcementPreferencesBlobCodec()
{
    // "volume" belongs to both shapes, so it tells neither.
    static const AnnouncementPreferencesBlobCodec codec {
        QStringLiteral("announcementPreferences"),
        [](const AnnouncementPreferences& prefs) { return prefs.toJson(); },
        [](const Json& json) { return AnnouncementPreferences::fromJson(json); },
        AnnouncementPreferences {},
        [](const TrainingAppAnnouncementPreferences& prefs) { return prefs.toJson(); },
        [](const Json& json) { return TrainingAppAnnouncementPreferences::fromJson(json); },
        { "enabled", "announceScore", "announceInnerTen", "announceSeriesComplete", "announceMatchPhase",
            "announceTimeWarnings", "voiceType", "speechRate" },
        { "isEnabled", "announceScores", "announceClockPosition", "announceStages", "rate",
            "voicePreferences" },
    };
    return codec;
}

TrainingAppTrainingPreferences trainingPreferencesOf(const TrainingPreferencesBlob& blob)
{
    // A training slot that failed to decode is also empty, so it too reads as defaults here.
    return blob.training.value_or(TrainingAppTrainingPreferences {});
}

TrainingAppAnnouncementPreferences announcementPreferencesOf(const AnnouncementPreferencesBlob& blob)
{
    return blob.training.value_or(TrainingAppAnnouncementPreferences {});
}

QString defaultAnnouncementPreferencesBlob()
{
    const auto& codec = announcementPreferencesBlobCodec();
    // The default envelope has neither training nor raw, so the text holds only "v" and "pro".
    return encodePrefBlob(codec, codec.defaultEnvelope());
}

} // namespace tarvex::shell
