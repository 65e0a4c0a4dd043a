#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::analysis
{

enum class FindingSeverity { mild, moderate, severe };

QString severityName(FindingSeverity severity);

// One coaching finding: what the pattern is, the session's numbers in words, the drill, how strongly
// and how surely it shows. The data map holds reals as fixed-decimal texts and counts as numbers.
struct CoachFinding {
    QString id {};
    QString title {};
    QString detail {};
    QString recommendation {};
    FindingSeverity severity = FindingSeverity::mild;
    double confidence = 0.0;
    Json data = Json::object();
    std::optional<double> pointsLost {};
};

} // namespace tarvex::analysis
