#pragma once

#include <QString>

#include <functional>

namespace tarvex::storage
{

// The encoded default preference blobs (JSON text of a fresh envelope), supplied by the shell that
// owns the preference records. A missing provider leaves the column NULL.
struct PreferenceDefaults {
    std::function<QString()> trainingPreferences;
    std::function<QString()> announcementPreferences;
};

} // namespace tarvex::storage
