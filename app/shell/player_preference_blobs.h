#pragma once

#include "shell/announcement_preferences.h"
#include "shell/pref_blob_codec.h"
#include "shell/pref_blob_envelope.h"
#include "shell/training_app_announcement_preferences.h"
#include "shell/training_app_training_preferences.h"
#include "shell/training_preferences.h"

#include <QString>

namespace tarvex::shell
{

// The players columns trainingPreferences and announcementPreferences.
using TrainingPreferencesBlob = PrefBlobEnvelope<TrainingPreferences, TrainingAppTrainingPreferences>;
using AnnouncementPreferencesBlob
    = PrefBlobEnvelope<AnnouncementPreferences, TrainingAppAnnouncementPreferences>;
using TrainingPreferencesBlobCodec = PrefBlobCodec<TrainingPreferences, TrainingAppTrainingPreferences>;
using AnnouncementPreferencesBlobCodec
    = PrefBlobCodec<AnnouncementPreferences, TrainingAppAnnouncementPreferences>;

// The two process-wide codecs, labelled "trainingPreferences" and "announcementPreferences".
const TrainingPreferencesBlobCodec& trainingPreferencesBlobCodec();
const AnnouncementPreferencesBlobCodec& announcementPreferencesBlobCodec();

// The training slot, or the defaults when the blob has none.
TrainingAppTrainingPreferences trainingPreferencesOf(const TrainingPreferencesBlob& blob);
TrainingAppAnnouncementPreferences announcementPreferencesOf(const AnnouncementPreferencesBlob& blob);

// The stored text of the default announcement envelope, for rows whose column is empty.
QString defaultAnnouncementPreferencesBlob();

} // namespace tarvex::shell
