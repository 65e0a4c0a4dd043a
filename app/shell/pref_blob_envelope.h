#pragma once

#include "platform/json.h"

#include <QString>
#include <optional>

namespace tarvex::shell
{

// A stored preference blob: one record of each shape side by side, plus
// whatever fitted neither shape, kept so that it is written back unchanged.
template <typename Pro, typename Training> struct PrefBlobEnvelope {
    static constexpr int currentVersion = 2;

    Pro pro;
    std::optional<Training> training;
    // A JSON object; set only when it has members.
    std::optional<Json> raw;

    // Replaces either record; the raw area travels with the copy, so preserved
    // data survives every edit.
    PrefBlobEnvelope copyWith(std::optional<Pro> newPro, std::optional<Training> newTraining = {}) const
    {
        PrefBlobEnvelope copy = *this;
        if (newPro) {
            copy.pro = std::move(*newPro);
        }
        if (newTraining) {
            copy.training = std::move(*newTraining);
        }
        return copy;
    }

    QString toText() const
    {
        const QString trainingText = training ? training->toText() : QStringLiteral("null");
        const QString rawText = raw ? jsonText(*raw) : QStringLiteral("null");
        return QStringLiteral("PrefBlobEnvelope(pro: ") + pro.toText() + QStringLiteral(", training: ")
            + trainingText + QStringLiteral(", raw: ") + rawText + QLatin1Char(')');
    }

    bool operator==(const PrefBlobEnvelope&) const = default;
};

// The envelope a player record is built with: the stored envelope, with its pro
// record replaced when one is given; without an envelope a new one around the
// given pro record, or around the codec's default.
template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> resolvePrefBlobEnvelope(
    const std::optional<PrefBlobEnvelope<Pro, Training>>& envelope, const std::optional<Pro>& pro,
    const Pro& proDefault)
{
    if (!envelope) {
        return PrefBlobEnvelope<Pro, Training> { pro.value_or(proDefault), std::nullopt, std::nullopt };
    }
    return envelope->copyWith(pro);
}

} // namespace tarvex::shell
