#pragma once

#include "platform/json.h"

#include <QHashFunctions>
#include <QString>

namespace tarvex::shell
{

// A player's target settings: LED brightness and the paper advance of the
// Alder (timed) or Birch (stepped) mechanism. Stored as a plain JSON object.
struct HardwarePreferences {
    int ledBrightness = 75;
    int paperTime = 250;
    int stepTime = 15;
    int stepCount = 1;
    int paperEco = 0;
    bool useBirchPaper = true;

    Json toJson() const;
    // Absent or null keys take their defaults; integers come from any number.
    // A value of another type throws PrefFieldError.
    static HardwarePreferences fromJson(const Json& json);

    // The column value: null gives the defaults, text is parsed, an object is
    // read as is. Never throws; every failure is logged and gives the defaults.
    static HardwarePreferences fromColumn(const Json& value);
    QString toColumn() const;

    QString toText() const;

    bool operator==(const HardwarePreferences&) const = default;
};

size_t qHash(const HardwarePreferences& prefs, size_t seed = 0) noexcept;

} // namespace tarvex::shell
