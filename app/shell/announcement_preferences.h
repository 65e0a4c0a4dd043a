#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::shell
{

// The pro-shape record of the announcement blob, kept and written back beside
// the training-shape record this system uses.
struct AnnouncementPreferences {
    bool enabled = true;
    bool announceScore = true;
    bool announceInnerTen = true;
    bool announceSeriesComplete = true;
    bool announceMatchPhase = true;
    bool announceTimeWarnings = true;
    double volume = 1.0;
    QString voiceType = QStringLiteral("neutral");
    double speechRate = 1.0;

    Json toJson() const;
    // Absent or null keys take their defaults; a value of the wrong type throws PrefFieldError.
    static AnnouncementPreferences fromJson(const Json& json);

    QString toText() const;

    bool operator==(const AnnouncementPreferences&) const = default;
};

} // namespace tarvex::shell
