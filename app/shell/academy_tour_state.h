#pragma once

#include "platform/json.h"

#include <QHashFunctions>
#include <QMap>
#include <QString>

namespace tarvex::shell
{

// Per player: whether the Academy's guided tour was dismissed and which
// Academy modes it has already explained.
struct AcademyTourState {
    bool tourDismissed = false;
    QMap<QString, bool> modeDetailsSeen;

    Json toJson() const;
    // Never throws: anything that is not the boolean true reads as false, and a
    // value that is not an object gives the default state.
    static AcademyTourState fromJson(const Json& json);

    bool operator==(const AcademyTourState&) const = default;
};

size_t qHash(const AcademyTourState& state, size_t seed = 0) noexcept;

} // namespace tarvex::shell
