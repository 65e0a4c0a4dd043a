#pragma once

#include <QList>

#include <optional>

namespace tarvex::biometrics
{

// How one shot's trigger pull started, peaked and released, from its envelope window.
struct TriggerActivation {
    bool activated = false;
    std::optional<int> onsetIndex;
    std::optional<double> onsetToBreakMs;
    std::optional<double> timeToPeakMs;
    double smoothness = 0.0;
    std::optional<double> releaseMs;

    bool operator==(const TriggerActivation&) const = default;
};

// The activated windows of a session, summarised.
struct TriggerSummary {
    int count = 0;
    double meanSmoothness = 0.0;
    std::optional<double> meanTimeToPeakMs;
    double consistency = 0.0;
    bool consistencyKnown = false;

    bool operator==(const TriggerSummary&) const = default;
};

TriggerActivation analyzeTriggerWindow(const QList<double>& values, int breakIndex, double rate);
TriggerSummary summarizeTriggerWindows(const QList<TriggerActivation>& activations);

} // namespace tarvex::biometrics
