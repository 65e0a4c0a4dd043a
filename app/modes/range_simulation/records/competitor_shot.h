#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::simulation
{

// One recorded shot of a historical competitor; positions in millimetres from the centre.
struct CompetitorShot {
    int n = 1;
    qint64 t = 0;
    double s = 0.0;
    bool i = false;
    double x = 0.0;
    double y = 0.0;
    std::optional<QString> w;

    // Throws std::runtime_error for a missing or mistyped required key.
    static CompetitorShot fromJson(const Json& object);
    bool operator==(const CompetitorShot&) const = default;
};

} // namespace tarvex::simulation
