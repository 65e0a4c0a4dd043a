#pragma once

#include "platform/json.h"

#include <QHashFunctions>
#include <QString>

namespace tarvex::shell
{

// The announcer's voice.
struct VoicePreferences {
    QString gender = QStringLiteral("male");
    QString accent = QStringLiteral("indian");

    Json toJson() const;
    // Never throws: a value it cannot read is logged and gives the default voice.
    static VoicePreferences fromJson(const Json& json);

    QString toText() const;

    bool operator==(const VoicePreferences&) const = default;
};

size_t qHash(const VoicePreferences& voice, size_t seed = 0) noexcept;

} // namespace tarvex::shell
